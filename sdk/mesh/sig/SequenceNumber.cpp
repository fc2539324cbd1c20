/*
 * Hands out send numbers and filters received ones, with both halves living in one record
 * rewritten as a whole by saveLocked. open() must succeed first: reserve, grantBlock,
 * recordReceived and clearReplayList refuse until m_open is set. On the sending side, grantBlock
 * supplies a range, reserve takes from it through roomLocked, and a low range triggers the
 * m_blockWanted callback, whose answer arrives as another grantBlock. On the receiving side,
 * isReplay only looks, and recordReceived stores what was taken, with departedLocked choosing what
 * a full list can give up. One non-recursive mutex guards the state, so the Locked helpers expect
 * it to be held already.
 */
#include "sdk/mesh/sig/SequenceNumber.h"

#include "sdk/mesh/sig/MeshBytes.h"
#include "sdk/mesh/sig/MeshErrors.h"
#include "sdk/mesh/sig/OpenSSLHelper.h"

namespace {

// Record: version 3, the counter's identity (8), next SEQ (4), entry count
// (2), then per source: network ID (8), SRC (2), IV index (4), SEQ (4); all
// big-endian. Version 2 is the same without an identity (a counter older
// than identities keeps that form). A version 1 record (no network ID, 10
// bytes an entry) keeps its counter; its entries name no network, so they
// are dropped.
constexpr std::uint8_t kIdentifiedVersion = 3;
constexpr std::uint8_t kRecordVersion = 2;
constexpr std::uint8_t kUnkeyedVersion = 1;
constexpr std::size_t kNetworkIdSize = 8;
constexpr std::size_t kEntrySize = kNetworkIdSize + 10;
constexpr std::size_t kUnkeyedEntrySize = 10;

} // namespace

SequenceNumber::SequenceNumber(std::shared_ptr<MeshSecurityStore> store)
    : m_store(std::move(store))
{
}

Status SequenceNumber::open()
{
    std::lock_guard lock(m_lock);
    if (!m_store)
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "No store for the mesh counter"));
    auto loaded = m_store->load();
    if (!loaded)
        return std::unexpected(loaded.error());
    m_replay.clear();
    m_next = 1;
    if (!*loaded) {
        m_identity = OpenSSLHelper::randomBytes(kIdentitySize);
        if (m_identity.size() != kIdentitySize)
            return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "No random identity for the mesh counter"));
        // The identity must be set before this call because saveLocked reads it from the member.
        // m_open follows only once the record is stored, so no SEQ can go out under an identity
        // that was never written.
        JV_TRY_STATUS(saveLocked(m_next, m_replay));
        m_open = true;
        return {};
    }
    const Bytes& record = **loaded;
    auto damaged = [] {
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The stored mesh counter is damaged"));
    };
    if (record.empty()
        || (record[0] != kIdentifiedVersion && record[0] != kRecordVersion && record[0] != kUnkeyedVersion))
        return damaged();
    std::size_t head = record[0] == kIdentifiedVersion ? 1 + kIdentitySize : 1;
    // Six bytes are the next SEQ and the entry count, so both reads below stay inside the record.
    if (record.size() < head + 6)
        return damaged();
    bool keyed = record[0] != kUnkeyedVersion;
    std::size_t entrySize = keyed ? kEntrySize : kUnkeyedEntrySize;
    std::uint32_t next = meshReadBE(record, head, 4);
    std::size_t count = meshReadBE(record, head + 4, 2);
    // The length must match exactly: a version 3 record with two entries is 1 + 8 + 6 + 2 * 18 =
    // 51 bytes. A next SEQ of 0 is rejected because counting starts at 1, while 0x1000000 is
    // accepted here and means that the numbers are used up.
    if (record.size() != head + 6 + count * entrySize || next == 0 || count > kMaxReplaySources)
        return damaged();
    // For versions 1 and 2 head is 1, so this range is empty and so is the identity. The next save
    // then writes version 2, which also converts a version 1 record.
    Bytes identity(record.begin() + 1, record.begin() + long(head));
    std::map<SourceKey, Entry> replay;
    for (std::size_t i = 0; keyed && i < count; ++i) {
        std::size_t at = head + 6 + i * entrySize;
        Bytes networkId(record.begin() + long(at), record.begin() + long(at + kNetworkIdSize));
        at += kNetworkIdSize;
        replay[{ std::move(networkId), std::uint16_t(meshReadBE(record, at, 2)) }]
            = Entry { meshReadBE(record, at + 2, 4), meshReadBE(record, at + 6, 4) };
    }
    m_next = next;
    m_identity = std::move(identity);
    m_replay = std::move(replay);
    m_open = true;
    return {};
}

