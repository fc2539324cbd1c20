/*
 * Builds and seals command bodies, and opens records by their code and type. sealCommand encrypts
 * what commandPayload lays out. openRecord reads a non-zero code as error text, type 8 as a header
 * plus JSON, and the rest as plain JSON.
 */
#include "sdk/base/lan/JVLanRecordCipher.h"

#include <cstdio>
#include <string_view>

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "sdk/base/core/JVCoreCrypto.h"
#include "sdk/base/lan/JVLanLog.h"

namespace {

// "3.4", 4 zero bytes, s, o.
constexpr std::size_t kReportHeaderLength = 15;

} // namespace

Bytes JVLanRecordCipher::commandPayload(std::int32_t type, const Value& body, double version)
{
    if (type != 7 && type != 13)
        return bytesFromString(body.toJSON());
    char versionText[16];
    // One decimal keeps the text at three bytes for versions such as 3.4, so the header is 3 + 4 +
    // 4 + 4 = 15 bytes.
    std::snprintf(versionText, sizeof versionText, "%.1f", version);
    Bytes out = bytesFromString(versionText);
    out.insert(out.end(), 4, 0);
    JVCoreCrypto::appendU32(out, std::uint32_t(body["s"].intValue()));
    JVCoreCrypto::appendU32(out, std::uint32_t(body["o"].intValue()));
    Value rest = body;
    rest.remove("s");
    rest.remove("o");
    JVCoreCrypto::append(out, rest.toJSON());
    return out;
}

Bytes JVLanRecordCipher::sealCommand(std::int32_t type, const Value& body, double version, const Bytes& sessionKey)
{
    return jvsdk_aes128EncryptWithKeyData(commandPayload(type, body, version), sessionKey).value_or(Bytes());
}

bool JVLanRecordCipher::openRecord(JarvoSmartSocketReadModel& record, const Bytes& sessionKey)
{
    auto clear = jvsdk_aes128DecryptWithKeyData(record.data(), sessionKey);
    if (!clear)
        return true;
    if (record.code() != 0) {
        record.setError(stringFromBytes(*clear));
        LAN_LOG(1, "v3.4 encrypted error : %s, type : %d", record.error().c_str(), int(record.type()));
    } else if (record.type() == 8) {
        if (clear->size() < kReportHeaderLength)
            return false;
        // Offset 7 skips the three version bytes and four zero bytes; the second number follows at
        // 7 + 4 = 11.
        std::uint32_t s = JVCoreCrypto::readU32(clear->data() + 7);
        std::uint32_t o = JVCoreCrypto::readU32(clear->data() + 11);
        auto json = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(clear->data()) + kReportHeaderLength,
            clear->size() - kReportHeaderLength));
        if (!json || !json->isDictionary())
            return false;
        Value body = (*json)["data"].isDictionary() ? (*json)["data"] : Value::dict();
        // Widened from unsigned, so 0xFFFFFFFF becomes 4294967295 and not -1.
        body.set("s", std::int64_t(s));
        body.set("o", std::int64_t(o));
        record.setBody(std::move(body));
    } else {
        auto json = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(clear->data()), clear->size()));
        // Text that is not a JSON dictionary gives an empty body, yet the record still counts as
        // opened.
        record.setBody(json && json->isDictionary() ? *json : Value());
    }
    // Comes last because the branches above read the clear bytes. A refused report returns earlier
    // and keeps its sealed data.
    record.setData(std::move(*clear));
    return true;
}
