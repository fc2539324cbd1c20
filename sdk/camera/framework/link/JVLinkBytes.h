/*
 * Writes and reads unsigned integers with the high byte first. The put functions append to a
 * buffer; the get functions read from a pointer and leave the length check to the caller.
 */
#pragma once
// Big-endian field helpers of the camera link's packets.

#include <cstdint>

#include "platform/foundation/Bytes.h"

namespace jvlink {

inline void putU16(Bytes& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
}
inline void putU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}
inline void putU64(Bytes& out, std::uint64_t v)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}
inline std::uint16_t getU16(const std::uint8_t* p) { return std::uint16_t((p[0] << 8) | p[1]); }
inline std::uint32_t getU32(const std::uint8_t* p)
{
    // The top byte is widened before its shift, since 0x80 shifted by 24 would not fit an int.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
inline std::uint64_t getU64(const std::uint8_t* p) { return (std::uint64_t(getU32(p)) << 32) | getU32(p + 4); }

} // namespace jvlink
