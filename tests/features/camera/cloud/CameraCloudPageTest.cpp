// The cloud playback page, made by its route name, against the local
// cloud's seeded plans: a running plan plays the newest day with its days,
// bar and events (the reference picture of the page), a tapped
// event plays from its start and a tapped day from its first piece; an
// expired plan plays under a banner that goes after 6 s and comes again on
// the return from the shop, a tap on it opening the shop; no plan shows the
// cover with its subscribe button; the background stops the stream and
// the return plays on; full screen puts the video under the landscape
// controls; a cellular connection shows its tip once, decided at the first
// start upright or in full screen, where it lies over the picture above
// the time bar and moves as the page turns; a snapshot and a
// recording land in the album with its entrance, and while recording only
// the record button works under the counting badge; sound and full screen
// sit in the video, and the bar's snapshot, pause and record follow what
// plays; both sound buttons spin until the player answers the switch.
// The states that do not play, the no-data cover and a day with nothing
// left are reached as the local cloud answers them (a plan whose
// recordings it let go, a failed check, a held answer), and a finger on
// the bar stops the ticks until the bar reports.

#include <gtest/gtest.h>

#include <cmath>

#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/cloud/page/JVCameraCloudViewController.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/audio/JVAudioInterruption.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/camera/kit/album/JarvoCameraPhotoStorage.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tests/features/camera/CellularTipScene.h"
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "tests/features/camera/cloud/CloudPresenterFrames.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tools/camsim/CamSimClip.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudFault.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tests/support/PhoneScreen.h"
#include "uikit/camera/overlay/JVCameraToastView.h"
#include "uikit/camera/toolbar/JVCameraPanelImages.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class CameraCloudPageTest : public CloudCameraFixture {
protected:
    void SetUp() override
    {
        CloudCameraFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        window = testsupport::phoneWindow();
        window->setBackgroundColor(UIColor::whiteColor());
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        if (page)
            page->jv_naviBackItemAction(nullptr);
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        NSRunLoop::runUntilIdle();
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::NotDetermined);
        PHPhotoLibrary::setPromptAnswer(PHAuthorizationStatus::Authorized);
        resources.reset();
        CloudCameraFixture::TearDown();
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    bool until(const std::function<bool()>& done, double seconds = 30)
    {
        return NSRunLoop::runUntil([&] {
            if (window)
                window->layoutIfNeeded();
            return done();
        }, seconds);
    }
    // Opens the page as the camera module's route does (by class name),
    // with a presenter whose frames the test reads.
    // A cloud that holds a call on purpose leaves nothing to settle.
    void open(const char* devId, bool heldCall = false)
    {
        page = ClassRegistry::shared().createAs<JVCameraCloudViewController>("JVCameraCloudViewController");
        ASSERT_TRUE(page);
        page->setDevId(devId);
        presenter = JVCameraCloudPresenter::initWithDeviceId(devId);
        presenter->setCameraCloudPresenterDelegate(frames);
        page->setPresenter(presenter);
        nav->pushViewController(page, false);
        if (heldCall)
            testsupport::settleQueues();
        else
            settle();
    }
    // Waits for a play to answer and its first readable picture, moving the
    // platform clock only once the stream answered.
    bool playing()
    {
        if (!until([&] { return page->controlsEnabled(); }))
            return false;
        return testsupport::advanceUntil(*clock, [&] { return frames->firstReadable().has_value(); }, 0.1, 100);
    }
    std::uint64_t firstBandMs()
    {
        auto first = frames->firstReadable();
        return first ? first->bandMs : 0;
    }
    // The player's thread reads the delegate while a stream runs: the one
    // set before the first play stays, emptied.
    void restartFrames() { frames->clear(); }
    // The question before a recording ends, answered with `answer` once
    // its alert is up (its animations run on the platform clock); `atOnce`
    // looks at the page as the answer is given, before the clock moves.
    void answerRecordingAlert(const std::string& answer, const std::function<void()>& atOnce = {})
    {
        ASSERT_TRUE(testsupport::advanceUntil(*clock,
            [&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) != nullptr; }, 0.1, 50))
            << "asked first";
        testsupport::advanceSettled(*clock, 0.5, 0.1);
        ASSERT_TRUE(UITestDriver::tapViewWithText(answer)) << answer;
        if (atOnce)
            atOnce();
        ASSERT_TRUE(testsupport::advanceUntil(*clock,
            [&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) == nullptr; }, 0.1, 50));
        settle();
    }
    // A recording with pictures in it: it starts, then plays 3 s.
    void startRecording()
    {
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record"));
        ASSERT_TRUE(until([&] { return presenter->isRecording(); }));
        std::int64_t from = presenter->timeLineTimeInterval();
        ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return presenter->timeLineTimeInterval() >= from + 3; }, 0.1, 100));
        settle();
    }
    std::string toastText()
    {
        auto toast = JVCameraToastView::sharedToastView();
        return toast->superview() ? toast->textLabel()->text() : std::string();
    }
    // The bar's position of a day's second, and its source (the piece under it).
    double daySecond(std::int64_t epoch) { return double(epoch - presenter->selectedDay()->startTime); }
    std::size_t calls(const char* api) { return cloud->receivedCalls(api).size(); }
    // The camera uploads a motion event with a playable clip of 4 s from `at`.
    void uploadClip(const char* devId, std::int64_t at, const std::string& messageId)
    {
        Bytes film = CamSimClip::film({ .name = devId, .startMs = std::uint64_t(at) * 1000, .endMs = std::uint64_t(at + 4) * 1000 });
        ASSERT_FALSE(film.empty());
        ASSERT_TRUE(CloudCameraStorage::addClip(*cloud, devId, "motion", at, at + 4, film, messageId));
    }
    // Leaves by the back item; the pop's animation runs on the platform clock.
    void close()
    {
        page->jv_naviBackItemAction(nullptr);
        page.reset();
        testsupport::advanceSettled(*clock, 1.0, 0.1);
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraCloudViewController> page;
    std::shared_ptr<JVCameraCloudPresenter> presenter;
    const std::shared_ptr<CloudPresenterFrames> frames = std::make_shared<CloudPresenterFrames>();
};

} // namespace

TEST_F(CameraCloudPageTest, ARunningPlanPlaysTheNewestDayWithItsDaysBarAndEvents)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing()) << "status " << page->statusView()->status();
    const auto& days = presenter->cloudStorageDays();
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(firstBandMs(), std::uint64_t(presenter->timeSliceModels().front().startTime) * 1000)
        << "the newest day plays from its first piece";
    ASSERT_NO_FATAL_FAILURE([&] { ASSERT_TRUE(presenter->isPlaying()); }());
    presenter->pausePlay(nullptr);
    EXPECT_TRUE(UITestDriver::findViewWithText("Cloud recordings"));
    for (const auto& text : presenter->dateStrs())
        EXPECT_TRUE(UITestDriver::findViewWithText(text)) << text;
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Motion detected") != nullptr; }));
    // The second lies under the tools on a small phone, below the list's
    // 40-pt head.
    EXPECT_EQ(page->eventRecordView()->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->timeLineView()->sourceModels().size(), 2u);
    // The event pictures come from the cloud, opened with the plan's key.
    ASSERT_TRUE(until([&] {
        auto cells = page->eventRecordView()->tableView()->visibleCells();
        if (cells.empty())
            return false;
        for (const auto& cell : cells)
            if (auto row = std::dynamic_pointer_cast<JVCameraMoveDetectCell>(cell); !row || !row->eventImageView()->image())
                return false;
        return true;
    }));
    page->updateTimeLine();
    // The picture holds the page around the video; what the video shows
    // is checked by its time code above (its drawing races the frames).
    page->videoViewContainerScrollView()->setHidden(true);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/cloud/reference",
        "cloud_page_porch"));
}

TEST_F(CameraCloudPageTest, AnEventPlaysFromItsStartAndADayFromItsFirstPiece)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    ASSERT_TRUE(until([&] { return page->eventRecordView()->tableView()->numberOfRowsInSection(0) == 2; }));
    std::int64_t sound = presenter->eventModels()[1].startTime;
    restartFrames();
    // On a small phone the second row starts under the tools: the list
    // shows it first.
    page->eventRecordView()->tableView()->scrollToRowAtIndexPath_atScrollPosition_animated(
        NSIndexPath::indexPathForRow_inSection(1, 0), UITableViewScrollPosition::Top, false);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Sound detected"));
    ASSERT_TRUE(playing());
    EXPECT_EQ(firstBandMs(), std::uint64_t(sound) * 1000) << "the picture is the event's time";
    EXPECT_EQ(presenter->currentEventIndex(), 1);

    const auto first = presenter->cloudStorageDays().front();
    restartFrames();
    ASSERT_TRUE(UITestDriver::tapViewWithText(presenter->dateStrs().front()));
    ASSERT_TRUE(until([&] { return presenter->selectedDay()->uploadDay == first.uploadDay && page->controlsEnabled(); }));
    ASSERT_TRUE(playing());
    EXPECT_EQ(firstBandMs(), std::uint64_t(first.startTime + 6 * 3600) * 1000) << "another day starts at its 06:00 piece";
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    page->updateTimeLine();
    EXPECT_NEAR(page->timeLineView()->currentTime(), 6 * 3600, 2);
}

// The play an event replaces ends "failed"; shown, it would drop the
// spinner and hold the tools while the event still loads, so that a tap on
// sound as the spinner goes would be lost.
TEST_F(CameraCloudPageTest, AReplacedPlayKeepsTheSpinnerUntilTheEventPlaysAndTheNextTapCounts)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Motion detected") != nullptr; }));
    ASSERT_TRUE(UITestDriver::tapViewWithText("Motion detected"));
    ASSERT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    ASSERT_TRUE(until([&] { return page->statusView()->status() != JVCameraStatusViewStatusLoading; }));
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusHidden) << "the spinner goes only as the event plays";
    EXPECT_TRUE(presenter->isPlaying());
    auto sound = page->soundButton();
    ASSERT_TRUE(sound->isEnabled());
    ASSERT_TRUE(UITestDriver::tapView(*sound));
    ASSERT_TRUE(until([&] { return !sound->isLoading() && presenter->isMuted(); }));
    EXPECT_EQ(sound->accessibilityLabel(), "Sound off");
}

TEST_F(CameraCloudPageTest, NoPlanShowsTheCoverWithItsSubscribeButton)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-hall-01"));
    ASSERT_TRUE(until([&] { return page->cloudStateView() != nullptr; }));
    EXPECT_EQ(page->cloudStateView()->label()->text(), "Cloud storage is not switched on for this camera");
    EXPECT_FALSE(page->cloudStateView()->button()->isHidden());
    EXPECT_EQ(page->cloudStateView()->button()->titleForState(UIControlStateNormal).value_or(""),
        "Subscribe");
    EXPECT_FALSE(page->controlsEnabled()) << "nothing plays";
    EXPECT_TRUE(frames->all().empty());
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/features/camera/cloud/reference",
        "cloud_page_no_plan"));
}

