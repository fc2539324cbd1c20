// The SD-card playback page against camsim's card: today's slices play
// with the picture's time code at the slice's start, a release on the bar
// plays from that second, an absent card shows its cover and plays
// nothing (its reference picture), an offline camera, a card being formatted, a day without
// recordings and a stream the card ended say why over the video with the tools off, an asleep camera wakes by its cover's
// button and a wake it
// never takes is said in the page's middle, an abnormal card asks once before it is formatted and
// shows the card's progress, full screen plays under the landscape controls, a recording of the card
// lands in the album, where it plays and goes, and the sound and record buttons spin until the
// camera (held by camsim) or the recording answers.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "features/camera/album/JVCameraResourceItemCell.h"
#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/album/preview/JVCameraVideoViewCell.h"
#include "features/camera/album/preview/JVImagePreviewController.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/camera/kit/dp/JarvoSmartCameraDPManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/features/camera/sdplayback/CameraSDPlaybackFixture.h"
#include "tests/sdk/camera/PictureTimeCode.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/status/JVCameraStatusLoadingView.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class CameraSDPlaybackPageTest : public CameraSDPlaybackFixture { };

} // namespace

TEST_F(CameraSDPlaybackPageTest, TheDaysSlicesPlayAndAReleaseOnTheBarPlaysFromThere)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] {
        auto state = page->presenter()->playbackState();
        return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
    })) << page->statusView()->status();
    if (page->presenter()->playbackState() == JVCameraPlaybackStateNoData) {
        // Early in the day camsim's card has nothing yet: the day before.
        page->presenter()->getPreviousDayTimeSlices();
        ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
    }
    const auto slices = page->presenter()->playbackTimeSlices();
    ASSERT_GE(slices.size(), 2u);
    EXPECT_EQ(page->timeLineView()->sourceModels().size(), slices.size());
    EXPECT_EQ(page->dateButton()->titleForState(UIControlStateNormal).value_or(""), page->presenter()->playbackDate());
    ASSERT_TRUE(until([&] { return reader->band().has_value() && page->statusView()->isHidden(); }));
    EXPECT_GE(reader->band()->timeMs, std::uint64_t(slices[0].startTime) * 1000) << "the day's first slice";
    EXPECT_LE(reader->band()->timeMs, std::uint64_t(slices[0].stopTime) * 1000);

    // A release on the second slice, 3 s in, plays from there.
    const auto& second = slices[1];
    double at = second.startTimeIntervalSinceCurrentDay() + 3;
    auto source = page->timeLineView()->sourceModels()[1];
    reader->clear();
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), at, source);
    EXPECT_EQ(page->count(), 2) << "two ticks pass before the bar follows the video again";
    auto tools = page->controlBar()->itemButtons();
    EXPECT_FALSE(tools[JVCameraNewPlaybackViewController::kSnapshot]->isEnabled()) << "the tools wait for the seek";
    EXPECT_FALSE(page->soundButton()->isEnabled());
    std::uint64_t from = std::uint64_t(second.startTime + 3) * 1000;
    ASSERT_TRUE(until([&] { return reader->band() && reader->band()->timeMs >= from && reader->band()->timeMs < from + 3000; }))
        << (reader->band() ? reader->band()->timeMs : 0) << " wanted " << from;
    // The seek done, the tools follow the playing card again.
    auto allBack = [&] {
        for (const auto& button : page->controlBar()->itemButtons())
            if (!button->isEnabled())
                return false;
        return page->soundButton()->isEnabled();
    };
    ASSERT_TRUE(until(allBack)) << "snapshot, pause, record and sound work after a seek";
    EXPECT_EQ(page->controlBar()->itemButtons()[JVCameraNewPlaybackViewController::kPause]->accessibilityIdentifier(),
        "jarvo_ipc_playback_pause");

    // A release in a gap seeks nothing.
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), second.startTimeIntervalSinceCurrentDay() - 1, nullptr);
    EXPECT_EQ(page->count(), 0);
}

// A camera that refuses to play its card: the page says the stream failed
// and offers its retry, having asked once; the retry plays once the camera
// lets it.
TEST_F(CameraSDPlaybackPageTest, ARefusedStartIsSaidOnceWithItsRetry)
{
    auto starts = [&] {
        long n = 0;
        for (const auto& r : camsim->reports("request"))
            n += r["op"].stringValue() == "playback.start";
        return n;
    };
    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array({ "playback.start" }) } }));
    struct Allow {
        CamSimProcess* camsim;
        ~Allow() { camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } })); }
    } allow { camsim.get() };
    const long before = starts();
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] {
        return page->statusView()->status() == JVCameraStatusViewStatusFailed
            || page->presenter()->playbackState() == JVCameraPlaybackStateNoData;
    })) << page->statusView()->status();
    if (page->presenter()->playbackState() == JVCameraPlaybackStateNoData) {
        page->presenter()->getPreviousDayTimeSlices();
        ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusFailed; }));
    }
    ASSERT_TRUE(camsim->pump([&] { return starts() > before; }));
    settle();
    EXPECT_TRUE(shows(jv_localized("ipc_status_stream_failed")));
    EXPECT_EQ(starts(), before + 1) << "asked once, not again on every answer";

    camsim->control(kCamera, Value::dict({ { "refuseOps", Value::array() } }));
    page->statusView_didTouchButtonInStatus(*page->statusView(), JVCameraStatusViewStatusFailed);
    ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }))
        << page->presenter()->playbackState();
}

