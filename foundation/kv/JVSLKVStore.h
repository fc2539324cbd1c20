#pragma once
// JVSLKVStore: an encrypted, memory-mapped key-value store on LMDB.
//
// Keys are texts; values are texts, bytes or dates. Each store lives in its
// own folder (named by its identifier) under a base folder. Every write is
// one committed LMDB transaction: once a setter answers true the value
// survives the process being killed at any later moment, and a writer killed
// half-way through leaves the previous value in place.
//
// On disk nothing is readable without the key: a value is sealed with
// AES-128-GCM under a key derived from the store's key, bound to its entry,
// and key names are stored as keyed digests (HMAC-SHA-256), so even the
// names of settings stay private.
//
//   auto store = JVSLKVStore::open(dir, "3f2a...", keyBytes);
//   if (store) (*store)->setString("on", "darkMode");
//   auto mode = (*store)->getString("darkMode");        // "on"
//
// A value is read back only by the kind it was written with: getString of a
// key holding bytes finds nothing.
//
// A damaged file (cut short, garbage in a page the trees reach, one LMDB
// refuses) is found at open (JVSLKVFileCheck), moved to
// "data.mdb.corrupt" (".corrupt.1", ... beside older copies) and the store
// starts anew with the entries the copy still holds where they can be read
// (JVSLKVFileCheck::salvage), rather than crashing whoever reads it first
// or losing every kept choice for one bad page. A file cut short keeps the
// leaves before the cut even when its root and branches went with it; a
// value changed in a page that was cut off may come back as it was before.
// One line on standard error says how many entries were kept and how many
// pages were lost (counts only: the names are digests, the values sealed).
// The file is noted for the start-up marker, and its read noted done once
// the check passed (LaunchReadings).
//
// Thread-safety: every method may be called from any thread and from
// several processes on the same folder at once.

#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

class JVSLKVStore {
    struct Private { };

public:
    static constexpr const char* kErrorDomain = "JVSLKVStoreErrorDomain";

    // Opens (creating when needed) the store `identifier` under `directory`.
    // The identifier must be a plain file name; the key must be 16 bytes.
    static Result<std::shared_ptr<JVSLKVStore>> open(const std::string& directory, const std::string& identifier,
        const Bytes& key);

    JVSLKVStore(Private, void* env, unsigned dbi, Bytes nameKey, Bytes valueKey, std::string path);
    ~JVSLKVStore();
    JVSLKVStore(const JVSLKVStore&) = delete;
    JVSLKVStore& operator=(const JVSLKVStore&) = delete;

    bool setString(std::string_view value, std::string_view key);
    bool setData(const Bytes& value, std::string_view key);
    // Seconds since 1970.
    bool setDate(double value, std::string_view key);

    std::optional<std::string> getString(std::string_view key) const;
    std::optional<Bytes> getData(std::string_view key) const;
    std::optional<double> getDate(std::string_view key) const;

    // True when the key is gone afterwards (also when it never existed).
    bool removeValueForKey(std::string_view key);
    // All keys in one transaction.
    bool removeValuesForKeys(const std::vector<std::string>& keys);

    // Forces what was written onto the disk (a write already survives the
    // process; this makes it survive a power cut too).
    bool sync();

    const std::string& path() const { return m_path; }

private:
    enum class Kind : std::uint8_t { Text = 't', Data = 'b', Date = 'd' };

    Bytes entryName(std::string_view key) const;
    std::optional<Bytes> seal(Kind kind, const Bytes& name, const std::uint8_t* data, std::size_t size) const;
    std::optional<Bytes> unseal(Kind kind, const Bytes& name, const Bytes& record) const;
    bool put(Kind kind, std::string_view key, const std::uint8_t* data, std::size_t size);
    std::optional<Bytes> get(Kind kind, std::string_view key) const;
    // Runs one write transaction (the body answers an LMDB status), growing
    // the map and retrying when it is full.
    bool write(const std::function<int(void* txn)>& body);
    void grow();
    void adoptGrownMap() const;

    void* m_env { nullptr };
    unsigned m_dbi { 0 };
    Bytes m_nameKey;
    Bytes m_valueKey;
    std::string m_path;
    // Transactions share it; changing the map size needs it alone.
    mutable std::shared_mutex m_mapLock;
};
