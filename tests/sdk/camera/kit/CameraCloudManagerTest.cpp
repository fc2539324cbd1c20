// The cloud manager against the local cloud: the state of each demo
// camera's plan, a seeded event played with its time code through the
// road the cloud gives (time line, objects, read authority), and the plays
// that must not start: no authority, an expired one, a wrong secret.

#include <gtest/gtest.h>

#include <mutex>

#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/sdk/camera/kit/CloudFrameRecorder.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tests/support/ClockWaits.h"

namespace {


struct Played {
    std::vector<int> responses;
    std::vector<int> finishes;
};

class CameraCloudManagerTest : public CloudCameraFixture {
protected:
    JarvoSmartCameraCloudState load(JarvoSmartCloudManager& manager)
    {
        auto box = std::make_shared<std::optional<JarvoSmartCameraCloudState>>();
        manager.loadCloudData([box](JarvoSmartCameraCloudState state) { *box = state; });
        return waitFor(box);
    }

    std::vector<JarvoSmartCloudTimePieceModel> timeLine(JarvoSmartCloudManager& manager, const JarvoSmartCloudDayModel& day)
    {
        auto box = std::make_shared<std::optional<std::vector<JarvoSmartCloudTimePieceModel>>>();
        manager.timeLineWithCloudDay(&day, [box](auto pieces) { *box = pieces; },
            [box](const NSError& error) {
                ADD_FAILURE() << error.description();
                *box = std::vector<JarvoSmartCloudTimePieceModel> {};
            });
        return waitFor(box);
    }

    // Plays and moves the platform clock until the play ends or `seconds` pass.
    std::shared_ptr<Played> play(JarvoSmartCloudManager& manager, std::int64_t start, std::int64_t end, double seconds)
    {
        auto played = std::make_shared<Played>();
        manager.playCloudVideoWithStartTime(start, end, true, [played](int code) { played->responses.push_back(code); },
            [played](int code) { played->finishes.push_back(code); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return !played->responses.empty(); }, 30));
        if (!played->responses.empty() && played->responses[0] == 0)
            testsupport::advanceUntil(*clock, [&] { return !played->finishes.empty(); }, 0.1, int(seconds / 0.1 + 0.5));
        return played;
    }
};

} // namespace

