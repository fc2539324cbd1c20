/*
 * Keeps the local cloud's accounts, sessions, homes, devices, JSON documents, DNS records, pins
 * and stored objects in one SQLite database. open makes the connection and brings the tables up to
 * date before anyone gets the store. After that each method prepares its own Statement and runs it
 * under m_lock, which serialises use of the connection. Writes that can change what an account
 * reaches call accessChanged once m_lock is released, and removed devices are reported in the same
 * way, so observers can call back into the store.
 */
#include "tools/cloud/CloudStore.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudErrorDomain.h"

#include <limits>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include "platform/foundation/Hex.h"

namespace {

// Hashes made before the store kept a count per account took this many.
constexpr int kRoundsOfUncountedHashes = 20000;

// SQLite's message describes the latest call on the connection, so this has to run before anything
// else uses or closes `db`.
std::unexpected<NSError> storeError(sqlite3* db, const std::string& what)
{
    return makeError(kLocalCloudErrorDomain, 2, "store: " + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// Gives two digits per byte: randomHex(10) is 20 characters long.
std::string randomHex(std::size_t bytes)
{
    Bytes raw(bytes, 0);
    RAND_bytes(raw.data(), int(raw.size()));
    return hexEncode(raw);
}

// The result is 32 bytes long, the length checkPassword insists on. The same salt and round count
// have to be given again to get the same hash.
Bytes passwordHash(const std::string& md5Hex, const Bytes& salt, int rounds)
{
    return CloudCrypto::pbkdf2Sha256(md5Hex, salt, rounds, 32);
}

// One prepared statement; binds by position, starting at 1.
class Statement {
public:
    // A failed prepare leaves m_stmt null. Nothing is reported here; ok() or the first step()
    // shows it.
    Statement(sqlite3* db, const char* sql) : m_db(db) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be passed, such as the one
    // the next overload makes.
    Statement& bind(const std::string& text)
    {
        sqlite3_bind_text(m_stmt, ++m_index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Without this overload a literal would go to bind(bool), since a pointer converts to bool
    // before it converts to std::string.
    Statement& bind(const char* text) { return bind(std::string(text)); }
    // A plain int fits the integer, double and bool overloads equally well and does not compile,
    // so callers cast it to std::int64_t.
    Statement& bind(std::int64_t value)
    {
        sqlite3_bind_int64(m_stmt, ++m_index, value);
        return *this;
    }
    Statement& bind(double value)
    {
        sqlite3_bind_double(m_stmt, ++m_index, value);
        return *this;
    }
    Statement& bind(bool value) { return bind(std::int64_t(value ? 1 : 0)); }
    Statement& bind(const Bytes& blob)
    {
        sqlite3_bind_blob(m_stmt, ++m_index, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
        return *this;
    }

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // For statements that return no rows: a row counts as failure here just as an error does.
    // m_index never goes back to 0 and nothing resets the statement, so a Statement is bound and
    // run once.
    Status run(const std::string& what)
    {
        if (step() != SQLITE_DONE)
            return storeError(m_db, what);
        return {};
    }

    // NULL reads as empty text. The pointer is fetched before the byte count, because fetching the
    // text may convert the value and so change its length.
    std::string text(int column) const
    {
        auto* p = sqlite3_column_text(m_stmt, column);
        return p ? std::string(reinterpret_cast<const char*>(p), std::size_t(sqlite3_column_bytes(m_stmt, column))) : std::string();
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    // SQLite gives a null pointer for an empty blob as well as for NULL, so both read as empty
    // Bytes.
    Bytes blob(int column) const
    {
        auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, column));
        return p ? Bytes(p, p + sqlite3_column_bytes(m_stmt, column)) : Bytes();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt { nullptr };
    int m_index { 0 };
};

// readAccount reads these by position: a column added or moved here needs the same change there.
constexpr const char* kAccountColumns =
    "uid, username, country_code, email, mobile, nickname, head_pic, timezone_id, region_code, partner_identity, temp_unit, data_version";

CloudAccount readAccount(const Statement& s)
{
    CloudAccount a;
    a.uid = s.text(0);
    a.username = s.text(1);
    a.countryCode = s.text(2);
    a.email = s.text(3);
    a.mobile = s.text(4);
    a.nickname = s.text(5);
    a.headPic = s.text(6);
    a.timezoneId = s.text(7);
    a.regionCode = s.text(8);
    a.partnerIdentity = s.text(9);
    a.tempUnit = s.integer(10);
    a.dataVersion = s.integer(11);
    return a;
}

// Expects home_id, owner_uid, name, geo_name, lon, lat in that order, as homes() and home() select
// them.
CloudHome readHome(const Statement& s)
{
    return CloudHome { s.integer(0), s.text(1), s.text(2), s.text(3), s.real(4), s.real(5) };
}

CloudDevice readDevice(const Statement& s)
{
    CloudDevice d;
    d.devId = s.text(0);
    d.homeId = s.integer(1);
    d.name = s.text(2);
    d.productId = s.text(3);
    d.localKey = s.text(4);
    d.online = s.integer(5) != 0;
    // Data points that do not parse become an empty dictionary, so the device itself is still
    // answered.
    d.dps = Value::fromJSON(s.text(6)).value_or(Value(Value::Dictionary {}));
    return d;
}

std::string textArrayJSON(const std::vector<std::string>& items)
{
    Value::Array array;
    for (const auto& item : items)
        array.emplace_back(item);
    return Value(array).toJSON();
}

// Members, shares and groups decide which MQTT topics an account reaches.
bool decidesAccess(const std::string& kind)
{
    // Rooms and member rights bound what a custom member reaches.
    return kind == "member" || kind == "share" || kind == "group" || kind == "group-share" || kind == "room"
        || kind == "member-rights";
}

constexpr int kOtherReaderWaitMilliseconds = 5000;

} // namespace

// Takes over `db`, which the destructor closes. The round count applies to hashes made from now
// on; stored ones keep their own.
CloudStore::CloudStore(sqlite3* db, int passwordRounds)
    : m_db(db)
    , m_passwordRounds(passwordRounds)
{
}

CloudStore::~CloudStore()
{
    // SQLite refuses to close while a statement is unfinished. Statements are locals of the
    // methods, so none outlives a call.
    sqlite3_close(m_db);
}

Result<std::unique_ptr<CloudStore>> CloudStore::open(const std::string& path, int passwordRounds)
{
    // checkPassword refuses a stored count below 1, so a password set with such a count could not
    // be used to sign in.
    if (passwordRounds < 1)
        return makeError(kLocalCloudErrorDomain, 2, "store: password rounds must be at least 1");
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        auto error = storeError(db, "open " + path);
        // SQLite usually hands out a connection even when opening fails, and it has to be closed.
        // The message is taken first, as it belongs to that connection.
        sqlite3_close(db);
        return error;
    }
    // Another process may read the file (a tool, a test looking on); a
    // write that meets its read waits for it to end rather than fail, which
    // would lose a call the client already counts as sent.
    sqlite3_busy_timeout(db, kOtherReaderWaitMilliseconds);
    // From here the store owns the connection, so a failing migrate closes it on the way out.
    std::unique_ptr<CloudStore> store(new CloudStore(db, passwordRounds));
    JV_TRY_STATUS(store->migrate());
    return store;
}

std::string CloudStore::cipherVersion() const
{
    std::lock_guard guard(m_lock);
    std::string version;
    sqlite3_exec(
        m_db, "PRAGMA cipher_version;",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0])
                *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &version, nullptr);
    return version;
}

// Takes no lock: the caller holds m_lock or, as in migrate, is the only one with the store. The
// message is copied before SQLite's own buffer is freed.
Status CloudStore::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown";
        sqlite3_free(message);
        return makeError(kLocalCloudErrorDomain, 2, std::string("store: ") + text);
    }
    return {};
}

