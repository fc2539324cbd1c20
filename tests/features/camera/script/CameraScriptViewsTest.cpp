// The views script camera panels place, without a camera: the player's
// zoom and pan limits and its video source, the time line's periods in
// local time (a period past midnight ends at 24:00), which current times
// it takes, what a selection and a drag tell the panel, and the playback
// frames that move it, and the zoom phases it reads from the camera kit's
// bundle; the toast's time.

#include <gtest/gtest.h>

#include "features/camera/script/bridge/JVRCTCameraManager.h"
#include "features/camera/script/panel/JVRCTCameraPanelContext.h"
#include "features/camera/script/panel/JVRCTCameraPlayerView.h"
#include "features/camera/script/panel/JVRCTCameraTimeLineView.h"
#include "features/camera/script/panel/JVRCTCameraToastView.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVProgressHUD.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/script/ScriptRuntime.h"
#include "platform/script/ScriptViewManager.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/camera/kit/cloud/JarvoSmartCloudManager.h"
#include "tests/support/TestSupport.h"
#include "uikit/camera/timeline/JVCameraTimeLineView.h"

namespace {

// Pins what the views share across the process, so no test sees what another left behind: the main
// run loop, the default time zone and the panel context. The expected seconds of the day in the
// tests hold only under the zone set here.
class CameraScriptViewsTest : public ::testing::Test {
protected:
    // The zone is set before a test makes its first view, because day boundaries depend on it.
    // With UTC as the default, kMidnight would read as 23:00 of the day before.
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Europe/Berlin"));
        JVRCTCameraPanelContext::sharedInstance().reset();
    }
    // The context lets go of its time line and cloud camera first, then work still queued on the
    // run loop is run while the Berlin zone is in force. Only after that is the zone override
    // dropped.
    void TearDown() override
    {
        JVRCTCameraPanelContext::sharedInstance().reset();
        NSRunLoop::runUntilIdle();
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }
    // 2026-12-20 00:00 in Berlin (UTC+1), seconds since 1970.
    static constexpr double kMidnight = 1798239600;
};

} // namespace

// The steps run on one player and build on each other, so their order matters: each expected scale
// and offset is the state left by the steps before it.
TEST_F(CameraScriptViewsTest, PinchZoomStaysWithinOneAndThreeAndPanWithinTheZoomedPicture)
{
    auto player = UIView::make<JVRCTCameraPlayerView>();
    player->setFrame(CGRect::make(0, 0, 320, 180));
    player->layoutIfNeeded();
    struct Step {
        const char* what;
        double pinch;   // the change since the last pinch event; 0: a pan instead
        CGPoint pan;
        double scaled;
        CGPoint offset;
    };
    // The pan limit on each axis is the view's size times (scale - 1). At 3 that is 320 * 2 = 640
    // and 180 * 2 = 360, at 1 it is 0. Pinches multiply the scale and are then limited: 2 * 2 = 4
    // gives 3, and 3 * 0.1 = 0.3 gives 1. A pinch leaves the offset alone, so 640, -360 outlives
    // the return to 1 until the next pan applies the limit of 0.
    const Step steps[] = {
        { "a pan at factor 1 stays put", 0, { 40, 30 }, 1, { 0, 0 } },
        { "zoom in", 2, {}, 2, { 0, 0 } },
        { "beyond 3 stays at 3", 2, {}, 3, { 0, 0 } },
        { "a pan within the zoom", 0, { 100, -50 }, 3, { 100, -50 } },
        { "a pan beyond the zoomed width stops at it", 0, { 1000, -1000 }, 3, { 640, -360 } },
        { "below 1 stays at 1", 0.1, {}, 1, { 640, -360 } },
        { "a pan at factor 1 again snaps back", 0, { 1, 1 }, 1, { 0, 0 } },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        // A pinch of 0 marks a pan step, so a row that pinches needs a factor above 0 and its pan
        // value is not used.
        if (s.pinch > 0)
            player->gestureView_pinchWithScale(*player->gestureView(), s.pinch);
        else
            player->gestureView_panWithPoint(*player->gestureView(), s.pan);
        EXPECT_DOUBLE_EQ(player->videoScaled(), s.scaled);
        EXPECT_EQ(player->videoOffset(), s.offset);
    }
}

