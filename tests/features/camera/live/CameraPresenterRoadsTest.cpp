// The presenter's roads that need no camera on the line: a second connect
// while the first is still on its way, the definition the camera reports
// kept for the next preview, a station's channel that has no card of its
// own, the play position that moves to the day's next slice but not past
// its last, the finish statuses, pause and resume the camera refuses, and
// the slice a start picks for the play position.

#include <gtest/gtest.h>

#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

constexpr const char* kRoadsCamera = "roads_cam";
constexpr const char* kRoadsStation = "roads_station";
constexpr const char* kRoadsChannel = "roads_channel";

class CameraPresenterRoadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        devicekit::resetKit();
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s1" }, { "uid", "u1" } }), 0);
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        Value camera = devicekit::deviceJSON(kRoadsCamera);
        camera.set("schema", cameralive::ptzSchema().toJSON());
        Value dps = cameralive::ptzPoints();
        dps.set("110", 2);
        camera.set("dps", dps);
        camera.set("skills", Value::dict({ { "p2pType", 2 } }));
        Value station = devicekit::deviceJSON(kRoadsStation);
        station.set("schema", CloudCameraPoints::stationSchema().toJSON());
        station.set("dps", CloudCameraPoints::stationPoints());
        Value channel = devicekit::deviceJSON(kRoadsChannel);
        channel.set("schema", CloudCameraPoints::channelSchema().toJSON());
        Value channelDps = CloudCameraPoints::channelPoints(80);
        // The channel's own card point says "abnormal": it is not the card it plays.
        channelDps.set("110", 2);
        channel.set("dps", channelDps);
        channel.set("parentId", kRoadsStation);
        channel.set("skills", Value::dict({ { "p2pType", 2 } }));
        cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(camera), JarvoSmartDeviceModel::fromJSON(station),
                                    JarvoSmartDeviceModel::fromJSON(channel) },
            1);
        cache->drain();
        presenter = JVCameraPresenter::initWithDevid(kRoadsCamera);
        presenter->setConnectStateObserver([this](unsigned s) { connects.push_back(s); });
        presenter->setPlaybackStateObserver([this](unsigned s) { playbacks.push_back(s); });
        connects.clear();
        playbacks.clear();
    }
    void TearDown() override
    {
        JarvoSmartCamera::setConfigFetcher(nullptr);
        presenter->destoryCamera();
        presenter.reset();
        NSRunLoop::runUntilIdle();
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }
    static bool until(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 10); }

    std::shared_ptr<JVCameraPresenter> presenter;
    std::vector<unsigned> connects, playbacks;
};

using RoadsAnswer = std::shared_ptr<std::optional<std::optional<NSError>>>;
JVCameraPresenter::Complete roadsAnswerInto(const RoadsAnswer& answer)
{
    return [answer](const std::optional<NSError>& e) { *answer = e; };
}

} // namespace

