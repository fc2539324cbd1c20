// The SD-card playback page's quieter roads, against camsim's card: a
// station's channel whose station has no storage shows the no-card cover
// and plays nothing; while recording, a pause, a seek or another day asks
// first and "cancel" leaves the recording and the play alone; the bar let
// go at the day's last second, or while the camera sleeps, seeks nothing;
// a recording started upright keeps the page upright.

#include <gtest/gtest.h>

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/PHPhotoLibrary.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/ScopedCameraAlbum.h"
#include "tests/features/camera/sdplayback/CameraSDPlaybackFixture.h"
#include "tests/support/TestSupport.h"
#include "uikit/camera/calendar/JVCameraCalendarCollectionViewCell.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class CameraSDPlaybackRoads : public CameraSDPlaybackFixture {
protected:
    std::shared_ptr<JarvoSmartDeviceModel> camera() { return JarvoSmartDevice::deviceWithDeviceId(kCamera)->deviceModel(); }
    // Playing a recorded day of two slices at least.
    void openPlayingTwoSlices()
    {
        ASSERT_NO_FATAL_FAILURE(openPlaying());
        ASSERT_GE(page->presenter()->playbackTimeSlices().size(), 2u);
    }
    void startRecording()
    {
        PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_off").has_value(); }));
        ASSERT_TRUE(until([&] { return page->presenter()->isRecording(); }));
        settle();
    }
    // The question before a recording ends: "cancel".
    void cancelRecordingAlert()
    {
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) != nullptr; }, 10))
            << "asked first";
        ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("cancel")).has_value(); }, 5));
        ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText(jv_localized("pps_video_shift_tip")) == nullptr; }, 10));
        settle();
    }
    // Each tool of the bar is enabled.
    bool toolsEnabled()
    {
        for (const auto& button : page->controlBar()->itemButtons())
            if (!button->isEnabled())
                return false;
        return true;
    }
};

} // namespace

// A camera channel of a base station plays what the station stores; a
// station with no storage shows the no-card cover, and nothing plays.
TEST_F(CameraSDPlaybackRoads, AStationsChannelWithoutStorageShowsTheNoCardCover)
{
    // An online recorder without a storage device of its own; the channel
    // speaks to camsim under the recorder's key.
    Value station = devicekit::deviceJSON("station-0001", 2.2, camera()->localKey());
    station.set("category", "nvr");
    auto cache = JVHomeCacheService::sharedInstance();
    cache->addDeviceModel(JarvoSmartDeviceModel::fromJSON(station), camera()->homeId());
    cache->drain();
    ASSERT_TRUE(JarvoSmartDevice::deviceWithDeviceId("station-0001"));
    camera()->setParentId("station-0001");
    struct Restore {
        std::shared_ptr<JarvoSmartDeviceModel> model;
        ~Restore()
        {
            model->setParentId("");
            JVHomeCacheService::sharedInstance()->removeDeviceWithDevId("station-0001");
            JVHomeCacheService::sharedInstance()->drain();
        }
    } restore { camera() };
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_FALSE(page->presenter()->existStorage());
    ASSERT_TRUE(until([&] { return !page->noSDCardCoverView()->isHidden(); })) << page->statusView()->status();
    // The day's slices came, and still nothing starts.
    ASSERT_TRUE(until([&] {
        auto state = page->presenter()->playbackState();
        return state == JVCameraPlaybackStateReady || state == JVCameraPlaybackStateNoData;
    })) << page->presenter()->playbackState() << " connect " << page->presenter()->connectState() << " status "
             << page->statusView()->status() << " " << page->statusView()->textLabel()->text();
    settle();
    EXPECT_FALSE(page->noSDCardCoverView()->isHidden());
    EXPECT_TRUE(UITestDriver::findViewWithText("No memory card found"));
    EXPECT_NE(page->presenter()->playbackState(), JVCameraPlaybackStatePlaying);
    EXPECT_FALSE(reader->band()) << "no picture";
    for (const auto& button : page->controlBar()->itemButtons())
        EXPECT_FALSE(button->isEnabled()) << button->accessibilityIdentifier();
}