TEST_F(CameraSDPlaybackPageTest, TheLivePagesEntryPlaysTheCardOverTheLivePagesOwnLink)
{
    // The first-use guide would cover the entries.
    JVSLKVOperator::setNumberValue(Value(true), "jv_camera_show_guide");
    auto live = std::make_shared<JVCameraViewController>();
    live->setDevId(kCamera);
    nav->pushViewController(live, false);
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return live->statusView()->isHidden() && live->soundButton()->isEnabled();
    })) << "the live picture first";
    auto sessions = [&] {
        std::size_t up = 0;
        for (const auto& r : camsim->reports("session"))
            up += r["state"].stringValue() == "up";
        return up;
    };
    std::size_t before = sessions();
    ASSERT_GE(before, 1u);
    auto tapped = UITestDriver::tapViewWithText("SD card");
    ASSERT_TRUE(tapped) << tapped.error().localizedDescription() << UITestDriver::viewDump();
    settle();
    page = std::dynamic_pointer_cast<JVCameraNewPlaybackViewController>(nav->topViewController());
    ASSERT_TRUE(page) << "the card's page is on top";
    EXPECT_EQ(page->presenter(), live->presenter()) << "handed over, not made anew";
    ASSERT_TRUE(until([&] {
        auto state = page->presenter()->playbackState();
        return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
    })) << page->statusView()->status();
    settle();
    EXPECT_EQ(sessions(), before) << "the card plays over the live link; no second one opens";

    // Back on the live page the same link shows the live picture again.
    page->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == live; }));
    ASSERT_TRUE(until([&] {
        window->layoutIfNeeded();
        return live->statusView()->isHidden() && live->presenter()->playMode() == 1;
    }));
    EXPECT_EQ(sessions(), before);
    live->presenter()->setCameraPresenterDelegate(nullptr);
    JVSLKVOperator::removeValueForKey("jv_camera_show_guide");
}

TEST_F(CameraSDPlaybackPageTest, AnAbsentCardShowsItsCoverAndPlaysNothing)
{
    // The screen turns before the page hears a turn, as in the app.
    CellularTipScene turning;
    ASSERT_NO_FATAL_FAILURE(cardState(5));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(shows("No SD card in the camera"));
    ASSERT_TRUE(until([&] { return !page->noSDCardCoverView()->isHidden(); }));
    settle();
    // The cover says it and what to do, under the card's picture.
    EXPECT_TRUE(UITestDriver::findViewWithText("No memory card found"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Put a memory card into the camera: it records onto the card, and the recordings play here."));
    EXPECT_NE(page->presenter()->playbackState(), JVCameraPlaybackStatePlaying);
    EXPECT_FALSE(reader->band());
    // Connected, the overlay has why nothing plays; the cover over the
    // video, the day and its bar says it (what today is does not show).
    ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusError; }))
        << page->statusView()->status();
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/sdplayback/reference",
        "sd_playback_no_card"));

    // Turned either way, it still covers the page below the tab bar's height.
    const double top = JV_TabBarHeight();
    const struct {
        UIInterfaceOrientation to;
        double width, height;
    } turns[] = { { UIInterfaceOrientation::LandscapeRight, 667, 375 }, { UIInterfaceOrientation::Portrait, 375, 667 } };
    for (const auto& turn : turns) {
        CellularTipScene::turnPhone(turn.to);
        settle();
        ASSERT_EQ(page->isPortrait(), turn.to == UIInterfaceOrientation::Portrait);
        EXPECT_EQ(CellularTipScene::inWindow(*page->noSDCardCoverView()), CGRect::make(0, top, turn.width, turn.height - top));
        EXPECT_FALSE(page->noSDCardCoverView()->isHidden());
    }
}

// An asleep camera is not linked: its cover's button wakes it and the
// card plays; a shared camera is not the user's to wake and stays asleep;
// a wake the camera never takes leaves it asleep and says why in the
// page's middle.
TEST_F(CameraSDPlaybackPageTest, AnAsleepCameraWaitsForTheWakeButtonAndASharedOneRefusesIt)
{
    struct Case {
        const char* what;
        bool shared;
        bool wakeTaken;
    } cases[] = { { "shared camera", true, true }, { "own camera", false, true }, { "own camera deaf to the wake", false, false } };
    struct Restore {
        ~Restore() { camsim.control(kCamera, Value::dict({ { "ignorePoints", Value::array() } })); }
        CamSimProcess& camsim;
    } restore { *camsim };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        camsim->control(kCamera, Value::dict({ { "ignorePoints", c.wakeTaken ? Value::array() : Value::array({ "105" }) } }));
        std::shared_ptr<ManualClock> clock;
        auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
        ASSERT_TRUE(device);
        Value dps = device->deviceModel()->dps();
        dps.set("105", true);
        device->deviceModel()->setDps(dps);
        device->deviceModel()->setIsShare(c.shared);
        ASSERT_NO_FATAL_FAILURE(open());
        auto status = page->statusView();
        ASSERT_EQ(status->status(), JVCameraStatusViewStatusClosed);
        EXPECT_EQ(status->textLabel()->text(), "The camera is in privacy mode");
        EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateIdle) << "asleep: no link";
        ASSERT_TRUE(status->button());
        if (!c.wakeTaken)
            clock = ManualClock::install();
        // Pressed with no settle after it: the camera's answer to the wake
        // cannot have reached the page before it is looked at.
        auto at = UITestDriver::tapPointOfView(*status->button());
        ASSERT_TRUE(at) << at.error().message();
        auto finger = UITestDriver::touchDown(*at);
        ASSERT_TRUE(finger) << finger.error().message();
        UITestDriver::touchUp(*finger);
        if (!c.wakeTaken) {
            auto toast = JVCameraToastView::sharedToastView();
            toast->hide();
            EXPECT_EQ(status->loadingView()->text(), "Waking the camera");
            // Sent and taken by the broker before the camera's time runs out.
            ASSERT_TRUE(until([&] { return channel->unansweredPublishCount() == 0; }, 20));
            clock->advance(JarvoSmartCameraDPManager::timeOutFor("105") + 1);
            settle();
            EXPECT_EQ(status->status(), JVCameraStatusViewStatusClosed) << "asleep again, its button there";
            EXPECT_EQ(status->textLabel()->text(), "The camera is in privacy mode");
            EXPECT_TRUE(page->presenter()->isSleep());
            ASSERT_TRUE(toast->superview()) << "the failure is said";
            EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_dp_save_fail")));
            EXPECT_EQ(toast->center(), (CGPoint { window->bounds().size.width / 2, window->bounds().size.height / 2 }))
                << "in the page's middle";
            EXPECT_NE(toast->center(), page->videoViewCenterPoint());
            toast->hide();
            clock->advance(3);
            clock.reset();
        } else if (c.shared) {
            NSRunLoop::runUntilIdle();
            EXPECT_TRUE(shows("Only the camera's owner can wake it"));
            EXPECT_TRUE(page->presenter()->isSleep()) << "nothing was written";
            EXPECT_EQ(status->status(), JVCameraStatusViewStatusClosed);
        } else {
            EXPECT_EQ(status->loadingView()->text(), "Waking the camera") << "the spinner while it wakes";
            ASSERT_TRUE(until([&] { return reader->band().has_value(); })) << "the card plays once it is awake";
            EXPECT_FALSE(page->presenter()->isSleep());
        }
        device->deviceModel()->setIsShare(false);
        page->presenter()->setCameraPresenterDelegate(nullptr);
        page->presenter()->resetPlayback();
        page->presenter()->disConnect();
        page->presenter()->destoryCamera();
        nav->popToRootViewControllerAnimated(false);
        page.reset();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// Why nothing plays is said over the video, with every tool off: an
