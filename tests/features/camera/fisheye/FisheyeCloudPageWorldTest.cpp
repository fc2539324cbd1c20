// The fisheye cloud page, opened from the live page's menu, against the
// local cloud's cloud storage (its clips filmed by camsim's own picture
// code) and camsim's fisheye camera: a running plan plays the newest day
// through the fisheye renderer with the lens the live page hands in, with
// the day strip, the day's bar and its events; the bar seeks up to the
// day's last second but one; a day change asks before ending a recording;
// a snapshot the album cannot take says so; an expired plan plays under
// its banner; without a plan the cover offers the service and nothing plays.

#include "features/camera/album/JVPhotoPickerController.h"
#include "features/camera/fisheye/JVSingleHalfFisheyeCloudViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/fisheye/FisheyeWorldFixture.h"
#include "tests/support/ReferenceImage.h"
#include "foundation/sdk/JVSDKUserDefault.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/NSTimeZone.h"
#include "platform/foundation/Reachability.h"
#include "tools/cloud/CloudCameraStorage.h"
#include "tools/cloud/CloudFault.h"

class FisheyeCloudPageWorldTest : public FisheyeWorldFixture {
protected:
    void SetUp() override
    {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
        FisheyeWorldFixture::SetUp();
    }
    void TearDown() override
    {
        if (cloudPage && nav && nav->topViewController() == cloudPage)
            cloudPage->jv_naviBackItemAction(nullptr);
        cloudPage.reset();
        FisheyeWorldFixture::TearDown();
        // The SDK learnt the cloud's fixed time; the next world starts from the real one.
        JVSDKUserDefault::jvsdk_removeUserDefault(JVTimeOffsetKey);
        NSTimeZone::setDefaultTimeZone(std::nullopt);
    }
    // A running plan for the camera, as the cloud keeps the demo's. The
    // cloud's week of recordings ends on a fixed day (the evening of
    // 14 November 2023), so its days and pictures read the same on any day.
    void putPlan(const char* status = "running")
    {
        cloud.setClockSkew(1'700'000'000.0 - Clock::current().wallNow());
        ASSERT_TRUE(cloud.store().putDocument(CloudCameraStorage::kPlans, kCamera,
            Value::dict({ { "status", status }, { "secret", "Fy7Qm2Lx9Vb4Nc8Rt1Kp6Hw3Js5Dg0Za" }, { "uuid", kCamera },
                { "productId", "camsim.fisheye" }, { "name", kName }, { "cameraIndex", std::int64_t(4) } })));
    }
    // The live page's menu, then its cloud row.
    void openCloudPage()
    {
        ASSERT_NO_FATAL_FAILURE(openPage());
        page->rightItemClicked();
        settle();
        ASSERT_TRUE(UITestDriver::tapViewWithText("Cloud recordings"));
        ASSERT_TRUE(until([&] {
            cloudPage = std::dynamic_pointer_cast<JVSingleHalfFisheyeCloudViewController>(nav->topViewController());
            return cloudPage != nullptr;
        }, 10)) << "the cloud page is on top";
        settle();
    }
    std::shared_ptr<EPSingleFishRendererSDK> cloudRenderer() { return cloudPage->surface()->epRenderer(); }
    bool playing()
    {
        return until([&] {
            auto r = cloudRenderer();
            return r && r->lastPicture() && cloudPage->statusView()->isHidden()
                && cloudPage->controlBar()->itemButtons()[0]->isEnabled();
        });
    }

    std::shared_ptr<JVSingleHalfFisheyeCloudViewController> cloudPage;
};

TEST_F(FisheyeCloudPageWorldTest, ARunningPlanPlaysTheNewestDayThroughTheRenderer)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    EXPECT_EQ(cloudPage->templateStr(), page->lensTemplateForOtherPages());
    ASSERT_TRUE(playing()) << "status " << cloudPage->statusView()->status() << "\n" << UITestDriver::viewDump();
    auto presenter = cloudPage->presenter();
    EXPECT_FALSE(presenter->autoRender()) << "the renderer draws";
    EXPECT_EQ(*cloudRenderer()->lens(), *FisheyeLensTemplate::parse(cloudPage->templateStr()));
    // The de-warped picture fills the video area.
    EXPECT_EQ(cloudRenderer()->lastPicture()->width, int(cloudPage->glBGview()->bounds().size.width));
    EXPECT_NEAR(cloudRenderer()->lastPicture()->height, cloudPage->glBGview()->bounds().size.height, 1);
    ASSERT_EQ(presenter->cloudStorageDays().size(), std::size_t(CloudCameraStorage::kHistoryDays));
    EXPECT_EQ(presenter->dateStrs().back(), "11.14");
    EXPECT_EQ(presenter->selectedDay()->uploadDay, presenter->cloudStorageDays().back().uploadDay) << "the newest day";
    for (const auto& text : presenter->dateStrs())
        EXPECT_TRUE(UITestDriver::findViewWithText(text)) << text;
    EXPECT_EQ(cloudPage->timeLineView()->sourceModels().size(), presenter->timeSliceModels().size());
    EXPECT_FALSE(cloudPage->timeLineView()->sourceModels().empty());
    ASSERT_TRUE(until([&] { return presenter->eventCount() > 0; }, 10));
    ASSERT_FALSE(presenter->isMuted());
    EXPECT_EQ(cloudPage->soundButton()->accessibilityLabel(), "Sound on");

