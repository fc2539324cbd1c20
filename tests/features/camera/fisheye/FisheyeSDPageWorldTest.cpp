// The fisheye SD-card page against camsim's card and the local cloud: in
// portrait, sound and full screen sit in the strip under the picture, the
// date opens the calendar of the card's recorded days and a picked day
// plays from the card; its full-screen button turns it to landscape, where the
// picture fills the screen under the playback mask and the day's bar is a
// 46 pt strip along the bottom; the mask's controls follow what plays and
// stay on screen, and its back control returns to the portrait bars; the
// cellular tip, decided at the first start either way up, lies over the
// full-screen picture above the strip and moves with each turn; the
// sound buttons spin while camsim holds the camera's answer to the switch.

#include "features/camera/fisheye/JVSingleHalfFisheyePlayBackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/camera/toolbar/JVCameraToolBarPanelItem.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/ReferenceImage.h"
#include "uikit/camera/overlay/JVCameraToastView.h"

#include <cmath>
#include <cstdio>
#include <ctime>

class FisheyeSDPageWorldTest : public FisheyeWorldFixture {
protected:
    void openSDPage()
    {
        // Today's fixed spans, not what the card has recorded by this moment,
        // so the pictured bars are the same at any time of day.
        std::int64_t nowMs = std::int64_t(NSDate::now().timeIntervalSince1970() * 1000);
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "sdToday", nowMs } })).isNil());
        ASSERT_NO_FATAL_FAILURE(openPage());
        ASSERT_TRUE(until([&] { return page->surface()->epRenderer() && page->playBackBtn()->isEnabled(); }));
        ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
        settle();
        sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
        ASSERT_TRUE(sd) << "the SD page is on top";
        ASSERT_TRUE(until([&] {
            auto r = sd->surface()->epRenderer();
            return r && r->lastPicture() && sd->statusView()->isHidden() && sd->snapBtn()->isEnabled();
        }));
    }
    std::shared_ptr<EPSingleFishRendererSDK> sdRenderer() { return sd->surface()->epRenderer(); }
    std::shared_ptr<JVCameraCalendarCollectionViewCell> cellOfDay(std::int64_t day)
    {
        auto calendar = sd->calendarView();
        long item = long(calendar->month().blankCells() + day - 1);
        return std::dynamic_pointer_cast<JVCameraCalendarCollectionViewCell>(
            calendar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    }
    // camsim's card takes the state, and the device record holds it as the
    // camera's report would leave it (point 110).
    void cardReports(int state)
    {
        camsim->control(kCamera, Value::dict({ { "sdStatus", state } }));
        auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
        ASSERT_TRUE(device);
        Value dps = device->deviceModel()->dps();
        dps.set("110", state);
        device->deviceModel()->setDps(dps);
    }
    std::string title(const UIButton& button) { return button.titleForState(UIControlStateNormal).value_or(""); }
    // Opens the calendar from the date and finds the latest recorded day
    // before the page's (the previous month's when the page's is the 1st).
    void openCalendarOnAnEarlierDay()
    {
        std::string today = sd->presenter()->playbackDate();
        EXPECT_EQ(title(*sd->dateButton()), today);
        int y = 0, m = 0, d = 0;
        ASSERT_EQ(std::sscanf(today.c_str(), "%d-%d-%d", &y, &m, &d), 3) << today;
        ASSERT_TRUE(UITestDriver::tapView(*sd->dateButton()));
        settle();
        auto calendar = sd->calendarView();
        ASSERT_FALSE(calendar->isHidden());
        ASSERT_TRUE(until([&] { return sd->presenter()->containsDate(y, m, d); })) << "the card's days of the month";
        settle();
        EXPECT_EQ(calendar->month().month, m) << "it opens on the page's day";
        // The card keeps no recordings on earlier days that are multiples of 5.
        pickY = y, pickM = m, pickD = d - 1;
        if (pickD % 5 == 0)
            --pickD;
        if (pickD < 1) {
            ASSERT_TRUE(UITestDriver::tapView(*calendar->prevButton()));
            pickM = m == 1 ? 12 : m - 1;
            pickY = m == 1 ? y - 1 : y;
            pickD = int(JVCameraCalendarMonth::daysInMonth(pickY, pickM));
            if (pickD % 5 == 0)
                --pickD;
            ASSERT_TRUE(until([&] { return sd->presenter()->containsDate(pickY, pickM, pickD); }));
            settle();
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d-%02d-%02d", pickY, pickM, pickD);
        picked = text;
        ASSERT_TRUE(cellOfDay(pickD));
        ASSERT_TRUE(cellOfDay(pickD)->isUserInteractionEnabled());
    }
    int pickY = 0, pickM = 0, pickD = 0;
    std::string picked;

    // 375 x 667: the picture 375 x 210.9375 under the top bar, the 46 pt
    // strip, the 53 pt date, the bottom bar (taller on a notched screen).
    static double bottomBar() { return JV_IsNotchScreen() ? 102 : 68; }
    static CGRect portraitTimeBar()
    {
        double below = JV_NaviBarHeight() + 375.0 * 9 / 16 + 46;
        return CGRect::make(0, below + 53, 375, (667 - below - 53 - bottomBar()) * 0.6);
    }

    // The pictured bar stands at 12:00; a progress report still on its way
    // (sent before a pause, say) may move it again while the page settles.
    void holdTheBarAtNoon()
    {
        ASSERT_TRUE(until([&] {
            sd->timeLineView()->setCurrentTime(12 * 3600);
            settle();
            return sd->timeLineView()->currentTime() == 12 * 3600;
        }, 20));
    }

    // A test that holds the clock keeps it until the pages and their link
    // are gone: what they scheduled on it ends with them.
    void TearDown() override
    {
        closeOnHeldClock();
        FisheyeWorldFixture::TearDown();
    }
    void closeOnHeldClock()
    {
        if (!heldClock)
            return;
        if (sd) {
            sd->presenter()->setConnectStateObserver(nullptr);
            sd->presenter()->disConnect();
            sd->presenter()->destoryCamera();
        }
        sd.reset();
        closeWindow();
        testsupport::waitMovingClock(*heldClock, [] { return testsupport::workQuiet(); }, 0.05, 10.0, 0.01);
        heldClock.reset();
    }
    // Waits on the held clock, which moves only while nothing is under way.
    bool onHeldClock(const std::function<bool()>& done)
    {
        return testsupport::waitMovingClock(*heldClock, [&] {
            if (window)
                window->layoutIfNeeded();
            return done();
        }, 0.05, 60.0, 0.01);
    }
    // The SD page pushed from the live page on the real clock, with the
    // day's spans fixed and camsim keeping the day's start unanswered.
    void openSDPageHoldingItsStart()
    {
        std::int64_t nowMs = std::int64_t(NSDate::now().timeIntervalSince1970() * 1000);
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "sdToday", nowMs } })).isNil());
        ASSERT_NO_FATAL_FAILURE(openPage());
        ASSERT_TRUE(until([&] { return page->surface()->epRenderer() && page->playBackBtn()->isEnabled(); }));
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } })).isNil());
        ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
        ASSERT_TRUE(until([&] {
            sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
            return sd && camsim->control(kCamera, Value::dict())["held"].intValue() == 1 && testsupport::animationsEnded();
        })) << "the SD page on top asks for the day";
        testsupport::settleQueues();
        window->layoutIfNeeded();
    }

    // The bar's span that starts farthest from what plays: a seek there
    // moves far enough to be seen.
    std::shared_ptr<JVCameraTimeLineViewSource> spanFarthestFrom(double playing)
    {
        const auto& spans = sd->timeLineView()->sourceModels();
        auto target = spans.front();
        for (const auto& span : spans)
            if (std::fabs(span->startTimeIntervalSinceCurrentDay() - playing)
                > std::fabs(target->startTimeIntervalSinceCurrentDay() - playing))
                target = span;
        return target;
    }

    std::shared_ptr<JVSingleHalfFisheyePlayBackViewController> sd;
    std::shared_ptr<ManualClock> heldClock;
};