// offline camera (not even linked), a card being formatted, a day without
// recordings, a stream the card ended (which stops a recording).
TEST_F(CameraSDPlaybackPageTest, WhyNothingPlaysIsSaidOverTheVideoWithTheToolsOff)
{
    ScopedCameraAlbum ownAlbum;
    auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
    ASSERT_TRUE(device);
    struct Case {
        const char* what;
        const char* key;
        std::function<void()> before;
        std::function<void()> after; // once the page is open
        std::function<void()> undo;
    };
    const Case cases[] = {
        { "offline", "title_device_offline", [&] { device->deviceModel()->setIsOnline(false); }, nullptr,
            [&] { device->deviceModel()->setIsOnline(true); } },
        { "card being formatted", "ipc_status_sdcard_format", [&] { cardState(4); }, nullptr, [&] { cardState(1); } },
        { "day without recordings", "ipc_playback_no_records_today", nullptr,
            [&] {
                ASSERT_TRUE(until([&] {
                    auto state = page->presenter()->playbackState();
                    return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
                }));
                page->presenter()->changeDate(2001, 1, 1);
            },
            nullptr },
        { "stream that ended", "ipc_video_end", nullptr,
            [&] {
                ASSERT_TRUE(until([&] {
                    auto state = page->presenter()->playbackState();
                    return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
                }));
                if (page->presenter()->playbackState() == JVCameraPlaybackStateNoData) {
                    page->presenter()->getPreviousDayTimeSlices();
                    ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
                }
                // Recording when the card stops otherwise than at the span's
                // end: the page does not play on, and the recording stops.
                PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
                ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_off").has_value(); }));
                ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
                camsim->control(kCamera, Value::dict({ { "event", "playback.finish" }, { "status", 0 } }));
                ASSERT_TRUE(until([&] { return !page->presenter()->isRecording(); })) << "the recording stops with the stream";
            },
            nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        ASSERT_NO_FATAL_FAILURE(open());
        if (c.after) {
            ASSERT_NO_FATAL_FAILURE(c.after());
        }
        // The label keeps its text under the link's spinner (a card being
        // formatted is said before the link is tried, and again once it is up).
        ASSERT_TRUE(until([&] {
            return page->statusView()->status() == JVCameraStatusViewStatusError
                && page->statusView()->errorLabel()->text() == jv_localized(c.key);
        })) << page->statusView()->status() << " " << page->statusView()->errorLabel()->text();
        settle();
        EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusError) << "the text alone, no button";
        EXPECT_NE(page->presenter()->playbackState(), JVCameraPlaybackStatePlaying);
        for (const auto& button : page->controlBar()->itemButtons())
            EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier();
        EXPECT_FALSE(page->soundButton()->isEnabled());
        if (std::string(c.what) == "offline") {
            EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateIdle) << "no link is tried";
        }
        if (c.undo)
            c.undo();
        page->presenter()->setCameraPresenterDelegate(nullptr);
        page->presenter()->resetPlayback();
        page->presenter()->disConnect();
        page->presenter()->destoryCamera();
        nav->popToRootViewControllerAnimated(false);
        page.reset();
        settle();
    }
}

// The dark page asks for a light status bar; leaving it brings back the
// style of the page below.
TEST_F(CameraSDPlaybackPageTest, TheStatusBarIsLightOverThePageAndComesBackAfterIt)
{
    auto app = UIApplication::sharedApplication();
    // The page below asks for dark text.
    setJv_topBarStatusBarStyle(*nav->topViewController(), UIStatusBarStyle::DarkContent);
    auto before = app->statusBarStyle();
    ASSERT_EQ(before, UIStatusBarStyle::DarkContent);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(app->statusBarStyle(), before);
}

TEST_F(CameraSDPlaybackPageTest, AnAbnormalCardFormatsOnceTheUserConfirmsTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(cardState(2));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(shows("The SD card cannot be read. Format it?"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Could not play the recording")) << "and nothing plays";
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Cancel").has_value(); }));
    settle();
    EXPECT_FALSE(page->formatProgressView()) << "cancelled: nothing formats";

    // The card's progress is asked for once a poll interval of the clock,
    // held from here. It moves on only while nothing is on its way: the
    // camera's answers come first, each look far inside its bound.
    auto clock = ManualClock::install(Clock::current().wallNow());
    auto moving = [&](const std::function<bool()>& done) { return testsupport::waitMovingClock(*clock, done, 0.05, 60, 0.01); };
    page->askToFormat();
    ASSERT_TRUE(moving([&] { return UITestDriver::tapViewWithText("OK").has_value(); }));
    ASSERT_TRUE(moving([&] { return page->formatProgressView() != nullptr; })) << "the format starts with its progress";
    EXPECT_FALSE(UITestDriver::findViewWithText("Formatting erases every recording on the SD card. Format it now?"))
        << "no second question";

    // camsim's card counts its progress up each time it is asked; the box
    // shows each figure until the card is done.
    std::set<std::string> shown;
    auto box = page->formatProgressView();
    ASSERT_TRUE(moving([&] {
        shown.insert(box->progressLabel()->text());
        return page->statusView()->errorLabel()->text() == jv_localized("pps_format_succeed");
    })) << "seen " << testing::PrintToString(shown) << ", camsim " << camsim->control(kCamera, Value::dict())["sd"].toJSON();
    EXPECT_TRUE(shown.count("25%") || shown.count("50%") || shown.count("75%")) << "a figure between start and end";
    EXPECT_EQ(box->progressLabel()->text(), "100%");
    EXPECT_EQ(camsim->control(kCamera, Value::dict())["sd"]["110"].intValue(), 1) << "the card is back to normal";
    // What the format showed runs out on the clock it came on.
    testsupport::advanceSettled(*clock, 5, 0.05);
}

// A format the card gives up on is said in the page's middle, not over the
// picture as the tools' failures are.
TEST_F(CameraSDPlaybackPageTest, AFormatThatFailsSaysSoInTheMiddleOfThePage)
{
    ASSERT_NO_FATAL_FAILURE(cardState(2));
    camsim->control(kCamera, Value::dict({ { "sdFormatFails", true } }));
    struct Restore {
        ~Restore() { camsim.control(kCamera, Value::dict({ { "sdFormatFails", false } })); }
        CamSimProcess& camsim;
    } restore { *camsim };
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(shows("The SD card cannot be read. Format it?"));
    auto toast = JVCameraToastView::sharedToastView();
    toast->hide();
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("OK").has_value(); }));
    ASSERT_TRUE(until([&] { return toast->superview() && UITestDriver::findViewWithText(jv_localized("fail")); }, 60))
        << "the card's failure is said";
    EXPECT_EQ(toast->center(), (CGPoint { window->bounds().size.width / 2, window->bounds().size.height / 2 }));
    EXPECT_NE(toast->center(), page->videoViewCenterPoint());
    toast->hide();
}

