// The classic panel against camsim and the local cloud, made by the panel
// factory for "commonCamera": a sleeping battery doorbell woken by the
// panel's wake messages over the broker and then streamed; its battery and
// weather readouts from its points; the chime written to the camera with
// one write answered and the other never; the background's disconnect
// 15 s later on the platform clock; the tabs and the day's SD playback.

#include "features/camera/classic/JVCameraBellService.h"
#include "features/camera/module/doorbell/JarvoSmartCameraCallViewController.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "features/camera/classic/JVCameraButton.h"
#include "features/camera/classic/JVCameraPanelViewController.h"
#include "features/camera/classic/JVSelectBellTypeView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/camera/framework/JarvoSmartEAGLView.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/support/ReferenceImage.h"
#include "tests/features/camera/classic/ClassicWorldFixture.h"
#include "tools/camsim/CamSimWake.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "platform/audio/JVAudioSource.h"
#include "platform/audio/JVFileAudioSource.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "tests/features/camera/CameraConfigExtras.h"
#include "tests/support/ClickWav.h"
#include "tools/camsim/CamSimSdCard.h"
#include "uikit/core/JVProgressHUD.h"

namespace {

class ClassicPanelWorld : public ClassicWorldFixture {
protected:
    void TearDown() override
    {
        if (panel)
            panel->clear();
        panel.reset();
        ClassicWorldFixture::TearDown();
    }
    void open()
    {
        auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera");
        panel = std::dynamic_pointer_cast<JVCameraPanelViewController>(made);
        ASSERT_TRUE(panel) << "the factory makes the classic panel for commonCamera";
        nav->pushViewController(panel, false);
        settle();
    }
    bool streaming()
    {
        window->layoutIfNeeded();
        // After a retry the tools come back as the link does, a moment
        // before the first picture: a snapshot then has nothing to take.
        auto picture = panel->renderer();
        return panel->statusView()->isHidden() && panel->previewGridView()->isEnabled("jv_camera_rec_icon") && picture
            && picture->screenshot();
    }
    // The strip's two readings as the user reads them, left to right.
    std::string weatherTexts()
    {
        return panel->weatherView()->temperatureView()->textLabel()->text() + " "
            + panel->weatherView()->humidityView()->textLabel()->text();
    }
    std::shared_ptr<JVCameraPanelViewController> panel;
};

TEST_F(ClassicPanelWorld, WakesTheSleepingCameraThenStreams)
{
    EXPECT_TRUE(control(Value::dict())["asleep"].boolValue());
    ASSERT_NO_FATAL_FAILURE(open());
    // The camera's refusal ends the first connect once its grace has passed.
    EXPECT_TRUE(until([&] { return panel->isAwaking(); }));
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    auto wakes = camsim->reports("wake");
    ASSERT_GE(wakes.size(), 1u);
    for (const auto& w : wakes)
        EXPECT_TRUE(w["valid"].boolValue()) << "the wake carries the key's CRC";
    EXPECT_EQ(camsim->reports("awake").size(), 1u);
    EXPECT_FALSE(control(Value::dict())["asleep"].boolValue());
    // The camera's own report of 149 reached the panel's points.
    ASSERT_TRUE(until([&] { return !panel->isNeedAwake(); }));
    EXPECT_FALSE(panel->isAwaking());
    EXPECT_TRUE(panel->camera()->isPreviewing());
    // The grid of a camera without motor, motion or lamp points.
    std::vector<std::string> actions;
    for (const auto& item : panel->previewGridView()->items())
        actions.push_back(item.action);
    EXPECT_EQ(actions.back(), "photo");
    EXPECT_EQ(std::count(actions.begin(), actions.end(), "arrow"), 0);
}

TEST_F(ClassicPanelWorld, ReadoutsFollowTheCameraReports)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(panel->battery().icon, "jv_camera_battery1") << "80 %";
    ASSERT_TRUE(panel->weatherView());
    EXPECT_EQ(weatherTexts(), "21\u2103 40%");
    EXPECT_FALSE(panel->electricityView()->isHidden());
    EXPECT_TRUE(panel->electricityView()->electricityImage()->image()) << "the battery icon is drawn";
    // The camera reports what it was told: mains power, then a humidity of
    // 0 (no sensor), then a reading again.
    auto writer = JVCameraDPWriterOf(JarvoSmartCameraDPManager::initWithDeviceId(kCamera));
    auto write = [&](Value value, const char* dp) {
        bool done = false;
        writer->write(value, dp, [&] { done = true; }, [&](const NSError& e) { ADD_FAILURE() << dp << " " << e.localizedDescription(); done = true; });
        ASSERT_TRUE(until([&] { return done; }));
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(write(Value("1"), "146"));
    EXPECT_EQ(panel->battery().icon, "jv_camera_battery_plug");
    ASSERT_NO_FATAL_FAILURE(write(Value(0), "143"));
    EXPECT_EQ(weatherTexts(), "-- --");
    ASSERT_NO_FATAL_FAILURE(write(Value(23), "142"));
    EXPECT_EQ(weatherTexts(), "-- --") << "the sensor stays absent";
    ASSERT_NO_FATAL_FAILURE(write(Value(55), "143"));
    EXPECT_EQ(weatherTexts(), "-- 55%");
}

TEST_F(ClassicPanelWorld, ChimeChoiceIsWrittenAndAnUnansweredWriteFailsOnce)
{
    auto clockFree = JVCameraDPWriterOf(JarvoSmartCameraDPManager::initWithDeviceId(kCamera));
    ASSERT_TRUE(clockFree);
    int ok = 0, ko = 0;
    JVCameraBellService().setBellTime(12, 2, clockFree, [&] { ++ok; }, [&](const NSError&) { ++ko; });
    ASSERT_TRUE(until([&] { return ok + ko > 0; }));
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(ko, 0);
    EXPECT_EQ(clockFree->currentValue("166"), Value(12));
    EXPECT_EQ(clockFree->currentValue("165").stringValue(), "2");

    // The camera takes the ring time but never reports it back.
    control(Value::dict({ { "ignorePoints", Value::array({ "166" }) } }));
    auto clock = ManualClock::install(1798376709.0);
    auto manager = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    auto writer = JVCameraDPWriterOf(manager);
    ok = ko = 0;
    JVCameraBellService().setBellTime(20, 2, writer, [&] { ++ok; }, [&](const NSError&) { ++ko; });
    // The chime type comes back from the camera (its own report), the time never.
    ASSERT_TRUE(until([&] { return writer->currentValue("165").stringValue() == "2" && manager->pendingCount() == 1; }));
    EXPECT_EQ(ok + ko, 0) << "no answer while one write is open";
    // The broker's answer to the write waits on the held clock too.
    ASSERT_TRUE(until([&] { return jvDeviceKitChannel()->unansweredPublishCount() == 0; }));
    clock->advance(JarvoSmartCameraDPManager::timeOutFor("166") + 0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(ko, 1);
    clock->advance(30);
    EXPECT_EQ(ko, 1) << "exactly one answer";
}

TEST_F(ClassicPanelWorld, BackgroundDisconnectsFifteenSecondsLaterUnlessTheAppReturns)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    auto clock = ManualClock::install(1798376709.0);
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(panel->camera()->isPreviewing() && panel->isStartPreview());
    EXPECT_TRUE(panel->hasPendingDisconnect());
    clock->advance(14);
    EXPECT_TRUE(panel->camera()->isConnected());
    NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
    EXPECT_FALSE(panel->hasPendingDisconnect());
    clock->advance(5);
    EXPECT_TRUE(panel->camera()->isConnected()) << "the return cancelled the disconnect";

    // An audio interruption behaves as the background.
    NSNotificationCenter::defaultCenter().post(kJVAudioSessionInterruptionNotification, nullptr,
        Value::dict({ { "AVAudioSessionInterruptionTypeKey", 1 } }));
    EXPECT_TRUE(panel->hasPendingDisconnect());
    clock->advance(15.5);
    EXPECT_FALSE(panel->hasPendingDisconnect());
    EXPECT_FALSE(panel->camera()->isConnected());
    clock.reset();
    NSNotificationCenter::defaultCenter().post(kJVAudioSessionInterruptionNotification, nullptr,
        Value::dict({ { "AVAudioSessionInterruptionTypeKey", 0 } }));
    ASSERT_TRUE(until([&] { return streaming(); })) << "connected again on return";
}

// The settings, the playback tab and the back button ask first while the
// live picture records: "cancel" keeps the recording and the screen,
// "Confirm" stops it and goes on.
// Counts the settings pages the panel asks the app to open.
struct SettingsResponder : JarvoSmartCameraPanelDelegate {
    int settings = 0;
    void deviceGotoSettingPanel(const Device&) override { ++settings; }
    void deviceGotoAlarmSettingPanel(const Device&) override { }
    void deviceGotoStationSettingPanel(const Device&) override { }
    void device_checkOTAManual(const Device&, bool) override { }
    void deviceGotoCloudServicePanel(const Device&) override { }
    void gotoH5PanelWithUrl(const std::string&) override { }
    void deviceGotoActivatorPanelWithGatewayId(const std::string&, const std::string&) override { }
    void deviceGotoCameraNewPlayBackPanel(const Device&) override { }
    void deviceGotoCameraCloudStoragePanel(const Device&) override { }
    void deviceGotoCameraMessageCenterPanel(const Device&) override { }
    void deviceGotoPhotoLibrary(const Device&) override { }
    void deviceGotoMultiPlayPanel(const Device&) override { }
    void deviceGotoPelmUnspportGuidePanel(const Device&) override { }
};

TEST_F(ClassicPanelWorld, SettingsTabAndBackWhileRecordingAskFirst)
{
    auto responder = std::make_shared<SettingsResponder>();
    JVCameraPanelSDK::sharedInstance()->setDelegate(responder);
    struct Forget {
        ~Forget() { JVCameraPanelSDK::sharedInstance()->setDelegate(nullptr); }
    } forget;
    std::filesystem::create_directories(dir / "documents");
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
    struct Restore {
        ~Restore() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    auto answer = [&](const char* key) {
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(jv_localized(key))); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }));
        settle();
    };
    struct Step {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> wentOn;
    };
    const Step steps[] = {
        { "settings", [&] { ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_settings")); },
            [&] { return responder->settings == 1; } },
        { "playback tab", [&] { panel->willChangeToIndex(2); }, [&] { return !panel->isPreivew(); } },
        { "back", [&] { panel->jv_naviBackItemAction(nullptr); }, [&] { return nav->topViewController() != panel; } },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (!panel->isPreivew()) {
            panel->willChangeToIndex(1);
            ASSERT_TRUE(until([&] { return streaming(); })) << panel->statusView()->text();
        }
        panel->videoAction(true);
        ASSERT_TRUE(until([&] { return camera->isRecording() && panel->previewGridView()->isEnabled("jv_camera_rec_icon"); }));
        settle();
        ASSERT_NO_FATAL_FAILURE(step.ask());
        ASSERT_NO_FATAL_FAILURE(answer("cancel"));
        EXPECT_TRUE(camera->isRecording());
        EXPECT_FALSE(step.wentOn());
        EXPECT_EQ(nav->topViewController(), panel);
        EXPECT_TRUE(panel->isPreivew());
        ASSERT_NO_FATAL_FAILURE(step.ask());
        ASSERT_NO_FATAL_FAILURE(answer("Confirm"));
        EXPECT_TRUE(until([&] { return !camera->isRecording() && step.wentOn(); }));
    }
}