// Runs at each open, so its steps have to stand being repeated. The foreign key setting belongs to
// the connection rather than the file and is needed each time; with it a session cannot be stored
// for an unknown uid. AUTOINCREMENT keeps the id of a removed home from being given out again.
Status CloudStore::migrate()
{
    JV_TRY_STATUS(exec(R"sql(
        PRAGMA foreign_keys = ON;
        CREATE TABLE IF NOT EXISTS apps (
            app_key TEXT PRIMARY KEY, app_secret TEXT NOT NULL, bundle_id TEXT NOT NULL DEFAULT '',
            image_secret BLOB NOT NULL);
        CREATE TABLE IF NOT EXISTS accounts (
            uid TEXT PRIMARY KEY, username TEXT NOT NULL DEFAULT '', country_code TEXT NOT NULL DEFAULT '',
            email TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL DEFAULT '', nickname TEXT NOT NULL DEFAULT '',
            head_pic TEXT NOT NULL DEFAULT '', timezone_id TEXT NOT NULL DEFAULT '', region_code TEXT NOT NULL DEFAULT '',
            partner_identity TEXT NOT NULL DEFAULT '', temp_unit INTEGER NOT NULL DEFAULT 1,
            data_version INTEGER NOT NULL DEFAULT 1, password_salt BLOB, password_hash BLOB);
        CREATE TABLE IF NOT EXISTS sessions (
            sid TEXT PRIMARY KEY, ecode TEXT NOT NULL, uid TEXT NOT NULL REFERENCES accounts(uid),
            app_key TEXT NOT NULL, created REAL NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS homes (
            home_id INTEGER PRIMARY KEY AUTOINCREMENT, owner_uid TEXT NOT NULL, name TEXT NOT NULL,
            geo_name TEXT NOT NULL DEFAULT '', lon REAL NOT NULL DEFAULT 0, lat REAL NOT NULL DEFAULT 0);
        CREATE TABLE IF NOT EXISTS devices (
            dev_id TEXT PRIMARY KEY, home_id INTEGER NOT NULL, name TEXT NOT NULL, product_id TEXT NOT NULL DEFAULT '',
            local_key TEXT NOT NULL DEFAULT '', online INTEGER NOT NULL DEFAULT 1, dps TEXT NOT NULL DEFAULT '{}');
        CREATE TABLE IF NOT EXISTS dns_records (host TEXT PRIMARY KEY, ips TEXT NOT NULL, ttl INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS pinned_certificates (domain TEXT PRIMARY KEY, certs TEXT NOT NULL);
        CREATE TABLE IF NOT EXISTS documents (
            kind TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (kind, id));
        CREATE TABLE IF NOT EXISTS objects (
            path TEXT PRIMARY KEY, content BLOB NOT NULL, content_type TEXT NOT NULL, stored REAL NOT NULL);
    )sql"));
    // Stores written before accounts kept their hash's round count.
    bool counted = false;
    {
        // The braces end this statement before the table it describes is altered. Column 1 of
        // table_info is the column's name.
        Statement columns(m_db, "PRAGMA table_info(accounts)");
        if (!columns.ok())
            return storeError(m_db, "read the accounts' columns");
        while (!counted && columns.step() == SQLITE_ROW)
            counted = columns.text(1) == "password_rounds";
    }
    if (counted)
        return {};
    // A new store comes this way too, since the CREATE TABLE above lacks the column. The default
    // gives rows already present the count their hashes were made with; setPassword writes the
    // real count for later ones.
    std::string add = "ALTER TABLE accounts ADD COLUMN password_rounds INTEGER NOT NULL DEFAULT "
        + std::to_string(kRoundsOfUncountedHashes);
    return exec(add.c_str());
}

Status CloudStore::putApp(const CloudApp& app)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "INSERT OR REPLACE INTO apps (app_key, app_secret, bundle_id, image_secret) VALUES (?, ?, ?, ?)");
    return s.bind(app.appKey).bind(app.appSecret).bind(app.bundleId).bind(app.imageSecret).run("put app");
}

std::optional<CloudApp> CloudStore::app(const std::string& appKey) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT app_key, app_secret, bundle_id, image_secret FROM apps WHERE app_key = ?");
    s.bind(appKey);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return CloudApp { s.text(0), s.text(1), s.text(2), s.blob(3) };
}