    // The sound corner follows the player's answer.
    ASSERT_TRUE(UITestDriver::tapView(*cloudPage->soundButton()));
    ASSERT_TRUE(until([&] { return presenter->isMuted() && !cloudPage->soundButton()->isLoading(); }, 10));
    settle();
    EXPECT_EQ(cloudPage->soundButton()->accessibilityLabel(), "Sound off");
    EXPECT_EQ(cloudPage->soundButton()->item()->identifier(), "jarvo_ipc_cloud_speaker");

    // Pausing swaps the item and holds snapshot, record and sound.
    ASSERT_TRUE(UITestDriver::tapView(*cloudPage->controlBar()->itemButtons()[1]));
    ASSERT_TRUE(until([&] { return presenter->isPaused(); }, 10));
    settle();
    EXPECT_EQ(cloudPage->controlBar()->items()[1]->identifier(), "jarvo_ipc_cloud_record_play");
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[0]->isEnabled());
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[2]->isEnabled());
    EXPECT_FALSE(cloudPage->soundButton()->isEnabled());

    // The picture holds the page around the video; the video is checked above.
    cloudPage->glBGview()->setHidden(true);
    cloudPage->timeLineView()->setCurrentTime(double(presenter->timeSliceModels().front().startTime
        - presenter->selectedDay()->startTime));
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1),
        "tests/features/camera/fisheye/reference", "fisheye_cloud_page"));
}

// The bar seeks up to the day's last second but one, as the SD page does;
// the last second, or a gap, only returns the bar to the play position.
// The dark page asks for light text over the live page's dark; going back
// brings the live page's style again.
TEST_F(FisheyeCloudPageWorldTest, TheStatusBarIsLightOverThePageAndComesBackAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    auto app = UIApplication::sharedApplication();
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    EXPECT_EQ(app->statusBarStyle(), UIStatusBarStyle::LightContent);
    cloudPage->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(until([&] { return nav->topViewController() == page; }));
    // The screen only: the live page's picture is still coming back.
    testsupport::settleScreen();
    EXPECT_NE(app->statusBarStyle(), UIStatusBarStyle::LightContent) << "the white live page has dark text";
    EXPECT_EQ(app->statusBarStyle(), page->preferredStatusBarStyle());
}

