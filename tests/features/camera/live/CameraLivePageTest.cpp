// The live page headless on the manual clock, its camera unreachable: the
// overlay for an offline, a sleeping and an unreachable camera, the retry
// button, the background rule (4 s keeps the connection, 6 s drops it),
// the siren's confirmation, and the entries to the camera's other pages.

#include <gtest/gtest.h>

#include "features/camera/cloud/page/JVCameraCloudPage.h"
#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/live/presenter/JVCameraPresenterHolder.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVDeviceCacheService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/features/camera/live/CameraLiveSchema.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/features/camera/FullScreenBackSwipe.h"
#include "tests/features/camera/live/CameraHeadlessFixture.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tests/support/ClockWaits.h"

namespace {

struct CameraLivePage : CameraHeadlessFixture {
    void releasePage() override { page.reset(); }
    void open()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId("live-cam", "commonCamera2");
        page = std::dynamic_pointer_cast<JVCameraViewController>(made);
        ASSERT_TRUE(page) << "the factory makes the live page for commonCamera2";
        nav->pushViewController(page, false);
        settle();
    }
    unsigned state() { return page->presenter()->connectState(); }

    std::shared_ptr<JVCameraViewController> page;
};

} // namespace

TEST_F(CameraLivePage, TheOverlayTellsWhyThereIsNoPicture)
{
    struct Case {
        bool online, asleep;
        std::uint64_t status;
        const char* shown;
        int fetches;
    } cases[] = {
        { false, false, JVCameraStatusViewStatusError, "The device is offline", 0 },
        { true, true, JVCameraStatusViewStatusClosed, "The camera is in privacy mode", 0 },
        { true, false, JVCameraStatusViewStatusFailed, "The camera could not be reached", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        fetches = 0;
        putCamera(c.online, c.asleep);
        ASSERT_NO_FATAL_FAILURE(open());
        EXPECT_FALSE(page->statusView()->isHidden());
        EXPECT_EQ(page->statusView()->status(), c.status);
        auto label = c.status == JVCameraStatusViewStatusError ? page->statusView()->errorLabel() : page->statusView()->textLabel();
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_EQ(fetches, c.fetches);
        EXPECT_FALSE(page->soundButton()->isEnabled());
        EXPECT_FALSE(page->recordButton()->isEnabled());
        EXPECT_TRUE(UITestDriver::findViewWithText("Porch camera")) << "the camera's name on the bar";
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
    }
}

TEST_F(CameraLivePage, TheRetryButtonConnectsAgain)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_retry"));
    settle();
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(state(), JVCameraConnectStateFailed);
}

// While the page tries again by itself its overlay still offers "Try
// again", which connects at once; the wait then runs on to its next try.
TEST_F(CameraLivePage, WhileItRetriesByItselfTheOverlayStillOffersTryAgain)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    ASSERT_TRUE(page->hasPendingRetry());
    auto status = page->statusView();
    auto buttonTitle = [&] {
        auto title = status->button()->attributedTitleForState(UIControlStateNormal);
        return title ? title->string() : std::string();
    };
    EXPECT_EQ(status->status(), JVCameraStatusViewStatusFailed);
    EXPECT_EQ(status->textLabel()->text(), jv_localized("ipc_errmsg_stream_connectfail"));
    EXPECT_EQ(buttonTitle(), jv_localized("ipc_panel_monitor_retry"));

    int before = fetches;
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("ipc_panel_monitor_retry")));
    settle();
    EXPECT_EQ(fetches, before + 1) << "a tap connects at once";
    EXPECT_TRUE(page->hasPendingRetry()) << "and the page goes on trying by itself";
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_panel_monitor_retry")));

    // The wait runs out: the page connects, fails again and still offers the button.
    clock->advance(JVCameraLiveRetry::kFirstDelay + 0.5);
    settle();
    ASSERT_EQ(fetches, before + 2);
    EXPECT_TRUE(page->hasPendingRetry());
    EXPECT_EQ(buttonTitle(), jv_localized("ipc_panel_monitor_retry"));
}

// A sheet presented over the page (it does not make the page disappear)
// holds the page's own tries: each wait that runs out under it waits
// another round, and the first one after it closed connects.
TEST_F(CameraLivePage, TheLivePageRetriesByItselfOnlyWhileItIsOnTop)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(page->hasPendingRetry());
    ASSERT_EQ(page->presenter()->connectState(), JVCameraConnectStateFailed);
    auto sheet = std::make_shared<UIViewController>();
    sheet->setModalPresentationStyle(UIModalPresentationStyle::OverCurrentContext);
    page->presentViewController(sheet, false);
    settle();
    ASSERT_FALSE(page->hasDisappeared()) << "the page is still under the sheet";
    int before = fetches;
    clock->advance(JVCameraLiveRetry::kFirstDelay + 1);
    settle();
    EXPECT_EQ(fetches, before) << "nothing is tried under the sheet";
    EXPECT_TRUE(page->hasPendingRetry()) << "the next try waits";
    clock->advance(21);
    settle();
    EXPECT_EQ(fetches, before) << "nor on the next round";
    EXPECT_TRUE(page->hasPendingRetry());

    page->dismissViewControllerAnimated(false);
    settle();
    clock->advance(41);
    settle();
    EXPECT_EQ(fetches, before + 1) << "on top again, the next try connects";
}

// A control's failure toast stands over the picture, clear of the
// controls under it: the microphone sits where the page's middle falls.
TEST_F(CameraLivePage, AControlsFailureToastLeavesTheControlsClear)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    page->soundAction();
    settle();
    auto toast = JVCameraToastView::sharedToastView();
    ASSERT_TRUE(toast->superview()) << "the sound switch on an unreachable camera fails with a toast";
    CGRect shown = toast->convertRect_toView(toast->bounds(), nullptr);
    struct Control {
        const char* name;
        std::shared_ptr<UIView> view;
    } controls[] = { { "microphone", page->micButton() }, { "sound", page->soundButton() },
        { "record", page->recordButton() } };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.view && c.view->window());
        CGRect control = c.view->convertRect_toView(c.view->bounds(), nullptr);
        EXPECT_FALSE(shown.intersects(control)) << "toast at y " << shown.minY() << " to " << shown.maxY() << ", control at y "
                                                << control.minY() << " to " << control.maxY();
    }
    CGRect picture = page->videoArea()->convertRect_toView(page->videoArea()->bounds(), nullptr);
    EXPECT_TRUE(picture.contains(shown)) << "over the picture";
}

// A failed connect is tried again by itself, each wait twice the last up
// to a minute; in the background nothing is tried; a camera that was
// offline connects as soon as it is back online, with no "Try again".
TEST_F(CameraLivePage, TheLivePageRetriesByItselfAndWhenItsCameraComesBack)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    ASSERT_EQ(fetches, 1);
    EXPECT_TRUE(page->hasPendingRetry());
    // The times the page asked again, stepping a quarter second at a time.
    auto stepFor = [&](double seconds) {
        std::vector<double> asked;
        double at = 0;
        for (int seen = fetches; at < seconds; at += 0.25) {
            clock->advance(0.25);
            NSRunLoop::runUntilIdle();
            if (fetches != seen)
                asked.push_back(at + 0.25), seen = fetches;
        }
        return asked;
    };
    auto asked = stepFor(191);
    ASSERT_EQ(asked.size(), 5u) << "tries at 10, 30, 70, 130 and 190 s";
    const double waits[] = { 10, 20, 40, 60, 60 };
    for (std::size_t i = 0; i < asked.size(); ++i) {
        double waited = asked[i] - (i ? asked[i - 1] : 0);
        EXPECT_NEAR(waited, waits[i], 0.8) << "try " << i + 1;
    }
    EXPECT_EQ(state(), JVCameraConnectStateFailed);

    auto& center = NSNotificationCenter::defaultCenter();
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(page->hasPendingRetry());
    EXPECT_TRUE(stepFor(130).empty()) << "nothing is tried in the background";
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(fetches, 7) << "back in front, it connects again";
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_TRUE(stepFor(70).empty()) << "a page that left tries nothing";
    page.reset();

    // Offline: nothing is tried until the camera says it is back.
    putCamera(false, false);
    ASSERT_NO_FATAL_FAILURE(open());
    int before = fetches;
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusError);
    EXPECT_TRUE(stepFor(30).empty());
    JVDeviceCacheService::sharedInstance()->updateGatewayOnline("live-cam", true);
    settle();
    EXPECT_EQ(fetches, before + 1) << "the camera's return starts the stream";
}

