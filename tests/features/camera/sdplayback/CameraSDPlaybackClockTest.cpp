// The SD-card playback page against camsim's card with the platform clock
// in the test's hand: coming back from another page or a short stay in the
// background plays on from the last position over the same link (a longer
// stay links again); a link that falls silent says so with its way back
// and ends a recording; a refused photo library makes nothing; the
// cellular tip is decided once a page, at the first start upright or in
// full screen, where it lies over the picture above the time bar, moves as
// the page turns and closes after 3 s or by its button; the landscape
// controls and the time bar slide out and back in 0.3 s; and the time bar
// holds where it was let go while a fling glides or a seek waits for the
// camera.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/Reachability.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "tests/features/camera/sdplayback/CameraSDPlaybackFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

class CameraSDPlaybackClock : public CameraSDPlaybackFixture {
protected:
    void TearDown() override
    {
        closePage();
        clock.reset();
        CameraSDPlaybackFixture::TearDown();
    }
    // Waits for the peers while the clock moves only when nothing is under
    // way, each step after a moment for the sockets: the camera's answers to
    // the link's keep-alives are not tracked as under way, and a clock that
    // raced ahead of them would end the link for its silence.
    bool onClock(const std::function<bool()>& done, double seconds = 60)
    {
        return testsupport::waitMovingClock(*clock, [&] {
            window->layoutIfNeeded();
            return done();
        }, 0.05, seconds, kSocketWait);
    }
    // Moves the clock `seconds` on, paced as onClock() is.
    void pass(double seconds)
    {
        const double until = clock->monotonicNow() + seconds - 1e-9;
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return clock->monotonicNow() >= until; }, 0.1, 60, kSocketWait));
        settle();
    }
    // The page opened on the test's clock (wall time as now), playing a
    // recorded day with its picture shown.
    void openPlayingOnClock()
    {
        clock = ManualClock::install(Clock::current().wallNow());
        ASSERT_NO_FATAL_FAILURE(open());
        auto presenter = page->presenter();
        ASSERT_TRUE(onClock([&] {
            auto state = presenter->playbackState();
            return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
        })) << page->statusView()->status();
        if (presenter->playbackState() == JVCameraPlaybackStateNoData) {
            // Early in the day camsim's card has nothing yet: the day before.
            presenter->getPreviousDayTimeSlices();
            ASSERT_TRUE(onClock([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying; }));
        }
        ASSERT_TRUE(onClock([&] { return reader->band().has_value() && page->statusView()->isHidden(); }));
        settle();
    }
    // The page gone and its presenter let go, as leaving does.
    void closePage()
    {
        if (!page)
            return;
        page->presenter()->setCameraPresenterDelegate(nullptr);
        page->presenter()->resetPlayback();
        page->presenter()->disConnect();
        page->presenter()->destoryCamera();
        nav->popToRootViewControllerAnimated(false);
        page.reset();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    std::size_t sessionsUp()
    {
        std::size_t up = 0;
        for (const auto& r : camsim->reports("session"))
            up += r["state"].stringValue() == "up";
        return up;
    }
    std::uint64_t bandMs() { return reader->band() ? reader->band()->timeMs : 0; }
    // Every tool of both layouts is off.
    void expectToolsOff()
    {
        for (const auto& button : page->controlBar()->itemButtons())
            EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier();
        EXPECT_FALSE(page->soundButton()->isEnabled());
        EXPECT_FALSE(page->fullScreenButton()->isEnabled());
        auto controls = page->fsControlView();
        for (const auto& button : { controls->soundButton(), controls->recordButton(), controls->cameraButton(), controls->pauseButton() })
            EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier();
    }
    static double shownX(const UIView& view) { return view.layer()->presentationState().frame().origin.x; }
    static double shownY(const UIView& view) { return view.layer()->presentationState().frame().origin.y; }

    static constexpr double kSocketWait = 0.01;
    std::shared_ptr<ManualClock> clock;
};

} // namespace

