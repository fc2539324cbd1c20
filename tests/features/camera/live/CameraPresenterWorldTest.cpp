// The presenter against camsim and the local cloud: connect and live view
// to the first frame and the cover picture, the wanted mute set right once
// the picture starts, the PTZ pad and the zoom moving the filmed pose that
// the band shows, memory points added, listed, renamed, visited and
// deleted, privacy on and off, SD playback that plays on into the next
// slice but not past the day's last, the firmware's main module, and the
// cruise written point by point.

#include "features/camera/live/cruise/JVCameraCruiseWindow.h"
#include "features/camera/live/cruise/JVCameraCruiseWriter.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/support/TestSupport.h"

namespace {

// Reads the band of each raw frame the presenter passes on.
class FrameReader : public JVCameraPresenterDelegate {
public:
    std::optional<TimeCode> last;
    int frames { 0 };
    std::vector<std::string> reports;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&) override
    {
        ++frames;
        if (sample && sample->imageBuffer())
            if (auto code = readTimeCode(*sample->imageBuffer()))
                last = code;
    }
    void cameraDPDidUpdate(JarvoSmartCameraDPManager&, const Value& dps) override { reports.push_back(dps.toJSON()); }
};

// The answer lives apart from the test's frame: an answer that comes after a
// failed assertion ended the test lands there, not on a dead stack.
struct Done {
    std::shared_ptr<std::optional<std::optional<NSError>>> answer = std::make_shared<std::optional<std::optional<NSError>>>();
    std::optional<std::optional<NSError>>& result = *answer;
    Done() = default;
    Done(const Done&) = delete;
    JVCameraPresenter::Complete block()
    {
        return [answer = answer](const std::optional<NSError>& e) { *answer = e; };
    }
    bool ok() const { return result && !result->has_value(); }
};

class CameraPresenterWorldTest : public CameraLiveWorldFixture {
protected:
    void live()
    {
        ASSERT_NO_FATAL_FAILURE(openConnected());
        presenter->setCameraPresenterDelegate(reader);
        host = std::make_shared<UIView>(CGRect { 0, 0, 320, 180 });
        presenter->showVideoInView(host);
        Done started;
        presenter->startLive(started.block());
        ASSERT_TRUE(until([&] { return started.result.has_value(); }));
        ASSERT_TRUE(started.ok()) << started.result->value().description();
        ASSERT_TRUE(until([&] { return reader->last.has_value(); })) << reader->frames << " frames";
    }
    // The card's newest day with recordings, ready to play (camsim's card:
    // three spans a day on the days it records).
    void openRecordedDay()
    {
        presenter->getPlaybackData();
        ASSERT_TRUE(until([&] { return presenter->playbackState() == JVCameraPlaybackStateReady
                                    || presenter->playbackState() == JVCameraPlaybackStateNoData; }));
        if (presenter->playbackState() == JVCameraPlaybackStateNoData) {
            presenter->getPreviousDayTimeSlices();
            ASSERT_TRUE(until([&] { return presenter->playbackState() == JVCameraPlaybackStateReady; }));
        }
    }
    // The playback starts camsim has been asked for.
    long playbackStarts()
    {
        long n = 0;
        for (const auto& r : camsim->reports("request"))
            n += r["op"].stringValue() == "playback.start";
        return n;
    }
    // Waits until the band shows what `holds` wants.
    bool bandShows(const std::function<bool(const TimeCode&)>& holds)
    {
        return until([&] { return reader->last && holds(*reader->last); });
    }

    std::shared_ptr<FrameReader> reader = std::make_shared<FrameReader>();
    std::shared_ptr<UIView> host;
};

} // namespace

TEST_F(CameraPresenterWorldTest, ConnectsStreamsAndKeepsTheFirstFrameAsCover)
{
    ASSERT_NO_FATAL_FAILURE(live());
    EXPECT_EQ(connects, (std::vector<unsigned> { 0, 1, 3 }));
    EXPECT_EQ(host->subviews().front(), presenter->videoView());
    EXPECT_EQ(presenter->naviTitle(), "Garden PTZ camera");
    EXPECT_TRUE(presenter->isSupportPTZ());
    EXPECT_TRUE(until([&] { return JVCameraPanelUtil::snapShootForDeivice(kCamera) != nullptr; }));
    // A disconnect is heard as 4.
    presenter->disConnect();
    EXPECT_EQ(connects.back(), 4u);
}

