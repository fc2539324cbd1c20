#include "foundation/log/JVLogRedaction.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace {

std::string lowered(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Ids name things and are what a reader of the log needs; they are not keys.
bool isIdName(std::string_view name)
{
    std::string lower = lowered(name);
    for (std::string_view id : { "devid", "meshid", "gwid", "productid", "uuid", "nodeid", "parentid", "mac", "uid",
             "id", "groupid", "homeid", "gid", "roomid", "ownerid", "bizid" })
        if (lower == id)
            return true;
    return false;
}

bool isRecord(const Value& dict)
{
    return dict.contains("devId") || dict.contains("meshId") || dict.contains("gwId");
}

double entropyBitsPerChar(std::string_view text)
{
    std::array<int, 256> counts {};
    for (char c : text)
        ++counts[static_cast<unsigned char>(c)];
    double bits = 0;
    for (int n : counts)
        if (n > 0) {
            double p = double(n) / double(text.size());
            bits -= p * std::log2(p);
        }
    return bits;
}

Value redact(const Value& value, bool inRecord);

Value redactText(const std::string& text, bool inRecord)
{
    if (JVLogRedaction::isHexKey(text) || (inRecord && JVLogRedaction::isKeyToken(text)))
        return Value(JVLogRedaction::kRedacted);
    if (!text.empty() && (text.front() == '{' || text.front() == '[')) {
        if (auto inner = Value::fromJSON(text); inner && (inner->isDictionary() || inner->isArray()))
            return Value(redact(*inner, inRecord).toJSON());
    }
    return Value(text);
}

Value redact(const Value& value, bool inRecord)
{
    if (value.isDictionary()) {
        bool record = inRecord || isRecord(value);
        Value out(Value::Dictionary {});
        for (const auto& [key, item] : value.dictionaryValue()) {
            if (JVLogRedaction::isSecretName(key) && !item.isNilOrNull())
                out.set(key, JVLogRedaction::kRedacted);
            else if (isIdName(key) && !item.isDictionary() && !item.isArray())
                out.set(key, item);
            else
                out.set(key, redact(item, record));
        }
        return out;
    }
    if (value.isArray()) {
        Value out(Value::Array {});
        for (const auto& item : value.arrayValue())
            out.append(redact(item, inRecord));
        return out;
    }
    if (value.isString())
        return redactText(value.stringValue(), inRecord);
    return value;
}

} // namespace

Value JVLogRedaction::redacted(const Value& value)
{
    return redact(value, false);
}

bool JVLogRedaction::isSecretName(std::string_view name)
{
    std::string lower = lowered(name);
    // Verification codes prove an account for a few minutes.
    for (std::string_view exact : { "sid", "sign", "ecode", "code", "authcode", "emailcode" })
        if (lower == exact)
            return true;
    for (std::string_view part : { "pass", "pwd", "secret", "localkey", "token", "session", "meshkey", "netkey",
             "devkey", "seckey" })
        if (lower.find(part) != std::string::npos)
            return true;
    return false;
}

bool JVLogRedaction::isHexKey(std::string_view text)
{
    if (text.size() < 16)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool JVLogRedaction::isKeyToken(std::string_view text)
{
    if (text.size() < 16)
        return false;
    bool letter = false;
    bool digit = false;
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalpha(u))
            letter = true;
        else if (std::isdigit(u))
            digit = true;
        else if (c != '+' && c != '/' && c != '=' && c != '_' && c != '-')
            return false;
    }
    // A random token of 16 characters spends about four bits on each; names
    // and counters repeat themselves far more.
    return letter && digit && entropyBitsPerChar(text) >= 3.4;
}
