#pragma once
// CloudStore: the local cloud's data in SQLite.
//
// Apps (key and secret), accounts with salted password hashes, sessions,
// homes, devices, HTTP-DNS answers, pinned-certificate lists and the
// object-storage files. A path of ":memory:" keeps everything in memory
// (tests); a file path keeps it across runs (the program).
//
//   auto store = CloudStore::open(":memory:");
//   (*store)->putApp({"key", "secret", "com.kalvor.smart"});
//   auto uid = (*store)->createAccount(account, md5Hex("demo-password"));
//
// Every statement binds its values; no text from a request ever becomes
// SQL. Passwords arrive as the lower-case MD5 hex the app sends and are kept
// only as PBKDF2-HMAC-SHA256 with a random salt; each account keeps the
// round count its hash was made with, so a store opened with another count
// still checks the passwords set before.
//
// Thread-safety: every method may be called from any thread (one lock).
// Another process may read the file meanwhile: a write waits for its read.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "tools/cloud/CloudRecords.h"

struct sqlite3;

class CloudStore {
public:
    // Passwords set from now on take `passwordRounds` PBKDF2 rounds (at
    // least 1).
    static Result<std::unique_ptr<CloudStore>> open(const std::string& path, int passwordRounds = kPasswordRounds);
    static constexpr int kPasswordRounds = 20000;
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    Status putApp(const CloudApp& app);
    std::optional<CloudApp> app(const std::string& appKey) const;

    // Makes a uid when the account has none; returns the uid.
    Result<std::string> createAccount(const CloudAccount& account, const std::string& passwordMd5Hex);
    Status updateAccount(const CloudAccount& account);
    std::optional<CloudAccount> account(const std::string& uid) const;
    // By user name, e-mail or mobile number within one country code.
    std::optional<CloudAccount> accountByName(const std::string& countryCode, const std::string& name) const;
    bool checkPassword(const std::string& uid, const std::string& passwordMd5Hex) const;
    Status setPassword(const std::string& uid, const std::string& passwordMd5Hex);
    // Account cancellation: its sessions end, its names are freed and no
    // password matches it any more; the record stays for the ended sessions.
    Status closeAccount(const std::string& uid);

    // A new session with a random sid and ecode.
    Result<CloudSession> createSession(const std::string& uid, const std::string& appKey, double now);
    Status putSession(const CloudSession& session);
    std::optional<CloudSession> session(const std::string& sid) const;
    Status revokeSession(const std::string& sid);
    // Sessions not ended, oldest first.
    std::vector<CloudSession> liveSessions() const;

    Result<std::int64_t> createHome(const CloudHome& home);
    std::vector<CloudHome> homes(const std::string& ownerUid) const;
    std::optional<CloudHome> home(std::int64_t homeId) const;
    // Name, place and owner of an existing home.
    Status updateHome(const CloudHome& home);
    // The home and its devices.
    Status removeHome(std::int64_t homeId);

    Status putDevice(const CloudDevice& device);
    // Writes back a device read earlier; one removed meanwhile stays removed
    // and the write fails with kDeviceGoneCode.
    Status updateDevice(const CloudDevice& device);
    static constexpr int kDeviceGoneCode = 11;
    std::optional<CloudDevice> device(const std::string& devId) const;
    std::vector<CloudDevice> devices(std::int64_t homeId) const;

    // Removes the device; its MQTT rights go with it.
    Status removeDevice(const std::string& devId);

    // Documents: JSON values by kind and id, for the records that need no
    // columns of their own (products, rooms, groups, members, shares).
    Status putDocument(const std::string& kind, const std::string& id, const Value& body);
    std::optional<Value> document(const std::string& kind, const std::string& id) const;
    // Puts what `change` makes of the document (none when there is none
    // yet); updates of one store go one at a time, so two calls changing
    // parts of one document each keep their part.
    Status updateDocument(const std::string& kind, const std::string& id,
        const std::function<Value(std::optional<Value>)>& change);
    // Every document of a kind, by id.
    std::vector<std::pair<std::string, Value>> documents(const std::string& kind) const;
    // Those whose id begins with `prefix`, read by the index alone.
    std::vector<std::pair<std::string, Value>> documentsWithPrefix(const std::string& kind, const std::string& prefix) const;
    // Their ids alone, without reading the bodies.
    std::vector<std::string> documentIdsWithPrefix(const std::string& kind, const std::string& prefix) const;
    Status removeDocument(const std::string& kind, const std::string& id);
    // Puts the documents at once, under the store's lock, only while the
    // device is still in `homeId`; else nothing and kDeviceGoneCode. What a
    // device's upload writes so never outlives the device's removal (whose
    // clean-up has run or will see it) nor follows it to another home.
    struct DocumentWrite {
        std::string kind;
        std::string id;
        Value body;
    };
    Status putDocumentsOfDevice(const std::string& devId, std::int64_t homeId, const std::vector<DocumentWrite>& writes);
    // Every document of a kind whose id sorts below `bound` (ids that lead
    // with a fixed-width time are pruned by age in one statement).
    Status removeDocumentsBelow(const std::string& kind, const std::string& bound);

    Status putDnsRecord(const CloudDnsRecord& record);
    std::optional<CloudDnsRecord> dnsRecord(const std::string& host) const;

    Status putPinEntry(const CloudPinEntry& entry);
    Status clearPinEntries();
    std::vector<CloudPinEntry> pinEntries() const;

    Status putObject(const std::string& path, const Bytes& content, const std::string& contentType, double now);
    std::optional<Bytes> object(const std::string& path) const;
    // Every object whose path begins with `prefix`.
    Status removeObjectsWithPrefix(const std::string& prefix);

    // SQLCipher's version; empty when the store runs on plain SQLite.
    std::string cipherVersion() const;

    // Runs after every write of a session, home or device, and of a member,
    // share or group document (who may reach which MQTT topics), on the
    // writer's thread, outside the store's lock.
    void setAccessObserver(std::function<void()> observer);
    // Runs after a device left the store (a home's removal too), on the
    // writer's thread, outside the store's lock: what still names the
    // device by id goes, as the id may come back in another home.
    void setDeviceRemovedObserver(std::function<void(const std::string& devId)> observer);

private:
    CloudStore(sqlite3* db, int passwordRounds);
    Status migrate();
    Status exec(const char* sql);
    void accessChanged() const;
    void devicesRemoved(const std::vector<std::string>& devIds) const;

    sqlite3* m_db { nullptr };
    const int m_passwordRounds;
    mutable std::mutex m_lock;
    std::mutex m_updateLock;
    mutable std::mutex m_observerLock;
    std::function<void()> m_accessObserver;
    std::function<void(const std::string&)> m_deviceRemovedObserver;
};