// Another gateway's removal leaves the panel as it is; its own ends a
// running recording, lets the camera go and leaves the panel.
// A screen pushed over a recording panel stops the recording; the badge
// goes when the camera has closed the file, not before.
TEST_F(ClassicPanelWorld, ARecordingStoppedByAScreenAboveKeepsItsBadgeUntilTheFileIsClosed)
{
    std::filesystem::create_directories(dir / "documents");
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
    struct Restore {
        ~Restore() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    panel->videoAction(true);
    ASSERT_TRUE(until([&] { return camera->isRecording() && !panel->recodingView()->isHidden(); }));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    EXPECT_FALSE(panel->recodingView()->isHidden()) << "the stop has not been answered yet";
    ASSERT_TRUE(until([&] { return !camera->isRecording(); }));
    EXPECT_TRUE(until([&] { return panel->recodingView()->isHidden(); })) << "gone with the answer";
}

TEST_F(ClassicPanelWorld, RemovingTheCameraEndsItsRecordingAndLinkAndLeaves)
{
    std::filesystem::create_directories(dir / "documents");
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
    struct Restore {
        ~Restore() { JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({}); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    panel->setGwId(kCamera);
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    panel->videoAction(true);
    ASSERT_TRUE(until([&] { return camera->isRecording(); }));
    ASSERT_TRUE(until([&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "documents", error))
            if (entry.path().extension() == ".mp4" && entry.file_size(error) > 0)
                return true;
        return false;
    })) << "frames are in the file";
    auto removed = [](const char* gwId) {
        NSNotificationCenter::defaultCenter().post(kNotificationGatewayRemoved,
            JVNotificationPayload::make(Value::dict({ { "gwId", gwId } })));
    };
    removed("another-gateway");
    settle();
    EXPECT_EQ(nav->topViewController(), panel);
    EXPECT_TRUE(camera->isRecording());
    EXPECT_TRUE(camera->isPreviewing());
    removed(kCamera);
    ASSERT_TRUE(until([&] { return nav->topViewController() != panel; })) << "the panel left";
    ASSERT_TRUE(until([&] { return !camera->isRecording() && !camera->isConnected(); }));
    std::size_t videos = 0;
    for (const auto& day : JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)))
        for (const auto& item : day.dataItems)
            videos += item.isVideo ? 1 : 0;
    EXPECT_EQ(videos, 1u) << "the recording was saved before the link went";
}

// The chime question covers the panel, retry button included: a link lost
// under it is retried once the user has answered it.
TEST_F(ClassicPanelWorld, ALinkLostUnderTheChimeQuestionIsRetriedOnceItIsAnswered)
{
    // Awake before the panel opens, no attempt of the wake-up can fail, so
    // the question is still up once the picture comes.
    ASSERT_NO_FATAL_FAILURE(wakeTheCamera());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(panel->bellView()->isShown());
    control(Value::dict({ { "disconnect", true } }));
    auto& status = *panel->statusView();
    ASSERT_TRUE(until([&] { return !status.isHidden() && status.style() == JVCameraStatusViewStyleRetry; }))
        << "the camera's silence ends the link";
    EXPECT_EQ(status.text(), "The camera could not be reached");
    EXPECT_FALSE(UITestDriver::tapView(*status.retryButton())) << "the question takes the touches";
    control(Value::dict({ { "reconnect", true } }));
    ASSERT_TRUE(untilLive(status, [&] { return streaming(); })) << status.text();
    EXPECT_FALSE(panel->bellView()->isShown());
    EXPECT_EQ(panel->dpManager()->valueForDP("165").stringValue(), "3") << "the camera reported the answer";
}

