// The fisheye live page's states against camsim: an offline camera is
// never linked, a sleeping one waits for the user's wake, a shared one
// refuses to wake, the siren follows the camera's reports, the background
// drops the link only after 5 s, an audio interruption stops the picture
// but keeps the link, and leaving while recording asks first. With the
// camera configuration's channels and talk mode: the definition choice
// and the two-way talk.

#include "features/camera/fisheye/JVSingleHalfFisheyeCameraViewController.h"
#include "features/camera/live/presenter/JVCameraPresenter.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/CameraConfigExtras.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ClickWav.h"
#include "uikit/camera/status/JVCameraNewStatusView.h"
#include "uikit/camera/status/JVCameraStatusLoadingView.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class FisheyeLivePageStates : public FisheyeWorldFixture {
protected:
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        FisheyeWorldFixture::TearDown();
    }
    // What the status overlay says, whichever of its labels shows it.
    std::string statusText()
    {
        auto s = page->statusView();
        if (s->status() == JVCameraStatusViewStatusLoading)
            return s->loadingView()->text();
        return (s->status() == JVCameraStatusViewStatusError ? s->errorLabel() : s->textLabel())->text();
    }
    bool plays()
    {
        auto camera = page->currentCamera();
        return camera && camera->isPreviewing() && page->statusView()->isHidden();
    }
    std::int64_t sessions() { return camsim->control(kCamera, Value::dict())["sessions"].intValue(); }
    std::shared_ptr<JarvoSmartDeviceModel> record() { return cache->getDeviceInfoWithDevId(kCamera); }
    void post(const char* name, const Value& info = Value::dict())
    {
        NSNotificationCenter::defaultCenter().post(name, nullptr, info);
        NSRunLoop::runUntilIdle();
    }
};

} // namespace

TEST_F(FisheyeLivePageStates, AnOfflineCameraIsNeverLinkedAndItsControlsStayOff)
{
    record()->setIsOnline(false);
    ASSERT_NO_FATAL_FAILURE(openPage());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusError);
    EXPECT_EQ(statusText(), "The device is offline");
    for (const auto& b : { page->snapBtn(), page->micBtn(), page->recordBtn(), page->soundBtn(), page->definitionBtn() })
        EXPECT_FALSE(b->isEnabled()) << b->accessibilityIdentifier();
    EXPECT_EQ(page->presenter()->connectState(), JVCameraConnectStateIdle) << "no link is tried";
    EXPECT_EQ(sessions(), 0);
    // The privacy row only warns.
    page->privacyAction();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText("The device is offline"));
    EXPECT_EQ(sessions(), 0);
}

TEST_F(FisheyeLivePageStates, ASleepingCameraWakesOnTheOverlaysButtonAndThenStreams)
{
    record()->setDps(Value::dict({ { "105", true }, { "110", 1 }, { "159", false } }));
    ASSERT_NO_FATAL_FAILURE(openPage());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusClosed);
    EXPECT_EQ(statusText(), "The camera is in privacy mode");
    ASSERT_TRUE(page->statusView()->button());
    EXPECT_TRUE(UITestDriver::findViewWithText("Turn the camera on"));
    EXPECT_EQ(sessions(), 0) << "asleep: no link";
    ASSERT_TRUE(UITestDriver::tapView(*page->statusView()->button()));
    // The camera on loopback may answer the wake within the tap's own run of
    // the loop, and the page then goes straight on to connect.
    EXPECT_TRUE(statusText() == jv_localized("ipc_status_awake") || !page->presenter()->isSleep())
        << "the spinner while the camera wakes: " << statusText();
    NSRunLoop::runUntilIdle();
    // The camera's report of "105" false starts the stream.
    ASSERT_TRUE(until([&] { return plays(); })) << statusText();
    EXPECT_FALSE(page->presenter()->isSleep());
}