TEST_F(CameraLivePage, BackgroundKeepsTheConnectionFiveSecondsThenDropsIt)
{
    ASSERT_NO_FATAL_FAILURE(open());
    std::vector<unsigned> seen;
    auto& center = NSNotificationCenter::defaultCenter();
    page->presenter()->setConnectStateObserver(nullptr);
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    // Back after 4 s: the connection was kept; only the stream restarts.
    center.post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(page->hasPendingDisconnect());
    clock->advance(4);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(state(), JVCameraConnectStateFailed);
    int before = fetches;
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->hasPendingDisconnect());
    EXPECT_EQ(fetches, before + 1) << "the stream starts again";
    clock->advance(3);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected) << "the cancelled disconnect never runs";

    // Away for 6 s: the connection goes at 5 s.
    center.post(UIApplicationDidEnterBackgroundNotification);
    clock->advance(4.9);
    NSRunLoop::runUntilIdle();
    EXPECT_NE(state(), JVCameraConnectStateDisconnected);
    clock->advance(1.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(state(), JVCameraConnectStateDisconnected);
    center.post(UIApplicationWillEnterForegroundNotification);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(fetches, before + 2) << "a later return reconnects";
}

// A call that takes the sound is the background for the page, its end the
// return; a notice without a known type changes nothing.
TEST_F(CameraLivePage, AnAudioInterruptionIsTheBackgroundAndItsEndTheReturn)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto& center = NSNotificationCenter::defaultCenter();
    page->presenter()->setConnectStateObserver(nullptr);
    struct Case {
        const char* what;
        Value userInfo;
    } ignored[] = {
        { "no type", Value::dict({}) },
        { "an unknown type", Value::dict({ { kJVAudioSessionInterruptionTypeKey, 7 } }) },
        { "a type that is no number", Value::dict({ { kJVAudioSessionInterruptionTypeKey, "1" } }) },
    };
    for (const auto& c : ignored) {
        int before = fetches;
        center.post(kJVAudioSessionInterruptionNotificationName, nullptr, c.userInfo);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(page->hasPendingDisconnect()) << c.what;
        EXPECT_EQ(fetches, before) << c.what;
    }

    center.post(kJVAudioSessionInterruptionNotificationName, nullptr,
        Value::dict({ { kJVAudioSessionInterruptionTypeKey, kJVAudioSessionInterruptionTypeBegan } }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->hasPendingDisconnect()) << "a call begins: the connection goes 5 s later";
    clock->advance(5.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(state(), JVCameraConnectStateDisconnected);
    int before = fetches;
    center.post(kJVAudioSessionInterruptionNotificationName, nullptr,
        Value::dict({ { kJVAudioSessionInterruptionTypeKey, kJVAudioSessionInterruptionTypeEnded } }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(fetches, before + 1) << "its end connects again";

    // Off screen the page hears none of it.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    center.post(kJVAudioSessionInterruptionNotificationName, nullptr,
        Value::dict({ { kJVAudioSessionInterruptionTypeKey, kJVAudioSessionInterruptionTypeBegan } }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->hasPendingDisconnect());
}

// The camera woken from privacy mode restarts the stream only while the
// live page is the one on top.
TEST_F(CameraLivePage, AWokenCameraRestartsTheStreamOnlyWhenThePageIsOnTop)
{
    ASSERT_NO_FATAL_FAILURE(open());
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    int before = fetches;
    page->presenter()->setConnectState(JVCameraConnectStateWoken);
    settle();
    EXPECT_EQ(fetches, before) << "another page on top: nothing";
    nav->popViewControllerAnimated(false);
    settle();
    page->presenter()->setConnectState(JVCameraConnectStateDisconnected);
    before = fetches;
    page->presenter()->setConnectState(JVCameraConnectStateWoken);
    settle();
    EXPECT_EQ(fetches, before + 1) << "on top: the stream starts again";
}

TEST_F(CameraLivePage, AOneWayPressShorterThanHalfASecondNeverTalks)
{
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    ASSERT_NO_FATAL_FAILURE(open());
    // The camera cannot be reached here, so a talk that starts fails at
    // once and says so: no message means no start was tried.
    // The short press's own hint is not a talk's message.
    const std::string hint = jv_localized("ipc_basic_hold_to_talk");
    auto toasts = [&] {
        std::size_t n = 0;
        for (const auto& v : page->view()->subviews())
            if (auto toast = std::dynamic_pointer_cast<JVCameraToastView>(v))
                n += toast->textLabel()->text() != hint;
        return n;
    };
    auto hinted = [&] { return bool(UITestDriver::findViewWithText(hint)); };
    ASSERT_FALSE(page->presenter()->isTwoWayTalk());
    clock->advance(5); // earlier messages go
    NSRunLoop::runUntilIdle();
    std::size_t before = toasts();
    ASSERT_EQ(before, 0u);
    page->micLongPressActionStart();
    EXPECT_TRUE(page->micLoadingView()) << "the loading dots show at once";
    clock->advance(0.3);
    NSRunLoop::runUntilIdle();
    page->micLongPressActionOver();
    EXPECT_TRUE(page->micLoadingView()) << "until the delayed start looks";
    clock->advance(0.25);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->micLoadingView());
    EXPECT_EQ(toasts(), before) << "no talk was started";
    EXPECT_TRUE(hinted()) << "a short press says to hold";
    clock->advance(5);
    NSRunLoop::runUntilIdle();

    page->micLongPressActionStart();
    clock->advance(0.45);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(toasts(), before) << "held, but not yet half a second";
    clock->advance(0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(toasts(), before) << "the start was tried, and its failure shown";
    EXPECT_FALSE(hinted()) << "a held press needs no hint";
    EXPECT_FALSE(page->micLoadingView());
    EXPECT_FALSE(page->talkBadge());
    page->micLongPressActionOver();
    clock->advance(3);
    NSRunLoop::runUntilIdle();
}

TEST_F(CameraLivePage, PrivacyWarnsWhenOfflineAndIsTheOwnersAlone)
{
    // Offline: a warning, and nothing asked of the camera.
    putCamera(false, false);
    ASSERT_NO_FATAL_FAILURE(open());
    page->privacyAction();
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("The device is offline"));
    nav->popViewControllerAnimated(false);
    page.reset();
    settle();
    clock->advance(5);
    settle();

    // Shared with this user: only the owner may.
    putCamera(true, false);
    JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel()->setIsShare(true);
    ASSERT_NO_FATAL_FAILURE(open());
    page->privacyAction();
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Only the camera's owner can wake it");
    EXPECT_FALSE(page->presenter()->isSleep());
    clock->advance(5);
    settle();
}

TEST_F(CameraLivePage, TheLivePageBuysCloudStorageForItsOwnCameraAndTheBuyIsLogged)
{
    struct Case {
        const char* what;
        const char* parentCategory; // nullptr: no parent
        bool parentCached;
    } cases[] = {
        { "a camera of its own", nullptr, false },
        { "a recorder's channel", "nvr", true },
        { "a video recorder's channel", "dvr", true },
        { "under another kind of parent", "wg2", true },
        { "under a parent not in the cache", "nvr", false },
    };
    std::vector<std::string> logged;
    JarvoSmartCameraService::sharedService().setLogCallback(
        [&](const std::string& event, const Value&) { logged.push_back(event); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        logged.clear();
        cameralive::ScopedEntryRecorder recorder;
        putCamera(true, false);
        auto camera = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("live-cam");
        if (c.parentCached) {
            Value station = devicekit::deviceJSON("station-1");
            station.set("category", c.parentCategory);
            cache->updateDeviceList({ camera, JarvoSmartDeviceModel::fromJSON(station) }, 4);
            cache->drain();
        }
        JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel()->setParentId(c.parentCategory ? "station-1" : "");
        EXPECT_EQ(JarvoSmartDevice::deviceWithDeviceId("station-1") != nullptr, c.parentCached);
        ASSERT_NO_FATAL_FAILURE(open());
        page->gotoCloudServicePurchase();
        settle();
        EXPECT_EQ(recorder->asked, std::vector<std::string> { "purchase live-cam" }) << "the camera shown buys, once";
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "ipc_buy_now"), 1) << "the purchase is logged once";
        nav->popViewControllerAnimated(false);
        page.reset();
        settle();
    }
    JarvoSmartCameraService::sharedService().setLogCallback(nullptr);
}

TEST_F(CameraLivePage, TheSirenAsksFirstAndIsDisabledWithTheControls)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(page->sirenItem());
    // Controls are off while there is no picture: the siren item too.
    EXPECT_EQ(page->sirenItem()->status(), 2u);
    page->enableAllControl(true);
    EXPECT_EQ(page->sirenItem()->status(), 0u);
    // The cloud takes the siren's write and never answers.
    SilentCloud cloud;
    ASSERT_GT(cloud.port.port(), 0);
    std::size_t before = visibleAlertWindows().size();
    page->rightItem1Action();
    settle();
    ASSERT_EQ(visibleAlertWindows().size(), before + 1);
    EXPECT_TRUE(UITestDriver::findViewWithText("Sound the camera's siren?"));
    EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), 0u);
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    settle();
    // No channel here: the write goes to the cloud and is under way.
    EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), 1u);
    page->cameraDPDidUpdate(*page->presenter()->dpManager(), Value::dict({ { "159", true } }));
    EXPECT_EQ(page->sirenItem()->status(), 4u);
}