TEST_F(ClassicPanelWorld, AnAnsweredDoorbellCallTurnsTheSoundOn)
{
    auto made = JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera");
    panel = std::dynamic_pointer_cast<JVCameraPanelViewController>(made);
    ASSERT_TRUE(panel);
    panel->setUserInfo(Value::dict({ { "type", "doorbell" } }));
    EXPECT_TRUE(panel->isDoorbell());
    // The call screen's stack: a page under the panel.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    nav->pushViewController(panel, false);
    settle();
    ASSERT_TRUE(until([&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(until([&] { return !panel->camera()->isMuted(); })) << "the picture starts with sound";
    EXPECT_FALSE(panel->isMuted());
    // Closing goes back to the first screen, past the page under it.
    panel->backItemClicked();
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ClassicPanelWorld, ASwipeWhileRecordingAsksAndKeepsTheMode)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    ASSERT_FALSE(panel->bellView()->isShown());
    panel->videoAction(true);
    ASSERT_TRUE(until([&] { return panel->camera()->isRecording(); }));
    auto pages = panel->backScrollView();
    CGRect area = pages->convertRect_toView(pages->bounds(), nullptr);
    double y = area.origin.y + area.size.height / 2;
    auto swipeLeftAndAnswer = [&](const std::string& answer) {
        ASSERT_TRUE(UITestDriver::drag({ area.size.width - 20, y }, { 20, y }));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }));
        // The alert takes taps once it has come in.
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(answer)); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }));
        settle();
        EXPECT_TRUE(panel->isPreivew()) << answer;
        EXPECT_EQ(panel->segmentedControl()->selectedIndex(), 1);
        EXPECT_DOUBLE_EQ(pages->contentOffset().x, 0) << "the preview page is shown again";
    };
    ASSERT_NO_FATAL_FAILURE(swipeLeftAndAnswer(jv_localized("cancel")));
    EXPECT_TRUE(panel->camera()->isRecording());
    ASSERT_NO_FATAL_FAILURE(swipeLeftAndAnswer(jv_localized("Confirm")));
    ASSERT_TRUE(until([&] { return !panel->camera()->isRecording(); })) << "the answer ended the recording only";
    EXPECT_TRUE(panel->isPreivew());
}

TEST_F(ClassicPanelWorld, PlaybackTabPlaysTheDaysFirstRecording)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    // Pinches zoom the live picture between 1 and 3.
    auto& mask = *panel->maskView();
    panel->maskView_pinchWithScale(mask, 3.5);
    EXPECT_DOUBLE_EQ(panel->videoScaled(), 3);
    panel->maskView_pinchWithScale(mask, 0.2);
    EXPECT_DOUBLE_EQ(panel->videoScaled(), 1);
    panel->maskView_pinchWithScale(mask, 1.5);
    EXPECT_DOUBLE_EQ(panel->videoScaled(), 1.5);
    panel->maskView_pinchWithScale(mask, 0.1);

    // Today's card as written at noon: three spans whatever the hour (a
    // card recorded until now holds fewer in the first hours of a day).
    const std::int64_t noon = CamSimSdCard::localDayStart(std::int64_t(Clock::current().wallNow())) + 12 * 3600;
    control(Value::dict({ { "sdToday", noon * 1000 } }));
    // camsim's card has no recordings on earlier days that are multiples of 5.
    while (std::get<2>(panel->calendarService().getDay()) % 5 == 0)
        panel->calendarService().previous();
    panel->willChangeToIndex(2);
    EXPECT_FALSE(panel->isPreivew());
    EXPECT_FALSE(panel->isStartPreview());
    ASSERT_TRUE(until([&] { return panel->camera()->isPlaybacking(); })) << panel->statusView()->text();
    ASSERT_TRUE(panel->periods().isArray());
    EXPECT_EQ(panel->periods().count(), 3u);
    // The bar's title is the day bar; the strip under the video shows the periods.
    EXPECT_EQ(panel->calendarSelectView()->titleLabel()->text(), panel->calendarService().getDayString());
    ASSERT_TRUE(until([&] { return !panel->timeLineView()->isHidden(); }));
    EXPECT_EQ(panel->timeLineView()->periods().size(), 3u);
    EXPECT_FALSE(panel->maskView()->isHidden());
    EXPECT_TRUE(panel->weatherView()->isHidden()) << "readouts belong to the live page";

    // In landscape playback a tap on the video slides the time line away and back.
    panel->landscapAction();
    settle();
    ASSERT_FALSE(panel->isPortrait());
    double h = panel->view()->bounds().size.height;
    EXPECT_DOUBLE_EQ(panel->timeLineView()->frame().origin.y, h - JVCameraPanelViewController::kTimeLineHeight);
    panel->maskViewDidTap(mask);
    settle();
    EXPECT_DOUBLE_EQ(panel->timeLineView()->frame().origin.y, h);
    panel->maskViewDidTap(mask);
    settle();
    EXPECT_DOUBLE_EQ(panel->timeLineView()->frame().origin.y, h - JVCameraPanelViewController::kTimeLineHeight);
    panel->portraitAction();
    settle();
    ASSERT_TRUE(panel->isPortrait());
    panel->willChangeToIndex(1);
    ASSERT_TRUE(until([&] { return streaming(); })) << panel->statusView()->text();
    EXPECT_FALSE(panel->camera()->isPlaybacking());
}

} // namespace

namespace {

// 2026-12-28 10:00:00 UTC: what the held picture's clock shows.
constexpr std::int64_t kHeldMs = 1798452000000;

class ClassicPanelPictures : public ClassicPanelWorld {
protected:
    void picture(const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(untilThePictureShows());
        settle();
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/classic/reference",
            name, testsupport::kVideoPictureLevels));
    }
    // Fifteen more frames sent, and the camera's picture drawn.
    void untilThePictureShows()
    {
        auto frames = camsim->reports("frame").size();
        ASSERT_TRUE(camsim->pump([&] { return camsim->reports("frame").size() >= frames + 15; }));
        // Sent is not yet shown: a loaded machine decodes later.
        auto rendererOf = [&]() -> std::shared_ptr<JarvoSmartEAGLView> {
            auto video = panel->camera() ? panel->camera()->videoView() : nullptr;
            return video && !video->subviews().empty()
                ? std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front())
                : nullptr;
        };
        ASSERT_TRUE(until([&] {
            auto renderer = rendererOf();
            auto shown = renderer ? renderer->presentedImage() : nullptr;
            return shown && shown->pixelAt(shown->pixelWidth() / 2, shown->pixelHeight() / 2) != 0xff000000u;
        })) << "the camera's picture is drawn; renderer " << (rendererOf() != nullptr) << ", paused "
            << (rendererOf() && rendererOf()->paused()) << ", queued " << (rendererOf() ? rendererOf()->queuedFrameCount() : 0)
            << ", frames sent " << camsim->reports("frame").size() << ", playing " << panel->camera()->isPlaybacking();
    }
};