TEST_F(CameraSDPlaybackPageTest, FullScreenPlaysUnderTheLandscapeControlsAndItsPauseHoldsTheCard)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] {
        auto state = page->presenter()->playbackState();
        return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
    }));
    if (page->presenter()->playbackState() == JVCameraPlaybackStateNoData) {
        page->presenter()->getPreviousDayTimeSlices();
        ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
    }
    settle();
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "the home indicator keeps off the video";
    // The shades of the portrait page: over the top and the bottom edge of
    // the picture, and the lower half's dark fade.
    auto topAlpha = [](const CAGradientLayer& shade) { return shade.colors().front()->alpha(); };
    CGRect video = page->statusView()->frame();
    EXPECT_FALSE(page->gradientBar()->isHidden());
    EXPECT_EQ(page->gradientBar()->frame(), CGRect::make(0, video.maxY() - 46, video.size.width, 46));
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBar()), 0);
    EXPECT_DOUBLE_EQ(page->gradientBar()->colors().back()->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.6);
    EXPECT_EQ(page->gradientBarForNavBar()->frame().size.height, 44);
    const auto& back = page->backColorView();
    ASSERT_FALSE(back->isHidden());
    const auto& fade = back->gradientForbackColorView();
    ASSERT_EQ(fade->colors().size(), 2u);
    EXPECT_NEAR(fade->colors().front()->red(), 0x1D / 255.0, 1e-6);
    EXPECT_DOUBLE_EQ(fade->colors().back()->red(), 0);
    EXPECT_EQ(fade->frame(), back->bounds()) << "the fade fills the whole lower half";

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*page->fullScreenButton()));
    settle();
    EXPECT_TRUE(page->gradientBar()->isHidden());
    EXPECT_TRUE(back->isHidden());
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.2) << "a lighter shade over the full-screen picture";
    EXPECT_EQ(page->gradientBarForNavBar()->frame().size.width, 667);
    auto controls = page->fsControlView();
    ASSERT_FALSE(controls->isHidden());
    EXPECT_TRUE(page->controlBar()->isHidden());
    EXPECT_EQ(page->timeLineView()->frame(), CGRect::make(0, 375 - 46, 667, 46));
    ASSERT_TRUE(until([&] { return controls->pauseButton()->isEnabled(); }));
    ASSERT_TRUE(UITestDriver::tapView(*controls->pauseButton()));
    ASSERT_TRUE(until([&] { return page->presenter()->isPlaybackPaused(); })) << "camsim paused the card's stream";
    EXPECT_TRUE(controls->pauseButton()->isSelected());
    EXPECT_FALSE(controls->recordButton()->isEnabled()) << "nothing records while paused";
    ASSERT_TRUE(UITestDriver::tapView(*controls->pauseButton()));
    ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
    EXPECT_FALSE(controls->pauseButton()->isSelected());

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    ASSERT_TRUE(UITestDriver::tapView(*controls->backButton()));
    settle();
    EXPECT_TRUE(controls->isHidden());
    EXPECT_FALSE(page->controlBar()->isHidden());
    EXPECT_FALSE(page->fullScreenButton()->isHidden());
    EXPECT_EQ(page->timeLineView()->frame(),
        CGRect::make(0, video.maxY() + 53, video.size.width,
            (667 - video.maxY() - 53 - page->controlBar()->frame().size.height) * 0.6))
        << "under the date, six tenths of the room above the tools, as before full screen";
    EXPECT_EQ(page->statusView()->frame(), video);
    EXPECT_FALSE(page->gradientBar()->isHidden());
    EXPECT_FALSE(back->isHidden());
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.6);
}

