// The analytics database on SQLCipher: its key, its outbox moves and its
// purge, checked on the file itself.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/crypto/JVInstallKey.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/LaunchReadings.h"
#include "platform/foundation/SandboxPaths.h"
#include "tests/features/diagnostics/analytics/APMFixture.h"
#include "tests/support/TestSupport.h"

namespace {

// These tests write rows through the shared store and then check the database file from outside
// it: with SQLite calls, in a child process, and with the sqlcipher command line. Rows are
// inserted into Origin, moved to Backup, and leave it by upload or by the purge of old rows. A
// test that looks at the file itself first calls resetShared() to close the store, and the next
// store() call opens it again. The upload tests drive sendOutbox on the analytics thread and move
// the manual clock between batches.
class JVAPMStoreTest : public APMFixture {
protected:
    // The event name is the same for all rows, so stored() lists them as "Event/tag-" plus the id.
    // The time in milliseconds is what the purge compares.
    static JVAPMModel model(const std::string& id, std::uint64_t ms, const Value& attributes = Value::dict())
    {
        JVAPMModel m;
        m.eventID = id;
        m.event = "Event";
        m.eventTag = "tag-" + id;
        m.timestamp = ms;
        m.attributes = attributes;
        return m;
    }

    // Opens the file with SQLCipher directly, under `pragma` (none for no
    // key), and counts logs_backup; -1 when it cannot be read.
    static int countWith(const std::string& path, const std::string& pragma)
    {
        sqlite3* db = nullptr;
        int count = -1;
        // A read-only open neither creates a missing file nor changes an existing one, so the
        // check leaves the file as it found it.
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            if (pragma.empty() || sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) {
                // SQLCipher accepts a wrong key without complaint and fails only at the first
                // read. The query is therefore the real test of the key, and count keeps its -1
                // when it fails.
                sqlite3_exec(db, "SELECT COUNT(*) FROM logs_backup",
                    [](void* out, int, char** values, char**) {
                        *static_cast<int*>(out) = std::atoi(values[0]);
                        return 0;
                    },
                    &count, nullptr);
            }
        }
        // SQLite can hand back a handle even when the open failed, and closing a null one does
        // nothing, so this runs on every path.
        sqlite3_close(db);
        return count;
    }
};

TEST_F(JVAPMStoreTest, TheFileOpensOnlyUnderTheInstallationKeyKeptAwayFromIt)
{
    ASSERT_TRUE(store()->isOpen());
    ASSERT_TRUE(store()->insert(Table::Origin, model("a", 1)));
    // countWith reads logs_backup, so the row has to be moved to the outbox before the store is
    // closed.
    ASSERT_TRUE(store()->moveOriginToOutbox());
    JVAPMStore::resetShared();

    std::string path = documentsDirectory() + "/" + JVAPMStore::kFileName;
    auto key = JVInstallKey::keyNamed(JVAPMStore::kKeyName);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), JVInstallKey::kKeySize);
    EXPECT_EQ(countWith(path, "PRAGMA key = \"x'" + hexEncode(*key) + "'\""), 1);
    EXPECT_EQ(countWith(path, ""), -1);
    Bytes wrong = *key;
    // One flipped bit is enough to make a different key.
    wrong[0] ^= 1;
    EXPECT_EQ(countWith(path, "PRAGMA key = \"x'" + hexEncode(wrong) + "'\""), -1);
    // Nothing beside the database holds the key.
    for (const auto& entry : std::filesystem::directory_iterator(documentsDirectory()))
        EXPECT_TRUE(entry.path().filename().string().starts_with(JVAPMStore::kFileName)) << entry.path();
    // Under another key the file reads as no database: it is moved aside
    // whole (still readable under its own key) and a new one starts.
    auto reopened = JVAPMStore::open(path, wrong);
    ASSERT_TRUE(reopened);
    EXPECT_EQ((*reopened)->count(Table::Backup), 0u);
    EXPECT_EQ(countWith(path + ".corrupt", "PRAGMA key = \"x'" + hexEncode(*key) + "'\""), 1);
}