TEST_F(FisheyeSDPageWorldTest, PortraitPutsSoundAndFullScreenUnderThePictureAndThreeToolsInTheBar)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    double strip = JV_NaviBarHeight() + 375.0 * 9 / 16;
    // The picture at 16:9, and the band of bar, picture and strip.
    EXPECT_EQ(sd->originalVideoSize(), (CGSize { 375, 375.0 * 9 / 16 }));
    double band = 375.0 * 9 / 16 + 44 + 46;
    EXPECT_EQ(sd->defaultVideoSize(), (CGSize { band * 16 / 9, band }));
    EXPECT_EQ(sd->glBGview()->frame(), CGRect::make(0, JV_NaviBarHeight(), 375, 375.0 * 9 / 16));
    EXPECT_EQ(sd->soundBtn()->frame(), CGRect::make(0, strip, 46, 46));
    EXPECT_EQ(sd->fullScreenBtn()->frame(), CGRect::make(375 - 46, strip, 46, 46));
    EXPECT_EQ(sd->dateButton()->frame(), CGRect::make(0, strip + 46, 375, 53));
    EXPECT_EQ(sd->timeLineView()->frame(), portraitTimeBar());
    EXPECT_EQ(sd->controlBar()->frame(), CGRect::make(0, 667 - bottomBar(), 375, bottomBar()));
    auto tools = sd->controlBar()->subviews();
    ASSERT_EQ(tools.size(), 3u) << "snapshot, pause and record";
    EXPECT_EQ(tools[0].get(), sd->snapBtn().get());
    EXPECT_EQ(tools[1].get(), sd->pauseBtn().get());
    EXPECT_EQ(tools[2].get(), sd->recordBtn().get());
    EXPECT_EQ(sd->soundBtn()->superview(), sd->view()) << "sound stands in the corner, not in the bar";
    EXPECT_TRUE(sd->soundBtn()->isEnabled());
    EXPECT_EQ(sd->soundBtn()->accessibilityIdentifier(), "jarvo_ipc_playback_speaker");
    // Both corners are tool items: the sound as it is, and full screen.
    auto samePicture = [](const UIImagePtr& shown, const char* tool) {
        auto want = jv_camera_toolNormalImage(tool);
        return shown && want && shown->pngData() && *shown->pngData() == *want->pngData();
    };
    EXPECT_TRUE(samePicture(sd->soundBtn()->item()->imageForState(UIControlStateNormal),
        sd->presenter()->isMuted() ? "tool_soundoff" : "tool_soundon"));
    auto full = std::dynamic_pointer_cast<JVCameraToolBarButton>(sd->fullScreenBtn());
    ASSERT_TRUE(full);
    EXPECT_TRUE(samePicture(full->item()->imageForState(UIControlStateNormal), "control_fullscreen"));
    EXPECT_FALSE(samePicture(full->item()->imageForState(UIControlStateNormal), "tool_snapshoot")) << "the check can fail";
    EXPECT_EQ(full->accessibilityIdentifier(), "jarvo_ipc_playback_fullscreen");
    // The shades: under the navigation bar, and along the picture's foot.
    EXPECT_EQ(sd->gradientBarForNavBar()->frame(), CGRect::make(0, JV_StatusBarHeight(), 375, 44));
    EXPECT_EQ(sd->gradientBar()->frame(), CGRect::make(0, strip, 375, 46));
    // The cellular tip ends where the band ends, over the strip's corners.
    EXPECT_EQ(sd->cellularTip()->mobileNetWorkTipView()->frame(), CGRect::make(0, JV_StatusBarHeight() + band - 44, 375, 44));
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("pps_date_down_arrow")) << "the date's arrow";
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "the home indicator keeps off the video";
    // Toasts of the picture are centred on it.
    EXPECT_EQ(sd->videoViewCenterPoint().x, 375 / 2.0);
    EXPECT_DOUBLE_EQ(sd->videoViewCenterPoint().y, (JV_StatusBarHeight() + 375.0 * 9 / 16 + 44 + 46) / 2);

    // The page around the picture; the picture itself is checked elsewhere.
    sd->glBGview()->setHidden(true);
    sd->dateButton()->setTitle("2026-12-28", UIControlStateNormal);
    ASSERT_NO_FATAL_FAILURE(holdTheBarAtNoon());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_sd_portrait"));
    sd->glBGview()->setHidden(false);
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// The dark page asks for light text over the live page's dark; going back
// brings the live page's style again.
TEST_F(FisheyeSDPageWorldTest, TheStatusBarIsLightOverThePageAndComesBackAfterIt)
{
    auto app = UIApplication::sharedApplication();
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    sd->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == page; }));
    settle();
    EXPECT_NE(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "the white live page has dark text";
    EXPECT_EQ(app->statusBarStyle(), page->preferredStatusBarStyle());
}

TEST_F(FisheyeSDPageWorldTest, TheDateOpensTheCardsDaysAndAPickedDayPlaysFromTheCard)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    ASSERT_NO_FATAL_FAILURE(openCalendarOnAnEarlierDay());
    auto calendar = sd->calendarView();
    int blank = (pickD / 5) * 5;
    if (blank >= 5) {
        EXPECT_FALSE(sd->presenter()->containsDate(pickY, pickM, blank));
        EXPECT_FALSE(cellOfDay(blank)->isUserInteractionEnabled()) << "a day without recordings takes no tap";
    }
    auto cell = cellOfDay(pickD);
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    settle();
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_EQ(sd->presenter()->playbackDate(), picked);
    EXPECT_EQ(title(*sd->dateButton()), picked);
    // A screen reader says what the button does and the day it shows.
    EXPECT_EQ(sd->dateButton()->accessibilityLabel(), "Calendar");
    EXPECT_EQ(sd->dateButton()->accessibilityValue(), picked);

    // The picked day's recordings come from the card and play.
    ASSERT_TRUE(until([&] {
        return sd->presenter()->playbackState() == JVCameraPlaybackStatePlaying && sd->statusView()->isHidden();
    }));
    const auto& slices = sd->presenter()->playbackTimeSlices();
    ASSERT_EQ(slices.size(), 3u) << "the card's three spans of the day";
    std::tm eight {};
    eight.tm_year = pickY - 1900, eight.tm_mon = pickM - 1, eight.tm_mday = pickD, eight.tm_hour = 8;
    EXPECT_EQ(slices[0].startTime, std::int64_t(timegm(&eight))) << "08:00 UTC of the picked day";
    EXPECT_EQ(sd->timeLineView()->sourceModels().size(), 3u);
    EXPECT_TRUE(sd->snapBtn()->isEnabled());
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