// A running plan that holds no day at all: the cover's picture, its words
// 12 below it, over the page's dark fade below the bar, taking the touches
// meant for the strip; it goes when a day is there again.
TEST_F(CameraCloudPageTest, ThePlanWithoutADayCoversThePageWithItsPictureAndWords)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    page->addNoDataCoverView();
    settle();
    auto cover = page->noDataCoverView();
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), CGRect::make(0, JV_NaviBarHeight(), 375, 667 - JV_NaviBarHeight()));
    std::shared_ptr<UIImageView> picture;
    std::shared_ptr<UILabel> words;
    for (const auto& sub : cover->subviews()) {
        if (auto image = std::dynamic_pointer_cast<UIImageView>(sub))
            picture = image;
        if (auto label = std::dynamic_pointer_cast<UILabel>(sub))
            words = label;
    }
    ASSERT_TRUE(picture && words);
    EXPECT_EQ(picture->image(), jv_ipc_panel_imageNamed("jv_camera_cloud_event_noData"));
    ASSERT_TRUE(picture->image());
    EXPECT_NEAR(picture->center().x, 375 / 2.0, 0.5);
    EXPECT_NEAR(picture->center().y, cover->bounds().size.height / 2 - 45, 0.5);
    EXPECT_EQ(words->text(), "No recordings in the cloud yet");
    EXPECT_NEAR(words->frame().origin.y, picture->frame().origin.y + picture->frame().size.height + 12, 0.5);
    CGPoint strip = page->dateView()->convertPoint_toView({ 20, 20 }, window.get());
    auto hit = window->hitTest(strip, nullptr);
    EXPECT_TRUE(hit && hit->isDescendantOfView(cover.get())) << "the strip under the cover takes no tap";
    EXPECT_EQ(page->noDataCoverView(), cover) << "a second ask keeps the one cover";
    page->addNoDataCoverView();
    EXPECT_EQ(page->noDataCoverView(), cover);
    page->removeNoDataCoverViewIfneeded();
    EXPECT_FALSE(page->noDataCoverView());
    EXPECT_FALSE(cover->superview());
}

// The dark page asks for a light status bar; leaving it brings back the
// style of the page below.
TEST_F(CameraCloudPageTest, TheStatusBarIsLightOverThePageAndComesBackAfterIt)
{
    auto app = UIApplication::sharedApplication();
    // The page below asks for dark text.
    setJv_topBarStatusBarStyle(*nav->topViewController(), UIStatusBarStyle::DarkContent);
    auto before = app->statusBarStyle();
    ASSERT_EQ(before, UIStatusBarStyle::DarkContent);
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    page->jv_naviBackItemAction(nullptr);
    page.reset();
    testsupport::advanceSettled(*clock, 1.0, 0.1);
    EXPECT_EQ(app->statusBarStyle(), before);
}

TEST_F(CameraCloudPageTest, AnExpiredPlanPlaysWhatItHoldsUnderABannerThatGoesAfterSixSeconds)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-garage-01"));
    ASSERT_TRUE(playing());
    EXPECT_EQ(firstBandMs(), std::uint64_t(presenter->timeSliceModels().front().startTime) * 1000);
    ASSERT_TRUE(page->expiredView());
    EXPECT_FALSE(page->expiredView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("Your cloud storage has expired. Renew it to keep recording."));
    EXPECT_FALSE(page->cloudStateView());
    presenter->pausePlay(nullptr);
    std::weak_ptr<UIView> first = page->expiredView();
    testsupport::advanceSettled(*clock, 7.0, 0.1);
    EXPECT_FALSE(page->expiredView()) << "the banner goes after 6 s";
    EXPECT_TRUE(first.expired() || !first.lock()->superview()) << "and leaves the page";

    // Back from the shop, the plan is still expired: a new banner, and a tap
    // on it opens the shop for the camera, logged.
    std::vector<std::string> logged;
    JarvoSmartCameraService::sharedService().setLogCallback(
        [&](const std::string& event, const Value& info) { logged.push_back(event + " " + info["ipc_cloud_buy"].stringValue()); });
    struct Restore {
        ~Restore() { JarvoSmartCameraService::sharedService().setLogCallback(nullptr); }
    } restore;
    cameralive::ScopedEntryRecorder shop;
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    EXPECT_TRUE(page->isDisappeared());
    EXPECT_FALSE(presenter->isPlaying()) << "a covered page stops its play";
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(page->isDisappeared());
    restartFrames();
    ASSERT_TRUE(playing());
    ASSERT_TRUE(page->expiredView()) << "each expired answer shows the banner";
    EXPECT_FALSE(page->expiredView()->isHidden());
    presenter->pausePlay(nullptr);
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Your cloud storage has expired. Renew it to keep recording."));
    EXPECT_EQ(shop->asked, (std::vector<std::string> { "purchase camsim-garage-01" }));
    EXPECT_EQ(logged, (std::vector<std::string> { "ipc_buy_now goto cloudstorage mall: " + jv_stringWithFormatter(NSDate::now()) }))
        << "logged with the day and time of the tap";
}

TEST_F(CameraCloudPageTest, TheBackgroundOrACallStopsTheStreamAndTheReturnPlaysOn)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    struct Road {
        const char* what;
        std::function<void()> away, back;
    } roads[] = {
        { "the background", [] { NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification); },
            [] { NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification); } },
        { "a phone call", [] { JVPostAudioSessionInterruption(kJVAudioSessionInterruptionTypeBegan); },
            [] { JVPostAudioSessionInterruption(kJVAudioSessionInterruptionTypeEnded); } },
    };
    for (const auto& road : roads) {
        testsupport::advanceSettled(*clock, 2.0, 0.1);
        road.away();
        settle();
        EXPECT_FALSE(presenter->isPlaying()) << road.what;
        EXPECT_NE(page->statusView()->status(), JVCameraStatusViewStatusFailed)
            << road.what << ": the page's own stop is no failure: " << page->statusView()->errorLabel()->text();
        std::int64_t shown = presenter->playTime();
        EXPECT_GT(shown, presenter->timeSliceModels().front().startTime) << road.what;
        restartFrames();
        road.back();
        ASSERT_TRUE(playing()) << road.what;
        EXPECT_EQ(firstBandMs(), std::uint64_t(shown) * 1000) << road.what << ": it plays on from the last frame shown";
    }
}

// The return from the background starts a play only where one can and
// need start: not on a day whose pieces never came (the failure stays
// said), not over a play that runs; a paused play is started again.
TEST_F(CameraCloudPageTest, TheReturnStartsNothingOnAnUnloadedDayOrOverARunningPlay)
{
    auto foreground = [] { NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification); };
    struct Case {
        const char* what;
        bool piecesFail;
        bool pause;
        bool starts;
    } cases[] = {
        { "the day's pieces never loaded", true, false, false },
        { "a play that runs", false, false, false },
        { "a paused play", false, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.piecesFail)
            cloud->injectFault(CloudFault::serverError("jarvo.m.ipc.storage.timeline.get", "SYSTEM_ERROR"));
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
        if (c.piecesFail) {
            ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusFailed; }));
            ASSERT_FALSE(presenter->couldPlay());
            cloud->clearFaults();
        } else {
            ASSERT_TRUE(playing());
            ASSERT_TRUE(presenter->couldPlay());
        }
        if (c.pause) {
            presenter->pausePlay(nullptr);
            ASSERT_TRUE(until([&] { return presenter->isPaused(); }));
            ASSERT_TRUE(presenter->isPlaying()) << "a paused play is still the page's play";
        }
        const auto status = page->statusView()->status();
        const auto text = page->statusView()->textLabel()->text();
        const bool enabled = page->controlsEnabled();
        std::size_t loads = calls("jarvo.m.ipc.storage.timeline.get");
        foreground();
        if (c.starts) {
            EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading) << "a start is under way";
            restartFrames();
            ASSERT_TRUE(playing()) << "and plays";
            EXPECT_FALSE(presenter->isPaused());
        } else {
            EXPECT_EQ(page->statusView()->status(), status) << "no start was asked";
            EXPECT_EQ(page->controlsEnabled(), enabled);
            settle();
            EXPECT_EQ(page->statusView()->status(), status);
            EXPECT_EQ(page->statusView()->textLabel()->text(), text) << "what was said stays";
            EXPECT_EQ(presenter->isPlaying(), !c.piecesFail);
        }
        EXPECT_EQ(calls("jarvo.m.ipc.storage.timeline.get"), loads) << "the day is not asked for again";
        close();
        restartFrames();
    }
}

TEST_F(CameraCloudPageTest, FullScreenPutsTheVideoUnderTheLandscapeControlsAndTheBackControlReturns)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto full = page->fullScreenBtn();
    ASSERT_TRUE(full && full->isEnabled());
    EXPECT_TRUE(page->fsControlView()->isHidden());
    EXPECT_TRUE(nav->prefersHomeIndicatorAutoHidden()) << "the home indicator keeps off the video";
    // The portrait fades over the picture's top and foot.
    CGRect video = page->videoViewContainerScrollView()->frame();
    auto topAlpha = [](const CAGradientLayer& shade) { return shade.colors().front()->alpha(); };
    EXPECT_EQ(page->gradientBarForNavBar()->frame(), CGRect::make(0, video.minY(), 375, 44));
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.6);
    EXPECT_EQ(page->gradientBar()->frame(), CGRect::make(0, video.maxY() - 46, 375, 46));
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBar()), 0);
    EXPECT_DOUBLE_EQ(page->gradientBar()->colors().back()->alpha(), 0.6);
    EXPECT_TRUE(page->mobileNetWorkTipView()->isHidden()) << "the tip shows only on a cellular connection";

    // Zoomed in right of the middle before the turn.
    auto zoom = page->videoZoom();
    auto area = page->videoViewContainerScrollView();
    clock->advance(0.5);
    settle();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ video.origin.x + video.size.width / 2 + 40, video.origin.y + video.size.height / 2 }, 2));
    clock->advance(0.5);
    settle();
    ASSERT_DOUBLE_EQ(zoom->zoomScale(), 1.0);
    CGPoint zoomedAt = area->contentOffset();
    ASSERT_GT(zoomedAt.x, 0);

    // The phone turns: the screen is landscape when the page lays out.
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*full));
    settle();
    EXPECT_FALSE(page->isPortrait());
    EXPECT_EQ(page->videoGestureView()->frame(), CGRect::make(0, 0, 667, 375)) << "full screen starts unzoomed";
    EXPECT_EQ(area->contentOffset(), CGPoint {});
    auto controls = page->fsControlView();
    ASSERT_FALSE(controls->isHidden());
    EXPECT_FALSE(controls->allControlsHidden());
    EXPECT_TRUE(full->isHidden());
    EXPECT_TRUE(page->soundButton()->isHidden());
    EXPECT_TRUE(page->gradientBar()->isHidden());
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.2) << "a light fade under the landscape controls";
    EXPECT_EQ(page->videoViewContainerScrollView()->frame(), CGRect::make(0, 0, 667, 375));
    EXPECT_EQ(page->timeLineView()->frame(), CGRect::make(0, 375 - 46, 667, 46)) << "the bar is a strip along the bottom";
    EXPECT_EQ(page->timeLineView()->spacePerUnit(), 60);
    EXPECT_TRUE(page->eventRecordView()->isHidden());

    // The landscape pause is the page's pause; its picture follows.
    clock->advance(0.4);
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*controls->pauseButton()));
    ASSERT_TRUE(until([&] { return presenter->isPaused(); }));
    EXPECT_TRUE(controls->pauseButton()->isSelected()) << "the play picture";
    EXPECT_FALSE(controls->cameraButton()->isEnabled()) << "no snapshot while paused";
    ASSERT_TRUE(UITestDriver::tapView(*controls->pauseButton()));
    ASSERT_TRUE(until([&] { return !presenter->isPaused(); }));
    EXPECT_FALSE(controls->pauseButton()->isSelected());

    // A tap on the video between the buttons slides everything out, the
    // bar below the screen; another brings them back.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 120 }));
    clock->advance(0.5);
    settle();
    EXPECT_TRUE(controls->allControlsHidden());
    EXPECT_EQ(page->timeLineView()->frame().origin.y, 375);
    EXPECT_GE(controls->soundButton()->frame().origin.x, 667) << "slid past the right edge";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 333, 120 }));
    clock->advance(0.5);
    settle();
    EXPECT_FALSE(controls->allControlsHidden());
    EXPECT_EQ(page->timeLineView()->frame().origin.y, 375 - 46);

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    ASSERT_TRUE(UITestDriver::tapView(*controls->backButton()));
    settle();
    EXPECT_TRUE(page->isPortrait());
    EXPECT_TRUE(controls->isHidden());
    EXPECT_FALSE(full->isHidden());
    EXPECT_FALSE(page->soundButton()->isHidden());
    EXPECT_FALSE(page->gradientBar()->isHidden());
    EXPECT_DOUBLE_EQ(topAlpha(*page->gradientBarForNavBar()), 0.6);
    EXPECT_FALSE(page->eventRecordView()->isHidden());
    EXPECT_EQ(page->timeLineView()->frame().size.height, 74);
    EXPECT_EQ(page->timeLineView()->spacePerUnit(), 90);
    EXPECT_EQ(nav->topViewController(), page) << "the back control leaves full screen, not the page";
    EXPECT_DOUBLE_EQ(zoom->zoomScale(), 1.0) << "the portrait zoom comes back";
    EXPECT_EQ(area->contentOffset(), zoomedAt) << "and its position";
}

