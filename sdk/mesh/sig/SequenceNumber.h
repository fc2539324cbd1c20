#pragma once
// SequenceNumber: the one SEQ counter of the app and the replay list of the
// nodes it hears, kept together in one stored record.
//
// A sender reserves the SEQ values of a whole message at once; the counter
// moves past them and is stored before the call returns, under one lock, so
// no two threads ever share a SEQ and a crash never lets a used value be
// handed out again. The app runs no IV update procedure, so a reservation
// that would pass 0xFFFFFF is refused with an error instead of wrapping.
//
// A counter that keeps to blocks (the app's) hands out SEQs under a source
// address only from a block of SEQs the cloud recorded for that address
// before granting it. The stored record is no proof: a copy of it brought
// back, or a second process opening the same one, would send SEQs sent
// before; the cloud's blocks of one address never overlap. Each run starts
// with no block, and asks for the next one once less than half of the
// current one is left.
//
// The replay list keeps, per network and source, the IV index and the
// highest SEQ of the last message taken from it (for a segmented message,
// its highest segment); a message not newer than that is a replay and is
// dropped. The network is named by its 8-byte network ID: every home's mesh
// numbers its nodes from 0x0100, so a source address alone would let one
// mesh's traffic silence another's.
//
//   SequenceNumber counter(store);
//   JV_TRY_STATUS(counter.open());
//   JV_TRY(std::uint32_t first, counter.reserve(2, src));   // first, first + 1
//   if (!counter.isReplay(netId, src, iv, seqAuth)) { ...; counter.recordReceived(netId, src, iv, lastSeq); }
//
// Thread-safety: any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/foundation/NSError.h"
#include "sdk/mesh/sig/MeshSecurityStore.h"

class SequenceNumber {
public:
    static constexpr std::uint32_t kMaxSequence = 0xFFFFFF;
    // Sources the replay list holds over all networks. A new source finds
    // room when an entry of a departed source can go (see
    // setCurrentSources), else its messages are dropped, as the standard
    // asks of a full list.
    static constexpr std::size_t kMaxReplaySources = 512;
    // Whether a source is one the app still hears from (a node of the mesh
    // it uses now, its own address); an entry of any other may make room.
    using CurrentSource = std::function<bool(const Bytes& networkId, std::uint16_t src)>;

    explicit SequenceNumber(std::shared_ptr<MeshSecurityStore> store);

    // Reads the stored record; a missing one starts at SEQ 1 with an empty
    // list under a new random identity, a damaged one is an error (starting
    // over would reuse SEQs).
    Status open();
    // Who this counter is: 8 random bytes given when it started at SEQ 1,
    // empty for a counter older than identities. A source address used
    // with one counter must not be used with another: the new one would
    // send SEQs the old one sent (the same nonces under the same keys).
    Bytes identity() const;

    // SEQs the cloud hands out at once, and what is left of a block when
    // the next one is asked for.
    static constexpr std::uint32_t kBlockSize = 2048;
    static constexpr std::uint32_t kBlockLowWater = kBlockSize / 2;
    // Asked for the next block under `source` (from any thread, outside the
    // counter's lock); its answer comes back through grantBlock().
    using BlockWanted = std::function<void(const Bytes& source)>;

    // From now on SEQs come from granted blocks only.
    void keepToBlocks();
    bool keepsToBlocks() const;
    // SEQs first to top - 1 under `source`, recorded by the cloud. A block
    // of another source replaces the current one; one of the same source
    // follows it once it is used up.
    Status grantBlock(const Bytes& source, std::uint32_t first, std::uint32_t top);
    // SEQs left under `source` in the blocks granted.
    std::uint32_t grantedLeft(const Bytes& source) const;
    // The blocks under `source` are given up (the cloud no longer holds the
    // address for the app): nothing more is sent under it until a grant.
    void dropBlocks(const Bytes& source);
    void setBlockWanted(BlockWanted wanted);

    // The first of `count` consecutive SEQ values sent under `source`,
    // already stored as used.
    Result<std::uint32_t> reserve(std::uint32_t count = 1, const Bytes& source = {});
    // The next SEQ that reserve() would hand out.
    std::uint32_t nextValue() const;

    // True when a message from `src` of the network `networkId` with this IV
    // index and SEQ (SeqAuth's SEQ for a segmented one) is not newer than the
    // last one taken from that source in that network, or when the list is
    // full and the source is new.
    bool isReplay(const Bytes& networkId, std::uint16_t src, std::uint32_t ivIndex, std::uint32_t seq) const;
    // Notes a message taken; stored before it returns.
    Status recordReceived(const Bytes& networkId, std::uint16_t src, std::uint32_t ivIndex, std::uint32_t seq);

    // Who counts as current; without it no entry ever makes room. Called
    // under the counter's lock: it must not call back.
    void setCurrentSources(CurrentSource current);

    // Forgets every network's replay entries (the account that knew them
    // signed out); the counter itself goes on, so no SEQ is ever reused.
    Status clearReplayList();

    // The 3-byte wire form of any number (its low 24 bits).
    static Bytes convertToDataWithNumber(std::uint32_t value);

    // A replay entry's key: network ID (8 bytes) and source address.
    using SourceKey = std::pair<Bytes, std::uint16_t>;
    // Without an identity, the record of a counter older than identities.
    static Bytes encodeRecord(std::uint32_t next, const std::map<SourceKey, std::pair<std::uint32_t, std::uint32_t>>& replay,
        const Bytes& identity = {});
    static constexpr std::size_t kIdentitySize = 8;

private:
    struct Entry {
        std::uint32_t ivIndex { 0 };
        std::uint32_t seq { 0 };
    };

    Status saveLocked(std::uint32_t next, const std::map<SourceKey, Entry>& replay);
    // The departed source taken from longest ago, if any.
    std::optional<SourceKey> departedLocked(const std::map<SourceKey, Entry>& replay) const;

    struct Block {
        std::uint32_t first { 0 };
        std::uint32_t top { 0 };
    };
    // Moves to the following block when the current one has no room for
    // `count`; true when there is room then.
    bool roomLocked(std::uint32_t count);

    bool m_keepToBlocks { false };
    Bytes m_blockSource;
    std::uint32_t m_blockTop { 0 };
    std::optional<Block> m_following;
    // The block top the next block was last asked for at.
    std::optional<std::uint32_t> m_askedAt;
    BlockWanted m_blockWanted;
    CurrentSource m_current;
    // When each entry was last taken, in this run (older runs' count as 0).
    std::map<SourceKey, std::uint64_t> m_taken;
    std::uint64_t m_takes { 0 };
    std::shared_ptr<MeshSecurityStore> m_store;
    mutable std::mutex m_lock;
    bool m_open { false };
    std::uint32_t m_next { 1 };
    Bytes m_identity;
    std::map<SourceKey, Entry> m_replay;
};
