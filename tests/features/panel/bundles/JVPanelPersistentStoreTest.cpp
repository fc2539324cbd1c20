/*
 * Stores small archives built on the spot and checks what the panel store keeps on disk, reports
 * as present, trims and rebuilds. The fixture gives each test a manual clock, a temporary folder
 * and a store inside it. Outcomes are read from the store's answers, from the files on disk and
 * from the record map, which must agree. Trimming runs in the background, so tests call
 * waitUntilIdle() before they look at its results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "features/panel/bundles/JVPanelFolderSwap.h"
#include "features/panel/bundles/JVPanelPersistentStore.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "tests/features/panel/bundles/PanelBundleSupport.h"

namespace fs = std::filesystem;
using E = CloudPanelArchive::Entry;

namespace {

class PanelStoreTest : public ::testing::Test {
protected:
    // The renamer is shared by the whole process. Clearing it here covers a test that stops at a
    // failed assertion, whose renamer would otherwise stay installed and refer to a case that no
    // longer exists.
    void TearDown() override { JVPanelFolderSwap::setRenamer(nullptr); }

    void SetUp() override
    {
        // Time stands still at this wall-clock value until a test advances it, so access times can
        // be compared exactly.
        clock = ManualClock::install(1'700'000'000.0);
        JVSLKVOperator::createKVInstance();
        // Each test gets its own panel ids, so records of earlier tests never match.
        prefix = "t" + std::to_string(++counter) + std::to_string(reinterpret_cast<std::uintptr_t>(this) % 100000);
        // The root lies two levels down in the temporary folder, which leaves room around it to
        // notice files written outside.
        store = std::make_shared<JVPanelPersistentStore>((temp / "Documents" / "panel").string());
    }

    fs::path root() const { return fs::path(store->rootDirPath()); }

    std::shared_ptr<ManualClock> clock;
    testsupport::TempDir temp;
    std::shared_ptr<JVPanelPersistentStore> store;
    std::string prefix;
    // Static because GoogleTest builds a new fixture object for each test; a plain member would
    // start from 0 every time.
    static inline int counter = 0;
};

TEST_F(PanelStoreTest, BusinessPackLandsInItsOwnFolderAndOnlyItCountsAsPresent)
{
    // A business pack has an entry file name of its own, ios.busi.jsbundle, where a full panel has
    // main.jsbundle.
    auto archive = panelbundles::writeArchive(temp / "biz.tar.gz", panelbundles::scriptBundle("ios.busi.jsbundle"));
    std::string uiId = prefix + "abc";
    NSError error;
    ASSERT_TRUE(store->storePanelWithTarFile(archive.string(), uiId, "RN", "1.0.2", true, &error)) << error.message();

    EXPECT_TRUE(fs::is_regular_file(root() / (uiId + "_1.0.2_biz") / "ios.busi.jsbundle"));
    EXPECT_TRUE(store->rnPanelExistWithUiId(uiId, "1.0.2", true));
    // The same id and version without the business flag points to the folder without "_biz", which
    // does not exist.
    EXPECT_FALSE(store->rnPanelExistWithUiId(uiId, "1.0.2", false));
    EXPECT_EQ(store->getPanelLatestVersionByUiId(uiId, "RN"), "1.0.2");
    // The archive belongs to its caller; no working folder is left behind.
    EXPECT_TRUE(fs::exists(archive));
    for (const auto& name : panelbundles::listTree(root()))
        EXPECT_NE(name.front(), '.') << name;
}

// Presence means more than an entry file on disk: the folder's content must still match the digest
// recorded when it was stored.
TEST_F(PanelStoreTest, AnyChangeToAStoredPanelMakesItAbsent)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir, const std::string& key)> change;
    };
    const std::vector<Case> cases {
        { "one byte of the entry file", [](const fs::path& dir, const std::string&) {
             // Opening for both reading and writing keeps the file's content, so a single byte is
             // overwritten and the size stays the same. A check of sizes alone would not notice.
             std::fstream f(dir / "main.jsbundle", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(3);
             f.put('X');
         } },
        { "one byte of another file", [](const fs::path& dir, const std::string&) {
             std::fstream f(dir / "i18n/strings.json", std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(0);
             f.put('[');
         } },
        { "a file removed", [](const fs::path& dir, const std::string&) { fs::remove(dir / "assets/icon.svg"); } },
        { "a file added", [](const fs::path& dir, const std::string&) { testsupport::writeFile(dir / "extra.js", "x"); } },
        { "the digest record lost", [](const fs::path&, const std::string& key) { JVSLKVOperator::removeValueForKey(key); } },
    };
    auto archive = panelbundles::writeArchive(temp / "full.tar.gz", panelbundles::scriptBundle());
    int n = 0;
    for (const auto& c : cases) {
        // An id of its own for each case, so the damage done by one does not reach the next.
        std::string uiId = prefix + "p" + std::to_string(n++);
        ASSERT_TRUE(store->storePanelWithTarFile(archive.string(), uiId, "RN", "2.0.0", false));
        // Present before the change, so the absence afterwards can only come from the change.
        ASSERT_TRUE(store->rnPanelExistWithUiId(uiId, "2.0.0", false)) << c.what;
        fs::path dir = root() / (uiId + "_2.0.0");
        // The digest is recorded under a key made from the folder's name, id and version together.
        c.change(dir, JVPanelPersistentStore::integrityKey(uiId + "_2.0.0"));
        EXPECT_FALSE(store->rnPanelExistWithUiId(uiId, "2.0.0", false)) << c.what;
        // The lookup still answers where the entry file would be.
        EXPECT_EQ(store->getRNPanelWithUiId(uiId, "2.0.0", false), (dir / "main.jsbundle").string()) << c.what;
    }
}

TEST_F(PanelStoreTest, HostileArchivesAndNamesAreRefusedWithNothingWrittenOutside)
{
    struct Case {
        const char* what;
        // An empty list means the case writes plain text in place of an archive.
        std::vector<E> entries;
        std::string uiId;
    };
    const std::string ok = prefix + "ok";
    const std::vector<Case> cases {
        { "a name climbing out", { E::file("main.jsbundle", "a"), E::file("../escaped.js", "x") }, ok },
        { "a name climbing out from a folder", { E::file("main.jsbundle", "a"), E::file("a/../../escaped.js", "x") }, ok },
        { "an absolute name", { E::file("main.jsbundle", "a"), E::file("/tmp/escaped.js", "x") }, ok },
        { "a symbolic link", { E::symlink("link", "/etc"), E::file("main.jsbundle", "a") }, ok },
        { "a hard link", { E::file("main.jsbundle", "a"), E::hardlink("hard", "/etc/passwd") }, ok },
        { "a device", { E::file("main.jsbundle", "a"), E::charDevice("null") }, ok },
        { "a FIFO", { E::file("main.jsbundle", "a"), E::fifo("pipe") }, ok },
        { "not an archive at all", {}, ok },
        { "a panel id with a slash", panelbundles::scriptBundle(), "../" + prefix },
        { "a hidden panel id", panelbundles::scriptBundle(), "." + prefix },
    };
    // The watched folder is the parent of the store's root. An entry "../escaped.js" unpacked in a
    // working folder inside the root would land in the root itself, and so would show in this
    // listing.
    const fs::path outside = temp / "Documents";
    int n = 0;
    for (const auto& c : cases) {
        fs::path archive = temp / ("hostile" + std::to_string(n++) + ".tar.gz");
        if (c.entries.empty())
            testsupport::writeFile(archive, "plain text, not gzip");
        else
            panelbundles::writeArchive(archive, c.entries);
        auto before = panelbundles::listTree(outside);
        NSError error;
        EXPECT_FALSE(store->storePanelWithTarFile(archive.string(), c.uiId, "RN", "1.0.0", false, &error)) << c.what;
        // Bad entries, an unreadable archive and bad panel ids all end in the same error code.
        EXPECT_EQ(error.code(), 1502) << c.what;
        auto after = panelbundles::listTree(outside);
        // At most the record file may appear; no panel folder, no working folder.
        std::erase(after, std::string("panel/") + JVPanelPersistentStore::kMetaFileName);
        // Taken out of both lists: the first case may create the root and its record file, and
        // later cases then find them there from the start.
        std::erase(before, std::string("panel/") + JVPanelPersistentStore::kMetaFileName);
        std::erase(after, std::string("panel"));
        std::erase(before, std::string("panel"));
        EXPECT_EQ(after, before) << c.what;
        // One level above the watched folder, for a name that climbs further than the listing
        // reaches.
        EXPECT_FALSE(fs::exists(temp / "escaped.js")) << c.what;
        EXPECT_FALSE(store->rnPanelExistWithUiId(c.uiId, "1.0.0", false)) << c.what;
    }
}

TEST_F(PanelStoreTest, UnpackingAgainReplacesTheOldContentWhole)
{
    std::string uiId = prefix + "again";
    auto first = panelbundles::writeArchive(temp / "a.tar.gz",
        { E::file("index.html", "<p>one</p>"), E::file("old.js", "1") });
    auto second = panelbundles::writeArchive(temp / "b.tar.gz", { E::file("index.html", "<p>two</p>") });
    ASSERT_TRUE(store->storePanelWithTarFile(first.string(), uiId, "H5", "1.0", false));
    ASSERT_TRUE(store->storePanelWithTarFile(second.string(), uiId, "H5", "1.0", false));
    // old.js came with the first archive only. Finding it here would mean the second was unpacked
    // over the old folder instead of taking its place.
    EXPECT_EQ(panelbundles::listTree(root() / (uiId + "_1.0")), std::vector<std::string> { "index.html" });
    EXPECT_TRUE(store->h5PanelExistWithUiId(uiId, "1.0"));
    // A failed store of the same panel leaves nothing of it.
    auto broken = temp / "broken.tar.gz";
    testsupport::writeFile(broken, "not gzip");
    // Here the unpacking itself fails, and the panel stored earlier goes as well. A failure later
    // on, while folders are being swapped, keeps the old panel, as the next test shows.
    EXPECT_FALSE(store->storePanelWithTarFile(broken.string(), uiId, "H5", "1.0", false));
    EXPECT_FALSE(fs::exists(root() / (uiId + "_1.0")));
}

// One way for a replacement to stop, told by the folder names in the renames it blocks.
struct SwapStopCase {
    const char* what;
    // Which renames fail, by the names they move from and to.
    std::function<bool(const std::string& from, const std::string& to)> fails;
    bool reopens; // the app starts again with a new store over the same root
};

TEST_F(PanelStoreTest, AReplacementStoppedMidSwapKeepsTheOldPanel)
{
    // Looks at the last part of the path alone, since the working folders are recognised by how
    // their names begin.
    auto startsWith = [](const std::string& path, const char* prefix) {
        return fs::path(path).filename().string().starts_with(prefix);
    };
    // A swap takes two renames: the old folder steps aside to ".old-", then ".unpack-" moves into
    // place. In the first case the second rename fails and the old folder must be moved back. In
    // the second the first rename fails, so nothing has moved.
    const std::vector<SwapStopCase> cases {
        { "the new folder cannot take its place",
            [&](const std::string& from, const std::string&) { return startsWith(from, ".unpack-"); }, false },
        { "the old folder cannot step aside",
            [&](const std::string&, const std::string& to) { return startsWith(to, ".old-"); }, false },
        // Nothing after the first rename happens: the old folder waits aside.
        { "the app is killed between the two renames",
            [&](const std::string& from, const std::string&) {
                // Blocking moves from ".old-" also stops the old folder from being put back, so it
                // is still aside when the new store opens.
                return startsWith(from, ".unpack-") || startsWith(from, ".old-");
            },
            true },
    };
    auto first = panelbundles::writeArchive(temp / "one.tar.gz", { E::file("index.html", "<p>one</p>") });
    auto second = panelbundles::writeArchive(temp / "two.tar.gz", { E::file("index.html", "<p>two</p>") });
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string uiId = prefix + "swap" + std::to_string(n++);
        ASSERT_TRUE(store->storePanelWithTarFile(first.string(), uiId, "H5", "1.0", false));
        // Failures are reported through `ec`, as std::filesystem does, and not thrown. Renames
        // that the case does not block really happen.
        JVPanelFolderSwap::setRenamer([&c](const std::string& from, const std::string& to, std::error_code& ec) {
            if (c.fails(from, to))
                ec = std::make_error_code(std::errc::io_error);
            else
                fs::rename(from, to, ec);
        });
        NSError error;
        EXPECT_FALSE(store->storePanelWithTarFile(second.string(), uiId, "H5", "1.0", false, &error));
        EXPECT_EQ(error.code(), JVPanelPersistentStore::kUnpackErrorCode);
        // Renaming has to work again before the store is reopened, because putting the old folder
        // back is itself a rename.
        JVPanelFolderSwap::setRenamer(nullptr);
        if (c.reopens) {
            // A new store over the same folder has nothing in memory from the first one; it must
            // find the folder left aside by its name when it loads its records.
            store = std::make_shared<JVPanelPersistentStore>(root().string());
            store->loadMetaItemsFileOrCreateIfNeeded();
        }
        // Presence includes the digest check, so the recorded digest must still be that of the
        // first archive and not of the one that failed to take over.
        EXPECT_TRUE(store->h5PanelExistWithUiId(uiId, "1.0"));
        EXPECT_EQ(testsupport::readFile(root() / (uiId + "_1.0") / "index.html"), "<p>one</p>");
        for (const auto& name : panelbundles::listTree(root()))
            EXPECT_NE(name.front(), '.') << name;
    }
}

TEST_F(PanelStoreTest, AnArchiveWithoutItsEntryFileStoresButNeverCountsAsPresent)
{
    std::string uiId = prefix + "noentry";
    auto archive = panelbundles::writeArchive(temp / "n.tar.gz", { E::file("other.js", "x") });
    // Storing does not look for main.jsbundle; the presence check does. A caller therefore cannot
    // take a successful store as proof that the panel can be opened.
    EXPECT_TRUE(store->storePanelWithTarFile(archive.string(), uiId, "RN", "1.0", false));
    EXPECT_FALSE(store->rnPanelExistWithUiId(uiId, "1.0", false));
}

TEST_F(PanelStoreTest, EvictionDropsTheOldestItemsUntilAQuarterOfTheLimitBeyondTheExcess)
{
    const std::uint64_t mib = 1024 * 1024;
    store->setupWithConfig(JVPanelPersistentStoreConfig { 50 * mib });
    store->waitUntilIdle();
    // Six items of 10 MiB each as the record file knows them, oldest first.
    Value records = Value::dict();
    // The folders are empty. Their 10 MiB exist only in the record file, which is where eviction
    // takes sizes and ages from, so the test needs no large files.
    for (int i = 0; i < 6; ++i) {
        std::string name = prefix + "item" + std::to_string(i) + "_1.0";
        fs::create_directories(root() / name);
        records.set(name, Value::dict({ { "time", 1000.0 + i }, { "size", static_cast<std::int64_t>(10 * mib) } }));
    }
    testsupport::writeFile(store->metaItemsMapFilePath(), records.toJSON());
    store->loadMetaItemsFileOrCreateIfNeeded();

    // Measured 60 MiB against a 50 MiB limit: 12.5 MiB + 10 MiB must go.
    store->cleanupWithOversize(10 * mib);
    store->waitUntilIdle();
    auto left = store->metaItems();
    EXPECT_EQ(left.size(), 3u);
    for (int i = 0; i < 6; ++i) {
        std::string name = prefix + "item" + std::to_string(i) + "_1.0";
        // Folder and record must go together, so both are checked for each item.
        EXPECT_EQ(fs::exists(root() / name), i >= 3) << name;
        EXPECT_EQ(left.contains(name), i >= 3) << name;
    }
    // The record file follows the map.
    auto file = Value::fromJSON(testsupport::readFile(store->metaItemsMapFilePath())).value_or(Value());
    EXPECT_EQ(file.dictionaryValue().size(), 3u);
}

TEST_F(PanelStoreTest, TrimmingRunsOnlyPastTheLimit)
{
    struct Case {
        std::int64_t limitDelta;
        bool trimmed;
    };
    // The limit is set against the measured size: equal to it or one byte above leaves the panel
    // alone, one byte below trims it. The comparison is therefore strictly greater than.
    for (const Case c : { Case { 0, false }, Case { 1, false }, Case { -1, true } }) {
        testsupport::TempDir dir;
        auto local = std::make_shared<JVPanelPersistentStore>((dir.path() / "panel").string());
        local->loadMetaItemsFileOrCreateIfNeeded();
        auto archive = panelbundles::writeArchive(dir / "a.tar.gz", panelbundles::scriptBundle());
        ASSERT_TRUE(local->storePanelWithTarFile(archive.string(), prefix + "trim", "RN", "1.0", false));
        std::uint64_t size = JVPanelPersistentStore::calculateSizeWithPath(local->rootDirPath());
        // The sum is made in signed numbers so that -1 lowers the limit by one byte, and is turned
        // back to unsigned afterwards.
        local->setupWithConfig(JVPanelPersistentStoreConfig { static_cast<std::uint64_t>(std::int64_t(size) + c.limitDelta) });
        // Going to the background is what starts the check; setting the limit does not have to.
        NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
        local->waitUntilIdle();
        // The second wait covers work that the first round may have queued in its turn.
        local->waitUntilIdle();
        EXPECT_EQ(fs::exists(dir.path() / "panel" / (prefix + "trim_1.0")), !c.trimmed) << c.limitDelta;
    }
}

// A record file lost, cut short or garbled is rebuilt from the folder; a
// damaged one is kept aside, counted like any item so trimming removes it.
TEST_F(PanelStoreTest, ALostOrDamagedRecordFileIsRebuiltFromTheFolder)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        bool keptAside;
    };
    const std::vector<Case> cases {
        { "lost", [](const fs::path& file) { fs::remove(file); }, false },
        { "cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }, true },
        { "garbled", [](const fs::path& file) { testsupport::writeFile(file, std::string("\x01\xff{\"x\":", 6)); }, true },
    };
    auto archive = panelbundles::writeArchive(temp / "a.tar.gz", panelbundles::scriptBundle());
    ASSERT_TRUE(store->storePanelWithTarFile(archive.string(), prefix + "r", "RN", "1.0", false));
    // With the panel folder this makes two recorded items. A language pack is a single file named
    // after product id and time, here p1_42.json.
    ASSERT_TRUE(store->storeProductLangWithJSONObj(Value::dict({ { "k", "v" } }), "p1", 42));
    EXPECT_TRUE(fs::exists(root() / "p1_42.json"));
    EXPECT_EQ(store->getProductLangWithProductId("p1", 42)["k"].stringValue(), "v");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store->waitUntilIdle();
        fs::path record = store->metaItemsMapFilePath();
        // Removes the damaged copy left by the round before, which would otherwise count as an
        // extra item in this one.
        fs::remove(record.string() + ".corrupt");
        ASSERT_GT(fs::file_size(record), 4u);
        c.damage(record);
        // Moves the clock so that a rebuilt access time can be told from the one recorded at
        // storing.
        clock->advance(100);
        store->loadMetaItemsFileOrCreateIfNeeded();
        auto items = store->metaItems();
        EXPECT_EQ(fs::exists(record.string() + ".corrupt"), c.keptAside);
        // The panel folder and the language file make two; a damaged record file kept aside is the
        // third.
        ASSERT_EQ(items.size(), c.keptAside ? 3u : 2u);
        for (const auto& [name, item] : items) {
            // The real access times are lost with the record, so every rebuilt item starts with
            // the present time.
            EXPECT_DOUBLE_EQ(item.lastAccessTime, Clock::current().wallNow()) << name;
            EXPECT_EQ(item.fileOrDirSize, JVPanelPersistentStore::calculateSizeWithPath((root() / name).string())) << name;
            EXPECT_GT(item.fileOrDirSize, 0u) << name;
        }
    }
}

TEST_F(PanelStoreTest, LanguagePacksNeedAPlainProductIdAndParseableContent)
{
    EXPECT_FALSE(store->storeProductLangWithJSONObj(Value::dict({ { "k", "v" } }), "../p", 1));
    // "../p" with time 1 would have made p_1.json next to the root, which is the place checked.
    EXPECT_FALSE(fs::exists(root().parent_path() / "p_1.json"));
    // Text is stored without being parsed, so even broken JSON succeeds here. Reading is where it
    // is refused: the pack counts as absent and comes back as nil.
    ASSERT_TRUE(store->storeProductLangWithJSONString("{broken", "p2", 7));
    EXPECT_FALSE(store->productLangExistWithProductId("p2", 7));
    EXPECT_TRUE(store->getProductLangWithProductId("p2", 7).isNil());
}

} // namespace
