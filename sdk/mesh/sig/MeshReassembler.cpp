/*
 * Collects segments by source and SeqZero until the message is whole, then returns the joined
 * upper transport PDU; unsegmented PDUs pass straight through. append() opens a pending entry with
 * its expiry timer, adds segments to it, and either completes it or schedules a delayed
 * acknowledgement. Timers hold a weak reference and compare generations, so a late one cannot
 * touch a newer message under the same key. Completion leaves only SeqZero and SegN behind, enough
 * for acknowledgeCompleted() to rebuild the full acknowledgement.
 */
#include "sdk/mesh/sig/MeshReassembler.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "sdk/mesh/sig/MeshAddressTypes.h"
#include "sdk/mesh/sig/MeshBytes.h"

MeshReassembler::MeshReassembler(std::uint16_t ownAddress, AckSender sendAck, double incompleteTimeout,
    double ackDelay, MeshScheduler scheduler)
    : m_ownAddress(ownAddress)
    , m_sendAck(std::move(sendAck))
    , m_scheduler(std::move(scheduler))
    , m_incompleteTimeout(incompleteTimeout)
    , m_ackDelay(ackDelay)
{
}

std::uint32_t MeshReassembler::seqAuthOf(std::uint32_t seq, std::uint16_t seqZero)
{
    // With seq 0x2003 and SeqZero 0x1FFE the first guess is 0x3FFE, which lies after seq, so the
    // message began one 0x2000 block earlier, at 0x1FFE.
    std::uint32_t origin = (seq & ~std::uint32_t(0x1FFF)) | (seqZero & 0x1FFF);
    if (origin > seq)
        origin = origin >= 0x2000 ? origin - 0x2000 : 0;
    return origin;
}

bool MeshReassembler::acknowledges(std::uint16_t dst) const
{
    return dst == m_ownAddress && MeshAddressTypes::convertTypeFromData(meshBE(dst, 2)) == MeshAddressTypes::Unicast;
}

std::optional<MeshReassembler::Message> MeshReassembler::append(const LowerTransportSegment& segment,
    std::uint16_t src, std::uint16_t dst, std::uint32_t seq)
{
    Message header;
    header.ctl = segment.ctl;
    header.segmented = segment.segmented;
    header.akf = segment.akf;
    header.aid = segment.aid;
    header.opcode = segment.opcode;
    header.szMIC = segment.szMIC;
    header.src = src;
    header.dst = dst;
    header.lastSeq = seq;
    if (!segment.segmented) {
        header.seqAuth = seq;
        header.upperTransportPDU = segment.payload;
        return header;
    }
    auto dstType = MeshAddressTypes::convertTypeFromData(meshBE(dst, 2));
    if (dstType == MeshAddressTypes::Unassigned || (dstType == MeshAddressTypes::Unicast && dst != m_ownAddress))
        return std::nullopt;
    header.seqAuth = seqAuthOf(seq, segment.seqZero);

    std::size_t full = segment.ctl ? LowerTransportLayer::kControlSegment : LowerTransportLayer::kAccessSegment;
    bool last = segment.segO == segment.segN;
    // Only the last segment may be shorter than full size; a short one in the middle would shift
    // the bytes joined after it.
    if (segment.payload.empty() || segment.payload.size() > full || (!last && segment.payload.size() != full))
        return std::nullopt;

    Key key { src, segment.seqZero };

    auto it = m_pending.find(key);
    if (it == m_pending.end()) {
        // The limit refuses new messages only; segments of those already pending are still
        // accepted.
        if (m_pending.size() >= kMaxPending)
            return std::nullopt;
        Pending pending;
        pending.header = header;
        pending.segN = segment.segN;
        pending.generation = ++m_generation;
        it = m_pending.emplace(key, std::move(pending)).first;
        std::weak_ptr<MeshReassembler> weak = weak_from_this();
        std::uint64_t generation = it->second.generation;
        // Set once, when the entry is created: later segments do not extend the time a message has
        // to complete.
        m_scheduler(m_incompleteTimeout, [weak, key, generation] {
            if (auto self = weak.lock())
                self->expire(key, generation);
        });
    }
    Pending& pending = it->second;
    // A segment that disagrees with the message's own header is not its.
    if (segment.segN != pending.segN || segment.akf != pending.header.akf || segment.aid != pending.header.aid
        || segment.szMIC != pending.header.szMIC || segment.opcode != pending.header.opcode
        || dst != pending.header.dst)
        return std::nullopt;
    // A repeated segment keeps the payload that came first and does not raise the count that
    // decides completion.
    pending.segments.try_emplace(segment.segO, segment.payload);
    pending.header.lastSeq = std::max(pending.header.lastSeq, seq);

    if (pending.segments.size() == std::size_t(pending.segN) + 1) {
        // Must come before the erase below, because sendAck() builds its block from the pending
        // entry.
        if (acknowledges(dst))
            sendAck(key);
        Message message = pending.header;
        // The map is ordered by segO, so the payloads join in message order whatever order they
        // arrived in.
        for (auto& [segO, bytes] : pending.segments)
            meshAppend(message.upperTransportPDU, bytes);
        m_pending.erase(it);
        m_completed[src] = { key.second, segment.segN };
        return message;
    }
    // One timer at a time: segments arriving during the delay share its acknowledgement, and the
    // flag is cleared when it fires so that a later segment can schedule another.
    if (acknowledges(dst) && !pending.ackScheduled) {
        pending.ackScheduled = true;
        std::weak_ptr<MeshReassembler> weak = weak_from_this();
        std::uint64_t generation = pending.generation;
        m_scheduler(m_ackDelay, [weak, key, generation] {
            auto self = weak.lock();
            if (!self)
                return;
            auto found = self->m_pending.find(key);
            if (found == self->m_pending.end() || found->second.generation != generation)
                return;
            found->second.ackScheduled = false;
            self->sendAck(key);
        });
    }
    return std::nullopt;
}

void MeshReassembler::sendAck(const Key& key)
{
    auto it = m_pending.find(key);
    if (it == m_pending.end())
        return;
    std::uint32_t block = 0;
    // Bit n stands for segment n, so having segments 0 and 2 gives block 0x5.
    for (auto& [segO, bytes] : it->second.segments)
        block |= 1u << segO;
    m_sendAck(key.first, LowerTransportLayer::acknowledgement(key.second, block));
}

void MeshReassembler::expire(const Key& key, std::uint64_t generation)
{
    auto it = m_pending.find(key);
    if (it != m_pending.end() && it->second.generation == generation)
        m_pending.erase(it);
}

bool MeshReassembler::acknowledgeCompleted(const LowerTransportSegment& segment, std::uint16_t src,
    std::uint16_t dst)
{
    auto done = m_completed.find(src);
    if (!segment.segmented || done == m_completed.end() || done->second.first != segment.seqZero
        || done->second.second != segment.segN)
        return false;
    if (acknowledges(dst)) {
        // SegN 3 gives 0xF. SegN 31 is handled apart because shifting a 32-bit value by 32 is
        // undefined.
        std::uint32_t all = segment.segN >= 31 ? 0xFFFFFFFFu : ((1u << (segment.segN + 1)) - 1);
        m_sendAck(src, LowerTransportLayer::acknowledgement(segment.seqZero, all));
    }
    return true;
}