// In portrait the video area runs from the status bar over the bar's 44 pt,
// the picture and a 46-pt strip of its own for sound and full screen; the
// days, the time bar and the events follow below it, before and after a
// turn to full screen.
TEST_F(CameraCloudPageTest, ThePictureKeepsItsStripOfButtonsAndTheDaysFollowBelowIt)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    clock->advance(0.5);
    settle();
    const double W = 375, H = 667, S = JV_StatusBarHeight(), A = W * 9 / 16 + 44 + 46, V = S + A;
    const double bar = page->controlBar()->frame().size.height;
    auto check = [&](const char* when) {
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
            { "full screen", page->fullScreenBtn()->frame(), CGRect::make(W - 46, V - 46, 46, 46) },
            { "cellular tip", page->mobileNetWorkTipView()->frame(), CGRect::make(0, V - 46, W, 46) },
            { "days", page->dateView()->frame(), CGRect::make(0, V, W, 46) },
            { "time bar", page->timeLineView()->frame(), CGRect::make(0, V + 46, W, 74) },
            { "events", page->eventRecordView()->frame(), CGRect::make(0, V + 120, W, H - bar - V - 120) },
        };
        for (const auto& row : rows) {
            EXPECT_NEAR(row.frame.minY(), row.expected.minY(), 1e-6) << when << ": " << row.what;
            EXPECT_NEAR(row.frame.minX(), row.expected.minX(), 1e-6) << when << ": " << row.what;
            EXPECT_NEAR(row.frame.size.width, row.expected.size.width, 1e-6) << when << ": " << row.what;
            EXPECT_NEAR(row.frame.size.height, row.expected.size.height, 1e-6) << when << ": " << row.what;
        }
        // At the fit the picture lies between the bar and the strip.
        auto area = page->videoViewContainerScrollView();
        CGRect picture = area->convertRect_toView(page->videoGestureView()->frame(), page->view().get());
        EXPECT_NEAR(picture.size.width, W, 1e-6) << when;
        EXPECT_LE(picture.maxY(), V - 46 + 1) << when << ": the buttons do not cover the picture";
        EXPECT_GE(picture.minY(), S + 44 - 1) << when << ": nor does the bar";
    };
    check("opened");

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*page->fullScreenBtn()));
    settle();
    ASSERT_FALSE(page->isPortrait());
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    clock->advance(0.4);
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*page->fsControlView()->backButton()));
    settle();
    ASSERT_TRUE(page->isPortrait());
    check("back from full screen");
}

TEST_F(CameraCloudPageTest, OnACellularConnectionTheTipShowsOnceForThreeSeconds)
{
    auto cellular = std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    Reachability::setSource(cellular);
    struct Restore {
        ~Restore() { Reachability::setSource(nullptr); }
    } restore;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto tip = page->mobileNetWorkTipView();
    ASSERT_FALSE(tip->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("You are watching over mobile data"));
    clock->advance(3.1);
    settle();
    EXPECT_TRUE(tip->isHidden()) << "it closes itself after 3 s";

    // A second start on the same page does not show it again.
    UIApplication::sharedApplication()->enterBackground();
    settle();
    ASSERT_FALSE(page->controlsEnabled());
    UIApplication::sharedApplication()->becomeActive();
    ASSERT_TRUE(until([&] { return page->controlsEnabled(); })) << "the return plays on";
    EXPECT_TRUE(tip->isHidden());
}

namespace {
constexpr auto turnPhone = &CellularTipScene::turnPhone;
constexpr auto inWindow = &CellularTipScene::inWindow;
constexpr auto touches = &CellularTipScene::touches;
} // namespace

// A first start in full screen (the phone turned while the day's pieces
// load) decides the tip there, once a page: over cellular it lies over the
// picture, full width just above the time bar's strip, and closes after
// 3 s; over Wi-Fi it stays hidden. Either way the offer is used: upright
// again the tip lies at the video's foot, and a later start over cellular
// shows nothing.
TEST_F(CameraCloudPageTest, AFirstStartInFullScreenDecidesTheTipOverThePicture)
{
    CellularTipScene scene;
    const char* kPieces = "jarvo.m.ipc.storage.timeline.get";
    const double W = 667, H = 375, S = JV_StatusBarHeight(), V = S + 375.0 * 9 / 16 + 44 + 46;
    struct Case {
        const char* what;
        bool cellular;
    } cases[] = { { "cellular", true }, { "Wi-Fi", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene.net->setState(c.cellular ? NetworkState::viaWWAN(kRadioAccessTechnologyLTE) : NetworkState::viaWiFi());
        cloud->injectFault(CloudFault::make(kPieces, CloudFault::Kind::Hold));
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01", true));
        ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the day's pieces are on their way";
        turnPhone(UIInterfaceOrientation::LandscapeRight);
        testsupport::settleQueues();
        window->layoutIfNeeded();
        ASSERT_FALSE(page->isPortrait());
        ASSERT_EQ(UIScreen::mainScreen()->bounds(), CGRect::make(0, 0, W, H));
        auto tip = page->mobileNetWorkTipView();
        EXPECT_TRUE(tip->isHidden()) << "nothing played yet";
        EXPECT_FALSE(page->hasDisplayedNetWorkTip());
        cloud->releaseHeld();
        // The clock stands while the start answers: the tip's 3 s count from here.
        ASSERT_TRUE(until([&] { return page->hasDisplayedNetWorkTip(); })) << "decided at the first start, in full screen";
        ASSERT_FALSE(page->isPortrait());
        settle();
        ASSERT_EQ(tip->isHidden(), !c.cellular);
        if (c.cellular) {
            const CGRect turned = CellularTipScene::betweenPauseAndSnapshot(*page->fsControlView(), H, 46, 46);
            EXPECT_EQ(inWindow(*tip), turned) << "along the picture's foot, above the bar, between the controls";
            CellularTipScene::clearOfControls(*window, *tip, *page->fsControlView());
            EXPECT_EQ(inWindow(*page->timeLineView()).minY(), H - 46) << "the bar's strip just below it";
            CGRect picture = inWindow(*page->videoViewContainerScrollView());
            EXPECT_TRUE(picture.contains(inWindow(*tip))) << "over the full-screen picture";
            EXPECT_TRUE(touches(*window, { turned.midX(), turned.midY() }, *tip)) << "nothing lies over it";
            EXPECT_EQ(inWindow(*tip->closeButton()), CGRect::make(turned.maxX() - 12 - 44, H - 92 + 1, 44, 44))
                << "its close at the right end";
            auto closeAt = UITestDriver::tapPointOfView(*tip->closeButton());
            EXPECT_TRUE(closeAt) << "and free to be tapped";
            EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_play_mobileplay_tips")));
            clock->advance(2.8);
            EXPECT_FALSE(tip->isHidden()) << "still up before 3 s";
            clock->advance(0.3);
            EXPECT_TRUE(tip->isHidden()) << "closed by itself after 3 s";
        }

        turnPhone(UIInterfaceOrientation::Portrait);
        settle();
        ASSERT_TRUE(page->isPortrait());
        EXPECT_EQ(inWindow(*tip), CGRect::make(0, V - 46, 375, 46)) << "upright, back at the video's foot";
        EXPECT_TRUE(tip->isHidden());
        // Over cellular now, a later start upright says nothing.
        scene.net->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
        UIApplication::sharedApplication()->enterBackground();
        settle();
        ASSERT_FALSE(page->controlsEnabled());
        UIApplication::sharedApplication()->becomeActive();
        ASSERT_TRUE(until([&] { return page->controlsEnabled(); })) << "the return plays on";
        settle();
        EXPECT_TRUE(tip->isHidden()) << "the offer was used at the first start";
        close();
        restartFrames();
    }
}

// A tip that is up moves with the page as it turns, its close button at
// the right end each way; once closed (by its 3 s or its button) it stays
// closed through every later turn.
TEST_F(CameraCloudPageTest, TheTipThatIsUpMovesWithTheTurnAndAClosedOneStaysClosed)
{
    CellularTipScene scene;
    scene.net->setState(NetworkState::viaWWAN(kRadioAccessTechnologyLTE));
    const double S = JV_StatusBarHeight(), V = S + 375.0 * 9 / 16 + 44 + 46;
    struct Case {
        const char* what;
        bool byButton;
    } cases[] = { { "closed by its 3 s", false }, { "closed by its button", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
        ASSERT_TRUE(until([&] { return page->hasDisplayedNetWorkTip(); }));
        settle();
        auto tip = page->mobileNetWorkTipView();
        ASSERT_FALSE(tip->isHidden()) << "upright over cellular";
        const CGRect upright = CGRect::make(0, V - 46, 375, 46);
        EXPECT_EQ(inWindow(*tip), upright);

        ASSERT_NO_FATAL_FAILURE(CellularTipScene::movesWithTheTurns(*window, *page, *tip, *page->fsControlView(), upright,
            *clock, c.byButton, [&] { settle(); }));
        clock->advance(2.1);
        EXPECT_TRUE(tip->isHidden()) << "3 s after the start it is closed";
        for (auto to : { UIInterfaceOrientation::LandscapeRight, UIInterfaceOrientation::Portrait }) {
            turnPhone(to);
            settle();
            EXPECT_TRUE(tip->isHidden()) << "stays closed through a turn";
        }
        close();
        restartFrames();
    }
}

TEST_F(CameraCloudPageTest, APlayingVideoZoomsByADoubleTapAndFitsAgain)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto zoom = page->videoZoom();
    ASSERT_TRUE(zoom);
    auto host = zoom->videoGestureView();
    ASSERT_FALSE(host->subviews().empty()) << "the cloud's picture plays inside the zoomed view";
    EXPECT_EQ(host->subviews().front()->frame().size, host->bounds().size);
    double fit = JVPlaybackVideoArea::fitScale(375);
    // The start's zoom to the fit is animated.
    clock->advance(0.5);
    settle();
    ASSERT_NEAR(zoom->zoomScale(), fit, 1e-9);
    CGRect area = page->videoViewContainerScrollView()->frame();
    CGPoint centre { area.origin.x + area.size.width / 2, area.origin.y + area.size.height / 2 };
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre, 2));
    clock->advance(0.5);
    settle();
    EXPECT_EQ(zoom->zoomScale(), 1.0);
    EXPECT_EQ(host->subviews().front()->frame().size, host->bounds().size) << "the picture follows the zoom";
    EXPECT_GT(host->frame().size.width, area.size.width);
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre, 2));
    clock->advance(0.5);
    settle();
    EXPECT_NEAR(zoom->zoomScale(), fit, 1e-9);

    // Zoomed in, a page over this one and back: the new stream starts at the fit.
    ASSERT_TRUE(UITestDriver::tapAtPoint(centre, 2));
    clock->advance(0.5);
    settle();
    ASSERT_EQ(zoom->zoomScale(), 1.0);
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    ASSERT_TRUE(playing());
    clock->advance(0.5);
    settle();
    EXPECT_NEAR(zoom->zoomScale(), fit, 1e-9);
    CGRect picture = host->frame();
    EXPECT_NEAR(picture.size.width, 375, 1e-6) << "the picture spans the width again";
    EXPECT_NEAR(picture.size.height, 375.0 * 9 / 16, 1e-6);
    EXPECT_NEAR(picture.midY(), area.size.height / 2, 1e-6) << "between the bar and the strip of buttons";
    EXPECT_EQ(page->videoViewContainerScrollView()->contentOffset(), CGPoint {});
}

