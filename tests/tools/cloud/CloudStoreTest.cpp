/*
 * Drives CloudStore against real SQLite databases, in memory where one store is enough and in a
 * temporary file where reopening, the bytes on disk or a second connection matter. Tests get their
 * store from openStore, hand over passwords as the hex text md5 makes, and judge a write by
 * reading it back. Where a test covers reopening, an inner scope destroys one store before the
 * next opens the same path. Raw sqlite3 calls stand in for what the store cannot do itself: laying
 * down a file with an old table, and holding a read open while the store writes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <sqlite3.h>

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudCrypto.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudStore.h"

namespace {

// The store is given this 32-digit hex text as the password and hashes it again with its own salt
// and rounds; the plain word stays in the test.
std::string md5(const std::string& text)
{
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, bytesFromString(text)));
}

// Uses EXPECT because gtest's ASSERT macros return without a value, which a function with a result
// cannot do. A failed open is therefore reported here and handed on as null. Every call with the
// default path gets a private, empty database of its own.
std::unique_ptr<CloudStore> openStore(const std::string& path = ":memory:", int rounds = CloudStore::kPasswordRounds)
{
    auto store = CloudStore::open(path, rounds);
    EXPECT_TRUE(store) << (store ? "" : store.error().description());
    return store ? std::move(*store) : nullptr;
}

} // namespace

TEST(CloudStore, AccountsAreFoundByAnyOfTheirNamesWithinTheirCountry)
{
    auto store = openStore();
    CloudAccount account;
    account.username = "ann";
    account.email = "ann@kalvor.test";
    account.mobile = "13800000000";
    account.countryCode = "86";
    auto uid = store->createAccount(account, md5("pw"));
    // A failed creation has to stop the test here, since the uid is dereferenced in every
    // comparison that follows.
    ASSERT_TRUE(uid);
    for (const char* name : { "ann", "ann@kalvor.test", "13800000000" })
        EXPECT_EQ(store->accountByName("86", name)->uid, *uid) << name;
    EXPECT_FALSE(store->accountByName("1", "ann"));
    EXPECT_FALSE(store->accountByName("86", ""));
    // The quotes must be compared as part of the name. Pasted into the SQL text, they would end
    // the string early and leave a condition that is true for ann's row.
    EXPECT_FALSE(store->accountByName("86", "ann' OR '1'='1"));
}

// A call's home store reads each product once and sees its own writes; a
// later call's sees what any call wrote.
TEST(CloudStore, ACallsHomeStoreKeepsTheProductsItReadAndSeesItsOwnWrites)
{
    auto store = openStore();
    // Both icons go under the same id, so a second put replaces the first product and does not add
    // another.
    auto product = [](const char* icon) { return Value::dict({ { "id", "lamp" }, { "iconUrl", icon } }); };
    CloudHomeStore call(*store);
    ASSERT_TRUE(call.putProduct(product("a.png")));
    EXPECT_EQ((*call.product("lamp"))["iconUrl"], Value("a.png"));
    EXPECT_FALSE(call.product("plug")) << "an unknown product stays unknown";
    ASSERT_TRUE(call.putProduct(product("b.png")));
    EXPECT_EQ((*call.product("lamp"))["iconUrl"], Value("b.png")) << "its own write is seen";

    // Each temporary stands for a call of its own, so this read cannot be answered from what an
    // earlier home store held; the older one is still alive and last saw b.png.
    ASSERT_TRUE(CloudHomeStore(*store).putProduct(product("c.png")));
    EXPECT_EQ((*CloudHomeStore(*store).product("lamp"))["iconUrl"], Value("c.png")) << "the next call reads afresh";
    // Written past the home store, straight into the documents of kind "product". A home store
    // made afterwards must find it there, although an earlier one had already looked up the same
    // id in vain.
    ASSERT_TRUE(store->putDocument("product", "plug", Value::dict({ { "id", "plug" } })));
    EXPECT_TRUE(CloudHomeStore(*store).product("plug"));
}

// Two calls changing parts of one document side by side (a member's rooms
// and scenes) each keep their part.
TEST(CloudStore, UpdatesOfOneDocumentSideBySideKeepEachPart)
{
    auto store = openStore();
    constexpr int kRounds = 300;
    // Each round reads the whole document, raises one counter and returns the whole document. Were
    // the read and the write two separate steps, one thread could read rooms 5 and rules 7, the
    // other store rules 8, and the first then write rules 7 back; a counter would end below 300.
    auto bump = [&](const char* part) {
        for (int i = 1; i <= kRounds; ++i)
            ASSERT_TRUE(store->updateDocument("rights", "h1/u1", [&](std::optional<Value> now) {
                // Whichever thread comes first finds no document and starts from an empty
                // dictionary, where a missing part counts as 0.
                Value changed = now.value_or(Value::dict());
                changed.set(part, changed[part].intValue() + 1);
                return changed;
            }));
    };
    std::thread rooms(bump, "rooms"), rules(bump, "rules");
    // Both threads use the store and the lambda's captures by reference, so they must be over
    // before the counts are read and before the test leaves this scope.
    rooms.join();
    rules.join();
    auto kept = store->document("rights", "h1/u1");
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)["rooms"].intValue(), kRounds);
    EXPECT_EQ((*kept)["rules"].intValue(), kRounds);
}

TEST(CloudStore, PasswordsCheckOnlyAgainstTheirOwnHash)
{
    auto store = openStore();
    // The account has no names at all; these checks go by the uid that createAccount returns.
    auto uid = store->createAccount(CloudAccount {}, md5("right"));
    ASSERT_TRUE(uid);
    EXPECT_TRUE(store->checkPassword(*uid, md5("right")));
    EXPECT_FALSE(store->checkPassword(*uid, md5("wrong")));
    // An unknown uid gives the same plain false as a wrong password, not an error of its own.
    EXPECT_FALSE(store->checkPassword("nobody", md5("right")));
    // A new password replaces the old one: after this the old text must fail as well as the new
    // one pass.
    ASSERT_TRUE(store->setPassword(*uid, md5("next")));
    EXPECT_FALSE(store->checkPassword(*uid, md5("right")));
    EXPECT_TRUE(store->checkPassword(*uid, md5("next")));

    auto noPassword = store->createAccount(CloudAccount {}, "");
    ASSERT_TRUE(noPassword);
    EXPECT_FALSE(store->checkPassword(*noPassword, ""));
}

// Each account's hash keeps its round count: a store opened with another
// count (a test cloud's few, the program's many) still signs it in.
TEST(CloudStore, APasswordIsCheckedWithTheRoundsItWasHashedWith)
{
    testsupport::TempDir dir;
    std::string path = (dir / "cloud.sqlite").string();
    // The uids outlive the stores that made them, because the accounts are checked again through
    // stores opened later on the same file.
    std::string few, many;
    {
        auto store = openStore(path, 100);
        few = *store->createAccount(CloudAccount {}, md5("few"));
    }
    {
        // This store hashes with kPasswordRounds, while the account was hashed with 100.
        // Recomputing with the store's own count would give a different hash and refuse the right
        // password.
        auto store = openStore(path);
        EXPECT_TRUE(store->checkPassword(few, md5("few")));
        EXPECT_FALSE(store->checkPassword(few, md5("many")));
        many = *store->createAccount(CloudAccount {}, md5("many"));
    }
    auto store = openStore(path, 100);
    EXPECT_TRUE(store->checkPassword(many, md5("many")));
    EXPECT_TRUE(store->checkPassword(few, md5("few")));
    // The new hash is made by a store that uses 100 rounds, for an account that had the program's
    // count. The stored count has to change along with the hash, or the next check would recompute
    // with the old one.
    ASSERT_TRUE(store->setPassword(many, md5("again")));
    EXPECT_TRUE(openStore(path)->checkPassword(many, md5("again")));

    // A count below one is refused when the store is opened, before any password could be hashed
    // with it.
    for (int rounds : { 0, -1 })
        EXPECT_FALSE(CloudStore::open(":memory:", rounds)) << rounds;
}

// A file written before accounts kept their count: its hashes took the
// program's 20000 rounds, and still check whatever the store now uses.
TEST(CloudStore, AnOlderFilesPasswordsStillCheck)
{
    testsupport::TempDir dir;
    std::string path = (dir / "cloud.sqlite").string();
    Bytes salt(16, 3);
    // Computed here and not by a store, so the row does not depend on how the store hashes today.
    // The count is written out as a number, so a change to kPasswordRounds leaves this old file as
    // it was.
    Bytes hash = CloudCrypto::pbkdf2Sha256(md5("old"), salt, 20000, 32);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // No column of this table holds a round count, so the store cannot learn from the row how
        // the hash was made and has to supply the old count itself.
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE accounts (uid TEXT PRIMARY KEY, username TEXT NOT NULL DEFAULT '', "
                      "country_code TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL "
                      "DEFAULT '', nickname TEXT NOT NULL DEFAULT '', head_pic TEXT NOT NULL DEFAULT '', timezone_id "
                      "TEXT NOT NULL DEFAULT '', region_code TEXT NOT NULL DEFAULT '', partner_identity TEXT NOT NULL "
                      "DEFAULT '', temp_unit INTEGER NOT NULL DEFAULT 1, data_version INTEGER NOT NULL DEFAULT 1, "
                      "password_salt BLOB, password_hash BLOB)",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                      "INSERT INTO accounts (uid, nickname, password_salt, password_hash) VALUES ('ay1', 'Old', ?, ?)",
                      -1, &insert, nullptr),
            SQLITE_OK);
        // Parameters are numbered from 1, and SQLITE_TRANSIENT makes SQLite take its own copy of
        // the bytes during the call.
        sqlite3_bind_blob(insert, 1, salt.data(), int(salt.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, hash.data(), int(hash.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        // The statement has to go before the connection: sqlite3_close refuses to close while a
        // statement is still open, and the file would stay in use.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    // The same file is opened three times in a row, so the later rounds meet a file that a newer
    // store has already had open. The store's count goes from 100 to the program's and back, and
    // the old hash must check under each.
    for (int rounds : { 100, CloudStore::kPasswordRounds, 100 }) {
        auto store = openStore(path, rounds);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->account("ay1")->nickname, "Old") << rounds;
        EXPECT_TRUE(store->checkPassword("ay1", md5("old"))) << rounds;
        EXPECT_FALSE(store->checkPassword("ay1", md5("new"))) << rounds;
    }
}

TEST(CloudStore, EndedSessionsKeepTheirCode)
{
    auto store = openStore();
    auto uid = store->createAccount(CloudAccount {}, md5("pw"));
    // Two sessions of one account with the same key must still differ in both sid and ecode, so
    // that ending one can be told from ending the other.
    auto first = store->createSession(*uid, "key", 100);
    auto second = store->createSession(*uid, "key", 100);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->sid, second->sid);
    EXPECT_NE(first->ecode, second->ecode);
    // Revoking marks the session and does not delete it: it can still be looked up, with its ecode
    // unchanged. That sets it apart from an unknown sid, which finds nothing.
    ASSERT_TRUE(store->revokeSession(first->sid));
    auto ended = store->session(first->sid);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->revoked);
    EXPECT_EQ(ended->ecode, first->ecode);
    EXPECT_FALSE(store->session(second->sid)->revoked);
    EXPECT_FALSE(store->session("unknown"));
}

TEST(CloudStore, KeepsEverythingAcrossReopening)
{
    testsupport::TempDir dir;
    std::string path = (dir / "cloud.sqlite").string();
    std::string uid;
    std::int64_t homeId = 0;
    {
        auto store = openStore(path);
        ASSERT_TRUE(store->putApp(CloudApp { "key", "secret", "bundle", Bytes(32, 9) }));
        CloudAccount account;
        account.nickname = "Nick";
        uid = *store->createAccount(account, md5("pw"));
        // The home goes in with id 0, and the id to use is the one createHome returns; the device
        // below is filed under it.
        homeId = *store->createHome(CloudHome { 0, uid, "Home", "Town", 1.5, 2.5 });
        CloudDevice device;
        device.devId = "dev1";
        device.homeId = homeId;
        device.name = "Lamp";
        // A boolean and a number side by side show that the values keep their types in the file:
        // true must not come back as 1.
        device.dps = Value::dict({ { "1", true }, { "2", 20 } });
        ASSERT_TRUE(store->putDevice(device));
        ASSERT_TRUE(store->putDnsRecord(CloudDnsRecord { "api.kalvor.test", { "127.0.0.2", "127.0.0.3" }, 60 }));
        ASSERT_TRUE(store->putPinEntry(CloudPinEntry { "api.kalvor.test", { { "ab12", 1800000000 } } }));
        // The zero byte in the middle would cut the object short if its bytes were handled as a C
        // string anywhere on the way.
        ASSERT_TRUE(store->putObject("head/x.png", Bytes { 1, 2, 0, 3 }, "image", 5));
    }
    auto store = openStore(path);
    auto app = store->app("key");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->imageSecret, Bytes(32, 9));
    EXPECT_EQ(store->account(uid)->nickname, "Nick");
    EXPECT_TRUE(store->checkPassword(uid, md5("pw")));
    // The size is asserted before the first element is read, so an empty list ends the test and
    // not the process.
    ASSERT_EQ(store->homes(uid).size(), 1u);
    EXPECT_EQ(store->homes(uid)[0].geoName, "Town");
    auto devices = store->devices(homeId);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].dps, Value::dict({ { "1", true }, { "2", 20 } }));
    auto dns = store->dnsRecord("api.kalvor.test");
    ASSERT_TRUE(dns);
    // The comparison includes the order of the addresses, not just which ones are there.
    EXPECT_EQ(dns->ips, (std::vector<std::string> { "127.0.0.2", "127.0.0.3" }));
    EXPECT_EQ(dns->ttl, 60);
    auto pins = store->pinEntries();
    ASSERT_EQ(pins.size(), 1u);
    EXPECT_EQ(pins[0].certs[0].sha256, "ab12");
    EXPECT_EQ(store->object("head/x.png"), (Bytes { 1, 2, 0, 3 }));
}

TEST(CloudStore, RunsOnSQLCipherAndWritesPlainSQLiteFilesWithoutAKey)
{
    testsupport::TempDir dir;
    std::string path = (dir / "cloud.sqlite").string();
    {
        auto store = openStore(path);
        // Plain SQLite has no cipher version to report, so an empty text here means the wrong
        // library was linked.
        EXPECT_FALSE(store->cipherVersion().empty()) << "linked against plain SQLite";
        ASSERT_TRUE(store->putApp(CloudApp { "k", "s", "com.kalvor.smart", Bytes(32, 7) }));
    }
    // Without a key the file is an ordinary SQLite database.
    EXPECT_EQ(testsupport::readFile(path).substr(0, 16), std::string("SQLite format 3\0", 16));
    EXPECT_EQ(openStore(path)->app("k")->appSecret, "s");
}

// Another process reading the store's file (a tool, a test looking on)
// holds it for a moment; a write of the cloud that meets the read waits for
// it and is kept, where failing would lose a call its client counts as sent.
TEST(CloudStore, AWriteThatMeetsAReadOfAnotherProcessWaitsForItAndIsKept)
{
    testsupport::TempDir dir;
    std::string path = (dir / "cloud.sqlite").string();
    auto store = openStore(path);
    ASSERT_TRUE(store->putDocument("group", "g1", Value::dict({ { "name", "Before" } })));

    // A separate connection has its own locks on the file, so towards the store it behaves as
    // another process would.
    auto openFile = [&](int flags) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, flags, nullptr), SQLITE_OK);
        return db;
    };
    sqlite3* reader = openFile(SQLITE_OPEN_READONLY);
    // BEGIN alone takes no lock in SQLite; the SELECT takes the read lock, and the open
    // transaction keeps it until the COMMIT further down.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM documents;", nullptr, nullptr, nullptr), SQLITE_OK);

    // Ends the probing loop if the write returns early, whether it failed or never met the read;
    // without it the loop could spin for ever.
    std::atomic<bool> ended { false };
    Status written;
    std::thread writer([&] {
        written = store->putDocument("group", "g1", Value::dict({ { "name", "After" } }));
        ended = true;
    });
    // The write waits for the read once the file refuses a new reader: it
    // has claimed the file for its commit.
    sqlite3* probe = openFile(SQLITE_OPEN_READONLY);
    // The probe has no busy timeout, so it gets SQLITE_BUSY at once. When its SELECT succeeds, its
    // read lock is gone again as soon as the call returns, and it does not hold up the writer
    // itself.
    auto writerWaits = [&] {
        return sqlite3_exec(probe, "SELECT count(*) FROM documents", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    };
    // The reader may let go only after the write has met it. Released sooner, the write could go
    // through unhindered and the test would pass without having tried the wait.
    while (!ended && !writerWaits())
        std::this_thread::yield();
    sqlite3_close(probe);
    // Must come before the join: the writer is waiting for this read to end, and joining first
    // would leave each side waiting for the other.
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    writer.join();

    // Written by the other thread and read only after the join, so it needs no lock.
    ASSERT_TRUE(written) << written.error().description();
    EXPECT_EQ((*store->document("group", "g1"))["name"], Value("After"));
}

// A device read before the user removed it (a report on its way) is
// written back only while it still exists: the removal holds.
TEST(CloudStore, AWriteBackNeverBringsARemovedDeviceBack)
{
    auto store = openStore();
    CloudDevice device;
    device.devId = "lamp1";
    device.homeId = 7;
    device.name = "Lamp";
    device.dps = Value::dict({ { "1", false } });
    ASSERT_TRUE(store->putDevice(device));

    auto read = store->device("lamp1");
    ASSERT_TRUE(read);
    // Changes only the copy in memory; the store learns of it through updateDevice, which is
    // handed the whole device.
    read->dps.set("1", true);
    ASSERT_TRUE(store->updateDevice(*read));
    EXPECT_EQ(store->device("lamp1")->dps["1"], Value(true)) << "an existing device takes the write";

    ASSERT_TRUE(store->removeDevice("lamp1"));
    // The copy outlives the removal, just as a late report does, and is offered once more.
    read->dps.set("1", false);
    auto late = store->updateDevice(*read);
    ASSERT_FALSE(late);
    // The code tells a device that is gone from a failure of the database.
    EXPECT_EQ(late.error().code(), CloudStore::kDeviceGoneCode);
    EXPECT_FALSE(store->device("lamp1")) << "the removal holds";
}

// A device's upload checked before a removal (or a move to another home)
// and written after it would leave records the removal's clean-up missed,
// or hand them to the next home: its writes go all at once, only while the
// device is still in the home the upload was for.
TEST(CloudStore, ADevicesDocumentsAreWrittenOnlyWhileItIsInItsHome)
{
    auto store = openStore();
    CloudDevice camera;
    camera.devId = "cam1";
    camera.homeId = 7;
    camera.name = "Porch";
    ASSERT_TRUE(store->putDevice(camera));
    // One upload is two documents, the message and its index entry, and both are handed over in a
    // single call.
    const std::vector<CloudStore::DocumentWrite> event { { "camera-message", "m1", Value::dict({ { "msgSrcId", "cam1" } }) },
        { "camera-message-index", "cam1/1/m1", Value::dict() } };
    // True as soon as either document is there, so false proves that neither was written.
    auto written = [&] { return store->document("camera-message", "m1") || store->document("camera-message-index", "cam1/1/m1"); };

    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        std::int64_t home;
        bool writes;
    };
    // The cases run in order and build on each other. The third moves the camera to home 9, so the
    // last one uploads for 9: its home is right, and only the removal can be the reason for the
    // refusal.
    const Case cases[] = {
        { "still in its home", [] {}, 7, true },
        { "in another home than the upload's", [] {}, 8, false },
        { "moved to another home", [&] { camera.homeId = 9; ASSERT_TRUE(store->updateDevice(camera)); }, 7, false },
        { "removed", [&] { ASSERT_TRUE(store->removeDevice("cam1")); }, 9, false },
    };
    // Each round ends by removing both documents, so what the first case wrote cannot pass for a
    // write of a later one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.meanwhile();
        auto put = store->putDocumentsOfDevice("cam1", c.home, event);
        EXPECT_EQ(bool(put), c.writes);
        if (!put) {
            EXPECT_EQ(put.error().code(), CloudStore::kDeviceGoneCode);
        }
        EXPECT_EQ(written(), c.writes) << "all of them or none";
        (void)store->removeDocument("camera-message", "m1");
        (void)store->removeDocument("camera-message-index", "cam1/1/m1");
    }
}
