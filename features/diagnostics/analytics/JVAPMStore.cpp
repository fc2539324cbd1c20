#include "features/diagnostics/analytics/JVAPMStore.h"

#include <mutex>

#include "foundation/crypto/JVInstallKey.h"
#include "platform/database/JVSQLDatabase.h"
#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/LaunchReadings.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

std::mutex& sharedLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<JVAPMStore>& sharedStore()
{
    static std::shared_ptr<JVAPMStore>& store = *new std::shared_ptr<JVAPMStore>();
    return store;
}

std::vector<Value> rowValues(const JVAPMModel& m)
{
    auto json = [](const Value& v) { return v.isDictionary() ? Value(v.toJSON()) : Value(); };
    return { Value(m.eventID), Value(m.eventTag), Value(m.event), Value(static_cast<long long>(m.timestamp)),
        json(m.attributes), json(m.infos) };
}

} // namespace

const char* JVAPMStore::tableName(Table table)
{
    switch (table) {
    case Table::Origin:
        return "logs_origin";
    case Table::Backup:
        return "logs_backup";
    case Table::Request:
        return "logs_request";
    }
    return "logs_origin";
}

std::shared_ptr<JVAPMStore> JVAPMStore::shared()
{
    std::lock_guard lock(sharedLock());
    auto& store = sharedStore();
    if (!store) {
        auto key = JVInstallKey::keyNamed(kKeyName);
        auto opened = key ? open(documentsDirectory() + "/" + kFileName, *key)
                          : Result<std::shared_ptr<JVAPMStore>>(std::unexpected(key.error()));
        store = opened ? *opened : std::make_shared<JVAPMStore>(nullptr);
    }
    return store;
}

void JVAPMStore::resetShared()
{
    std::lock_guard lock(sharedLock());
    sharedStore().reset();
}

namespace {

// SQLite's answers for a file that is no database under this key, or one
// whose pages do not hold together.
bool isDamage(long code)
{
    int primary = int(code & 0xff);
    return primary == 11 /* SQLITE_CORRUPT */ || primary == 26 /* SQLITE_NOTADB */;
}

Result<std::unique_ptr<JVSQLDatabase>> openChecked(const std::string& path, const Bytes& key)
{
    JV_TRY(auto db, JVSQLDatabase::open(path, key));
    // A row is written per event: with a write-ahead log and syncs only at
    // checkpoints a write costs microseconds, not a disk flush, and a crash
    // still leaves a whole database (at worst without the last rows).
    JV_TRY_STATUS(db->execute("PRAGMA journal_mode = WAL"));
    JV_TRY_STATUS(db->execute("PRAGMA synchronous = NORMAL"));
    // The log is cut back to this after each checkpoint rather than kept
    // at its largest size.
    JV_TRY_STATUS(db->execute("PRAGMA journal_size_limit = 1048576"));
    JV_TRY(auto verdict, db->query("PRAGMA quick_check"));
    // One row "ok" (its column is named after the check, which differs
    // between SQLite builds), else one row per fault found.
    if (verdict.size() != 1 || verdict.front().dictionaryValue().size() != 1
        || verdict.front().dictionaryValue().begin()->second.stringValue() != "ok")
        return makeError(kJVSQLDatabaseErrorDomain, 11, "quick_check found the database damaged");
    for (JVAPMStore::Table t : { JVAPMStore::Table::Origin, JVAPMStore::Table::Backup, JVAPMStore::Table::Request }) {
        JV_TRY_STATUS(db->execute(std::string("CREATE TABLE IF NOT EXISTS ") + JVAPMStore::tableName(t)
            + "(eventId TEXT PRIMARY KEY NOT NULL,eventTag TEXT,event TEXT,time INTEGER,attributes TEXT,infos TEXT)"));
    }
    return db;
}

} // namespace

Result<std::shared_ptr<JVAPMStore>> JVAPMStore::open(const std::string& path, const Bytes& key)
{
    LaunchReadings::noteReading(path);
    auto db = openChecked(path, key);
    if (!db && isDamage(db.error().code())) {
        // Unsent records are lost either way; a new database keeps the
        // ones still to come. The log and index go with the copy.
        DamagedFile::moveAside(path, "unusable (" + db.error().message() + ")");
        db = openChecked(path, key);
    }
    if (!db)
        return std::unexpected(db.error());
    LaunchReadings::noteReadFinished(path);
    return std::make_shared<JVAPMStore>(std::move(*db));
}

JVAPMStore::JVAPMStore(std::unique_ptr<JVSQLDatabase> db)
    : m_db(std::move(db))
{
}

JVAPMStore::~JVAPMStore()
{
    // Folds the log into the database and empties it, so a clean exit
    // leaves no write-ahead log behind.
    if (m_db)
        (void)m_db->execute("PRAGMA wal_checkpoint(TRUNCATE)");
}

bool JVAPMStore::insert(Table table, const JVAPMModel& m)
{
    if (!m_db || m.eventID.empty())
        return false;
    return m_db->execute(std::string("INSERT INTO ") + tableName(table)
            + " (eventId, eventTag, event, time, attributes, infos) VALUES (?, ?, ?, ?, ?, ?)",
        rowValues(m)).has_value();
}

