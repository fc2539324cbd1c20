// The firmware upgrade screen in a headless window on the manual clock: the
// two layouts and when they switch, the bar's value, the loading spinner,
// the countdown through the screen and its time-out hook, and reference
// pictures of both layouts in both themes.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "features/ota/screen/JVOTAController.h"
#include "features/ota/screen/JVOTAProgressView.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "tests/support/ReferenceImage.h"

namespace {

// Counts the hooks instead of acting on them.
class CountingUpgradeScreen : public JVOTAController {
public:
    using JVOTAController::JVOTAController;
    // Counted separately because the two hooks differ: a tap is counted and goes no further, while
    // a time-out is also passed on to the real screen.
    int taps { 0 };
    int timeOuts { 0 };
    void startUpgradeButtonTapped() override { ++taps; }
    // The base method has to run as well, since the countdown test checks what it does to the
    // sweep and the layout.
    void firmwareUpgradeTimeOut() override
    {
        ++timeOuts;
        JVOTAController::firmwareUpgradeTimeOut();
    }
};

class OTAControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install(1'700'000'000.0);
        resources.emplace();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
    }

    // The screen is taken down while the clock and the resources still exist, and the loop then
    // runs whatever it left queued. Releasing either earlier would leave that work without them.
    void TearDown() override
    {
        window->setRootViewController(nullptr);
        window.reset();
        NSRunLoop::runUntilIdle();
        resources.reset();
        clock.reset();
    }

    // The screen is put in the window and given a second to settle before its texts are set, so
    // the texts reach a screen already on show. The caller gets it with no progress set, in the
    // button layout.
    std::shared_ptr<CountingUpgradeScreen> show(unsigned theme)
    {
        auto screen = std::make_shared<CountingUpgradeScreen>(theme);
        window->setRootViewController(JVNavigationController::initWithRootViewController(screen));
        settle(1);
        screen->setContentTitle("Main module");
        screen->setContentSubTitle("Version 1.0.0 → 1.2.0");
        screen->setFirmwareDesc("Faster start-up and a steadier Wi-Fi link.");
        settle(0.1);
        return screen;
    }

    // Timers that fall due run first, then the layout they may have changed, then the work queued
    // on the main loop. One call moves the clock in one step, so the countdown test makes many
    // one-second calls to let queued work run between them.
    void settle(double seconds)
    {
        clock->advance(seconds);
        window->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
    }

    // The layouts are told apart by parent view, not by a hidden flag. A missing view counts as
    // outside the header, and so does one nested deeper than a direct child.
    bool inHeader(const std::shared_ptr<UIView>& view, const JVOTAController& screen) const
    {
        return view && view->superview() == screen.headerView();
    }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
};

TEST_F(OTAControllerTest, TheLayoutSwitchesOnlyBetweenNoProgressAndAValue)
{
    auto screen = show(0);
    EXPECT_TRUE(screen->showsUpgradeButton()) << "no progress: the button";
    EXPECT_FALSE(inHeader(screen->progressView(), *screen));
    EXPECT_FALSE(inHeader(screen->progressDescLabel(), *screen));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("ota_upgrade"));
    EXPECT_EQ(screen->taps, 1);

    screen->setProgress(40.0);
    settle(0.1);
    EXPECT_FALSE(screen->showsUpgradeButton());
    ASSERT_TRUE(inHeader(screen->progressView(), *screen));
    EXPECT_TRUE(inHeader(screen->progressSubDescLabel(), *screen));
    auto bar = screen->progressView();
    EXPECT_NEAR(bar->progress(), 0.4, 1e-6);
    EXPECT_TRUE(bar->animating()) << "the sweep runs while upgrading";
    // Kept for comparison after the next value: an equal height and the same bar object show that
    // going from 40 to 60 did not build the layout anew.
    double headerHeight = screen->headerView()->frame().size.height;

    screen->setProgress(60.0);
    settle(0.1);
    EXPECT_EQ(bar, screen->progressView());
    EXPECT_NEAR(bar->progress(), 0.6, 1e-6) << "a later value only moves the bar";
    EXPECT_EQ(screen->headerView()->frame().size.height, headerHeight);

    // The percentage is divided by 100, loses its sign and is capped at full: 150 gives 1.5 and so
    // 1.0, and -30 gives 0.3.
    struct Case {
        double percent;
        double filled;
    };
    for (const Case& c : { Case { 150, 1.0 }, Case { -30, 0.3 }, Case { 0, 0 } }) {
        screen->setProgress(c.percent);
        EXPECT_NEAR(bar->progress(), c.filled, 1e-6) << c.percent;
    }

    // The loading state is switched on while the progress layout is up, so that the change back to
    // the button has something to end.
    screen->startUpgradeButtonBeginLoading();
    screen->setProgress(std::nullopt);
    settle(0.1);
    EXPECT_TRUE(screen->showsUpgradeButton()) << "no progress again: the button is back";
    EXPECT_FALSE(screen->isButtonLoading()) << "a layout change ends the loading state";
    EXPECT_FALSE(inHeader(screen->progressView(), *screen));
    EXPECT_FALSE(inHeader(screen->progressDescLabel(), *screen));
    EXPECT_FALSE(inHeader(screen->progressSubDescLabel(), *screen));

    screen->startUpgradeButtonBeginLoading();
    EXPECT_TRUE(screen->isButtonLoading());
    EXPECT_TRUE(screen->upgradeButton()->isHidden());
    screen->startUpgradeButtonEndLoading();
    EXPECT_FALSE(screen->upgradeButton()->isHidden());
}