TEST_F(CameraPresenterWorldTest, ThePadTurnsTheCameraAndTheZoomScalesIt)
{
    ASSERT_NO_FATAL_FAILURE(live());
    int pan0 = reader->last->pan;
    std::optional<Value> reported;
    presenter->startPTZ(1, [&](const Value& v) { reported = v; }, [&](const NSError& e) { ADD_FAILURE() << e.description(); });
    ASSERT_TRUE(until([&] { return reported.has_value(); }));
    EXPECT_EQ(reported->stringValue(), "2");
    ASSERT_TRUE(bandShows([&](const TimeCode& c) { return c.pan >= pan0 + 10; })) << reader->last->pan;
    presenter->stopPTZ();
    ASSERT_TRUE(until([&] { return !ptz()["moving"].boolValue(); }));
    int stopped = int(ptz()["pan"].intValue());
    EXPECT_GT(stopped, pan0);
    ASSERT_TRUE(bandShows([&](const TimeCode& c) { return c.pan == stopped; }));

    // Left goes back the other way; the band follows.
    reported.reset();
    presenter->startPTZ(2, [&](const Value& v) { reported = v; }, nullptr);
    ASSERT_TRUE(until([&] { return reported.has_value(); }));
    EXPECT_EQ(reported->stringValue(), "6");
    ASSERT_TRUE(bandShows([&](const TimeCode& c) { return c.pan < stopped; }));
    presenter->stopPTZ();

    std::optional<Value> zoomed;
    presenter->startZoomInOrZoomOutWithType(true, [&](const Value& v) { zoomed = v; }, nullptr);
    ASSERT_TRUE(until([&] { return zoomed.has_value(); }));
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.zoom >= 2; }));
    std::optional<Value> halted;
    presenter->stopZoomInOrOutWithSuccess([&](const Value& v) { halted = v; }, nullptr);
    ASSERT_TRUE(until([&] { return halted.has_value(); }));
    EXPECT_FALSE(ptz()["moving"].boolValue());
}