TEST_F(FisheyeSDPageWorldTest, InLandscapeTheMaskAndTheStripStandInForTheBars)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto mask = sd->fsControlView();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(sd->fullScreenBtn()->isHidden());

    ASSERT_TRUE(UITestDriver::tapView(*sd->fullScreenBtn()));
    ASSERT_NO_FATAL_FAILURE(turn(*sd, true));
    ASSERT_FALSE(sd->isPortrait());
    EXPECT_FALSE(mask->isHidden());
    EXPECT_EQ(sd->originalVideoSize(), (CGSize { 375, 375.0 * 9 / 16 })) << "fixed when first asked";
    EXPECT_EQ(mask->frame(), CGRect::make(0, 0, 667, 375));
    EXPECT_TRUE(sd->controlBar()->isHidden()) << "the bottom bar gives way";
    EXPECT_TRUE(sd->dateButton()->isHidden());
    EXPECT_TRUE(sd->soundBtn()->isHidden()) << "sound moves to the mask";
    EXPECT_TRUE(sd->fullScreenBtn()->isHidden());
    EXPECT_EQ(sd->timeLineView()->frame(), CGRect::make(0, 375 - 46, 667, 46)) << "the bar is a strip at the foot";
    EXPECT_FALSE(mask->allControlsHidden());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isEnabled());
    // The picture fills the turned screen.
    ASSERT_TRUE(until([&] { return sdRenderer()->lastPicture()->width == 667; }));
    EXPECT_EQ(sdRenderer()->lastPicture()->height, 375);

    // A tap on the picture is the renderer's: the mask and the strip stay.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 300, 200 }));
    settle();
    EXPECT_FALSE(mask->allControlsHidden());
    EXPECT_EQ(sd->timeLineView()->frame().origin.y, 375 - 46);

    // Pausing from the mask holds snapshot, sound and record until playback resumes.
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlTypePause)));
    ASSERT_TRUE(until([&] { return sd->presenter()->isPlaybackPaused(); }, 20));
    settle();
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeSound)->isEnabled());
    EXPECT_FALSE(mask->buttonForControl(JVCameraControlTypeRecord)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isEnabled());
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypePause)->isSelected()) << "it shows play";
    // The page around the picture; the picture itself is checked above.
    sd->glBGview()->setHidden(true);
    ASSERT_NO_FATAL_FAILURE(holdTheBarAtNoon());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_sd_landscape"));
    sd->glBGview()->setHidden(false);
    ASSERT_TRUE(UITestDriver::tapView(*mask->buttonForControl(JVCameraControlTypePause)));
    ASSERT_TRUE(until([&] { return !sd->presenter()->isPlaybackPaused(); }, 20));
    settle();
    EXPECT_TRUE(mask->buttonForControl(JVCameraControlTypeSnapshot)->isEnabled());

    // The mask's back control returns to portrait and the bars.
    ASSERT_TRUE(UITestDriver::tapView(*mask->backButton()));
    ASSERT_NO_FATAL_FAILURE(turn(*sd, false));
    EXPECT_TRUE(sd->isPortrait());
    EXPECT_TRUE(mask->isHidden());
    EXPECT_FALSE(sd->controlBar()->isHidden());
    EXPECT_FALSE(sd->dateButton()->isHidden());
    EXPECT_FALSE(sd->soundBtn()->isHidden());
    EXPECT_EQ(sd->timeLineView()->frame(), portraitTimeBar());
    EXPECT_EQ(sd->glBGview()->frame().size.width, 375);
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// The cellular tip is decided at the page's first start, upright or turned
// (the phone turned while camsim holds the day's start). Turned, it lies
// over the picture, full width just above the bar's strip and over the
// mask; upright, where the band ends. A tip that is up moves with each
// turn, its close button at the right end and free to be tapped; it closes
// 3 s after the start on the platform clock, or at once by its button, and
// no turn shows it again. Over Wi-Fi it never shows.
TEST_F(FisheyeSDPageWorldTest, TheCellularTipLiesOverThePictureInFullScreenAndMovesWithEachTurn)
{
    CellularTipScene scene;
    constexpr auto turnPhone = &CellularTipScene::turnPhone;
    constexpr auto inWindow = &CellularTipScene::inWindow;
    constexpr auto touches = &CellularTipScene::touches;
    const double W = 667, H = 375, band = 375.0 * 9 / 16 + 44 + 46;
    for (const auto& c : CellularTipScene::kFirstStarts) {
        SCOPED_TRACE(c.what);
        scene.net->setState(c.cellular ? NetworkState::viaWWAN() : NetworkState::viaWiFi());
        struct Release {
            CamSimProcess& camsim;
            ~Release() { camsim.control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })); }
        } release { *camsim };
        ASSERT_NO_FATAL_FAILURE(openSDPageHoldingItsStart());
        // Read once the page's screen is set up: the controls' places follow
        // the screen's size.
        const CGRect upright = CGRect::make(0, JV_StatusBarHeight() + band - 44, 375, 44);
        // Between the landscape controls as a full screen lays them out.
        const CGRect turned = CellularTipScene::betweenPauseAndSnapshot(
            *std::make_shared<JVCameraPlaybackControlMaskView>(CGRect::make(0, 0, W, H), std::weak_ptr<JVCameraControlViewDelegate>()),
            H, 46, 44);
        auto orient = [&](bool landscape) {
            turnPhone(landscape ? UIInterfaceOrientation::LandscapeRight : UIInterfaceOrientation::Portrait);
            if (heldClock) {
                ASSERT_TRUE(onHeldClock([] { return testsupport::animationsEnded(); }));
            } else {
                settle();
            }
            ASSERT_EQ(sd->isPortrait(), !landscape);
            ASSERT_EQ(UIScreen::mainScreen()->bounds(), landscape ? CGRect::make(0, 0, W, H) : CGRect::make(0, 0, 375, 667));
        };
        auto tip = sd->cellularTip()->mobileNetWorkTipView();
        // Where a tip that is up lies, and that the user reaches it there.
        auto upAt = [&](bool landscape) {
            const CGRect want = landscape ? turned : upright;
            EXPECT_EQ(inWindow(*tip), want) << (landscape ? "over the picture, above the bar's strip" : "where the band ends");
            EXPECT_EQ(inWindow(*tip->closeButton()), CGRect::make(want.maxX() - 12 - 44, want.minY(), 44, 44))
                << "its close at the right end";
            EXPECT_TRUE(touches(*window, { want.midX(), want.midY() }, *tip)) << "nothing lies over it";
            EXPECT_TRUE(UITestDriver::tapPointOfView(*tip->closeButton())) << "and its close is free to be tapped";
            if (landscape) {
                EXPECT_EQ(inWindow(*sd->timeLineView()).minY(), H - 46) << "the bar's strip just below it";
                EXPECT_TRUE(inWindow(*sd->glBGview()).contains(inWindow(*tip))) << "over the full-screen picture";
                EXPECT_FALSE(sd->fsControlView()->isHidden()) << "the mask under it stays";
                CellularTipScene::clearOfControls(*window, *tip, *sd->fsControlView());
            }
        };
        const CellularTipScene::Turns turns { orient, upAt, turned, upright };
        if (c.startTurned) {
            ASSERT_NO_FATAL_FAILURE(orient(true));
        }
        EXPECT_TRUE(tip->isHidden()) << "nothing played yet";
        EXPECT_FALSE(sd->cellularTip()->hasDisplayedNetWorkTip());

        heldClock = ManualClock::install(Clock::current().wallNow());
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })).isNil());
        // The clock stands once the start has answered: the tip's 3 s count from there.
        ASSERT_TRUE(onHeldClock([&] { return sd->cellularTip()->hasDisplayedNetWorkTip(); }))
            << "decided at the first start";
        const double shownAt = heldClock->monotonicNow();
        ASSERT_EQ(sd->isPortrait(), !c.startTurned);
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            ASSERT_NO_FATAL_FAILURE(
                CellularTipScene::upThroughTurnsThenClosed(*tip, *heldClock, shownAt, c.startTurned, c.byButton, turns));
        }
        ASSERT_NO_FATAL_FAILURE(CellularTipScene::downThroughTurns(*tip, !sd->isPortrait(), turns));
        closeOnHeldClock();
    }
}

