#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/DamagedFile.h"
#include "platform/foundation/LaunchReadings.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Launch {
    testsupport::TempDir dir;
    fs::path marker { dir / LaunchReadings::kMarkerName };
    fs::path store { dir / "data.mdb" };
    fs::path other { dir / "cache.db" };

    Launch()
    {
        testsupport::writeFile(store, "store");
        testsupport::writeFile(other, "cache");
    }
    ~Launch()
    {
        LaunchReadings::finish();
        LaunchReadings::setBeforeMoveHookForTesting({});
    }

    std::string root() const { return dir.path().string(); }

    // A launch in a child that begins to read `unfinished` and `read`
    // (noting the first of each twice), finishes reading `read` only (their
    // checks passed), and is killed before its first screen unless
    // `reachFirstScreen`.
    void launchInChild(bool reachFirstScreen, std::vector<fs::path> unfinished, std::vector<fs::path> read = {})
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LaunchReadings::begin(root());
            for (const auto* files : { &unfinished, &read })
                for (const auto& file : *files)
                    LaunchReadings::noteReading(file.string());
            for (const auto* files : { &unfinished, &read })
                if (!files->empty())
                    LaunchReadings::noteReading(files->front().string());
            for (const auto& file : read)
                LaunchReadings::noteReadFinished(file.string());
            if (reachFirstScreen)
                LaunchReadings::finish();
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
};

} // namespace

// One death says nothing about the files (a kill or a power cut looks the
// same): they stay. Only what the next launch also died reading moves.
TEST(LaunchReadingsTest, OnlyWhatTwoLaunchesInARowDiedReadingMovesAside)
{
    Launch launch;
    launch.launchInChild(false, { launch.store, launch.other });
    launch.launchInChild(false, { launch.store });
    EXPECT_EQ(testsupport::readFile(launch.store), "store");
    EXPECT_EQ(testsupport::readFile(launch.other), "cache");

    auto moved = LaunchReadings::begin(launch.root());
    EXPECT_EQ(moved, std::vector<std::string> { launch.store.string() });
    EXPECT_FALSE(fs::exists(launch.store));
    EXPECT_EQ(testsupport::readFile(launch.store.string() + ".corrupt"), "store");
    // Read by the first launch only: never moved.
    EXPECT_EQ(testsupport::readFile(launch.other), "cache");
    EXPECT_TRUE(LaunchReadings::watching());
    // This launch got through: the next one moves nothing.
    LaunchReadings::finish();
    EXPECT_FALSE(fs::exists(launch.marker));
    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
}

// A store whose own check passed was read whole: two launches that died
// later on (a kill, a crash elsewhere) move nothing, and only the store
// whose read never finished in either is suspect.
TEST(LaunchReadingsTest, TwoEarlyDeathsMoveOnlyAStoreWhoseReadNeverFinished)
{
    Launch launch;
    launch.launchInChild(false, {}, { launch.store, launch.other });
    launch.launchInChild(false, {}, { launch.store, launch.other });
    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
    EXPECT_EQ(testsupport::readFile(launch.store), "store");
    EXPECT_EQ(testsupport::readFile(launch.other), "cache");
    LaunchReadings::finish();

    // Unfinished once and finished once is no pattern either.
    launch.launchInChild(false, { launch.store }, { launch.other });
    launch.launchInChild(false, {}, { launch.store, launch.other });
    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
    EXPECT_TRUE(fs::exists(launch.store));
    LaunchReadings::finish();

    launch.launchInChild(false, { launch.store }, { launch.other });
    launch.launchInChild(false, { launch.store }, { launch.other });
    EXPECT_EQ(LaunchReadings::begin(launch.root()), std::vector<std::string> { launch.store.string() });
    EXPECT_FALSE(fs::exists(launch.store));
    EXPECT_EQ(testsupport::readFile(launch.other), "cache");
}

TEST(LaunchReadingsTest, ALaunchThatGotThroughClearsWhatTheOneBeforeItLeft)
{
    Launch launch;
    launch.launchInChild(false, { launch.store, launch.other });
    launch.launchInChild(true, { launch.store, launch.other });
    launch.launchInChild(false, { launch.store, launch.other });
    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
    EXPECT_TRUE(fs::exists(launch.store));
    EXPECT_TRUE(fs::exists(launch.other));
}

TEST(LaunchReadingsTest, ALineTornByTheCrashNamesNothing)
{
    Launch launch;
    std::string torn = launch.other.string().substr(0, launch.other.string().size() - 2);
    testsupport::writeFile(launch.marker,
        "!" + launch.store.string() + "\n!" + torn + "\n" + launch.store.string() + "\n" + launch.other.string());
    EXPECT_EQ(LaunchReadings::begin(launch.root()), std::vector<std::string> { launch.store.string() });
    EXPECT_TRUE(fs::exists(launch.other));
}

