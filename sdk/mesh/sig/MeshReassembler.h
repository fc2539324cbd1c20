#pragma once
// MeshReassembler: puts received segmented messages back together.
//
// Messages are kept apart by source and SeqZero, so segments that arrive
// out of order, twice, or interleaved with another node's message still
// complete. A message to the phone's own address is acknowledged: a short
// while after its first segment (listing what arrived), and at once when it
// completes; a message to a group is delivered without acknowledgement. A
// message that does not complete within the incomplete time-out is dropped.
// A segment of the message last delivered can be acknowledged again
// (acknowledgeCompleted) when the replay list refuses it.
//
//   auto reassembler = std::make_shared<MeshReassembler>(ownAddress, sendAck);
//   if (auto message = reassembler->append(segment, src, dst, seq)) deliver(*message);
//
// Timers run on the main queue on the platform clock. Thread-safety: main
// queue only, like the proxy notifications that feed it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/foundation/Bytes.h"
#include "sdk/mesh/sig/LowerTransportLayer.h"
#include "sdk/mesh/sig/MeshScheduler.h"

class MeshReassembler : public std::enable_shared_from_this<MeshReassembler> {
public:
    // The acknowledgement's destination and its 6 parameter bytes.
    using AckSender = std::function<void(std::uint16_t dst, const Bytes& parameters)>;

    struct Message {
        bool ctl { false };
        bool segmented { false };
        bool akf { false };
        std::uint8_t aid { 0 };
        std::uint8_t opcode { 0 };
        std::uint8_t szMIC { 0 };
        std::uint16_t src { 0 };
        std::uint16_t dst { 0 };
        // The SEQ of SeqAuth (the first segment's SEQ); the nonce's SEQ.
        std::uint32_t seqAuth { 0 };
        // The highest SEQ among the PDUs that carried it; for the replay list.
        std::uint32_t lastSeq { 0 };
        Bytes upperTransportPDU;
    };

    static constexpr double kIncompleteTimeout = 10.0;
    static constexpr double kAckDelay = 0.02;
    // Messages under reassembly at once; more are dropped until one ends.
    static constexpr std::size_t kMaxPending = 8;

    MeshReassembler(std::uint16_t ownAddress, AckSender sendAck, double incompleteTimeout = kIncompleteTimeout,
        double ackDelay = kAckDelay, MeshScheduler scheduler = meshMainQueueScheduler());

    // The SEQ of SeqAuth for a segment carried with `seq`: seq with its low
    // 13 bits replaced by SeqZero, 8192 lower when that passes seq.
    static std::uint32_t seqAuthOf(std::uint32_t seq, std::uint16_t seqZero);

    // An unsegmented PDU is delivered at once; a segment completes a message
    // or nothing.
    std::optional<Message> append(const LowerTransportSegment& segment, std::uint16_t src, std::uint16_t dst,
        std::uint32_t seq);

    // A segment of the message last delivered from src (its sender missed
    // the acknowledgement): acknowledges it again and answers true. The
    // caller asks only for segments the replay list refused.
    bool acknowledgeCompleted(const LowerTransportSegment& segment, std::uint16_t src, std::uint16_t dst);

    // A message from src with this SeqZero is under reassembly: its later
    // segments belong to it even when the source has sent newer messages
    // since its first one.
    bool isPending(std::uint16_t src, std::uint16_t seqZero) const { return m_pending.contains({ src, seqZero }); }

    std::size_t pendingCount() const { return m_pending.size(); }
    void setOwnAddress(std::uint16_t address) { m_ownAddress = address; }

private:
    struct Pending {
        Message header;
        std::uint8_t segN { 0 };
        std::map<std::uint8_t, Bytes> segments;
        bool ackScheduled { false };
        std::uint64_t generation { 0 };
    };
    using Key = std::pair<std::uint16_t, std::uint16_t>;

    bool acknowledges(std::uint16_t dst) const;
    void sendAck(const Key& key);
    void expire(const Key& key, std::uint64_t generation);

    std::uint16_t m_ownAddress;
    AckSender m_sendAck;
    MeshScheduler m_scheduler;
    double m_incompleteTimeout;
    double m_ackDelay;
    std::map<Key, Pending> m_pending;
    // Per source, the last message delivered: SeqZero and SegN, to
    // acknowledge its late segments again.
    std::map<std::uint16_t, std::pair<std::uint16_t, std::uint8_t>> m_completed;
    std::uint64_t m_generation { 0 };
};
