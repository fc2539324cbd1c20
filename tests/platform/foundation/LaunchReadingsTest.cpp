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
    ~Launch() { LaunchReadings::finish(); }

    std::string root() const { return dir.path().string(); }

    // A launch in a child that reads `files` (noting the first twice) and
    // is killed before its first screen unless `reachFirstScreen`.
    void launchInChild(bool reachFirstScreen, std::vector<fs::path> files = {})
    {
        if (files.empty())
            files = { store, other };
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LaunchReadings::begin(root());
            for (const auto& file : files)
                LaunchReadings::noteReading(file.string());
            LaunchReadings::noteReading(files.front().string());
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
    launch.launchInChild(false);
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

TEST(LaunchReadingsTest, ALaunchThatGotThroughClearsWhatTheOneBeforeItLeft)
{
    Launch launch;
    launch.launchInChild(false);
    launch.launchInChild(true);
    launch.launchInChild(false);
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
        EXPECT_EQ(*aside, db + ".corrupt" + (round == 1 ? "" : "." + std::to_string(round)));
        EXPECT_EQ(testsupport::readFile(*aside), "db" + std::to_string(round));
        EXPECT_EQ(testsupport::readFile(*aside + "-wal"), "wal" + std::to_string(round));
        EXPECT_EQ(testsupport::readFile(*aside + "-shm"), "shm" + std::to_string(round));
        for (const char* left : { "", "-wal", "-shm" })
            EXPECT_FALSE(fs::exists(db + left)) << left;
    }
    EXPECT_EQ(testsupport::readFile(db + ".corrupt"), "db1");
    EXPECT_FALSE(DamagedFile::moveAside(db, "unusable"));
}
