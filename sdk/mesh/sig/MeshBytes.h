#pragma once
// Byte-string helpers every SIG mesh class uses: fixed-width big-endian
// values, checked slices and the cutting of a PDU into equal pieces.
//
//   Bytes seq = meshBE(0x3129ab, 3);                 // 31 29 ab
//   std::uint32_t v = meshReadBE(pdu, 2, 3);         // 0 when out of range
//   auto ranges = Range::calculateDataRanges(upper, 12);
//
// Thread-safety: pure functions.

#include <cstdint>
#include <vector>

#include "platform/foundation/Bytes.h"

// The first byte, 0 for an empty string.
inline std::uint8_t meshFirst(const Bytes& data)
{
    return data.empty() ? 0 : data.front();
}

// Bytes [from, to), or [from, to] with includeTo; empty when the range is
// reversed or does not lie within the data.
inline Bytes meshSubFrom(const Bytes& data, std::size_t from, std::size_t to, bool includeTo = false)
{
    std::size_t end = includeTo ? to + 1 : to;
    if (end < from || end > data.size())
        return {};
    return Bytes(data.begin() + long(from), data.begin() + long(end));
}

// n bytes: zeros, then the input (which must be at most n bytes).
inline Bytes meshLeftPad(const Bytes& data, std::size_t n)
{
    if (data.size() >= n)
        return data;
    Bytes out(n - data.size(), 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// value as `width` bytes, most significant first.
inline Bytes meshBE(std::uint64_t value, std::size_t width)
{
    Bytes out(width);
    for (std::size_t i = 0; i < width; ++i)
        out[width - 1 - i] = std::uint8_t(value >> (8 * i));
    return out;
}

// The big-endian value of data[at, at + width); 0 when out of range.
inline std::uint32_t meshReadBE(const Bytes& data, std::size_t at, std::size_t width)
{
    if (at > data.size() || width > data.size() - at || width > 4)
        return 0;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | data[at + i];
    return value;
}

inline std::uint32_t meshValue(const Bytes& data)
{
    return meshReadBE(data, 0, data.size() <= 4 ? data.size() : 4);
}

// The 2-byte big-endian value held as on the air: least significant first.
inline Bytes meshSwap16(const Bytes& twoBytes)
{
    if (twoBytes.size() != 2)
        return twoBytes;
    return Bytes { twoBytes[1], twoBytes[0] };
}

inline void meshAppend(Bytes& out, const Bytes& tail)
{
    out.insert(out.end(), tail.begin(), tail.end());
}

// A half-open byte interval [from, to).
struct Range {
    std::int32_t from { 0 };
    std::int32_t to { 0 };

    bool operator==(const Range&) const = default;

    // Consecutive pieces of `size` bytes over the data's length, the last
    // one shorter; none for empty data or a size below 1.
    static std::vector<Range> calculateDataRanges(const Bytes& data, std::int32_t size)
    {
        std::vector<Range> ranges;
        if (size <= 0)
            return ranges;
        auto length = std::int32_t(data.size());
        for (std::int32_t at = 0; at < length; at += size)
            ranges.push_back({ at, at + size < length ? at + size : length });
        return ranges;
    }
};
