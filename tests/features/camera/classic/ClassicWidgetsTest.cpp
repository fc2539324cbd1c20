// The classic panel's small widgets: the two tabs that only ask their
// owner, the status overlay's four styles and what it lets through, the
// playback controls' fades and taps, and
// the recording badge's counter on the platform clock.

#include <gtest/gtest.h>

#include "features/camera/classic/JVCameraPlaybackMaskView.h"
#include "features/camera/classic/JVCameraRecodingView.h"
#include "features/camera/classic/JVCameraSegmentedControl.h"
#include "features/camera/classic/JVCameraStatusView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

struct Tabs : JVCameraSegmentedControlDelegate {
    std::vector<int> asked;
    void willChangeToIndex(int index) override { asked.push_back(index); }
};

using ClassicWidgets = alert_test::AlertTest;

TEST_F(ClassicWidgets, TabsAskTheOwnerAndMoveOnlyWhenTold)
{
    auto tabs = std::make_shared<Tabs>();
    auto control = std::make_shared<JVCameraSegmentedControl>(CGRect { 0, 0, 375, 48 });
    control->setDelegate(tabs);
    window->addSubview(control);
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_dev_playback"));
    EXPECT_EQ(tabs->asked, (std::vector<int> { 2 }));
    EXPECT_EQ(control->selectedIndex(), 1) << "the tap alone changes nothing";
    EXPECT_TRUE(control->button1()->isSelected());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_dev_tab_preview"));
    EXPECT_EQ(tabs->asked.size(), 1u) << "the selected tab asks nothing";

    control->setSelectedIndex(2);
    settle();
    EXPECT_TRUE(control->button2()->isSelected());
    EXPECT_FALSE(control->button1()->isSelected());
    EXPECT_DOUBLE_EQ(control->lineView()->center().x, control->button2()->center().x);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_dev_tab_preview"));
    EXPECT_EQ(tabs->asked, (std::vector<int> { 2, 1 }));

    // An index of neither tab moves the line under tab 2 and leaves the tabs.
    control->setSelectedIndex(3);
    settle();
    EXPECT_TRUE(control->button2()->isSelected());
    EXPECT_FALSE(control->button1()->isSelected());
    EXPECT_DOUBLE_EQ(control->lineView()->center().x, control->button2()->center().x);
    control->removeFromSuperview();
}

TEST_F(ClassicWidgets, StatusStylesShowWhatEachNamesAndOnlyRetryTakesTouches)
{
    auto status = std::make_shared<JVCameraStatusView>(CGRect { 0, 0, 375, 100 });
    status->setHidden(true);
    window->addSubview(status);
    int retries = 0;
    status->setRetryBlock([&] {
        ++retries;
        EXPECT_TRUE(status->isHidden()) << "hidden before the block runs";
        status->startLoadingWithTitle("again");
    });
    // Style 2 through stopLoadingWithTitle leaves a hidden view hidden.
    status->stopLoadingWithTitle("quiet", JVCameraStatusViewStyleLoading);
    EXPECT_TRUE(status->isHidden());

    struct Case {
        long style;
        bool viewShown, retryShown;
    };
    const Case cases[] = { { JVCameraStatusViewStyleMessage, true, false }, { JVCameraStatusViewStyleRetry, true, true },
        { JVCameraStatusViewStyleHidden, false, false } };
    for (const auto& c : cases) {
        status->stopLoadingWithTitle("Camera says", c.style);
        window->layoutIfNeeded();
        EXPECT_EQ(!status->isHidden(), c.viewShown) << c.style;
        EXPECT_EQ(!status->retryButton()->isHidden(), c.retryShown) << c.style;
        EXPECT_FALSE(status->isSpinning()) << c.style;
    }
    status->startLoadingWithTitle("Connecting");
    window->layoutIfNeeded();
    EXPECT_FALSE(status->isHidden());
    EXPECT_TRUE(status->isSpinning());
    EXPECT_EQ(status->style(), JVCameraStatusViewStyleLoading);
    status->stopLoading();
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(status->text(), "");

    status->stopLoadingWithTitle("Lost", JVCameraStatusViewStyleRetry);
    window->layoutIfNeeded();
    CGRect retry = status->retryButton()->frame();
    EXPECT_TRUE(status->hitTest({ retry.origin.x + 2, retry.origin.y + 2 }, nullptr));
    EXPECT_FALSE(status->hitTest({ 2, 2 }, nullptr)) << "elsewhere touches reach the video";
    status->retryAction();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(status->isHidden()) << "the block may show it again at once";
    EXPECT_EQ(status->text(), "again");
    status->removeFromSuperview();
}

