// The log's pop-up of one run: its card's size by the number of actions and
// the screen's width, and its own window at the alert level, which fades in
// and out and hands the taps back to the app's window as it closes.

#include <gtest/gtest.h>

#include "features/scene/log/JVSceneLogDetailView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controllers/UIViewController.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

// Shows the pop-up over an app window that is already key, then moves the manual clock to see the
// card's layout, the fades and the return of key status. Hiding takes effect in two steps: the
// pop-up stops counting as showing at once, while its window stays until the fade has ended. Tests
// and teardown must therefore advance the clock after hide before they rely on the window being
// gone.
class JVSceneLogDetailViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(1'700'000'000.0);
        resources.emplace();
        app = std::make_shared<UIWindow>();
        app->setRootViewController(std::make_shared<UIViewController>());
        app->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The pop-up is closed and its fade run to the end while the app window and the clock
        // still exist.
        if (popUp)
            popUp->hide();
        advance(1);
        app->setHidden(true);
        app.reset();
        // The sizing test changes the main screen's bounds, which are shared, so they are put back
        // for the tests that follow.
        UIScreen::mainScreen()->reset();
        resources.reset();
        clock.reset();
    }
    // Moving the clock makes timers and animation ends due, and the run loop then runs their
    // callbacks. Both are needed before the state is checked.
    void advance(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }
    // Reads the presentation state, the value on screen in mid-animation; the layer's own opacity
    // holds the end value as soon as an animation starts.
    static double shownOpacity(const UIWindow& window) { return window.layer()->presentationState().opacity; }
    static std::vector<JarvoSmartSceneLogDetailModel> actions(std::size_t count)
    {
        std::vector<JarvoSmartSceneLogDetailModel> list(count);
        for (std::size_t i = 0; i < count; ++i) {
            list[i].actionEntityName = "lamp-" + std::to_string(i);
            list[i].execStatus = 2;
        }
        return list;
    }

    std::shared_ptr<ManualClock> clock;
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> app;
    std::shared_ptr<JVSceneLogDetailView> popUp;
};

} // namespace

TEST_F(JVSceneLogDetailViewTest, TheCardIsSizedByItsActionsAndTheScreensWidth)
{
    struct Case {
        double screenWidth;
        std::size_t actions;
        double width, height;
    } cases[] = {
        { 320, 1, 300, 278 },
        { 375, 2, 315, 350 },
        { 375, 5, 315, 422 },
        { 375, 0, 315, 422 },
        { 414, 3, 354, 422 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " wide, " << c.actions << " actions");
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, c.screenWidth, 667));
        popUp = std::make_shared<JVSceneLogDetailView>();
        popUp->showWithTitle_actList("Evening", actions(c.actions));
        ASSERT_TRUE(popUp->card());
        CGRect card = popUp->card()->frame();
        EXPECT_EQ(card.size.width, c.width);
        EXPECT_EQ(card.size.height, c.height);
        EXPECT_DOUBLE_EQ(card.midX(), c.screenWidth / 2);
        EXPECT_DOUBLE_EQ(card.midY(), 667.0 / 2);
        ASSERT_TRUE(popUp->tableView());
        // The table starts 59 below the card's top and is 134 shorter than the card, which leaves
        // 75 under it. For two actions that is 350 - 134 = 216.
        EXPECT_EQ(popUp->tableView()->frame(), CGRect::make(0, 59, c.width, c.height - 134));
        popUp->hide();
        // Lets this pop-up's fade finish before the next case replaces it and changes the screen's
        // width.
        advance(1);
    }
}

TEST_F(JVSceneLogDetailViewTest, ItsOwnAlertWindowFadesInAndOutAndGivesTheTapsBack)
{
    popUp = std::make_shared<JVSceneLogDetailView>();
    popUp->showWithTitle_actList("Evening", actions(2));
    auto window = popUp->window();
    ASSERT_TRUE(window);
    EXPECT_NE(window, app);
    EXPECT_EQ(window->windowLevel(), UIWindowLevelAlert);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(popUp->isShowing());
    EXPECT_EQ(popUp->superview(), window);
    advance(JVSceneLogDetailView::kFadeSeconds / 2);
    // The wide bounds show that the fade is under way without fixing the shape of its curve.
    EXPECT_GT(shownOpacity(*window), 0.1) << "on its way in";
    EXPECT_LT(shownOpacity(*window), 0.9);
    // One and a half fade times have now passed since the showing, so the fade must be over.
    advance(JVSceneLogDetailView::kFadeSeconds);
    EXPECT_DOUBLE_EQ(shownOpacity(*window), 1);

    popUp->hide();
    EXPECT_FALSE(popUp->isShowing());
    EXPECT_TRUE(app->isKeyWindow()) << "the app's window takes the taps at once";
    advance(JVSceneLogDetailView::kFadeSeconds / 2);
    EXPECT_EQ(popUp->window(), window) << "still fading out";
    EXPECT_GT(shownOpacity(*window), 0.1);
    EXPECT_LT(shownOpacity(*window), 0.9);
    advance(JVSceneLogDetailView::kFadeSeconds);
    EXPECT_FALSE(popUp->window()) << "gone once the fade has ended";
    // The local pointer keeps the window alive after the pop-up has let go of it, so its hidden
    // state can still be read.
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(popUp->superview());
    EXPECT_FALSE(popUp->card());
    EXPECT_TRUE(app->isKeyWindow());

    // A second showing while the first fades out makes a window of its own.
    popUp->showWithTitle_actList("Evening", actions(1));
    // No time passes between hide and the next showing, so the first fade's end is still pending
    // when the second window appears. It comes due in the advance below and must close the window
    // it was started for, not the one the pop-up holds by then.
    popUp->hide();
    popUp->showWithTitle_actList("Morning", actions(1));
    advance(1);
    EXPECT_TRUE(popUp->isShowing()) << "the old fade's end leaves the new window be";
    ASSERT_TRUE(popUp->window());
    EXPECT_FALSE(popUp->window()->isHidden());
}
