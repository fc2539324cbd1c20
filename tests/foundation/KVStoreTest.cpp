#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "foundation/kv/JVSLKVStore.h"
#include "platform/foundation/DiskWrites.h"
#include "platform/foundation/LaunchReadings.h"
#include "foundation/kv/NSStringJVSLHash.h"
#include "tests/support/TestSupport.h"

namespace {

Bytes key16(const char* text = "0123456789abcdef")
{
    return bytesFromString(text);
}

std::shared_ptr<JVSLKVStore> openKVStore(const testsupport::TempDir& dir, const Bytes& key = key16())
{
    auto store = JVSLKVStore::open(dir.path().string(), "store", key);
    EXPECT_TRUE(store.has_value()) << (store ? "" : store.error().description());
    return store ? *store : nullptr;
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(KVStoreTest, HashFormsOfTheMiddleAndWholeDigest)
{
    // md5("abc") = 900150983cd24fb0d6963f7d28e17f72
    EXPECT_EQ(md5JVSLHashToLower32Bit("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5JVSLHashToUpper32Bit("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(md5JVSLHashToLower16Bit("abc"), "3cd24fb0d6963f7d");
    EXPECT_EQ(md5JVSLHashToUpper16Bit("abc"), "3CD24FB0D6963F7D");
}

TEST(KVStoreTest, ValuesComeBackByTheKindTheyWereWrittenWith)
{
    testsupport::TempDir dir;
    auto store = openKVStore(dir);
    ASSERT_TRUE(store);

    EXPECT_TRUE(store->setString("héllo", "text"));
    EXPECT_TRUE(store->setString("", "empty"));
    EXPECT_TRUE(store->setData(Bytes { 0, 1, 2, 255 }, "bytes"));
    EXPECT_TRUE(store->setDate(1'700'000'000.25, "when"));

    EXPECT_EQ(store->getString("text"), "héllo");
    EXPECT_EQ(store->getString("empty"), "");
    EXPECT_EQ(store->getData("bytes"), (Bytes { 0, 1, 2, 255 }));
    EXPECT_EQ(store->getDate("when"), 1'700'000'000.25);

    EXPECT_FALSE(store->getString("bytes"));
    EXPECT_FALSE(store->getData("text"));
    EXPECT_FALSE(store->getDate("text"));
    EXPECT_FALSE(store->getString("missing"));

    EXPECT_TRUE(store->setString("second", "text"));
    EXPECT_EQ(store->getString("text"), "second");
}

TEST(KVStoreTest, RemovesOneKeyOrAListInOneCall)
{
    testsupport::TempDir dir;
    auto store = openKVStore(dir);
    ASSERT_TRUE(store);
    for (auto k : { "a", "b", "c" })
        ASSERT_TRUE(store->setString(k, k));

    EXPECT_TRUE(store->removeValueForKey("a"));
    EXPECT_TRUE(store->removeValueForKey("never-there"));
    EXPECT_FALSE(store->getString("a"));

    EXPECT_TRUE(store->removeValuesForKeys({ "b", "c", "never-there" }));
    EXPECT_FALSE(store->getString("b"));
    EXPECT_FALSE(store->getString("c"));
}

TEST(KVStoreTest, NothingReadableOnDiskAndAnotherKeyReadsNothing)
{
    testsupport::TempDir dir;
    {
        auto store = openKVStore(dir);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->setString("SecretValueText", "VisibleKeyName"));
        ASSERT_TRUE(store->sync());
    }
    std::string onDisk = fileText(dir.path() / "store" / "data.mdb");
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("SecretValueText"), std::string::npos);
    EXPECT_EQ(onDisk.find("VisibleKeyName"), std::string::npos);

    auto other = openKVStore(dir, key16("fedcba9876543210"));
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->getString("VisibleKeyName"));

    auto same = openKVStore(dir);
    EXPECT_EQ(same->getString("VisibleKeyName"), "SecretValueText");
}

// Test programs open stores without flushes; the app's stores flush every
// commit. Such a store reads back what it was given after a reopen.
TEST(KVStoreTest, AStoreWhoseWritesReachTheDiskReadsBackAfterAReopen)
{
    testsupport::TempDir dir;
    {
        struct FlushesOn {
            FlushesOn() { DiskWrites::setReachDisk(true); }
            ~FlushesOn() { DiskWrites::setReachDisk(false); }
        } on;
        auto store = openKVStore(dir);
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->setString("kept", "flushed"));
        EXPECT_TRUE(store->sync());
    }
    auto again = openKVStore(dir);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getString("flushed"), "kept");
}

TEST(KVStoreTest, OpenRefusesBadIdentifiersAndKeys)
{
    testsupport::TempDir dir;
    struct Case {
        const char* identifier;
        Bytes key;
    } cases[] = {
        { "../escape", key16() },
        { "a/b", key16() },
        { "", key16() },
        { "..", key16() },
        { "fine", bytesFromString("short") },
    };
    for (const auto& c : cases) {
        auto store = JVSLKVStore::open(dir.path().string(), c.identifier, c.key);
        EXPECT_FALSE(store.has_value()) << c.identifier;
        if (!store) {
            EXPECT_EQ(store.error().domain(), JVSLKVStore::kErrorDomain);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape"));
}

TEST(KVStoreTest, GrowsPastItsFirstMapSize)
{
    testsupport::TempDir dir;
    auto store = openKVStore(dir);
    ASSERT_TRUE(store);
    // 24 MiB in all, beyond the 16 MiB first mapped.
    Bytes big(1 << 20);
    for (int i = 0; i < 24; ++i) {
        big[0] = std::uint8_t(i);
        ASSERT_TRUE(store->setData(big, "blob" + std::to_string(i))) << i;
    }
    for (int i = 0; i < 24; ++i) {
        auto read = store->getData("blob" + std::to_string(i));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), big.size());
        EXPECT_EQ((*read)[0], std::uint8_t(i));
    }
}

TEST(KVStoreTest, ThreadsWriteAndReadAtOnce)
{
    testsupport::TempDir dir;
    auto store = openKVStore(dir);
    ASSERT_TRUE(store);
    std::vector<std::thread> threads;
    std::atomic<int> mismatches { 0 };
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
                if (!store->setString(key + "=v", key) || store->getString(key) != key + "=v")
                    ++mismatches;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches, 0);
}

// A writer killed at an arbitrary moment: every write it acknowledged is
// there afterwards, and the store still takes writes.
TEST(KVStoreTest, KilledWriterLosesNothingAcknowledged)
{
    testsupport::TempDir dir;
    // Loads the crypto providers before forking.
    openKVStore(dir).reset();

    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(acks[0]);
        auto store = JVSLKVStore::open(dir.path().string(), "store", key16());
        if (!store)
            _exit(2);
        for (std::uint32_t i = 0;; ++i) {
            std::string value(64 + i % 512, char('a' + i % 26));
            if (!(*store)->setString(value, "k" + std::to_string(i)))
                _exit(3);
            if (write(acks[1], &i, sizeof i) != sizeof i)
                _exit(4);
        }
    }
    close(acks[1]);
    std::uint32_t last = 0;
    std::uint32_t seen = 0;
    while (seen < 150 && read(acks[0], &last, sizeof last) == sizeof last)
        ++seen;
    ASSERT_EQ(seen, 150u) << "the writer stopped early";
    kill(child, SIGKILL);
    // Acknowledgements already in the pipe count too.
    std::uint32_t more = 0;
    while (read(acks[0], &more, sizeof more) == sizeof more)
        last = more;
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = openKVStore(dir);
    ASSERT_TRUE(store);
    for (std::uint32_t i = 0; i <= last; ++i) {
        std::string expected(64 + i % 512, char('a' + i % 26));
        ASSERT_EQ(store->getString("k" + std::to_string(i)), expected) << "acknowledged write " << i << " lost";
    }
    EXPECT_TRUE(store->setString("after", "after-the-kill"));
    EXPECT_EQ(store->getString("after-the-kill"), "after");
}