TEST_F(ClassicPanelPictures, PortraitLandscapeAndPlayback)
{
    // The card is written as if the held day were today, so the playback
    // picture shows the same day whatever the calendar says.
    control(Value::dict({ { "hold", kHeldMs }, { "holdPlayback", true }, { "sdToday", kHeldMs } }));
    // Awake first: a wake-up's refused attempt would offer a retry that the
    // chime question covers, and answering it would lose its picture.
    ASSERT_NO_FATAL_FAILURE(wakeTheCamera());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    EXPECT_TRUE(UITestDriver::findViewWithText("Back door bell"));
    // No chime was ever chosen: the pop-up asks at the first appearance.
    ASSERT_TRUE(panel->bellView()->isShown());
    ASSERT_TRUE(until([&] { return panel->bellView()->layer()->animationKeys().empty(); })) << "it has slid up";
    // The pop-up blurs the live picture under it, once that is drawn.
    ASSERT_NO_FATAL_FAILURE(untilThePictureShows());
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/classic/reference",
        "classic_chime_popup", testsupport::kVideoPictureLevels));
    ASSERT_TRUE(UITestDriver::tapViewWithText("No chime"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_chime_done"));
    EXPECT_FALSE(panel->shouldAutorotate()) << "no turning while the question is up";
    ASSERT_TRUE(until([&] { return !panel->bellView()->isShown(); }));
    EXPECT_TRUE(until([&] { return panel->shouldAutorotate(); })) << "once it has slid away";
    EXPECT_EQ(panel->dpManager()->valueForDP("165").stringValue(), "3") << "the camera reported the choice";
    ASSERT_NO_FATAL_FAILURE(picture("classic_live_portrait"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_full"));
    settle();
    EXPECT_FALSE(panel->isPortrait());
    EXPECT_TRUE(panel->maskView()->isFullScreen());
    EXPECT_TRUE(panel->tabsView()->isHidden());
    ASSERT_NO_FATAL_FAILURE(picture("classic_live_landscape"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_landscape_back"));
    settle();
    EXPECT_TRUE(panel->isPortrait());
    EXPECT_FALSE(panel->maskView()->isFullScreen());

    // The playback tab by a tap, the held day from the calendar, and a day
    // back by its button: 2026-12-27, a day with recordings.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_dev_playback"));
    settle();
    EXPECT_FALSE(panel->isPreivew());
    panel->calendarView_didSelectYear_month_day_date(*panel->calendarView(), 2026, 12, 28,
        NSDate::dateWithTimeIntervalSince1970(double(kHeldMs / 1000)));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_day_previous"));
    settle();
    ASSERT_EQ(panel->calendarService().getDayString(), "2026-12-27");
    ASSERT_TRUE(until([&] { return panel->camera()->isPlaybacking(); })) << panel->statusView()->text();
    EXPECT_TRUE(UITestDriver::findViewWithText(panel->calendarService().getDayString()));
    ASSERT_TRUE(until([&] { return panel->statusView()->isHidden() && !panel->timeLineView()->isHidden(); }));
    EXPECT_TRUE(panel->playbackGridView()->isEnabled("jv_camera_rec_icon"));
    ASSERT_NO_FATAL_FAILURE(picture("classic_playback_portrait"));
}

} // namespace

// A card whose state the app has not heard yet: the playback tab asks the
// camera and plays, rather than staying on "connecting".
TEST_F(ClassicPanelWorld, APlaybackTabWithTheCardsStateUnheardAsksTheCameraAndPlays)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    auto model = JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel();
    Value dps = model->dps();
    dps.remove("110");
    model->setDps(dps);
    ASSERT_EQ(panel->sdCardManager()->status(), 0u) << "not heard yet";
    while (std::get<2>(panel->calendarService().getDay()) % 5 == 0)
        panel->calendarService().previous();
    panel->willChangeToIndex(2);
    ASSERT_TRUE(until([&] { return panel->camera()->isPlaybacking(); })) << panel->statusView()->text();
    EXPECT_EQ(panel->sdCardManager()->status(), 1u) << "the camera's answer is kept";
}

// The grid's snapshot goes to the album with its HUD; while recording
// any other tool asks first and does not run, whatever the answer.
TEST_F(ClassicPanelWorld, TheGridsSnapshotSavesAndWhileRecordingAnotherToolAsksFirst)
{
    std::filesystem::create_directories(dir / "documents");
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory((dir / "documents").string());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    auto photos = [&] {
        std::size_t n = 0;
        for (const auto& day : album.fetchAllResources(std::string(kCamera)))
            for (const auto& item : day.dataItems)
                n += item.isVideo ? 0 : 1;
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    auto tap = [&](const char* identifier) {
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier(identifier);
        ASSERT_TRUE(tapped) << identifier << ": " << tapped.error().message();
    };

    // Snapshot: the HUD, and the button back for the next one.
    ASSERT_NO_FATAL_FAILURE(tap("jarvo_ipc_preview_snap"));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The photo was saved to the album")); }));
    auto saved = JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow());
    ASSERT_TRUE(saved) << "said by the key window's HUD";
    EXPECT_EQ(saved->type(), JVProgressHUDTypeLoadingSuccess) << "with the success mark";
    EXPECT_EQ(photos(), 1u) << "the picture is in the album";
    EXPECT_TRUE(until([&] { return panel->previewGridView()->isEnabled("jv_camera_photo_icon"); }));

    // Recording: another tool asks first and never runs.
    panel->videoAction(true);
    ASSERT_TRUE(until([&] { return camera->isRecording(); }));
    settle();
    for (const char* answer : { "cancel", "Confirm" }) {
        SCOPED_TRACE(answer);
        std::size_t before = photos();
        panel->gridView_didTapAction(*panel->previewGridView(), "photo", "jv_camera_photo_icon", true);
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(jv_localized(answer))); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }));
        settle();
        EXPECT_EQ(photos(), before) << "the snapshot did not run";
        if (std::string(answer) == "cancel") {
            EXPECT_TRUE(camera->isRecording());
        }
    }
    ASSERT_TRUE(until([&] { return !camera->isRecording(); })) << "Confirm stopped the recording";
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
    album.setDocumentsDirectory({});
}

// While the live picture records only the rec button works and the badge
// covers the readouts and the video's controls; the stop saves the file
// and brings them back. On the playback page a pause takes the rec button
// away until the playback resumes.
TEST_F(ClassicPanelWorld, RecordingLeavesOnlyItsButtonAndAPausedPlaybackCannotRecord)
{
    std::filesystem::create_directories(dir / "documents");
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory((dir / "documents").string());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    struct Restore {
        ~Restore()
        {
            PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
            JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        }
    } restore;
    auto videos = [&] {
        std::size_t n = 0;
        for (const auto& day : album.fetchAllResources(std::string(kCamera)))
            for (const auto& item : day.dataItems)
                n += item.isVideo ? 1 : 0;
        return n;
    };
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    auto grid = panel->previewGridView();
    ASSERT_TRUE(until([&] { return !panel->electricityView()->isHidden() && !panel->weatherView()->isHidden(); }));

    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_record");
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return camera->isRecording() && grid->isEnabled("jv_camera_rec_icon"); }));
    // Frames go into the file as they come; an empty one is not kept.
    ASSERT_TRUE(until([&] {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "documents", error))
            if (entry.path().extension() == ".mp4" && entry.file_size(error) > 0)
                return true;
        return false;
    }));
    settle();
    EXPECT_TRUE(grid->isSelected("jv_camera_rec_icon"));
    EXPECT_FALSE(grid->isEnabled("jv_camera_photo_icon")) << "only the rec button works";
    EXPECT_FALSE(panel->recodingView()->isHidden());
    EXPECT_TRUE(panel->recodingView()->isTicking());
    EXPECT_EQ(panel->view()->subviews().back(), panel->recodingView()) << "the badge is on top";
    EXPECT_TRUE(panel->maskView()->isHidden());
    EXPECT_TRUE(panel->electricityView()->isHidden());
    EXPECT_TRUE(panel->weatherView()->isHidden());

    tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_record");
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The video was saved to the album")); }));
    auto saved = JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow());
    ASSERT_TRUE(saved) << "said by the key window's HUD";
    EXPECT_EQ(saved->type(), JVProgressHUDTypeLoadingSuccess) << "with the success mark";
    EXPECT_FALSE(camera->isRecording());
    EXPECT_EQ(videos(), 1u) << "the recording is in the album";
    EXPECT_TRUE(panel->recodingView()->isHidden());
    EXPECT_FALSE(grid->isSelected("jv_camera_rec_icon"));
    EXPECT_TRUE(grid->isEnabled("jv_camera_photo_icon"));
    EXPECT_FALSE(panel->maskView()->isHidden());
    EXPECT_FALSE(panel->electricityView()->isHidden());
    EXPECT_FALSE(panel->weatherView()->isHidden());

    // camsim's card has no recordings on earlier days that are multiples of 5.
    while (std::get<2>(panel->calendarService().getDay()) % 5 == 0)
        panel->calendarService().previous();
    panel->willChangeToIndex(2);
    auto records = panel->playbackGridView();
    ASSERT_TRUE(until([&] {
        return camera->isPlaybacking() && records->isEnabled("jv_camera_rec_icon") && panel->statusView()->isHidden()
            && !panel->timeLineView()->isHidden();
    })) << panel->statusView()->text();
    settle();
    panel->playbackAction();
    EXPECT_TRUE(panel->maskView()->isPaused()) << "the new look at once";
    EXPECT_TRUE(panel->timeLineView()->paused());
    EXPECT_FALSE(records->isEnabled("jv_camera_rec_icon"));
    ASSERT_TRUE(until([&] { return camera->isPlaybackPuased(); }));
    settle();
    EXPECT_FALSE(records->isEnabled("jv_camera_rec_icon")) << "a paused playback cannot record";
    panel->playbackAction();
    EXPECT_FALSE(panel->maskView()->isPaused());
    EXPECT_FALSE(panel->timeLineView()->paused());
    ASSERT_TRUE(until([&] { return !camera->isPlaybackPuased() && records->isEnabled("jv_camera_rec_icon"); }));

    // A snapshot of the playback holds the live grid's photo button, not
    // the one tapped, until the picture is in the album.
    // The saved-recording toast takes touches while it shows.
    ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_saved")); }));
    settle();
    ASSERT_TRUE(grid->isEnabled("jv_camera_photo_icon"));
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_snap"));
    panel->gridView_didTapAction(*records, "photo", "jv_camera_photo_icon", false);
    EXPECT_FALSE(grid->isEnabled("jv_camera_photo_icon"));
    EXPECT_TRUE(records->isEnabled("jv_camera_photo_icon"));
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("The photo was saved to the album")); }));
    EXPECT_TRUE(grid->isEnabled("jv_camera_photo_icon"));
}

