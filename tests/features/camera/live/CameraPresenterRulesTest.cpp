// The presenter's rules without a camera on the line: which reported points
// it handles itself and which reach the page, the connect and playback
// states its observers hear, the wanted mute per play mode, the video
// zoom and pan limits, and the playback paths that end before the camera.

#include <gtest/gtest.h>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

constexpr const char* kCamera = "rules_cam";

class PageDelegate : public JVCameraPresenterDelegate {
public:
    std::vector<std::string> updates;
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override { updates.push_back(dps.toJSON()); }
};

class CameraPresenterRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        devicekit::resetKit();
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        Value json = devicekit::deviceJSON(kCamera);
        json.set("name", "Garden");
        json.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        for (const char* absent : { "163", "164", "174" })
            dps.remove(absent);
        json.set("dps", dps);
        json.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 1);
        cache->drain();
        presenter = JVCameraPresenter::initWithDevid(kCamera);
        presenter->setCameraPresenterDelegate(page);
        presenter->setConnectStateObserver([this](unsigned s) { connects.push_back(s); });
        presenter->setPlaybackStateObserver([this](unsigned s) { playbacks.push_back(s); });
        connects.clear();
        playbacks.clear();
        NSNotificationCenter::defaultCenter().addObserver(owner, kJVCameraFocusChangedNotification,
            [this](const NSNotification&) { ++focusPosts; });
        NSNotificationCenter::defaultCenter().addObserver(owner, kJVCameraCruiseStateChangedNotification,
            [this](const NSNotification&) { ++cruisePosts; });
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(owner.get());
        presenter->destoryCamera();
        presenter.reset();
        NSRunLoop::runUntilIdle();
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }
    void report(const char* json) { presenter->cameraDPDidUpdate(*presenter->dpManager(), Value::fromJSON(json).value_or(Value())); }

    std::shared_ptr<JVCameraPresenter> presenter;
    std::shared_ptr<PageDelegate> page = std::make_shared<PageDelegate>();
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<unsigned> connects, playbacks;
    int focusPosts { 0 }, cruisePosts { 0 };
};

} // namespace

TEST_F(CameraPresenterRulesTest, ReportsAreDispatchedByTheFirstRuleThatMatches)
{
    struct Case {
        const char* dps;
        unsigned playbackBefore;
        bool toPage;
        int focus, cruise;
        std::vector<unsigned> connects, playbacks;
    } cases[] = {
        { R"({"110": 3})", 4, false, 0, 0, {}, {} },
        { R"({"110": 5})", 4, false, 0, 0, {}, { 6, 0 } },
        { R"({"110": 2, "105": true})", 0, false, 0, 0, {}, {} },
        { R"({"178": "{\"type\":1}"})", 0, false, 1, 0, {}, {} },
        { R"({"178": "x", "177": "y"})", 0, false, 1, 0, {}, {} },
        { R"({"177": "{\"t_start\":\"08:00\",\"t_end\":\"18:00\"}"})", 0, false, 0, 1, {}, {} },
        { R"({"161": true})", 0, false, 0, 1, {}, {} },
        { R"({"174": true, "105": true})", 0, false, 0, 1, {}, {} },
        { R"({"105": true})", 3, false, 0, 0, { 4 }, { 0 } },
        { R"({"105": false})", 0, false, 0, 0, { 5 }, {} },
        { R"({"179": 2})", 0, true, 0, 0, {}, {} },
        { R"({"159": true})", 0, true, 0, 0, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dps);
        presenter->setConnectState(JVCameraConnectStateConnected);
        presenter->setPlaybackState(c.playbackBefore);
        connects.clear();
        playbacks.clear();
        page->updates.clear();
        focusPosts = cruisePosts = 0;
        report(c.dps);
        EXPECT_EQ(!page->updates.empty(), c.toPage);
        EXPECT_EQ(focusPosts, c.focus);
        EXPECT_EQ(cruisePosts, c.cruise);
        EXPECT_EQ(connects, c.connects);
        EXPECT_EQ(playbacks, c.playbacks);
    }
}

TEST_F(CameraPresenterRulesTest, ObserversHearChangesOnlyAndAtOnceWhenSet)
{
    presenter->setConnectState(JVCameraConnectStateConnected);
    presenter->setConnectState(JVCameraConnectStateConnected);
    EXPECT_EQ(connects, (std::vector<unsigned> { 3 }));
    std::vector<unsigned> second;
    presenter->setConnectStateObserver([&](unsigned s) { second.push_back(s); });
    EXPECT_EQ(second, (std::vector<unsigned> { 3 }));
    // A camera object that is not connected makes an appearing page idle.
    presenter->cameraPanelWillAppear();
    EXPECT_EQ(second, (std::vector<unsigned> { 3, 0 }));
    // Privacy is stored quietly as 0, so the device's answer is always heard.
    presenter->setConnectState(JVCameraConnectStateWoken);
    std::optional<std::optional<NSError>> written;
    presenter->enableSleep(false, [&](const std::optional<NSError>& e) { written = e; });
    EXPECT_EQ(presenter->connectState(), 0u);
    EXPECT_EQ(second.back(), 5u);
    report(R"({"105": false})");
    EXPECT_EQ(second, (std::vector<unsigned> { 3, 0, 5, 5 }));
    // The write had no channel to go by: it fails, and says so.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return written.has_value(); }, 10));
    EXPECT_TRUE(written->has_value());
}

