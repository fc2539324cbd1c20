#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/LaunchReadings.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct Launch {
    testsupport::TempDir dir;
    fs::path marker { dir / "launch-readings" };
    fs::path store { dir / "data.mdb" };
    fs::path other { dir / "cache.db" };

    Launch()
    {
        testsupport::writeFile(store, "store");
        testsupport::writeFile(other, "cache");
    }
    ~Launch() { LaunchReadings::finish(); }

    // A launch in a child that notes the two files and dies where `end` says.
    void launchInChild(bool reachFirstScreen)
    {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LaunchReadings::begin(marker.string());
            LaunchReadings::noteReading(store.string());
            LaunchReadings::noteReading(other.string());
            LaunchReadings::noteReading(store.string());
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

TEST(LaunchReadingsTest, WhatALaunchThatDiedBeforeItsFirstScreenReadMovesAside)
{
    Launch launch;
    launch.launchInChild(false);
    auto moved = LaunchReadings::begin(launch.marker.string());
    EXPECT_EQ(moved, (std::vector<std::string> { launch.store.string(), launch.other.string() }));
    EXPECT_FALSE(fs::exists(launch.store));
    EXPECT_EQ(testsupport::readFile(launch.store.string() + ".corrupt"), "store");
    EXPECT_TRUE(fs::exists(launch.other.string() + ".corrupt"));
    EXPECT_TRUE(LaunchReadings::watching());
    // This launch got through: the next one moves nothing.
    LaunchReadings::finish();
    EXPECT_FALSE(fs::exists(launch.marker));
    EXPECT_TRUE(LaunchReadings::begin(launch.marker.string()).empty());
}

TEST(LaunchReadingsTest, ALaunchThatGotThroughLeavesEverythingInPlace)
{
    Launch launch;
    launch.launchInChild(true);
    EXPECT_TRUE(LaunchReadings::begin(launch.marker.string()).empty());
    EXPECT_TRUE(fs::exists(launch.store));
    EXPECT_TRUE(fs::exists(launch.other));
}

TEST(LaunchReadingsTest, ALineTornByTheCrashNamesNothing)
{
    Launch launch;
    testsupport::writeFile(launch.marker, launch.store.string() + "\n" + launch.other.string().substr(0, 8));
    EXPECT_EQ(LaunchReadings::begin(launch.marker.string()), std::vector<std::string> { launch.store.string() });
    EXPECT_TRUE(fs::exists(launch.other));
}

TEST(LaunchReadingsTest, OutsideAWatchedLaunchNothingIsNoted)
{
    Launch launch;
    LaunchReadings::finish();
    EXPECT_FALSE(LaunchReadings::watching());
    LaunchReadings::noteReading(launch.store.string());
    EXPECT_FALSE(fs::exists(launch.marker));
}