// The camera's name sits centred on the bar beside the back item and the
// siren's and more's icons, whole; the siren disabled while there is no
// picture still reads on the black page.
TEST_F(CameraLivePage, TheNameSitsCentredOnTheBarAndADisabledSirenStaysReadable)
{
    putCamera(true, false, "Front porch camera");
    ASSERT_NO_FATAL_FAILURE(open());
    auto bar = nav->navigationBar();
    ASSERT_TRUE(bar);
    auto title = std::dynamic_pointer_cast<UIButton>(bar->viewWithAccessibilityIdentifier("jv_center"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->visibleText(), "Front porch camera");
    CGRect titleFrame = title->convertRect_toView(title->bounds(), bar.get());
    EXPECT_NEAR(titleFrame.midX(), bar->bounds().width() / 2, 0.5) << "centred on the bar, not in the room the items leave";
    EXPECT_GE(titleFrame.width() + 0.5, title->sizeThatFits({ 1000, 44 }).width) << "the whole name shows";

    auto siren = std::dynamic_pointer_cast<UIButton>(bar->viewWithAccessibilityIdentifier("jarvo_ipc_siren"));
    auto more = bar->viewWithAccessibilityIdentifier("jarvo_ipc_more");
    ASSERT_TRUE(siren && more);
    EXPECT_EQ(siren->accessibilityLabel(), "Siren");
    EXPECT_EQ(more->accessibilityLabel(), "More");
    ASSERT_FALSE(siren->isEnabled()) << "no picture yet";
    auto shot = ViewRenderer::snapshot(*window, 1);
    ASSERT_TRUE(shot);
    CGRect at = siren->convertRect_toView(siren->bounds(), window.get());
    int brightest = 0;
    for (int y = int(at.minY()); y < int(at.maxY()); ++y)
        for (int x = int(at.minX()); x < int(at.maxX()); ++x) {
            std::uint32_t argb = shot->pixelAt(x, y);
            int level = std::max({ int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF) });
            brightest = std::max(brightest, level);
        }
    EXPECT_GE(brightest, 150) << "the disabled siren is dimmed, not lost on black";
    EXPECT_LE(brightest, 220) << "and still reads as disabled beside the white icons";

    // Sounding, the label says so.
    page->enableAllControl(true);
    page->cameraDPDidUpdate(*page->presenter()->dpManager(), Value::dict({ { "159", true } }));
    settle();
    siren = std::dynamic_pointer_cast<UIButton>(bar->viewWithAccessibilityIdentifier("jarvo_ipc_siren"));
    ASSERT_TRUE(siren);
    EXPECT_EQ(siren->accessibilityLabel(), "Siren on");
    // and the bell turns red.
    shot = ViewRenderer::snapshot(*window, 1);
    ASSERT_TRUE(shot);
    at = siren->convertRect_toView(siren->bounds(), window.get());
    int reddest = 0;
    for (int y = int(at.minY()); y < int(at.maxY()); ++y)
        for (int x = int(at.minX()); x < int(at.maxX()); ++x) {
            std::uint32_t argb = shot->pixelAt(x, y);
            reddest = std::max(reddest, int(argb >> 16 & 0xFF) - int(argb >> 8 & 0xFF));
        }
    EXPECT_GE(reddest, 120) << "the sounding bell is red";
}

using cameralive::EntryRecorder;
using cameralive::ScopedEntryRecorder;

TEST_F(CameraLivePage, TheEntriesOpenTheCamerasRecordingsAlarmsAndAlbum)
{
    auto recorder = std::make_shared<EntryRecorder>();
    auto before = JVCameraPanelSDK::sharedInstance()->delegate();
    JVCameraPanelSDK::sharedInstance()->setDelegate(recorder);
    ASSERT_NO_FATAL_FAILURE(open());
    for (const char* key : { "ipc_panel_entry_messages", "ipc_panel_entry_album" })
        EXPECT_TRUE(UITestDriver::tapViewWithText(jv_localized(key))) << key;
    EXPECT_EQ(recorder->asked, (std::vector<std::string> { "messages live-cam", "album live-cam" }));
    // The card's page is pushed by the live page itself, on its presenter
    // (the SD playback program plays it), never through the delegate.
    EXPECT_TRUE(UITestDriver::tapViewWithText("SD card"));
    settle();
    auto card = nav->topViewController();
    ASSERT_NE(card, page);
    EXPECT_STREQ(card->className(), "JVCameraNewPlaybackViewController");
    EXPECT_TRUE(std::dynamic_pointer_cast<JVCameraPresenterHolder>(card));
    EXPECT_EQ(recorder->asked.size(), 2u);
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_EQ(nav->topViewController(), page);
    // The cloud page comes on the live page's own cloud presenter, so a
    // chosen event plays there.
    EXPECT_TRUE(UITestDriver::tapViewWithText("Cloud"));
    settle();
    auto cloud = jv_cloud_presenterOfPage(nav->topViewController());
    ASSERT_TRUE(cloud) << "the cloud page is on top";
    EXPECT_EQ(cloud, page->cloudPresenter());
    EXPECT_EQ(recorder->asked.size(), 2u) << "not through the delegate";
    JVCameraPanelSDK::sharedInstance()->setDelegate(before);
}