TEST_F(FisheyeCloudPageWorldTest, TheBarSeeksUpToTheDaysLastSecondButOne)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    auto presenter = cloudPage->presenter();
    auto bar = cloudPage->timeLineView();
    auto piece = bar->sourceModels().back();
    std::int64_t before = presenter->timeLineTimeInterval();

    struct Row {
        double seconds;
        bool onPiece;
        bool seeks;
    };
    const Row rows[] = {
        { 86399, true, false },
        { 86500, true, false },
        { 3600, false, false },
        { 86398, true, true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        cloudPage->timeLineViewWillBeginDraging(*bar);
        EXPECT_EQ(cloudPage->count(), JVSingleHalfFisheyeCloudViewController::kHold);
        cloudPage->timeLineViewDidEndDraging(*bar);
        EXPECT_EQ(cloudPage->count(), 2);
        cloudPage->timeLineView_didEndScrollingAtTime_inSource(*bar, row.seconds, row.onPiece ? piece : nullptr);
        if (row.seeks) {
            EXPECT_EQ(cloudPage->count(), 0);
            EXPECT_EQ(presenter->timeLineTimeInterval(), std::int64_t(row.seconds)) << "the play time moved there";
        } else {
            // The timer fired at once: one of its two held ticks is gone.
            EXPECT_EQ(cloudPage->count(), 1) << "the bar stays, then follows again";
            EXPECT_NEAR(double(presenter->timeLineTimeInterval()), double(before), 5) << "nothing seeks";
        }
    }
    // A seek into the day's first piece plays from there.
    auto first = bar->sourceModels().front();
    double into = first->startTimeIntervalSinceCurrentDay() + 3;
    cloudPage->timeLineView_didEndScrollingAtTime_inSource(*bar, into, first);
    ASSERT_TRUE(playing());
    EXPECT_NEAR(double(presenter->timeLineTimeInterval()), into, 3);
}

TEST_F(FisheyeCloudPageWorldTest, WithoutAPlanTheCoverOffersTheServiceAndNothingPlays)
{
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(until([&] { return cloudPage->cloudStateView() != nullptr; }, 20));
    EXPECT_EQ(cloudPage->cloudStateView()->label()->text(), "Cloud storage is not switched on for this camera");
    EXPECT_EQ(cloudPage->cloudStateView()->button()->titleForState(UIControlStateNormal).value_or(""),
        "Subscribe");
    settle();
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[0]->isEnabled());
    EXPECT_FALSE(cloudPage->presenter()->isPlaying());
    EXPECT_FALSE(cloudRenderer() && cloudRenderer()->lastPicture()) << "no frame reached the renderer";
}

// A running recording is never cut silently: a day chip asks first; "cancel"
// keeps the recording and the day, "Confirm" saves the recording (the album
// entrance flashes) and plays the chosen day.
TEST_F(FisheyeCloudPageWorldTest, ADayChangeAsksBeforeEndingARecording)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    auto presenter = cloudPage->presenter();
    auto newest = presenter->selectedDay()->uploadDay;
    std::string oldest = presenter->dateStrs().front();
    ASSERT_TRUE(UITestDriver::tapView(*cloudPage->controlBar()->itemButtons()[2]));
    ASSERT_TRUE(until([&] { return presenter->isRecording(); }, 10));
    // The recording holds a picture once a key frame (every 2 s of the clip) has played into it.
    std::int64_t from = presenter->timeLineTimeInterval();
    ASSERT_TRUE(until([&] { return presenter->timeLineTimeInterval() >= from + 3; }, 20));
    settle();
    EXPECT_EQ(cloudPage->controlBar()->items()[2]->identifier(), "jarvo_ipc_cloud_record_on");
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[0]->isEnabled()) << "no snapshot while recording";
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[1]->isEnabled()) << "no pause while recording";

    auto chooseOldestAndAnswer = [&](const std::string& answer) {
        ASSERT_TRUE(UITestDriver::tapViewWithText(oldest));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::findViewWithText("Stop the recording and save it?")); }, 10));
        ASSERT_TRUE(until([&] { return bool(UITestDriver::tapViewWithText(answer)); }, 5));
        ASSERT_TRUE(until([&] { return !UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")); }, 10));
        settle();
    };
    ASSERT_NO_FATAL_FAILURE(chooseOldestAndAnswer(jv_localized("cancel")));
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(presenter->selectedDay()->uploadDay, newest);
    EXPECT_TRUE(cloudPage->albumFlash()->flashViewQueue().empty());

    ASSERT_NO_FATAL_FAILURE(chooseOldestAndAnswer(jv_localized("Confirm")));
    // The entrance may have flashed and gone while the answer's page settled:
    // its title stays.
    auto flashedAVideo = [&] {
        auto title = cloudPage->albumFlash()->flashTitleLabel();
        return title && title->text() == jv_localized("ipc_panel_v3_video_saved");
    };
    ASSERT_TRUE(until([&] { return !presenter->isRecording() && flashedAVideo(); }, 20))
        << "recording " << presenter->isRecording() << "\n" << UITestDriver::viewDump();
    auto days = JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera));
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].dataItems.size(), 1u) << "the recording is in the album";
    EXPECT_EQ(presenter->selectedDay()->uploadDay, presenter->cloudStorageDays().front().uploadDay);
    ASSERT_TRUE(playing()) << "the chosen day plays";
}