// Covers both halves of the choice: which script component makes a cloud player, and when such a
// player gets a picture. The cloud camera is put in the shared context only after a first action,
// so the same player is seen without and with a source.
TEST_F(CameraScriptViewsTest, TheCloudPlayerShowsTheCloudManagersVideoOnceThereIsOne)
{
    for (auto [component, cloud] : { std::pair { "JVRCTCameraPlayer", false }, std::pair { "JVRCTJarvoCameraPlayer", true } }) {
        auto manager = ScriptViewManagerRegistry::managerForComponent(component);
        ASSERT_TRUE(manager) << component;
        auto made = std::dynamic_pointer_cast<JVRCTCameraPlayerView>(manager->view());
        ASSERT_TRUE(made) << component;
        // Both components make the same view class; this flag is what tells them apart.
        EXPECT_EQ(made->isPPCS(), cloud) << component;
    }
    auto player = UIView::make<JVRCTCameraPlayerView>();
    player->setIsPPCS(true);
    int previews = 0;
    // The whole body is compared, so an event with another key or an extra entry adds nothing to
    // the count.
    player->setOnChange([&](const Value& body) { previews += body == Value::dict({ { "key", "preview" } }); });
    // The preview event is sent even though there is no video view to place yet.
    player->setAction(2);
    EXPECT_EQ(player->previewView(), nullptr) << "before createDevice: nothing to show";
    EXPECT_EQ(previews, 1);
    auto manager = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    JVRCTCameraPanelContext::sharedInstance().setCloudCamera(manager);
    // The player looks the cloud camera up when an action arrives, so the one set a line earlier
    // is found without making a new player.
    player->setAction(3);
    EXPECT_EQ(player->previewView(), manager->videoView());
    EXPECT_EQ(player->videoSurface(), manager->videoView().get());
    EXPECT_EQ(player->previewView()->superview().get(), player.get());
    // Subviews are drawn from front() to back(), so the first one lies lowest. Were the video
    // added last, it would cover the view that takes pinches and pans.
    EXPECT_EQ(player->subviews().front(), player->previewView()) << "behind the gestures";
    EXPECT_EQ(previews, 1) << "only action 2 reports";
    // The handler refers to the local counter, which is destroyed before the player is, so it is
    // taken off first.
    player->setOnChange(nullptr);
}

TEST_F(CameraScriptViewsTest, PeriodsAreDrawnInLocalTimeAndEndAtTheirDaysEnd)
{
    struct Case {
        const char* what;
        double start, end;
        double startInterval, endInterval;
    };
    // Intervals are seconds since local midnight. In the second row 25 * 3600 is 01:00 of the next
    // day, and the end is held at 86400 while the start stays at 23 * 3600 = 82800.
    const Case cases[] = {
        { "06:00 to 06:30", kMidnight + 6 * 3600, kMidnight + 6 * 3600 + 1800, 6 * 3600, 6 * 3600 + 1800 },
        { "23:00 to 01:00 ends at 24:00", kMidnight + 23 * 3600, kMidnight + 25 * 3600, 82800, 86400 },
        { "as texts", kMidnight + 60, kMidnight + 120, 60, 120 },
    };
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    Value periods = Value::array();
    for (const auto& c : cases) {
        bool texts = std::string(c.what) == "as texts";
        // Times are accepted as numbers or as texts. The cast to a whole number matters for the
        // texts, since std::to_string of a double would add six decimals.
        periods.append(Value::dict({ { "startTime", texts ? Value(std::to_string(std::int64_t(c.start))) : Value(c.start) },
            { "endTime", texts ? Value(std::to_string(std::int64_t(c.end))) : Value(c.end) } }));
    }
    line->setPeriods(periods);
    const auto& modes = line->timeLineView()->sourceModes();
    // The loop below uses one index for both lists, so the counts must agree first. It also relies
    // on the line keeping the periods in the order given.
    ASSERT_EQ(modes.size(), std::size(cases));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_DOUBLE_EQ(modes[i]->startTimeIntervalSinceTheDay(), cases[i].startInterval);
        EXPECT_DOUBLE_EQ(modes[i]->endTimeIntervalSinceTheDay(), cases[i].endInterval);
    }
}