namespace {

enum class Damage { None, TruncatedToHalf, TruncatedToOnePage, GarbageAfterMetaPages, OneLeafOverwritten };

// Fills a store past several pages, with removals so its free list is in use.
void fillStore(const testsupport::TempDir& dir)
{
    auto store = openKVStore(dir);
    ASSERT_TRUE(store);
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(store->setString(std::string(200 + i % 300, char('a' + i % 26)), "k" + std::to_string(i)));
    for (int i = 0; i < 600; i += 3)
        ASSERT_TRUE(store->removeValueForKey("k" + std::to_string(i)));
    ASSERT_TRUE(store->setData(Bytes(20000, 7), "big"));
}

void damage(const std::filesystem::path& file, Damage how)
{
    auto size = std::filesystem::file_size(file);
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    ASSERT_GT(size, 8 * page);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::uint32_t seed = 12345;
    auto garbage = [&](std::size_t from, std::size_t to) {
        f.seekp(std::streamoff(from));
        for (std::size_t i = from; i < to; ++i) {
            seed = seed * 1103515245u + 12345u;
            f.put(char(seed >> 16));
        }
    };
    switch (how) {
    case Damage::None:
        break;
    case Damage::TruncatedToHalf:
        std::filesystem::resize_file(file, size / 2);
        break;
    case Damage::TruncatedToOnePage:
        std::filesystem::resize_file(file, page);
        break;
    case Damage::GarbageAfterMetaPages:
        garbage(2 * page, size);
        break;
    case Damage::OneLeafOverwritten:
        garbage(3 * page, 4 * page);
        break;
    }
}

} // namespace