TEST_F(FisheyeLivePageStates, ASharedCameraRefusesToWakeOrSleepAndPublishesNothing)
{
    record()->setDps(Value::dict({ { "105", true }, { "110", 1 }, { "159", false } }));
    record()->setIsShare(true);
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_EQ(statusText(), "The camera is in privacy mode");
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        { "the overlay's wake button", [&] {
             auto tapped = UITestDriver::tapView(*page->statusView()->button());
             ASSERT_TRUE(tapped) << tapped.error().message();
         } },
        { "the menu's privacy row", [&] { page->privacyAction(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText("Only the camera's owner can wake it"));
        EXPECT_TRUE(page->presenter()->isSleep()) << "nothing was published";
        EXPECT_EQ(statusText(), "The camera is in privacy mode");
        auto ok = UITestDriver::tapViewWithText("OK");
        ASSERT_TRUE(ok) << ok.error().message();
        settle();
    }
    EXPECT_EQ(sessions(), 0);
}

TEST_F(FisheyeLivePageStates, TheSirenAsksBeforeSoundingStopsWithoutAskingAndFollowsTheCamera)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return plays(); })) << statusText();
    auto siren = page->sirenItem();
    ASSERT_TRUE(siren) << "the camera has the siren point";
    EXPECT_EQ(siren->status(), 0u);
    auto points = page->presenter()->dpManager();

    // Silent: the question first; "cancel" sounds nothing.
    page->sirenAction();
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Sound the camera's siren?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_FALSE(jv_bool(points->valueForDP("159")));
    EXPECT_EQ(siren->status(), 0u);
    // "Confirm": the camera sounds it, and the item follows its report.
    page->sirenAction();
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    ASSERT_TRUE(until([&] { return siren->status() == 4u; })) << "on once the camera reports it";
    EXPECT_TRUE(jv_bool(points->valueForDP("159")));
    settle();
    // The bar draws it sounding: the red bell, not the resting one.
    auto drawn = std::dynamic_pointer_cast<UIButton>(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_siren"));
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->currentImage());
    EXPECT_NE(drawn->currentImage(), drawn->imageForState(UIControlStateNormal)) << "the bar still shows the resting bell";
    auto says = [](const char* key) { return UITestDriver::findViewWithAccessibilityLabel(jv_localized(key)) != nullptr; };
    EXPECT_TRUE(says("ipc_siren_on")) << "a screen reader hears it sounding";
    // Sounding: a tap stops it at once, without a question.
    page->sirenAction();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_siren_trigger_hint")));
    ASSERT_TRUE(until([&] { return siren->status() == 0u; }));
    EXPECT_FALSE(jv_bool(points->valueForDP("159")));
    settle();
    EXPECT_FALSE(says("ipc_siren_on"));
    EXPECT_TRUE(says("ipc_siren_title"));
    // The item is off while the device's record says offline, and back after.
    for (bool online : { false, true }) {
        record()->setIsOnline(online);
        // As the device service tells every device object of its gateway.
        NSNotificationCenter::defaultCenter().post(
            kNotificationDeviceInfoUpdate, JVNotificationPayload::make(Value::dict({ { "gwId", kCamera } })));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(siren->status(), online ? 0u : 2u) << (online ? "online" : "offline");
    }
    record()->setIsOnline(true);
}

TEST_F(FisheyeLivePageStates, TheBackgroundDropsTheLinkAfterFiveSecondsAndAnInterruptionOnlyStopsThePicture)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return plays(); })) << statusText();
    auto camera = page->currentCamera();
    {
        auto clock = ManualClock::install(1798376709.0);
        // Back within 5 s: the link stays and the picture starts again.
        post(UIApplicationDidEnterBackgroundNotification);
        EXPECT_FALSE(camera->isPreviewing());
        EXPECT_TRUE(page->hasPendingDisconnect());
        clock->advance(4.9);
        EXPECT_TRUE(camera->isConnected());
        post(UIApplicationWillEnterForegroundNotification);
        EXPECT_FALSE(page->hasPendingDisconnect());
        clock->advance(6);
        EXPECT_TRUE(camera->isConnected()) << "the return cancelled the disconnect";
    }
    ASSERT_TRUE(until([&] { return plays(); })) << statusText();
    {
        auto clock = ManualClock::install(1798376809.0);
        // Away for longer: the link goes.
        post(UIApplicationDidEnterBackgroundNotification);
        clock->advance(5.1);
        NSRunLoop::runUntilIdle();
        EXPECT_FALSE(camera->isConnected());
    }
    post(UIApplicationWillEnterForegroundNotification);
    ASSERT_TRUE(until([&] { return plays(); })) << "linked again on return: " << statusText();

    // An interruption stops the picture and keeps the link; its end plays again.
    {
        auto clock = ManualClock::install(1798376909.0);
        post(kJVAudioSessionInterruptionNotificationName, Value::dict({ { "AVAudioSessionInterruptionTypeKey", 1 } }));
        EXPECT_FALSE(camera->isPreviewing());
        EXPECT_FALSE(page->hasPendingDisconnect());
        clock->advance(30);
        EXPECT_TRUE(camera->isConnected());
    }
    post(kJVAudioSessionInterruptionNotificationName, Value::dict({ { "AVAudioSessionInterruptionTypeKey", 0 } }));
    ASSERT_TRUE(until([&] { return plays(); })) << statusText();
}