// A running recording is never cut silently: a picked day asks first;
// "cancel" keeps the recording and the day, "Confirm" saves the recording
// (the album entrance flashes) and plays the picked day.
TEST_F(FisheyeSDPageWorldTest, APickedDayAsksBeforeEndingARecording)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    std::string today = presenter->playbackDate();
    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return presenter->isRecording(); }, 10));
    // The recording holds a picture once a key frame has played into it.
    std::int64_t from = presenter->timeLineInterval();
    ASSERT_TRUE(until([&] { return presenter->timeLineInterval() >= from + 3; }, 20));
    settle();

    auto pickAndAnswer = [&](const std::string& answer) {
        ASSERT_NO_FATAL_FAILURE(openCalendarOnAnEarlierDay());
        ASSERT_TRUE(UITestDriver::tapView(*cellOfDay(pickD)));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }, 10));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(answer)); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }, 10));
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(pickAndAnswer(jv_localized("cancel")));
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(presenter->playbackDate(), today);
    EXPECT_EQ(title(*sd->dateButton()), today);
    EXPECT_TRUE(sd->albumFlash()->flashViewQueue().empty());

    ASSERT_NO_FATAL_FAILURE(pickAndAnswer(jv_localized("Confirm")));
    ASSERT_TRUE(until([&] { return !presenter->isRecording() && !sd->albumFlash()->flashViewQueue().empty(); }, 20));
    EXPECT_EQ(presenter->playbackDate(), picked);
    EXPECT_EQ(title(*sd->dateButton()), picked);
    ASSERT_TRUE(until([&] {
        return presenter->playbackState() == JVCameraPlaybackStatePlaying && sd->statusView()->isHidden();
    })) << "the picked day plays";
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// An abnormal card offers its format once connected; the format runs behind
// its progress ring against camsim's card and ends in "success".
TEST_F(FisheyeSDPageWorldTest, AnAbnormalCardIsOfferedItsFormatWithAProgressRing)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->surface()->epRenderer() && page->playBackBtn()->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(cardReports(2));
    ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
    settle();
    sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
    ASSERT_TRUE(sd);
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The SD card cannot be read. Format it?")); }, 20));
    EXPECT_TRUE(sd->noSDCardCoverView()->isHidden()) << "a card is there";
    EXPECT_FALSE(sd->snapBtn()->isEnabled()) << "nothing plays from it";
    // The card's progress is asked for once a poll interval of the clock,
    // held from here. It moves on only while nothing is on its way: the
    // camera's answers come first, each look far inside its bound.
    auto clock = ManualClock::install(Clock::current().wallNow());
    auto moving = [&](const std::function<bool()>& done, double seconds) {
        return testsupport::waitMovingClock(*clock, done, 0.05, seconds, 0.01);
    };
    ASSERT_TRUE(moving([&] { return UITestDriver::tapViewWithText("OK").has_value(); }, 5));
    ASSERT_TRUE(moving([&] { return sd->formatProgressView() != nullptr; }, 20)) << "the format starts with its ring";
    ASSERT_TRUE(moving([&] { return bool(UITestDriver::findViewWithText("Done")); }, 60))
        << "camsim " << camsim->control(kCamera, Value::dict())["sd"].toJSON();
    EXPECT_EQ(sd->formatProgressView()->progressLabel()->text(), "100%");
    EXPECT_EQ(camsim->control(kCamera, Value::dict())["sd"]["110"].intValue(), 1) << "the card is back to normal";
    // What the format showed runs out on the clock it came on.
    testsupport::advanceSettled(*clock, 5, 0.05);
    clock.reset();
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

TEST_F(FisheyeSDPageWorldTest, WithoutACardTheCoverSaysSoAndNothingIsOffered)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->surface()->epRenderer() && page->playBackBtn()->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(cardReports(5));
    ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
    settle();
    sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
    ASSERT_TRUE(sd);
    ASSERT_TRUE(until([&] { return !sd->noSDCardCoverView()->isHidden(); }, 20));
    for (const char* key : { "ipc_sdcard_page_none", "ipc_sdcard_page_none_help_tip" }) {
        auto text = UITestDriver::findViewWithText(jv_localized(key));
        ASSERT_TRUE(text) << key;
        EXPECT_TRUE(text->isDescendantOfView(sd->noSDCardCoverView().get())) << "the cover itself says it: " << key;
    }
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_sdcard_state_abnormal_tip")));
    EXPECT_FALSE(sd->snapBtn()->isEnabled());
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// While the card's day is recorded the bar keeps only the record button
// (and the way back) and the badge counts over the picture; the saved
// recording's entrance opens the album.
TEST_F(FisheyeSDPageWorldTest, ARecordingLocksTheBarShowsItsBadgeAndItsEntranceOpensTheAlbum)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    EXPECT_FALSE(sd->recordingView()->isShowing());
    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return presenter->isRecording() && sd->recordBtn()->isEnabled(); }, 10));
    settle();
    EXPECT_TRUE(sd->recordingView()->isShowing());
    EXPECT_EQ(sd->recordingView()->superview().get(), sd->view().get());
    EXPECT_DOUBLE_EQ(sd->recordingView()->center().x, 375 / 2.0);
    EXPECT_FALSE(sd->snapBtn()->isEnabled());
    EXPECT_FALSE(sd->pauseBtn()->isEnabled());
    EXPECT_FALSE(sd->soundBtn()->isEnabled());
    EXPECT_FALSE(sd->fullScreenBtn()->isEnabled());
    std::int64_t from = presenter->timeLineInterval();
    ASSERT_TRUE(until([&] { return presenter->timeLineInterval() >= from + 3; }, 20));

    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return !presenter->isRecording() && !sd->albumFlash()->flashViewQueue().empty(); }, 20));
    settle();
    EXPECT_FALSE(sd->recordingView()->isShowing());
    EXPECT_TRUE(sd->snapBtn()->isEnabled());
    EXPECT_TRUE(sd->pauseBtn()->isEnabled());
    EXPECT_TRUE(sd->fullScreenBtn()->isEnabled());

    std::shared_ptr<UIButton> open;
    for (const auto& sub : sd->albumFlash()->flashViewQueue().front()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(sub))
            open = button;
    ASSERT_TRUE(open);
    ASSERT_TRUE(UITestDriver::tapView(*open));
    settle();
    auto album = nav->topViewController();
    ASSERT_TRUE(album);
    EXPECT_TRUE(album->isMemberOfClass("JVPhotoPickerController")) << "the album is on top";
    nav->popViewControllerAnimated(false);
    settle();
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

TEST_F(FisheyeSDPageWorldTest, WithoutPhotoAccessNeitherSnapshotNorRecordingStarts)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Denied);
    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Allow access to photos in the settings to save pictures and videos")); }, 5));
    settle();
    EXPECT_FALSE(sd->presenter()->isRecording());
    EXPECT_TRUE(sd->albumFlash()->flashViewQueue().empty());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// Paused, the day holds still: recording, sound and snapshot wait for the
