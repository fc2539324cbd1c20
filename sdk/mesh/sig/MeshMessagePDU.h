#pragma once
// The builders of everything the phone sends into the mesh: access
// messages (AccessMessagePDU), transport control messages such as the
// segment acknowledgement (ControlMessagePDU) and the proxy filter
// configuration (SetFilterTypeMessage).
//
// A builder reserves the SEQ values of the whole message from the counter
// (stored before use), encrypts, segments and wraps every lower transport
// PDU in a network PDU. A refusal (unassigned or virtual destination, too
// long, no key, counter used up) is an error and spends no SEQ.
//
//   auto out = AccessMessagePDU::assemble(opcode, params, appKey, true, state, dst, counter);
//   for (const Bytes& pdu : out->networkPDUs) proxy.send(pdu);
//
// Proxy configuration messages go to the unassigned address with CTL 1,
// TTL 0, the proxy nonce and an 8-byte NetMIC, as the Mesh Proxy Service
// defines them.
//
// Thread-safety: any thread; the counter does its own locking.

#include <cstdint>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"

struct MeshOutgoingMessage {
    std::vector<Bytes> lowerTransportPDUs;
    // The first transmission, one per lower transport PDU.
    std::vector<Bytes> networkPDUs;
    std::vector<std::uint32_t> seqs;
    bool ctl { false };
    bool segmented { false };
    bool proxyConfiguration { false };
    std::uint8_t ttl { 4 };
    std::uint16_t seqZero { 0 };
    Bytes src;
    Bytes dst;
    Bytes netKey;
    Bytes ivIndex;

    // The given segments again, each with a fresh SEQ, as a retransmission
    // needs them.
    Result<std::vector<Bytes>> encodeAgain(const std::vector<std::size_t>& segments, SequenceNumber& counter) const;
};

class AccessMessagePDU {
public:
    static constexpr std::uint8_t kDefaultTTL = 4;

    // opcode: 1 to 3 bytes; key: the application key (isAppKey) or the
    // destination's device key. The network key, IV index and source come
    // from the state.
    static Result<MeshOutgoingMessage> assemble(const Bytes& opcode, const Bytes& parameters, const Bytes& key,
        bool isAppKey, const MeshState& state, const Bytes& dst, SequenceNumber& counter,
        std::uint8_t ttl = kDefaultTTL);
};

class ControlMessagePDU {
public:
    static Result<MeshOutgoingMessage> assemble(std::uint8_t opcode, const Bytes& parameters,
        const MeshState& state, const Bytes& dst, SequenceNumber& counter, std::uint8_t ttl = 4);
};

class SetFilterTypeMessage {
public:
    enum Opcode : std::uint8_t { SetFilterType = 0x00, AddAddresses = 0x01, RemoveAddresses = 0x02, FilterStatus = 0x03 };
    enum FilterType : std::uint8_t { WhiteList = 0x00, BlackList = 0x01 };

    static Result<MeshOutgoingMessage> setFilterType(const MeshState& state, SequenceNumber& counter,
        FilterType type = WhiteList);
    // addresses: 2 bytes each, most significant first.
    static Result<MeshOutgoingMessage> addAddresses(const MeshState& state, SequenceNumber& counter,
        const Bytes& addresses);
    static Result<MeshOutgoingMessage> createData(std::uint8_t opcode, const Bytes& parameters,
        const MeshState& state, SequenceNumber& counter);

    struct Status {
        FilterType type { WhiteList };
        std::uint16_t listSize { 0 };
    };
    // A received proxy configuration message: Filter Status, else nullopt.
    static std::optional<Status> parseFilterStatus(const Bytes& message);
};