// A doorbell that talks one way and films one channel, as its product's
// camera configuration says: the cloud's answer carries its audio and its
// channels (the local cloud's lacks them, so the test adds them to it).
TEST_F(ClassicPanelWorld, AOneWayTalkSilencesTheSoundSoundOnEndsTheTalkAndOneChannelRefusesHd)
{
    auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(1, 1));
    std::string clicks = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(clicks));
    JVMicrophonePermission::setState(JVMicrophonePermission::State::Granted);
    JVAudioSources::setMicrophoneFactory([clicks](double, int) { return JVFileAudioSource::fromFile(clicks, 320); });
    // Put back whatever way the test ends.
    struct Restore {
        ~Restore()
        {
            JVAudioSources::setMicrophoneFactory(nullptr);
            JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
        }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    ASSERT_TRUE(camera->isSupportTalk());
    ASSERT_FALSE(panel->isTwoWayTalk());

    // One channel: no switch to HD is started, the look stays.
    bool hd = panel->isHdOn();
    EXPECT_FALSE(panel->hdAction());
    settle();
    EXPECT_EQ(panel->isHdOn(), hd);

    struct Case {
        const char* name;
        bool soundBefore;
    };
    for (const auto& c : { Case { "sound on before the talk", true }, Case { "sound off before the talk", false } }) {
        SCOPED_TRACE(c.name);
        if (camera->isMuted() == c.soundBefore) {
            panel->soundAction();
            ASSERT_TRUE(until([&] { return camera->isMuted() != c.soundBefore && panel->isMuted() != c.soundBefore; }));
        }
        std::size_t talks = camsim->reports("talk").size();
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_talk");
        ASSERT_TRUE(tapped) << tapped.error().message();
        // The talk has started once the button takes taps again.
        ASSERT_TRUE(until([&] {
            auto grid = panel->previewGridView();
            return camera->isTalking() && grid->isSelected("jv_camera_mic_icon") && grid->isEnabled("jv_camera_mic_icon");
        }));
        ASSERT_TRUE(camsim->pump([&] { return camsim->reports("talk").size() > talks; })) << "the camera hears the talk";
        ASSERT_TRUE(until([&] { return camera->isMuted() && panel->isMuted(); })) << "the camera's sound is off during the talk";
        // Sound on: the talk ends at once, never both together.
        panel->soundAction();
        EXPECT_FALSE(camera->isTalking());
        EXPECT_FALSE(panel->previewGridView()->isSelected("jv_camera_mic_icon"));
        ASSERT_TRUE(until([&] { return !camera->isMuted() && !panel->isMuted(); }));
        ASSERT_TRUE(camsim->pump([&] {
            auto talk = camsim->reports("talk");
            return !talk.empty() && !talk.back()["on"].boolValue();
        }));
    }

    // Sound on before the talk's start was answered: the talk ends, and
    // that is no failure to report.
    ASSERT_TRUE(until([&] { return !camera->isMuted() && !UITestDriver::findViewWithText(jv_localized("ipc_errmsg_mic_failed")); }));
    settle();
    panel->soundAction();
    ASSERT_TRUE(until([&] { return camera->isMuted() && panel->isMuted(); }));
    panel->talkAction(true);
    panel->soundAction();
    EXPECT_FALSE(camera->isTalking());
    ASSERT_TRUE(until([&] { return !camera->isMuted() && panel->previewGridView()->isEnabled("jv_camera_mic_icon"); }));
    settle();
    EXPECT_FALSE(panel->previewGridView()->isSelected("jv_camera_mic_icon"));
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_mic_failed")));

    // Ending the talk from its button leaves the sound off.
    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_talk");
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] {
        return camera->isTalking() && panel->previewGridView()->isEnabled("jv_camera_mic_icon") && camera->isMuted()
            && panel->isMuted();
    }));
    settle();
    tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_talk");
    ASSERT_TRUE(tapped) << tapped.error().message();
    EXPECT_FALSE(camera->isTalking());
    EXPECT_FALSE(panel->previewGridView()->isSelected("jv_camera_mic_icon"));
    EXPECT_TRUE(panel->previewGridView()->isEnabled("jv_camera_mic_icon"));
    EXPECT_FALSE(panel->maskView()->isMicOn());
    settle();
    EXPECT_TRUE(camera->isMuted()) << "the sound is not switched back on";
    EXPECT_TRUE(panel->isMuted());
}

// Recording the SD playback hides the time line; stepping the day asks
// first: cancelling keeps the day, the playback and the recording,
// confirming stops the recording and loads the day before.
TEST_F(ClassicPanelWorld, ADayStepWhileRecordingThePlaybackAsksFirst)
{
    std::filesystem::create_directories(dir / "documents");
    JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory((dir / "documents").string());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    struct Restore {
        ~Restore()
        {
            PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
            JarvoCameraPhotoStorage::sharedStorage().setDocumentsDirectory({});
        }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    // camsim's card has no recordings on earlier days that are multiples of 5.
    while (std::get<2>(panel->calendarService().getDay()) % 5 == 0 || std::get<2>(panel->calendarService().getDay()) % 5 == 1)
        panel->calendarService().previous();
    panel->willChangeToIndex(2);
    auto records = panel->playbackGridView();
    ASSERT_TRUE(until([&] {
        return camera->isPlaybacking() && records->isEnabled("jv_camera_rec_icon") && panel->statusView()->isHidden()
            && !panel->timeLineView()->isHidden();
    })) << panel->statusView()->text();
    settle();
    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_record");
    ASSERT_TRUE(tapped) << tapped.error().message();
    ASSERT_TRUE(until([&] { return camera->isRecording() && records->isEnabled("jv_camera_rec_icon"); }));
    settle();
    EXPECT_TRUE(panel->timeLineView()->isHidden()) << "the badge takes the time line's place";
    EXPECT_FALSE(panel->recodingView()->isHidden());
    EXPECT_FALSE(records->isEnabled("jv_camera_date_icon"));

    std::string day = panel->calendarService().getDayString();
    for (const char* answer : { "cancel", "Confirm" }) {
        SCOPED_TRACE(answer);
        panel->previousDay();
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }));
        EXPECT_EQ(panel->calendarService().getDayString(), day) << "not before the answer";
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(jv_localized(answer))); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }));
        settle();
        if (std::string(answer) == "cancel") {
            EXPECT_EQ(panel->calendarService().getDayString(), day);
            EXPECT_TRUE(camera->isRecording());
            EXPECT_TRUE(camera->isPlaybacking());
        }
    }
    ASSERT_TRUE(until([&] { return !camera->isRecording(); })) << "Confirm stopped the recording";
    EXPECT_NE(panel->calendarService().getDayString(), day);
    EXPECT_TRUE(panel->recodingView()->isHidden());
    EXPECT_EQ(panel->calendarSelectView()->titleLabel()->text(), panel->calendarService().getDayString());
    ASSERT_TRUE(until([&] { return camera->isPlaybacking() && !panel->timeLineView()->isHidden(); }))
        << "the day before plays";
}

