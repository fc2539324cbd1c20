#include "sdk/mesh/sig/JVSIGMeshVendorFrame.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "sdk/mesh/sig/JVSIGMeshSceneCompressUtil.h"
#include "sdk/mesh/sig/MeshErrors.h"

namespace vendorframe {

NSError doesNotFit(const std::string& dpId, const std::string& why)
{
    return MeshErrors::make(MeshErrors::InvalidArgument, "data point " + dpId + ": " + why);
}

std::optional<int> dpNumber(const std::string& text)
{
    int n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > 255)
        return std::nullopt;
    return n;
}

// A whole number from a number value; doubles only when integral.
std::optional<std::int64_t> wholeNumber(const Value& value)
{
    if (value.isInteger() || value.isBool())
        return value.intValue();
    if (value.isDouble()) {
        double d = value.doubleValue();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
            return std::int64_t(d);
    }
    return std::nullopt;
}

void putBigEndian(Bytes& out, std::uint64_t value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

bool validUTF8(const std::uint8_t* p, std::size_t n)
{
    for (std::size_t i = 0; i < n;) {
        std::uint8_t c = p[i];
        std::size_t more = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2
            : (c >= 0xF0 && c <= 0xF4)                                  ? 3
                                                                        : 9;
        if (more == 9 || i + more >= n + (more == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

const JarvoSmartSchemaModel* schemaFor(const std::vector<JarvoSmartSchemaModel>& schema, const std::string& dpId)
{
    for (const auto& s : schema)
        if (s.dpId == dpId)
            return &s;
    return nullptr;
}

}

Result<Bytes> JVSIGMeshVendorFrame::encodeRecord(const JarvoSmartSchemaModel& schema, const Value& value)
{
    auto id = vendorframe::dpNumber(schema.dpId);
    if (!id)
        return std::unexpected(vendorframe::doesNotFit(schema.dpId, "the id is not 1 to 255"));
    Bytes record { std::uint8_t(*id) };
    auto withLength = [&](Type type, const Bytes& data) -> Result<Bytes> {
        if (data.size() > 255)
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "more than 255 bytes"));
        record.push_back(type);
        record.push_back(std::uint8_t(data.size()));
        record.insert(record.end(), data.begin(), data.end());
        return record;
    };
    if (schema.type == "raw") {
        if (!value.isString())
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "a raw value is Base64 text"));
        return withLength(Raw, base64Decode(value.stringValue()).value_or(Bytes {}));
    }
    if (schema.type != "obj")
        return std::unexpected(vendorframe::doesNotFit(schema.dpId, "unknown schema type " + schema.type));
    const std::string& kind = schema.property.type;
    if (kind == "bool") {
        if (!value.isBool() && !value.isNumber())
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "not a boolean"));
        record.insert(record.end(), { Bool, std::uint8_t(value.boolValue() ? 1 : 0) });
        return record;
    }
    if (kind == "enum") {
        const auto& range = schema.property.range;
        for (std::size_t i = 0; i < range.size() && i < 256; ++i)
            if (range[i] == value.stringValue() && value.isString()) {
                record.insert(record.end(), { Enum, std::uint8_t(i) });
                return record;
            }
        return std::unexpected(vendorframe::doesNotFit(schema.dpId, "not one of the first 256 texts of its range"));
    }
    if (kind == "value") {
        auto n = vendorframe::wholeNumber(value);
        if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "not a whole number of 32 bits"));
        record.push_back(Integer);
        vendorframe::putBigEndian(record, std::uint32_t(std::int32_t(*n)), 4);
        return record;
    }
    if (kind == "bitmap") {
        auto n = vendorframe::wholeNumber(value);
        std::int64_t bits = std::min<std::int64_t>(schema.property.maxlen, 32);
        if (!n || *n < 0 || bits < 0 || *n > (std::int64_t(1) << bits) - 1)
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "outside its bitmap"));
        int width = *n <= 0xFF ? 1 : *n <= 0xFFFF ? 2 : 4;
        record.insert(record.end(), { Bitmap, std::uint8_t(width) });
        vendorframe::putBigEndian(record, std::uint64_t(*n), width);
        return record;
    }
    if (kind == "string") {
        if (!value.isString())
            return std::unexpected(vendorframe::doesNotFit(schema.dpId, "not a text"));
        std::string text = value.stringValue();
        return withLength(String, Bytes(text.begin(), text.end()));
    }
    return std::unexpected(vendorframe::doesNotFit(schema.dpId, "unknown property type " + kind));
}