// A uid is made up when none is given: "ay" and 20 hex digits. A uid already in use fails, as this
// is a plain INSERT. An account made without a password has no salt or hash, so checkPassword
// refuses it.
Result<std::string> CloudStore::createAccount(const CloudAccount& account, const std::string& passwordMd5Hex)
{
    CloudAccount stored = account;
    if (stored.uid.empty())
        stored.uid = "ay" + randomHex(10);
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db,
            "INSERT INTO accounts (uid, username, country_code, email, mobile, nickname, head_pic, timezone_id, "
            "region_code, partner_identity, temp_unit, data_version) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        s.bind(stored.uid).bind(stored.username).bind(stored.countryCode).bind(stored.email).bind(stored.mobile)
            .bind(stored.nickname).bind(stored.headPic).bind(stored.timezoneId).bind(stored.regionCode)
            .bind(stored.partnerIdentity).bind(stored.tempUnit).bind(stored.dataVersion);
        JV_TRY_STATUS(s.run("create account"));
    }
    // Comes after the block because setPassword takes m_lock itself and updates the row just
    // inserted.
    if (!passwordMd5Hex.empty())
        JV_TRY_STATUS(setPassword(stored.uid, passwordMd5Hex));
    return stored.uid;
}

// Writes each column from `account`, so callers start from a full record; a field left empty is
// stored empty. The password columns are not named and stay as they were. The data version is
// stored as given, not raised here.
Status CloudStore::updateAccount(const CloudAccount& account)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db,
        "UPDATE accounts SET username = ?, country_code = ?, email = ?, mobile = ?, nickname = ?, head_pic = ?, "
        "timezone_id = ?, region_code = ?, partner_identity = ?, temp_unit = ?, data_version = ? WHERE uid = ?");
    s.bind(account.username).bind(account.countryCode).bind(account.email).bind(account.mobile).bind(account.nickname)
        .bind(account.headPic).bind(account.timezoneId).bind(account.regionCode).bind(account.partnerIdentity)
        .bind(account.tempUnit).bind(account.dataVersion).bind(account.uid);
    return s.run("update account");
}