// A format shows its ring at 1 % at once, then the camera's percentages,
// and 100 % as it closes; the card is read again afterwards.
TEST_F(ClassicPanelWorld, AFormatShowsItsProgressFromOneToAHundred)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    // The card's progress is asked for once a poll interval of the clock,
    // held from here. It moves on only while nothing is on its way: the
    // camera's answers come first, each look far inside its bound.
    auto clock = ManualClock::install(1798376709.0);
    panel->doFormatAction();
    auto ring = panel->formatRing();
    ASSERT_TRUE(*ring) << "the ring shows at once";
    auto box = *ring;
    EXPECT_EQ(box->progressLabel()->text(), "1%");
    std::vector<std::string> seen { box->progressLabel()->text() };
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        if (seen.back() != box->progressLabel()->text())
            seen.push_back(box->progressLabel()->text());
        return !*ring;
    }, 0.05, 60, 0.01)) << "the format ends";
    if (seen.back() != box->progressLabel()->text())
        seen.push_back(box->progressLabel()->text());
    EXPECT_EQ(seen.back(), "100%") << "closes at 100 %";
    EXPECT_GT(seen.size(), 2u) << "the camera's own percentages came between";
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !box->window(); })) << "the ring goes";
    EXPECT_FALSE(panel->sdCardManager()->isFormatting());
    // The success HUD goes on the clock it came on.
    testsupport::advanceSettled(*clock, 5, 0.05);
}

// Talk needs the microphone first: a refusal at the prompt ends that tap,
// the next one leads to the settings, and a grant starts the talk the
// finger asked for although it has lifted meanwhile.
TEST_F(ClassicPanelWorld, TheMicrophoneIsAskedBeforeTalkingAndARefusalLeadsToTheSettings)
{
    auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(1, 1));
    std::string clicks = (dir / "clicks.wav").string();
    ASSERT_TRUE(click_wav::write(clicks));
    JVAudioSources::setMicrophoneFactory([clicks](double, int) { return JVFileAudioSource::fromFile(clicks, 320); });
    struct Restore {
        ~Restore()
        {
            JVAudioSources::setMicrophoneFactory(nullptr);
            JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
            JVMicrophonePermission::setPromptAnswer(true);
        }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    auto camera = panel->camera();
    auto grid = panel->previewGridView();
    auto tapTalk = [&] {
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_talk");
        ASSERT_TRUE(tapped) << tapped.error().message();
    };
    auto shown = [](const char* key) { return bool(UITestDriver::findViewWithText(jv_localized(key))); };

    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    JVMicrophonePermission::setPromptAnswer(false);
    ASSERT_NO_FATAL_FAILURE(tapTalk());
    settle();
    EXPECT_FALSE(grid->hasPermission("jv_camera_mic_icon"));
    EXPECT_FALSE(grid->isSelected("jv_camera_mic_icon"));
    EXPECT_FALSE(camera->isTalking()) << "refused: the tap ends there";
    EXPECT_FALSE(shown("ipc_errmsg_mic_noauthority"));

    ASSERT_NO_FATAL_FAILURE(tapTalk());
    ASSERT_TRUE(until([&] { return shown("ipc_errmsg_mic_noauthority"); }, 5));
    EXPECT_FALSE(camera->isTalking());
    // The alert takes taps once it has come in.
    ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText("Cancel")); }, 5));
    ASSERT_TRUE(until([&] { return !shown("ipc_errmsg_mic_noauthority"); }, 5));
    settle();

    JVMicrophonePermission::setState(JVMicrophonePermission::State::Undetermined);
    JVMicrophonePermission::setPromptAnswer(true);
    ASSERT_NO_FATAL_FAILURE(tapTalk());
    ASSERT_TRUE(until([&] {
        return camera->isTalking() && grid->isSelected("jv_camera_mic_icon") && grid->isEnabled("jv_camera_mic_icon");
    })) << "the grant starts the talk";
    EXPECT_TRUE(grid->hasPermission("jv_camera_mic_icon"));
    EXPECT_TRUE(panel->maskView()->isMicOn());
    EXPECT_FALSE(shown("ipc_errmsg_mic_failed"));
    panel->talkAction(false);
    EXPECT_FALSE(camera->isTalking());
}

// A camera of two channels switches its definition: the panel's flag and
// the mask follow only the camera's yes; a camera that refuses keeps both
// and says so.
TEST_F(ClassicPanelWorld, TheDefinitionChangesOnlyWhenTheCameraConfirmsIt)
{
    auto config = camera_test::installConfigExtras(camera_test::talkAndChannels(1, 2));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    bool was = panel->isHdOn();
    EXPECT_EQ(panel->maskView()->isHD(), was);
    ASSERT_TRUE(panel->hdAction());
    EXPECT_EQ(panel->isHdOn(), was) << "not before the camera's answer";
    ASSERT_TRUE(until([&] { return panel->isHdOn() != was && panel->maskView()->isHD() != was; }));
    EXPECT_EQ(panel->camera()->isHD(), !was);
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_change_definition_failed")));

    // The camera streams one definition from now on and refuses the switch back.
    control(Value::dict({ { "fixedClarity", was ? 2 : 4 } }));
    ASSERT_TRUE(panel->hdAction());
    ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Could not change the definition")); }));
    EXPECT_EQ(panel->isHdOn(), !was);
    EXPECT_EQ(panel->maskView()->isHD(), !was) << "the look returns to what was";
    control(Value::dict({ { "fixedClarity", Value() } }));
}

// A classic camera with a lamp: the grid offers it, each tap writes the
// opposite of what the camera reports, and camsim keeps it; the button is
// lit while the lamp is on, and only then.
class ClassicLampWorld : public ClassicPanelWorld {
protected:
    bool hasLamp() const override { return true; }
};

TEST_F(ClassicLampWorld, TheLampButtonWritesTheOppositeOfTheCamerasLamp)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    // The button's title carries its name.
    auto title = UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_preview_bulb");
    auto lamp = title ? std::dynamic_pointer_cast<JVCameraButton>(title->superview()) : nullptr;
    ASSERT_TRUE(lamp) << "the grid offers the lamp";
    auto points = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    EXPECT_FALSE(lamp->currentSelected()) << "the lamp is off as the picture starts";
    for (bool expected : { true, false, true }) {
        SCOPED_TRACE(expected ? "on" : "off");
        auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_preview_bulb");
        ASSERT_TRUE(tapped) << tapped.error().message();
        ASSERT_TRUE(until([&] { return points->valueForDP("138") == Value(expected); })) << "the camera's report";
        EXPECT_EQ(control(Value::dict())["classic"]["138"], Value(expected)) << "camsim keeps the lamp";
        settle();
        EXPECT_EQ(lamp->currentSelected(), expected) << "the button follows the lamp";
    }
}

namespace {

// A classic camera with a motor: swipes on the live picture and the pad
// turn it, and nothing is sent while zoomed or on the playback page.
class ClassicMotorWorld : public ClassicPanelWorld {
protected:
    bool hasMotor() const override { return true; }
};

TEST_F(ClassicMotorWorld, SwipesAndThePadTurnTheCameraOnlyOnTheLivePictureAtZoomOne)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    ASSERT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_preview_direction")) << "the grid offers the pad";
    auto points = JarvoSmartCameraDPManager::initWithDeviceId(kCamera);
    auto& mask = *panel->maskView();
    auto turned = [&](const char* value, double seconds = 10) {
        return until([&] { return points->valueForDP("119").stringValue() == value; }, seconds);
    };
    ASSERT_FALSE(points->valueForDP("116").boolValue());