// Back from a page pushed over it, or from less than 5 s in the
// background, the card plays on where it stopped over the link that stayed
// open; after more than 5 s the link has gone and the page links again.
TEST_F(CameraSDPlaybackClock, ComingBackPlaysOnFromTheLastPositionOverTheLinkThatStayed)
{
    ASSERT_NO_FATAL_FAILURE(openPlayingOnClock());
    auto presenter = page->presenter();
    auto& center = NSNotificationCenter::defaultCenter();
    struct Case {
        const char* what;
        std::function<void()> away;
        double awayFor;
        std::function<void()> back;
        bool newLink;
    };
    const Case cases[] = {
        { "another page", [&] { nav->pushViewController(std::make_shared<UIViewController>(), false); }, 2,
            [&] { nav->popViewControllerAnimated(false); }, false },
        { "4 s in the background", [&] { center.post(UIApplicationDidEnterBackgroundNotification); }, 4,
            [&] { center.post(UIApplicationWillEnterForegroundNotification); }, false },
        { "6 s in the background", [&] { center.post(UIApplicationDidEnterBackgroundNotification); }, 6,
            [&] { center.post(UIApplicationWillEnterForegroundNotification); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Two seconds into what plays, so a start from the slice's own
        // beginning would show.
        std::uint64_t from = bandMs();
        ASSERT_TRUE(onClock([&] { return bandMs() >= from + 2000; })) << "the card plays on";
        const std::size_t links = sessionsUp();
        c.away();
        settle();
        ASSERT_EQ(presenter->playbackState(), JVCameraPlaybackStateStopped);
        std::uint64_t last = bandMs();
        ASSERT_NO_FATAL_FAILURE(pass(c.awayFor));
        EXPECT_EQ(presenter->connectState() == JVCameraConnectStateConnected, !c.newLink);
        reader->clear();
        c.back();
        ASSERT_TRUE(onClock([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying && reader->band(); }))
            << presenter->playbackState() << " status " << page->statusView()->status();
        EXPECT_GE(bandMs() + 1500, last) << "from where it stopped, not the slice's start";
        EXPECT_LE(bandMs(), last + 3000);
        EXPECT_EQ(sessionsUp(), links + (c.newLink ? 1 : 0)) << (c.newLink ? "linked again" : "the same link");
        EXPECT_FALSE(page->hasPendingDisconnect());
        ASSERT_TRUE(onClock([&] { return page->statusView()->isHidden(); }));
    }
}

// A link lost while recording, because the camera falls silent or turns
// to privacy mode: the recording ends in the album, every tool goes off,
// and the overlay offers the way back (a retry, or the open-camera button
// for an asleep camera).
TEST_F(CameraSDPlaybackClock, ALostLinkEndsTheRecordingAndOffersItsWayBack)
{
    struct Case {
        const char* what;
        bool asleep;
        std::uint64_t status;
        const char* key;
    } cases[] = {
        { "silent", false, JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail" },
        { "asleep", true, JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip" },
    };
    struct Restore {
        CamSimProcess& camsim;
        ~Restore() { camsim.control(kCamera, Value::dict({ { "reconnect", true } })); }
    } restore { *camsim };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedCameraAlbum ownAlbum;
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        ASSERT_NO_FATAL_FAILURE(openPlayingOnClock());
        auto presenter = page->presenter();
        ASSERT_TRUE(onClock([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_off").has_value(); }));
        ASSERT_TRUE(onClock([&] { return presenter->isRecording(); }));
        std::uint64_t from = bandMs();
        ASSERT_TRUE(onClock([&] { return bandMs() >= from + 1000; })) << "a second recorded";
        if (c.asleep) {
            // The privacy switch, as the live page's: the camera's report of
            // it ends the link.
            presenter->enableSleep(true, nullptr);
            ASSERT_TRUE(onClock([&] { return presenter->connectState() != JVCameraConnectStateConnected; }))
                << "the camera's report ends the link";
        } else {
            camsim->control(kCamera, Value::dict({ { "disconnect", true } }));
            ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return presenter->connectState() != JVCameraConnectStateConnected; },
                0.25, 40)) << "the silence ends the link";
        }
        ASSERT_TRUE(onClock([&] { return !presenter->isRecording(); })) << "the recording ends";
        settle();
        auto status = page->statusView();
        EXPECT_EQ(status->status(), c.status);
        EXPECT_EQ(status->textLabel()->text(), jv_localized(c.key));
        EXPECT_TRUE(status->button()) << "the way back";
        auto days = JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera));
        ASSERT_EQ(days.size(), 1u);
        ASSERT_EQ(days[0].dataItems.size(), 1u);
        EXPECT_TRUE(days[0].dataItems[0].isVideo) << "the recording is in the album";
        EXPECT_FALSE(page->recordingView()->isShowing());
        EXPECT_EQ(page->controlBar()->itemButtons()[JVCameraNewPlaybackViewController::kRecord]->accessibilityIdentifier(),
            "jarvo_ipc_playback_record_off");
        expectToolsOff();

        camsim->control(kCamera, Value::dict({ { "reconnect", true } }));
        reader->clear();
        ASSERT_TRUE(UITestDriver::tapView(*status->button()));
        ASSERT_TRUE(onClock([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying && reader->band(); }))
            << "linked and playing again: " << presenter->connectState() << " " << presenter->playbackState();
        closePage();
        clock.reset();
    }
}

// Refused photo library: an earlier refusal (or a restriction) says where
// to allow it and makes nothing; refused at the question, nothing is made
// and nothing more is said.
TEST_F(CameraSDPlaybackClock, ARefusedPhotoLibraryMakesNoSnapshotNorRecording)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    struct Case {
        const char* tool;
        PHAuthorizationStatus status;
        bool tip;
    } cases[] = {
        { "jarvo_ipc_playback_snap", PHAuthorizationStatus::Denied, true },
        { "jarvo_ipc_playback_snap", PHAuthorizationStatus::Restricted, true },
        { "jarvo_ipc_playback_record_off", PHAuthorizationStatus::Denied, true },
        { "jarvo_ipc_playback_record_off", PHAuthorizationStatus::NotDetermined, false },
    };
    const std::string tip = jv_localized("ipc_errmsg_photos_noauthority");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + (c.tip ? " refused before" : " refused when asked"));
        PHPhotoLibrary::setAuthorizationStatus(c.status);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Denied);
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithAccessibilityIdentifier(c.tool).has_value(); }));
        settle();
        if (c.tip) {
            ASSERT_TRUE(shows(tip)) << "where to allow it";
            ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("action_cancel")).has_value(); }, 10));
            ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(tip) == nullptr; }, 10));
        } else {
            EXPECT_FALSE(UITestDriver::findViewWithText(tip)) << "the question was the answer";
        }
        settle();
        EXPECT_FALSE(page->presenter()->isRecording());
        EXPECT_TRUE(page->albumFlash()->flashViewQueue().empty());
        EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).empty());
        EXPECT_EQ(page->presenter()->playbackState(), JVCameraPlaybackStatePlaying) << "the card plays on";
    }
}