std::optional<CloudAccount> CloudStore::account(const std::string& uid) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, (std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE uid = ?").c_str());
    s.bind(uid);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return readAccount(s);
}

std::optional<CloudAccount> CloudStore::accountByName(const std::string& countryCode, const std::string& name) const
{
    // Unset names are stored as empty text, also after closeAccount, so an empty name would match
    // accounts that have no such name.
    if (name.empty())
        return std::nullopt;
    std::lock_guard guard(m_lock);
    // One account's username may be another's email address. The lowest uid wins then, so the
    // answer stays the same from call to call.
    Statement s(m_db, (std::string("SELECT ") + kAccountColumns
                          + " FROM accounts WHERE country_code = ? AND (username = ? OR email = ? OR mobile = ?)"
                            " ORDER BY uid LIMIT 1").c_str());
    s.bind(countryCode).bind(name).bind(name).bind(name);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return readAccount(s);
}

bool CloudStore::checkPassword(const std::string& uid, const std::string& passwordMd5Hex) const
{
    // Salt, hash and rounds are copied out under the lock and the slow derivation runs after it,
    // so one sign-in does not hold up the other users of the store.
    Bytes salt, hash;
    std::int64_t rounds = 0;
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "SELECT password_salt, password_hash, password_rounds FROM accounts WHERE uid = ?");
        s.bind(uid);
        if (s.step() != SQLITE_ROW)
            return false;
        salt = s.blob(0);
        hash = s.blob(1);
        rounds = s.integer(2);
    }
    // Covers accounts without a password and closed ones, whose salt is empty. The range check
    // comes before the count is narrowed to int, and the size check keeps the comparison within
    // both 32-byte buffers.
    if (salt.empty() || hash.size() != 32 || rounds < 1 || rounds > std::numeric_limits<int>::max())
        return false;
    Bytes candidate = passwordHash(passwordMd5Hex, salt, int(rounds));
    // The comparison takes the same time wherever the first difference lies.
    return CRYPTO_memcmp(candidate.data(), hash.data(), hash.size()) == 0;
}

// A new salt is drawn for each call, so the same password gives a different hash next time. The
// derivation is done before the lock is taken. Hash and round count go into one UPDATE, since
// neither is of use without the other.
Status CloudStore::setPassword(const std::string& uid, const std::string& passwordMd5Hex)
{
    Bytes salt(16, 0);
    RAND_bytes(salt.data(), int(salt.size()));
    Bytes hash = passwordHash(passwordMd5Hex, salt, m_passwordRounds);
    std::lock_guard guard(m_lock);
    Statement s(m_db, "UPDATE accounts SET password_salt = ?, password_hash = ?, password_rounds = ? WHERE uid = ?");
    return s.bind(salt).bind(hash).bind(std::int64_t(m_passwordRounds)).bind(uid).run("set password");
}

// Sessions are revoked rather than deleted, and the names are emptied so that accountByName no
// longer finds the account and another can take them. The empty salt and hash make checkPassword
// answer false.
Status CloudStore::closeAccount(const std::string& uid)
{
    {
        std::lock_guard guard(m_lock);
        Statement revoke(m_db, "UPDATE sessions SET revoked = 1 WHERE uid = ?");
        JV_TRY_STATUS(revoke.bind(uid).run("end the account's sessions"));
        // The row stays, so the ended sessions keep their account.
        Statement close(m_db, "UPDATE accounts SET username = '', email = '', mobile = '', password_salt = X'', "
                              "password_hash = X'' WHERE uid = ?");
        JV_TRY_STATUS(close.bind(uid).run("close account"));
    }
    accessChanged();
    return {};
}

// The sid is "ay" and 32 hex digits, the ecode 16 hex digits. putSession stores it and tells the
// observer.
Result<CloudSession> CloudStore::createSession(const std::string& uid, const std::string& appKey, double now)
{
    CloudSession session { "ay" + randomHex(16), randomHex(8), uid, appKey, now, false };
    JV_TRY_STATUS(putSession(session));
    return session;
}

