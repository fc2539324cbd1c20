#pragma once
// JVAPMStore: the analytics database "jarvosmartcfg.db" in Documents, on
// SQLCipher. Three tables of one schema keyed by eventId: logs_origin
// (records committed since the last move), logs_backup (the outbox) and
// logs_request (open batches).
//
//   auto store = JVAPMStore::shared();            // opens on first use
//   store->insert(JVAPMStore::Table::Origin, model);
//   store->moveOriginToOutbox();
//
// The key is a random secret of the installation (JVInstallKey
// "analytics-db", under Library/Keys), never derived from anything that
// lies beside the database. A file that is no database under the key, or
// fails SQLite's quick check at open, is moved aside ("<file>.corrupt") and
// a new one started. A database that still does not open leaves the store
// without a connection: every operation then fails or reads empty, and
// records are lost for the rest of the process. The write-ahead log is cut
// back to 1 MiB after each checkpoint and folded in at a clean close.
//
// A move to the outbox is one transaction; a record whose identifier is
// already waiting in the outbox replaces it (the newer form of the same
// record), so one duplicate never stalls the outbox. Uploaded rows are
// deleted by row, so a row that took an identifier after the upload was
// built stays.
//
// Thread-safety: every call is safe from any thread; statements are
// serialised by the connection.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/diagnostics/analytics/JVAPMModel.h"
#include "platform/foundation/NSError.h"

class JVSQLDatabase;

class JVAPMStore {
public:
    enum class Table { Origin, Backup, Request };
    static constexpr const char* kFileName = "jarvosmartcfg.db";
    static constexpr const char* kKeyName = "analytics-db";
    static constexpr std::uint64_t kDayMs = 24ull * 3600 * 1000;

    // The store of the current sandbox, opened on first use.
    static std::shared_ptr<JVAPMStore> shared();
    // Closes the shared store; the next shared() opens it again (tests).
    static void resetShared();
    static Result<std::shared_ptr<JVAPMStore>> open(const std::string& path, const Bytes& key);

    static const char* tableName(Table table);

    bool isOpen() const { return m_db != nullptr; }
    bool insert(Table table, const JVAPMModel& model);
    // Writes every field of the model over the row with its identifier.
    bool update(Table table, const JVAPMModel& model);
    std::optional<JVAPMModel> get(Table table, const std::string& eventID);
    bool remove(Table table, const std::string& eventID);
    // In the order the rows were stored; at most `limit` of the oldest
    // when one is given.
    std::vector<JVAPMModel> all(Table table, std::optional<std::size_t> limit = std::nullopt);
    std::size_t count(Table table);
    bool clear(Table table);

    // Moves logs_origin into the outbox as one step, but for rows whose
    // identifier still waits there (they move once the older row is sent);
    // false when nothing could move or the copy failed (it then stays).
    bool moveOriginToOutbox();
    // Deletes outbox rows older than 24 hours before `nowMs`.
    bool purgeOutboxOlderThanDay(std::uint64_t nowMs);
    // Deletes the outbox rows the models were read from.
    bool deleteSent(const std::vector<JVAPMModel>& sent);

    explicit JVAPMStore(std::unique_ptr<JVSQLDatabase> db);
    ~JVAPMStore();

private:
    std::unique_ptr<JVSQLDatabase> m_db;
};