TEST_F(CameraScriptViewsTest, TheCurrentTimeMovesTheLineExceptWhenZeroEmptyOrDuringADrag)
{
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    line->setCurrentTime(std::to_string(std::int64_t(kMidnight + 3600 + 5)));
    NSRunLoop::runUntilIdle();
    // The absolute time is split in two: the seconds into the day, 3600 + 5 = 3605, go to the
    // inner view, and the midnight it counts from is kept as currentDate. The run loop is drained
    // before reading so that a queued update is counted.
    EXPECT_DOUBLE_EQ(line->timeLineView()->currentTime(), 3605);
    EXPECT_DOUBLE_EQ(line->currentDate(), kMidnight);
    // Neither value may send the line to the start of the day: the position from the call before,
    // 3605, has to remain.
    for (const char* ignored : { "0", "" }) {
        line->setCurrentTime(ignored);
        NSRunLoop::runUntilIdle();
        EXPECT_DOUBLE_EQ(line->timeLineView()->currentTime(), 3605) << ignored;
    }
    // From here until a selection ends the drag, incoming times do not move the line. Otherwise
    // the 7200 set next would pull it away from under the finger.
    line->timeLineViewWillBeginDragging(*line->timeLineView());
    line->setCurrentTime(std::to_string(std::int64_t(kMidnight + 7200)));
    NSRunLoop::runUntilIdle();
    EXPECT_DOUBLE_EQ(line->timeLineView()->currentTime(), 3605) << "the user's drag wins";
}

// Plays three selections through the line's own callbacks: one without a drag, one that ends a
// drag, and one that ends a drag where there is no period.
TEST_F(CameraScriptViewsTest, ASelectionTellsItsTimeAndWhetherADragEndedIt)
{
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    double start = kMidnight + 6 * 3600, end = start + 1800;
    line->setPeriods(Value::array({ Value::dict({ { "startTime", start }, { "endTime", end } }) }));
    std::vector<Value> events;
    line->setOnChange([&](const Value& body) { events.push_back(body); });
    auto period = line->timeLineView()->sourceModes()[0];
    // The interval is in seconds of the day while the event carries absolute time: 6 * 3600 + 60
    // is 06:01, reported as start + 60.
    line->timeLineView_didSelectTimeInterval_inSource(*line->timeLineView(), 6 * 3600 + 60, period);
    line->timeLineViewWillBeginDragging(*line->timeLineView());
    EXPECT_TRUE(line->isDraging());
    line->timeLineView_didSelectTimeInterval_inSource(*line->timeLineView(), 6 * 3600 + 120, period);
    EXPECT_FALSE(line->isDraging());
    line->timeLineViewWillBeginDragging(*line->timeLineView());
    // 23:00 lies after the only period, which ends at 06:30, so there is no source to pass. The
    // drag state must be cleared on this path too, or the line would go on refusing current times.
    line->timeLineView_didSelectTimeInterval_inSource(*line->timeLineView(), 23 * 3600, nullptr);
    EXPECT_FALSE(line->isDraging()) << "past the last period: no event, the drag still ends";
    // Three selections were made but only two had a period; the count also guards the indexing
    // below.
    ASSERT_EQ(events.size(), 2u);
    auto text = [](double t) { return std::to_string(std::int64_t(t)); };
    // The three times go out as texts of whole seconds, while isSeek is a number: 0 for a
    // selection without a drag, 1 for one that ended a drag.
    EXPECT_EQ(events[0], Value::dict({ { "selectTime", text(start + 60) }, { "startTime", text(start) },
                             { "stopTime", text(end) }, { "isSeek", 0 } }));
    EXPECT_EQ(events[1]["selectTime"].stringValue(), text(start + 120));
    EXPECT_EQ(events[1]["isSeek"].intValue(), 1);
    line->setOnChange(nullptr);
}