// A damaged file (cut short, or garbage after its first pages) neither
// crashes the opener nor leaves analytics closed for good: it moves aside
// and a new database takes the records. The opener runs in a child, where
// a crash shows as its signal.
TEST_F(JVAPMStoreTest, ADamagedDatabaseIsMovedAsideAndANewOneTakesRecords)
{
    enum class Damage { Truncated, GarbageAfterFirstPages };
    for (Damage damage : { Damage::Truncated, Damage::GarbageAfterFirstPages }) {
        SCOPED_TRACE(damage == Damage::Truncated ? "truncated" : "garbage");
        const std::string path = documentsDirectory() + "/" + JVAPMStore::kFileName;
        // The second round must not pass on the file that the first round moved aside.
        std::filesystem::remove(path + ".corrupt");
        ASSERT_TRUE(store()->clear(Table::Origin));
        // 400 rows with 300 characters each make at least 120,000 bytes, well over the 16 pages of
        // 4096 bytes (65,536) asked for below, so both kinds of damage hit pages in use.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(store()->insert(Table::Origin, model("e" + std::to_string(i), std::uint64_t(i),
                Value::dict({ { "text", std::string(300, char('a' + i % 26)) } }))));
        // Closing also matters for the fork below: an open SQLite connection must not be carried
        // into a child process.
        JVAPMStore::resetShared();
        // The clean close folded the log into the file.
        EXPECT_FALSE(std::filesystem::exists(path + "-wal") && std::filesystem::file_size(path + "-wal") > 0);
        auto size = std::filesystem::file_size(path);
        ASSERT_GT(size, 16u * 4096);
        if (damage == Damage::Truncated) {
            std::filesystem::resize_file(path, size / 2);
        } else {
            // Both in and out are needed, because opening for output alone would empty the file
            // first.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            // The first two pages, 8192 bytes, stay intact, so the damage begins only behind a
            // readable start.
            f.seekp(2 * 4096);
            // A fixed seed gives the same garbage in every run, so a failure can be repeated. The
            // unsigned arithmetic wraps at 32 bits by definition.
            std::uint32_t seed = 99;
            for (std::uintmax_t i = 2 * 4096; i < size; ++i) {
                seed = seed * 1103515245u + 12345u;
                f.put(char(seed >> 16));
            }
        }
        auto key = JVInstallKey::keyNamed(JVAPMStore::kKeyName);
        ASSERT_TRUE(key);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child reports by exit code: 0 when the new database took the record, 2 when
            // nothing could be opened, 3 when the insert failed or the count is not one. It leaves
            // with _exit so that the test process's exit handlers don't run a second time in the
            // child.
            auto opened = JVAPMStore::open(path, *key);
            if (!opened)
                _exit(2);
            (void)(*opened)->all(Table::Origin);
            _exit((*opened)->insert(Table::Origin, model("after", 1)) && (*opened)->count(Table::Origin) == 1 ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child killed by a signal did not exit normally, so a crash in the opener ends here and
        // not in a wrong exit code.
        ASSERT_TRUE(WIFEXITED(status)) << "the opener died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
        // The parent opens the same path again and finds the single row the child wrote, so the
        // new database outlives the process that made it.
        EXPECT_EQ(store()->count(Table::Origin), 1u);
    }
}

// A database whose quick check passed at open was read whole: launches
// that die after it never move it aside.
TEST_F(JVAPMStoreTest, AHealthyDatabaseOpenedByLaunchesThatDiedEarlyStays)
{
    testsupport::TempDir root;
    const std::string path = (root / "analytics.db").string();
    Bytes key(16, 7);
    {
        auto made = JVAPMStore::open(path, key);
        ASSERT_TRUE(made);
        ASSERT_TRUE((*made)->insert(Table::Origin, model("kept", 1)));
    }
    // finish() is called only after the loop, so each pass stands for a launch that never got to
    // its end.
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE(launch);
        // Each begin reads the marker the launch before it left behind.
        EXPECT_TRUE(LaunchReadings::begin(root.path().string()).empty());
        auto opened = JVAPMStore::open(path, key);
        ASSERT_TRUE(opened);
        EXPECT_EQ((*opened)->count(Table::Origin), 1u);
    }
    LaunchReadings::finish();
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
}