TEST_F(CameraPresenterWorldTest, MemoryPointsAreAddedListedRenamedVisitedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(live());
    int focusPosts = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kJVCameraFocusChangedNotification,
        [&](const NSNotification&) { ++focusPosts; });

    camsim->control(kCamera, Value::dict({ { "pan", 45 }, { "tilt", -20 }, { "zoom", 2 } }));
    Done added;
    presenter->addFocusPointWithName("Gate", added.block());
    ASSERT_TRUE(until([&] { return added.result.has_value(); }));
    ASSERT_TRUE(added.ok()) << added.result->value().description();
    EXPECT_EQ(focusPosts, 1);
    Value stored = ptz()["points"];
    ASSERT_EQ(stored.count(), 1u);
    EXPECT_EQ(stored[0]["name"].stringValue(), "Gate");
    EXPECT_EQ(stored[0]["pan"].intValue(), 45);
    // The cloud heard the camera's answer; a point of another day is there too.
    ASSERT_TRUE(until([&] {
        for (const auto& [id, point] : cloud.store().documents(CloudMemoryPointCalls::kPoints))
            if (point["mpId"].stringValue() == stored[0]["mpId"].stringValue())
                return true;
        return false;
    }));
    ASSERT_TRUE(CloudMemoryPointCalls::recordPoint(cloud.store(), kCamera, "10", "Shed"));

    std::optional<std::vector<JVCameraFocusPointModel>> points;
    auto list = [&] {
        points.reset();
        presenter->requestFocusPoints([&](const std::vector<JVCameraFocusPointModel>& p) { points = p; },
            [&](const NSError& e) { ADD_FAILURE() << e.description(); points.emplace(); });
        return until([&] { return points.has_value(); });
    };
    ASSERT_TRUE(list());
    ASSERT_EQ(points->size(), 2u);
    EXPECT_EQ((*points)[0].mpId, "1");
    EXPECT_EQ((*points)[1].mpId, "10");

    auto gate = std::make_shared<JVCameraFocusPointModel>((*points)[0]);
    Done renamed;
    presenter->changeFocusPoint(gate, "Front gate", renamed.block());
    ASSERT_TRUE(until([&] { return renamed.result.has_value(); }));
    ASSERT_TRUE(renamed.ok());
    EXPECT_EQ(gate->name, "Front gate");
    ASSERT_TRUE(list());
    EXPECT_EQ((*points)[0].name, "Front gate");
    // A blank name is the cloud's to refuse, with its reason.
    Done blank;
    presenter->changeFocusPoint(gate, "  ", blank.block());
    ASSERT_TRUE(until([&] { return blank.result.has_value(); }));
    EXPECT_TRUE(blank.result->has_value());
    EXPECT_EQ(gate->name, "Front gate");

    camsim->control(kCamera, Value::dict({ { "pan", -100 }, { "tilt", 10 }, { "zoom", 1 } }));
    Done visited;
    presenter->focusOnPoint(*gate, visited.block());
    ASSERT_TRUE(until([&] { return visited.result.has_value(); }));
    EXPECT_TRUE(visited.ok());
    ASSERT_TRUE(bandShows([](const TimeCode& c) { return c.pan == 45 && c.tilt == -20 && c.zoom == 2; }));

    // A point the camera does not hold is refused with the camera's code.
    JVCameraFocusPointModel shed = (*points)[1];
    Done gone;
    presenter->deleteFocusPoints({ *gate }, gone.block());
    ASSERT_TRUE(until([&] { return gone.result.has_value(); }));
    EXPECT_TRUE(gone.ok());
    EXPECT_EQ(ptz()["points"].count(), 0u);
    ASSERT_TRUE(until([&] { return list() && points->size() == 1; }));
    EXPECT_EQ((*points)[0].mpId, "10");
    Done refused;
    presenter->deleteFocusPoints({ shed }, refused.block());
    ASSERT_TRUE(until([&] { return refused.result.has_value(); }));
    ASSERT_TRUE(refused.result->has_value());
    EXPECT_EQ(refused.result->value().code(), 10004);
}

TEST_F(CameraPresenterWorldTest, PrivacyDisconnectsAndBlanksThenWakes)
{
    ASSERT_NO_FATAL_FAILURE(live());
    connects.clear();
    Done asleep;
    presenter->enableSleep(true, asleep.block());
    ASSERT_TRUE(until([&] { return asleep.result.has_value(); }));
    EXPECT_TRUE(asleep.ok());
    EXPECT_EQ(connects, (std::vector<unsigned> { 4 }));
    EXPECT_TRUE(presenter->isSleep());
    EXPECT_TRUE(ptz()["private"].boolValue());
    // The covered lens refuses a viewer.
    presenter->connect();
    ASSERT_TRUE(until([&] { return presenter->connectState() != JVCameraConnectStateConnecting; }));
    EXPECT_EQ(presenter->connectState(), JVCameraConnectStateFailed);

    Done awake;
    presenter->enableSleep(false, awake.block());
    ASSERT_TRUE(until([&] { return awake.result.has_value(); }));
    EXPECT_TRUE(awake.ok());
    EXPECT_EQ(presenter->connectState(), JVCameraConnectStateWoken);
    EXPECT_FALSE(ptz()["private"].boolValue());
    presenter->connect();
    ASSERT_TRUE(until([&] { return presenter->connectState() == JVCameraConnectStateConnected; }));
    reader->last.reset();
    Done started;
    presenter->startLive(started.block());
    // The answer can follow the first picture; it must come before `started` goes.
    ASSERT_TRUE(until([&] { return reader->last.has_value() && started.result.has_value(); }));
    EXPECT_TRUE(started.ok()) << started.result->value().description();
}