    // The pad's views: 1 left, 2 right, 3 up, 4 down; lifting stops the head.
    struct Case {
        unsigned pad;
        const char* value;
    };
    for (const auto& c : { Case { 3, "0" }, Case { 1, "6" }, Case { 4, "4" }, Case { 2, "2" } }) {
        SCOPED_TRACE(c.pad);
        panel->ptzControlView_startPtz(*panel->ptzControlView(), c.pad);
        ASSERT_TRUE(turned(c.value));
        panel->ptzControlView_endPtz(*panel->ptzControlView(), c.pad);
        ASSERT_TRUE(until([&] { return points->valueForDP("116").boolValue(); }, 10)) << "the stop";
    }
    // A swipe to the left turns the camera right (the picture follows the finger).
    panel->maskView_swipeStart(mask, 1);
    ASSERT_TRUE(turned("6"));
    panel->maskViewSwipeStop(mask);
    panel->maskView_swipeStart(mask, 2);
    ASSERT_TRUE(turned("2"));
    panel->maskViewSwipeStop(mask);

    // Zoomed in, a swipe pans the picture and sends nothing.
    panel->maskView_pinchWithScale(mask, 1.5);
    panel->maskView_swipeStart(mask, 1);
    settle();
    EXPECT_FALSE(turned("6", 3)) << "nothing sent while zoomed";
    panel->maskView_pinchWithScale(mask, 0.1);
    ASSERT_DOUBLE_EQ(panel->videoScaled(), 1);

    // On the playback page the pad sends nothing.
    panel->willChangeToIndex(2);
    ASSERT_FALSE(panel->isPreivew());
    panel->startPtz(2);
    settle();
    EXPECT_FALSE(turned("6", 3)) << "nothing sent on the playback page";
}

} // namespace

namespace {

// camsim's requests of one operation ("preview.start", ...) heard so far.
std::size_t requestsOf(CamSimProcess& camsim, const std::string& op)
{
    std::size_t n = 0;
    for (const auto& r : camsim.reports("request"))
        n += r["op"].stringValue() == op ? 1 : 0;
    return n;
}

// Whether camsim heard a "preview.stop" after a "preview.start", both among
// the requests after the first `from`.
bool aStopFollowedAStartSince(CamSimProcess& camsim, std::size_t from)
{
    auto requests = camsim.reports("request");
    bool started = false;
    for (std::size_t i = from; i < requests.size(); ++i) {
        const std::string op = requests[i]["op"].stringValue();
        if (op == "preview.start")
            started = true;
        else if (op == "preview.stop" && started)
            return true;
    }
    return false;
}

// Requests (or, for "connect", Proofs) camsim held, repeats included.
std::size_t heldOf(CamSimProcess& camsim, const std::string& op)
{
    std::size_t n = 0;
    for (const auto& r : camsim.reports("held"))
        n += r["op"].stringValue() == op ? 1 : 0;
    return n;
}

std::size_t sessionsUp(CamSimProcess& camsim)
{
    std::size_t n = 0;
    for (const auto& r : camsim.reports("session"))
        n += r["state"].stringValue() == "up" ? 1 : 0;
    return n;
}

// A doorbell on mains: no wake point, so the panel connects straight away.
class ClassicAwakeWorld : public ClassicPanelWorld {
protected:
    bool sleeps() const override { return false; }
};

} // namespace

// Starting the stream again while the first connection is under way (the
// app back in the foreground) leaves that attempt alone: it only shows the
// signal, drops the paused look, says "connecting" and disables the
// tools; the one connection then ends in one live picture.
TEST_F(ClassicAwakeWorld, AStartWhileTheCameraConnectsLeavesThatAttemptToEndInOnePicture)
{
    // camsim holds the connect, so the connection is still under way after the panel opened.
    control(Value::dict({ { "holdAnswers", "connect" } }));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(camsim->pump([&] { return heldOf(*camsim, "connect") > 0; })) << "the camera has the viewer's proof";
    ASSERT_TRUE(panel->camera()->isConnecting());
    auto& mask = *panel->maskView();
    // What an ended playback leaves: the paused look, its words, the tools on.
    mask.setPaused(true);
    mask.setSignal(7);
    panel->statusView()->stopLoadingWithTitle(jv_localized("ipc_video_end"), JVCameraStatusViewStyleMessage);
    panel->previewGridView()->setAllButtonEnable(true);

    NSNotificationCenter::defaultCenter().post(kJVClassicCameraCouldStartNotification);
    ASSERT_TRUE(panel->camera()->isConnecting()) << "the same attempt runs";
    EXPECT_FALSE(mask.isPaused());
    EXPECT_EQ(mask.signal(), panel->signal());
    EXPECT_EQ(panel->statusView()->text(), "Connecting to the camera");
    EXPECT_EQ(panel->statusView()->style(), JVCameraStatusViewStyleLoading);
    EXPECT_FALSE(panel->previewGridView()->isEnabled("jv_camera_rec_icon"));

    control(Value::dict({ { "releaseAnswers", true } }));
    ASSERT_TRUE(until([&] { return streaming(); })) << panel->statusView()->text();
    settle();
    EXPECT_EQ(sessionsUp(*camsim), 1u) << "one connection";
    EXPECT_EQ(requestsOf(*camsim, "preview.start"), 1u) << "one live picture asked for";
}

// Left from its playback tab, the panel lets its camera go; the bell's
// call that rings next over the first page is answered about 10 s later
// (on the clock, the picture running meanwhile) and runs on its own screen.
TEST_F(ClassicAwakeWorld, ACallAnsweredAfterThePanelWasLeftFromPlaybackRuns)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    panel->willChangeToIndex(2);
    ASSERT_TRUE(until([&] { return !panel->isPreivew() && panel->statusView()->style() != JVCameraStatusViewStyleLoading; }))
        << panel->statusView()->text();
    std::weak_ptr<JVCameraPanelViewController> left = panel;
    panel->jv_naviBackItemAction(nullptr);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    panel.reset();
    EXPECT_TRUE(until([&] { return left.expired(); })) << "the panel left goes";

    int taken = 0;
    auto call = std::make_shared<JarvoSmartCameraCallViewController>(kCamera, [&](bool yes) { taken += yes ? 1 : 0; });
    call->show();
    ASSERT_TRUE(until([&] { return call->acceptButton()->isEnabled(); })) << "the bell's picture runs";
    auto video = call->camera()->videoView();
    ASSERT_TRUE(video && !video->subviews().empty());
    auto renderer = std::dynamic_pointer_cast<JarvoSmartEAGLView>(video->subviews().front());
    ASSERT_NE(renderer, nullptr);
    auto clock = ManualClock::install(1798376709.0);
    for (int step = 0; step < 40; ++step) {
        ASSERT_TRUE(until([&] { return renderer->queuedFrameCount() > 1; })) << "at " << step * 0.25 << " s";
        clock->advance(0.25);
        NSRunLoop::runUntilIdle();
    }
    ASSERT_TRUE(call->isInCall());
    ASSERT_EQ(nav->presentedViewController(), call);
    ASSERT_TRUE(UITestDriver::tapView(*call->acceptButton()));
    ASSERT_TRUE(until([&] { return call->isAccepted(); })) << "the talk starts";
    EXPECT_EQ(taken, 1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(call->isInCall());
    EXPECT_EQ(nav->presentedViewController(), call) << "the call's screen stays up";
    EXPECT_FALSE(call->hangUpButton()->isHidden());
    ASSERT_TRUE(UITestDriver::tapView(*call->hangUpButton()));
    EXPECT_FALSE(call->isInCall());
    call.reset();
    clock.reset();
    settle();
}

