// The cloud manager against the local cloud: the state of each demo
// camera's plan, a seeded event played with its time code through the
// road the cloud gives (time line, objects, read authority), and the plays
// that must not start: no authority, an expired one, a wrong secret.

#include <gtest/gtest.h>

#include <mutex>

#include "platform/foundation/NSTimeZone.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/sdk/camera/kit/CloudFrameRecorder.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tools/cloud/CloudCameraDemo.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudStore.h"

namespace {


struct Played {
    std::vector<int> responses;
    std::vector<int> finishes;
};

class CameraCloudManagerTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudCameraDemo::seed(*cloud, { 17199, 17200 }));
        auto account = cloud->store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
        ASSERT_TRUE(account);
        auto session = cloud->openSession(account->uid, kAppKey);
        ASSERT_TRUE(session);
        JarvoUser::resetWithUserInfo(cloud->loginResult(*account, *session), 6);
        devicekit::resetKit();
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> cameras;
        for (const char* devId : { "camsim-porch-01", "camsim-garage-01", "camsim-hall-01" }) {
            Value json = devicekit::deviceJSON(devId);
            json.set("productId", "camsim.any");
            json.set("uuid", devId);
            cameras.push_back(JarvoSmartDeviceModel::fromJSON(json));
        }
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList(cameras, 1);
        cache->drain();
    }
    void TearDown() override
    {
        devicekit::resetKit();
        ApiCloudFixture::TearDown();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }

    template <typename T>
    static T waitFor(std::shared_ptr<std::optional<T>> box)
    {
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return box->has_value(); }, 30));
        return box->value_or(T {});
    }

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
        for (double t = 0; t < seconds && played->finishes.empty() && !played->responses.empty() && played->responses[0] == 0;
             t += 0.1) {
            clock->advance(0.1);
            NSRunLoop::runUntil([&] { return !played->finishes.empty(); }, 0.02);
        }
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
        if (c.state != 0)
            EXPECT_EQ(manager->encryptKey(), (*CloudCameraStorage::plan(*cloud, c.devId))["secret"].stringValue());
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