Bytes SequenceNumber::identity() const
{
    std::lock_guard lock(m_lock);
    return m_identity;
}

void SequenceNumber::keepToBlocks()
{
    std::lock_guard lock(m_lock);
    m_keepToBlocks = true;
}

bool SequenceNumber::keepsToBlocks() const
{
    std::lock_guard lock(m_lock);
    return m_keepToBlocks;
}

// The range is half open, so top may be kMaxSequence + 1 to include 0xFFFFFF. While the current
// block of the same source still has numbers, the new one only waits in m_following, replacing a
// block already waiting there. Otherwise it becomes current at once.
Status SequenceNumber::grantBlock(const Bytes& source, std::uint32_t first, std::uint32_t top)
{
    std::lock_guard lock(m_lock);
    if (!m_open)
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The mesh counter is not open"));
    if (source.size() != 2 || first == 0 || top <= first || top > kMaxSequence + 1)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "A SEQ block needs its source and a range"));
    // An answer has arrived, so the next shortage may ask again.
    m_askedAt.reset();
    if (source == m_blockSource && m_next < m_blockTop) {
        m_following = Block { first, top };
        return {};
    }
    // Past the block, so a record brought back later also begins above it.
    std::uint32_t next = std::max(m_next, first);
    JV_TRY_STATUS(saveLocked(next, m_replay));
    m_next = next;
    m_blockSource = source;
    m_blockTop = top;
    m_following.reset();
    return {};
}

// With m_next at 3000, a current top of 4097 and a following block from 4097 to 6145, this gives
// 1097 + 2048 = 3145. The comparisons come before the subtractions because unsigned values would
// wrap.
std::uint32_t SequenceNumber::grantedLeft(const Bytes& source) const
{
    std::lock_guard lock(m_lock);
    if (source != m_blockSource)
        return 0;
    std::uint32_t left = m_next < m_blockTop ? m_blockTop - m_next : 0;
    if (m_following && m_following->top > std::max(m_next, m_following->first))
        left += m_following->top - std::max(m_next, m_following->first);
    return left;
}

// Only the permission goes: m_next stays, so a later grant cannot bring back numbers already used.
void SequenceNumber::dropBlocks(const Bytes& source)
{
    std::lock_guard lock(m_lock);
    if (source != m_blockSource)
        return;
    m_blockSource.clear();
    m_blockTop = 0;
    m_following.reset();
    m_askedAt.reset();
}

void SequenceNumber::setBlockWanted(BlockWanted wanted)
{
    std::lock_guard lock(m_lock);
    m_blockWanted = std::move(wanted);
}

bool SequenceNumber::roomLocked(std::uint32_t count)
{
    // m_next can lie above the top when a granted block ended below the counter, so the first test
    // keeps the subtraction from wrapping.
    if (m_next <= m_blockTop && count <= m_blockTop - m_next)
        return true;
    if (!m_following)
        return false;
    // The rest of a block too short for a segmented message is skipped.
    m_next = std::max(m_next, m_following->first);
    m_blockTop = m_following->top;
    m_following.reset();
    return m_next <= m_blockTop && count <= m_blockTop - m_next;
}