// The marker is a file in the data root: whatever it names outside the
// root, or through a link, or that is no regular file stays where it is.
TEST(LaunchReadingsTest, AMarkerLineNamingAnythingButAStoreFileInsideTheRootMovesNothing)
{
    Launch launch;
    testsupport::TempDir outside;
    fs::path victim = outside / "victim";
    testsupport::writeFile(victim, "keep");
    fs::create_directory(launch.dir / "Library");
    fs::create_directory_symlink(outside.path(), launch.dir / "Library" / "away");
    fs::create_symlink(victim, launch.dir / "linked.db");
    fs::create_directory(launch.dir / "folder.db");
    const std::vector<std::string> lines {
        victim.string(),
        (launch.dir / "Library" / "away" / "victim").string(),
        (launch.dir / "linked.db").string(),
        (launch.dir / "Library" / ".." / ".." / outside.path().filename()).string() + "/victim",
        (launch.dir / "folder.db").string(),
        "relative/data.mdb",
    };
    std::string marker;
    for (const auto& line : lines)
        marker += "!" + line + "\n" + line + "\n";
    testsupport::writeFile(launch.marker, marker);

    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
    EXPECT_EQ(testsupport::readFile(victim), "keep");
    EXPECT_FALSE(fs::exists(victim.string() + ".corrupt"));
    EXPECT_TRUE(fs::is_symlink(launch.dir / "linked.db"));
    EXPECT_TRUE(fs::is_directory(launch.dir / "folder.db"));
    LaunchReadings::finish();
    // None of them is carried forward either.
    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
}

// A folder on a suspect's path swapped for a link to a folder outside,
// after the walk found the store and before the move: the move happens in
// the folder the walk opened, the outside file and its log stay.
TEST(LaunchReadingsTest, AFolderSwappedForALinkBeforeTheMoveMovesNothingOutside)
{
    Launch launch;
    testsupport::TempDir outside;
    fs::path stores = launch.dir / "Library" / "Stores";
    fs::create_directories(stores);
    const fs::path db = stores / "cache.db";
    testsupport::writeFile(db, "inside");
    testsupport::writeFile(db.string() + "-wal", "inside log");
    testsupport::writeFile(outside / "cache.db", "outside");
    testsupport::writeFile(outside / "cache.db-wal", "outside log");
    testsupport::writeFile(launch.marker, "!" + db.string() + "\n" + db.string() + "\n");

    std::vector<std::string> swapped;
    LaunchReadings::setBeforeMoveHookForTesting([&](const std::string& path) {
        swapped.push_back(path);
        fs::rename(stores, launch.dir / "Library" / "Kept");
        fs::create_directory_symlink(outside.path(), stores);
    });
    EXPECT_EQ(LaunchReadings::begin(launch.root()), std::vector<std::string> { db.string() });
    EXPECT_EQ(swapped, std::vector<std::string> { db.string() });
    EXPECT_EQ(testsupport::readFile(outside / "cache.db"), "outside");
    EXPECT_EQ(testsupport::readFile(outside / "cache.db-wal"), "outside log");
    EXPECT_FALSE(fs::exists(outside / "cache.db.corrupt"));
    EXPECT_FALSE(fs::exists(outside / "cache.db.corrupt-wal"));
    fs::path kept = launch.dir / "Library" / "Kept";
    EXPECT_EQ(testsupport::readFile(kept / "cache.db.corrupt"), "inside");
    EXPECT_EQ(testsupport::readFile(kept / "cache.db.corrupt-wal"), "inside log");
    EXPECT_FALSE(fs::exists(kept / "cache.db"));
}

// The marker's name linked to a file outside: that file keeps its contents
// (the launch writes a marker of its own), and what it says moves nothing.
TEST(LaunchReadingsTest, AHardLinkedMarkerIsNeitherTrustedNorWrittenThrough)
{
    Launch launch;
    testsupport::TempDir outside;
    fs::path victim = outside / "notes";
    const std::string said = "!" + launch.store.string() + "\n" + launch.store.string() + "\n";
    testsupport::writeFile(victim, said);
    fs::create_hard_link(victim, launch.marker);

    EXPECT_TRUE(LaunchReadings::begin(launch.root()).empty());
    EXPECT_EQ(testsupport::readFile(launch.store), "store");
    LaunchReadings::noteReading(launch.other.string());
    EXPECT_EQ(testsupport::readFile(victim), said);
    EXPECT_EQ(fs::hard_link_count(victim), 1u);
    EXPECT_EQ(testsupport::readFile(launch.marker), launch.other.string() + "\n");
    LaunchReadings::finish();
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_FALSE(fs::exists(launch.marker));
}

TEST(LaunchReadingsTest, OutsideAWatchedLaunchNothingIsNoted)
{
    Launch launch;
    LaunchReadings::finish();
    EXPECT_FALSE(LaunchReadings::watching());
    LaunchReadings::noteReading(launch.store.string());
    EXPECT_FALSE(fs::exists(launch.marker));
}

// An older copy is evidence too: a second one is numbered, never written
// over, and a database's log and index go with it under the copy's name.
TEST(DamagedFileTest, CopiesAreNumberedAndADatabaseMovesWithItsLogAndIndex)
{
    testsupport::TempDir dir;
    const std::string db = (dir / "analytics.db").string();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        testsupport::writeFile(db, "db" + std::to_string(round));
        testsupport::writeFile(db + "-wal", "wal" + std::to_string(round));
        testsupport::writeFile(db + "-shm", "shm" + std::to_string(round));
        auto aside = DamagedFile::moveAsideTo(db, "unusable");
        ASSERT_TRUE(aside);
        EXPECT_EQ(*aside, db + ".corrupt" + (round == 1 ? "" : "." + std::to_string(round - 1)));
        EXPECT_EQ(testsupport::readFile(*aside), "db" + std::to_string(round));
        EXPECT_EQ(testsupport::readFile(*aside + "-wal"), "wal" + std::to_string(round));
        EXPECT_EQ(testsupport::readFile(*aside + "-shm"), "shm" + std::to_string(round));
        for (const char* left : { "", "-wal", "-shm" })
            EXPECT_FALSE(fs::exists(db + left)) << left;
    }
    EXPECT_EQ(testsupport::readFile(db + ".corrupt"), "db1");
    EXPECT_FALSE(DamagedFile::moveAside(db, "unusable"));
}
