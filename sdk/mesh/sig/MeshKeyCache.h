#pragma once
// MeshKeyCache: the keys derived from a network or application key, worked
// out once per key.
//
// Every network PDU in and out needs k2 of the network key (four CMACs) and
// every application-key message k4 of its key; deriving them per PDU would
// cost more than the PDU's own encryption. The cache keeps a handful of keys
// in memory only, never on disk and never in a log.
//
//   auto keys = MeshKeyCache::shared().networkKeys(netKey);   // keys->nid, ...
//   std::uint8_t aid = MeshKeyCache::shared().aid(appKey);
//
// Thread-safety: any thread; entries are never changed once made, and a
// caller's copy stays valid after the cache drops its entry.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/Bytes.h"

struct MeshNetworkKeys {
    std::uint8_t nid { 0 };
    Bytes encryptionKey;
    Bytes privacyKey;
    // k3: the 8-byte network ID of network identity advertisements.
    Bytes networkID;
    // k1(net key, s1("nkik"), "id128" 0x01): node identity advertisements.
    Bytes identityKey;
};

class MeshKeyCache {
public:
    static MeshKeyCache& shared();

    std::shared_ptr<const MeshNetworkKeys> networkKeys(const Bytes& netKey);
    std::uint8_t aid(const Bytes& appKey);

    // Forgets every key (a mesh left or a test's end).
    void clear();

private:
    // Old entries are dropped past this many keys; a phone sees a few meshes.
    static constexpr std::size_t kMaxEntries = 16;

    std::mutex m_lock;
    std::map<Bytes, std::shared_ptr<const MeshNetworkKeys>> m_networks;
    std::map<Bytes, std::uint8_t> m_aids;
};
