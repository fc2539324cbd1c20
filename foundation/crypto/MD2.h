#pragma once
// MD2: the RFC 1319 message digest, which Debian's libcrypto no longer ships.
// Only old device protocols ask for it; nothing new should.
//
//   Bytes d = MD2::digest(bytesFromString("abc"));   // da853b0d...
//
//   MD2 md;                 // or stream the input
//   md.update(part1); md.update(part2);
//   Bytes d = md.finish();  // the object starts over afterwards
//
// Thread-safety: one object per thread; the shared S table is built once
// under a static-init guard.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/foundation/Bytes.h"

class MD2 {
public:
    static constexpr std::size_t kDigestLength = 16;

    void update(const std::uint8_t* data, std::size_t length);
    void update(const Bytes& data) { update(data.data(), data.size()); }
    Bytes finish();

    static Bytes digest(const Bytes& data);

    // The RFC's permutation of 0..255, derived from the digits of pi.
    static const std::array<std::uint8_t, 256>& substitutionTable();

private:
    void processBlock(const std::uint8_t* block);

    std::array<std::uint8_t, 48> m_state {};
    std::array<std::uint8_t, 16> m_checksum {};
    std::array<std::uint8_t, 16> m_buffer {};
    std::size_t m_buffered { 0 };
};