TEST_F(FisheyeLivePageStates, LeavingWhileRecordingAsksAndCancelKeepsTheRecordingGoing)
{
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return plays() && page->recordBtn()->isEnabled(); })) << statusText();
    settle();
    auto tapped = UITestDriver::tapView(*page->recordBtn());
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
    settle();
    // Recording in portrait, the page keeps its way up; the tools that would
    // cut into the file wait, the recording's own button does not.
    EXPECT_FALSE(page->shouldAutorotate());
    for (const auto& held : { page->snapBtn(), page->micBtn(), page->definitionBtn(), page->soundBtn(), page->layoutBtn() })
        EXPECT_FALSE(held->isEnabled()) << held->accessibilityIdentifier();
    EXPECT_TRUE(page->recordBtn()->isEnabled());
    EXPECT_EQ(page->recordBtn()->accessibilityIdentifier(), "jarvo_ipc_record_off");
    // Back, then "cancel": still here, still recording.
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::findViewWithText("Stop the recording and save it?"));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
    settle();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(page->presenter()->isRecording());
    // Back, then "Confirm": the recording stops and the page goes.
    page->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() != page; }));
    EXPECT_FALSE(page->presenter()->isRecording());
}

// The definition button by the camera's video channels: one does nothing,
// two offer HD and SD (the picture follows the choice), any other number
// offers only "cancel".
TEST_F(FisheyeLivePageStates, TheDefinitionChoiceFollowsTheCamerasVideoChannels)
{
    struct Case {
        int channels;
        bool alert;
        bool offersHdAndSd;
    };
    for (const auto& c : { Case { 1, false, false }, Case { 2, true, true }, Case { 3, true, false } }) {
        SCOPED_TRACE(c.channels);
        auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(1, c.channels));
        ASSERT_NO_FATAL_FAILURE(openPage());
        ASSERT_TRUE(until([&] { return plays() && page->definitionBtn()->isEnabled(); })) << statusText();
        ASSERT_EQ(page->currentCamera()->videoNum(), c.channels);
        // The button itself reads HD or SD: count the choices the alert adds.
        auto choices = [] {
            return UITestDriver::findViewsWithText("HD").size()
                + UITestDriver::findViewsWithText("SD").size();
        };
        std::size_t before = choices();
        auto tapped = UITestDriver::tapView(*page->definitionBtn());
        ASSERT_TRUE(tapped) << tapped.error().message();
        settle();
        EXPECT_EQ(bool(UITestDriver::findViewWithText("Cancel")), c.alert);
        EXPECT_EQ(choices() > before, c.offersHdAndSd);
        if (c.offersHdAndSd) {
            for (const char* choice : { "SD", "HD" }) {
                SCOPED_TRACE(choice);
                if (!UITestDriver::findViewWithText("Cancel")) {
                    ASSERT_TRUE(UITestDriver::tapView(*page->definitionBtn()));
                    settle();
                }
                auto rendererBefore = page->surface()->epRenderer();
                // The alert's row, not the button that reads the same.
                ASSERT_TRUE(until([&] {
                    for (const auto& v : UITestDriver::findViewsWithText(choice))
                        if (!v->isDescendantOfView(page->definitionBtn().get()) && UITestDriver::tapView(*v))
                            return true;
                    return false;
                }, 5));
                bool hd = std::string(choice) == "HD";
                ASSERT_TRUE(until([&] {
                    return page->presenter()->isHD() == hd
                        && page->definitionBtn()->accessibilityIdentifier() == (hd ? "jarvo_ipc_hd" : "jarvo_ipc_sd");
                }));
                EXPECT_EQ(page->definitionBtn()->titleForState(UIControlStateNormal), choice);
                ASSERT_TRUE(until([&] { return plays(); })) << "the picture goes on in the new definition";
                // The camera may report the definition before it answers the switch.
                EXPECT_TRUE(until([&] { return page->surface()->epRenderer() != rendererBefore; }))
                    << "the renderer is made for the new lens";
                EXPECT_TRUE(rendererBefore->isClosed());
                settle();
            }
        } else if (c.alert) {
            ASSERT_TRUE(UITestDriver::tapViewWithText("Cancel"));
            settle();
        }
        closeWindow();
    }
}