// In portrait the video area runs from the status bar over the bar's 44 pt,
// the picture and a 46-pt strip of its own for sound and full screen; the
// day, its time bar (six tenths of the room above the tools) and the dark
// fade follow below it; the missing card's cover starts at the tab bar's
// height. The first zoom may go to 2.5.
TEST_F(CameraSDPlaybackPageTest, ThePictureKeepsItsStripOfButtonsAndTheDayFollowsBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(open());
    settle();
    const double W = 375, H = 667, S = JV_StatusBarHeight(), A = W * 9 / 16 + 44 + 46, V = S + A;
    const double bar = page->controlBar()->frame().size.height;
    const double room = H - V - 53 - bar;
    struct Row {
        const char* what;
        CGRect frame;
        CGRect expected;
    } rows[] = {
        { "video area", page->videoViewContainerScrollView()->frame(), CGRect::make(0, S, W, A) },
        { "status", page->statusView()->frame(), CGRect::make(0, S, W, A) },
        { "bar shade", page->gradientBarForNavBar()->frame(), CGRect::make(0, S, W, 44) },
        { "strip shade", page->gradientBar()->frame(), CGRect::make(0, V - 46, W, 46) },
        { "sound", page->soundButton()->frame(), CGRect::make(0, V - 46, 46, 46) },
        { "full screen", page->fullScreenButton()->frame(), CGRect::make(W - 46, V - 46, 46, 46) },
        { "cellular tip", page->mobileNetWorkTipView()->frame(), CGRect::make(0, V - 44, W, 44) },
        { "day", page->dateButton()->frame(), CGRect::make(0, V, W, 53) },
        { "time bar", page->timeLineView()->frame(), CGRect::make(0, V + 53, W, room * 0.6) },
        { "dark fade", page->backColorView()->frame(), CGRect::make(0, V, W, H - V - bar) },
        { "album entrance", page->albumFlash()->flashEntranceView()->frame(), CGRect::make(0, V - 64, W, 64) },
        { "no-card cover", page->noSDCardCoverView()->frame(), CGRect::make(0, JV_TabBarHeight(), W, H - JV_TabBarHeight()) },
    };
    for (const auto& row : rows) {
        EXPECT_NEAR(row.frame.minY(), row.expected.minY(), 1e-6) << row.what;
        EXPECT_NEAR(row.frame.minX(), row.expected.minX(), 1e-6) << row.what;
        EXPECT_NEAR(row.frame.size.width, row.expected.size.width, 1e-6) << row.what;
        EXPECT_NEAR(row.frame.size.height, row.expected.size.height, 1e-6) << row.what;
    }
    EXPECT_DOUBLE_EQ(page->videoViewContainerScrollView()->maximumZoomScale(), 2.5);
    ASSERT_TRUE(page->timeLineView()->backgroundColor());
    EXPECT_TRUE(page->timeLineView()->backgroundColor()->isEqual(*JV_HexColor(0x1D1D1D)));
}

TEST_F(CameraSDPlaybackPageTest, ARecordingOfTheCardLandsInTheAlbumWhereItPlaysAndIsDeleted)
{
    ScopedCameraAlbum ownAlbum;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(openPlaying());

    // Record about three seconds of the card's picture.
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_off").has_value(); }));
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    settle();
    EXPECT_TRUE(page->recordingView()->isShowing()) << "the red badge counts while recording";
    EXPECT_EQ(page->recordingView()->superview().get(), page->view().get());
    EXPECT_FALSE(page->controlBar()->itemButtons()[JVCameraNewPlaybackViewController::kSnapshot]->isEnabled());
    EXPECT_FALSE(page->soundButton()->isEnabled()) << "only the record button works while recording";
    // The landscape controls hold the same rule.
    auto controls = page->fsControlView();
    EXPECT_TRUE(controls->recordButton()->isEnabled());
    for (const auto& button : { controls->soundButton(), controls->cameraButton(), controls->pauseButton() })
        EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier();
    reader->clear();
    ASSERT_TRUE(until([&] { return reader->band().has_value(); }));
    std::uint64_t firstRecorded = reader->band()->timeMs;
    ASSERT_TRUE(until([&] { return reader->band() && reader->band()->timeMs >= firstRecorded + 3000; }))
        << "three seconds of the card's pictures";
    std::uint64_t lastRecorded = reader->band()->timeMs;
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_on"));
    ASSERT_TRUE(shows("Recording saved to the album")) << "the album entrance flashes up once the file is closed";
    EXPECT_FALSE(page->recordingView()->isShowing());
    EXPECT_EQ(page->albumFlash()->flashViewQueue().size(), 1u);
    auto days = album.fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u);
    ASSERT_EQ(days[0].dataItems.size(), 1u);
    auto item = days[0].dataItems[0];
    ASSERT_TRUE(item.isVideo);
    std::string file = album.absolutePath(item.filePath);
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" + file + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0) << "the recording is a whole MP4";

    // The entrance opens the camera's album in the dark theme, and goes;
    // the album lists the recording and its video page plays the card's pictures.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Album"));
    std::shared_ptr<JVPhotoPickerController> grid;
    ASSERT_TRUE(until([&] { return bool(grid = std::dynamic_pointer_cast<JVPhotoPickerController>(nav->topViewController())); }));
    EXPECT_TRUE(grid->isBlackTheme());
    ASSERT_TRUE(until([&] { return page->albumFlash()->flashViewQueue().empty(); })) << "the tapped entrance fades away";
    std::shared_ptr<JVCameraResourceItemCell> cell;
    ASSERT_TRUE(until([&] {
        for (const auto& c : grid->collectionView()->visibleCells())
            if (auto found = std::dynamic_pointer_cast<JVCameraResourceItemCell>(c))
                cell = found;
        return grid->resources().size() == 1 && cell && UITestDriver::tapPointOfView(*cell);
    })) << "the recording's thumbnail shows in the grid";
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    std::shared_ptr<JVImagePreviewController> pager;
    std::shared_ptr<JVCameraVideoViewCell> video;
    ASSERT_TRUE(until([&] {
        pager = std::dynamic_pointer_cast<JVImagePreviewController>(nav->topViewController());
        if (pager)
            for (const auto& c : pager->collectionView()->visibleCells())
                if (auto v = std::dynamic_pointer_cast<JVCameraVideoViewCell>(c))
                    video = v;
        return video && video->player();
    })) << "a tap opens the recording on its video page";
    ASSERT_TRUE(until([&] { return bandTimeMs(video->playerLayer()->image()).has_value(); }));
    std::uint64_t shown = *bandTimeMs(video->playerLayer()->image());
    EXPECT_GE(shown + 1000, firstRecorded) << "the file holds the card's pictures of the recording";
    EXPECT_LE(shown, lastRecorded + 1000);
    ASSERT_TRUE(UITestDriver::tapView(*video->playButton()));
    ASSERT_TRUE(until([&] {
        auto t = bandTimeMs(video->playerLayer()->image());
        return t && *t >= shown + 1000;
    })) << "the video plays on";

    // Deleted from its page (its bars back first): the album is empty and the file gone.
    if (pager->isHideNaviBar()) {
        ASSERT_TRUE(UITestDriver::tapView(*video->playButton()));
    }
    ASSERT_TRUE(until([&] { return !pager->isHideNaviBar() && UITestDriver::tapView(*pager->deleteBtn()).has_value(); }));
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Delete").has_value(); }));
    ASSERT_TRUE(until([&] { return nav->topViewController() == grid; })) << "the empty pager leaves";
    ASSERT_TRUE(until([&] { return grid->resources().empty(); }));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(album.fetchAllResources(std::string(kCamera)).empty());
}