// A damaged store file must not end the process that opens it (LMDB would
// die of SIGBUS past a truncation, abort on garbage): the store moves the
// file aside and starts anew with what the damaged copy still holds. Each
// case runs in a child, where a crash shows as its signal.
TEST(KVStoreTest, ADamagedFileIsMovedAsideAndTheStoreKeepsWhatCanBeRead)
{
    enum class Kept { All, Most, Some, None };
    struct Case {
        const char* name;
        Damage damage;
        Kept kept;
    } cases[] = {
        { "intact", Damage::None, Kept::All },
        { "truncated to half", Damage::TruncatedToHalf, Kept::Some },
        { "truncated to one page", Damage::TruncatedToOnePage, Kept::None },
        { "garbage after the meta pages", Damage::GarbageAfterMetaPages, Kept::None },
        { "one page overwritten", Damage::OneLeafOverwritten, Kept::Most },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        fillStore(dir);
        auto file = dir.path() / "store" / "data.mdb";
        damage(file, c.damage);

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = JVSLKVStore::open(dir.path().string(), "store", key16());
            if (!store)
                _exit(2);
            for (int i = 0; i < 600; ++i)
                (void)(*store)->getString("k" + std::to_string(i));
            (void)(*store)->getData("big");
            for (int i = 0; i < 300; ++i)
                if (!(*store)->setString(std::string(300, 'z'), "n" + std::to_string(i)))
                    _exit(3);
            for (int i = 0; i < 300; i += 2)
                if (!(*store)->removeValueForKey("n" + std::to_string(i)))
                    _exit(4);
            _exit((*store)->getString("n1") == std::string(300, 'z') ? 0 : 5);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the opener died of signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);

        bool damaged = c.damage != Damage::None;
        EXPECT_EQ(std::filesystem::exists(file.string() + ".corrupt"), damaged);
        auto store = openKVStore(dir);
        ASSERT_TRUE(store);
        // What comes back is what was written; nothing removed returns.
        int kept = 0, live = 0;
        for (int i = 0; i < 600; ++i) {
            auto value = store->getString("k" + std::to_string(i));
            if (i % 3 == 0) {
                EXPECT_FALSE(value) << "k" << i << " was removed";
                continue;
            }
            ++live;
            if (value) {
                ++kept;
                EXPECT_EQ(*value, std::string(200 + i % 300, char('a' + i % 26))) << "k" << i;
            }
        }
        switch (c.kept) {
        case Kept::All:
            EXPECT_EQ(kept, live);
            break;
        case Kept::Most:
            EXPECT_GT(kept, live / 2) << "most pages were readable";
            EXPECT_LT(kept, live);
            break;
        case Kept::Some:
            EXPECT_GT(kept, 0) << "the pages before the cut were readable";
            EXPECT_LT(kept, live);
            break;
        case Kept::None:
            EXPECT_EQ(kept, 0);
            break;
        }
        EXPECT_EQ(store->getString("n1"), std::string(300, 'z'));
    }
}

// A store whose check passed at open was read whole: launches that die
// after it (killed before their first screen) never move it aside.
TEST(KVStoreTest, AHealthyStoreOpenedByLaunchesThatDiedEarlyStays)
{
    testsupport::TempDir root;
    ASSERT_TRUE(openKVStore(root)->setString("kept", "choice"));
    for (int launch = 0; launch < 3; ++launch) {
        SCOPED_TRACE(launch);
        // Each begin reads the marker the launch before it left behind.
        EXPECT_TRUE(LaunchReadings::begin(root.path().string()).empty());
        ASSERT_TRUE(LaunchReadings::watching());
        auto store = openKVStore(root);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->getString("choice"), "kept");
    }
    LaunchReadings::finish();
    EXPECT_FALSE(std::filesystem::exists(root / "store" / "data.mdb.corrupt"));
}

