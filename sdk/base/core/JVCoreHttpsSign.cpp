/*
 * Turns request parameters into one unambiguous byte string and signs it, and derives the
 * per-request data key and the sealed form of log data. sign() passes the payload through
 * payloadText() and the common parameters through canonicalMessage(), then takes an HMAC under a
 * key from hkdf(). Signing, data keys and log data use different labels, so the same app key
 * material yields unrelated keys for them. Both sides must build identical bytes, so a change to a
 * text form, a label or the field order breaks verification.
 */
#include "sdk/base/core/JVCoreHttpsSign.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/core/JarvoSmartCore.h"

namespace {

// The casts matter because std::tolower is undefined for negative char values.
bool isNullText(std::string_view text)
{
    return text.size() == 4 && std::tolower(static_cast<unsigned char>(text[0])) == 'n'
        && std::tolower(static_cast<unsigned char>(text[1])) == 'u'
        && std::tolower(static_cast<unsigned char>(text[2])) == 'l'
        && std::tolower(static_cast<unsigned char>(text[3])) == 'l';
}

// The zero byte marks where the label ends, so "ab" with "c" and "a" with "bc" give different
// info.
Bytes labelled(std::string_view label, std::string_view value)
{
    Bytes info = bytesFromString(label);
    info.push_back(0);
    JVCoreCrypto::append(info, value);
    return info;
}

} // namespace

std::string JVCoreHttpsSign::textForm(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::String:
        return isNullText(*value.asString()) ? std::string() : *value.asString();
    case Value::Kind::Bool:
        return value.boolValue() ? "1" : "0";
    case Value::Kind::Integer:
    case Value::Kind::Double:
        return value.stringValue();
    case Value::Kind::Array:
    case Value::Kind::Dictionary:
        return value.toJSON();
    case Value::Kind::Data:
        return base64Encode(value.dataValue());
    default:
        return {};
    }
}

std::string JVCoreHttpsSign::payloadText(const Value& payload)
{
    // Unlike textForm(), this keeps a text of "null" as it is. An empty dictionary gives the same
    // empty text as no parameters at all.
    if (payload.isString())
        return *payload.asString();
    if ((payload.isDictionary() || payload.isArray()) && payload.count() > 0)
        return payload.toJSON();
    return {};
}

Bytes JVCoreHttpsSign::canonicalMessage(const Value& commonParams, std::string_view payload)
{
    std::vector<std::pair<std::string_view, std::string>> entries;
    for (const auto& [key, value] : commonParams.dictionaryValue()) {
        // The signature can't cover itself, and postData is covered once, as the payload at the
        // end.
        if (key == "sign" || key == "postData")
            continue;
        entries.emplace_back(key, textForm(value));
    }
    // The dictionary already iterates in byte order; sorting keeps the rule
    // visible and independent of the container.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Bytes m = bytesFromString("jv-sign-v1\n");
    // Counts the entries left after the skips; a parameter with an empty text still counts.
    JVCoreCrypto::appendU32(m, std::uint32_t(entries.size()));
    for (const auto& [key, text] : entries) {
        // Lengths keep neighbouring fields apart: key "a" with "bc" and key "ab" with "c" would
        // otherwise sign alike. With the one entry a=1 and no payload the message is 11 + 4 + (4 +
        // 1) + (4 + 1) + 4 = 29 bytes.
        JVCoreCrypto::appendU32(m, std::uint32_t(key.size()));
        JVCoreCrypto::append(m, key);
        JVCoreCrypto::appendU32(m, std::uint32_t(text.size()));
        JVCoreCrypto::append(m, text);
    }
    JVCoreCrypto::appendU32(m, std::uint32_t(payload.size()));
    JVCoreCrypto::append(m, payload);
    return m;
}

std::string JVCoreHttpsSign::sign(std::string_view appKey, std::string_view appSecret, std::string_view ecode,
    const Value& commonParams, const Value& payload)
{
    Bytes key = JVCoreCrypto::hkdf(JarvoSmartCore::appKeyMaterial(appKey, appSecret), {},
        labelled("jv/sign/v1", ecode), 32);
    return hexEncode(JVCoreCrypto::hmacSHA256(key, canonicalMessage(commonParams, payloadText(payload))));
}

std::string JVCoreHttpsSign::dataKey(std::string_view ecode, std::string_view requestId)
{
    // The request id is the salt, so the key changes with each request id. 12 bytes make exactly
    // 16 Base64 characters, with no padding.
    Bytes key = JVCoreCrypto::hkdf(JarvoSmartCore::appKeyMaterial(), bytesFromString(requestId),
        labelled("jv/data/v1", ecode), 12);
    return base64Encode(key, Base64Alphabet::UrlSafe);
}

std::string JVCoreHttpsSign::logDataEncrypt(const Value& params, std::string_view appSecret,
    std::string_view requestId)
{
    Bytes material = JarvoSmartCore::appKeyMaterial(JarvoSmartCore::appKey(), appSecret);
    // The version byte is also the aad, which ties it to the tag although it travels outside the
    // sealed part.
    Bytes sealed = JVCoreCrypto::seal(material, bytesFromString(requestId), "jv/log/v1", Bytes { 1 },
        bytesFromString(params.toJSON()));
    Bytes out { 1 };
    out.insert(out.end(), sealed.begin(), sealed.end());
    return base64Encode(out);
}

std::optional<std::string> JVCoreHttpsSign::logDataDecrypt(std::string_view text, std::string_view appSecret,
    std::string_view requestId)
{
    std::optional<Bytes> raw = base64Decode(text);
    if (!raw || raw->empty() || (*raw)[0] != 1)
        return std::nullopt;
    Bytes material = JarvoSmartCore::appKeyMaterial(JarvoSmartCore::appKey(), appSecret);
    // The byte checked above is left out of the sealed input and given as the aad, mirroring
    // logDataEncrypt().
    std::optional<Bytes> plain = JVCoreCrypto::open(material, bytesFromString(requestId), "jv/log/v1", Bytes { 1 },
        Bytes(raw->begin() + 1, raw->end()));
    if (!plain)
        return std::nullopt;
    return stringFromBytes(*plain);
}