// The date opens the card's calendar under the top bar; a recorded day
// picked there plays that day from the card.
TEST_F(CameraSDPlaybackPageTest, TheDateOpensTheCardsCalendarUnderTheBarAndAPickedDayPlays)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(until([&] {
        auto state = page->presenter()->playbackState();
        return state == JVCameraPlaybackStatePlaying || state == JVCameraPlaybackStateNoData;
    }));
    std::string shown = page->presenter()->playbackDate();
    int y = 0, m = 0, d = 0;
    ASSERT_EQ(std::sscanf(shown.c_str(), "%d-%d-%d", &y, &m, &d), 3) << shown;
    // The day under the video in 17 pt white over the whole width, 53 high,
    // with the pale down arrow beside it that says it opens.
    auto date = page->dateButton();
    EXPECT_EQ(date->frame().size, (CGSize { 375, 53 }));
    EXPECT_EQ(date->titleLabel()->font()->pointSize(), 17);
    EXPECT_EQ(date->titleColorForState(UIControlStateNormal), UIColor::whiteColor());
    std::shared_ptr<UIImageView> arrow;
    for (const auto& part : date->subviews())
        if (auto picture = std::dynamic_pointer_cast<UIImageView>(part); picture && picture != date->imageView())
            arrow = picture;
    ASSERT_TRUE(arrow && arrow->image()) << "the down arrow";
    EXPECT_EQ(arrow->frame().size, (CGSize { 8, 6 }));
    EXPECT_EQ(arrow->center(), (CGPoint { 375.0 / 2 + 60, 26.5 }));
    EXPECT_EQ(arrow->image()->size(), jv_ipc_panel_imageNamed("pps_date_down_arrow")->size());
    ASSERT_TRUE(UITestDriver::tapView(*page->dateButton()));
    settle();
    auto calendar = page->calendarView();
    ASSERT_FALSE(calendar->isHidden());
    EXPECT_EQ(calendar->frame(), CGRect::make(0, JV_NaviBarHeight(), 375, 667 - JV_NaviBarHeight())) << "the bar stays";
    // The day before, in the same month (the 1st picks itself); camsim's
    // card keeps nothing on earlier days that are multiples of 5.
    int pick = d > 1 ? d - 1 : d;
    if (pick % 5 == 0)
        --pick;
    ASSERT_TRUE(until([&] { return page->presenter()->containsDate(y, m, pick); })) << "the card's days of the month";
    settle();
    long item = long(calendar->month().blankCells() + pick - 1);
    auto cell = std::dynamic_pointer_cast<JVCameraCalendarCollectionViewCell>(
        calendar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->isUserInteractionEnabled());
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    settle();
    EXPECT_TRUE(calendar->isHidden());
    char picked[16];
    std::snprintf(picked, sizeof picked, "%d-%02d-%02d", y, m, pick);
    EXPECT_EQ(page->presenter()->playbackDate(), picked);
    EXPECT_EQ(page->dateButton()->titleForState(UIControlStateNormal).value_or(""), picked);
    ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
    EXPECT_FALSE(page->presenter()->playbackTimeSlices().empty()) << "the picked day's recordings";
}

// A snapshot asks for the photo library the first time: refused, nothing is
// taken; granted, the picture lands in the album and its entrance flashes up.
TEST_F(CameraSDPlaybackPageTest, ASnapshotAsksForThePhotoLibraryFirstAndFlashesTheAlbumEntrance)
{
    ScopedCameraAlbum ownAlbum;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    struct Case {
        PHAuthorizationStatus answer;
        bool taken;
    };
    for (auto [answer, taken] : { Case { PHAuthorizationStatus::Denied, false }, Case { PHAuthorizationStatus::Authorized, true } }) {
        SCOPED_TRACE(taken ? "granted" : "refused");
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(answer);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_snap"));
        if (taken) {
            ASSERT_TRUE(shows("Snapshot saved to the album"));
            EXPECT_EQ(page->albumFlash()->flashViewQueue().size(), 1u);
            EXPECT_TRUE(page->albumFlash()->flashImageView()->image()) << "the new picture's thumbnail";
        } else {
            settle();
            EXPECT_TRUE(page->albumFlash()->flashViewQueue().empty());
        }
        auto days = album.fetchAllResources(std::string(kCamera));
        EXPECT_EQ(days.empty() ? 0u : days[0].dataItems.size(), taken ? 1u : 0u);
    }
}

// Leaving while recording asks first; after "Confirm" the page lets the
// playback go only once the recording is a whole file in the album.
TEST_F(CameraSDPlaybackPageTest, LeavingWhileRecordingGoesOnlyOnceTheFileIsClosed)
{
    ScopedCameraAlbum ownAlbum;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_off"));
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    page->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) != nullptr; }, 5));
    // The question is the alert's title (16 pt, where a message is 14).
    auto asked = std::dynamic_pointer_cast<UILabel>(UITestDriver::findViewWithText("Stop the recording and save it?"));
    ASSERT_TRUE(asked && asked->font());
    EXPECT_EQ(asked->font()->pointSize(), 16);
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText("Confirm").has_value(); }, 5));
    // What the page and the album hold on the first turn the page has let
    // the playback go (play mode 0), as it does when it leaves.
    std::size_t savedWhenLeaving = 0, entrancesWhenLeaving = 0;
    ASSERT_TRUE(until([&] {
        if (page->presenter()->playMode() != 0)
            return false;
        auto saved = album.fetchAllResources(std::string(kCamera));
        savedWhenLeaving = saved.empty() ? 0 : saved[0].dataItems.size();
        entrancesWhenLeaving = page->albumFlash()->flashViewQueue().size();
        return true;
    }));
    EXPECT_EQ(savedWhenLeaving, 1u) << "the file was closed before the page went";
    EXPECT_EQ(entrancesWhenLeaving, 1u) << "the stop had reported back before the page went";
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
    auto days = album.fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u);
    std::string probe = "ffprobe -v error -show_entries format=duration -of csv=p=0 '"
        + album.absolutePath(days[0].dataItems[0].filePath) + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(probe.c_str()), 0) << "the recording is a whole MP4";
}