// A store file cut short at any point (a full disk, a copy that stopped)
// loses its newest pages: often the root and branches of its tree. The
// leaves before the cut still hold older entries, among them the choices a
// user made once and never again (a dismissed notice, a prompt answered),
// and those come back with the values written; nothing removed returns,
// and one line says how much was lost, without a key or a value. The same
// file is cut at points from 95% down to 20% of its size, so some cuts
// fall below the tree's root wherever its pages lie.
TEST(KVStoreTest, AStoreCutShortKeepsTheEntriesItsPagesStillHoldAndSaysWhatWasLost)
{
    const std::vector<std::string> choices = { "nearby_notice_dismissed", "beta_prompt_answer", "rate_prompt_answer",
        "push_prompt_answered", "guide_seen", "dark_mode", "region_chosen", "camera_tips_dismissed" };
    auto choiceValue = [](std::size_t i) { return "Cancel-" + std::to_string(i); };
    auto valueOf = [](int i) { return i % 7 == 1 ? std::string("changed") : std::string(200 + i % 300, char('a' + i % 26)); };
    testsupport::TempDir filled;
    fillStore(filled);
    {
        // The choices, then settings changed since: their newest pages
        // are the file's last.
        auto store = openKVStore(filled);
        ASSERT_TRUE(store);
        for (std::size_t i = 0; i < choices.size(); ++i)
            ASSERT_TRUE(store->setString(choiceValue(i), choices[i]));
        for (int i = 1; i < 600; i += 7)
            ASSERT_TRUE(store->setString("changed", "k" + std::to_string(i)));
    }
    auto original = filled.path() / "store" / "data.mdb";
    auto size = std::filesystem::file_size(original);
    std::size_t rootsLost = 0;
    for (int percent = 95; percent >= 20; percent -= 5) {
        SCOPED_TRACE("cut at " + std::to_string(percent) + "%");
        testsupport::TempDir dir;
        auto file = dir.path() / "store" / "data.mdb";
        std::filesystem::create_directories(file.parent_path());
        std::filesystem::copy_file(original, file);
        std::filesystem::resize_file(file, size * std::uintmax_t(percent) / 100);

        testing::internal::CaptureStderr();
        auto store = openKVStore(dir);
        std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store);
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt"));

        std::size_t keptChoices = 0;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (auto value = store->getString(choices[i])) {
                ++keptChoices;
                EXPECT_EQ(*value, choiceValue(i)) << choices[i];
            }
        int kept = 0, live = 0;
        for (int i = 0; i < 600; ++i) {
            auto value = store->getString("k" + std::to_string(i));
            if (i % 3 == 0 && i % 7 != 1) {
                EXPECT_FALSE(value) << "k" << i << " was removed";
                continue;
            }
            ++live;
            if (value) {
                ++kept;
                // A page cut off may have held the newer value of a
                // changed one; the older one left in a page is kept.
                if (i % 7 != 1)
                    EXPECT_EQ(*value, valueOf(i)) << "k" << i;
                else
                    EXPECT_TRUE(*value == valueOf(i) || *value == std::string(200 + i % 300, char('a' + i % 26)))
                        << "k" << i << ": " << *value;
            }
        }
        EXPECT_GT(keptChoices, 0u) << "the choices are not all lost with the cut";
        EXPECT_GT(kept, 0);
        EXPECT_LE(kept, live);

        std::string keptText = "kept " + std::to_string(kept + int(keptChoices) + (store->getData("big") ? 1 : 0));
        EXPECT_NE(said.find(keptText + " entries"), std::string::npos) << said;
        EXPECT_NE(said.find("were cut off"), std::string::npos) << said;
        if (said.find(" entries (0 from") == std::string::npos)
            ++rootsLost;
        EXPECT_EQ(said.find("Cancel"), std::string::npos) << "no value reaches the log: " << said;
        for (const auto& choice : choices)
            EXPECT_EQ(said.find(choice), std::string::npos) << "nor a key: " << said;
        // The store goes on as a store.
        EXPECT_TRUE(store->setString("after", "after-the-cut"));
        EXPECT_EQ(store->getString("after-the-cut"), "after");
    }
    EXPECT_GT(rootsLost, 0u) << "some cut fell below the branches that lead to the leaves";
}