// resume, which asks nothing; a pause asked for while recording asks first.
TEST_F(FisheyeSDPageWorldTest, APauseHoldsTheToolsAndItsResumeAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    ASSERT_TRUE(UITestDriver::tapView(*sd->pauseBtn()));
    ASSERT_TRUE(until([&] { return presenter->isPlaybackPaused(); }, 10));
    settle();
    EXPECT_EQ(sd->pauseBtn()->accessibilityIdentifier(), "jarvo_ipc_playback_play");
    EXPECT_EQ(sd->pauseBtn()->accessibilityLabel(), "Play");
    for (const auto& held : { sd->snapBtn(), sd->recordBtn() })
        EXPECT_FALSE(held->isEnabled()) << held->accessibilityIdentifier();
    EXPECT_FALSE(sd->soundBtn()->isEnabled());
    EXPECT_TRUE(sd->pauseBtn()->isEnabled()) << "the way back";

    ASSERT_TRUE(UITestDriver::tapView(*sd->pauseBtn()));
    settle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip"))) << "a resume cuts nothing";
    ASSERT_TRUE(until([&] { return !presenter->isPlaybackPaused() && sd->snapBtn()->isEnabled(); }, 10));
    EXPECT_EQ(sd->pauseBtn()->accessibilityIdentifier(), "jarvo_ipc_playback_pause");
    EXPECT_TRUE(sd->recordBtn()->isEnabled());
    EXPECT_TRUE(sd->soundBtn()->isEnabled());

    // Recording, the bar's pause is off; a pause asked for asks first, and
    // "cancel" keeps both going.
    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return presenter->isRecording() && sd->recordBtn()->isEnabled(); }, 10));
    EXPECT_FALSE(sd->pauseBtn()->isEnabled());
    sd->pauseAction();
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Stop the recording and save it?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_FALSE(presenter->isPlaybackPaused());
    ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
    ASSERT_TRUE(until([&] { return !presenter->isRecording() && !sd->albumFlash()->flashViewQueue().empty(); }, 20));
    settle();
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// A camera shared with the user may not be woken from the SD page either.
TEST_F(FisheyeSDPageWorldTest, ASharedCamerasWakeIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto record = cache->getDeviceInfoWithDevId(kCamera);
    record->setIsShare(true);
    Value dps = record->dps();
    dps.set("105", true);
    record->setDps(dps);
    ASSERT_TRUE(sd->presenter()->isSleep());
    sd->activeAction();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Only the camera's owner can wake it"));
    EXPECT_TRUE(sd->presenter()->isSleep()) << "nothing was sent";
    EXPECT_NE(sd->statusView()->status(), JVCameraStatusViewStatusLoading) << "no wake spinner";
    ASSERT_TRUE(UITestDriver::tapViewWithText("OK"));
    settle();
    record->setIsShare(false);
    dps.set("105", false);
    record->setDps(dps);
    sd->jv_naviBackItemAction(nullptr);
    settle();
}

// From a drag's start until the day plays from where the finger left the
// bar, no tick of the page's timer moves it: the old position, which the
// presenter still holds while camsim keeps the seek's answer back, never
// pulls the bar back. Once the day plays the bar waits two more ticks.
TEST_F(FisheyeSDPageWorldTest, ASeekHoldsTheBarUntilTheDayPlaysFromThere)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    auto bar = sd->timeLineView();
    ASSERT_EQ(bar->sourceModels().size(), 3u);
    // The page's timer ticks on the held clock from its next firing: a drag
    // let go at the day's end seeks nothing and fires it at once.
    heldClock = ManualClock::install(Clock::current().wallNow());
    auto clock = heldClock;
    auto live = [&](const std::function<bool()>& done) {
        return testsupport::waitMovingClock(*clock, done, 0.05, 60.0, 0.01);
    };
    sd->timeLineViewWillBeginDraging(*bar);
    sd->timeLineViewDidEndDraging(*bar);
    sd->timeLineView_didEndScrollingAtTime_inSource(*bar, 86399, bar->sourceModels().back());
    EXPECT_EQ(sd->count(), 0);
    EXPECT_FALSE(sd->isTimerPaused());
    clock->advance(1);
    EXPECT_NEAR(bar->currentTime(), double(presenter->timeLineInterval()), 1) << "the bar follows the day";

    // The finger leaves the bar in the span farthest from the playing one.
    double playing = double(presenter->timeLineInterval());
    auto target = spanFarthestFrom(playing);
    double chosen = std::floor(target->startTimeIntervalSinceCurrentDay()) + 60;
    ASSERT_LT(chosen, target->stopTimeIntervalSinceCurrentDay());
    ASSERT_GT(std::fabs(chosen - playing), 600) << "far from what plays";
    ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } })).isNil());
    sd->timeLineViewWillBeginDraging(*bar);
    EXPECT_TRUE(sd->isTimerPaused());
    bar->setCurrentTime(chosen);
    clock->advance(1);
    EXPECT_EQ(bar->currentTime(), chosen) << "a dragging finger owns the bar";
    sd->timeLineViewDidEndDraging(*bar);
    sd->timeLineView_didEndScrollingAtTime_inSource(*bar, chosen, target);
    EXPECT_EQ(sd->count(), 2);
    ASSERT_EQ(presenter->playbackState(), JVCameraPlaybackStateLoading) << "the seek is asked";
    // A progress report of the old span, as one still on its way leaves it.
    presenter->setTimeLineInterval(std::int64_t(playing));
    int heldTicks = 0;
    while (heldTicks < 3 && presenter->playbackState() != JVCameraPlaybackStatePlaying) {
        clock->advance(1);
        if (presenter->playbackState() == JVCameraPlaybackStatePlaying)
            break;
        ++heldTicks;
        EXPECT_EQ(bar->currentTime(), chosen) << "tick " << heldTicks << " while the seek is unanswered";
    }
    EXPECT_EQ(heldTicks, 3) << "camsim held its answer for three ticks";
    EXPECT_TRUE(sd->isTimerPaused());

    // The answer: the day plays from there and the bar waits two ticks.
    ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "releaseAnswers", true } })).isNil());
    ASSERT_TRUE(live([&] { return presenter->playbackState() == JVCameraPlaybackStatePlaying; }));
    EXPECT_FALSE(sd->isTimerPaused());
    EXPECT_EQ(sd->count(), 1) << "the timer fired once as the day began to play";
    EXPECT_EQ(bar->currentTime(), chosen);
    const std::int64_t told = std::int64_t(chosen) + 30;
    presenter->setTimeLineInterval(told);
    clock->advance(1);
    EXPECT_EQ(bar->currentTime(), chosen) << "the second held tick";
    // Then each tick shows what the presenter holds. The stream's own
    // reports (of `chosen`) land on the main queue too, before or after a
    // tick in the same turn; a tick that read the time told shows it.
    bool followed = false;
    for (int tick = 0; tick < 5 && !followed; ++tick) {
        presenter->setTimeLineInterval(told);
        clock->advance(1);
        followed = bar->currentTime() == double(told);
    }
    EXPECT_TRUE(followed) << "then it follows the day";
    // The way back slides on the held clock too.
    sd->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(live([&] { return nav->topViewController() == page && testsupport::animationsEnded(); }));
}