TEST_F(CameraCloudManagerTest, TheStateOfEachPlanAndItsDays)
{
    struct Case {
        const char* devId;
        JarvoSmartCameraCloudState state;
        std::size_t days;
    } cases[] = {
        { "camsim-porch-01", 2, 7 },
        { "camsim-garage-01", 4, 7 },
        { "camsim-hall-01", 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        auto manager = JarvoSmartCloudManager::initWithDeviceId(c.devId);
        EXPECT_EQ(load(*manager), c.state);
        EXPECT_EQ(manager->cloudDays() ? manager->cloudDays()->size() : 0u, c.days);
        if (c.state != 0) {
            EXPECT_EQ(manager->encryptKey(), (*CloudCameraStorage::plan(*cloud, c.devId))["secret"].stringValue());
        }
    }
    EXPECT_FALSE(JarvoSmartCloudManager::initWithDeviceId(""));
}

TEST_F(CameraCloudManagerTest, ASeededEventPlaysWithItsTimeCode)
{
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    auto events = std::make_shared<std::optional<std::vector<JarvoSmartCloudTimeEventModel>>>();
    manager->timeEventsWithCloudDay(&day, 0, -1, [events](auto list) { *events = list; }, [](const NSError&) { });
    auto eventList = waitFor(events);
    ASSERT_EQ(eventList.size(), 2u);
    const auto& motion = eventList[0];
    EXPECT_EQ(motion.describe, "Motion detected");
    EXPECT_TRUE(motion.isEncypt);
    auto pieces = timeLine(*manager, day);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(manager->authJson().empty()) << "the time line leaves a read authority";

    auto played = play(*manager, motion.startTime, motion.endTime, 15);
    ASSERT_EQ(played->responses, std::vector<int> { 0 });
    EXPECT_EQ(played->finishes, std::vector<int> { 0 }) << "the event plays to its end";
    auto seen = frames->all();
    ASSERT_GE(seen.size(), 40u) << "10 s at 5 frames a second";
    EXPECT_EQ(seen.front().infoMs, std::uint64_t(motion.startTime) * 1000) << "the first frame shown is the event's start";
    EXPECT_LT(seen.back().infoMs, std::uint64_t(motion.endTime) * 1000);
    int readable = 0;
    for (const auto& frame : seen)
        if (frame.bandMs) {
            ++readable;
            EXPECT_EQ(frame.bandMs, frame.infoMs) << "the picture shows the instant it is stamped with";
        }
    EXPECT_GT(readable, int(seen.size()) * 3 / 4);
}

TEST_F(CameraCloudManagerTest, NothingPlaysWithoutALiveAuthorityAndTheSecret)
{
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    std::int64_t start = day.startTime + 6 * 3600;

    auto unauthorised = play(*manager, start, start + 5, 1);
    EXPECT_EQ(unauthorised->responses, std::vector<int> { JarvoSmartCloudManager::kNoAuthority })
        << "no time line, no authority: no play";

    ASSERT_EQ(timeLine(*manager, day).size(), 2u);
    std::string secret = manager->encryptKey();
    manager->setEncryptKey(secret + "wrong");
    auto wrong = play(*manager, start, start + 5, 1);
    EXPECT_EQ(wrong->responses, std::vector<int> { -9 }) << "a wrong secret opens nothing";

    manager->setEncryptKey(secret);
    clock->setWallTime(clock->wallNow() + double(CloudCameraStorage::kAuthoritySeconds) + 1);
    auto expired = play(*manager, start, start + 5, 1);
    EXPECT_EQ(expired->responses, std::vector<int> { -7 }) << "the cloud refuses an expired authority";
    EXPECT_TRUE(frames->all().empty());

    ASSERT_EQ(timeLine(*manager, day).size(), 2u) << "a new time line gets a new authority";
    auto again = play(*manager, start, start + 2, 5);
    EXPECT_EQ(again->responses, std::vector<int> { 0 });
    EXPECT_EQ(again->finishes, std::vector<int> { 0 });
    EXPECT_FALSE(frames->all().empty());
}

TEST_F(CameraCloudManagerTest, ACloudPlayRecordsSnapsAndMutesIntoTheAlbum)
{
    testsupport::TempDir documents;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory(documents.path().string());
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto frames = std::make_shared<CloudFrameRecorder>();
    manager->setDelegate(frames);
    ASSERT_EQ(load(*manager), 2);
    const auto& day = manager->cloudDays()->back();
    ASSERT_EQ(timeLine(*manager, day).size(), 2u);
    ASSERT_TRUE(manager->videoView());
    EXPECT_FALSE(manager->snapShoot()) << "no picture before a frame";
    EXPECT_TRUE(album.fetchAllResources("camsim-porch-01").empty()) << "and nothing saved";

    std::int64_t start = day.startTime + 6 * 3600;
    std::vector<int> responses;
    manager->playCloudVideoWithStartTime(start, start + 10, false, [&](int code) { responses.push_back(code); }, nullptr);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !responses.empty(); }, 30));
    ASSERT_EQ(responses[0], 0);
    auto advance = [&](double seconds) {
        testsupport::advanceSettled(*clock, seconds, 0.1);
    };
    advance(0.5);
    bool muted = false;
    manager->enableMute(true, [&] { muted = true; }, [](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return muted; }, 30));
    EXPECT_TRUE(manager->isMuted());

    // Started between two key frames: the file still holds all the time
    // the button was down, and the album reads that length.
    manager->startRecord();
    advance(3.5);
    EXPECT_EQ(manager->stopRecord(), 0);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return manager->snapShoot() != nullptr; }, 10)) << "a picture once frames came";
    auto days = album.fetchAllResources("camsim-porch-01");
    ASSERT_EQ(days.size(), 1u);
    int videos = 0, pictures = 0;
    for (const auto& item : days[0].dataItems) {
        (item.isVideo ? videos : pictures)++;
        if (!item.isVideo)
            continue;
        std::string out = (documents / "probe.txt").string();
        std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + album.absolutePath(item.filePath)
            + "' > '" + out + "' 2>&1";
        ASSERT_EQ(std::system(probe.c_str()), 0);
        EXPECT_GE(std::stod(testsupport::readFile(out)), 3.5) << "from the key frame before the press on";
        EXPECT_GE(item.durationTime, "00:03");
        EXPECT_LE(item.durationTime, "00:05");
    }
    EXPECT_EQ(videos, 1);
    EXPECT_GE(pictures, 1);
    manager->stopPlayCloudVideo();
    album.setDocumentsDirectory({});
}