// A session with the same sid is replaced whole, including its revoked flag. The inner block
// releases m_lock before the observer is called.
Status CloudStore::putSession(const CloudSession& session)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "INSERT OR REPLACE INTO sessions (sid, ecode, uid, app_key, created, revoked) VALUES (?, ?, ?, ?, ?, ?)");
        JV_TRY_STATUS(s.bind(session.sid).bind(session.ecode).bind(session.uid).bind(session.appKey).bind(session.created)
                .bind(session.revoked).run("put session"));
    }
    accessChanged();
    return {};
}

// Revoked sessions are answered too, with their flag set, so the caller has to look at it.
std::optional<CloudSession> CloudStore::session(const std::string& sid) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT sid, ecode, uid, app_key, created, revoked FROM sessions WHERE sid = ?");
    s.bind(sid);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return CloudSession { s.text(0), s.text(1), s.text(2), s.text(3), s.real(4), s.integer(5) != 0 };
}

Status CloudStore::revokeSession(const std::string& sid)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "UPDATE sessions SET revoked = 1 WHERE sid = ?");
        JV_TRY_STATUS(s.bind(sid).run("revoke session"));
    }
    accessChanged();
    return {};
}

std::vector<CloudSession> CloudStore::liveSessions() const
{
    std::lock_guard guard(m_lock);
    // Oldest first; the sid settles the order of sessions created at the same moment.
    Statement s(m_db, "SELECT sid, ecode, uid, app_key, created, revoked FROM sessions WHERE revoked = 0 ORDER BY created, sid");
    std::vector<CloudSession> result;
    while (s.step() == SQLITE_ROW)
        result.push_back(CloudSession { s.text(0), s.text(1), s.text(2), s.text(3), s.real(4), false });
    return result;
}

// An id above 0 is used as given and fails if taken; otherwise SQLite picks one. After a home
// stored as 500, the next home without an id gets at least 501.
Result<std::int64_t> CloudStore::createHome(const CloudHome& home)
{
    std::int64_t homeId = 0;
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, home.homeId > 0
                ? "INSERT INTO homes (owner_uid, name, geo_name, lon, lat, home_id) VALUES (?, ?, ?, ?, ?, ?)"
                : "INSERT INTO homes (owner_uid, name, geo_name, lon, lat) VALUES (?, ?, ?, ?, ?)");
        s.bind(home.ownerUid).bind(home.name).bind(home.geoName).bind(home.lon).bind(home.lat);
        // home_id stands last in the longer statement so that the first five binds serve both.
        if (home.homeId > 0)
            s.bind(home.homeId);
        JV_TRY_STATUS(s.run("create home"));
        // Read under the same lock as the INSERT, because an insert from another thread, into
        // whatever table, would change it.
        homeId = std::int64_t(sqlite3_last_insert_rowid(m_db));
    }
    accessChanged();
    return homeId;
}

std::vector<CloudHome> CloudStore::homes(const std::string& ownerUid) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT home_id, owner_uid, name, geo_name, lon, lat FROM homes WHERE owner_uid = ? ORDER BY home_id");
    s.bind(ownerUid);
    std::vector<CloudHome> result;
    while (s.step() == SQLITE_ROW)
        result.push_back(readHome(s));
    return result;
}

std::optional<CloudHome> CloudStore::home(std::int64_t homeId) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT home_id, owner_uid, name, geo_name, lon, lat FROM homes WHERE home_id = ?");
    s.bind(homeId);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return readHome(s);
}

// Adds the device or replaces the whole row with that id. As dev_id alone is the key, putting a
// device of home 1 with home id 2 moves it.
Status CloudStore::putDevice(const CloudDevice& device)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "INSERT OR REPLACE INTO devices (dev_id, home_id, name, product_id, local_key, online, dps) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
        JV_TRY_STATUS(s.bind(device.devId).bind(device.homeId).bind(device.name).bind(device.productId)
                .bind(device.localKey).bind(device.online).bind(device.dps.toJSON()).run("put device"));
    }
    accessChanged();
    return {};
}

// Unlike putDevice this never adds a row, so a late write cannot bring back a device that was
// removed meanwhile.
Status CloudStore::updateDevice(const CloudDevice& device)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "UPDATE devices SET home_id = ?, name = ?, product_id = ?, local_key = ?, online = ?, dps = ? "
                          "WHERE dev_id = ?");
        JV_TRY_STATUS(s.bind(device.homeId).bind(device.name).bind(device.productId).bind(device.localKey)
                .bind(device.online).bind(device.dps.toJSON()).bind(device.devId).run("update device"));
        // Counts the rows the WHERE matched, even if their values stayed the same, so 0 means the
        // device is gone. It has to be read before the lock is released.
        if (sqlite3_changes(m_db) == 0)
            return std::unexpected(makeError(kLocalCloudErrorDomain, kDeviceGoneCode, "store: no device " + device.devId));
    }
    accessChanged();
    return {};
}