TEST_F(CameraPresenterWorldTest, PlaybackPlaysOnIntoTheNextSlice)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    presenter->setCameraPresenterDelegate(reader);
    presenter->setPlayMode(2);
    std::vector<unsigned> states;
    presenter->setPlaybackStateObserver([&](unsigned s) { states.push_back(s); });
    ASSERT_NO_FATAL_FAILURE(openRecordedDay());
    auto slices = presenter->playbackTimeSlices();
    ASSERT_GE(slices.size(), 2u);
    EXPECT_EQ(states.front(), 0u);
    EXPECT_EQ(states.back(), 3u);

    // Two seconds before the first span ends.
    Done started;
    presenter->timeLineSeekAtTimeInterval(slices[0].stopTime - 2 - presenter->playbackData().currentDayStartTime(),
        slices[0], started.block());
    ASSERT_TRUE(until([&] { return started.result.has_value(); }));
    ASSERT_TRUE(started.ok()) << started.result->value().description();
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
    ASSERT_TRUE(until([&] { return presenter->currentTimeSlice() && *presenter->currentTimeSlice() == slices[1]; }));
    // The picture and the presenter's time (which follows the frames and the
    // first slice's end, each on its own road) both reach the next slice.
    ASSERT_TRUE(until([&] {
        return presenter->playbackState() == JVCameraPlaybackStatePlaying && reader->last
            && std::int64_t(reader->last->timeMs / 1000) >= slices[1].startTime
            && presenter->playbackTime() >= slices[1].startTime;
    })) << presenter->playbackTime() << " against " << slices[1].startTime;

    Done paused;
    presenter->pausePlayback(paused.block());
    ASSERT_TRUE(until([&] { return paused.result.has_value(); }));
    EXPECT_TRUE(paused.ok());
    EXPECT_TRUE(presenter->isPlaybackPaused());
    Done resumed;
    presenter->resumePlayback(resumed.block());
    ASSERT_TRUE(until([&] { return resumed.result.has_value(); }));
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
    presenter->stopPlayback();
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateStopped);
}

TEST_F(CameraPresenterWorldTest, TheCruiseIsWrittenAndAFailedWriteIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    auto dp = presenter->dpManager();
    auto current = [&] { return JVCameraCruiseWindow::fromDPValue(dp->valueForDP("177")); };
    auto mode = [&] { return JVCameraCruiseTimeMode::fromDPValue(dp->valueForDP("176")); };
    using Failures = std::vector<JVCameraCruiseWriter::Failure>;
    auto run = [&](std::int64_t chosen, const JVCameraCruiseWindow& window) {
        auto plan = JVCameraCruiseTimeMode::writes(mode(), current(), chosen, window);
        EXPECT_TRUE(plan.has_value());
        std::optional<Failures> ran;
        JVCameraCruiseWriter::run(dp, plan.value_or(std::vector<std::pair<std::string, Value>> {}),
            [&](const Failures& failed) { ran = failed; });
        EXPECT_TRUE(until([&] { return ran.has_value(); }));
        return ran.value_or(Failures {});
    };
    JVCameraCruiseWindow night { "22:00", "06:00" }, day { "08:00", "18:30" };
    Failures first = run(1, night);
    ASSERT_TRUE(first.empty()) << first[0].error.description();
    EXPECT_EQ(current(), night);
    EXPECT_EQ(mode(), 1);
    Failures allDay = run(0, night);
    ASSERT_TRUE(allDay.empty());
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(current(), night) << "all day keeps the old window";
    Failures same = run(0, day);
    ASSERT_TRUE(same.empty()) << "all day again writes nothing";

    // The camera stops hearing the mode: the window goes, the mode's write fails and is named.
    camsim->control(kCamera, Value::dict({ { "deafPoints", Value::array({ "176" }) } }));
    ASSERT_NO_FATAL_FAILURE(holdClock());
    auto plan = JVCameraCruiseTimeMode::writes(mode(), current(), 1, day);
    ASSERT_TRUE(plan.has_value());
    std::optional<Failures> ran;
    JVCameraCruiseWriter::run(dp, *plan, [&](const Failures& failed) { ran = failed; });
    ASSERT_NO_FATAL_FAILURE(timeOut(*dp, "176"));
    ASSERT_TRUE(ran.has_value()) << "answered once the mode's write timed out";
    Failures failed = *ran;
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].dp, "176");
    EXPECT_EQ(failed[0].error.code(), JarvoSmartCameraDPErrorTimeout);
    EXPECT_EQ(current(), day);
    EXPECT_EQ(mode(), 0);
}