TEST_F(CameraCloudPageTest, SavingFlashesTheAlbumEntranceAndARecordingHoldsEveryOtherTool)
{
    ScopedCameraAlbum ownAlbum;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto tool = [&](const char* identifier) { return UITestDriver::findViewWithAccessibilityIdentifier(identifier); };

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_snap"));
    ASSERT_TRUE(until([&] { return page->albumFlash()->flashViewQueue().size() == 1; }));
    EXPECT_EQ(page->albumFlash()->flashTitleLabel()->text(), "Snapshot saved to the album");
    {
        // The whole sentence shows between the picture and the button: on
        // as many lines as it needs there.
        const auto& title = *page->albumFlash()->flashTitleLabel();
        CGSize room = title.bounds().size, line = title.sizeThatFits({ 10000, 100 });
        ASSERT_GT(room.width, 0);
        int needed = int(std::ceil(line.width / room.width));
        EXPECT_TRUE(title.numberOfLines() == 0 || title.numberOfLines() >= needed)
            << needed << " lines needed, " << title.numberOfLines() << " shown";
        EXPECT_GE(room.height, needed * line.height);
    }

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record"));
    ASSERT_TRUE(until([&] { return presenter->isRecording(); }));
    settle();
    EXPECT_TRUE(page->recordingView()->isShowing());
    struct Held {
        const char* identifier;
        bool enabled;
    };
    for (auto [identifier, enabled] : { Held { "jarvo_ipc_cloud_snap", false }, Held { "jarvo_ipc_cloud_speaker_on", false },
             Held { "jarvo_ipc_cloud_record_pause", false }, Held { "jarvo_ipc_cloud_record_on", true } }) {
        auto view = tool(identifier);
        ASSERT_TRUE(view) << identifier;
        EXPECT_EQ(view->isUserInteractionEnabled() && std::dynamic_pointer_cast<UIControl>(view)->isEnabled(), enabled)
            << identifier;
    }
    EXPECT_FALSE(page->fullScreenBtn()->isEnabled()) << "no full screen while recording";
    EXPECT_NE(page->fullScreenBtn()->imageForState(UIControlStateDisabled), page->fullScreenBtn()->imageForState(UIControlStateNormal))
        << "and it looks so";
    EXPECT_FALSE(page->fsControlView()->cameraButton()->isEnabled());
    EXPECT_FALSE(page->fsControlView()->soundButton()->isEnabled());
    EXPECT_TRUE(page->fsControlView()->recordButton()->isSelected()) << "the landscape record shows it runs";
    // The badge stays centred on the screen as it turns, either way.
    EXPECT_EQ(page->recordingView()->center().x, 375.0 / 2);
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    page->layoutForLandscap();
    EXPECT_TRUE(page->recordingView()->isShowing());
    EXPECT_EQ(page->recordingView()->center().x, 667.0 / 2) << "landscape";
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    page->layoutForPortrait();
    EXPECT_EQ(page->recordingView()->center().x, 375.0 / 2) << "upright again";
    EXPECT_EQ(page->recordingView()->center().y, JV_NaviBarHeight() + 23);

    testsupport::advanceSettled(*clock, 2.0, 0.1);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record_on"));
    ASSERT_TRUE(until([&] {
        return !presenter->isRecording() && page->albumFlash()->flashViewQueue().size() == 1
            && page->albumFlash()->flashTitleLabel()->text() == jv_localized("ipc_panel_v3_video_saved");
    })) << "the recording's entrance replaces the snapshot's";
    EXPECT_FALSE(page->recordingView()->isShowing());
    EXPECT_TRUE(tool("jarvo_ipc_cloud_record_off")) << "the record button is back to its idle picture";
    EXPECT_TRUE(page->fullScreenBtn()->isEnabled());
    auto days = album.fetchAllResources(std::string("camsim-porch-01"));
    std::size_t saved = 0;
    for (const auto& day : days)
        saved += day.dataItems.size();
    EXPECT_EQ(saved, 2u) << "the picture and the recording";
}

TEST_F(CameraCloudPageTest, SoundAndFullScreenSitInTheVideoAndTheBarFollowsSoundAndPause)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    CGRect video = page->videoViewContainerScrollView()->frame();
    auto sound = page->soundButton();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frame(), CGRect::make(0, video.maxY() - 46, 46, 46)) << "sound at the video's lower left";
    EXPECT_EQ(page->fullScreenBtn()->frame(), CGRect::make(375 - 46, video.maxY() - 46, 46, 46));
    EXPECT_EQ(sound->superview(), page->view());
    EXPECT_TRUE(page->fullScreenBtn()->imageForState(UIControlStateNormal));

    // Three tools, each with its own picture and a dimmed one while held.
    auto buttons = page->controlBar()->itemButtons();
    ASSERT_EQ(buttons.size(), 3u);
    std::vector<std::string> ids;
    for (const auto& button : buttons) {
        ids.push_back(button->accessibilityIdentifier());
        EXPECT_TRUE(button->imageForState(UIControlStateNormal)) << ids.back();
        EXPECT_TRUE(button->imageForState(UIControlStateHighlighted)) << ids.back();
        EXPECT_NE(button->imageForState(UIControlStateNormal), button->imageForState(UIControlStateHighlighted));
        EXPECT_TRUE(button->isEnabled()) << ids.back();
    }
    EXPECT_EQ(ids, (std::vector<std::string> { "jarvo_ipc_cloud_snap", "jarvo_ipc_cloud_record_pause", "jarvo_ipc_cloud_record" }));

    // The cloud plays with sound; each flip shows the new state once the
    // player has answered, on the main queue.
    ASSERT_FALSE(presenter->isMuted());
    struct Flip {
        bool muted;
        const char* identifier;
        const char* label;
    };
    EXPECT_EQ(sound->accessibilityIdentifier(), "jarvo_ipc_cloud_speaker_on");
    for (auto [muted, identifier, label] : { Flip { true, "jarvo_ipc_cloud_speaker_off", "Sound off" },
             Flip { false, "jarvo_ipc_cloud_speaker_on", "Sound on" } }) {
        ASSERT_TRUE(UITestDriver::tapView(*sound));
        ASSERT_TRUE(until([&, muted = muted] { return !sound->isLoading() && presenter->isMuted() == muted; }));
        EXPECT_EQ(sound->accessibilityIdentifier(), identifier);
        EXPECT_EQ(sound->accessibilityLabel(), label);
        EXPECT_TRUE(sound->isEnabled());
    }

    // Paused, nothing can be heard, taken or recorded, in either layout.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record_pause"));
    ASSERT_TRUE(until([&] { return presenter->isPaused(); }));
    settle();
    auto pause = page->controlBar()->itemButtons()[1];
    EXPECT_EQ(pause->accessibilityIdentifier(), "jarvo_ipc_cloud_record_play");
    EXPECT_EQ(pause->accessibilityLabel(), "Play");
    EXPECT_TRUE(pause->isEnabled());
    auto controls = page->fsControlView();
    struct Rest {
        const char* what;
        std::shared_ptr<UIControl> control;
    };
    const Rest resting[] = {
        { "sound", sound },
        { "snapshot", page->controlBar()->itemButtons()[0] },
        { "record", page->controlBar()->itemButtons()[2] },
        { "landscape sound", controls->soundButton() },
        { "landscape snapshot", controls->cameraButton() },
        { "landscape record", controls->recordButton() },
    };
    for (const auto& [what, control] : resting)
        EXPECT_FALSE(control->isEnabled()) << what << " while paused";
    EXPECT_TRUE(controls->pauseButton()->isSelected()) << "the landscape play picture";
    ASSERT_TRUE(UITestDriver::tapView(*pause));
    ASSERT_TRUE(until([&] { return !presenter->isPaused(); }));
    settle();
    for (const auto& [what, control] : resting)
        EXPECT_TRUE(control->isEnabled()) << what << " after play";
    EXPECT_EQ(page->controlBar()->itemButtons()[1]->accessibilityIdentifier(), "jarvo_ipc_cloud_record_pause");
}

