#pragma once
// MeshSecurityStore: where the mesh keeps its sequence counter and replay
// list across restarts.
//
// Both travel as one record and are written in one atomic write, so a crash
// can never leave a counter that is behind the replay list or a SEQ that was
// used but not stored. MeshKVSecurityStore keeps the record in the
// foundation's key-value store (one LMDB transaction per write); tests give
// an in-memory store.
//
//   auto store = MeshKVSecurityStore::open(folder, storeKey);
//   SequenceNumber counter(*store);
//
// Thread-safety: implementations are called under the counter's lock, one
// call at a time.

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVSLKVStore;

class MeshSecurityStore {
public:
    virtual ~MeshSecurityStore() = default;
    // The record last saved; nullopt when none was ever saved.
    virtual Result<std::optional<Bytes>> load() = 0;
    // Returns only once the record survives the process.
    virtual Status save(const Bytes& record) = 0;
};

class MeshKVSecurityStore : public MeshSecurityStore {
public:
    static constexpr const char* kRecordKey = "nRFMeshSequenceNumber";

    // The store "sigmesh" under `directory`; the key (16 bytes) seals it.
    static Result<std::shared_ptr<MeshKVSecurityStore>> open(const std::string& directory, const Bytes& storeKey);
    explicit MeshKVSecurityStore(std::shared_ptr<JVSLKVStore> store);

    Result<std::optional<Bytes>> load() override;
    Status save(const Bytes& record) override;

private:
    std::shared_ptr<JVSLKVStore> m_store;
};