TEST_F(ClassicWidgets, RecordingBadgeCountsFromItsShowingOnThePlatformClock)
{
    auto badge = std::make_shared<JVCameraRecodingView>(CGRect { 0, 0, 375, 55 });
    window->addSubview(badge);
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(badge->titleLabel()->text(), "Recording");
    badge->show();
    EXPECT_EQ(badge->timeLabel()->text(), "00:00:00");
    clock->advance(3725.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(badge->timeLabel()->text(), "01:02:05");
    badge->hide();
    EXPECT_FALSE(badge->isTicking());
    badge->show();
    EXPECT_EQ(badge->timeLabel()->text(), "00:00:00") << "shown again it counts from zero";
    clock->advance(61);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(badge->timeLabel()->text(), "00:01:01");
    // The text ends 10 points left of the centred dot, the counter starts 8 right.
    CGRect title = badge->titleLabel()->frame(), time = badge->timeLabel()->frame();
    EXPECT_DOUBLE_EQ(title.origin.x + title.size.width, 375.0 / 2 - 8 - 10);
    EXPECT_DOUBLE_EQ(time.origin.x, 375.0 / 2 + 8);
    badge->hide();
    badge->removeFromSuperview();
}

TEST(ClassicWidgetTexts, BadgeCounterWrapsMinutesAndSecondsButNotHours)
{
    struct Case {
        long long seconds;
        const char* text;
    };
    const Case cases[] = { { 0, "00:00:00" }, { 59, "00:00:59" }, { 3725, "01:02:05" }, { 86400 + 61, "24:01:01" }, { -3, "00:00:00" } };
    for (const auto& c : cases)
        EXPECT_EQ(JVCameraRecodingView::elapsedText(c.seconds), c.text) << c.seconds;
}

} // namespace

TEST_F(ClassicWidgets, PlaybackControlsFadeAwayAndBackAndTapsWaitForADoubleTap)
{
    auto mask = std::make_shared<JVCameraPlaybackMaskView>(CGRect { 0, 0, 375, 211 });
    window->addSubview(mask);
    window->layoutIfNeeded();
    struct Control {
        const char* what;
        std::shared_ptr<UIView> view;
        std::function<void(bool, bool)> hide;
    } controls[] = {
        { "mute", mask->muteButton(), [&](bool h, bool a) { mask->hideMuteControl(h, a); } },
        { "full screen", mask->fullScreenButton(), [&](bool h, bool a) { mask->hideFullScreenControl(h, a); } },
        { "exit", mask->exitButton(), [&](bool h, bool a) { mask->hideExitControl(h, a); } },
    };
    for (auto& c : controls) {
        SCOPED_TRACE(c.what);
        c.view->setHidden(false);
        c.hide(true, true);
        EXPECT_FALSE(c.view->isHidden()) << "it fades before it hides";
        settle(JVCameraPlaybackMaskView::kFadeSeconds + 0.1);
        EXPECT_TRUE(c.view->isHidden());
        EXPECT_DOUBLE_EQ(c.view->alpha(), 0);
        c.hide(false, true);
        EXPECT_FALSE(c.view->isHidden()) << "it shows at once and fades in";
        settle(JVCameraPlaybackMaskView::kFadeSeconds + 0.1);
        EXPECT_DOUBLE_EQ(c.view->alpha(), 1);
        c.hide(true, false);
        EXPECT_TRUE(c.view->isHidden());
        EXPECT_DOUBLE_EQ(c.view->alpha(), 1) << "without a fade the look stays whole";
    }

    int singles = 0, doubles = 0;
    mask->addSingleTapTarget([&] { ++singles; });
    mask->addDoubleTapTarget([&] { ++doubles; });
    // The replaced single tap is gone: only the newest counts.
    int replaced = 0;
    mask->addSingleTapTarget([&] { ++replaced; });
    CGPoint middle = { 187, 60 };
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle, 2));
    settle(1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(replaced, 0) << "a double tap is not also a single one";
    ASSERT_TRUE(UITestDriver::tapAtPoint(middle));
    settle(1);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(singles, 0);
    mask->removeFromSuperview();
}