// The video area is a zooming scroll view: unzoomed until a picture
// starts, and each start fits it (animated), whatever zoom the last
// picture had; a pinch zooms between the fit and 2, a drag never shows
// past the picture's edges, a double tap zooms (animated) to fill around
// the tapped point and fits again; full screen toggles 1 and 2 and the
// portrait zoom and position come back after it.
TEST_F(CameraLivePage, TheVideoAreaZoomsAroundTheTapAndKeepsThePortraitZoomAcrossFullScreen)
{
    camera_test::TurningScreen screen;
    ASSERT_NO_FATAL_FAILURE(open());
    // The overlay covers the area while there is no picture; the gestures are under it.
    page->statusView()->setHidden(true);
    settle();
    auto scroll = std::dynamic_pointer_cast<UIScrollView>(page->videoArea());
    ASSERT_TRUE(scroll) << "the video area scrolls and zooms";
    double fit = JVCameraViewController::fitScale(375);
    CGSize host = JVCameraViewController::defaultVideoSize(375);
    CGRect area = scroll->frame();
    EXPECT_EQ(area, CGRect::make(0, JV_StatusBarHeight(), 375, host.height));
    CGPoint centre = area.center();
    // Where the picture shows inside the area.
    auto shown = [&] {
        CGRect f = page->videoGestureView()->frame();
        CGPoint o = scroll->contentOffset();
        return CGRect { f.origin.x - o.x, f.origin.y - o.y, f.size.width, f.size.height };
    };
    auto covers = [&] {
        CGRect f = shown();
        return f.origin.x <= 1e-6 && f.origin.y <= 1e-6 && f.maxX() >= area.size.width - 1e-6
            && f.maxY() >= area.size.height - 1e-6;
    };
    EXPECT_EQ(page->zoomScale(), 1.0) << "unzoomed before a picture starts";
    EXPECT_NEAR(scroll->contentOffset().x, (host.width - 375) / 2, 1e-6) << "centred on the 160 pt wider host";
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // Closed far it stops at the fit, where the picture spans the width.
    ASSERT_TRUE(UITestDriver::pinch(centre, 160, 20, 10, 0.3));
    settle();
    EXPECT_NEAR(page->zoomScale(), fit, 1e-9);
    EXPECT_NEAR(shown().size.width, 375, 1e-6);

    // A double tap left of the middle fills the area around that point, animated.
    CGPoint tap { centre.x - 100, centre.y };
    CGPoint content { (tap.x - area.origin.x - shown().origin.x) / fit, (tap.y - area.origin.y - shown().origin.y) / fit };
    ASSERT_TRUE(UITestDriver::tapAtPoint(tap, 2));
    clock->advance(0.12);
    NSRunLoop::runUntilIdle();
    EXPECT_GT(page->zoomScale(), fit + 0.01) << "under way";
    EXPECT_LT(page->zoomScale(), 1.0 - 0.01) << "not in one step";
    settle();
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    EXPECT_DOUBLE_EQ(page->videoScaled(), 1.0);
    EXPECT_TRUE(covers());
    // Centred on the tapped point, clamped to the picture: as far left as it
    // goes (about the middle it would be 80).
    EXPECT_NEAR(scroll->contentOffset().x, 0, 1e-6);
    EXPECT_LT(shown().origin.x + content.x, area.size.width / 2) << "the tapped point is still left of the middle";

    // Pinched open it stops at twice; a drag never shows past the edges.
    ASSERT_TRUE(UITestDriver::pinch(centre, 40, 160, 10, 0.3));
    settle();
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0) << "no further than twice";
    ASSERT_TRUE(UITestDriver::drag(centre, { centre.x + 400, centre.y + 300 }, 10, 0.3));
    settle();
    EXPECT_TRUE(covers());
    ASSERT_TRUE(UITestDriver::drag(centre, { centre.x - 900, centre.y - 700 }, 10, 0.3));
    settle();
    EXPECT_TRUE(covers());
    // A double tap on a zoomed picture fits it again.
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre, 2));
    settle();
    EXPECT_NEAR(page->zoomScale(), fit, 1e-9);
    EXPECT_NEAR(page->videoScaled(), fit, 1e-9);

    // Full screen starts unzoomed at the screen's size; a double tap doubles and halves.
    ASSERT_TRUE(UITestDriver::pinch(centre, 60, 90, 10, 0.3));
    settle();
    double portraitZoom = page->zoomScale();
    CGPoint portraitOffset = scroll->contentOffset();
    ASSERT_GT(portraitZoom, fit * 1.2);
    page->fullscreenAction();
    settle();
    ASSERT_FALSE(page->isPortrait());
    CGRect full = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(scroll->frame(), full);
    EXPECT_EQ(page->zoomScale(), 1.0);
    EXPECT_EQ(shown(), CGRect::make(0, 0, full.size.width, full.size.height));
    page->fsControlView()->hideAllControl_animated(true, false);
    ASSERT_TRUE(UITestDriver::tapAtPoint(full.center(), 2));
    settle();
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
    ASSERT_TRUE(UITestDriver::tapAtPoint(full.center(), 2));
    settle();
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    page->fullscreenAction();
    settle();
    ASSERT_TRUE(page->isPortrait());
    EXPECT_EQ(scroll->frame(), area);
    EXPECT_NEAR(page->zoomScale(), portraitZoom, 1e-9) << "the portrait zoom comes back";
    EXPECT_NEAR(scroll->contentOffset().x, portraitOffset.x, 1e-6);
    EXPECT_NEAR(scroll->contentOffset().y, portraitOffset.y, 1e-6);

    // The next picture starts whole at the screen's width, not at the zoom
    // this one was left at.
    page->startLive();
    clock->advance(0.12);
    NSRunLoop::runUntilIdle();
    EXPECT_LT(page->zoomScale(), portraitZoom - 0.01) << "under way";
    EXPECT_GT(page->zoomScale(), fit + 0.01) << "not in one step";
    settle();
    EXPECT_NEAR(page->zoomScale(), fit, 1e-9);
    EXPECT_NEAR(shown().size.width, 375, 1e-6);
    EXPECT_NEAR(shown().origin.x, 0, 1e-6);
}

// The function bar and the definition button are the panel's pictures on
// black, no titles; each tool's picture follows its state, and the
// microphone's follows the talk mode (a faint light behind it while a
// one-way press holds it).
TEST_F(CameraLivePage, TheToolsShowThePanelsPicturesForTheirStates)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto same = [](const UIImagePtr& shown, const char* name) {
        auto wanted = jv_ipc_panel_imageNamed(name);
        if (!shown || !wanted)
            return ::testing::AssertionFailure() << name << (shown ? " is not in the bundle" : ": no picture shown");
        auto a = shown->pngData(), b = wanted->pngData();
        if (a && b && *a == *b)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not " << name;
    };
    struct Tool {
        std::shared_ptr<UIButton> button;
        const char* picture;
        const char* identifier;
    } tools[] = {
        { page->snapButton(), "jv_camera_tool_snapshoot_normal", "jarvo_ipc_snap" },
        { page->recordButton(), "jv_camera_tool_recordoff_normal", "jarvo_ipc_record_off" },
        { page->fullScreenButton(), "jv_camera_control_fullscreen_normal", "jarvo_ipc_full" },
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(t.identifier);
        EXPECT_TRUE(same(t.button->imageForState(UIControlStateNormal), t.picture));
        EXPECT_EQ(t.button->accessibilityIdentifier(), t.identifier);
        EXPECT_FALSE(t.button->titleForState(UIControlStateNormal).has_value()) << "a picture, no title";
    }
    auto bar = page->soundButton()->superview();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->backgroundColor()->argb(), 0xFF000000u);
    EXPECT_EQ(bar->frame().size.height, 64);
    for (const auto& part : bar->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(part)) {
            EXPECT_DOUBLE_EQ(button->frame().size.width, bar->frame().size.width / 5);
        }
    }

    auto hd = page->hdButton();
    EXPECT_EQ(hd->frame(), CGRect::make(0, bar->frame().origin.y - 44, 56, 44)) << "on the picture's bottom-left corner";
    EXPECT_FALSE(hd->titleForState(UIControlStateNormal).has_value());
    // The camera's own reports, as it sends them on a change.
    auto camera = page->presenter()->camera();
    ASSERT_TRUE(camera);
    for (bool isHD : { true, false }) {
        SCOPED_TRACE(isHD ? "HD" : "SD");
        page->presenter()->camera_didReceiveDefinitionState(*camera, isHD);
        settle();
        EXPECT_TRUE(same(hd->imageForState(UIControlStateNormal), isHD ? "jv_camera_control_hd_normal" : "jv_camera_control_sd_normal"));
        EXPECT_EQ(hd->accessibilityIdentifier(), isHD ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
    }

    for (bool muted : { true, false, true }) {
        SCOPED_TRACE(muted ? "muted" : "sounding");
        page->presenter()->camera_didReceiveMuteState_playMode(*camera, muted, 1);
        settle();
        EXPECT_TRUE(same(page->soundButton()->imageForState(UIControlStateNormal),
            muted ? "jv_camera_tool_soundoff_normal" : "jv_camera_tool_soundon_normal"));
    }

    auto& service = JarvoSmartCameraService::sharedService();
    const auto mode = service.audioModeForCamera("live-cam");
    struct PutBack {
        std::int64_t mode;
        ~PutBack() { JarvoSmartCameraService::sharedService().setAudioMode_forCamera(mode, "live-cam"); }
    } putBack { mode };
    auto mic = page->micButton();
    service.setAudioMode_forCamera(1, "live-cam");
    page->updateMicState();
    EXPECT_TRUE(same(mic->imageForState(UIControlStateNormal), "jv_camera_oneWay_mic"));
    auto light = mic->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_TRUE(light) << "one-way: lit while held";
    EXPECT_NEAR(double(light->pixelAt(0, 0) >> 24), 0.1 * 255, 1) << "white at 10 %";
    EXPECT_EQ(light->pixelAt(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
    service.setAudioMode_forCamera(2, "live-cam");
    page->updateMicState();
    EXPECT_TRUE(same(mic->imageForState(UIControlStateNormal), "jv_camera_twoWay_mic_normal"));
    EXPECT_FALSE(mic->backgroundImageForState(UIControlStateHighlighted)) << "two-way: no light";
}

TEST_F(CameraLivePage, TheMoreMenuListsItsWaysOutAndATapAnywhereClosesIt)
{
    auto recorder = std::make_shared<EntryRecorder>();
    auto before = JVCameraPanelSDK::sharedInstance()->delegate();
    JVCameraPanelSDK::sharedInstance()->setDelegate(recorder);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(page->moreMenu()->isHidden());
    // The bar's more icon, by what a screen reader says of it.
    auto more = UITestDriver::findViewWithAccessibilityLabel("More");
    ASSERT_TRUE(more);
    ASSERT_TRUE(UITestDriver::tapView(*more));
    settle();
    ASSERT_FALSE(page->moreMenu()->isHidden());
    std::vector<std::string> titles;
    for (const auto& item : page->menuView()->items())
        titles.push_back(item.title);
    // The camera has the privacy point, so its entry stands third.
    EXPECT_EQ(titles, (std::vector<std::string> { "Playback", "Messages",
                          "Privacy mode", "Album",
                          "Multi-view", "Settings" }));
    EXPECT_EQ(page->menuView()->frame().size.height, 6 * JVCameraMenuView::kRowHeight - 1);
    EXPECT_EQ(JVCameraMenuView::widthForItems({ { nullptr, "Go", "", nullptr } }), 157) << "short titles keep the narrowest menu";
    EXPECT_GT(page->menuView()->frame().size.width, 157) << "the privacy title is wider";
    EXPECT_EQ(page->menuView()->frame().maxX(), 375 - 8) << "under the bar's right end";
    ASSERT_TRUE(UITestDriver::tapViewWithText("Album"));
    settle();
    EXPECT_EQ(recorder->asked, std::vector<std::string> { "album live-cam" });
    EXPECT_TRUE(page->moreMenu()->isHidden()) << "the tap that chose closes it too";

    ASSERT_TRUE(UITestDriver::tapView(*more));
    settle();
    ASSERT_FALSE(page->moreMenu()->isHidden());
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 500 }));
    settle();
    EXPECT_TRUE(page->moreMenu()->isHidden());
    EXPECT_EQ(recorder->asked.size(), 1u);
    JVCameraPanelSDK::sharedInstance()->setDelegate(before);
}