// The cellular tip is decided at the page's first start: over cellular it
// shows for 3 s (or until its close button), over Wi-Fi not; a later start
// never brings it back, whatever the network is then.
TEST_F(CameraSDPlaybackClock, TheCellularTipIsDecidedOnceAPageAndClosesAfterThreeSeconds)
{
    auto before = Reachability::source();
    auto net = std::make_shared<ManualReachabilitySource>(NetworkState::viaWiFi());
    Reachability::setSource(net);
    struct Restore {
        std::shared_ptr<ReachabilitySource> source;
        ~Restore() { Reachability::setSource(source); }
    } restore { before };
    struct Case {
        const char* what;
        bool cellular;
        bool closeByButton;
    } cases[] = {
        { "cellular", true, false },
        { "cellular, closed by hand", true, true },
        { "Wi-Fi", false, false },
    };
    const std::string text = jv_localized("ipc_play_mobileplay_tips");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net->setState(c.cellular ? NetworkState::viaWWAN() : NetworkState::viaWiFi());
        ASSERT_NO_FATAL_FAILURE(openPlayingOnClock());
        auto tip = page->mobileNetWorkTipView();
        // Once the start has answered (the camera took the sound's state too).
        ASSERT_TRUE(onClock([&] { return page->hasDisplayedNetWorkTip(); })) << "decided at the first start";
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            EXPECT_TRUE(UITestDriver::findViewWithText(text));
            if (c.closeByButton) {
                ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_network_tip_close"));
                EXPECT_TRUE(tip->isHidden()) << "closed at once";
            } else {
                clock->advance(2.8);
                EXPECT_FALSE(tip->isHidden()) << "still up before 3 s";
                clock->advance(0.3);
                EXPECT_TRUE(tip->isHidden()) << "closed by itself after 3 s";
            }
        }
        // Over cellular now, another start (back from a page above) says nothing.
        net->setState(NetworkState::viaWWAN());
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(onClock([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
        settle();
        EXPECT_TRUE(tip->isHidden()) << "decided once a page";
        closePage();
        clock.reset();
    }
}

namespace {
constexpr auto turnPhone = &CellularTipScene::turnPhone;
constexpr auto inWindow = &CellularTipScene::inWindow;
constexpr auto touches = &CellularTipScene::touches;
} // namespace

// A first start in full screen (the phone turned while the camera has not
// yet answered the start) decides the tip there, once a page: over cellular
// it lies over the picture, full width just above the time bar's strip,
// and closes after 3 s; over Wi-Fi it stays hidden. Either way the offer
// is used: upright again the tip lies at the video's foot, and a later
// start over cellular shows nothing.
TEST_F(CameraSDPlaybackClock, AFirstStartInFullScreenDecidesTheTipOverThePicture)
{
    CellularTipScene scene;
    const double W = 667, H = 375, V = JV_StatusBarHeight() + 375.0 * 9 / 16 + 44 + 46;
    struct Case {
        const char* what;
        bool cellular;
    } cases[] = { { "cellular", true }, { "Wi-Fi", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.net->setState(c.cellular ? NetworkState::viaWWAN() : NetworkState::viaWiFi());
        camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } }));
        struct Release {
            CamSimProcess& camsim;
            ~Release() { camsim.control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })); }
        } release { *camsim };
        auto held = [&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; };
        clock = ManualClock::install(Clock::current().wallNow());
        ASSERT_NO_FATAL_FAILURE(open());
        auto presenter = page->presenter();
        ASSERT_TRUE(onClock([&] { return held() || presenter->playbackState() == JVCameraPlaybackStateNoData; }));
        if (!held()) {
            // Early in the day camsim's card has nothing yet: the day before.
            presenter->getPreviousDayTimeSlices();
            ASSERT_TRUE(onClock(held));
        }
        turnPhone(UIInterfaceOrientation::LandscapeRight);
        settle();
        ASSERT_FALSE(page->isPortrait());
        ASSERT_EQ(UIScreen::mainScreen()->bounds(), CGRect::make(0, 0, W, H));
        auto tip = page->mobileNetWorkTipView();
        EXPECT_TRUE(tip->isHidden()) << "nothing played yet";
        EXPECT_FALSE(page->hasDisplayedNetWorkTip());
        camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } }));
        // The clock stands once the start has answered: the tip's 3 s count from there.
        ASSERT_TRUE(onClock([&] { return page->hasDisplayedNetWorkTip(); })) << "decided at the first start, in full screen";
        ASSERT_FALSE(page->isPortrait());
        settle();
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            const CGRect turned = CellularTipScene::betweenPauseAndSnapshot(*page->fsControlView(), H, 46, 44);
            EXPECT_EQ(inWindow(*tip), turned) << "along the picture's foot, above the bar, between the controls";
            CellularTipScene::clearOfControls(*window, *tip, *page->fsControlView());
            EXPECT_EQ(inWindow(*page->timeLineView()).minY(), H - 46) << "the bar's strip just below it";
            CGRect picture = inWindow(*page->videoViewContainerScrollView());
            EXPECT_TRUE(picture.contains(inWindow(*tip))) << "over the full-screen picture";
            EXPECT_TRUE(touches(*window, { turned.midX(), turned.midY() }, *tip)) << "nothing lies over it";
            EXPECT_EQ(inWindow(*tip->closeButton()), CGRect::make(turned.maxX() - 12 - 44, H - 90, 44, 44))
                << "its close at the right end";
            EXPECT_TRUE(UITestDriver::tapPointOfView(*tip->closeButton())) << "and free to be tapped";
            EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_play_mobileplay_tips")));
            clock->advance(2.8);
            EXPECT_FALSE(tip->isHidden()) << "still up before 3 s";
            clock->advance(0.3);
            EXPECT_TRUE(tip->isHidden()) << "closed by itself after 3 s";
        }

        turnPhone(UIInterfaceOrientation::Portrait);
        settle();
        ASSERT_TRUE(page->isPortrait());
        EXPECT_EQ(inWindow(*tip), CGRect::make(0, V - 44, 375, 44)) << "upright, back at the video's foot";
        EXPECT_TRUE(tip->isHidden());
        // Over cellular now, a later start upright (back from a page above) says nothing.
        scene.net->setState(NetworkState::viaWWAN());
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        nav->popViewControllerAnimated(false);
        ASSERT_TRUE(onClock([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying; }));
        settle();
        EXPECT_TRUE(tip->isHidden()) << "the offer was used at the first start";
        closePage();
        clock.reset();
    }
}

