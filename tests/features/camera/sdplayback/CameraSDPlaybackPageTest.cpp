// The SD-card playback page against camsim's card: today's slices play
// with the picture's time code at the slice's start, a release on the bar
// plays from that second, an absent card shows its cover and plays
// nothing, an abnormal card asks twice before it is formatted, and full
// screen plays under the landscape controls.

#include <gtest/gtest.h>

#include "features/camera/sdplayback/JVCameraNewPlaybackViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/camera/live/CameraLiveWorldFixture.h"
#include "tests/sdk/camera/TimeCodeBand.h"
#include "tests/support/AppResources.h"
#include "tests/support/ClockWaits.h"

namespace {

// The band of each raw frame the presenter passes on.
class BandReader : public JVCameraPresenterDelegate {
public:
    std::mutex lock;
    std::optional<TimeCode> last;
    void camera_didReceiveVideoFrame(JarvoSmartCamera&, const SampleBufferRef& sample, const JarvoSmartVideoFrameInfo&) override
    {
        if (sample && sample->imageBuffer())
            if (auto code = readTimeCode(*sample->imageBuffer())) {
                std::lock_guard guard(lock);
                last = code;
            }
    }
    std::optional<TimeCode> band()
    {
        std::lock_guard guard(lock);
        return last;
    }
    void clear()
    {
        std::lock_guard guard(lock);
        last.reset();
    }
};

class CameraSDPlaybackPageTest : public CameraLiveWorldFixture {
protected:
    void SetUp() override
    {
        CameraLiveWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        if (page) {
            page->presenter()->setCameraPresenterDelegate(nullptr);
            page->presenter()->resetPlayback();
            page->presenter()->disConnect();
            page->presenter()->destoryCamera();
        }
        page.reset();
        if (window)
            window->setRootViewController(nullptr);
        window.reset();
        nav.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        CameraLiveWorldFixture::TearDown();
    }
    void settle()
    {
        testsupport::settleWork();
        if (window)
            window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }
    // The card's state as the device record holds it (data point 110).
    void cardState(int state)
    {
        auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
        ASSERT_TRUE(device);
        Value dps = device->deviceModel()->dps();
        dps.set("110", state);
        device->deviceModel()->setDps(dps);
    }
    void open()
    {
        page = ClassRegistry::shared().createAs<JVCameraNewPlaybackViewController>("JVCameraNewPlaybackViewController");
        ASSERT_TRUE(page);
        page->setDevId(kCamera);
        page->presenter()->setCameraPresenterDelegate(reader);
        nav->pushViewController(page, false);
        settle();
    }
    bool shows(const std::string& text)
    {
        return until([&] {
            window->layoutIfNeeded();
            return UITestDriver::findViewWithText(text) != nullptr;
        }, 30);
    }

    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVCameraNewPlaybackViewController> page;
    std::shared_ptr<BandReader> reader = std::make_shared<BandReader>();
};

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
    std::uint64_t from = std::uint64_t(second.startTime + 3) * 1000;
    ASSERT_TRUE(until([&] { return reader->band() && reader->band()->timeMs >= from && reader->band()->timeMs < from + 3000; }))
        << (reader->band() ? reader->band()->timeMs : 0) << " wanted " << from;

    // A release in a gap seeks nothing.
    page->timeLineView_didEndScrollingAtTime_inSource(*page->timeLineView(), second.startTimeIntervalSinceCurrentDay() - 1, nullptr);
    EXPECT_EQ(page->count(), 0);
}

TEST_F(CameraSDPlaybackPageTest, AnAbsentCardShowsItsCoverAndPlaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(cardState(5));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(shows(jv_localized("pps_no_sdcard")));
    ASSERT_TRUE(until([&] { return !page->noSDCardCoverView()->isHidden(); }));
    camsim->pump([] { return false; }, 1);
    EXPECT_NE(page->presenter()->playbackState(), JVCameraPlaybackStatePlaying);
    EXPECT_FALSE(reader->band());
}

TEST_F(CameraSDPlaybackPageTest, AnAbnormalCardAsksTwiceBeforeItIsFormatted)
{
    ASSERT_NO_FATAL_FAILURE(cardState(2));
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_TRUE(shows(jv_localized("ipc_sdcard_state_abnormal_tip")));
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("ipc_errmsg_record_play_failed"))) << "and nothing plays";
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm")).has_value(); }));
    ASSERT_TRUE(shows(jv_localized("ipc_sdcard_format_again_tip"))) << "a second question before the card is erased";
    EXPECT_FALSE(page->formatProgressView());
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("jv_cancel")).has_value(); }));
    settle();
    EXPECT_FALSE(page->formatProgressView()) << "cancelled: nothing formats";

    page->askToFormat();
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm")).has_value(); }));
    ASSERT_TRUE(shows(jv_localized("ipc_sdcard_format_again_tip")));
    ASSERT_TRUE(until([&] { return UITestDriver::tapViewWithText(jv_localized("jv_alert_confirm")).has_value(); }));
    ASSERT_TRUE(until([&] { return page->formatProgressView() != nullptr; })) << "the format starts with its progress";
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
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 667, 375));
    window->setFrame(CGRect::make(0, 0, 667, 375));
    ASSERT_TRUE(UITestDriver::tapView(*page->fullScreenButton()));
    settle();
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
    EXPECT_EQ(page->timeLineView()->frame().size.height, 74);
}