bool JVAPMStore::update(Table table, const JVAPMModel& m)
{
    if (!m_db || m.eventID.empty())
        return false;
    auto values = rowValues(m);
    std::vector<Value> args(values.begin() + 1, values.end());
    args.push_back(Value(m.eventID));
    return m_db->execute(std::string("UPDATE ") + tableName(table)
            + " SET eventTag=?,event=?,time=?,attributes=?,infos=? WHERE eventId = ?",
        args).has_value();
}

std::optional<JVAPMModel> JVAPMStore::get(Table table, const std::string& eventID)
{
    if (!m_db)
        return std::nullopt;
    auto rows = m_db->query(std::string("SELECT rowid, * FROM ") + tableName(table) + " WHERE eventId IN (?)", { Value(eventID) });
    if (!rows || rows->empty())
        return std::nullopt;
    return JVAPMModel::fromRow(rows->front());
}

bool JVAPMStore::remove(Table table, const std::string& eventID)
{
    return m_db && m_db->execute(std::string("DELETE FROM ") + tableName(table) + " WHERE eventId IN (?)", { Value(eventID) });
}

std::vector<JVAPMModel> JVAPMStore::all(Table table, std::optional<std::size_t> limit)
{
    std::vector<JVAPMModel> out;
    if (!m_db)
        return out;
    std::string sql = std::string("SELECT rowid, * FROM ") + tableName(table) + " ORDER BY rowid";
    auto rows = limit ? m_db->query(sql + " LIMIT ?", { Value(static_cast<long long>(*limit)) }) : m_db->query(sql);
    if (!rows)
        return out;
    out.reserve(rows->size());
    for (const auto& row : *rows)
        out.push_back(JVAPMModel::fromRow(row));
    return out;
}

std::size_t JVAPMStore::count(Table table)
{
    if (!m_db)
        return 0;
    auto rows = m_db->query(std::string("SELECT COUNT(*) AS n FROM ") + tableName(table));
    return rows && !rows->empty() ? std::size_t(rows->front()["n"].intValue()) : 0;
}

bool JVAPMStore::clear(Table table)
{
    if (!m_db)
        return false;
    return m_db->execute(std::string("DELETE FROM ") + tableName(table)).has_value();
}

bool JVAPMStore::moveOriginToOutbox()
{
    if (!m_db)
        return false;
    return m_db->transactionally([](JVSQLDatabase& db) {
        auto rows = db.queryLocked("SELECT COUNT(*) AS n FROM logs_origin");
        if (!rows || rows->empty() || rows->front()["n"].intValue() == 0)
            return false;
        if (!db.executeLocked("BEGIN IMMEDIATE"))
            return false;
        // Column order is named, never taken from the schema's layout.
        constexpr const char* kColumns = "eventId, eventTag, event, time, attributes, infos";
        // A row whose identifier still waits in the outbox stays in
        // logs_origin until the older one has been sent (it is never replaced);
        // every other row moves, so one row that is never sent stalls no other.
        bool ok = db.executeLocked("CREATE TEMP TABLE IF NOT EXISTS apm_moving (r INTEGER PRIMARY KEY)").has_value()
            && db.executeLocked("DELETE FROM apm_moving").has_value()
            && db.executeLocked("INSERT INTO apm_moving SELECT rowid FROM logs_origin AS o WHERE NOT EXISTS "
                                "(SELECT 1 FROM logs_backup AS b WHERE b.eventId = o.eventId)")
                   .has_value();
        auto moving = db.queryLocked("SELECT COUNT(*) AS n FROM apm_moving");
        if (!ok || !moving || moving->empty() || moving->front()["n"].intValue() == 0) {
            (void)db.executeLocked("ROLLBACK");
            return false;
        }
        ok = db.executeLocked(std::string("INSERT INTO logs_backup (") + kColumns + ") SELECT " + kColumns
                 + " FROM logs_origin WHERE rowid IN (SELECT r FROM apm_moving) ORDER BY rowid")
                 .has_value()
            && db.executeLocked("DELETE FROM logs_origin WHERE rowid IN (SELECT r FROM apm_moving)").has_value();
        if (!ok || !db.executeLocked("COMMIT")) {
            (void)db.executeLocked("ROLLBACK");
            return false;
        }
        return true;
    });
}

bool JVAPMStore::purgeOutboxOlderThanDay(std::uint64_t nowMs)
{
    if (!m_db)
        return false;
    long long cut = nowMs > kDayMs ? static_cast<long long>(nowMs - kDayMs) : 0;
    return m_db->execute("DELETE FROM logs_backup WHERE time < ?", { Value(cut) }).has_value();
}

bool JVAPMStore::deleteSent(const std::vector<JVAPMModel>& sent)
{
    if (!m_db)
        return false;
    return m_db->transactionally([&](JVSQLDatabase& db) {
        if (!db.executeLocked("BEGIN IMMEDIATE"))
            return false;
        for (const auto& m : sent) {
            // A replaced row may reuse a row number; its content tells it apart.
            auto values = rowValues(m);
            if (!db.executeLocked("DELETE FROM logs_backup WHERE rowid = ? AND eventId = ? AND time IS ?",
                    { Value(static_cast<long long>(m.rowId)), Value(m.eventID), values[3] })) {
                (void)db.executeLocked("ROLLBACK");
                return false;
            }
        }
        return db.executeLocked("COMMIT").has_value();
    });
}