TEST_F(CameraSDPlaybackPageTest, TheToolsAreThePanelsPicturesAndFollowSoundAndPause)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    EXPECT_TRUE(UITestDriver::findViewWithText("Playback")) << "the page's title";
    CGRect video = page->statusView()->frame();
    auto sound = page->soundButton();
    EXPECT_EQ(sound->frame(), CGRect::make(0, video.maxY() - 46, 46, 46));
    EXPECT_EQ(page->fullScreenButton()->frame(), CGRect::make(video.maxX() - 46, video.maxY() - 46, 46, 46));
    EXPECT_TRUE(page->fullScreenButton()->imageForState(UIControlStateNormal));
    auto ids = [&] {
        std::vector<std::string> found;
        for (const auto& button : page->controlBar()->itemButtons()) {
            found.push_back(button->accessibilityIdentifier());
            EXPECT_TRUE(button->imageForState(UIControlStateNormal)) << found.back();
            EXPECT_TRUE(button->imageForState(UIControlStateHighlighted)) << found.back() << " has its held-down picture";
        }
        return found;
    };
    EXPECT_EQ(ids(), (std::vector<std::string> { "jarvo_ipc_playback_snap", "jarvo_ipc_playback_pause", "jarvo_ipc_playback_record_off" }));

    // Sound flips and the button shows what it is now.
    bool muted = page->presenter()->isMuted();
    for (int flip = 0; flip < 2; ++flip) {
        muted = !muted;
        ASSERT_TRUE(UITestDriver::tapView(*sound));
        ASSERT_TRUE(until([&] { return !sound->isLoading() && page->presenter()->isMuted() == muted; }));
        settle();
        EXPECT_EQ(sound->accessibilityIdentifier(), muted ? "jarvo_ipc_playback_speaker_off" : "jarvo_ipc_playback_speaker_on");
        EXPECT_EQ(sound->accessibilityLabel(), muted ? "Sound off" : "Sound on");
    }

    // Zoomed in by a double tap; the stream that starts again after the
    // pause below starts at the fit.
    auto zoom = page->videoZoom();
    double fit = JVPlaybackVideoArea::fitScale(375);
    auto fitted = [&] { return std::abs(zoom->zoomScale() - fit) < 1e-9; };
    // The start's zoom to the fit is animated.
    ASSERT_TRUE(until(fitted, 5));
    // Tapped where the picture takes the touches, or the failure names what took them.
    auto centre = UITestDriver::tapPointOfView(*zoom->videoGestureView());
    ASSERT_TRUE(centre) << centre.error().localizedDescription();
    ASSERT_TRUE(UITestDriver::tapAtPoint(*centre, 2));
    ASSERT_TRUE(until([&] { return zoom->zoomScale() == 1.0; }, 5))
        << "zoom " << zoom->zoomScale() << ", playback state " << page->presenter()->playbackState() << ", connect state "
        << page->presenter()->connectState() << ", status " << page->statusView()->status();

    // Paused, the middle tool is play: it resumes, and nothing else can be
    // heard, taken or recorded meanwhile.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_pause"));
    ASSERT_TRUE(until([&] { return page->presenter()->isPlaybackPaused(); }));
    settle();
    EXPECT_EQ(ids(), (std::vector<std::string> { "jarvo_ipc_playback_snap", "jarvo_ipc_playback_play", "jarvo_ipc_playback_record_off" }));
    auto buttons = page->controlBar()->itemButtons();
    EXPECT_EQ(buttons[JVCameraNewPlaybackViewController::kPause]->accessibilityLabel(), "Play");
    EXPECT_TRUE(buttons[JVCameraNewPlaybackViewController::kPause]->isEnabled());
    EXPECT_FALSE(buttons[JVCameraNewPlaybackViewController::kRecord]->isEnabled());
    EXPECT_FALSE(buttons[JVCameraNewPlaybackViewController::kSnapshot]->isEnabled());
    EXPECT_FALSE(page->fsControlView()->cameraButton()->isEnabled()) << "nor the landscape snapshot";
    EXPECT_FALSE(sound->isEnabled());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_play"));
    ASSERT_TRUE(until([&] { return page->presenter()->playbackState() == JVCameraPlaybackStatePlaying; }));
    settle();
    EXPECT_EQ(page->controlBar()->itemButtons()[JVCameraNewPlaybackViewController::kPause]->accessibilityIdentifier(),
        "jarvo_ipc_playback_pause");
    EXPECT_TRUE(sound->isEnabled());
    EXPECT_TRUE(until(fitted, 5)) << "the stream plays again at the fit";
}

TEST_F(CameraSDPlaybackPageTest, AToolsFailureIsSaidOverTheVideo)
{
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    CGPoint point = page->videoViewCenterPoint();
    EXPECT_EQ(point.x, page->view()->bounds().size.width / 2);
    EXPECT_TRUE(page->statusView()->frame().contains(point)) << "over the picture, not the middle of the page";
    // Stopped, the card gives no picture: its error shows over the video.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    page->presenter()->stopPlayback();
    settle();
    page->snapAction();
    auto toast = JVCameraToastView::sharedToastView();
    ASSERT_TRUE(until([&] { return toast->superview() != nullptr; }, 10));
    EXPECT_EQ(toast->center(), point);
    toast->hide();
}

