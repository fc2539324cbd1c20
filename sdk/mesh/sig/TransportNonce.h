#pragma once
// TransportNonce: the four 13-byte CCM nonces of the mesh (network,
// application, device, proxy), every field big-endian.
//
//   auto nonce = TransportNonce::networkNonce(iv, ctl, ttl, seq, src);
//   OpenSSLHelper::calculateCCM(plain, key, nonce.data(), 4);
//
// The application and device nonces carry ASZMIC (bit 7 of byte 1) when a
// segmented message uses a 64-bit TransMIC, so such messages verify.
//
// Thread-safety: an immutable value.

#include <cstdint>

#include "platform/foundation/Bytes.h"

class TransportNonce {
public:
    enum Type : unsigned { Network = 0, Application = 1, Device = 2, Proxy = 3 };

    // ctl and ttl as 1-byte strings: CTL is the low bit of the first, TTL
    // the first byte's low 7 bits.
    static TransportNonce networkNonce(const Bytes& ivIndex, const Bytes& ctl, const Bytes& ttl, const Bytes& seq,
        const Bytes& src);
    static TransportNonce appNonce(const Bytes& ivIndex, bool isSegmented, std::uint8_t szMIC, const Bytes& seq,
        const Bytes& src, const Bytes& dst);
    static TransportNonce deviceNonce(const Bytes& ivIndex, bool isSegmented, std::uint8_t szMIC, const Bytes& seq,
        const Bytes& src, const Bytes& dst);
    static TransportNonce proxyNonce(const Bytes& ivIndex, const Bytes& seq, const Bytes& src);

    Type type() const { return m_type; }
    const Bytes& data() const { return m_data; }

private:
    TransportNonce(Type type, std::uint8_t second, const Bytes& seq, const Bytes& src, const Bytes& dst,
        const Bytes& ivIndex);

    Type m_type;
    Bytes m_data;
};