TEST_F(CameraCloudPageTest, ASnapshotOrRecordingWaitsForThePhotoLibrary)
{
    ScopedCameraAlbum ownAlbum;
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto saved = [&] {
        std::size_t count = 0;
        for (const auto& day : album.fetchAllResources(std::string("camsim-porch-01")))
            count += day.dataItems.size();
        return count;
    };
    struct Case {
        const char* what;
        PHAuthorizationStatus before;
        PHAuthorizationStatus answer;
        bool taken;
        bool settingsTip;
    };
    const Case cases[] = {
        { "asked and refused", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Denied, false, false },
        { "refused before", PHAuthorizationStatus::Denied, PHAuthorizationStatus::Denied, false, true },
        { "asked and granted", PHAuthorizationStatus::NotDetermined, PHAuthorizationStatus::Authorized, true, false },
    };
    // The settings tip says whether it came, then closes with Cancel (once
    // its animation on the platform clock has run).
    auto tipShown = [&] {
        settle();
        if (!UITestDriver::findViewWithText(jv_localized("ipc_errmsg_photos_noauthority")))
            return false;
        testsupport::advanceSettled(*clock, 0.5, 0.1);
        EXPECT_TRUE(UITestDriver::tapViewWithText("Cancel"));
        testsupport::advanceSettled(*clock, 0.5, 0.1);
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t before = saved();
        PHPhotoLibrary::setAuthorizationStatus(c.before);
        PHPhotoLibrary::setPromptAnswer(c.answer);
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_snap"));
        EXPECT_EQ(tipShown(), c.settingsTip);
        EXPECT_EQ(saved(), before + (c.taken ? 1 : 0));
        EXPECT_EQ(page->albumFlash()->flashViewQueue().size(), c.taken ? 1u : 0u);
        if (!c.taken) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record"));
            EXPECT_TRUE(tipShown()) << "refused now, the recording offers the settings";
            EXPECT_FALSE(presenter->isRecording()) << "nor a recording";
        }
    }
}

TEST_F(CameraCloudPageTest, AToolsFailureIsSaidOverTheVideo)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    CGPoint point = page->videoViewCenterPoint();
    CGRect video = page->videoViewContainerScrollView()->frame();
    EXPECT_EQ(point.x, 375.0 / 2);
    EXPECT_TRUE(video.contains(point)) << "over the picture, not the middle of the page";
    // With the stream gone no picture can be taken: "fail", over the video.
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    presenter->stopPlay(nullptr);
    presenter->clearVideo();
    page->snapAction();
    settle();
    auto toast = JVCameraToastView::sharedToastView();
    ASSERT_TRUE(toast->superview());
    EXPECT_TRUE(UITestDriver::findViewWithText("Failed"));
    EXPECT_EQ(toast->center(), point);

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    page->layoutForLandscap();
    EXPECT_EQ(page->videoViewCenterPoint(), (CGPoint { 667.0 / 2, 375.0 / 2 }));
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
    page->layoutForPortrait();
    EXPECT_EQ(page->videoViewCenterPoint(), point);
    toast->hide();
}

// A day whose events or pieces cannot be read says so in the middle of
// the page, not over the picture as the tools' failures do.
TEST_F(CameraCloudPageTest, AChosenDayThatCannotLoadSaysSoInTheMiddleOfThePage)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    const CGPoint middle { 375.0 / 2, 667.0 / 2 };
    struct Case {
        const char* api;
        const char* version;
        std::size_t day;
    } cases[] = { { "jarvo.m.ipc.storage.event.timerange.query", "events", 0 },
        { "jarvo.m.ipc.storage.timeline.get", "pieces", 1 } };
    ASSERT_GE(presenter->dateStrs().size(), 3u);
    for (const auto& c : cases) {
        cloud->clearFaults();
        cloud->injectFault(CloudFault::serverError(c.api, "SERVER_ERROR", "The recordings are resting"));
        auto toast = JVCameraToastView::sharedToastView();
        toast->hide();
        ASSERT_TRUE(UITestDriver::tapViewWithText(presenter->dateStrs()[c.day])) << c.version;
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("The recordings are resting") != nullptr; }))
            << c.version;
        settle();
        ASSERT_TRUE(toast->superview()) << c.version;
        EXPECT_EQ(toast->center(), middle) << c.version << ": in the page's middle";
        toast->hide();
    }
    cloud->clearFaults();
}

// A speaker that cannot change says so in the speaker's own words (the
// player's text is "failed"), over the video, and the button keeps the
// state it showed, its spinners gone in both layouts.
TEST_F(CameraCloudPageTest, ASpeakerThatCannotChangeSaysSoAndKeepsItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto sound = page->soundButton();
    ASSERT_EQ(sound->accessibilityIdentifier(), "jarvo_ipc_cloud_speaker_on");
    // The player lets its camera go, as it does when the page is torn down.
    presenter->cloudManager()->videoPlayer()->destroy();
    ASSERT_TRUE(UITestDriver::tapView(*sound));
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")) != nullptr; }))
        << UITestDriver::viewDump();
    EXPECT_FALSE(UITestDriver::findViewWithText("failed")) << "not the player's own text";
    auto toast = JVCameraToastView::sharedToastView();
    EXPECT_EQ(toast->center(), page->videoViewCenterPoint());
    EXPECT_FALSE(sound->isLoading());
    auto landscape = page->fsControlView()->soundButton();
    EXPECT_FALSE(landscape->indicatorView()->isAnimating()) << "the landscape sound control stops spinning too";
    EXPECT_TRUE(landscape->imageForState(UIControlStateNormal)) << "and shows its picture again";
    EXPECT_EQ(sound->accessibilityIdentifier(), "jarvo_ipc_cloud_speaker_on") << "the picture of the state it had";
    toast->hide();
}

// The player's answer to the sound switch reaches the page on a later turn
// of the main loop: a press that is not followed by one shows both sound
// buttons spinning in place of their pictures; the answer stops them and
// flips the picture, a failure keeps it and says so.
TEST_F(CameraCloudPageTest, TheSoundButtonsSpinUntilThePlayerAnswers)
{
    struct Case {
        const char* name;
        bool playerGone; // the player let its camera go, as at the page's end
    };
    const Case cases[] = {
        { "answered", false },
        { "failed", true },
    };
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto sound = page->soundButton();
    auto landscape = page->fsControlView()->soundButton();
    auto toast = JVCameraToastView::sharedToastView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playerGone)
            presenter->cloudManager()->videoPlayer()->destroy();
        const std::string before = sound->accessibilityIdentifier();
        auto point = UITestDriver::tapPointOfView(*sound);
        ASSERT_TRUE(point);
        auto touch = UITestDriver::touchDown(*point);
        ASSERT_TRUE(touch);
        UITestDriver::touchUp(*touch);
        EXPECT_TRUE(sound->isLoading());
        EXPECT_TRUE(sound->loadingView()->isAnimating());
        EXPECT_FALSE(sound->imageForState(UIControlStateNormal)) << "the spinner stands in for the picture";
        EXPECT_TRUE(landscape->indicatorView()->isAnimating()) << "the landscape sound control spins too";
        EXPECT_FALSE(landscape->imageForState(UIControlStateNormal));
        EXPECT_EQ(sound->accessibilityIdentifier(), before) << "the picture waits for the answer";

        ASSERT_TRUE(until([&] { return !sound->isLoading(); }));
        settle();
        EXPECT_FALSE(landscape->indicatorView()->isAnimating());
        EXPECT_TRUE(landscape->imageForState(UIControlStateNormal)) << "its picture is back";
        EXPECT_TRUE(sound->imageForState(UIControlStateNormal));
        const std::string flipped = before == "jarvo_ipc_cloud_speaker_on" ? "jarvo_ipc_cloud_speaker_off" : "jarvo_ipc_cloud_speaker_on";
        EXPECT_EQ(sound->accessibilityIdentifier(), c.playerGone ? before : flipped);
        bool told = UITestDriver::findViewWithText(jv_localized("ipc_errmsg_speaker_failed")) != nullptr;
        EXPECT_EQ(told, c.playerGone) << "a failure is said, an answer is not";
        toast->hide();
        settle();
    }
}

// The bar let go at the day's last second or later, or where nothing was
// recorded, starts nothing: the tools come back, and the bar rests where
// it was left for two ticks before it follows the video again.
TEST_F(CameraCloudPageTest, ReleasingTheBarAtTheDaysEndOrInAGapStartsNothing)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto bar = page->timeLineView();
    const auto sources = bar->sourceModels();
    ASSERT_FALSE(sources.empty());
    const auto first = presenter->timeSliceModels().front();
    struct Case {
        const char* what;
        double at;
        bool onAPiece;
    } cases[] = {
        { "the day's last second", 86399, true },
        { "past it", 86399.6, true },
        { "a gap", daySecond(first.startTime) - 60, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->timeLineViewWillBeginDraging(*bar);
        EXPECT_EQ(page->count(), JVCameraCloudViewController::kHold);
        EXPECT_FALSE(page->controlsEnabled()) << "no tools while dragging";
        bar->setCurrentTime(c.at);
        const double rested = bar->currentTime();
        page->timeLineViewDidEndDraging(*bar);
        EXPECT_EQ(page->count(), 2);
        const std::int64_t before = presenter->playTime();
        page->timeLineView_didEndScrollingAtTime_inSource(*bar, c.at, c.onAPiece ? sources.front() : nullptr);
        EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusHidden) << "no new play loads";
        EXPECT_TRUE(presenter->isPlaying());
        for (const auto& tool : page->controlBar()->itemButtons())
            EXPECT_TRUE(tool->isEnabled()) << tool->accessibilityIdentifier();
        EXPECT_EQ(page->count(), 1) << "the timer fired at once, one tick of two";
        EXPECT_EQ(bar->currentTime(), rested);
        ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return page->count() == 0; }, 0.1, 15));
        EXPECT_EQ(bar->currentTime(), rested) << "still where it was left";
        ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return bar->currentTime() != rested; }, 0.1, 15));
        EXPECT_NEAR(bar->currentTime(), double(presenter->timeLineTimeInterval()), 1) << "back at the play position";
        EXPECT_GE(presenter->playTime(), before) << "the play went on where it was";
        EXPECT_LT(presenter->playTime(), before + 10);
    }
}

// Let go over a piece, the bar plays from the whole second under it (the
// fraction dropped), and the bar follows at once.
TEST_F(CameraCloudPageTest, ReleasingTheBarOnAPiecePlaysFromItsWholeSecond)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    const auto first = presenter->timeSliceModels().front();
    ASSERT_GT(first.endTime - first.startTime, 12);
    restartFrames();
    page->timeLineViewWillBeginDraging(*page->timeLineView());
    page->timeLineViewDidEndDraging(*page->timeLineView());
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), daySecond(first.startTime) + 10.7,
        page->timeLineView()->sourceModels().front());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    EXPECT_EQ(page->count(), 0);
    ASSERT_TRUE(playing());
    EXPECT_EQ(firstBandMs(), std::uint64_t(first.startTime + 10) * 1000) << "10.7 s in plays from 10 s";
    EXPECT_EQ(presenter->currentEventIndex(), -1);
}

// The day's stream runs out: "video end" without a retry, the tools off,
// a running recording saved; the bar plays again.
TEST_F(CameraCloudPageTest, TheStreamsEndSaysSoAndSavesARunningRecording)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    const auto last = presenter->timeSliceModels().back();
    auto bar = page->timeLineView();
    page->timeLineView_didEndScrollingAtTime_inSource(*bar, daySecond(last.endTime) - 8, bar->sourceModels().back());
    ASSERT_TRUE(playing());
    ASSERT_NO_FATAL_FAILURE(startRecording());
    ASSERT_TRUE(testsupport::advanceUntil(*clock,
        [&] { return page->statusView()->status() == JVCameraStatusViewStatusError; }, 0.1, 200))
        << page->statusView()->status();
    EXPECT_EQ(page->statusView()->errorLabel()->text(), jv_localized("ipc_video_end"));
    EXPECT_TRUE(!page->statusView()->button() || page->statusView()->button()->isHidden()) << "no retry for an end";
    EXPECT_FALSE(page->controlsEnabled());
    ASSERT_TRUE(until([&] {
        auto title = page->albumFlash()->flashTitleLabel();
        return !presenter->isRecording() && title && title->text() == jv_localized("ipc_panel_v3_video_saved");
    })) << "the recording stops and is saved";
    auto days = JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string("camsim-porch-01"));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].dataItems.size(), 1u);

    restartFrames();
    page->timeLineView_didEndScrollingAtTime_inSource(*bar, daySecond(presenter->timeSliceModels().front().startTime),
        bar->sourceModels().front());
    ASSERT_TRUE(playing()) << "the bar plays again";
}

