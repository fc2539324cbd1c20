#pragma once
// NetworkLayer: the mesh network PDU in both directions.
//
// Out: DST and one lower transport PDU are encrypted under the network
// key's encryption key (4-byte NetMIC for access, 8 for control) and the
// header is obfuscated with its privacy key. In: the header is
// deobfuscated, the NetMIC checked and the clear fields handed back; a PDU
// of another network, a short one or one whose MIC fails gives nothing.
// Proxy configuration messages use the proxy nonce, everything else the
// network nonce; the caller says which, since only the proxy PDU's type
// tells them apart.
//
//   auto pdu = NetworkLayer::encode(netKey, iv, fields);
//   if (auto in = NetworkLayer::decode(netKey, iv, received, false)) use(in->transportPDU);
//
// Derived keys come from MeshKeyCache. Thread-safety: pure functions.

#include <cstdint>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

struct NetworkPDUFields {
    bool ctl { false };
    std::uint8_t ttl { 4 };
    std::uint32_t seq { 0 };
    Bytes src;
    Bytes dst;
    // The lower transport PDU (or a proxy configuration message).
    Bytes transportPDU;
    bool proxyConfiguration { false };

    bool operator==(const NetworkPDUFields&) const = default;
};

class NetworkLayer {
public:
    // Header, DST and NetMIC around the transport PDU.
    static constexpr std::size_t kMaxTransportPDU = 16;

    static Result<Bytes> encode(const Bytes& netKey, const Bytes& ivIndex, const NetworkPDUFields& fields);
    static std::optional<NetworkPDUFields> decode(const Bytes& netKey, const Bytes& ivIndex, const Bytes& pdu,
        bool proxyConfiguration);
};