// A tip that is up moves with the page as it turns, its close button at
// the right end each way; once closed (by its 3 s or its button) it stays
// closed through every later turn.
TEST_F(CameraSDPlaybackClock, TheTipThatIsUpMovesWithTheTurnAndAClosedOneStaysClosed)
{
    CellularTipScene scene;
    scene.net->setState(NetworkState::viaWWAN());
    const double V = JV_StatusBarHeight() + 375.0 * 9 / 16 + 44 + 46;
    struct Case {
        const char* what;
        bool byButton;
    } cases[] = { { "closed by its 3 s", false }, { "closed by its button", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock = ManualClock::install(Clock::current().wallNow());
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(onClock([&] { return page->hasDisplayedNetWorkTip(); }));
        settle();
        // The 3 s count from the start's answer, where the clock stood.
        const double shownAt = clock->monotonicNow();
        auto tip = page->mobileNetWorkTipView();
        ASSERT_FALSE(tip->isHidden()) << "upright over cellular";
        const CGRect upright = CGRect::make(0, V - 44, 375, 44);
        EXPECT_EQ(inWindow(*tip), upright);

        ASSERT_NO_FATAL_FAILURE(CellularTipScene::movesWithTheTurns(*window, *page, *tip, *page->fsControlView(), upright,
            *clock, c.byButton, [&] { settle(); }));
        clock->advance(shownAt + 3.1 - clock->monotonicNow());
        EXPECT_TRUE(tip->isHidden()) << "3 s after the start it is closed";
        for (auto to : { UIInterfaceOrientation::LandscapeRight, UIInterfaceOrientation::Portrait }) {
            turnPhone(to);
            settle();
            EXPECT_TRUE(tip->isHidden()) << "stays closed through a turn";
        }
        closePage();
        clock.reset();
    }
}

// In landscape a tap on the video slides the controls out in 0.3 s and the
// time bar below the screen with them; the next tap brings both back in
// 0.3 s.
TEST_F(CameraSDPlaybackClock, TheLandscapeControlsAndTheTimeBarSlideInAThirdOfASecond)
{
    ASSERT_NO_FATAL_FAILURE(openPlayingOnClock());
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*page->fullScreenButton()));
    settle();
    clock->advance(0.5);
    settle();
    auto controls = page->fsControlView();
    ASSERT_FALSE(controls->isHidden());
    ASSERT_FALSE(controls->allControlsHidden());
    auto sound = controls->soundButton(), pause = controls->pauseButton();
    auto bar = page->timeLineView();
    const double shownSound = 667 - 25 - 50, shownPause = 20, shownBar = 375 - 46;
    ASSERT_EQ(shownX(*sound), shownSound);
    ASSERT_EQ(shownY(*bar), shownBar);
    struct Case {
        bool hides;
        double soundFrom, soundTo, pauseFrom, pauseTo, barFrom, barTo;
    } cases[] = {
        { true, shownSound, 667, shownPause, -68, shownBar, 375 },
        { false, 667, shownSound, -68, shownPause, 375, shownBar },
    };
    // Strictly between, `margin` away from either end.
    auto between = [](double v, double a, double b, double margin = 0.5) {
        return v > std::min(a, b) + margin && v < std::max(a, b) - margin;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hides ? "out" : "back");
        ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 120 }));
        // The single tap counts once no second tap (a zoom) came: the
        // slide starts then.
        ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return controls->allControlsHidden() == c.hides; }, 0.01, 100));
        EXPECT_EQ(bar->frame().origin.y, c.barTo) << "the bar's place is set at once";
        clock->advance(0.14);
        EXPECT_TRUE(between(shownX(*sound), c.soundFrom, c.soundTo)) << shownX(*sound);
        EXPECT_TRUE(between(shownX(*pause), c.pauseFrom, c.pauseTo)) << shownX(*pause);
        EXPECT_TRUE(between(shownY(*bar), c.barFrom, c.barTo)) << "the bar slides with them: " << shownY(*bar);
        clock->advance(0.13);
        EXPECT_TRUE(between(shownX(*sound), c.soundFrom, c.soundTo, 0.01)) << "still moving short of 0.3 s: " << shownX(*sound);
        EXPECT_TRUE(between(shownY(*bar), c.barFrom, c.barTo, 0.01)) << shownY(*bar);
        clock->advance(0.05);
        EXPECT_EQ(shownX(*sound), c.soundTo);
        EXPECT_EQ(shownX(*pause), c.pauseTo);
        EXPECT_EQ(shownY(*bar), c.barTo);
        clock->advance(0.5);
        settle();
    }
}