// The time-line component takes over the frames' updates as it is made;
// of its props only the periods do anything: the other four are declared,
// warn and change nothing, and no prop touches a view of another kind.
TEST_F(CameraScriptViewsTest, TheTimeLineComponentTakesTheFramesAndOnlyItsPeriodsProp)
{
    std::vector<std::string> warnings;
    ScriptRuntime::setLogHandler([&](const std::string& level, const std::string& text) {
        if (level == "warn")
            warnings.push_back(text);
    });
    // The log handler is global and writes to a local vector. Declared after that vector, this
    // guard runs before the vector is destroyed, even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { ScriptRuntime::setLogHandler(nullptr); }
    } restore;
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTCameraTimeLineView");
    ASSERT_TRUE(manager);
    auto line = std::dynamic_pointer_cast<JVRCTCameraTimeLineView>(manager->view());
    ASSERT_TRUE(line);
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().timeLineView(), line);
    // Making a view through the manager is enough to register it, and a later one replaces the
    // earlier. The first stays usable here because the test still holds it.
    auto second = std::dynamic_pointer_cast<JVRCTCameraTimeLineView>(manager->view());
    EXPECT_EQ(JVRCTCameraPanelContext::sharedInstance().timeLineView(), second) << "the newest one on screen";

    Value periods = Value::array({ Value::dict({ { "startTime", kMidnight + 3600 }, { "endTime", kMidnight + 7200 } }) });
    EXPECT_TRUE(manager->setProperty(*line, "timePieceList", periods));
    EXPECT_EQ(line->periods(), periods);
    const std::pair<const char*, Value> inert[] = {
        { "currentTime", Value(std::to_string(std::int64_t(kMidnight + 600))) },
        { "playbackDay", Value("2026-12-20") },
        { "action", Value(2) },
        { "orientation", Value(1) },
    };
    for (const auto& [prop, value] : inert) {
        SCOPED_TRACE(prop);
        // Cleared for each prop, so the count of one below belongs to this prop alone.
        warnings.clear();
        // False means the prop had no effect, and the warning has to name the prop so that a
        // panel's writer can find it.
        EXPECT_FALSE(manager->setProperty(*line, prop, value));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(prop), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("is not implemented"), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(line->currentTime(), "") << "only the camera's frames move it";
    EXPECT_EQ(line->periods(), periods);

    // Props on a view of another kind are ignored.
    auto other = UIView::make<UIView>();
    // True says that the manager knows the prop, not that a view changed: a view of the wrong kind
    // is passed over without a failure.
    EXPECT_TRUE(manager->setProperty(*other, "timePieceList", periods));
    auto players = ScriptViewManagerRegistry::managerForComponent("JVRCTCameraPlayer");
    ASSERT_TRUE(players);
    int previews = 0;
    line->setOnChange([&](const Value&) { ++previews; });
    // On a player, action 2 sends the preview event. The time line has a change handler as well,
    // so a count of 0 shows that the action did not reach it.
    EXPECT_TRUE(players->setProperty(*line, "action", Value(2)));
    EXPECT_EQ(previews, 0);
    line->setOnChange(nullptr);
}

// Calls the module's frame callbacks directly, with no frame data, since only the frame's time
// matters here. Both sources have to end at the one time line registered last.
TEST_F(CameraScriptViewsTest, PlaybackFramesOfTheCameraAndTheCloudMoveTheNewestTimeLine)
{
    auto module = std::make_shared<JVRCTCameraManager>();
    auto older = UIView::make<JVRCTCameraTimeLineView>();
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    JVRCTCameraPanelContext::sharedInstance().setTimeLineView(older);
    JVRCTCameraPanelContext::sharedInstance().setTimeLineView(line);
    auto cloud = JarvoSmartCloudManager::initWithDeviceId("camsim-porch-01");
    auto camera = JarvoSmartCamera::initWithDeviceId("camsim-porch-01");
    JarvoSmartVideoFrameInfo frame;
    frame.timeSeconds = std::uint64_t(kMidnight + 600);
    module->cloudManager_didReceivedFrame_videoFrameInfo(*cloud, nullptr, frame);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(line->currentTime(), std::to_string(std::int64_t(kMidnight + 600)));
    EXPECT_EQ(older->currentTime(), "") << "a newer time line takes over";
    // The frame sent next counts as SD playback only while the camera is not previewing, so that
    // state is checked first.
    ASSERT_FALSE(camera->isPreviewing());
    // Moved on by a minute so that the check after the camera's frame cannot pass on the value the
    // cloud's frame left.
    frame.timeSeconds += 60;
    module->camera_didReceiveVideoFrame(*camera, nullptr, frame);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(line->currentTime(), std::to_string(std::int64_t(kMidnight + 660))) << "an SD playback frame";
    EXPECT_DOUBLE_EQ(line->timeLineView()->currentTime(), 660);
}