std::optional<CloudDevice> CloudStore::device(const std::string& devId) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT dev_id, home_id, name, product_id, local_key, online, dps FROM devices WHERE dev_id = ?");
    s.bind(devId);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return readDevice(s);
}

std::vector<CloudDevice> CloudStore::devices(std::int64_t homeId) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT dev_id, home_id, name, product_id, local_key, online, dps FROM devices WHERE home_id = ? ORDER BY dev_id");
    s.bind(homeId);
    std::vector<CloudDevice> result;
    while (s.step() == SQLITE_ROW)
        result.push_back(readDevice(s));
    return result;
}

// An unknown home id changes no row and is not an error, unlike in updateDevice.
Status CloudStore::updateHome(const CloudHome& home)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "UPDATE homes SET owner_uid = ?, name = ?, geo_name = ?, lon = ?, lat = ? WHERE home_id = ?");
        JV_TRY_STATUS(s.bind(home.ownerUid).bind(home.name).bind(home.geoName).bind(home.lon).bind(home.lat)
                .bind(home.homeId).run("update home"));
    }
    accessChanged();
    return {};
}

Status CloudStore::removeHome(std::int64_t homeId)
{
    // The ids are collected first: after the DELETE they could no longer be read, and devices()
    // takes m_lock itself.
    std::vector<std::string> removed;
    for (const auto& device : devices(homeId))
        removed.push_back(device.devId);
    {
        std::lock_guard guard(m_lock);
        // The devices table has no foreign key to homes, so deleting the home alone would leave
        // its devices behind.
        Statement devices(m_db, "DELETE FROM devices WHERE home_id = ?");
        JV_TRY_STATUS(devices.bind(homeId).run("remove home devices"));
        Statement s(m_db, "DELETE FROM homes WHERE home_id = ?");
        JV_TRY_STATUS(s.bind(homeId).run("remove home"));
    }
    accessChanged();
    devicesRemoved(removed);
    return {};
}

Status CloudStore::removeDevice(const std::string& devId)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "DELETE FROM devices WHERE dev_id = ?");
        JV_TRY_STATUS(s.bind(devId).run("remove device"));
    }
    accessChanged();
    devicesRemoved({ devId });
    return {};
}

// Writes all the documents or none, and only while the device is still in `homeId`. A device moved
// to another home fails with the same code as a removed one.
Status CloudStore::putDocumentsOfDevice(const std::string& devId, std::int64_t homeId,
    const std::vector<DocumentWrite>& writes)
{
    bool access = false;
    {
        std::lock_guard guard(m_lock);
        {
            // The check shares one hold of m_lock with the writes, so no other call on this store
            // can remove or move the device in between. The inner braces finish the statement
            // before the transaction begins.
            Statement check(m_db, "SELECT home_id FROM devices WHERE dev_id = ?");
            check.bind(devId);
            if (check.step() != SQLITE_ROW || check.integer(0) != homeId)
                return std::unexpected(makeError(kLocalCloudErrorDomain, kDeviceGoneCode, "store: no device " + devId));
        }
        JV_TRY_STATUS(exec("BEGIN"));
        for (const auto& write : writes) {
            Statement s(m_db, "INSERT OR REPLACE INTO documents (kind, id, body) VALUES (?, ?, ?)");
            // `put` already holds the error text, so the ROLLBACK cannot overwrite it.
            if (auto put = s.bind(write.kind).bind(write.id).bind(write.body.toJSON()).run("put document"); !put) {
                (void)exec("ROLLBACK");
                return put;
            }
            // Only remembered here, so the observer is told once for the whole batch and not
            // before the documents are committed.
            access = access || decidesAccess(write.kind);
        }
        JV_TRY_STATUS(exec("COMMIT"));
    }
    if (access)
        accessChanged();
    return {};
}

// Reads, changes and writes under m_updateLock, so two updates made this way cannot lose each
// other's change. `change` runs without m_lock held and may read the store. It gets nullopt when
// the document is missing or does not parse.
Status CloudStore::updateDocument(const std::string& kind, const std::string& id,
    const std::function<Value(std::optional<Value>)>& change)
{
    std::lock_guard guard(m_updateLock);
    return putDocument(kind, id, change(document(kind, id)));
}

Status CloudStore::putDocument(const std::string& kind, const std::string& id, const Value& body)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "INSERT OR REPLACE INTO documents (kind, id, body) VALUES (?, ?, ?)");
        JV_TRY_STATUS(s.bind(kind).bind(id).bind(body.toJSON()).run("put document"));
    }
    // Other kinds are written without telling the observer, so a new kind that bounds access has
    // to be added to decidesAccess.
    if (decidesAccess(kind))
        accessChanged();
    return {};
}