// A live picture that starts after the user switched to playback is
// stopped and never shown, whether its answer was on its way, its first
// frame in, or its answer came after the switch: the playback page keeps
// what it says (here, no card) and its tools stay off.
TEST_F(ClassicPanelWorld, ALivePictureThatStartsAfterTheSwitchToPlaybackIsStoppedAndNotShown)
{
    ASSERT_NO_FATAL_FAILURE(wakeTheCamera());
    // camsim holds every answer: the first live picture is asked for and
    // its answer is still on its way when the user switches; what the
    // switch asks comes after it, as on a slow link.
    control(Value::dict({ { "holdAnswers", "*" } }));
    ASSERT_NO_FATAL_FAILURE(open());
    auto model = JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel();
    auto setCard = [&](std::int64_t status) {
        Value dps = model->dps();
        dps.set("110", status);
        model->setDps(dps);
    };
    auto switchAndLook = [&](const std::function<void()>& afterSwitch) {
        setCard(JVClassicSDCard::None);
        panel->willChangeToIndex(2);
        NSRunLoop::runUntilIdle();
        settle();
        afterSwitch();
        EXPECT_FALSE(panel->isPreivew());
        // The picture's answer may still be on its way: it is stopped when it comes.
        EXPECT_TRUE(camsim->pump([&] { return !panel->camera()->isPreviewing(); }, 15)) << "the live picture stops";
        EXPECT_FALSE(panel->isStartPreview());
        EXPECT_FALSE(panel->statusView()->isHidden());
        EXPECT_EQ(panel->statusView()->text(), "No SD card in the camera");
        EXPECT_EQ(panel->statusView()->style(), JVCameraStatusViewStyleMessage);
        EXPECT_FALSE(panel->playbackGridView()->isEnabled("jv_camera_rec_icon"));
    };
    {
        SCOPED_TRACE("the answer on its way");
        ASSERT_TRUE(camsim->pump([&] { return heldOf(*camsim, "preview.start") > 0; }));
        ASSERT_TRUE(panel->isStartPreview());
        ASSERT_FALSE(panel->camera()->isPreviewing()) << "the answer is still held";
        switchAndLook([&] {
            EXPECT_EQ(requestsOf(*camsim, "preview.start"), 0u) << "held, not run";
            control(Value::dict({ { "releaseAnswers", true } }));
            // The start runs and is answered first, then what the switch asked.
            EXPECT_TRUE(camsim->pump([&] { return requestsOf(*camsim, "preview.stop") > 0; }, 15)) << "stopped";
            settle();
        });
    }
    setCard(JVClassicSDCard::Ready);
    panel->willChangeToIndex(1);
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    {
        SCOPED_TRACE("the first frame in");
        // Back from the background the live picture is asked for again;
        // this returns as soon as its first frame is in, the camera's
        // answer to the panel not yet.
        panel->didEnterBackground();
        panel->willEnterForegroundHandler();
        ASSERT_TRUE(panel->isStartPreview());
        ASSERT_TRUE(until([&] { return panel->camera()->isPreviewing(); }));
        switchAndLook([] {});
    }
    {
        SCOPED_TRACE("the answer after the switch");
        // The camera's answer reaches a panel already on the playback page:
        // the picture is stopped at once.
        // The stop of the picture before may still be on its way to the
        // camera: the stop that answers this start comes after it.
        std::size_t heard = camsim->reports("request").size();
        panel->startPreview();
        ASSERT_TRUE(camsim->pump([&] { return aStopFollowedAStartSince(*camsim, heard); }, 15)) << "stopped";
        settle();
        EXPECT_FALSE(panel->camera()->isPreviewing());
        // The stop's answer ends the start; on a loaded machine it comes
        // after the stop reached the camera.
        EXPECT_TRUE(camsim->pump([&] { return !panel->isStartPreview(); }, 15));
        EXPECT_FALSE(panel->statusView()->isHidden()) << "not shown";
        EXPECT_FALSE(panel->playbackGridView()->isEnabled("jv_camera_rec_icon"));
    }
}

// The time line dragged by a finger that stops before it lifts, so the
// ruler comes to rest where it was let go: between two recordings it moves
// on to the next one, which plays from its start; after the day's last
// one nothing changes. Either way the time that followed the finger goes.
TEST_F(ClassicPanelWorld, ATimeLinePickBetweenTwoRecordingsPlaysTheNextAndOneAfterTheLastChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(wakeTheCamera());
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(untilLive(*panel->statusView(), [&] { return streaming(); })) << panel->statusView()->text();
    ASSERT_TRUE(answerTheChimeQuestion());
    // An earlier day, whose card holds three recordings from the morning to
    // the evening; camsim's card has none on days that are multiples of 5.
    panel->calendarService().previous();
    while (std::get<2>(panel->calendarService().getDay()) % 5 == 0)
        panel->calendarService().previous();
    panel->willChangeToIndex(2);
    ASSERT_TRUE(until([&] { return panel->camera()->isPlaybacking() && panel->statusView()->isHidden(); }))
        << panel->statusView()->text();
    settle();
    const auto& periods = panel->timeLineView()->periods();
    ASSERT_EQ(periods.size(), 3u);
    // Seconds after the ruler's midnight.
    auto onRuler = [](double date) { return date - JVCameraTimeLineView::playbackDate_yyyyMMdd(date); };
    auto ruler = panel->timeLineView()->timeLineView();
    const double secondsPerPoint = double(ruler->timeIntervalPerScale()) / ruler->scaleMarksSpacing();
    CGRect area = ruler->convertRect_toView(ruler->bounds(), nullptr);
    const double y = area.origin.y + area.size.height / 2, x = area.origin.x + area.size.width / 2;
    constexpr double kDrag = 40;

    struct Pick {
        const char* what;
        double at;         // seconds after the ruler's midnight where the finger lets go
        long playsPeriod;  // the recording that then plays from its start, or -1: nothing changes
    };
    const Pick picks[] = {
        { "between the first two", (onRuler(periods[0]->endDate()) + onRuler(periods[1]->startDate())) / 2, 1 },
        { "after the last", (onRuler(periods[2]->endDate()) + 86400) / 2, -1 },
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.what);
        ruler->setCurrentTime_animated(pick.at - kDrag * secondsPerPoint, false);
        const double playingDate = panel->playbackDate();
        const std::size_t starts = requestsOf(*camsim, "playback.start");
        double t = CACurrentMediaTime();
        auto finger = UITestDriver::touchDown({ x + kDrag / 2, y }, t);
        ASSERT_TRUE(finger) << finger.error().message();
        for (int i = 1; i <= 8; ++i)
            UITestDriver::touchMove(*finger, { x + kDrag / 2 - kDrag * i / 8, y }, t += 0.05);
        // Held still before lifting: no fling.
        UITestDriver::touchMove(*finger, { x - kDrag / 2, y }, t += 1);
        EXPECT_FALSE(panel->timeLabel()->isHidden()) << "the time follows the finger";
        EXPECT_EQ(panel->timeLabel()->text(), JVCameraPanelViewController::timeFormatted(int(ruler->currentTime())));
        EXPECT_NEAR(ruler->currentTime(), pick.at, secondsPerPoint);
        UITestDriver::touchUp(*finger, t += 0.01);
        settle();
        EXPECT_TRUE(panel->timeLabel()->isHidden());
        if (pick.playsPeriod < 0) {
            EXPECT_NEAR(ruler->currentTime(), pick.at, secondsPerPoint) << "the ruler stays";
            EXPECT_TRUE(panel->statusView()->isHidden()) << "no new playback loads";
            EXPECT_DOUBLE_EQ(panel->playbackDate(), playingDate);
            EXPECT_EQ(requestsOf(*camsim, "playback.start"), starts);
            EXPECT_TRUE(panel->camera()->isPlaybacking()) << "the recording plays on";
            continue;
        }
        const auto& next = *periods[std::size_t(pick.playsPeriod)];
        EXPECT_DOUBLE_EQ(ruler->currentTime(), onRuler(next.startDate())) << "the ruler moved on to the next recording";
        ASSERT_TRUE(until([&] { return panel->playbackDate() == next.startDate() && panel->statusView()->isHidden(); }))
            << panel->statusView()->text();
        EXPECT_EQ(requestsOf(*camsim, "playback.start"), starts + 1);
        EXPECT_TRUE(panel->camera()->isPlaybacking());
    }
}