TEST_F(CameraScriptViewsTest, TheToastReplacesTheViewsHudsAndGoesAfterOneAndAHalfSeconds)
{
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
    window->makeKeyAndVisible();
    // Put up first so that there is something to replace: the count of one below then means that
    // the toast removed it.
    JVProgressHUD::showHUDToKeyWindow();
    // With no view given, the toast goes to the key window, which is why the window was made key
    // beforehand.
    JVRCTCameraToastView::showWithText_inView("Saved to the album", nullptr);
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    auto huds = JVProgressHUD::allHUDForView(window);
    ASSERT_EQ(huds.size(), 1u) << "the loading HUD made way";
    EXPECT_EQ(huds[0]->userMessage(), "Saved to the album");
    EXPECT_EQ(window->subviews().back(), huds[0]) << "above everything";
    // Time moves only by these calls: 0.3 + 1.1 = 1.4 s is just short of the toast's 1.5 s, and
    // one more second makes 2.4 s, well past it.
    clock->advance(1.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(JVProgressHUD::allHUDForView(window).size(), 1u) << "still up at 1.4 s";
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(JVProgressHUD::allHUDForView(window).empty());
    window->setHidden(true);
}

// The script panel's line and the classic strip each read their own zoom
// phases: the kit bundle's file and the one at the bundle's top.
TEST_F(CameraScriptViewsTest, TheLineTakesItsZoomPhasesFromTheCameraKitsBundle)
{
    testsupport::TempDir dir;
    // All three phases in a file are the same, so the seconds per tick tell which file was read,
    // whichever phase is current.
    auto phases = [](int secondsPerTick) {
        std::string dict = "<dict><key>largeScaleMarkHeight</key><real>8</real><key>smallScaleMarkHeight</key><real>4</real>"
                           "<key>minScaleMarkSpacing</key><real>2</real><key>maxScaleMarkSpacing</key><real>12</real>"
                           "<key>numberOfScalesPerUnit</key><integer>6</integer><key>timeIntervalPerScale</key><integer>"
            + std::to_string(secondsPerTick) + "</integer></dict>";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>" + dict + dict + dict
            + "</array></plist>\n";
    };
    testsupport::writeFile(dir.path() / "app.bundle" / "JVTimeLineViewConfig.plist", phases(30));
    testsupport::writeFile(dir.path() / "app.bundle" / "JVCameraUIKit.bundle" / "JVTimeLineViewConfig.plist", phases(20));
    auto main = NSBundle::mainBundle();
    NSBundle::setMainBundle(NSBundle::bundleWithPath((dir.path() / "app.bundle").string()));
    // Puts the former main bundle back on every way out. It is declared after the temporary
    // directory and so runs before that directory goes.
    struct Reset {
        std::shared_ptr<NSBundle> main;
        ~Reset() { NSBundle::setMainBundle(main); }
    } reset { main };

    // Made only after the main bundle was swapped, so that the line finds the files written above.
    auto line = UIView::make<JVRCTCameraTimeLineView>();
    ASSERT_EQ(line->timeLineView()->zoomPhaseModes().size(), 3u);
    // The two views also start in different phases, 1 here and 2 in the classic strip, so both the
    // file and the starting phase are told apart.
    EXPECT_EQ(line->timeLineView()->currentPhase(), 1);
    EXPECT_EQ(line->timeLineView()->timeIntervalPerScale(), 20) << "the kit bundle's phases";
    auto strip = UIView::make<JVCameraTimeLineView>(CGRect::make(0, 0, 375, 74));
    EXPECT_EQ(strip->timeLineView()->currentPhase(), 2);
    EXPECT_EQ(strip->timeLineView()->timeIntervalPerScale(), 30) << "the classic strip keeps the top file";
}