// A start the camera refuses reaches the caller once and leaves the state
// ready without telling the observer, which would start again on "ready"
// (a camera that keeps refusing would be asked for ever).
TEST_F(CameraPresenterWorldTest, ARefusedPlaybackStartIsToldToTheCallerAndNotToTheObserver)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    presenter->setCameraPresenterDelegate(reader);
    presenter->setPlayMode(2);
    std::vector<unsigned> states;
    presenter->setPlaybackStateObserver([&](unsigned s) { states.push_back(s); });
    ASSERT_NO_FATAL_FAILURE(openRecordedDay());
    const long before = playbackStarts();
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array({ "playback.start" }) } }));
    struct Allow {
        CamSimProcess* camsim;
        ~Allow() { camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } })); }
    } allow { camsim.get() };
    states.clear();
    Done refused;
    presenter->startPlayback(refused.block());
    ASSERT_TRUE(until([&] { return refused.result.has_value(); }));
    ASSERT_TRUE(refused.result->has_value()) << "the caller hears of the refusal";
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateReady);
    EXPECT_EQ(states, std::vector<unsigned> { JVCameraPlaybackStateLoading }) << "the observer hears no second \"ready\"";
    ASSERT_TRUE(camsim->pump([&] { return playbackStarts() > before; }));
    testsupport::settleWork();
    EXPECT_EQ(playbackStarts(), before + 1) << "asked once";

    // Let again, the same start plays.
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } }));
    Done again;
    presenter->startPlayback(again.block());
    ASSERT_TRUE(until([&] { return again.result.has_value(); }));
    EXPECT_TRUE(again.ok()) << again.result->value().description();
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
    presenter->stopPlayback();
}

// A playback's start carries the camera object's own mute state again, and
// its report can come before the start's answer; the wanted state of
// playback is what the camera is given once the playback plays.
TEST_F(CameraPresenterWorldTest, APlaybacksWantedMuteOutlivesTheCamerasOwnReportAsItStarts)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    presenter->setPlayMode(2);
    ASSERT_NO_FATAL_FAILURE(openRecordedDay());
    int muteReports = 0;
    presenter->setMuteStateObserver([&](bool) { ++muteReports; });
    presenter->setMuted(false);
    camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } }));
    struct LetGo {
        CamSimProcess* camsim;
        ~LetGo() { camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } })); }
    } letGo { camsim.get() };
    Done started;
    presenter->startPlayback(started.block());
    ASSERT_TRUE(until([&] { return !camsim->reports("held").empty() && muteReports > 0; }))
        << "the start waits at the camera and the camera object's own report is in";
    EXPECT_FALSE(presenter->mutedForPlayback()) << "still the wanted state";
    camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return started.result.has_value(); }));
    ASSERT_TRUE(started.ok()) << started.result->value().description();
    auto audioOn = [&] {
        auto reports = camsim->reports("audio");
        return !reports.empty() && reports.back()["on"].boolValue();
    };
    ASSERT_TRUE(until([&] { return audioOn() && !presenter->camera()->isMuted(); })) << "the camera sends its sound";
    EXPECT_FALSE(presenter->mutedForPlayback());
    presenter->stopPlayback();
}