// A body that does not parse is answered as nullopt, just like a missing document.
std::optional<Value> CloudStore::document(const std::string& kind, const std::string& id) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT body FROM documents WHERE kind = ? AND id = ?");
    s.bind(kind).bind(id);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    auto body = Value::fromJSON(s.text(0));
    return body ? std::optional<Value>(*body) : std::nullopt;
}

std::vector<std::pair<std::string, Value>> CloudStore::documents(const std::string& kind) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT id, body FROM documents WHERE kind = ? ORDER BY id");
    s.bind(kind);
    std::vector<std::pair<std::string, Value>> out;
    // Bodies that do not parse are left out, and the rest of the list is still answered.
    while (s.step() == SQLITE_ROW)
        if (auto body = Value::fromJSON(s.text(1)))
            out.emplace_back(s.text(0), *body);
    return out;
}

namespace {

// The first text after every text that begins with `prefix`; empty when none is.
std::string prefixEnd(const std::string& prefix)
{
    std::string end = prefix;
    // 0xff cannot be raised, so it is dropped and the byte before it is raised instead: "ab" gives
    // "ac", "a" followed by 0xff gives "b", and 0xff alone gives empty text.
    while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xff)
        end.pop_back();
    if (!end.empty())
        end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
    return end;
}

} // namespace

std::vector<std::pair<std::string, Value>> CloudStore::documentsWithPrefix(const std::string& kind,
    const std::string& prefix) const
{
    std::lock_guard guard(m_lock);
    // The ids from the prefix up to the prefix with its last byte raised.
    std::string end = prefixEnd(prefix);
    // SQLite compares these ids byte by byte, so the range holds exactly the ids with the prefix.
    // Unlike with LIKE, "%" and "_" in a prefix stand for themselves. Without an end the lower
    // bound is enough, and an empty prefix matches every id of the kind.
    Statement s(m_db, end.empty() ? "SELECT id, body FROM documents WHERE kind = ? AND id >= ? ORDER BY id"
                                  : "SELECT id, body FROM documents WHERE kind = ? AND id >= ? AND id < ? ORDER BY id");
    s.bind(kind).bind(prefix);
    if (!end.empty())
        s.bind(end);
    std::vector<std::pair<std::string, Value>> out;
    while (s.step() == SQLITE_ROW)
        if (auto body = Value::fromJSON(s.text(1)))
            out.emplace_back(s.text(0), *body);
    return out;
}

// Uses the same range as documentsWithPrefix but does not read the bodies, so it also lists ids
// whose body does not parse.
std::vector<std::string> CloudStore::documentIdsWithPrefix(const std::string& kind, const std::string& prefix) const
{
    std::lock_guard guard(m_lock);
    std::string end = prefixEnd(prefix);
    Statement s(m_db, end.empty() ? "SELECT id FROM documents WHERE kind = ? AND id >= ? ORDER BY id"
                                  : "SELECT id FROM documents WHERE kind = ? AND id >= ? AND id < ? ORDER BY id");
    s.bind(kind).bind(prefix);
    if (!end.empty())
        s.bind(end);
    std::vector<std::string> out;
    while (s.step() == SQLITE_ROW)
        out.push_back(s.text(0));
    return out;
}

// Removing a document that is not there succeeds, and for the kinds that decide access the
// observer is still told.
Status CloudStore::removeDocument(const std::string& kind, const std::string& id)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "DELETE FROM documents WHERE kind = ? AND id = ?");
        JV_TRY_STATUS(s.bind(kind).bind(id).run("remove document"));
    }
    if (decidesAccess(kind))
        accessChanged();
    return {};
}

// Compares ids as text and keeps `bound` itself. "10" sorts below "9", so numeric ids need equal
// width for this to follow their order.
Status CloudStore::removeDocumentsBelow(const std::string& kind, const std::string& bound)
{
    {
        std::lock_guard guard(m_lock);
        Statement s(m_db, "DELETE FROM documents WHERE kind = ? AND id < ?");
        JV_TRY_STATUS(s.bind(kind).bind(bound).run("remove documents"));
    }
    if (decidesAccess(kind))
        accessChanged();
    return {};
}

// The addresses are stored as one JSON array, and a later record for the host replaces the whole
// list.
Status CloudStore::putDnsRecord(const CloudDnsRecord& record)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "INSERT OR REPLACE INTO dns_records (host, ips, ttl) VALUES (?, ?, ?)");
    return s.bind(record.host).bind(textArrayJSON(record.ips)).bind(record.ttl).run("put dns record");
}