// The camera holds its answer to the sound switch until the test lets it
// go: meanwhile both sound buttons spin in place of their pictures and the
// sound stays; the answer flips it, a refusal keeps it and says so.
TEST_F(FisheyeSDPageWorldTest, TheSoundButtonsSpinUntilTheCameraAnswersTheSwitch)
{
    struct Case {
        const char* name;
        Value release;
        bool flips;
    };
    const Case cases[] = {
        { "answered", true, true },
        { "refused", -7, false },
    };
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto sound = sd->soundBtn();
    auto landscape = sd->fsControlView()->soundButton();
    auto toast = JVCameraToastView::sharedToastView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = sd->presenter()->isMuted();
        camsim->control(kCamera, Value::dict({ { "holdAnswers", "audio" } }));
        ASSERT_TRUE(UITestDriver::tapView(*sound));
        ASSERT_TRUE(until([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; }, 30))
            << "the switch reaches the camera";
        settle();
        EXPECT_TRUE(sound->isLoading());
        EXPECT_TRUE(sound->loadingView()->isAnimating());
        EXPECT_FALSE(sound->imageForState(UIControlStateNormal)) << "the spinner stands in for the picture";
        EXPECT_TRUE(landscape->indicatorView()->isAnimating()) << "the landscape sound control spins too";
        EXPECT_EQ(sd->presenter()->isMuted(), before);

        camsim->control(kCamera, Value::dict({ { "releaseAnswers", c.release } }));
        ASSERT_TRUE(until([&] { return !sound->isLoading(); }, 30)) << "the answer stops the spinner";
        settle();
        EXPECT_FALSE(landscape->indicatorView()->isAnimating());
        EXPECT_TRUE(sound->imageForState(UIControlStateNormal));
        EXPECT_EQ(sd->presenter()->isMuted(), c.flips ? !before : before);
        bool told = UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")) != nullptr;
        EXPECT_EQ(told, !c.flips) << "a refusal is said, an answer is not";
        toast->hide();
        settle();
    }
}

// --- Refusals and failures ---------------------------------------------------------

namespace {
// The page's tools still on, by name: none after a failure.
std::string toolsOn(JVSingleHalfFisheyePlayBackViewController& sd)
{
    std::string on;
    for (const std::shared_ptr<UIControl>& tool : { std::shared_ptr<UIControl>(sd.snapBtn()), std::shared_ptr<UIControl>(sd.pauseBtn()),
             std::shared_ptr<UIControl>(sd.recordBtn()), std::shared_ptr<UIControl>(sd.soundBtn()),
             std::shared_ptr<UIControl>(sd.fullScreenBtn()) })
        if (tool && tool->isEnabled())
            on += tool->accessibilityIdentifier() + " ";
    return on;
}
} // namespace

class FisheyeSDPageRoadsTest : public FisheyeSDPageWorldTest {
protected:
    // The overlay says `key` in `status`, with its button where it has one.
    void says(std::uint64_t status, const char* key)
    {
        auto overlay = sd->statusView();
        EXPECT_FALSE(overlay->isHidden());
        EXPECT_EQ(overlay->status(), status) << key;
        bool withButton = status == JVCameraStatusViewStatusFailed || status == JVCameraStatusViewStatusClosed;
        // The error text stands alone in its own label.
        auto label = status == JVCameraStatusViewStatusError ? overlay->errorLabel() : overlay->textLabel();
        EXPECT_FALSE(label->isHidden()) << key;
        EXPECT_EQ(label->text(), jv_localized(key));
        EXPECT_EQ(overlay->button() && !overlay->button()->isHidden(), withButton) << key;
    }
    bool playing()
    {
        return sd->presenter()->playbackState() == JVCameraPlaybackStatePlaying && sd->statusView()->isHidden()
            && sd->snapBtn()->isEnabled();
    }
    // A recording of what plays, once a key frame has played into it.
    void record()
    {
        auto presenter = sd->presenter();
        ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
        auto recording = [&] { return presenter->isRecording() && sd->recordBtn()->isEnabled(); };
        ASSERT_TRUE(heldClock ? onHeldClock(recording) : until(recording, 10));
        std::int64_t from = presenter->timeLineInterval();
        auto moved = [&] { return presenter->timeLineInterval() >= from + 3; };
        ASSERT_TRUE(heldClock ? onHeldClock(moved) : until(moved, 20));
    }
    // The page and the live page under it gone, on whichever clock.
    void closeSD()
    {
        if (heldClock) {
            closeOnHeldClock();
            return;
        }
        if (sd) {
            sd->jv_naviBackItemAction(nullptr);
            settle();
        }
        sd.reset();
        closeWindow();
    }
    static void foreground() { NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification); }
    static void background() { NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification); }
    std::size_t sessionsUp()
    {
        std::size_t up = 0;
        for (const auto& r : camsim->reports("session"))
            up += r["state"].stringValue() == "up";
        return up;
    }
    void sleepCamera(bool asleep)
    {
        std::optional<std::optional<NSError>> answer;
        sd->presenter()->enableSleep(asleep, [&](const std::optional<NSError>& error) { answer = error; });
        ASSERT_TRUE(until([&] { return answer.has_value() && sd->presenter()->isSleep() == asleep; }, 30));
        ASSERT_FALSE(*answer) << (*answer)->localizedDescription();
    }
};

// An offline camera is not connected to, nor one asleep: each says so, the
// asleep one with its open-camera button; nothing plays meanwhile.
TEST_F(FisheyeSDPageRoadsTest, AStartStopsAtAnOfflineOrAsleepCamera)
{
    struct Case {
        const char* what;
        std::function<void(JarvoSmartDeviceModel&, bool)> set;
        std::uint64_t status;
        const char* key;
    } cases[] = {
        { "offline", [](JarvoSmartDeviceModel& m, bool on) { m.setIsOnline(!on); }, JVCameraStatusViewStatusError,
            "title_device_offline" },
        { "asleep",
            [](JarvoSmartDeviceModel& m, bool on) {
                Value dps = m.dps();
                dps.set("105", on);
                m.setDps(dps);
            },
            JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip" },
    };
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto record = cache->getDeviceInfoWithDevId(kCamera);
    ASSERT_TRUE(record);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sessionsUp();
        c.set(*record, true);
        // The way back from the background starts the stream.
        foreground();
        settle();
        ASSERT_NO_FATAL_FAILURE(says(c.status, c.key));
        EXPECT_EQ(sd->presenter()->connectState(), JVCameraConnectStateConnected) << "the link is left as it is";
        EXPECT_EQ(sessionsUp(), before) << "no connection is tried";
        c.set(*record, false);
        foreground();
        ASSERT_TRUE(until([&] { return playing(); })) << "a start plays again";
    }
}