TEST_F(CameraLivePage, TheMoreMenusSettingsEntryAsksForTheCamerasSettings)
{
    auto recorder = std::make_shared<EntryRecorder>();
    auto before = JVCameraPanelSDK::sharedInstance()->delegate();
    JVCameraPanelSDK::sharedInstance()->setDelegate(recorder);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(UITestDriver::tapViewWithText(jv_localized("setup"))) << "the menu's entries hide with the menu";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more_list_setting"));
    settle();
    EXPECT_TRUE(page->moreMenu()->isHidden());
    EXPECT_EQ(recorder->asked, (std::vector<std::string> { "settings live-cam" }));
    JVCameraPanelSDK::sharedInstance()->setDelegate(before);
}

TEST_F(CameraLivePage, FullScreenShowsTheLandscapeControlsWhoseBackReturns)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(page->fsControlView()->isHidden());
    // The shades: under the bar darkest at the top, along the video's foot darkest at the bottom.
    auto alphas = [](const CAGradientLayer& layer) {
        std::vector<double> a;
        for (const auto& c : layer.colors())
            a.push_back(c->alpha());
        return a;
    };
    double top = JV_StatusBarHeight(), videoH = JVCameraViewController::defaultVideoSize(375).height;
    ASSERT_TRUE(page->gradientBar() && page->gradientBarForNavBar());
    EXPECT_EQ(page->gradientBarForNavBar()->frame(), CGRect::make(0, top, 375, 44));
    EXPECT_EQ(alphas(*page->gradientBarForNavBar()), (std::vector<double> { 0.6, 0 }));
    EXPECT_EQ(page->gradientBar()->frame(), CGRect::make(0, top + videoH - 46, 375, 46));
    EXPECT_EQ(alphas(*page->gradientBar()), (std::vector<double> { 0, 0.6 }));
    EXPECT_EQ(page->gradientBar()->startPoint().y, 0);
    EXPECT_EQ(page->gradientBar()->endPoint().y, 1);
    EXPECT_FALSE(page->gradientBar()->isHidden());
    auto more = UITestDriver::findViewWithAccessibilityLabel("More");
    ASSERT_TRUE(more);
    ASSERT_TRUE(UITestDriver::tapView(*more));
    settle();
    page->fullscreenAction();
    settle();
    ASSERT_FALSE(page->isPortrait());
    EXPECT_FALSE(page->fsControlView()->isHidden());
    EXPECT_TRUE(page->pageView()->isHidden());
    EXPECT_TRUE(page->gradientBar()->isHidden());
    EXPECT_EQ(alphas(*page->gradientBarForNavBar()), (std::vector<double> { 0.2, 0 })) << "lighter over the full picture";
    EXPECT_EQ(page->gradientBarForNavBar()->frame(), CGRect::make(0, 0, page->fsControlView()->frame().size.width, top + 44));
    EXPECT_TRUE(page->moreMenu()->isHidden()) << "the menu does not follow into landscape";
    EXPECT_FALSE(page->fsControlView()->controlView()->isHidden()) << "a PTZ camera's round pad";
    // No picture yet: the tools wait, the back button does not.
    EXPECT_FALSE(page->fsControlView()->buttonForControl(JVCameraControlSound)->isEnabled());
    page->statusView()->setHidden(true);
    ASSERT_TRUE(UITestDriver::tapView(*page->fsControlView()->backButton()));
    settle();
    EXPECT_TRUE(page->isPortrait());
    EXPECT_TRUE(page->fsControlView()->isHidden());
    EXPECT_FALSE(page->pageView()->isHidden());
    EXPECT_TRUE(page->moreMenu()->isHidden());
    EXPECT_FALSE(page->gradientBar()->isHidden());
    EXPECT_EQ(alphas(*page->gradientBarForNavBar()), (std::vector<double> { 0.6, 0 }));
}

// The page offers no back swipe: in full screen it would stand the
// screen upright under the landscape controls; upright the back button
// is the one way out.
TEST_F(CameraLivePage, ABackSwipeLeavesThePageAsItWasUprightOrInFullScreen)
{
    camera_test::TurningScreen screen;
    auto close = [&] {
        if (!page->isPortrait())
            page->fullscreenAction();
        settle();
        nav->popToRootViewControllerAnimated(false);
        settle();
        page.reset();
    };
    camera_test::expectFullScreenOutlastsBackSwipes(*nav,
        { [&]() -> std::shared_ptr<UIViewController> {
             open();
             page->fullscreenAction();
             settle();
             return page;
         },
            [&] { return !page->isPortrait() && !page->fsControlView()->isHidden(); }, [&] { settle(); }, close });
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(UITestDriver::drag({ 4, 300 }, { 340, 300 }, 10, 0.3));
    settle();
    EXPECT_EQ(nav->topViewController().get(), page.get()) << "no swipe upright either";
    EXPECT_FALSE(camera_test::screenOnItsSide());
}