TEST_F(CameraPresenterRulesTest, WantedMuteIsKeptPerPlayMode)
{
    struct Step {
        unsigned mode;
        std::optional<bool> set;
        bool muted;
    } steps[] = {
        { 1, std::nullopt, true }, { 1, false, false }, { 2, std::nullopt, true }, { 2, false, false },
        { 1, true, true }, { 2, std::nullopt, false }, { 0, false, true }, { 1, std::nullopt, true },
    };
    for (const auto& s : steps) {
        presenter->setPlayMode(s.mode);
        if (s.set)
            presenter->setMuted(*s.set);
        EXPECT_EQ(presenter->isMuted(), s.muted) << "mode " << s.mode;
    }
    // The camera's mute event for playback lands there even in live view.
    presenter->setPlayMode(1);
    std::vector<bool> heard;
    presenter->setMuteStateObserver([&](bool m) { heard.push_back(m); });
    presenter->camera_didReceiveMuteState_playMode(*presenter->camera(), true, 2);
    EXPECT_TRUE(presenter->mutedForPlayback());
    EXPECT_TRUE(presenter->mutedForLive());
    EXPECT_EQ(heard, (std::vector<bool> { true }));
}

TEST_F(CameraPresenterRulesTest, ZoomStaysBetweenOneAndThreeAndPanStaysInsideThePicture)
{
    presenter->videoView()->setFrame({ 0, 0, 320, 180 });
    presenter->scaleVideoView(10, { 0, 0 });
    EXPECT_DOUBLE_EQ(presenter->videoViewScaled(), 3.0);
    // Centred: half the growth each way.
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().x, -320.0);
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().y, -180.0);
    presenter->translateVideoView({ -5000, 5000 });
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().x, 320.0 - 320.0 * 3);
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().y, 0.0);
    presenter->scaleVideoView(2.0 / 3.0, { 0, 0 });
    EXPECT_DOUBLE_EQ(presenter->videoViewScaled(), 2.0);
    presenter->scaleVideoView(0.1, { 0, 0 });
    EXPECT_DOUBLE_EQ(presenter->videoViewScaled(), 1.0);
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().x, 0.0);
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().y, 0.0);
    presenter->translateVideoView({ -10, -10 });
    EXPECT_DOUBLE_EQ(presenter->videoViewOffset().x, 0.0);
}

TEST_F(CameraPresenterRulesTest, DeviceRecordAndPointsAnswerTheReaders)
{
    EXPECT_EQ(presenter->naviTitle(), "Garden");
    EXPECT_TRUE(presenter->isSupportSleep());
    EXPECT_FALSE(presenter->isSleep());
    EXPECT_TRUE(presenter->isSupportPTZ());
    EXPECT_TRUE(presenter->isSupportFocusPoint());
    EXPECT_FALSE(presenter->isSupportCruise());
    EXPECT_FALSE(presenter->isSupportZoomIn());
    EXPECT_TRUE(presenter->couldOperateFocusPoint());
    EXPECT_EQ(presenter->cruiseState(), 2);
    // A camera without the motor point writes nothing and answers nothing.
    auto cache = JVHomeCacheService::sharedInstance();
    Value json = devicekit::deviceJSON("rules_fixed");
    json.set("schema", cameralive::ptzSchema().toJSON());
    json.set("dps", Value::dict({ { "105", true } }));
    cache->updateDeviceList({ cache->getDeviceInfoWithDevId(kCamera), JarvoSmartDeviceModel::fromJSON(json) }, 1);
    cache->drain();
    auto fixed = JVCameraPresenter::initWithDevid("rules_fixed");
    EXPECT_TRUE(fixed->isSleep());
    int successes = 0, failures = 0;
    fixed->startPTZ(1, [&](const Value&) { ++successes; }, [&](const NSError&) { ++failures; });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 0) << "no motor: no block, nothing written";
    EXPECT_EQ(fixed->dpManager()->pendingCount(), 0u);
    // Deleting nothing writes nothing and answers at once.
    std::optional<std::optional<NSError>> deleted;
    fixed->deleteFocusPoints({}, [&](const std::optional<NSError>& e) { deleted = e; });
    ASSERT_TRUE(deleted.has_value());
    EXPECT_FALSE(deleted->has_value());
    fixed->destoryCamera();
}