Result<Bytes> JVSIGMeshVendorFrame::queryFrame(const std::vector<std::string>& dpIds)
{
    if (dpIds.empty() || dpIds.size() > 255)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "a query asks for 1 to 255 data points"));
    Bytes frame { kHead, std::uint8_t(dpIds.size()) };
    for (const auto& id : dpIds) {
        // Id 0 asks for every point.
        auto n = id == "0" ? std::optional<int>(0) : vendorframe::dpNumber(id);
        if (!n)
            return std::unexpected(vendorframe::doesNotFit(id, "the id is not 0 to 255"));
        frame.push_back(std::uint8_t(*n));
    }
    return frame;
}

std::optional<JVSIGMeshVendorFrame::Decoded> JVSIGMeshVendorFrame::decode(const Bytes& payload,
    const std::vector<JarvoSmartSchemaModel>& schema)
{
    if (payload.size() < 3 || payload[0] != kHead)
        return std::nullopt;
    Decoded out;
    std::size_t at = 1;
    while (payload.size() - at >= 3) {
        std::string dpId = std::to_string(payload[at]);
        std::uint8_t type = payload[at + 1];
        const JarvoSmartSchemaModel* entry = vendorframe::schemaFor(schema, dpId);
        if (type == Raw || type == String || type == Bitmap) {
            std::size_t length = payload[at + 2];
            if (payload.size() - at - 3 < length) {
                out.cutShort = true;
                break;
            }
            Bytes data(payload.begin() + std::ptrdiff_t(at + 3), payload.begin() + std::ptrdiff_t(at + 3 + length));
            at += 3 + length;
            if (type == Raw) {
                std::optional<std::string> text;
                if (entry && entry->property.type == "string" && entry->code == "scene_data")
                    text = JVSIGMeshSceneCompressUtil::decompressScene(data);
                else if (entry && entry->property.type == "string" && entry->code == "music_data")
                    text = JVSIGMeshSceneCompressUtil::decompressMusic(data);
                out.dps.set(dpId, text ? *text : hexEncode(data));
            } else if (type == String) {
                if (vendorframe::validUTF8(data.data(), data.size()))
                    out.dps.set(dpId, std::string(data.begin(), data.end()));
            } else if (length <= 4) {
                std::uint64_t n = 0;
                for (std::uint8_t b : data)
                    n = n << 8 | b;
                out.dps.set(dpId, std::int64_t(n));
            }
            continue;
        }
        if (type == Bool || type == Enum) {
            std::uint8_t byte = payload[at + 2];
            at += 3;
            if (type == Bool) {
                out.dps.set(dpId, byte != 0);
            } else if (entry && entry->property.type == "enum" && byte < entry->property.range.size()) {
                out.dps.set(dpId, entry->property.range[byte]);
            }
            continue;
        }
        if (type == Integer) {
            if (payload.size() - at < 6) {
                out.cutShort = true;
                break;
            }
            std::uint32_t n = std::uint32_t(payload[at + 2]) << 24 | std::uint32_t(payload[at + 3]) << 16
                | std::uint32_t(payload[at + 4]) << 8 | payload[at + 5];
            out.dps.set(dpId, std::int64_t(std::int32_t(n)));
            at += 6;
            continue;
        }
        out.cutShort = true;
        break;
    }
    return out;
}