// While recording, a pause, a seek and another day ask first; "cancel"
// leaves the recording and the play as they were.
TEST_F(CameraSDPlaybackRoads, CancellingTheRecordingQuestionLeavesRecordingAndPlay)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(openPlayingTwoSlices());
    auto presenter = page->presenter();
    const auto slices = presenter->playbackTimeSlices();
    const std::string day = presenter->playbackDate();
    ASSERT_NO_FATAL_FAILURE(startRecording());

    SCOPED_TRACE("a pause");
    page->pauseAction();
    ASSERT_NO_FATAL_FAILURE(cancelRecordingAlert());
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_FALSE(presenter->isPlaybackPaused());
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);

    SCOPED_TRACE("a seek");
    const auto& later = slices.back();
    ASSERT_GT(later.startTimeIntervalSinceCurrentDay(), double(presenter->timeLineInterval()) + 60) << "a slice ahead";
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), later.startTimeIntervalSinceCurrentDay() + 3,
        page->timeLineView()->sourceModels().back());
    EXPECT_EQ(page->count(), JVCameraNewPlaybackViewController::kHold) << "held while asking";
    ASSERT_NO_FATAL_FAILURE(cancelRecordingAlert());
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(page->count(), 0) << "the bar follows the play again";
    EXPECT_LT(double(presenter->timeLineInterval()), later.startTimeIntervalSinceCurrentDay()) << "no seek";
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);

    SCOPED_TRACE("another day");
    int y = 0, m = 0, d = 0;
    ASSERT_EQ(std::sscanf(day.c_str(), "%d-%d-%d", &y, &m, &d), 3) << day;
    ASSERT_TRUE(UITestDriver::tapView(*page->dateButton()));
    settle();
    auto calendar = page->calendarView();
    ASSERT_FALSE(calendar->isHidden());
    // Another day of the month that holds recordings (camsim's card keeps
    // none on days that are multiples of 5).
    int pick = d > 1 ? d - 1 : d + 1;
    if (pick % 5 == 0)
        pick = pick > 1 ? pick - 1 : pick + 1;
    ASSERT_TRUE(until([&] { return presenter->containsDate(y, m, pick); })) << pick;
    settle();
    long item = long(calendar->month().blankCells() + pick - 1);
    auto cell = std::dynamic_pointer_cast<JVCameraCalendarCollectionViewCell>(
        calendar->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(item, 0)));
    ASSERT_TRUE(cell && cell->isUserInteractionEnabled());
    ASSERT_TRUE(UITestDriver::tapView(*cell));
    ASSERT_NO_FATAL_FAILURE(cancelRecordingAlert());
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_TRUE(presenter->isRecording());
    EXPECT_EQ(presenter->playbackDate(), day) << "the day stays";
    EXPECT_EQ(page->dateButton()->titleForState(UIControlStateNormal).value_or(""), day);
    EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
}

// The bar let go at the day's last second or later, or while the camera
// sleeps, snaps back to the play position: no seek, the tools stay.
TEST_F(CameraSDPlaybackRoads, ReleasingTheBarAtTheDaysEndOrWhileAsleepSeeksNothing)
{
    ASSERT_NO_FATAL_FAILURE(openPlayingTwoSlices());
    auto presenter = page->presenter();
    const auto& later = presenter->playbackTimeSlices().back();
    auto source = page->timeLineView()->sourceModels().back();
    ASSERT_TRUE(until([&] { return toolsEnabled(); }));
    struct Case {
        const char* what;
        double at;
        bool asleep;
    } cases[] = {
        { "the day's last second", 86399, false },
        { "past it", 86399.5, false },
        { "an asleep camera", later.startTimeIntervalSinceCurrentDay() + 3, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Value dps = camera()->dps();
        dps.set("105", c.asleep);
        camera()->setDps(dps);
        ASSERT_EQ(presenter->isSleep(), c.asleep);
        page->timeLineViewWillBeginDraging(*page->timeLineView());
        page->timeLineViewDidEndDraging(*page->timeLineView());
        ASSERT_EQ(page->count(), 2);
        page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), c.at, source);
        EXPECT_EQ(page->count(), 0) << "the bar snaps back at once";
        EXPECT_TRUE(toolsEnabled()) << "no seek holds the tools";
        EXPECT_NEAR(page->timeLineView()->currentTime(), double(presenter->timeLineInterval()), 1);
        settle();
        EXPECT_LT(double(presenter->timeLineInterval()), later.startTimeIntervalSinceCurrentDay()) << "no seek";
        EXPECT_EQ(presenter->playbackState(), JVCameraPlaybackStatePlaying);
    }
    Value dps = camera()->dps();
    dps.set("105", false);
    camera()->setDps(dps);
}

// A recording started upright keeps the page upright until it ends.
TEST_F(CameraSDPlaybackRoads, ARecordingStartedUprightKeepsThePageUpright)
{
    ScopedCameraAlbum ownAlbum;
    ASSERT_NO_FATAL_FAILURE(openPlayingTwoSlices());
    ASSERT_TRUE(page->isPortrait());
    EXPECT_TRUE(page->shouldAutorotate());
    ASSERT_NO_FATAL_FAILURE(startRecording());
    EXPECT_FALSE(page->shouldAutorotate()) << "recording upright";
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_playback_record_on").has_value(); }));
    ASSERT_TRUE(until([&] { return !page->presenter()->isRecording(); }));
    EXPECT_TRUE(page->shouldAutorotate());
    page->willResignActive();
    EXPECT_FALSE(page->shouldAutorotate()) << "nothing turns while the app is inactive";
    page->didBecomeActive();
}