TEST_F(CameraLivePage, TabsMenuAndFirmwareCheckFollowWhoseCameraItIsAndWhetherItIsOnline)
{
    struct Case {
        const char* name;
        bool online, shared;
        const char* parentId;
        std::vector<const char*> tabs;
        long shownTab;
        bool grid;
        std::vector<std::string> checks;
    } cases[] = {
        { "own, online", true, false, "", { "ipc_panel_button_cstorage", "ipc_panel_button_direction", "ipc_panel_button_memory_point",
              "ipc_panel_button_cruise" }, 1, true, { "live-cam on its own" } },
        { "own, offline", false, false, "", { "ipc_panel_button_cstorage", "ipc_panel_button_direction",
              "ipc_panel_button_memory_point", "ipc_panel_button_cruise" }, 0, true, {} },
        { "shared", true, true, "", { "ipc_panel_button_cstorage", "ipc_panel_button_direction" }, 1, false, {} },
        { "a station's channel", true, false, "station-1", { "ipc_panel_button_cstorage", "ipc_panel_button_direction",
              "ipc_panel_button_memory_point", "ipc_panel_button_cruise" }, 1, false, { "live-cam on its own" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cameralive::ScopedEntryRecorder recorder;
        putCamera(c.online, false);
        if (*c.parentId) {
            // The channel is online through its station.
            auto camera = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("live-cam");
            Value station = devicekit::deviceJSON(c.parentId);
            station.set("isOnline", true);
            cache->updateDeviceList({ camera, JarvoSmartDeviceModel::fromJSON(station) }, 4);
            cache->drain();
        }
        auto model = JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel();
        model->setIsShare(c.shared);
        model->setParentId(c.parentId);
        ASSERT_EQ(model->isOnline(), c.online);
        ASSERT_NO_FATAL_FAILURE(open());
        std::vector<std::string> tabs, wanted;
        for (const auto& item : page->pageView()->items())
            tabs.push_back(item.title);
        for (const char* key : c.tabs)
            wanted.push_back(jv_localized(key));
        EXPECT_EQ(tabs, wanted);
        EXPECT_EQ(page->pageView()->lastSelectedIndex(), c.shownTab);
        EXPECT_EQ(page->ptzControlView()->addButton()->isHidden(), c.shared) << "a shared camera's pad adds no points";
        bool grid = false;
        for (const auto& item : page->menuView()->items())
            grid = grid || item.title == jv_localized("ipc_bases_mutli_view");
        EXPECT_EQ(grid, c.grid);
        EXPECT_EQ(recorder->checks, c.checks);
        if (c.grid) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more"));
            settle();
            ASSERT_TRUE(UITestDriver::tapViewWithText("Multi-view"));
            settle();
            EXPECT_EQ(recorder->asked, std::vector<std::string> { "grid live-cam" });
        }
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
    }
}

TEST_F(CameraLivePage, TheSignalReadsInDecibelsOrPercentAndNotAtAHundred)
{
    struct Case {
        const char* value;
        std::string text;
    } cases[] = {
        { "-60", jv_localized("ipc_panel_netstatus_signal") + " : -60dBm" },
        { "0", jv_localized("ipc_panel_netstatus_signal") + " : 0dBm" },
        { "1", jv_localized("ipc_panel_netstatus_signal") + " : 1%" },
        { "75", jv_localized("ipc_panel_netstatus_signal") + " : 75%" },
        { "99", jv_localized("ipc_panel_netstatus_signal") + " : 99%" },
        { "100", "" },
        { "180", "" },
    };
    ASSERT_NO_FATAL_FAILURE(open());
    auto device = JarvoSmartDevice::deviceWithDeviceId("live-cam");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        page->device_signal(*device, c.value);
        EXPECT_EQ(page->wifiSignalLabel()->text(), c.text);
    }
    page->device_signal(*device, "75");
    page->device_signal(*device, "");
    EXPECT_EQ(page->wifiSignalLabel()->text(), "Signal : 75%") << "no value keeps the last";
    CGRect label = page->wifiSignalLabel()->frame();
    CGRect video = page->videoArea()->frame();
    EXPECT_EQ(label.maxX(), 375 - 15) << "at the video's lower right";
    EXPECT_EQ(label.maxY(), video.maxY());
    EXPECT_LE(page->entryBar()->frame().maxX() + 12, label.origin.x) << "the entries stay left of it, with a gap";
    // One line along the video's foot: the definition button, the entries
    // and the signal share their middle.
    EXPECT_NEAR(page->entryBar()->frame().midY(), page->hdButton()->frame().midY(), 0.5);
    EXPECT_NEAR(page->entryBar()->frame().midY(), label.midY(), 1);
    EXPECT_GE(label.size.width, page->wifiSignalLabel()->sizeThatFits({ 1000, 46 }).width) << "the whole text shows";
}

TEST_F(CameraLivePage, InPrivacyModeTheToolsLookOffAndSayWhyWhenTapped)
{
    const std::string hint = jv_localized("ipc_privacy_tools_hint");
    struct Case {
        bool asleep;
        bool explained;
    } cases[] = {
        { true, true },
        // Unreachable: the overlay says so; the tools keep quiet.
        { false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asleep ? "asleep" : "unreachable");
        putCamera(true, c.asleep);
        ASSERT_NO_FATAL_FAILURE(open());
        // The camera's privacy point reaches the page through the device
        // kit's queues; on a loaded machine it may land after the push.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return page->presenter()->isSleep() == c.asleep; }))
            << "the page knows whether the camera sleeps";
        const std::shared_ptr<UIView> tools[] = { page->snapButton(), page->recordButton(), page->micButton(),
            page->ptzControlView()->directionButtons().front() };
        for (const auto& tool : tools) {
            SCOPED_TRACE(tool->accessibilityIdentifier());
            if (auto button = std::dynamic_pointer_cast<JVCameraFuncLoadingButton>(tool)) {
                EXPECT_FALSE(button->isEnabled());
                EXPECT_NEAR(button->imageView()->alpha(), JVCameraFuncLoadingButton::kDisabledAlpha, 1e-6) << "looks off";
            }
            ASSERT_TRUE(UITestDriver::tapView(*tool));
            settle();
            EXPECT_EQ(bool(UITestDriver::findViewWithText(hint)), c.explained);
            clock->advance(5);
            settle();
            EXPECT_FALSE(UITestDriver::findViewWithText(hint));
        }
        EXPECT_NEAR(page->ptzControlView()->alpha(), JVCameraFuncLoadingButton::kDisabledAlpha, 1e-6) << "the pad looks off";
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
        clock->advance(5);
        settle();
    }
}

namespace {

// A camera that cannot sleep: no privacy point in its schema or points.
void putCameraWithoutPrivacy(JVHomeCacheService& cache)
{
    Value json = devicekit::deviceJSON("live-cam");
    json.set("name", "Porch camera");
    json.set("isOnline", true);
    const Value allPoints = cameralive::ptzSchema(), values = cameralive::ptzPoints();
    Value schema = Value::array();
    for (const auto& point : allPoints.arrayValue())
        if (point["id"].stringValue() != "105")
            schema.append(point);
    Value dps = Value::dict();
    for (const auto& [id, value] : values.dictionaryValue())
        if (id != "105")
            dps.set(id, value);
    json.set("schema", schema.toJSON());
    json.set("dps", dps);
    json.set("skills", Value::dict({ { "p2pType", 2 } }));
    cache.updateDeviceList({ JarvoSmartDeviceModel::fromJSON(json) }, 4);
    cache.drain();
}

// Steps the clock until the page's writes are answered (the cloud's call
// or the point's own time-out, whichever ends first), so what the answer
// shows is still there.
bool untilWritesEnd(ManualClock& clock, JVCameraViewController& page)
{
    for (double waited = 0; waited < JarvoSmartCameraDPManager::timeOutFor("105") + 1; waited += 0.25) {
        if (page.presenter()->dpManager()->pendingCount() == 0)
            return true;
        clock.advance(0.25);
        NSRunLoop::runUntilIdle();
    }
    return page.presenter()->dpManager()->pendingCount() == 0;
}

// The shared toast, taken off the screen so the next one can be seen.
std::shared_ptr<JVCameraToastView> clearedToast()
{
    auto toast = JVCameraToastView::sharedToastView();
    toast->removeFromSuperview();
    return toast;
}

} // namespace