TEST_F(CameraPresenterRoadsTest, ASecondConnectWhileTheFirstIsOnItsWayIsHeardAgainAndStartsNothing)
{
    int fetches = 0;
    std::function<void(const Result<Value>&)> held;
    JarvoSmartCamera::setConfigFetcher([&](const std::string&, const std::string&, auto done) {
        ++fetches;
        held = std::move(done);
    });
    presenter->connect();
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(presenter->camera()->isConnecting());
    EXPECT_EQ(connects, (std::vector<unsigned> { 1 }));
    // A page that came back asks again: it hears "connecting" although
    // nothing changed, and the camera is asked once.
    presenter->connect();
    presenter->connect();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(connects, (std::vector<unsigned> { 1, 1, 1 }));
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(presenter->connectState(), JVCameraConnectStateConnecting);

    // The one attempt's end is heard once.
    ASSERT_TRUE(held);
    held(std::unexpected(NSError::errorWithDomain("JarvoApiErrorDomain", 1500, "offline")));
    ASSERT_TRUE(until([&] { return connects.size() == 4; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(connects, (std::vector<unsigned> { 1, 1, 1, 2 }));
    EXPECT_EQ(fetches, 1);
}

TEST_F(CameraPresenterRoadsTest, TheReportedDefinitionIsKeptForTheNextPreview)
{
    auto& service = JarvoSmartCameraService::sharedService();
    const std::int64_t before = service.definitionForCamera(kRoadsCamera);
    std::vector<bool> heard;
    presenter->setDefinitionObserver([&](bool hd) { heard.push_back(hd); });
    const struct {
        bool hd;
        std::int64_t kept;
    } cases[] = { { true, 4 }, { false, 2 }, { true, 4 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hd ? "high" : "standard");
        presenter->camera_didReceiveDefinitionState(*presenter->camera(), c.hd);
        EXPECT_EQ(service.definitionForCamera(kRoadsCamera), c.kept);
        EXPECT_EQ(presenter->isHD(), c.hd);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), c.hd);
    }
    EXPECT_EQ(heard.size(), 3u);
    service.setDefinition_forCamera(before, kRoadsCamera);
}

// A station's channel plays the station's storage: it has no card manager
// of its own, whatever its own card point says, and a format has nothing
// to format but says it started.
TEST_F(CameraPresenterRoadsTest, AStationsChannelHasNoCardOfItsOwn)
{
    auto channel = JVCameraPresenter::initWithDevid(kRoadsChannel);
    const struct {
        const char* name;
        std::shared_ptr<JVCameraPresenter> presenter;
        unsigned cardState;
        bool storage;
        int completes; // a format's end: none for the channel
    } cases[] = {
        { "camera with its card", presenter, 2, false, 1 },
        { "station's channel", channel, 0, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.presenter->sdCardState(), c.cardState);
        EXPECT_EQ(c.presenter->existStorage(), c.storage);
        c.presenter->requestSDCardState();
        auto started = std::make_shared<int>(0), completes = std::make_shared<int>(0), progress = std::make_shared<int>(0);
        c.presenter->formatSDCardSuccess([started](const std::optional<NSError>&) { ++*started; },
            [progress](int) { ++*progress; }, [completes](const std::optional<NSError>&) { ++*completes; });
        EXPECT_EQ(*started, 1) << "started at once, before anything is sent";
        // The camera's format fails on a phone without a channel; the
        // channel's sends nothing, so nothing is left to end it.
        if (c.completes > 0) {
            ASSERT_TRUE(until([&] { return *completes >= c.completes; }));
        }
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(*completes, c.completes);
        EXPECT_EQ(*progress, 0);
        EXPECT_EQ(*started, 1);
    }
    channel->destoryCamera();
}

// The frames' time moves the play position; from a slice's stop it goes
// on to the day's next slice, but a day's last slice keeps its picture.
TEST_F(CameraPresenterRoadsTest, ThePlayPositionGoesOnToTheNextSliceButNotPastTheDaysLast)
{
    presenter->setPlayMode(2);
    auto& data = presenter->playbackData();
    // A later day has recordings too: the last slice still does not go there.
    data.setDay(1);
    data.setPlaybackDays({ 1, 2 });
    const JVCameraTimeSliceModel first { 1000, 2000 }, second { 3000, 4000 };
    data.setTimeSlices({ first, second });
    const struct {
        const char* name;
        JVCameraTimeSliceModel current;
        std::int64_t at;
        JVCameraTimeSliceModel next;
        bool starts;
    } cases[] = {
        { "inside the first", first, 1999, first, false },
        { "at the first's stop", first, 2000, second, true },
        { "past the first's stop", first, 2500, second, true },
        { "inside the last", second, 3999, second, false },
        { "at the last's stop", second, 4000, second, false },
        { "past the last's stop", second, 4500, second, false },
        { "a slice of another day", { 5000, 6000 }, 6000, { 5000, 6000 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->timeLineSeekAtTimeInterval(0, c.current, nullptr);
        NSRunLoop::runUntilIdle();
        presenter->setPlaybackState(JVCameraPlaybackStatePlaying);
        playbacks.clear();
        presenter->setPlaybackTime(c.at);
        presenter->autoPlayNextTimeslice();
        ASSERT_TRUE(presenter->currentTimeSlice());
        EXPECT_EQ(*presenter->currentTimeSlice(), c.next);
        EXPECT_EQ(!playbacks.empty(), c.starts) << "a start says \"loading\"";
        if (!c.starts) {
            EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
        }
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(presenter->playbackData().day(), 1);
        EXPECT_EQ(presenter->playbackTimeSlices().size(), 2u);
    }
}

// Status 1 is a slice played to its stop: the play position goes to the
// stop and on; any other status ends the playback.
TEST_F(CameraPresenterRoadsTest, AFinishWithStatusOneGoesOnAndAnyOtherEnds)
{
    presenter->setPlayMode(2);
    const JVCameraTimeSliceModel first { 1000, 2000 }, second { 3000, 4000 };
    presenter->playbackData().setTimeSlices({ first, second });
    const struct {
        const char* name;
        std::int64_t status, at;
        std::int64_t time;
        JVCameraTimeSliceModel current;
        std::vector<unsigned> states;
    } cases[] = {
        { "reached the stop", 1, 1990, 2000, second, { 1 } },
        { "reached the stop, the position outside the slice", 1, 2500, 2500, first, {} },
        { "ended otherwise", 0, 1990, 1990, first, { 7 } },
        { "lost", -8, 1990, 1990, first, { 7 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->timeLineSeekAtTimeInterval(0, first, nullptr);
        NSRunLoop::runUntilIdle();
        presenter->setPlaybackState(JVCameraPlaybackStatePlaying);
        presenter->setPlaybackTime(c.at);
        playbacks.clear();
        presenter->camera_playbackDidFinishedWithStatus(*presenter->camera(), c.status);
        EXPECT_EQ(presenter->playbackTime(), c.time);
        ASSERT_TRUE(presenter->currentTimeSlice());
        EXPECT_EQ(*presenter->currentTimeSlice(), c.current);
        EXPECT_EQ(playbacks, c.states);
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(CameraPresenterRoadsTest, APauseOrResumeTheCameraRefusesIsToldAndChangesNoState)
{
    presenter->setPlayMode(2);
    const struct {
        const char* name;
        unsigned state;
        std::function<void(JVCameraPresenter&, JVCameraPresenter::Complete)> ask;
    } cases[] = {
        { "pause", JVCameraPlaybackStatePlaying, [](JVCameraPresenter& p, auto done) { p.pausePlayback(done); } },
        { "resume", JVCameraPlaybackStatePaused, [](JVCameraPresenter& p, auto done) { p.resumePlayback(done); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        presenter->setPlaybackState(c.state);
        playbacks.clear();
        auto answer = std::make_shared<std::optional<std::optional<NSError>>>();
        c.ask(*presenter, roadsAnswerInto(answer));
        ASSERT_TRUE(until([&] { return answer->has_value(); }));
        EXPECT_TRUE(answer->value().has_value()) << "the camera's error reaches the caller";
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(presenter->playbackState(), c.state);
        EXPECT_TRUE(playbacks.empty());
    }
}

// A start picks the slice that holds the play position, both ends
// included, and the day's first slice for any other position.
TEST_F(CameraPresenterRoadsTest, AStartPlaysTheSliceThatHoldsThePlayPosition)
{
    presenter->setPlayMode(2);
    const JVCameraTimeSliceModel first { 1000, 2000 }, second { 3000, 4000 };
    presenter->playbackData().setTimeSlices({ first, second });
    const struct {
        std::int64_t at;
        JVCameraTimeSliceModel slice;
    } cases[] = {
        { 0, first }, { 1500, first }, { 2500, first }, { 3000, second }, { 3500, second }, { 4000, second }, { 4001, first },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        presenter->setPlaybackState(JVCameraPlaybackStateReady);
        presenter->setPlaybackTime(c.at);
        auto answer = std::make_shared<std::optional<std::optional<NSError>>>();
        presenter->startPlayback(roadsAnswerInto(answer));
        ASSERT_TRUE(presenter->currentTimeSlice());
        EXPECT_EQ(*presenter->currentTimeSlice(), c.slice);
        // Not connected: the camera refuses, and the caller hears it.
        ASSERT_TRUE(until([&] { return answer->has_value(); }));
        NSRunLoop::runUntilIdle();
    }
}