// The same file read by the sqlcipher command line, as a developer would.
TEST_F(JVAPMStoreTest, TheSqlcipherCommandLineReadsTheFileUnderTheStoredKeyOnly)
{
    // A machine without the tool skips this test and does not fail it.
    if (std::system("command -v sqlcipher >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the sqlcipher command line is not installed (package sqlcipher)";
    ASSERT_TRUE(store()->insert(Table::Origin, model("a", 1)));
    ASSERT_TRUE(store()->insert(Table::Origin, model("b", 2)));
    ASSERT_TRUE(store()->moveOriginToOutbox());
    JVAPMStore::resetShared();
    const std::string path = documentsDirectory() + "/" + JVAPMStore::kFileName;
    auto key = JVInstallKey::keyNamed(JVAPMStore::kKeyName);
    ASSERT_TRUE(key);
    // The script goes through a file, and error output is merged into the result, because the
    // refusals checked below are recognised by their message text.
    auto cli = [&](const std::string& pragma) {
        testsupport::writeFile(dir.path() / "script.sql", pragma + "SELECT COUNT(*) FROM logs_backup;\n");
        std::string command = "sqlcipher '" + path + "' < '" + (dir.path() / "script.sql").string() + "' 2>&1";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char chunk[256];
            std::size_t n;
            while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
                out.append(chunk, n);
            ::pclose(pipe);
        }
        return out;
    };
    // The whole output is compared, so any extra line would fail this as well.
    EXPECT_EQ(cli("PRAGMA key = \"x'" + hexEncode(*key) + "'\";\n"), "2\n");
    EXPECT_NE(cli("").find("not a database"), std::string::npos);
    Bytes wrong = *key;
    wrong[5] ^= 0x40;
    EXPECT_NE(cli("PRAGMA key = \"x'" + hexEncode(wrong) + "'\";\n").find("not a database"), std::string::npos);
}

TEST_F(JVAPMStoreTest, UnsetColumnsReadBackUnsetAndBadJSONReadsAsNone)
{
    JVAPMModel bare;
    bare.eventID = "bare";
    ASSERT_TRUE(store()->insert(Table::Origin, bare));
    auto back = store()->get(Table::Origin, "bare");
    ASSERT_TRUE(back);
    // A column that was never set reads back as nil and not as an empty dictionary.
    EXPECT_TRUE(back->attributes.isNil());
    EXPECT_TRUE(back->infos.isNil());
    EXPECT_FALSE(store()->insert(Table::Origin, bare)) << "a second row with one id";
    // Only a string that holds a JSON object gives a dictionary. An array, or a value that is not
    // a string, gives nil.
    EXPECT_EQ(JVAPMModel::dictionaryWithJSON(Value("[1]")), Value());
    EXPECT_EQ(JVAPMModel::dictionaryWithJSON(Value("{\"a\":1}")), Value::dict({ { "a", 1 } }));
    EXPECT_EQ(JVAPMModel::dictionaryWithJSON(Value(3)), Value());
}

TEST_F(JVAPMStoreTest, ANewerRowWithAnUnsentIdentifierWaitsAndStallsNoOther)
{
    ASSERT_TRUE(store()->insert(Table::Origin, model("dup", 1, Value::dict({ { "v", 1 } }))));
    ASSERT_TRUE(store()->moveOriginToOutbox());
    // This is the older row as an upload would carry it, taken before its newer twin exists.
    auto sent = store()->all(Table::Backup);
    ASSERT_TRUE(store()->insert(Table::Origin, model("dup", 2, Value::dict({ { "v", 2 } }))));
    ASSERT_TRUE(store()->insert(Table::Origin, model("next", 3)));

    EXPECT_TRUE(store()->moveOriginToOutbox()) << "the rows without a waiting twin move";
    EXPECT_EQ(store()->count(Table::Origin), 1u) << "only the newer twin waits";
    EXPECT_EQ(stored(Table::Backup), (std::vector<std::string> { "Event/tag-dup", "Event/tag-next" }));
    EXPECT_EQ(store()->get(Table::Backup, "dup")->attributes["v"], Value(1)) << "the unsent older row is kept as it was";
    // The result tells whether any row moved, so a twin that has to wait gives false although
    // nothing failed.
    EXPECT_FALSE(store()->moveOriginToOutbox()) << "the twin alone cannot move yet";
    EXPECT_EQ(store()->count(Table::Origin), 1u);

    // A later row is never held up by the twin either.
    ASSERT_TRUE(store()->insert(Table::Origin, model("later", 4)));
    EXPECT_TRUE(store()->moveOriginToOutbox());
    EXPECT_TRUE(store()->get(Table::Backup, "later"));

    // Once the older row is uploaded, the newer one moves.
    EXPECT_TRUE(store()->deleteSent(sent));
    EXPECT_TRUE(store()->moveOriginToOutbox());
    EXPECT_EQ(store()->count(Table::Origin), 0u);
    auto moved = store()->get(Table::Backup, "dup");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->attributes["v"], Value(2));
    EXPECT_FALSE(store()->moveOriginToOutbox()) << "nothing to move";
}