// A playback end without a status, as the streaming side reports it to the
// camera object, clears the picture (its zoom goes back to the whole frame)
// and finishes the playback.
TEST_F(CameraPresenterWorldTest, AnEndWithoutAStatusClearsThePictureAndFinishes)
{
    ASSERT_NO_FATAL_FAILURE(live());
    ASSERT_TRUE(presenter->camera()->camera());
    auto* view = dynamic_cast<JarvoSmartEAGLView*>(presenter->camera()->camera()->videoView().get());
    ASSERT_NE(view, nullptr);
    presenter->scaleVideoView(3, { 0, 0 });
    ASSERT_FLOAT_EQ(view->scaled(), 3.0f);
    std::vector<unsigned> states;
    presenter->setPlaybackStateObserver([&](unsigned s) { states.push_back(s); });
    states.clear(); // the observer first hears the state as it is
    presenter->camera()->cameraPlaybackDidFinished(*presenter->camera()->camera());
    NSRunLoop::runUntilIdle();
    presenter->setPlaybackStateObserver(nullptr);
    EXPECT_EQ(states, (std::vector<unsigned> { 7 }));
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStateFinished);
    EXPECT_FLOAT_EQ(view->scaled(), 1.0f) << "the picture was cleared";
    EXPECT_FLOAT_EQ(view->offset().x, 0.0f);
    EXPECT_FLOAT_EQ(view->offset().y, 0.0f);
}

namespace {

// The finishes the camera object tells its observers of.
class FinishListener : public JarvoSmartCameraObserver {
public:
    std::vector<std::int64_t> statuses;
    void camera_playbackDidFinishedWithStatus(JarvoSmartCamera&, std::int64_t status) override { statuses.push_back(status); }
};

} // namespace

// A start at a position inside the day's last slice plays there; when the
// camera reaches that slice's stop the presenter stays on it, playing, and
// asks for nothing more, though later days have recordings.
TEST_F(CameraPresenterWorldTest, ADaysLastSliceStaysOnItsDayWhenItEnds)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    presenter->setCameraPresenterDelegate(reader);
    presenter->setPlayMode(2);
    auto finishes = std::make_shared<FinishListener>();
    presenter->camera()->addObserver(finishes);
    ASSERT_NO_FATAL_FAILURE(openRecordedDay());
    const auto day = presenter->playbackData().day();
    auto slices = presenter->playbackTimeSlices();
    ASSERT_GE(slices.size(), 2u);
    const JVCameraTimeSliceModel last = slices.back();
    const long before = playbackStarts();

    presenter->setPlaybackTime(last.stopTime - 2);
    Done started;
    presenter->startPlayback(started.block());
    ASSERT_TRUE(until([&] { return started.result.has_value(); }));
    ASSERT_TRUE(started.ok()) << started.result->value().description();
    ASSERT_TRUE(presenter->currentTimeSlice());
    EXPECT_EQ(*presenter->currentTimeSlice(), last) << "the slice that holds the position";
    ASSERT_TRUE(until([&] { return reader->last.has_value(); }));
    const std::int64_t firstShown = std::int64_t(reader->last->timeMs / 1000);
    EXPECT_GE(firstShown, last.stopTime - 2) << "played from the position, not the slice's start";
    EXPECT_LE(firstShown, last.stopTime);

    ASSERT_TRUE(until([&] { return !finishes->statuses.empty(); })) << "the camera reaches the slice's stop";
    EXPECT_EQ(finishes->statuses, std::vector<std::int64_t> { kPlaybackReachedStop });
    ASSERT_TRUE(camsim->pump([&] { return playbackStarts() > before; }));
    testsupport::settleWork();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(playbackStarts(), before + 1) << "nothing is asked after the last slice";
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying) << "it stays playing";
    EXPECT_EQ(presenter->playbackTime(), last.stopTime);
    EXPECT_EQ(presenter->playbackData().day(), day);
    EXPECT_EQ(*presenter->currentTimeSlice(), last);
    EXPECT_EQ(presenter->playbackTimeSlices().size(), slices.size());
    presenter->camera()->removeObserver(finishes);
    presenter->stopPlayback();
}

