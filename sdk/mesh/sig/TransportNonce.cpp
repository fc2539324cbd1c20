/*
 * Builds the 13 bytes of a mesh nonce in one private constructor, which the four factories call
 * with their type and the second byte that kind needs. The layout is type, second byte, SEQ,
 * source, destination and IV index: 1 + 1 + 3 + 2 + 2 + 4 = 13.
 */
#include "sdk/mesh/sig/TransportNonce.h"

#include "sdk/mesh/sig/MeshBytes.h"

namespace {

// A field of the wrong width would shift every later one; it is cut or
// zero-padded on the left to its width, so the nonce stays 13 bytes.
Bytes nonceField(const Bytes& value, std::size_t width)
{
    // The low-order end is kept: 00 01 02 03 cut to width 3 gives 01 02 03.
    if (value.size() > width)
        return Bytes(value.end() - long(width), value.end());
    return meshLeftPad(value, width);
}

} // namespace

TransportNonce::TransportNonce(Type type, std::uint8_t second, const Bytes& seq, const Bytes& src, const Bytes& dst,
    const Bytes& ivIndex)
    : m_type(type)
{
    m_data.reserve(13);
    m_data.push_back(std::uint8_t(type));
    m_data.push_back(second);
    meshAppend(m_data, nonceField(seq, 3));
    meshAppend(m_data, nonceField(src, 2));
    meshAppend(m_data, nonceField(dst, 2));
    meshAppend(m_data, nonceField(ivIndex, 4));
}

TransportNonce TransportNonce::networkNonce(const Bytes& ivIndex, const Bytes& ctl, const Bytes& ttl,
    const Bytes& seq, const Bytes& src)
{
    // CTL takes bit 7 and TTL the seven bits below it, so CTL 1 with TTL 5 gives 0x85. The masks
    // keep stray bits of one from spilling into the other.
    std::uint8_t second = std::uint8_t(((meshFirst(ctl) & 0x01) << 7) | (meshFirst(ttl) & 0x7F));
    return TransportNonce(Network, second, seq, src, Bytes { 0, 0 }, ivIndex);
}

TransportNonce TransportNonce::appNonce(const Bytes& ivIndex, bool isSegmented, std::uint8_t szMIC,
    const Bytes& seq, const Bytes& src, const Bytes& dst)
{
    // The flag needs both conditions: with isSegmented false, an szMIC of 1 still gives 0x00.
    return TransportNonce(Application, isSegmented && szMIC == 1 ? 0x80 : 0x00, seq, src, dst, ivIndex);
}

TransportNonce TransportNonce::deviceNonce(const Bytes& ivIndex, bool isSegmented, std::uint8_t szMIC,
    const Bytes& seq, const Bytes& src, const Bytes& dst)
{
    return TransportNonce(Device, isSegmented && szMIC == 1 ? 0x80 : 0x00, seq, src, dst, ivIndex);
}

TransportNonce TransportNonce::proxyNonce(const Bytes& ivIndex, const Bytes& seq, const Bytes& src)
{
    return TransportNonce(Proxy, 0x00, seq, src, Bytes { 0, 0 }, ivIndex);
}