// The work runs in a lambda so that its lock is released before the callback is called. The
// callback may therefore call grantBlock directly without deadlock, but a grant made there does
// not change the result already computed for this call.
Result<std::uint32_t> SequenceNumber::reserve(std::uint32_t count, const Bytes& source)
{
    BlockWanted wanted;
    auto reserved = [&]() -> Result<std::uint32_t> {
        std::lock_guard lock(m_lock);
        if (!m_open)
            return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The mesh counter is not open"));
        if (count == 0)
            return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "No sequence number asked for"));
        // Written as a subtraction so that a huge count cannot overflow. At m_next 0xFFFFFF a
        // count of 1 passes (0 > 0 is false) and a count of 2 is refused. The first test keeps
        // kMaxSequence - m_next from wrapping.
        if (m_next > kMaxSequence || count - 1 > kMaxSequence - m_next)
            return std::unexpected(MeshErrors::make(MeshErrors::SequenceExhausted,
                "The mesh sequence number is used up; the network needs an IV index update"));
        if (m_keepToBlocks) {
            // dropBlocks leaves m_blockSource empty, and without the first test an empty source
            // would match it.
            if (source.empty() || source != m_blockSource)
                return std::unexpected(
                    MeshErrors::make(MeshErrors::NoSequenceBlock, "No SEQ block was granted for this source address"));
            bool room = roomLocked(count);
            // For a block from 1 to 2049 and single reservations, the one at 1025 leaves 1023,
            // below 1024, and asks. m_askedAt then holds 2049, so later successful reservations
            // from that block stay quiet until a grant resets it. The subtraction is reached only
            // when there is room, so it cannot wrap.
            if (!room || (m_blockTop - m_next - count < kBlockLowWater && !m_following && m_askedAt != m_blockTop)) {
                // A refused send asks again: a failed ask must not stop the mesh for the run.
                if (room)
                    m_askedAt = m_blockTop;
                wanted = m_blockWanted;
            }
            if (!room)
                return std::unexpected(
                    MeshErrors::make(MeshErrors::NoSequenceBlock, "The SEQ block is used up; the next one is asked for"));
        }
        std::uint32_t first = m_next;
        // Stored before m_next moves: if the save fails, the caller gets an error and no number,
        // and the same value can still be handed out later.
        JV_TRY_STATUS(saveLocked(first + count, m_replay));
        m_next = first + count;
        return first;
    }();
    if (wanted)
        wanted(source);
    return reserved;
}

std::uint32_t SequenceNumber::nextValue() const
{
    std::lock_guard lock(m_lock);
    return m_next;
}

// A newer IV index is accepted whatever its SEQ, since numbering restarts under it. With IV index
// 5 and SEQ 100 stored, (5, 100) and (4, 900) are replays, while (5, 101) and (6, 1) are new. For
// an unknown source and a full list, the answer matches whether recordReceived could make room.
bool SequenceNumber::isReplay(const Bytes& networkId, std::uint16_t src, std::uint32_t ivIndex, std::uint32_t seq) const
{
    std::lock_guard lock(m_lock);
    auto it = m_replay.find({ networkId, src });
    if (it == m_replay.end())
        return m_replay.size() >= kMaxReplaySources && !departedLocked(m_replay);
    if (ivIndex != it->second.ivIndex)
        return ivIndex < it->second.ivIndex;
    return seq <= it->second.seq;
}