// A snapshot the album cannot take keeps nothing and says so.
TEST_F(FisheyeCloudPageWorldTest, ASnapshotTheAlbumCannotTakeSavesNothingAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    auto& album = JarvoCameraPhotoStorage::sharedStorage();
    album.setDocumentsDirectory((dir / "no-such-folder").string());
    ASSERT_TRUE(UITestDriver::tapView(*cloudPage->controlBar()->itemButtons()[0]));
    ASSERT_TRUE(until([&] {
        return UITestDriver::findViewWithText(jv_localized("fail")) != nullptr;
    }, 10));
    EXPECT_TRUE(cloudPage->albumFlash()->flashViewQueue().empty()) << "no entrance for a picture not kept";
    EXPECT_TRUE(album.fetchAllResources(std::string(kCamera)).empty());
    EXPECT_FALSE(cloudPage->controlBar()->itemButtons()[0]->isLoading()) << "the spinner stopped";
    album.setDocumentsDirectory((dir / "documents").string());
}

// A snapshot kept in the album flashes its entrance, whose button opens the
// camera's dark album; the video's bottom edge carries its shade and the
// cellular tip's strip, and the lower half's dark background starts under
// the day strip.
TEST_F(FisheyeCloudPageWorldTest, ASavedSnapshotsEntranceOpensTheDarkAlbum)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    CGRect video = cloudPage->videoFrame();
    double bottom = video.origin.y + video.size.height;
    EXPECT_EQ(cloudPage->gestureView()->frame(), video);
    EXPECT_EQ(cloudPage->gradientBar()->frame(), (CGRect { 0, bottom - 46, video.size.width, 46 }));
    EXPECT_EQ(cloudPage->cellularTip()->mobileNetWorkTipView()->frame(), (CGRect { 0, bottom - 46, video.size.width, 46 }));
    EXPECT_DOUBLE_EQ(cloudPage->backColorView()->frame().origin.y, cloudPage->dateView()->frame().origin.y + 53);
    EXPECT_FALSE(cloudPage->backColorView()->isUserInteractionEnabled());

    ASSERT_TRUE(UITestDriver::tapView(*cloudPage->controlBar()->itemButtons()[0]));
    ASSERT_TRUE(until([&] { return !cloudPage->albumFlash()->flashViewQueue().empty(); }, 10));
    EXPECT_EQ(JarvoCameraPhotoStorage::sharedStorage().fetchAllResources(std::string(kCamera)).size(), 1u);
    auto entrance = cloudPage->albumFlash()->flashViewQueue().front();
    std::shared_ptr<UIButton> open;
    for (const auto& sub : entrance->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(sub))
            open = button;
    ASSERT_TRUE(open);
    ASSERT_TRUE(UITestDriver::tapView(*open));
    ASSERT_TRUE(until([&] { return cloudPage->albumFlash()->flashViewQueue().empty(); }, 5)) << "the entrance goes";
    ASSERT_TRUE(until([&] {
        auto top = std::dynamic_pointer_cast<JVPhotoPickerController>(nav->topViewController());
        return top && top->isBlackTheme();
    }, 5)) << "the dark album is on top";
    nav->popViewControllerAnimated(false);
    settle();
}