// The wanted mute of live view is set on the camera once the picture
// starts; the start is told at once, and a camera that refuses the change
// leaves its own state as the wanted one.
TEST_F(CameraPresenterWorldTest, TheWantedMuteIsSetOnceThePictureStartsOrTakesTheCamerasOwn)
{
    ASSERT_NO_FATAL_FAILURE(openConnected());
    presenter->setCameraPresenterDelegate(reader);
    host = std::make_shared<UIView>(CGRect { 0, 0, 320, 180 });
    presenter->showVideoInView(host);
    auto audioOn = [&] {
        auto reports = camsim->reports("audio");
        return !reports.empty() && reports.back()["on"].boolValue();
    };
    int muteReports = 0;
    presenter->setMuteStateObserver([&](bool) { ++muteReports; });
    const struct {
        const char* name;
        bool refused;
        // The camera object's own mute report, sent as the picture starts,
        // comes before the start's answer: it is the camera's old state and
        // must not replace the wanted one.
        bool ownReportFirst;
        bool wantedAfter;
    } cases[] = {
        { "the camera refuses", true, false, true },
        { "the camera takes it", false, false, false },
        { "the camera takes it after its own report", false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camsim->control(kCamera, Value::dict({ { "refuseOps", c.refused ? Value::array({ "audio" }) : Value::array() } }));
        ASSERT_TRUE(presenter->camera()->isMuted()) << "the camera starts muted";
        presenter->setMuted(false);
        reader->last.reset();
        if (c.ownReportFirst)
            camsim->control(kCamera, Value::dict({ { "holdAnswers", "preview.start" } }));
        const int reportsBefore = muteReports;
        Done started;
        presenter->startLive(started.block());
        if (c.ownReportFirst) {
            ASSERT_TRUE(until([&] { return !camsim->reports("held").empty() && muteReports > reportsBefore; }))
                << "the start waits at the camera and the camera object's own report is in";
            EXPECT_FALSE(presenter->mutedForLive()) << "still the wanted state";
            camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } }));
        }
        ASSERT_TRUE(until([&] { return started.result.has_value(); }));
        EXPECT_TRUE(started.ok()) << "a refused mute change does not fail the start";
        ASSERT_TRUE(until([&] { return reader->last.has_value(); }));
        if (c.refused) {
            ASSERT_TRUE(until([&] { return presenter->mutedForLive(); })) << "the camera's own state is wanted now";
            EXPECT_TRUE(presenter->camera()->isMuted());
            EXPECT_FALSE(audioOn());
        } else {
            ASSERT_TRUE(until([&] { return audioOn() && !presenter->camera()->isMuted() && !presenter->mutedForLive(); }))
                << "the camera sends its sound";
        }
        EXPECT_EQ(presenter->mutedForLive(), c.wantedAfter);
        if (!c.wantedAfter) {
            // The next case starts from a muted camera again.
            Done muted;
            presenter->enableMuted(true, muted.block());
            ASSERT_TRUE(until([&] { return muted.result.has_value(); }));
            ASSERT_TRUE(muted.ok());
        }
        presenter->stopLive();
    }
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } }));
}

// The firmware record is the first module of type 0, the main one; a
// device offered none of that type has none.
TEST_F(CameraPresenterWorldTest, TheFirmwareIsTheFirstMainModule)
{
    presenter = JVCameraPresenter::initWithDevid(kCamera);
    auto module = [](std::int64_t type, const char* version) {
        return Value::dict({ { "type", type }, { "version", version }, { "currentVersion", "1.0.0" }, { "upgradeStatus", 1 },
            { "desc", std::string("module ") + version } });
    };
    const struct {
        const char* name;
        Value modules;
        std::optional<std::string> version;
    } cases[] = {
        { "main after another", Value::array({ module(1, "1.5.0"), module(0, "2.0.0"), module(0, "3.0.0") }), "2.0.0" },
        { "no main", Value::array({ module(1, "1.5.0"), module(9, "1.6.0") }), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cloud.firmware().offerFirmware(kCamera, c.modules);
        std::optional<std::optional<JarvoSmartFirmwareUpgradeModel>> found;
        std::optional<NSError> failed;
        presenter->getFirmwareUpgradeInfo([&](const std::optional<JarvoSmartFirmwareUpgradeModel>& m) { found = m; },
            [&](const NSError& e) { failed = e; });
        ASSERT_TRUE(until([&] { return found.has_value() || failed.has_value(); }));
        ASSERT_FALSE(failed) << failed->description();
        ASSERT_EQ(found->has_value(), c.version.has_value());
        if (c.version) {
            EXPECT_EQ((*found)->type, 0);
            EXPECT_EQ((*found)->version, *c.version);
        }
    }
}