Status SequenceNumber::recordReceived(const Bytes& networkId, std::uint16_t src, std::uint32_t ivIndex, std::uint32_t seq)
{
    if (networkId.size() != kNetworkIdSize)
        return std::unexpected(MeshErrors::make(MeshErrors::InvalidArgument, "A replay entry needs the 8-byte network ID"));
    std::lock_guard lock(m_lock);
    if (!m_open)
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The mesh counter is not open"));
    // Changes go into a copy that replaces m_replay only after the save, so a failed write leaves
    // the list as it was.
    auto replay = m_replay;
    SourceKey key { networkId, src };
    auto it = replay.find(key);
    if (it == replay.end() && replay.size() >= kMaxReplaySources) {
        // Room from a source gone from the meshes, never from a current one.
        auto departed = departedLocked(replay);
        if (!departed)
            return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The replay list is full"));
        replay.erase(*departed);
        m_taken.erase(*departed);
    }
    // An older message is a success without a write, so the stored value never goes down when
    // messages are recorded out of order. After an erase above, `it` is still end(), which
    // std::map::erase leaves valid.
    if (it != replay.end()
        && (ivIndex < it->second.ivIndex || (ivIndex == it->second.ivIndex && seq <= it->second.seq)))
        return {};
    replay[key] = Entry { ivIndex, seq };
    JV_TRY_STATUS(saveLocked(m_next, replay));
    m_replay = std::move(replay);
    m_taken[key] = ++m_takes;
    return {};
}

void SequenceNumber::setCurrentSources(CurrentSource current)
{
    std::lock_guard lock(m_lock);
    m_current = std::move(current);
}

// Entries loaded from the store and not heard from in this run count as 0, so they go before those
// with a take number. Equal takes are settled by key order, because only a strictly smaller one
// replaces the candidate.
std::optional<SequenceNumber::SourceKey> SequenceNumber::departedLocked(const std::map<SourceKey, Entry>& replay) const
{
    if (!m_current)
        return std::nullopt;
    std::optional<SourceKey> oldest;
    std::uint64_t oldestTake = 0;
    for (const auto& [key, entry] : replay) {
        if (m_current(key.first, key.second))
            continue;
        auto taken = m_taken.find(key);
        std::uint64_t take = taken == m_taken.end() ? 0 : taken->second;
        if (!oldest || take < oldestTake)
            oldest = key, oldestTake = take;
    }
    return oldest;
}

Status SequenceNumber::clearReplayList()
{
    std::lock_guard lock(m_lock);
    if (!m_open)
        return std::unexpected(MeshErrors::make(MeshErrors::StoreFailed, "The mesh counter is not open"));
    JV_TRY_STATUS(saveLocked(m_next, {}));
    m_replay.clear();
    m_taken.clear();
    return {};
}

// For example, 0x01ABCDEF becomes AB CD EF.
Bytes SequenceNumber::convertToDataWithNumber(std::uint32_t value)
{
    return meshBE(value & 0xFFFFFF, 3);
}

Bytes SequenceNumber::encodeRecord(std::uint32_t next,
    const std::map<SourceKey, std::pair<std::uint32_t, std::uint32_t>>& replay, const Bytes& identity)
{
    Bytes record { identity.empty() ? kRecordVersion : kIdentifiedVersion };
    if (!identity.empty()) {
        Bytes fixed = identity;
        // Identity and network ID are forced to their fixed widths, because open() finds the
        // fields by offset and rejects a record whose length does not add up.
        fixed.resize(kIdentitySize, 0);
        meshAppend(record, fixed);
    }
    meshAppend(record, meshBE(next, 4));
    meshAppend(record, meshBE(replay.size(), 2));
    for (const auto& [key, entry] : replay) {
        Bytes networkId = key.first;
        networkId.resize(kNetworkIdSize, 0);
        meshAppend(record, networkId);
        meshAppend(record, meshBE(key.second, 2));
        meshAppend(record, meshBE(entry.first, 4));
        meshAppend(record, meshBE(entry.second, 4));
    }
    return record;
}

// Takes the proposed counter and list as arguments instead of reading the members, which lets
// callers store a state before adopting it. Only the identity comes from the member.
Status SequenceNumber::saveLocked(std::uint32_t next, const std::map<SourceKey, Entry>& replay)
{
    std::map<SourceKey, std::pair<std::uint32_t, std::uint32_t>> plain;
    for (const auto& [key, entry] : replay)
        plain[key] = { entry.ivIndex, entry.seq };
    return m_store->save(encodeRecord(next, plain, m_identity));
}
