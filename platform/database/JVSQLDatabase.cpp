/*
 * Runs SQL over one connection: values are bound by position, the statement is stepped to its end,
 * and each row is gathered into a dictionary before anything is returned. The public calls take
 * the lock and hand over to the *Locked forms, where the work is done. Everything that runs ends
 * up in queryLocked(), execute() included, so binding and error handling live in one place.
 * Failures carry SQLite's code and message, read from the connection by lastError().
 */
#include "platform/database/JVSQLDatabase.h"

#include <sqlite3.h>

#include <string_view>

#include "platform/foundation/Hex.h"

namespace {

// Finalizes the statement on every way out of a scope. The error returns in queryLocked() rely on
// this: lastError() is evaluated first, then the statement goes. Finalizing null, as after a
// failed prepare, does nothing.
struct Statement {
    sqlite3_stmt* stmt { nullptr };
    ~Statement() { sqlite3_finalize(stmt); }
};

int bind(sqlite3_stmt* stmt, int index, const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Bool:
    case Value::Kind::Integer:
        // SQLite has no boolean type, so a boolean comes back from column() as a whole number.
        return sqlite3_bind_int64(stmt, index, value.intValue());
    case Value::Kind::Double:
        return sqlite3_bind_double(stmt, index, value.doubleValue());
    case Value::Kind::String: {
        const std::string& text = *value.asString();
        // SQLITE_TRANSIENT makes SQLite take its own copy during the call, so the text need not
        // outlive it. The explicit length keeps text with a zero byte inside whole.
        return sqlite3_bind_text(stmt, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Kind::Data: {
        const Bytes& data = value.dataValue();
        return sqlite3_bind_blob(stmt, index, data.data(), int(data.size()), SQLITE_TRANSIENT);
    }
    default:
        return sqlite3_bind_null(stmt, index);
    }
}

Value column(sqlite3_stmt* stmt, int index)
{
    switch (sqlite3_column_type(stmt, index)) {
    case SQLITE_INTEGER:
        return Value(static_cast<long long>(sqlite3_column_int64(stmt, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(stmt, index));
    case SQLITE_TEXT: {
        // The pointer is fetched before the byte count, the order SQLite asks for, and stays good
        // only until the next step, so the bytes are copied into the Value here.
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        return Value(std::string(text, std::size_t(sqlite3_column_bytes(stmt, index))));
    }
    case SQLITE_BLOB: {
        auto data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, index));
        return Value(Bytes(data, data + sqlite3_column_bytes(stmt, index)));
    }
    default:
        return Value();
    }
}

} // namespace

Result<std::unique_ptr<JVSQLDatabase>> JVSQLDatabase::open(const std::string& path, const Bytes& key)
{
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The handle gets its owner before rc is looked at, because SQLite usually hands out a handle
    // even when opening fails, and that one must be closed too. It is null only when memory ran
    // out, which lastError() and the destructor both allow for.
    std::unique_ptr<JVSQLDatabase> db(new JVSQLDatabase(raw));
    if (rc != SQLITE_OK)
        return std::unexpected(db->lastError("open"));
    if (!key.empty()) {
        // The raw-key form skips SQLCipher's pass-phrase derivation: the key
        // is already random.
        std::string pragma = "PRAGMA key = \"x'" + hexEncode(key) + "'\"";
        // The key has to be set before the first statement that reads the file, so this stays
        // ahead of the schema query below.
        if (sqlite3_exec(raw, pragma.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return std::unexpected(db->lastError("key"));
    }
    // A wrong key shows only once a page is read.
    if (sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return makeError(kJVSQLDatabaseErrorDomain, SQLITE_NOTADB, "the database does not open under this key");
    return db;
}

JVSQLDatabase::~JVSQLDatabase()
{
    sqlite3_close_v2(m_db);
}

NSError JVSQLDatabase::lastError(const std::string& what) const
{
    // The extended code tells more than the plain one: a broken UNIQUE rule gives 2067 rather than
    // the general 19.
    int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_NOMEM;
    std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    return NSError(kJVSQLDatabaseErrorDomain, code, what + ": " + message);
}

Status JVSQLDatabase::execute(const std::string& sql, const std::vector<Value>& args)
{
    std::lock_guard lock(m_lock);
    return executeLocked(sql, args);
}

Result<std::vector<Value>> JVSQLDatabase::query(const std::string& sql, const std::vector<Value>& args)
{
    std::lock_guard lock(m_lock);
    return queryLocked(sql, args);
}

Status JVSQLDatabase::executeLocked(const std::string& sql, const std::vector<Value>& args)
{
    JV_TRY(auto rows, queryLocked(sql, args));
    (void)rows;
    // Read while the lock is still held; otherwise another caller's statement could replace the
    // count first.
    m_changes = sqlite3_changes(m_db);
    return {};
}

Result<std::vector<Value>> JVSQLDatabase::queryLocked(const std::string& sql, const std::vector<Value>& args)
{
    Statement s;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &s.stmt, nullptr) != SQLITE_OK)
        return std::unexpected(lastError("prepare"));
    for (std::size_t i = 0; i < args.size(); ++i) {
        // SQLite numbers parameters from 1, so args[0] goes to parameter 1. More values than
        // parameters is an error here; parameters left without a value read as NULL.
        if (bind(s.stmt, int(i + 1), args[i]) != SQLITE_OK)
            return std::unexpected(lastError("bind"));
    }
    std::vector<Value> rows;
    for (;;) {
        int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            return std::unexpected(lastError("step"));
        Value row = Value::dict();
        int columns = sqlite3_column_count(s.stmt);
        for (int c = 0; c < columns; ++c) {
            Value v = column(s.stmt, c);
            if (!v.isNil())
                row.set(sqlite3_column_name(s.stmt, c), std::move(v));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int64_t JVSQLDatabase::changes() const
{
    // The lock is recursive, so this also works inside a transactionally() body.
    std::lock_guard lock(m_lock);
    return m_changes;
}

bool JVSQLDatabase::tableExists(const std::string& name)
{
    auto rows = query("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", { Value(name) });
    // A failed query also reads as "no such table".
    return rows && !rows->empty();
}