// Waking takes the overlay's button away while the camera answers, so a
// second tap there writes nothing; a wake the camera never answers puts
// the button back and says why.
TEST_F(CameraLivePage, WakingSaysItIsUnderWaySoASecondTapWritesNothing)
{
    SilentCloud cloud;
    ASSERT_GT(cloud.port.port(), 0);
    putCamera(true, true);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return page->presenter()->isSleep(); }));
    auto status = page->statusView();
    ASSERT_EQ(status->status(), JVCameraStatusViewStatusClosed);
    auto dp = page->presenter()->dpManager();
    const std::string wakeTitle = jv_localized("ipc_panel_open_camera");
    auto wake = UITestDriver::findViewWithText(wakeTitle);
    ASSERT_TRUE(wake);
    auto at = UITestDriver::tapPointOfView(*wake);
    ASSERT_TRUE(at);
    ASSERT_TRUE(UITestDriver::tapAtPoint(*at));
    settle();
    EXPECT_EQ(dp->pendingCount(), 1u) << "the wake goes to the camera";
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->status(), JVCameraStatusViewStatusLoading);
    EXPECT_EQ(status->loadingView()->text(), jv_localized("ipc_status_awake"));
    EXPECT_FALSE(UITestDriver::findViewWithText(wakeTitle)) << "the button gives way";
    (void)UITestDriver::tapAtPoint(*at);
    settle();
    EXPECT_EQ(dp->pendingCount(), 1u) << "a second tap writes nothing";

    auto toast = clearedToast();
    ASSERT_TRUE(untilWritesEnd(*clock, *page));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->presenter()->isSleep());
    EXPECT_EQ(status->status(), JVCameraStatusViewStatusClosed);
    EXPECT_EQ(status->textLabel()->text(), jv_localized("ipc_errmsg_device_sleep_tip"));
    EXPECT_TRUE(UITestDriver::findViewWithText(wakeTitle)) << "the button is back";
    ASSERT_TRUE(toast->superview()) << "the failure is said";
    EXPECT_FALSE(toast->textLabel()->text().empty());
}

// The page's sleep switch writes 105 only for a change the owner asks of
// a camera that has the point: the state the camera is in is done at
// once; without the point, or shared with the user, it never answers.
TEST_F(CameraLivePage, TheSleepSwitchWritesOnlyAChangeTheOwnerAsksOfACameraThatCanSleep)
{
    SilentCloud cloud;
    ASSERT_GT(cloud.port.port(), 0);
    struct Case {
        const char* name;
        bool point, asleep, shared, sleep;
        bool answered;
        std::size_t writes;
    } cases[] = {
        { "awake, asked to wake", true, false, false, false, true, 0 },
        { "asleep, asked to sleep", true, true, false, true, true, 0 },
        { "awake, asked to sleep", true, false, false, true, false, 1 },
        { "no privacy point", false, false, false, true, false, 0 },
        { "shared with the user", true, false, true, true, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.point)
            putCamera(true, c.asleep);
        else
            putCameraWithoutPrivacy(*cache);
        JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel()->setIsShare(c.shared);
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return page->presenter()->isSleep() == c.asleep; }));
        ASSERT_EQ(page->presenter()->isSupportSleep(), c.point);
        std::optional<std::optional<NSError>> answer;
        page->enableSleep(c.sleep, [&](const std::optional<NSError>& error) { answer = error; });
        EXPECT_EQ(answer.has_value(), c.answered) << "at once";
        settle();
        EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), c.writes);
        EXPECT_EQ(answer.has_value(), c.answered);
        if (answer) {
            EXPECT_FALSE(*answer) << "done, no error";
        }
        EXPECT_EQ(JXProgressUtils::_errorAlertIsShowing(jv_localized("ipc_errmsg_awaken_without_permission")), c.shared);
        page->presenter()->dpManager()->removeAllRequest();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
        JarvoSmartDevice::deviceWithDeviceId("live-cam")->deviceModel()->setIsShare(false);
        clock->advance(5);
        settle();
    }
}

// Going to sleep shows the loading overlay, without words, while the
// camera answers; a write it never answers takes the overlay away, says
// why, and leaves the link as it was.
TEST_F(CameraLivePage, AFailedSleepTakesTheOverlayAwayAndSaysWhy)
{
    SilentCloud cloud;
    ASSERT_GT(cloud.port.port(), 0);
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    // The page's first retry, out of the way of the write's time-out.
    clock->advance(JVCameraLiveRetry::kFirstDelay + 0.5);
    settle();
    ASSERT_EQ(state(), JVCameraConnectStateFailed);
    auto status = page->statusView();
    page->privacyAction();
    EXPECT_EQ(page->presenter()->dpManager()->pendingCount(), 1u);
    EXPECT_FALSE(status->isHidden());
    EXPECT_EQ(status->status(), JVCameraStatusViewStatusLoading);
    EXPECT_EQ(status->loadingView()->text(), "") << "no words going to sleep";

    auto toast = clearedToast();
    ASSERT_TRUE(untilWritesEnd(*clock, *page));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(page->presenter()->isSleep());
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(status->status(), JVCameraStatusViewStatusHidden);
    ASSERT_TRUE(toast->superview()) << "the failure is said";
    EXPECT_FALSE(toast->textLabel()->text().empty());
    EXPECT_EQ(state(), JVCameraConnectStateFailed) << "the link's state is the one before the write";
}

// Snapshot and recording need the photo library: denied, the settings tip
// shows and the tool does not run; allowed, it runs, and on this
// unreachable camera fails with a toast and no album entrance.
TEST_F(CameraLivePage, SnapshotAndRecordingRunOnlyWithThePhotoLibrary)
{
    struct PutBack {
        ~PutBack() { PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined); }
    } putBack;
    ASSERT_NO_FATAL_FAILURE(open());
    const std::string tip = jv_localized("ipc_errmsg_photos_noauthority");
    struct Tool {
        const char* name;
        void (JVCameraViewController::*action)();
    } tools[] = { { "snapshot", &JVCameraViewController::snapShootAction }, { "record", &JVCameraViewController::recordAction } };
    for (const auto& t : tools)
        for (auto access : { PHAuthorizationStatus::Denied, PHAuthorizationStatus::Authorized }) {
            bool denied = access == PHAuthorizationStatus::Denied;
            SCOPED_TRACE(std::string(t.name) + (denied ? ", denied" : ", allowed"));
            PHPhotoLibrary::setAuthorizationStatus(access);
            auto toast = clearedToast();
            (page.get()->*t.action)();
            settle();
            EXPECT_EQ(bool(UITestDriver::findViewWithText(tip)), denied);
            EXPECT_EQ(toast->superview() != nullptr, !denied) << "the tool ran and its failure is said";
            EXPECT_TRUE(page->flashViewQueue().empty()) << "no album entrance";
            EXPECT_FALSE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_snapshot_flash"));
            EXPECT_FALSE(page->presenter()->isRecording());
            if (denied) {
                ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("action_cancel")));
            }
            clock->advance(5);
            settle();
        }
}