// A stream that breaks after it started says the stream failed, with its
// retry, which plays again without loading the day.
TEST_F(CameraCloudPageTest, AStreamThatBreaksOffersTheRetryWhichPlaysAgain)
{
    // The newest day's first piece, which the page plays first: its second
    // object cannot be read once.
    const auto pieces = CloudCameraStorage::pieces(*cloud, "camsim-porch-01");
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(until([&] { return !presenter->timeSliceModels().empty(); }));
    std::string prefix;
    for (const auto& piece : pieces)
        if (piece.start == presenter->timeSliceModels().front().startTime)
            prefix = piece.prefix;
    ASSERT_FALSE(prefix.empty());
    close();
    cloud->injectFault(CloudFault::httpStatus(std::string(CloudCameraStorage::kObjectPrefix) + prefix + "/1", 500, "broken"));
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(testsupport::advanceUntil(*clock,
        [&] { return page->statusView()->status() == JVCameraStatusViewStatusFailed; }, 0.1, 200))
        << page->statusView()->status();
    EXPECT_EQ(page->statusView()->textLabel()->text(), jv_localized("ipc_status_stream_failed"));
    EXPECT_FALSE(page->controlsEnabled());
    cloud->clearFaults();
    std::size_t loads = calls("jarvo.m.ipc.storage.timeline.get");
    restartFrames();
    page->statusView_didTouchButtonInStatus(*page->statusView(), JVCameraStatusViewStatusFailed);
    ASSERT_TRUE(playing());
    EXPECT_EQ(calls("jarvo.m.ipc.storage.timeline.get"), loads) << "the day was loaded";
}

// What fails while the page starts says so with the retry; the retry
// loads the day again when its pieces never came, and only plays again
// when they did.
TEST_F(CameraCloudPageTest, AFailedStartSaysWhyAndTheRetryGoesBackAsFarAsNeeded)
{
    std::string firstObject;
    {
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
        ASSERT_TRUE(until([&] { return !presenter->timeSliceModels().empty(); }));
        for (const auto& piece : CloudCameraStorage::pieces(*cloud, "camsim-porch-01"))
            if (piece.start == presenter->timeSliceModels().front().startTime)
                firstObject = std::string(CloudCameraStorage::kObjectPrefix) + piece.prefix + "/0";
        ASSERT_FALSE(firstObject.empty());
        close();
    }
    struct Case {
        const char* what;
        CloudFault fault;
        const char* text;
        bool prepared;
    } cases[] = {
        { "the day's pieces", CloudFault::serverError("jarvo.m.ipc.storage.timeline.get", "SYSTEM_ERROR"),
            "ipc_status_cloudstorage_stream_failed", false },
        { "the play's first object", CloudFault::httpStatus(firstObject, 500, "broken"), "ipc_status_stream_failed", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cloud->injectFault(c.fault);
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
        ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusFailed; }))
            << page->statusView()->status();
        EXPECT_EQ(page->statusView()->textLabel()->text(), jv_localized(c.text));
        ASSERT_TRUE(page->statusView()->button());
        EXPECT_FALSE(page->statusView()->button()->isHidden()) << "with its retry";
        EXPECT_FALSE(page->controlsEnabled());
        EXPECT_EQ(presenter->couldPlay(), c.prepared);
        cloud->clearFaults();
        std::size_t loads = calls("jarvo.m.ipc.storage.timeline.get");
        ASSERT_TRUE(UITestDriver::tapView(*page->statusView()->button()));
        ASSERT_TRUE(playing());
        EXPECT_EQ(calls("jarvo.m.ipc.storage.timeline.get"), loads + (c.prepared ? 0 : 1));
        close();
        restartFrames();
    }
}

// While recording, a day, an event or a time asks first. Cancelled, the
// recording and the play go on: the strip shows the old day, the bar
// returns at once. Confirmed, the recording is saved and the time plays.
TEST_F(CameraCloudPageTest, WhileRecordingADayAnEventOrATimeAsksFirst)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    ASSERT_TRUE(until([&] { return page->eventRecordView()->tableView()->numberOfRowsInSection(0) == 2; }));
    settle();
    const auto newest = presenter->selectedDay()->uploadDay;
    const long newestRow = long(presenter->dateStrs().size()) - 1;
    ASSERT_NO_FATAL_FAILURE(startRecording());

    SCOPED_TRACE("a day");
    ASSERT_TRUE(UITestDriver::tapViewWithText(presenter->dateStrs().front()));
    ASSERT_NO_FATAL_FAILURE(answerRecordingAlert(jv_localized("cancel")));
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(presenter->selectedDay()->uploadDay, newest);
    auto chosen = page->dateView()->indexPathsForSelectedItems();
    ASSERT_EQ(chosen.size(), 1u) << "the strip shows the old day again";
    EXPECT_EQ(chosen[0].row(), newestRow);

    SCOPED_TRACE("an event");
    ASSERT_TRUE(UITestDriver::tapViewWithText("Motion detected"));
    ASSERT_NO_FATAL_FAILURE(answerRecordingAlert(jv_localized("cancel")));
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    EXPECT_TRUE(presenter->isPlaying());
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusHidden);

    SCOPED_TRACE("a time");
    // In the day's next piece, hours from what plays.
    auto bar = page->timeLineView();
    const auto first = presenter->timeSliceModels().front();
    ASSERT_GE(bar->sourceModels().size(), 2u);
    const auto second = presenter->timeSliceModels()[1];
    page->timeLineViewWillBeginDraging(*bar);
    bar->setCurrentTime(daySecond(second.startTime) + 5);
    page->timeLineViewDidEndDraging(*bar);
    page->timeLineView_didEndScrollingAtTime_inSource(*bar, daySecond(second.startTime) + 5, bar->sourceModels()[1]);
    EXPECT_EQ(page->count(), JVCameraCloudViewController::kHold) << "held while asking";
    ASSERT_NO_FATAL_FAILURE(answerRecordingAlert(jv_localized("cancel"), [&] {
        EXPECT_EQ(page->count(), 0);
        EXPECT_NEAR(bar->currentTime(), double(presenter->timeLineTimeInterval()), 1) << "the bar is back at once";
    }));
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_LT(presenter->playTime(), second.startTime) << "the play went on where it was";

    SCOPED_TRACE("a time, confirmed");
    page->timeLineView_didEndScrollingAtTime_inSource(*bar, daySecond(second.startTime) + 5, bar->sourceModels()[1]);
    ASSERT_NO_FATAL_FAILURE(answerRecordingAlert(jv_localized("Confirm")));
    ASSERT_TRUE(until([&] {
        auto title = page->albumFlash()->flashTitleLabel();
        return !presenter->isRecording() && title && title->text() == jv_localized("ipc_panel_v3_video_saved");
    }));
    const std::uint64_t from = std::uint64_t(second.startTime) * 1000;
    auto earliestThere = [&] {
        std::uint64_t earliest = 0;
        for (const auto& f : frames->all())
            if (f.bandMs >= from && (!earliest || f.bandMs < earliest))
                earliest = f.bandMs;
        return earliest;
    };
    ASSERT_TRUE(until([&] { return page->controlsEnabled(); }));
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return earliestThere() != 0; }, 0.1, 100));
    EXPECT_EQ(earliestThere(), from + 5000) << "the chosen time plays";
}

// A camera channel of a base station buys its storage through the
// station; under another kind of parent the page names no device.
TEST_F(CameraCloudPageTest, AStationsChannelBuysWithTheStation)
{
    struct Case {
        const char* parentCategory;
        std::vector<std::string> asked;
    } cases[] = {
        { "nvr", { "purchase station-01" } },
        { "dvr", { "purchase station-01" } },
        { "wg2", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parentCategory);
        // A station without a plan of its own: the subscribe cover.
        Value station = devicekit::deviceJSON("station-01");
        station.set("category", c.parentCategory);
        station.set("uuid", "station-01");
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices { JarvoSmartDeviceModel::fromJSON(station) };
        for (const char* devId : { "camsim-porch-01", "camsim-garage-01", "camsim-hall-01" })
            devices.push_back(JarvoSmartDevice::deviceWithDeviceId(devId)->deviceModel());
        devices.back()->setParentId("station-01");
        auto cache = JVHomeCacheService::sharedInstance();
        cache->updateDeviceList(devices, 1);
        cache->drain();
        ASSERT_EQ(JarvoSmartDevice::deviceWithDeviceId("station-01")->deviceModel()->category(), c.parentCategory);

        cameralive::ScopedEntryRecorder shop;
        ASSERT_NO_FATAL_FAILURE(open("camsim-hall-01"));
        ASSERT_TRUE(until([&] { return page->cloudStateView() != nullptr; }));
        settle();
        ASSERT_EQ(page->cloudStateView()->serviceState(), 0u) << page->cloudStateView()->label()->text();
        ASSERT_TRUE(UITestDriver::tapView(*page->cloudStateView()->button()));
        EXPECT_EQ(shop->asked, c.asked);
        close();
    }
}

// A pause or a play the player refuses says why over the video, and the
// button keeps the picture of the state that goes on.
TEST_F(CameraCloudPageTest, ARefusedPauseOrPlaySaysWhyAndThePictureStays)
{
    struct Case {
        const char* what;
        bool pausedFirst;
        const char* text;
        const char* identifier;
    } cases[] = {
        { "pause", false, "ipc_errmsg_record_pause_failed", "jarvo_ipc_cloud_record_pause" },
        { "play", true, "ipc_status_stream_failed", "jarvo_ipc_cloud_record_play" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
        ASSERT_TRUE(playing());
        if (c.pausedFirst) {
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record_pause"));
            ASSERT_TRUE(until([&] { return presenter->isPaused(); }));
            settle();
        }
        JVCameraToastView::sharedToastView()->hide();
        // The player lets its camera go: it refuses what comes next, and
        // its end reaches the page only on a later turn of the main queue.
        presenter->cloudManager()->videoPlayer()->destroy();
        page->pauseAction();
        EXPECT_EQ(toastText(), jv_localized(c.text));
        EXPECT_EQ(JVCameraToastView::sharedToastView()->center(), page->videoViewCenterPoint());
        EXPECT_EQ(page->controlBar()->itemButtons()[1]->accessibilityIdentifier(), c.identifier);
        EXPECT_EQ(presenter->isPaused(), c.pausedFirst);
        JVCameraToastView::sharedToastView()->hide();
        close();
        restartFrames();
    }
}

// A recording that cannot be closed says so; it is over all the same: the
// badge goes and the record button is idle again.
TEST_F(CameraCloudPageTest, ARecordingThatCannotBeSavedSaysSoAndIsOver)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record"));
    ASSERT_TRUE(until([&] { return presenter->isRecording(); }));
    settle();
    ASSERT_TRUE(page->recordingView()->isShowing());
    // The player lets its camera go: the file cannot be closed. The record
    // button's action runs before the stream's end reaches the page.
    presenter->cloudManager()->videoPlayer()->destroy();
    page->recordAction();
    EXPECT_FALSE(presenter->isRecording());
    settle();
    EXPECT_EQ(toastText(), jv_localized("ipc_errmsg_record_failed"));
    EXPECT_FALSE(page->recordingView()->isShowing());
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record_off")) << "the idle picture";
    EXPECT_TRUE(page->albumFlash()->flashViewQueue().empty()) << "no entrance for what was not saved";
    EXPECT_TRUE(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string("camsim-porch-01")).empty());
    JVCameraToastView::sharedToastView()->hide();
}