// The bar holds where the finger left it while a fling glides on and while
// a seek waits for the camera, however many ticks pass; the seek's
// stream puts it back on the play position.
TEST_F(CameraSDPlaybackClock, TheTimeBarHoldsWhereItWasLetGoUntilTheSeekPlays)
{
    ASSERT_NO_FATAL_FAILURE(openPlayingOnClock());
    auto presenter = page->presenter();
    const auto slices = presenter->playbackTimeSlices();
    ASSERT_GE(slices.size(), 2u);
    auto bar = page->timeLineView();
    ASSERT_NO_FATAL_FAILURE(pass(1.5));
    ASSERT_NEAR(bar->currentTime(), double(presenter->timeLineInterval()), 1) << "the bar follows the video";

    const double chosen = slices.back().startTimeIntervalSinceCurrentDay() + 3;
    page->timeLineViewWillBeginDraging(*bar);
    bar->setCurrentTime(chosen);
    page->timeLineViewDidEndDraging(*bar);
    ASSERT_NO_FATAL_FAILURE(pass(3.5));
    EXPECT_DOUBLE_EQ(bar->currentTime(), chosen) << "the fling is not pulled back";

    camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } }));
    struct Release {
        CamSimProcess& camsim;
        ~Release() { camsim.control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })); }
    } release { *camsim };
    page->timeLineView_didEndScrollingAtTime_inSource(*bar, chosen, bar->sourceModels().back());
    ASSERT_TRUE(onClock([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; }))
        << "the seek reached the camera: held " << camsim->control(kCamera, Value::dict())["held"].toJSON() << " sessions "
        << camsim->control(kCamera, Value::dict())["sessions"].toJSON() << " connect " << presenter->connectState()
        << " playback " << presenter->playbackState() << " count " << page->count();
    ASSERT_NO_FATAL_FAILURE(pass(3.5));
    EXPECT_DOUBLE_EQ(bar->currentTime(), chosen) << "held while the camera has not answered";
    EXPECT_LT(double(presenter->timeLineInterval()), chosen) << "the old position is still the presenter's";

    camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } }));
    ASSERT_TRUE(onClock([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying; }));
    // The card's picture moves on in real time, the bar with the clock's ticks.
    ASSERT_TRUE(onClock([&] {
        double at = double(presenter->timeLineInterval());
        return at >= chosen + 1 && std::abs(bar->currentTime() - at) <= 1;
    })) << bar->currentTime() << " " << presenter->timeLineInterval();
}