// A camera that films in one definition has none to switch to: the
// button neither spins nor asks; with two it asks (and, unreachable,
// says it failed).
TEST_F(CameraLivePage, TheDefinitionButtonAsksNothingOfACameraWithOneVideoChannel)
{
    struct Case {
        std::int64_t channels;
        bool asked;
    } cases[] = { { 1, false }, { 2, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        // The configuration comes, naming the channels, but no link follows.
        JarvoSmartCamera::setConfigFetcher([this, n = c.channels](const std::string&, const std::string&, auto done) {
            ++fetches;
            done(Value::dict({ { "skill", Value::dict({ { "video_num", n } }).toJSON() } }));
        });
        ASSERT_NO_FATAL_FAILURE(open());
        ASSERT_TRUE(page->presenter()->camera());
        ASSERT_EQ(page->presenter()->camera()->videoNum(), c.channels);
        page->enableAllControl(true);
        auto toast = clearedToast();
        bool hd = page->presenter()->isHD();
        page->hdAction();
        EXPECT_EQ(page->hdButton()->indecator()->isAnimating(), c.asked) << "the spinner";
        EXPECT_EQ(page->fsControlView()->buttonForControl(JVCameraControlHD)->indecator()->isAnimating(), c.asked) << "its twin";
        // The refusal of a camera without a link comes back from the link's
        // own queue.
        ASSERT_TRUE(testsupport::settleWork());
        settle();
        EXPECT_EQ(toast->superview() != nullptr, c.asked);
        EXPECT_EQ(page->presenter()->isHD(), hd);
        EXPECT_FALSE(page->hdButton()->indecator()->isAnimating());
        nav->popViewControllerAnimated(false);
        settle();
        page.reset();
        clock->advance(5);
        settle();
    }
}

// Without the microphone nothing starts, either way of talking: the
// settings tip shows, no overlay, and no start is tried (on this
// unreachable camera a start fails with a toast).
TEST_F(CameraLivePage, WithoutTheMicrophoneNoTalkStarts)
{
    auto& service = JarvoSmartCameraService::sharedService();
    struct PutBack {
        std::int64_t mode;
        JVMicrophonePermission::State permission;
        ~PutBack()
        {
            JarvoSmartCameraService::sharedService().setAudioMode_forCamera(mode, "live-cam");
            JVMicrophonePermission::setState(permission);
        }
    } putBack { service.audioModeForCamera("live-cam"), JVMicrophonePermission::state() };
    ASSERT_NO_FATAL_FAILURE(open());
    const std::string tip = jv_localized("ipc_errmsg_mic_noauthority");
    const std::string hint = jv_localized("ipc_basic_hold_to_talk");
    for (std::int64_t mode : { 1, 2 })
        for (auto permission : { JVMicrophonePermission::State::Denied, JVMicrophonePermission::State::Granted }) {
            bool denied = permission == JVMicrophonePermission::State::Denied;
            SCOPED_TRACE(std::string(mode == 2 ? "two-way" : "one-way") + (denied ? ", denied" : ", granted"));
            service.setAudioMode_forCamera(mode, "live-cam");
            page->updateMicState();
            JVMicrophonePermission::setState(permission);
            auto toast = clearedToast();
            if (mode == 2) {
                page->micAction();
            } else {
                page->micLongPressActionStart();
                EXPECT_EQ(bool(page->micLoadingView()), !denied) << "the loading dots";
                clock->advance(JVCameraViewController::kOneWayTalkDelay + 0.1);
                NSRunLoop::runUntilIdle();
            }
            settle();
            EXPECT_EQ(bool(UITestDriver::findViewWithText(tip)), denied);
            EXPECT_EQ(toast->superview() && toast->textLabel()->text() != hint, !denied) << "a start was tried";
            EXPECT_FALSE(page->micLoadingView());
            EXPECT_FALSE(page->talkBadge());
            EXPECT_FALSE(page->presenter()->isTalking());
            if (mode == 1)
                page->micLongPressActionOver();
            if (denied) {
                ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("action_cancel")));
            }
            page->dismissTwoWayMicTipView();
            clock->advance(5);
            settle();
        }
}

// Under the function bar a one-pixel line, white at a tenth, inside the
// bar along its foot, on every screen scale.
TEST_F(CameraLivePage, TheFunctionBarEndsInAOnePixelLine)
{
    ASSERT_NO_FATAL_FAILURE(open());
    auto bar = page->funcBarContainerView();
    ASSERT_TRUE(bar);
    std::shared_ptr<UIView> line;
    for (const auto& part : bar->subviews())
        if (!std::dynamic_pointer_cast<UIButton>(part))
            line = part;
    ASSERT_TRUE(line) << "a line among the tools";
    EXPECT_EQ(bar->subviews().back(), line) << "over the tools";
    ASSERT_TRUE(line->backgroundColor());
    EXPECT_EQ(line->backgroundColor()->argb() & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_NEAR(line->backgroundColor()->alpha(), 0.1, 1e-9);
    for (double scale : { 1.0, 2.0, 3.0 }) {
        SCOPED_TRACE(scale);
        UIScreen::mainScreen()->setScale(scale);
        page->layoutForPortrait();
        EXPECT_EQ(line->frame(), CGRect::make(0, 64 - 1 / scale, bar->frame().size.width, 1 / scale));
    }
    UIScreen::mainScreen()->setScale(1);
}

// The page asks for light status-bar content over its dark picture and
// for the home indicator to hide.
TEST_F(CameraLivePage, ThePageAsksForALightStatusBarAndAHidingHomeIndicator)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(page->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
    auto app = UIApplication::sharedApplication();
    app->refreshStatusBarAppearance();
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "what the bar shows on this page";
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "asked of the page on top";
}

// Controls slid away by a tap in one full screen are all back in the next.
TEST_F(CameraLivePage, EachFullScreenStartsWithAllItsControlsShown)
{
    ASSERT_NO_FATAL_FAILURE(open());
    page->fullscreenAction();
    settle();
    ASSERT_FALSE(page->isPortrait());
    page->statusView()->setHidden(true);
    auto controls = page->fsControlView();
    CGRect back = controls->backButton()->frame();
    ASSERT_GE(back.origin.x, 0);
    ASSERT_TRUE(UITestDriver::tapAtPoint(UIScreen::mainScreen()->bounds().center()));
    settle();
    ASSERT_TRUE(controls->allControlsHidden()) << "a tap on the picture slides them away";
    ASSERT_LT(controls->backButton()->frame().origin.x, 0);
    // A signal report meanwhile (a reconnect asks for one) leaves them away.
    auto device = JarvoSmartDevice::deviceWithDeviceId("live-cam");
    ASSERT_TRUE(device);
    page->device_signal(*device, "-60");
    settle();
    EXPECT_TRUE(controls->allControlsHidden()) << "a signal report brought the controls back";
    page->fullscreenAction();
    settle();
    ASSERT_TRUE(page->isPortrait());
    page->fullscreenAction();
    settle();
    ASSERT_FALSE(page->isPortrait());
    EXPECT_FALSE(controls->allControlsHidden());
    EXPECT_EQ(controls->backButton()->frame(), back) << "the back button where it was";
    page->fullscreenAction();
    settle();
}

// The album entrance over the video: it fades in, stays its 2 s on the
// platform clock, fades out and leaves the page; its button, once in,
// opens the album of the camera and takes the entrance away.
TEST_F(CameraLivePage, TheAlbumEntranceHidesItselfAfterItsTwoSeconds)
{
    ASSERT_NO_FATAL_FAILURE(open());
    page->showFlashAlbumEntranceView_isVideo(UIImage::imageWithColor(UIColor::redColor(), { 4, 4 }), false);
    ASSERT_EQ(page->flashViewQueue().size(), 1u);
    auto entrance = page->flashViewQueue().front();
    EXPECT_EQ(entrance->superview(), page->view()) << "over the page, where the placeholder is";
    EXPECT_EQ(entrance->frame(), page->albumFlash()->flashEntranceView()->frame());
    EXPECT_EQ(entrance->frame().size.height, 64);
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), jv_localized("ipc_panel_v3_screenshot_saved"));
    EXPECT_FALSE(entrance->isHidden());
    struct Step {
        double at; // seconds since it was shown
        bool shown;
    } steps[] = { { 0.5, true }, { 2.4, true }, { 2.6, true }, { 3.1, false } };
    double now = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        clock->advance(s.at - now);
        now = s.at;
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(entrance->superview() != nullptr, s.shown);
        EXPECT_EQ(page->flashViewQueue().size(), s.shown ? 1u : 0u);
        if (s.at == 0.5) {
            EXPECT_EQ(entrance->alpha(), 1) << "faded in";
        }
        if (s.at == 2.6) {
            EXPECT_LT(entrance->alpha(), 1) << "fading out";
        }
    }
    EXPECT_TRUE(entrance->isHidden());

    // The next one, tapped once in: the album opens and the entrance goes.
    page->showFlashAlbumEntranceView_isVideo(nullptr, true);
    ASSERT_EQ(page->flashViewQueue().size(), 1u);
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), jv_localized("ipc_panel_v3_video_saved"));
    clock->advance(0.6);
    NSRunLoop::runUntilIdle();
    auto shown = page->flashViewQueue().front();
    std::shared_ptr<UIButton> album;
    for (const auto& part : shown->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(part))
            album = button;
    ASSERT_TRUE(album);
    cameralive::ScopedEntryRecorder recorder;
    album->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    EXPECT_EQ(recorder->asked, std::vector<std::string> { "album live-cam" });
    clock->advance(0.6);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->flashViewQueue().empty()) << "the tapped entrance fades away";
    EXPECT_FALSE(shown->superview());
}