// A link that ends says why: the sleep text with the open-camera button
// when the camera went to sleep, "Connection failed" with the retry when
// a connection is refused; a running recording is stopped and saved, and
// every tool goes off. The overlay's button plays again.
TEST_F(FisheyeSDPageRoadsTest, ALostLinkSaysWhyStopsTheRecordingAndTurnsTheToolsOff)
{
    struct Case {
        const char* what;
        bool recording;
        bool refused; // else asleep
        std::uint64_t status;
        const char* key;
    } cases[] = {
        { "the camera falls asleep while recording", true, false, JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip" },
        { "a connection the camera refuses", false, true, JVCameraStatusViewStatusFailed, "ipc_errmsg_stream_connectfail" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openSDPage());
        auto presenter = sd->presenter();
        if (c.recording) {
            ASSERT_NO_FATAL_FAILURE(record());
        }
        unsigned ends = JVCameraConnectStateDisconnected;
        if (c.refused) {
            // The link the background dropped, then a busy camera.
            heldClock = ManualClock::install(Clock::current().wallNow());
            background();
            testsupport::advanceSettled(*heldClock, 5.5, 0.1);
            ASSERT_EQ(presenter->connectState(), JVCameraConnectStateDisconnected);
            ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "busy", true } })).isNil());
            foreground();
            ends = JVCameraConnectStateFailed;
        } else {
            ASSERT_NO_FATAL_FAILURE(sleepCamera(true));
        }
        auto ended = [&] { return presenter->connectState() == ends && !presenter->isRecording(); };
        ASSERT_TRUE(heldClock ? onHeldClock(ended) : until(ended, 30)) << presenter->connectState();
        ASSERT_NO_FATAL_FAILURE(says(c.status, c.key));
        EXPECT_EQ(toolsOn(*sd), "");
        EXPECT_EQ(sd->recordBtn()->accessibilityIdentifier(), "jarvo_ipc_playback_record_off");
        EXPECT_FALSE(sd->recordingView()->isShowing());
        // The overlay's button: the retry, or waking the camera.
        if (c.refused) {
            ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "busy", false } })).isNil());
        }
        ASSERT_TRUE(UITestDriver::tapView(*sd->statusView()->button()));
        auto plays = [&] { return playing(); };
        ASSERT_TRUE(heldClock ? onHeldClock(plays) : until(plays)) << "it plays again";
        closeSD();
    }
}

// A camera woken while the page is on top starts the stream; one woken
// while another screen (an alert) lies over it leaves the page asleep.
TEST_F(FisheyeSDPageRoadsTest, AWokenCameraStartsTheStreamOnlyWhenThePageIsOnTop)
{
    struct Case {
        const char* what;
        bool covered;
    } cases[] = { { "on top", false }, { "under an alert", true } };
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(sleepCamera(true));
        ASSERT_TRUE(until([&] { return presenter->connectState() == JVCameraConnectStateDisconnected; }));
        settle();
        ASSERT_NO_FATAL_FAILURE(says(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip"));
        std::shared_ptr<UIAlertController> over;
        if (c.covered) {
            over = UIAlertController::alertControllerWithTitle("Elsewhere", std::nullopt, UIAlertControllerStyle::Alert);
            over->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default, nullptr));
            nav->presentViewController(over, false);
            settle();
            ASSERT_EQ(JV_TopViewController(), over);
        }
        const std::size_t before = sessionsUp();
        ASSERT_NO_FATAL_FAILURE(sleepCamera(false));
        ASSERT_TRUE(until([&] { return presenter->connectState() != JVCameraConnectStateDisconnected; }))
            << "the camera's report wakes the presenter";
        if (c.covered) {
            settle();
            EXPECT_EQ(presenter->connectState(), JVCameraConnectStateWoken) << "no connection is tried";
            EXPECT_EQ(sessionsUp(), before);
            ASSERT_NO_FATAL_FAILURE(says(JVCameraStatusViewStatusClosed, "ipc_errmsg_device_sleep_tip"));
            over->dismissViewControllerAnimated(false, nullptr);
            settle();
            // Its button starts the stream of the camera now awake.
            ASSERT_TRUE(UITestDriver::tapView(*sd->statusView()->button()));
        }
        ASSERT_TRUE(until([&] { return playing(); })) << "the stream starts and the day plays";
        EXPECT_GT(sessionsUp(), before) << "on a new connection";
    }
}

// The background stops a recording and the playback at once and drops the
// link 5 s later on the platform clock; a return before that cancels the
// drop and plays on the same link, a later one connects again.
TEST_F(FisheyeSDPageRoadsTest, TheBackgroundDropsTheLinkAfterFiveSecondsAndTheReturnPlaysAgain)
{
    struct Case {
        const char* what;
        bool recording;
        double away;
        bool reconnects;
    } cases[] = {
        { "back within 5 s, from a recording", true, 4.5, false },
        { "back after 5 s", false, 5.5, true },
    };
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    heldClock = ManualClock::install(Clock::current().wallNow());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.recording) {
            ASSERT_NO_FATAL_FAILURE(record());
        }
        const std::size_t before = sessionsUp();
        background();
        EXPECT_NE(presenter->playbackState(), JVCameraPlaybackStatePlaying) << "the playback stops at once";
        ASSERT_TRUE(onHeldClock([&] { return !presenter->isRecording(); })) << "and so does the recording";
        EXPECT_EQ(presenter->connectState(), JVCameraConnectStateConnected);
        testsupport::advanceSettled(*heldClock, 4.9, 0.1);
        EXPECT_EQ(presenter->connectState(), JVCameraConnectStateConnected) << "the link stays 4.9 s";
        testsupport::advanceSettled(*heldClock, c.away - 4.9, 0.1);
        EXPECT_EQ(presenter->connectState() == JVCameraConnectStateConnected, !c.reconnects);
        foreground();
        ASSERT_TRUE(onHeldClock([&] { return playing(); })) << "the return plays";
        EXPECT_EQ(sessionsUp() > before, c.reconnects);
        // A drop cancelled does not come later.
        testsupport::advanceSettled(*heldClock, 1.0, 0.1);
        EXPECT_EQ(presenter->connectState(), JVCameraConnectStateConnected);
    }
}

// Leaving the page for another screen (the album, say) drops the picked
// day: the return shows today again.
TEST_F(FisheyeSDPageRoadsTest, AReturnFromAnotherScreenShowsTodayAgain)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    const std::string today = sd->presenter()->playbackDate();
    ASSERT_NO_FATAL_FAILURE(openCalendarOnAnEarlierDay());
    ASSERT_TRUE(UITestDriver::tapView(*cellOfDay(pickD)));
    ASSERT_TRUE(until([&] { return playing() && sd->presenter()->playbackDate() == picked; }));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return playing(); })) << "the return plays";
    EXPECT_EQ(sd->presenter()->playbackDate(), today);
    EXPECT_EQ(title(*sd->dateButton()), today);
    ASSERT_FALSE(sd->presenter()->playbackTimeSlices().empty());
    std::tm shown {};
    std::time_t start = std::time_t(sd->presenter()->playbackTimeSlices().front().startTime);
    gmtime_r(&start, &shown);
    char day[32];
    std::snprintf(day, sizeof day, "%d-%02d-%02d", shown.tm_year + 1900, shown.tm_mon + 1, shown.tm_mday);
    EXPECT_EQ(day, today) << "today's recordings play";
}

