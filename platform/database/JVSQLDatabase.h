#pragma once
// JVSQLDatabase: one SQLCipher connection, keyed right after it opens, with
// every statement run through one lock so callers on any thread are served
// one at a time.
//
//   JV_TRY(auto db, JVSQLDatabase::open(path, key));
//   JV_TRY_STATUS(db->execute("INSERT INTO t (a, b) VALUES (?, ?)", { Value("x"), Value(1) }));
//   JV_TRY(auto rows, db->query("SELECT * FROM t WHERE a = ?", { Value("x") }));
//
// Values are always bound, never pasted into the statement. Text binds as
// TEXT, whole numbers and booleans as INTEGER, doubles as REAL, bytes as
// BLOB, nil and null as NULL. Rows come back as dictionaries by column name
// with NULL columns left out.
//
// The key is raw bytes (not a pass phrase): a wrong key is found at open,
// by reading the schema, and open() then fails with code 26.
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

struct sqlite3;

inline constexpr const char* kJVSQLDatabaseErrorDomain = "JVSQLDatabase";

class JVSQLDatabase {
public:
    // Opens or creates the file; an empty key opens it without encryption.
    static Result<std::unique_ptr<JVSQLDatabase>> open(const std::string& path, const Bytes& key);
    ~JVSQLDatabase();
    JVSQLDatabase(const JVSQLDatabase&) = delete;
    JVSQLDatabase& operator=(const JVSQLDatabase&) = delete;

    Status execute(const std::string& sql, const std::vector<Value>& args = {});
    Result<std::vector<Value>> query(const std::string& sql, const std::vector<Value>& args = {});
    // Rows changed by the last execute() of this connection.
    std::int64_t changes() const;
    bool tableExists(const std::string& name);

    // Runs `body` with the connection held, so several statements are seen
    // by other callers as one; `body` uses the *Locked forms.
    template<class F> auto transactionally(F&& body)
    {
        std::lock_guard lock(m_lock);
        return body(*this);
    }
    Status executeLocked(const std::string& sql, const std::vector<Value>& args = {});
    Result<std::vector<Value>> queryLocked(const std::string& sql, const std::vector<Value>& args = {});

private:
    explicit JVSQLDatabase(sqlite3* db) : m_db(db) {}
    NSError lastError(const std::string& what) const;

    mutable std::recursive_mutex m_lock;
    sqlite3* m_db;
    std::int64_t m_changes { 0 };
};