// A camera whose configuration says two-way talk: a tap starts the talk
// with the camera's sound on and the tip over the picture, a second tap
// ends it.
TEST_F(FisheyeLivePageStates, ATwoWayCameraTalksFromTapToTapWithItsSoundOn)
{
    auto& service = JarvoSmartCameraService::sharedService();
    service.setAudioMode_forCamera(0, kCamera); // nothing stored: the configuration decides
    struct Reset {
        ~Reset()
        {
            JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, FisheyeWorldFixture::kCamera);
            JVAudioSources::setMicrophoneFactory(nullptr);
            JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        }
    } reset;
    auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(2, 2));
    std::string clicks = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(clicks));
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    JVAudioSources::setMicrophoneFactory([clicks](double, int) { return JVFileAudioSource::fromFile(clicks, 320); });
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return plays() && page->micBtn()->isEnabled(); })) << statusText();
    ASSERT_TRUE(page->presenter()->isTwoWayTalk());
    EXPECT_EQ(page->micBtn()->titleForState(UIControlStateNormal), "Tap to talk");
    EXPECT_FALSE(page->micBtn()->backgroundImageForState(UIControlStateHighlighted)) << "a tap, not a hold";
    EXPECT_FALSE(page->micBtn()->imageForState(UIControlStateHighlighted));
    std::size_t talks = camsim->reports("talk").size();

    ASSERT_TRUE(UITestDriver::tapView(*page->micBtn()));
    ASSERT_TRUE(until([&] { return page->presenter()->isTalking() && page->twoWayMicTipView(); }));
    ASSERT_TRUE(camsim->pump([&] {
        auto talk = camsim->reports("talk");
        return talk.size() > talks && talk.back()["on"].boolValue();
    })) << "the camera hears the talk";
    ASSERT_TRUE(until([&] { return !page->presenter()->isMuted(); })) << "a two-way talk runs with the camera's sound on";
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Talking: you and the camera hear each other"));
    EXPECT_EQ(page->micBtn()->titleForState(UIControlStateNormal), "End talk");
    EXPECT_FALSE(page->micAnimateView()) << "no hold-to-talk overlay";

    ASSERT_TRUE(UITestDriver::tapView(*page->micBtn()));
    ASSERT_TRUE(until([&] { return !page->presenter()->isTalking() && !page->twoWayMicTipView(); }));
    ASSERT_TRUE(camsim->pump([&] { return !camsim->reports("talk").back()["on"].boolValue(); }));
    EXPECT_EQ(page->micBtn()->titleForState(UIControlStateNormal), "Tap to talk");
    EXPECT_FALSE(page->presenter()->isMuted()) << "the sound stays on";
}

// Leaving for the background while a two-way start waits for the camera:
// the talk ends at once, the button is idle again, and the start the page
// stopped is not answered as a failure.
TEST_F(FisheyeLivePageStates, GoingAwayWhileATwoWayStartWaitsEndsItQuietly)
{
    auto& service = JarvoSmartCameraService::sharedService();
    service.setAudioMode_forCamera(0, kCamera);
    struct Reset {
        ~Reset()
        {
            JarvoSmartCameraService::sharedService().setAudioMode_forCamera(0, FisheyeWorldFixture::kCamera);
            JVAudioSources::setMicrophoneFactory(nullptr);
            JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        }
    } reset;
    auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(2, 2));
    std::string clicks = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(clicks));
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    JVAudioSources::setMicrophoneFactory([clicks](double, int) { return JVFileAudioSource::fromFile(clicks, 320); });
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_TRUE(until([&] { return plays() && page->micBtn()->isEnabled(); })) << statusText();
    ASSERT_TRUE(page->presenter()->isTwoWayTalk());
    auto toast = JVCameraToastView::sharedToastView();
    toast->removeFromSuperview();

    camsim->control(kCamera, Value::dict({ { "holdAnswers", "talk.start" } }));
    ASSERT_TRUE(UITestDriver::tapView(*page->micBtn()));
    ASSERT_TRUE(camsim->pump([&] { return camsim->control(kCamera, Value::dict())["held"].intValue() > 0; }));
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(page->presenter()->isTalking());
    EXPECT_FALSE(page->micBtn()->isEnabled()) << "disabled until the answer";
    {
        // The page's own answer to its stop comes on the main queue, drained by the post.
        auto clock = ManualClock::install(1798376809.0);
        post(UIApplicationDidEnterBackgroundNotification);
        EXPECT_FALSE(page->presenter()->isTalking());
        EXPECT_TRUE(page->micBtn()->isEnabled());
        EXPECT_EQ(page->micBtn()->titleForState(UIControlStateNormal), "Tap to talk");
        EXPECT_FALSE(page->twoWayMicTipView()) << "no tip for a talk that never began";
        EXPECT_EQ(toast->superview(), nullptr) << "the stop is the page's own, no failure to tell";
        post(UIApplicationWillEnterForegroundNotification);
    }
    camsim->control(kCamera, Value::dict({ { "releaseAnswers", -7 } }));
    settle();
    EXPECT_FALSE(page->twoWayMicTipView());
    EXPECT_EQ(toast->superview(), nullptr);
}