TEST_F(CameraPresenterRulesTest, PlaybackPathsThatEndBeforeTheCamera)
{
    presenter->setPlayMode(2);
    // Nothing recorded that day: "no data", no start.
    int completes = 0;
    presenter->startPlayback([&](const std::optional<NSError>&) { ++completes; });
    EXPECT_EQ(playbacks, (std::vector<unsigned> { 2 }));
    // A stop while idle stays idle and tells nobody.
    presenter->setPlaybackState(0);
    playbacks.clear();
    presenter->stopPlayback();
    EXPECT_TRUE(playbacks.empty());
    // The same date chosen again loads nothing.
    auto& data = presenter->playbackData();
    presenter->changeDate(data.year(), data.month(), data.day());
    EXPECT_TRUE(playbacks.empty());
    // The loaded month's days, whatever year and month are asked.
    data.setPlaybackDays({ 4, 17 });
    EXPECT_TRUE(presenter->containsDate(1999, 2, 17));
    EXPECT_FALSE(presenter->containsDate(data.year(), data.month(), 5));
    presenter->setPlaybackTime(-5);
    EXPECT_EQ(presenter->timeLineInterval(), 0);
    presenter->setPlaybackTime(data.currentDayStartTime() + 90);
    EXPECT_EQ(presenter->timeLineInterval(), 90);

    // A camera that is not connected: the start fails and the caller hears
    // it; the state is ready again without the observer, which would
    // start again on hearing "ready".
    data.setTimeSlices({ { 1000, 2000 }, { 3000, 4000 } });
    playbacks.clear();
    std::optional<std::optional<NSError>> started;
    presenter->startPlayback([&](const std::optional<NSError>& e) { started = e; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return started.has_value(); }, 10));
    EXPECT_TRUE(started->has_value());
    EXPECT_EQ(playbacks, (std::vector<unsigned> { 1 }));
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateReady);
    ASSERT_TRUE(presenter->currentTimeSlice());
    EXPECT_EQ(presenter->currentTimeSlice()->startTime, 1000);

    // A month whose days cannot be read holds none: 1, 6, then 2.
    playbacks.clear();
    presenter->getPlaybackData();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !playbacks.empty() && playbacks.back() == 2; }, 10));
    EXPECT_EQ(playbacks, (std::vector<unsigned> { 1, 6, 2 }));
    EXPECT_TRUE(presenter->playbackTimeSlices().empty());

    // A slice answer after the page left is dropped without its block.
    presenter->resetPlayback();
    EXPECT_EQ(presenter->playMode(), 0u);
    bool answered = false;
    presenter->getPlaybackTimeSlicesWithYear(2026, 12, 1, [&](const std::optional<NSError>&) { answered = true; });
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(answered);
    EXPECT_EQ(completes, 0);
}

// The kit can end a card's playback without a status: nothing says where in
// the slice it stopped, so the playback is finished wherever the play
// position is, with no step to the next slice.
TEST_F(CameraPresenterRulesTest, APlaybackEndWithoutAStatusFinishesWhereverThePositionIs)
{
    presenter->setPlayMode(2);
    presenter->playbackData().setTimeSlices({ { 1000, 2000 }, { 3000, 4000 } });
    for (std::int64_t at : { 1500, 2000, 2500 }) {
        SCOPED_TRACE(at);
        presenter->setPlaybackState(JVCameraPlaybackStatePlaying);
        presenter->setPlaybackTime(at);
        playbacks.clear();
        presenter->cameraPlaybackDidFinished(*presenter->camera());
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(playbacks, (std::vector<unsigned> { 7 }));
        EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateFinished);
        EXPECT_EQ(presenter->playbackTime(), at);
        EXPECT_FALSE(presenter->currentTimeSlice()) << "no slice was started";
    }
}

TEST_F(CameraPresenterRulesTest, TheLivePicturesLateFirstFrameIsNotTakenForTheCardsPlayback)
{
    // The card's page took the link over and loads; no playback has begun.
    ASSERT_TRUE(presenter->camera());
    presenter->setPlayMode(2);
    presenter->setPlaybackState(JVCameraPlaybackStateLoading);
    presenter->playbackData().setTimeSlices({ { 1000, 2000 }, { 3000, 4000 } });
    playbacks.clear();
    presenter->camera_didReceiveFirstFrame(*presenter->camera(),
        UIImage::imageWithPixels(8, 4, std::vector<std::uint32_t>(8 * 4, 0xFF445566)));
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateLoading);
    EXPECT_TRUE(playbacks.empty());
    // Nor does a live frame in its wake say where the recording plays.
    JarvoSmartVideoFrameInfo live;
    live.timeSeconds = 4000;
    presenter->camera_didReceiveVideoFrame(*presenter->camera(), nullptr, live);
    EXPECT_EQ(presenter->playbackTime(), 0);
}

TEST_F(CameraPresenterRulesTest, SteppingPastTheLastDayOfDecemberAsksJanuary)
{
    presenter->setPlayMode(2);
    auto& data = presenter->playbackData();
    data.setYear(2026);
    data.setMonth(12);
    data.setDay(28);
    data.setPlaybackDays({ 3, 28 });
    presenter->getNextDayTimeSlices();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !playbacks.empty() && playbacks.back() == 2; }, 10));
    EXPECT_EQ(presenter->playbackData().year(), 2027);
    EXPECT_EQ(presenter->playbackData().month(), 1);
    presenter->playbackData().setDay(3);
    presenter->playbackData().setPlaybackDays({ 3 });
    presenter->getPreviousDayTimeSlices();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return presenter->playbackData().month() == 12; }, 10));
    EXPECT_EQ(presenter->playbackData().year(), 2026);
}