// The camera holds its answer to the sound switch until the test lets it
// go: meanwhile both sound buttons spin in place of their pictures and the
// sound stays as it was; the answer stops them, and either flips the sound
// or, refused, keeps it and says so over the video.
TEST_F(CameraSDPlaybackPageTest, TheSoundButtonsSpinUntilTheCameraAnswersTheSwitch)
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
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    auto sound = page->soundButton();
    auto landscape = page->fsControlView()->soundButton();
    auto toast = JVCameraToastView::sharedToastView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool before = page->presenter()->isMuted();
        const std::string resting = sound->accessibilityIdentifier();
        camsim->control(kCamera, Value::dict({ { "holdAnswers", "audio" } }));
        ASSERT_TRUE(UITestDriver::tapView(*sound));
        ASSERT_TRUE(until([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() == 1; }, 30))
            << "the switch reaches the camera";
        settle();
        EXPECT_TRUE(sound->isLoading());
        EXPECT_TRUE(sound->loadingView()->isAnimating());
        EXPECT_EQ(sound->loadingView()->superview().get(), sound.get());
        EXPECT_FALSE(sound->imageForState(UIControlStateNormal)) << "the spinner stands in for the picture";
        EXPECT_TRUE(landscape->indicatorView()->isAnimating()) << "the landscape sound control spins too";
        EXPECT_FALSE(landscape->imageForState(UIControlStateNormal));
        EXPECT_EQ(page->presenter()->isMuted(), before) << "nothing changes before the camera answers";
        if (&c == &cases[0]) {
            // Other answers meanwhile (a pause, then its resume) refresh the
            // tools: the spinners still stand in for the pictures.
            page->pauseAction();
            ASSERT_TRUE(until([&] { return page->presenter()->isPlaybackPaused(); }, 30));
            settle();
            page->resumeAction();
            ASSERT_TRUE(until([&] { return !page->presenter()->isPlaybackPaused(); }, 30));
            settle();
            EXPECT_TRUE(sound->isLoading());
            EXPECT_FALSE(sound->imageForState(UIControlStateNormal)) << "a refresh brings no picture back";
            EXPECT_FALSE(landscape->imageForState(UIControlStateNormal));
        }

        camsim->control(kCamera, Value::dict({ { "releaseAnswers", c.release } }));
        ASSERT_TRUE(until([&] { return !sound->isLoading(); }, 30)) << "the answer stops the spinner";
        settle();
        EXPECT_FALSE(landscape->indicatorView()->isAnimating());
        EXPECT_TRUE(landscape->imageForState(UIControlStateNormal)) << "its picture is back";
        EXPECT_TRUE(sound->imageForState(UIControlStateNormal));
        EXPECT_EQ(page->presenter()->isMuted(), c.flips ? !before : before);
        const bool muted = page->presenter()->isMuted();
        EXPECT_EQ(sound->accessibilityIdentifier(), muted ? "jarvo_ipc_playback_speaker_off" : "jarvo_ipc_playback_speaker_on");
        if (!c.flips) {
            EXPECT_EQ(sound->accessibilityIdentifier(), resting);
        }
        bool told = UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")) != nullptr;
        EXPECT_EQ(told, !c.flips) << "a refusal is said, an answer is not";
        if (told) {
            EXPECT_EQ(toast->center(), page->videoViewCenterPoint());
        }
        toast->hide();
        settle();
    }
}

// Recording's answers reach the page on a later turn of the main loop: a
// press that is not followed by one shows the record buttons spinning in
// place of their pictures, and the next turns stop them with the recording
// on (its badge) and then off with its file closed (the album entrance).
TEST_F(CameraSDPlaybackPageTest, TheRecordButtonsSpinUntilTheRecordingStartsAndUntilItsFileIsClosed)
{
    ScopedCameraAlbum ownAlbum;
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    ASSERT_NO_FATAL_FAILURE(openPlaying());
    auto record = page->controlBar()->itemButtons()[JVCameraNewPlaybackViewController::kRecord];
    auto landscape = page->fsControlView()->recordButton();
    // Down and up, and no turn of the loop after.
    auto press = [&] {
        auto point = UITestDriver::tapPointOfView(*record);
        ASSERT_TRUE(point);
        auto touch = UITestDriver::touchDown(*point);
        ASSERT_TRUE(touch);
        UITestDriver::touchUp(*touch);
    };
    auto spinning = [&] {
        EXPECT_TRUE(record->isLoading());
        EXPECT_TRUE(record->loadingView()->isAnimating());
        EXPECT_FALSE(record->imageForState(UIControlStateNormal)) << "the spinner stands in for the picture";
        EXPECT_TRUE(landscape->indicatorView()->isAnimating()) << "the landscape record control spins too";
        EXPECT_FALSE(landscape->imageForState(UIControlStateNormal));
    };
    auto resting = [&] {
        EXPECT_FALSE(record->isLoading());
        EXPECT_TRUE(record->imageForState(UIControlStateNormal));
        EXPECT_FALSE(landscape->indicatorView()->isAnimating());
        EXPECT_TRUE(landscape->imageForState(UIControlStateNormal)) << "its picture is back";
    };

    ASSERT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_playback_record_off");
    ASSERT_NO_FATAL_FAILURE(press());
    {
        SCOPED_TRACE("starting");
        spinning();
        EXPECT_FALSE(page->recordingView()->isShowing()) << "no badge before the recording answers";
    }
    ASSERT_TRUE(until([&] { return !record->isLoading(); }, 30));
    settle();
    {
        SCOPED_TRACE("recording");
        resting();
        EXPECT_TRUE(page->presenter()->isRecording());
        EXPECT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_playback_record_on");
        EXPECT_TRUE(page->recordingView()->isShowing());
    }
    // A second of the card's pictures in the file.
    reader->clear();
    ASSERT_TRUE(until([&] { return reader->band().has_value(); }));
    std::uint64_t first = reader->band()->timeMs;
    ASSERT_TRUE(until([&] { return reader->band() && reader->band()->timeMs >= first + 1000; }));

    ASSERT_NO_FATAL_FAILURE(press());
    {
        SCOPED_TRACE("closing the file");
        spinning();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_panel_v3_video_saved")))
            << "no album entrance before the file is closed";
    }
    ASSERT_TRUE(until([&] { return !record->isLoading(); }, 30));
    settle();
    {
        SCOPED_TRACE("closed");
        resting();
        EXPECT_FALSE(page->presenter()->isRecording());
        EXPECT_EQ(record->accessibilityIdentifier(), "jarvo_ipc_playback_record_off");
        EXPECT_FALSE(page->recordingView()->isShowing());
        EXPECT_TRUE(shows("Recording saved to the album"));
    }
}
