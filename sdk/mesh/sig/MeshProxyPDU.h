#pragma once
// MeshProxyPDU: the Proxy protocol's framing of mesh PDUs over GATT.
//
// Every write and notification starts with one octet: SAR in bits 7-6
// (complete, first, continuation, last) and the message type in bits 5-0
// (network PDU, mesh beacon, proxy configuration, provisioning PDU). A PDU
// that does not fit one write goes in pieces of the write length.
//
//   for (const Bytes& value : MeshProxyPDU::segment(MeshProxyPDU::NetworkPDU, pdu, 20)) bearer.writeData(value);
//   MeshProxyReassembler in;
//   if (auto message = in.append(notification)) route(message->type, message->data);
//
// The reassembler takes a first segment as the start of a new message (a
// message left unfinished is dropped), ignores a continuation or last
// segment without a first one or of another type, and refuses messages
// longer than any mesh PDU can be.
//
// Thread-safety: segment() is pure; a reassembler serves one connection on
// one thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/Bytes.h"

class MeshProxyPDU {
public:
    enum Type : std::uint8_t { NetworkPDU = 0x00, MeshBeacon = 0x01, ProxyConfiguration = 0x02, Provisioning = 0x03 };
    enum SAR : std::uint8_t { Complete = 0x00, First = 0x40, Continuation = 0x80, Last = 0xC0 };

    // Writes of at most maxWrite bytes (at least 2 are needed; smaller
    // limits are taken as 20, the smallest GATT payload).
    static std::vector<Bytes> segment(Type type, const Bytes& pdu, std::size_t maxWrite);
};

class MeshProxyReassembler {
public:
    static constexpr std::size_t kMaxMessage = 128;

    struct Message {
        MeshProxyPDU::Type type { MeshProxyPDU::NetworkPDU };
        Bytes data;
    };

    std::optional<Message> append(const Bytes& value);
    void reset();

private:
    bool m_active { false };
    std::uint8_t m_type { 0 };
    Bytes m_buffer;
};
