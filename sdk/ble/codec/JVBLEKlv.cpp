#include "sdk/ble/codec/JVBLEKlv.h"

#include <charconv>

#include "platform/foundation/Hex.h"

namespace {

NSError klvError(std::string message)
{
    return NSError(JVBLEKlv::kErrorDomain, 1, std::move(message));
}

std::optional<std::uint8_t> klvTypeOf(const std::string& schema)
{
    if (schema == "bool")
        return JVBLEKlvType::Bool;
    if (schema == "value")
        return JVBLEKlvType::Number;
    if (schema == "string")
        return JVBLEKlvType::String;
    if (schema == "enum")
        return JVBLEKlvType::Enum;
    if (schema == "bitmap")
        return JVBLEKlvType::Bitmap;
    if (schema == "raw")
        return JVBLEKlvType::Raw;
    return std::nullopt;
}

void klvPutBE(Bytes& out, std::uint64_t v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

} // namespace

Result<Bytes> JVBLEKlv::encode(const Value& dps, const SchemaTypes& types)
{
    Bytes out;
    for (const auto& [key, value] : dps.dictionaryValue()) {
        int id = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
        if (ec != std::errc() || end != key.data() + key.size() || id < 1 || id > 255)
            return std::unexpected(klvError("data point id out of range: " + key));
        auto schema = types.find(key);
        auto type = schema == types.end() ? std::nullopt : klvTypeOf(schema->second);
        if (!type)
            return std::unexpected(klvError("data point without a known type: " + key));
        Bytes v;
        switch (*type) {
        case JVBLEKlvType::Bool:
            if (!value.isBool() && !value.isInteger())
                return std::unexpected(klvError("not a bool: " + key));
            v.push_back(value.boolValue() ? 1 : 0);
            break;
        case JVBLEKlvType::Number: {
            if (!value.isNumber() || value.isBool())
                return std::unexpected(klvError("not a number: " + key));
            std::int64_t n = value.intValue();
            if (n < INT32_MIN || n > INT32_MAX)
                return std::unexpected(klvError("number out of range: " + key));
            klvPutBE(v, std::uint32_t(std::int32_t(n)), 4);
            break;
        }
        case JVBLEKlvType::String:
        case JVBLEKlvType::Enum:
            if (!value.isString())
                return std::unexpected(klvError("not a text: " + key));
            v = bytesFromString(*value.asString());
            break;
        case JVBLEKlvType::Bitmap: {
            if (!value.isInteger() || value.intValue() < 0 || value.intValue() > INT64_C(0xFFFFFFFF))
                return std::unexpected(klvError("not a bitmap: " + key));
            std::uint64_t n = std::uint64_t(value.intValue());
            klvPutBE(v, n, n <= 0xFF ? 1 : n <= 0xFFFF ? 2 : 4);
            break;
        }
        default: {
            auto raw = hexDecode(value.stringValue());
            if (!value.isString() || !raw)
                return std::unexpected(klvError("raw point is not hex: " + key));
            v = std::move(*raw);
        }
        }
        if (v.size() > 0xFFFF)
            return std::unexpected(klvError("value too long: " + key));
        out.push_back(std::uint8_t(id));
        out.push_back(*type);
        klvPutBE(out, v.size(), 2);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

Result<Value> JVBLEKlv::decode(const Bytes& data)
{
    Value dps = Value::dict();
    std::size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 4)
            return std::unexpected(klvError("record cut short"));
        std::uint8_t id = data[at];
        std::uint8_t type = data[at + 1];
        std::size_t length = (std::size_t(data[at + 2]) << 8) | data[at + 3];
        at += 4;
        if (data.size() - at < length)
            return std::unexpected(klvError("value cut short"));
        const std::uint8_t* v = data.data() + at;
        at += length;
        if (id == 0)
            return std::unexpected(klvError("data point id 0"));
        std::string key = std::to_string(id);
        switch (type) {
        case JVBLEKlvType::Bool:
            if (length != 1 || v[0] > 1)
                return std::unexpected(klvError("bad bool"));
            dps.set(key, v[0] == 1);
            break;
        case JVBLEKlvType::Number:
            if (length != 4)
                return std::unexpected(klvError("bad number"));
            dps.set(key, std::int64_t(std::int32_t((std::uint32_t(v[0]) << 24) | (std::uint32_t(v[1]) << 16)
                | (std::uint32_t(v[2]) << 8) | v[3])));
            break;
        case JVBLEKlvType::String:
        case JVBLEKlvType::Enum:
            dps.set(key, std::string(reinterpret_cast<const char*>(v), length));
            break;
        case JVBLEKlvType::Bitmap: {
            if (length != 1 && length != 2 && length != 4)
                return std::unexpected(klvError("bad bitmap"));
            std::uint64_t n = 0;
            for (std::size_t i = 0; i < length; ++i)
                n = (n << 8) | v[i];
            dps.set(key, std::int64_t(n));
            break;
        }
        case JVBLEKlvType::Raw:
            dps.set(key, hexEncode(Bytes(v, v + length)));
            break;
        default:
            return std::unexpected(klvError("unknown type " + std::to_string(type)));
        }
    }
    return dps;
}