// Over the cellular network the tip shows when the day starts playing,
// along the video's foot; its close button hides it.
TEST_F(FisheyeCloudPageWorldTest, OverCellularTheTipShowsWhenTheDayPlays)
{
    auto before = Reachability::source();
    Reachability::setSource(std::make_shared<ManualReachabilitySource>(NetworkState::viaWWAN()));
    struct Restore {
        std::shared_ptr<ReachabilitySource> source;
        ~Restore() { Reachability::setSource(source); }
    } restore { before };
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    auto tip = cloudPage->cellularTip()->mobileNetWorkTipView();
    EXPECT_TRUE(cloudPage->cellularTip()->hasDisplayedNetWorkTip());
    ASSERT_FALSE(tip->isHidden()) << "shown for three seconds from the start";
    EXPECT_TRUE(UITestDriver::findViewWithText("You are watching over mobile data"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_cellular_tip_close"));
    EXPECT_TRUE(tip->isHidden());
}

// An expired plan whose week is still kept plays it under the banner that
// says so, with no cover.
TEST_F(FisheyeCloudPageWorldTest, AnExpiredPlanPlaysWhatItKeepsUnderTheBanner)
{
    ASSERT_NO_FATAL_FAILURE(putPlan("expire"));
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    ASSERT_TRUE(cloudPage->expiredView());
    EXPECT_FALSE(cloudPage->expiredView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("Your cloud storage has expired. Renew it to keep recording."));
    EXPECT_FALSE(cloudPage->cloudStateView());
    EXPECT_EQ(cloudPage->presenter()->dateStrs().back(), "11.04") << "the week ended ten days before";
}

// An event of the day's list plays from its start and stays chosen when
// the list is drawn again; a day without events says so instead of rows.
TEST_F(FisheyeCloudPageWorldTest, AnEventOfTheListPlaysAndStaysChosenAndAnEmptyDaySaysSo)
{
    ASSERT_NO_FATAL_FAILURE(putPlan());
    ASSERT_NO_FATAL_FAILURE(openCloudPage());
    ASSERT_TRUE(playing());
    auto presenter = cloudPage->presenter();
    ASSERT_TRUE(until([&] { return presenter->eventCount() > 1; }, 10));
    settle();
    auto list = cloudPage->eventRecordView();
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_TRUE(list->emptyTextLabel()->isHidden());
    EXPECT_EQ(presenter->currentEventIndex(), -1);
    long row = long(presenter->eventCount()) - 2;
    auto event = presenter->eventModels()[std::size_t(row)];
    list->tableView_didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow_inSection(row, 0));
    ASSERT_TRUE(playing());
    EXPECT_EQ(presenter->currentEventIndex(), row);
    EXPECT_NEAR(double(presenter->timeLineTimeInterval()), double(event.startTime - presenter->selectedDay()->startTime), 3)
        << "played from the event's start";
    cloudPage->updateEventRecordView();
    settle();
    auto selected = list->tableView()->indexPathForSelectedRow();
    ASSERT_TRUE(selected) << "still chosen after the list is drawn again";
    EXPECT_EQ(selected->row(), row);

    // The cloud knows no event on the day chosen next.
    cloud.injectFault(CloudFault::overrideResult("jarvo.m.ipc.storage.event.timerange.query",
        Value::dict({ { "datas", Value::array() }, { "totalCount", 0 } })));
    std::string oldest = presenter->dateStrs().front();
    ASSERT_TRUE(UITestDriver::tapViewWithText(oldest));
    ASSERT_TRUE(until([&] { return presenter->eventCount() == 0 && !list->emptyTextLabel()->isHidden(); }, 20));
    EXPECT_EQ(list->emptyTextLabel()->text(), jv_localized("ipc_motion_detected_no_data"));
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_motion_detected_no_data")));
    cloud.clearFaults();
}
