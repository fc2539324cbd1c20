// The cloud playback page, made by its route name, against the local
// cloud's seeded plans: a running plan plays the newest day with its days,
// bar and events (the reference picture of the page), a tapped
// event plays from its start and a tapped day from its first piece; an
// expired plan plays under a banner that goes after 6 s and comes again on
// the return from the shop, a tap on it opening the shop; no plan shows the
// cover with its subscribe button; the background stops the stream and
// the return plays on; full screen puts the video under the landscape
// controls; a cellular connection shows its tip once; a snapshot and a
// recording land in the album with its entrance, and while recording only
// the record button works under the counting badge; sound and full screen
// sit in the video, and the bar's snapshot, pause and record follow what
// plays; both sound buttons spin until the player answers the switch.

#include <gtest/gtest.h>

#include <cmath>

#include "features/camera/cloud/page/JVCameraCloudViewController.h"
#include "foundation/date/NSDateJVHelpers.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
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
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "sdk/camera/kit/service/JarvoSmartCameraService.h"
#include "tests/features/camera/cloud/CloudPresenterFrames.h"
#include "tests/features/camera/live/CameraPanelDelegateRecorder.h"
#include "tests/sdk/camera/kit/CloudCameraFixture.h"
#include "tests/support/AppResources.h"
#include "tools/cloud/CloudFault.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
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
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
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
    void open(const char* devId)
    {
        page = ClassRegistry::shared().createAs<JVCameraCloudViewController>("JVCameraCloudViewController");
        ASSERT_TRUE(page);
        page->setDevId(devId);
        presenter = JVCameraCloudPresenter::initWithDeviceId(devId);
        presenter->setCameraCloudPresenterDelegate(frames);
        page->setPresenter(presenter);
        nav->pushViewController(page, false);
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
    void restartFrames()
    {
        frames = std::make_shared<CloudPresenterFrames>();
        presenter->setCameraCloudPresenterDelegate(frames);
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraCloudViewController> page;
    std::shared_ptr<JVCameraCloudPresenter> presenter;
    std::shared_ptr<CloudPresenterFrames> frames = std::make_shared<CloudPresenterFrames>();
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
    EXPECT_TRUE(UITestDriver::findViewWithText("Sound detected"));
    EXPECT_EQ(page->timeLineView()->sourceModels().size(), 2u);
    // The event pictures come from the cloud, opened with the plan's key.
    ASSERT_TRUE(until([&] {
        auto cells = page->eventRecordView()->tableView()->visibleCells();
        if (cells.size() < 2)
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
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Sound detected") != nullptr; }));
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