// The host has to match exactly, including case. An address list that does not parse does not turn
// the record into a missing one.
std::optional<CloudDnsRecord> CloudStore::dnsRecord(const std::string& host) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT host, ips, ttl FROM dns_records WHERE host = ?");
    s.bind(host);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    CloudDnsRecord record { s.text(0), {}, s.integer(2) };
    Value ips = Value::fromJSON(s.text(1)).value_or(Value());
    for (const auto& ip : ips.arrayValue())
        record.ips.push_back(ip.stringValue());
    return record;
}

// The entry replaces what the domain had: putting one certificate drops those stored before, so
// callers pass the full list.
Status CloudStore::putPinEntry(const CloudPinEntry& entry)
{
    Value::Array certs;
    for (const auto& cert : entry.certs)
        certs.push_back(Value::dict({ { "sha256", cert.sha256 }, { "eTime", cert.eTime } }));
    std::lock_guard guard(m_lock);
    Statement s(m_db, "INSERT OR REPLACE INTO pinned_certificates (domain, certs) VALUES (?, ?)");
    return s.bind(entry.domain).bind(Value(certs).toJSON()).run("put pin entry");
}

Status CloudStore::clearPinEntries()
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "DELETE FROM pinned_certificates");
    return s.run("clear pin entries");
}

std::vector<CloudPinEntry> CloudStore::pinEntries() const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT domain, certs FROM pinned_certificates ORDER BY domain");
    std::vector<CloudPinEntry> result;
    while (s.step() == SQLITE_ROW) {
        CloudPinEntry entry { s.text(0), {} };
        Value certs = Value::fromJSON(s.text(1)).value_or(Value());
        for (const auto& cert : certs.arrayValue())
            entry.certs.push_back({ cert["sha256"].stringValue(), cert["eTime"].doubleValue() });
        result.push_back(std::move(entry));
    }
    return result;
}

// An object already at this path is replaced, along with its content type and time.
Status CloudStore::putObject(const std::string& path, const Bytes& content, const std::string& contentType, double now)
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "INSERT OR REPLACE INTO objects (path, content, content_type, stored) VALUES (?, ?, ?, ?)");
    return s.bind(path).bind(content).bind(contentType).bind(now).run("put object");
}

// nullopt means there is no such object; one with no content is answered as empty Bytes.
std::optional<Bytes> CloudStore::object(const std::string& path) const
{
    std::lock_guard guard(m_lock);
    Statement s(m_db, "SELECT content FROM objects WHERE path = ?");
    s.bind(path);
    if (s.step() != SQLITE_ROW)
        return std::nullopt;
    return s.blob(0);
}

Status CloudStore::removeObjectsWithPrefix(const std::string& prefix)
{
    // Every path begins with the empty text, so this would otherwise delete all objects.
    if (prefix.empty())
        return makeError(kLocalCloudErrorDomain, 2, "store: an object prefix is needed");
    std::lock_guard guard(m_lock);
    // For "splash/" the end is "splash0", as "0" is the byte after "/". Paths from the first up to
    // but not including the second are deleted.
    std::string end = prefixEnd(prefix);
    Statement s(m_db, end.empty() ? "DELETE FROM objects WHERE path >= ?" : "DELETE FROM objects WHERE path >= ? AND path < ?");
    s.bind(prefix);
    if (!end.empty())
        s.bind(end);
    return s.run("remove objects");
}

// Replaces the earlier observer; an empty function turns the calls off. A call already under way
// on another thread may still reach the old one.
void CloudStore::setAccessObserver(std::function<void()> observer)
{
    std::lock_guard guard(m_observerLock);
    m_accessObserver = std::move(observer);
}

void CloudStore::setDeviceRemovedObserver(std::function<void(const std::string& devId)> observer)
{
    std::lock_guard guard(m_observerLock);
    m_deviceRemovedObserver = std::move(observer);
}

// Calls the observer once per id, in the order given, and not at all for an empty list. Callers
// have released m_lock by then and have already run accessChanged.
void CloudStore::devicesRemoved(const std::vector<std::string>& devIds) const
{
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard guard(m_observerLock);
        observer = m_deviceRemovedObserver;
    }
    if (observer)
        for (const auto& devId : devIds)
            observer(devId);
}

// The observer is copied under its own lock and called after that is released, so it may set a new
// observer or read the store. It runs on the thread that made the change, which waits for it. When
// the change came through updateDocument, m_updateLock is still held.
void CloudStore::accessChanged() const
{
    std::function<void()> observer;
    {
        std::lock_guard guard(m_observerLock);
        observer = m_accessObserver;
    }
    if (observer)
        observer();
}