TEST_F(JVAPMStoreTest, TheOutboxLosesItsDayOldRowsOnlyFromAThousandOn)
{
    for (std::size_t rows : { std::size_t(999), std::size_t(1000) }) {
        SCOPED_TRACE(rows);
        store()->clear(Table::Backup);
        // The time is read once, so the ages of all rows are exact to the millisecond against the
        // same now.
        std::uint64_t now = JVAPM::currentTimestamp();
        for (std::size_t i = 0; i < rows; ++i) {
            // Ten rows are a day old and one millisecond; one is exactly a day old.
            std::uint64_t age = i < 10 ? JVAPMStore::kDayMs + 1 : (i == 10 ? JVAPMStore::kDayMs : 5);
            ASSERT_TRUE(store()->insert(Table::Origin, model("r" + std::to_string(i), now - age)));
        }
        ASSERT_TRUE(store()->moveOriginToOutbox());
        *answer = [] { return std::optional<Outcome>(); };
        uploads->clear();
        // The first round leaves its upload unanswered, and the second must not find it still in
        // flight.
        JVAPMRemoteService::resetForTesting();
        startWithStub();
        JVAPM::performOnAPMThread(JVAPMRemoteService::sendOutbox);
        settle();
        ASSERT_EQ(uploads->size(), 1u);
        // The upload takes one batch only, and since it is held, no row leaves the outbox through
        // it. The count below shows the purge alone.
        EXPECT_EQ((*uploads)[0].models.size(), JVAPMRemoteService::kUploadBatchRows);
        // With 1000 rows the ten that are past a day go, which leaves 990; the row of exactly one
        // day stays. With 999 rows the purge does not run, and even the old ones stay.
        EXPECT_EQ(store()->count(Table::Backup), rows == 1000 ? 990u : 999u);
    }
}

// An outbox grown during an outage goes in bounded batches, one after the
// other as each is taken, until it is empty.
TEST_F(JVAPMStoreTest, ALargeOutboxGoesInBoundedBatches)
{
    // 450 rows need two full batches of 200 and a last one of 50.
    constexpr std::size_t kRows = 450;
    std::uint64_t now = JVAPM::currentTimestamp();
    for (std::size_t i = 0; i < kRows; ++i)
        ASSERT_TRUE(store()->insert(Table::Origin, model("b" + std::to_string(i), now)));
    ASSERT_TRUE(store()->moveOriginToOutbox());
    startWithStub();
    JVAPM::performOnAPMThread(JVAPMRemoteService::sendOutbox);
    settle();
    ASSERT_EQ(uploads->size(), 1u);
    // The first batch goes out at once, and each later one only after the gap has passed on the
    // clock.
    for (int batch = 1; batch < 3; ++batch) {
        clock->advance(JVAPMRemoteService::kBatchGap);
        testsupport::settleWork(1.0);
        settle();
        ASSERT_EQ(uploads->size(), std::size_t(batch + 1));
    }
    std::vector<std::size_t> sizes;
    std::set<std::string> sent;
    for (const auto& upload : *uploads) {
        sizes.push_back(upload.models.size());
        for (const auto& m : upload.models)
            sent.insert(m.eventID);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 200, 200, 50 }));
    // The sizes add up to 450 and there are 450 different identifiers, so no row was sent twice or
    // left out.
    EXPECT_EQ(sent.size(), kRows) << "each row once";
    EXPECT_EQ(store()->count(Table::Backup), 0u);
    clock->advance(10 * JVAPMRemoteService::kBatchGap);
    testsupport::settleWork(1.0);
    settle();
    EXPECT_EQ(uploads->size(), 3u) << "nothing more once empty";
}

TEST_F(JVAPMStoreTest, PurgeFollowsThePlatformClock)
{
    ASSERT_TRUE(store()->insert(Table::Origin, model("old", JVAPM::currentTimestamp())));
    ASSERT_TRUE(store()->moveOriginToOutbox());
    // At exactly 24 hours the row is not yet older than a day and stays. Two milliseconds more and
    // it goes. The purge reports success in both cases, whether or not it removed anything.
    clock->advance(24 * 3600.0);
    EXPECT_TRUE(store()->purgeOutboxOlderThanDay(JVAPM::currentTimestamp()));
    EXPECT_EQ(store()->count(Table::Backup), 1u);
    clock->advance(0.002);
    EXPECT_TRUE(store()->purgeOutboxOlderThanDay(JVAPM::currentTimestamp()));
    EXPECT_EQ(store()->count(Table::Backup), 0u);
}

} // namespace