// Times count from the start of the countdown. The heartbeat at 20 s sets a new deadline of 20 +
// 30 = 50 s; the next 29 steps reach 49 s, well past the first deadline of 30 s, and five more
// reach 54 s.
TEST_F(OTAControllerTest, TheCountdownCallsTheTimeOutHookOnceAndAHeartBeatRestartsIt)
{
    auto screen = show(0);
    // No waiting time has been given yet, so a heartbeat has nothing to restart.
    screen->heartBeat();
    EXPECT_FALSE(screen->isCountingDown()) << "no countdown before the first start";

    screen->setProgress(20.0);
    screen->startCountdownWithWaitingTime(30);
    EXPECT_TRUE(screen->isCountingDown());
    for (int second = 0; second < 20; ++second)
        settle(1);
    screen->heartBeat();
    for (int second = 0; second < 29; ++second)
        settle(1);
    EXPECT_EQ(screen->timeOuts, 0) << "the heartbeat at 20 s moved the deadline to 50 s";
    for (int second = 0; second < 5; ++second)
        settle(1);
    EXPECT_EQ(screen->timeOuts, 1);
    EXPECT_FALSE(screen->isCountingDown());
    EXPECT_FALSE(screen->progressView()->animating()) << "the time-out stops the sweep";
    EXPECT_FALSE(screen->showsUpgradeButton()) << "and leaves the layout as it was";
    EXPECT_NEAR(screen->progressView()->progress(), 0.2, 1e-6);

    // The heartbeat takes no argument, so a waiting time given earlier has to serve again.
    screen->heartBeat();
    EXPECT_TRUE(screen->isCountingDown()) << "a heartbeat starts a fired countdown again";
    screen->stopBeat();
    EXPECT_FALSE(screen->isCountingDown());
    // Runs 40 s, longer than the 30 s wait, so a countdown that had survived stopBeat() would show
    // up in the count.
    for (int second = 0; second < 40; ++second)
        settle(1);
    EXPECT_EQ(screen->timeOuts, 1) << "a stopped countdown never fires";
}

// The dark theme's black bar takes light status-bar text; the light theme
// keeps the default.
TEST_F(OTAControllerTest, TheStatusBarFollowsTheTheme)
{
    auto app = UIApplication::sharedApplication();
    struct Case {
        unsigned theme;
        UIStatusBarStyle style;
    };
    for (const Case& c : { Case { 1, UIStatusBarStyle::LightContent }, Case { 0, UIStatusBarStyle::Default },
             Case { 2, UIStatusBarStyle::Default } }) {
        // The style is first set to the opposite of the expected one, so a screen that changed
        // nothing would fail the check.
        app->setStatusBarStyle(c.style == UIStatusBarStyle::Default ? UIStatusBarStyle::LightContent
                                                                    : UIStatusBarStyle::Default);
        auto screen = show(c.theme);
        screen->setNeedsStatusBarAppearanceUpdate();
        EXPECT_EQ(app->statusBarStyle(), c.style) << "theme " << c.theme;
    }
    // The application object is shared, so its style is put back for the tests that follow.
    app->setStatusBarStyle(UIStatusBarStyle::Default);
}

TEST_F(OTAControllerTest, ReferencePictures)
{
    for (unsigned theme : { 0u, 1u }) {
        std::string name = theme == 1 ? "dark" : "light";
        auto screen = show(theme);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 2), "tests/features/ota/reference",
            "upgrade_offer_" + name));
        // Any value switches the layout, so the picture of the offer has to be taken before this
        // line.
        screen->setProgress(40.0);
        screen->setProgressDesc("Upgrading 40%");
        screen->setProgressSubDesc("About 2 minutes left");
        // The sweep moves with time; it is stopped and the screen given two seconds to come to
        // rest, so that the picture is the same on each run.
        screen->progressView()->setAnimating(false);
        settle(2);
        EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 2), "tests/features/ota/reference",
            "upgrade_progress_" + name));
    }
}

} // namespace