// The entrance after a save opens this camera's album in the dark theme,
// and goes.
TEST_F(CameraCloudPageTest, TheEntrancesButtonOpensTheDarkAlbum)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_snap"));
    ASSERT_TRUE(until([&] { return page->albumFlash()->flashViewQueue().size() == 1; }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("ipc_button_enter_album")));
    std::shared_ptr<JVPhotoPickerController> album;
    ASSERT_TRUE(until([&] { return bool(album = std::dynamic_pointer_cast<JVPhotoPickerController>(nav->topViewController())); }));
    EXPECT_TRUE(album->isBlackTheme());
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return page->albumFlash()->flashViewQueue().empty(); }, 0.1, 20))
        << "the tapped entrance goes";
    EXPECT_FALSE(presenter->isPlaying()) << "a covered page stops its play";
    nav->popViewControllerAnimated(false);
    settle();
}

// A recording started upright keeps the page upright; one started in
// full screen lets it turn back.
TEST_F(CameraCloudPageTest, ARecordingStartedUprightKeepsThePageUpright)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    EXPECT_TRUE(page->shouldAutorotate());
    ASSERT_NO_FATAL_FAILURE(startRecording());
    EXPECT_FALSE(page->shouldAutorotate()) << "recording upright";
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cloud_record_on"));
    ASSERT_TRUE(until([&] { return !presenter->isRecording(); }));
    settle();
    EXPECT_TRUE(page->shouldAutorotate());
    // The saved recording's entrance lies over the full-screen button a while.
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return page->albumFlash()->flashViewQueue().empty(); }, 0.1, 50));

    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*page->fullScreenBtn()));
    settle();
    ASSERT_FALSE(page->isPortrait());
    clock->advance(0.4);
    settle();
    ASSERT_TRUE(UITestDriver::tapView(*page->fsControlView()->recordButton()));
    ASSERT_TRUE(until([&] { return presenter->isRecording(); }));
    EXPECT_TRUE(page->shouldAutorotate()) << "a recording started in full screen may turn back";
    page->willResignActive();
    EXPECT_FALSE(page->shouldAutorotate()) << "nothing turns while the app is inactive";
    page->didBecomeActive();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    window->setFrame(CGRect::make(0, 0, 375, 667));
}

// A sound switch the player refuses says so and leaves the sound as it
// plays: the next switch that goes through is the one the user asked for.
TEST_F(CameraCloudPageTest, ARefusedSoundSwitchLeavesTheSoundAndTheNextTapSwitchesIt)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto sound = page->soundButton();
    ASSERT_FALSE(presenter->isMuted());
    // Without a stream the player has no sound to switch.
    presenter->stopPlay(nullptr);
    settle();
    ASSERT_TRUE(sound->isEnabled());
    ASSERT_TRUE(UITestDriver::tapView(*sound));
    ASSERT_TRUE(until([&] { return !sound->isLoading(); }));
    settle();
    EXPECT_EQ(toastText(), jv_localized("ipc_errmsg_speaker_failed"));
    EXPECT_FALSE(presenter->isMuted()) << "the sound still plays";
    EXPECT_EQ(sound->accessibilityIdentifier(), "jarvo_ipc_cloud_speaker_on");
    JVCameraToastView::sharedToastView()->hide();

    restartFrames();
    page->willEnterForeground();
    ASSERT_TRUE(playing());
    ASSERT_TRUE(UITestDriver::tapView(*sound));
    ASSERT_TRUE(until([&] { return !sound->isLoading(); }));
    settle();
    EXPECT_TRUE(presenter->isMuted()) << "one tap mutes";
    EXPECT_EQ(sound->accessibilityIdentifier(), "jarvo_ipc_cloud_speaker_off");
    EXPECT_EQ(sound->accessibilityLabel(), "Sound off");
}

// The states that do not play, each as the local cloud answers it: a
// running plan whose recordings were all let go (1), an expired one
// likewise (3), and a check that fails (5; the plan's state or its days).
// Each gets the cover under the bar with its own words and button, the
// tools stay off and no day is asked for; the expired plan's button opens
// the shop, logged.
TEST_F(CameraCloudPageTest, APlanThatDoesNotPlayGetsItsCoverFromTheCloudsOwnAnswer)
{
    struct Case {
        const char* what;
        const char* devId;
        std::optional<CloudFault> fault;
        std::uint64_t state;
        const char* text;
        const char* button; // null: none shown
    } cases[] = {
        { "the check fails", "camsim-porch-01",
            CloudFault::serverError("jarvo.customer.user.instance.served.get", "SYSTEM_ERROR"), 5, "", nullptr },
        { "the days fail", "camsim-porch-01", CloudFault::serverError("jarvo.m.ipc.storage.info.day.count", "SYSTEM_ERROR"),
            5, "", nullptr },
        { "running, nothing kept", "camsim-porch-01", std::nullopt, 1, "No recordings in the cloud yet", nullptr },
        { "expired, nothing kept", "camsim-garage-01", std::nullopt, 3, "Your cloud storage has expired", "Renew" },
    };
    std::vector<std::string> logged;
    JarvoSmartCameraService::sharedService().setLogCallback(
        [&](const std::string& event, const Value&) { logged.push_back(event); });
    struct Restore {
        ~Restore() { JarvoSmartCameraService::sharedService().setLogCallback(nullptr); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fault)
            cloud->injectFault(*c.fault);
        else
            CloudCameraStorage::forgetDevice(*cloud, c.devId);
        cloud->clearReceived();
        logged.clear();
        cameralive::ScopedEntryRecorder shop;
        ASSERT_NO_FATAL_FAILURE(open(c.devId));
        ASSERT_TRUE(until([&] { return page->cloudStateView() != nullptr; }));
        settle();
        auto cover = page->cloudStateView();
        EXPECT_EQ(cover->serviceState(), c.state);
        EXPECT_EQ(cover->frame(), CGRect::make(0, JV_NaviBarHeight(), 375, 667 - JV_NaviBarHeight()));
        EXPECT_EQ(cover->superview().get(), page->view().get());
        EXPECT_EQ(cover->label()->text(), c.text);
        EXPECT_EQ(cover->button()->isHidden(), c.button == nullptr);
        EXPECT_FALSE(page->controlsEnabled());
        for (const auto& tool : page->controlBar()->itemButtons())
            EXPECT_FALSE(tool->isEnabled()) << tool->accessibilityIdentifier();
        EXPECT_FALSE(page->soundButton()->isEnabled());
        EXPECT_FALSE(page->fullScreenBtn()->isEnabled());
        EXPECT_EQ(calls("jarvo.m.ipc.storage.timeline.get"), 0u) << "no day is loaded";
        EXPECT_FALSE(presenter->isPlaying());
        EXPECT_FALSE(page->expiredView());
        if (c.button) {
            EXPECT_EQ(cover->button()->titleForState(UIControlStateNormal).value_or(""), c.button);
            ASSERT_TRUE(UITestDriver::tapView(*cover->button()));
            EXPECT_EQ(shop->asked, std::vector<std::string> { std::string("purchase ") + c.devId });
            EXPECT_EQ(logged, std::vector<std::string> { "ipc_buy_now" });
        }
        cloud->clearFaults();
        close();
    }
}

// A cover already up keeps the words and button of its state when the
// next check fails; it goes once a check finds something to play, and
// the page plays it.
TEST_F(CameraCloudPageTest, ACoverOnScreenKeepsItsWordsThroughAFailedCheckAndGoesWhenThereIsSomethingToPlay)
{
    CloudCameraStorage::forgetDevice(*cloud, "camsim-garage-01");
    ASSERT_NO_FATAL_FAILURE(open("camsim-garage-01"));
    ASSERT_TRUE(until([&] { return page->cloudStateView() != nullptr; }));
    settle();
    auto cover = page->cloudStateView();
    ASSERT_EQ(cover->serviceState(), 3u);
    auto away = [&] {
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        nav->popViewControllerAnimated(false);
        settle();
    };

    cloud->injectFault(CloudFault::serverError("jarvo.customer.user.instance.served.get", "SYSTEM_ERROR"));
    away();
    ASSERT_TRUE(until([&] { return cloud->receivedCount("jarvo.customer.user.instance.served.get") >= 2; }));
    settle();
    ASSERT_EQ(page->cloudStateView(), cover) << "the same cover";
    EXPECT_EQ(cover->serviceState(), 5u);
    EXPECT_EQ(cover->label()->text(), "Your cloud storage has expired");
    EXPECT_FALSE(cover->button()->isHidden());
    EXPECT_EQ(cover->button()->titleForState(UIControlStateNormal).value_or(""), "Renew");
    cameralive::ScopedEntryRecorder shop;
    ASSERT_TRUE(UITestDriver::tapView(*cover->button()));
    EXPECT_EQ(shop->asked, std::vector<std::string> { "purchase camsim-garage-01" }) << "it still opens the shop";

    // The camera uploads an event clip: the expired plan holds a day again.
    const std::int64_t at = std::int64_t(cloud->now()) - 3600;
    ASSERT_NO_FATAL_FAILURE(uploadClip("camsim-garage-01", at, "m-back"));
    away();
    ASSERT_TRUE(playing()) << "status " << page->statusView()->status();
    EXPECT_FALSE(page->cloudStateView()) << "the cover goes";
    EXPECT_FALSE(cover->superview());
    EXPECT_TRUE(page->expiredView()) << "expired with a recording: the banner";
    EXPECT_EQ(presenter->timeSliceModels().size(), 1u);
    EXPECT_EQ(presenter->timeSliceModels().front().startTime, at);
}