// A seek while recording asks first, in the platform's alert: "cancel"
// keeps the recording and the playing position, and the bar goes back to
// it at once; "Confirm" ends the recording before the seek reaches the
// camera, which then plays from where the finger left the bar.
TEST_F(FisheyeSDPageRoadsTest, ASeekWhileRecordingAsksFirstInTheAlert)
{
    ASSERT_NO_FATAL_FAILURE(openSDPage());
    auto presenter = sd->presenter();
    auto bar = sd->timeLineView();
    ASSERT_EQ(bar->sourceModels().size(), 3u);
    heldClock = ManualClock::install(Clock::current().wallNow());
    auto app = UIApplication::sharedApplication();
    for (const char* answer : { "cancel", "Confirm" }) {
        SCOPED_TRACE(answer);
        const bool confirm = std::string(answer) == "Confirm";
        ASSERT_NO_FATAL_FAILURE(record());
        double playingAt = double(presenter->timeLineInterval());
        auto target = spanFarthestFrom(playingAt);
        const double chosen = std::floor(target->startTimeIntervalSinceCurrentDay()) + 60;
        ASSERT_GT(std::fabs(chosen - playingAt), 600);
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "playback.start" } })).isNil());
        sd->timeLineViewWillBeginDraging(*bar);
        bar->setCurrentTime(chosen);
        sd->timeLineViewDidEndDraging(*bar);
        sd->timeLineView_didEndScrollingAtTime_inSource(*bar, chosen, target);
        EXPECT_EQ(sd->count(), JVSingleHalfFisheyePlayBackViewController::kHold) << "frozen while it asks";
        std::shared_ptr<UIAlertController> alert;
        ASSERT_TRUE(onHeldClock([&] {
            alert = std::dynamic_pointer_cast<UIAlertController>(JV_TopViewController());
            return alert && testsupport::animationsEnded();
        })) << "the platform's alert asks";
        EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::Alert);
        auto titled = UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip"));
        EXPECT_TRUE(titled && titled->isDescendantOfView(alert->view().get())) << "titled with the question";
        EXPECT_FALSE(alert->message().has_value() && !alert->message()->empty()) << "no message";
        ASSERT_EQ(alert->actions().size(), 2u);
        EXPECT_EQ(alert->actions()[0]->title().value_or(""), jv_localized("cancel"));
        EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::Cancel);
        EXPECT_EQ(alert->actions()[1]->title().value_or(""), jv_localized("Confirm"));
        EXPECT_EQ(alert->actions()[1]->style(), UIAlertActionStyle::Default);
        auto action = alert->actions()[confirm ? 1 : 0];
        ASSERT_TRUE(UITestDriver::tapView(*alert->buttonForAction(action.get())));
        auto held = [&] { return camsim->control(kCamera, Value::dict())["held"].intValue(); };
        if (!confirm) {
            ASSERT_TRUE(onHeldClock([&] { return JV_TopViewController() == sd && sd->count() == 0; }));
            EXPECT_EQ(bar->currentTime(), double(presenter->timeLineInterval())) << "the bar is back at once";
            EXPECT_NEAR(bar->currentTime(), playingAt, 5);
            EXPECT_TRUE(presenter->isRecording());
            EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
            EXPECT_EQ(held(), 0) << "no seek";
            EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
            // The recording ends by its button before the next round.
            ASSERT_TRUE(UITestDriver::tapView(*sd->recordBtn()));
            ASSERT_TRUE(onHeldClock([&] { return !presenter->isRecording() && sd->snapBtn()->isEnabled(); }));
            ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" } })).isNil());
            continue;
        }
        ASSERT_TRUE(onHeldClock([&] { return held() == 1; })) << "the seek reaches the camera";
        EXPECT_FALSE(presenter->isRecording()) << "after the recording ended";
        EXPECT_FALSE(sd->albumFlash()->flashViewQueue().empty()) << "and was saved";
        EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
        ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "holdAnswers", "" }, { "releaseAnswers", true } })).isNil());
        ASSERT_TRUE(onHeldClock([&] { return playing(); }));
        EXPECT_NEAR(double(presenter->timeLineInterval()), chosen, 5) << "from where the finger left the bar";
    }
}

// What the camera answers a playback with: a refused start offers the
// retry, a day without recordings and the end of the day's last one say
// so (the end also saves a running recording); every tool goes off.
TEST_F(FisheyeSDPageRoadsTest, ARefusedStartAnEmptyDayAndTheEndSaySoWithTheToolsOff)
{
    struct Case {
        const char* what;
        bool recording;
        std::function<void()> act;
        std::uint64_t status;
        const char* key;
        std::function<void()> undo;
    };
    auto refuse = [&](bool on) {
        camsim->control(kCamera, Value::dict({ { "refuseOps", on ? Value::array({ "playback.start" }) : Value::array() } }));
    };
    const Case cases[] = {
        { "a refused start", false,
            [&] {
                refuse(true);
                // Back from the background, the stopped day starts again.
                background();
                foreground();
            },
            JVCameraStatusViewStatusFailed, "ipc_status_stream_failed",
            [&] {
                refuse(false);
                ASSERT_TRUE(UITestDriver::tapView(*sd->statusView()->button()));
            } },
        { "a day without recordings", false,
            [&] {
                // The latest earlier day the card has nothing for.
                std::time_t now = std::time(nullptr);
                std::tm day {};
                localtime_r(&now, &day);
                do {
                    day.tm_mday -= 1;
                    std::mktime(&day);
                } while (day.tm_mday % 5 != 0);
                sd->presenter()->changeDate(day.tm_year + 1900, day.tm_mon + 1, day.tm_mday);
            },
            JVCameraStatusViewStatusError, "ipc_playback_no_records_today", nullptr },
        { "the end, while recording", true,
            // The camera's end of the card's playback, not a recording's stop.
            [&] { camsim->control(kCamera, Value::dict({ { "event", "playback.finish" } })); },
            JVCameraStatusViewStatusError, "ipc_video_end", nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openSDPage());
        if (c.recording) {
            ASSERT_NO_FATAL_FAILURE(record());
        }
        c.act();
        ASSERT_TRUE(until([&] { return sd->statusView()->status() == c.status && !sd->presenter()->isRecording(); }, 30))
            << sd->statusView()->status();
        settle();
        ASSERT_NO_FATAL_FAILURE(says(c.status, c.key));
        EXPECT_EQ(toolsOn(*sd), "");
        if (c.recording) {
            EXPECT_TRUE(until([&] { return !sd->albumFlash()->flashViewQueue().empty(); }, 20)) << "the recording is saved";
        }
        if (c.undo) {
            c.undo();
            ASSERT_TRUE(until([&] { return playing(); })) << "the retry plays";
        }
        closeSD();
    }
}

// A format that fails on the card ends its ring and says "Failed"; one that
// works (above) says "Done". The ring shows 1 % before any progress.
TEST_F(FisheyeSDPageRoadsTest, AFormatThatFailsOnTheCardSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return page->surface()->epRenderer() && page->playBackBtn()->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(cardReports(2));
    ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "sdFormatFails", true } })).isNil());
    ASSERT_TRUE(UITestDriver::tapView(*page->playBackBtn()));
    settle();
    sd = std::dynamic_pointer_cast<JVSingleHalfFisheyePlayBackViewController>(nav->topViewController());
    ASSERT_TRUE(sd);
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The SD card cannot be read. Format it?")); }, 20));
    heldClock = ManualClock::install(Clock::current().wallNow());
    // Pressed without running the loop after it, so no answer of the card
    // can come before the ring is read.
    std::shared_ptr<UIControl> ok;
    ASSERT_TRUE(onHeldClock([&] {
        ok = std::dynamic_pointer_cast<UIControl>(UITestDriver::findViewWithText("OK"));
        return ok != nullptr;
    }));
    ok->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(sd->formatProgressView()) << "the format starts with its ring";
    EXPECT_EQ(sd->formatProgressView()->progressLabel()->text(), "1%") << "before any progress";
    ASSERT_TRUE(onHeldClock([&] { return bool(UITestDriver::findViewWithText(jv_localized("fail"))); }))
        << "camsim " << camsim->control(kCamera, Value::dict())["sd"].toJSON();
    EXPECT_TRUE(onHeldClock([&] { return !sd->formatProgressView()->window(); })) << "the ring goes";
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("success")));
    testsupport::advanceSettled(*heldClock, 5, 0.05);
    ASSERT_FALSE(camsim->control(kCamera, Value::dict({ { "sdFormatFails", false } })).isNil());
}