// A day on which nothing is left says so, without a retry and with the
// tools off: chosen in the strip after the cloud let its recordings go,
// and kept chosen on the return while only another day remains, which the
// strip then shows unselected.
TEST_F(CameraCloudPageTest, ADayWithNothingRecordedSaysSoWithoutARetry)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    const auto days = presenter->cloudStorageDays();
    ASSERT_GE(days.size(), 3u);
    auto nothingThere = [&](const char* road) {
        SCOPED_TRACE(road);
        ASSERT_TRUE(until([&] { return page->statusView()->status() == JVCameraStatusViewStatusError; }))
            << page->statusView()->status();
        settle();
        EXPECT_EQ(page->statusView()->errorLabel()->text(), "Nothing was recorded on this day");
        EXPECT_TRUE(!page->statusView()->button() || page->statusView()->button()->isHidden()) << "no retry";
        EXPECT_FALSE(page->controlsEnabled());
        EXPECT_FALSE(presenter->isPlaying());
        EXPECT_FALSE(page->noDataCoverView()) << "other days remain";
        EXPECT_TRUE(page->timeLineView()->sourceModels().empty()) << "no piece of the day before on the bar";
        EXPECT_TRUE(page->eventRecordView()->tableView()->isHidden());
        EXPECT_EQ(page->eventRecordView()->emptyTextLabel()->text(), "No events on this day");
        EXPECT_FALSE(page->eventRecordView()->emptyTextLabel()->isHidden());
    };

    // The cloud lets the camera's recordings go while the page is open;
    // the strip still offers the days it had.
    CloudCameraStorage::forgetDevice(*cloud, "camsim-porch-01");
    ASSERT_TRUE(UITestDriver::tapViewWithText(presenter->dateStrs()[1]));
    ASSERT_NO_FATAL_FAILURE(nothingThere("a day chosen"));
    EXPECT_EQ(presenter->selectedDay()->uploadDay, days[1].uploadDay);

    // The camera uploads a clip on the newest day, the only one now; the
    // page comes back still on the day it had.
    const std::int64_t at = days.back().startTime + 3600;
    ASSERT_NO_FATAL_FAILURE(uploadClip("camsim-porch-01", at, "m-only"));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(until([&] { return presenter->dateStrs().size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(nothingThere("the return"));
    EXPECT_EQ(presenter->selectedDay()->uploadDay, days[1].uploadDay);
    EXPECT_TRUE(page->dateView()->indexPathsForSelectedItems().empty()) << "the strip selects no day";
    EXPECT_EQ(page->dateView()->numberOfItemsInSection(0), 1);
}

// A plan said to hold recordings whose days are gone by the time the page
// asks again for its start: the no-data cover, nothing plays; once the
// camera has a recording again, the return takes the cover away and plays.
TEST_F(CameraCloudPageTest, RecordingsGoneAsThePageStartsLeaveTheNoDataCoverUntilOneComes)
{
    const char* kDays = "jarvo.m.ipc.storage.info.day.count";
    cloud->injectFault(CloudFault::make(kDays, CloudFault::Kind::Hold).repeat(2));
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01", true));
    ASSERT_TRUE(until([&] { return cloud->heldCount() == 1; })) << "the state's days";
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return cloud->receivedCount(kDays) == 1 && cloud->heldCount() == 1; })) << "the start's days";
    EXPECT_EQ(page->statusView()->status(), JVCameraStatusViewStatusLoading);
    const auto day = *presenter->selectedDay();
    CloudCameraStorage::forgetDevice(*cloud, "camsim-porch-01");
    cloud->releaseHeld();
    ASSERT_TRUE(until([&] { return page->noDataCoverView() != nullptr; }));
    settle();
    auto cover = page->noDataCoverView();
    EXPECT_EQ(cover->superview().get(), page->view().get());
    EXPECT_TRUE(presenter->isTotalEmpty());
    EXPECT_TRUE(UITestDriver::findViewWithText("No recordings in the cloud yet"));
    EXPECT_FALSE(page->cloudStateView()) << "the plan itself was fine";
    EXPECT_FALSE(page->controlsEnabled());
    EXPECT_FALSE(presenter->isPlaying());
    EXPECT_TRUE(page->timeLineView()->sourceModels().empty()) << "the bar got no pieces";

    const std::int64_t at = day.startTime + 3600;
    ASSERT_NO_FATAL_FAILURE(uploadClip("camsim-porch-01", at, "m-again"));
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(playing()) << "status " << page->statusView()->status();
    EXPECT_FALSE(page->noDataCoverView()) << "the cover goes";
    EXPECT_FALSE(cover->superview());
    EXPECT_EQ(firstBandMs(), std::uint64_t(at) * 1000);
}

// A finger lets the bar go short of the day's first piece: the ticks stop
// from the drag's start until the bar reports, a second after it is let
// go, so the bar's rest is counted from there; the report offers the next
// piece, which plays from its start.
TEST_F(CameraCloudPageTest, ABarLetGoWaitsForItsReportWithoutTicksThenPlaysTheNextPiece)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    auto bar = page->timeLineView();
    const auto first = presenter->timeSliceModels().front();
    ASSERT_LT(daySecond(presenter->playTime()), daySecond(first.startTime) + 60);
    // Just after a tick: the bar, moved away, comes back.
    bar->setCurrentTime(daySecond(first.startTime) + 3000);
    ASSERT_TRUE(testsupport::advanceUntil(*clock,
        [&] { return bar->currentTime() < daySecond(first.startTime) + 100; }, 0.05, 40));

    // 100 pt back, 11 minutes at 600 s to 90 pt: before the first piece.
    CGRect frame = bar->convertRect_toView(bar->bounds(), window.get());
    CGPoint from { frame.midX(), frame.midY() };
    restartFrames();
    ASSERT_GT(presenter->playTime(), first.startTime);
    ASSERT_TRUE(UITestDriver::drag(from, { from.x + 100, from.y }, 10, 0.2));
    EXPECT_EQ(page->count(), 2) << "let go";
    EXPECT_FALSE(page->controlsEnabled());
    EXPECT_LT(bar->currentTime(), daySecond(first.startTime));
    const double rested = bar->currentTime();
    // The bar reports 1 s after the release; a tick comes due before that.
    for (int step = 0; step < 19; ++step) {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(page->count(), 2) << "no tick counts while the bar has not reported, " << step;
        EXPECT_EQ(bar->currentTime(), rested);
    }
    ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return page->count() != 2; }, 0.05, 20))
        << "the report a second after the release";
    EXPECT_EQ(page->count(), 0) << "a seek, not a rest";
    ASSERT_TRUE(until([&] { return page->controlsEnabled(); }));
    // The play before went on past the piece's first second meanwhile.
    auto earliest = [&] {
        std::uint64_t found = 0;
        for (const auto& f : frames->all())
            if (!found || f.bandMs < found)
                found = f.bandMs;
        return found;
    };
    const std::uint64_t start = std::uint64_t(first.startTime) * 1000;
    EXPECT_TRUE(testsupport::advanceUntil(*clock, [&] { return earliest() == start; }, 0.1, 50))
        << earliest() << ": the next piece from its start";
    EXPECT_EQ(presenter->currentEventIndex(), -1);
}

// The live page hands over its presenter with an event of its strip
// chosen: the page plays that event and marks its row in the list,
// scrolled up as far as the list goes; a time let go on the bar plays
// and unmarks it.
TEST_F(CameraCloudPageTest, AnEventChosenOnTheLivePagePlaysMarkedInTheListUntilTheBarSeeks)
{
    page = ClassRegistry::shared().createAs<JVCameraCloudViewController>("JVCameraCloudViewController");
    ASSERT_TRUE(page);
    page->setDevId("camsim-porch-01");
    presenter = JVCameraCloudPresenter::initWithDeviceId("camsim-porch-01");
    presenter->setCameraCloudPresenterDelegate(frames);
    // As the live page's strip leaves it: the state, the day's first nine
    // events, the second chosen.
    bool loaded = false;
    presenter->loadCloudData([&](JarvoSmartCameraCloudState) {
        presenter->requestEventListWithLimit(9, [&](const std::optional<NSError>&) { loaded = true; });
    });
    ASSERT_TRUE(until([&] { return loaded; }));
    ASSERT_EQ(presenter->eventCount(), 2);
    presenter->selectedEventAtIndex(1);
    const std::int64_t sound = presenter->eventModels()[1].startTime;
    page->setPresenter(presenter);
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(playing());
    EXPECT_EQ(firstBandMs(), std::uint64_t(sound) * 1000) << "the chosen event plays";
    EXPECT_EQ(presenter->currentEventIndex(), 1);
    auto table = page->eventRecordView()->tableView();
    ASSERT_TRUE(until([&] { return table->indexPathForSelectedRow().has_value(); }));
    // The list scrolls it up, animated, as far as its rows allow.
    testsupport::advanceSettled(*clock, 0.5, 0.1);
    EXPECT_EQ(table->indexPathForSelectedRow()->row(), 1);
    EXPECT_GT(table->contentOffset().y, 0);
    auto visible = table->indexPathsForVisibleRows();
    EXPECT_TRUE(std::any_of(visible.begin(), visible.end(), [](const NSIndexPath& ip) { return ip.row() == 1; }));
    auto row = std::dynamic_pointer_cast<JVCameraMoveDetectCell>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->timeLabel()->textColor()->isEqual(*JV_HexColor(0xFFC400))) << "amber";

    const auto first = presenter->timeSliceModels().front();
    restartFrames();
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), daySecond(first.startTime) + 2,
        page->timeLineView()->sourceModels().front());
    ASSERT_TRUE(playing());
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "no event marked once a time plays";
}

// The back item is the one way out: tapped while a recording plays, it
// ends the recording and the stream, lets go of the end block, destroys
// the cloud camera of the presenter it was handed and pops the page. A
// back swipe, upright, leaves all of it as it was.
TEST_F(CameraCloudPageTest, TheBackItemStopsDestroysAndPopsAndNoBackSwipeLeaves)
{
    ASSERT_NO_FATAL_FAILURE(open("camsim-porch-01"));
    ASSERT_TRUE(playing());
    EXPECT_EQ(jv_topBarPopGestureType(*page), 0u) << "no interactive pop on this page";
    ASSERT_TRUE(UITestDriver::drag({ 4, 300 }, { 340, 300 }, 10, 0.3));
    testsupport::advanceSettled(*clock, 1.0, 0.1);
    ASSERT_EQ(nav->topViewController(), page) << "a back swipe does not leave";
    EXPECT_TRUE(presenter->isPlaying());
    EXPECT_TRUE(presenter->onFinished());
    EXPECT_TRUE(presenter->selectedDay());

    ASSERT_NO_FATAL_FAILURE(startRecording());
    auto back = jv_topBarBackItem(*page);
    ASSERT_TRUE(back);
    auto backView = back->barItemView();
    ASSERT_TRUE(backView) << "the back item shows on the bar";
    ASSERT_TRUE(UITestDriver::tapView(*backView));
    settle();
    EXPECT_FALSE(presenter->isRecording()) << "the recording ends";
    EXPECT_FALSE(presenter->isPlaying()) << "the stream stops";
    EXPECT_FALSE(presenter->onFinished()) << "the end block is let go";
    EXPECT_FALSE(presenter->cloudManager()->cloudDays()) << "the cloud camera forgets its days";
    EXPECT_FALSE(presenter->selectedDay());
    EXPECT_TRUE(presenter->timeSliceModels().empty());
    EXPECT_EQ(presenter->playTime(), 0);
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    std::weak_ptr<JVCameraCloudViewController> gone = page;
    page.reset();
    testsupport::advanceSettled(*clock, 1.0, 0.1);
    EXPECT_NE(nav->topViewController().get(), gone.lock().get());
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "popped";
    std::size_t seen = frames->count();
    testsupport::advanceSettled(*clock, 2.0, 0.1);
    EXPECT_EQ(frames->count(), seen) << "no picture comes after leaving";
}
