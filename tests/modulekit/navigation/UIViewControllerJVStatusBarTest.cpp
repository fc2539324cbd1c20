/*
 * These tests cover how status bar style, visibility and animation are declared on screens,
 * resolved through the stack and handed to the application. They first read resolved values
 * directly, then go through containers, and last check what UIApplication shows. The
 * UIViewControllerBasedStatusBarAppearance key in Info.plist selects between the two delivery
 * paths, so those tests set it before building their screens.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/JVNavigationBarAppearance.h"
#include "modulekit/navigation/UIViewControllerJVStatusBar.h"
#include "platform/uikit/animation/UIViewAnimationContext.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "tests/modulekit/navigation/NavigationTestSupport.h"

namespace {

using StatusBarTest = navtest::Fixture;
using Style = UIStatusBarStyle;

// A screen that lets the kit answer the platform's status bar questions,
// noting how often and whether inside an animation it was asked.
class StatusScreen : public UIViewController {
    JV_CLASS(JVTestStatusScreen, UIViewController)
public:
    bool prefersStatusBarHidden() const override
    {
        ++asked;
        // There is no current context outside an animation, so the field then keeps its last
        // value. Zero therefore means that no read so far took place inside an animation with a
        // duration.
        if (auto* animation = UIViewAnimationContext::current())
            animatedFor = animation->timing().duration;
        return jv_prefersStatusBarHidden(*this);
    }
    UIStatusBarStyle preferredStatusBarStyle() const override { return jv_preferredStatusBarStyle(*this); }
    UIStatusBarAnimation preferredStatusBarUpdateAnimation() const override { return jv_preferredStatusBarUpdateAnimation(*this); }

    // Mutable because the platform's questions are const methods. Tests set the count back to 0
    // before the step they want to measure.
    mutable int asked { 0 };
    mutable double animatedFor { 0 };
};

// The stack runs from a at the root to d on top. The style search for d passes over c's top-bar
// DarkContent and ends at the root's navi-bar LightContent.
TEST_F(StatusBarTest, StylesResolveLikeTheNavigationBar)
{
    auto screens = stack(4);
    auto &a = *screens[0], &b = *screens[1], &c = *screens[2], &d = *screens[3];
    setJv_naviBarStatusBarStyle(a, Style::LightContent);
    setJv_topBarStatusBarStyle(c, Style::DarkContent);
    EXPECT_EQ(jv_naviPresentStatusBarStyle(a), Style::LightContent);
    EXPECT_EQ(jv_naviPresentStatusBarStyle(b), Style::LightContent) << "inherited";
    EXPECT_EQ(jv_naviPresentStatusBarStyle(c), Style::DarkContent) << "its own top-bar value";
    EXPECT_EQ(jv_naviPresentStatusBarStyle(d), Style::LightContent) << "a top-bar value stays on its screen";
    EXPECT_EQ(jv_topBarStatusBarStyle(c), Style::DarkContent);
    EXPECT_EQ(jv_naviBarStatusBarStyle(c), Style::Default) << "never set reads as 0";

    setJv_topBarStatusBarHidden(a, true);
    EXPECT_TRUE(jv_naviPresentStatusBarHidden(a));
    EXPECT_FALSE(jv_naviPresentStatusBarHidden(b)) << "the root's top-bar flag is the root's alone";
    // Declared on b, so it reaches d above it but not a beneath it, which still resolves to None.
    setJv_naviBarStatusBarAnimation(b, UIStatusBarAnimation::Slide);
    EXPECT_EQ(jv_naviPresentStatusBarAnimation(d), UIStatusBarAnimation::Slide);
    EXPECT_EQ(jv_naviPresentStatusBarAnimation(a), UIStatusBarAnimation::None);

    // This false is stored even though no true came before it, unlike with setJv_topBarHidden.
    // From d the search stops at c's false, while b lies below c and finds the root's true.
    setJv_naviBarStatusBarHidden(c, false);
    setJv_naviBarStatusBarHidden(a, true);
    EXPECT_FALSE(jv_naviPresentStatusBarHidden(d)) << "a declared false is a value, not a fall-through";
    EXPECT_TRUE(jv_naviPresentStatusBarHidden(b));
}

TEST_F(StatusBarTest, TheBottomAnswerIsTheAppearance)
{
    auto screens = stack(2);
    auto own = std::make_shared<JVNavigationBarAppearance>();
    own->setStatusBarStyle(Style::LightContent);
    own->setStatusBarHidden(true);
    setJv_naviApperance(*nav, own);
    EXPECT_EQ(jv_naviPresentStatusBarStyle(*screens[1]), Style::LightContent);
    EXPECT_TRUE(jv_naviPresentStatusBarHidden(*screens[1]));

    auto lone = screen();
    // Compared with the shared appearance's current value, so the test does not depend on which
    // style that is.
    EXPECT_EQ(jv_naviPresentStatusBarStyle(*lone), JVNavigationBarAppearance::shareAppearance()->statusBarStyle());
    // Status bar values count on a screen outside a stack, whereas the navigation bar resolvers
    // disregard its declarations.
    setJv_topBarStatusBarStyle(*lone, Style::DarkContent);
    EXPECT_EQ(jv_naviPresentStatusBarStyle(*lone), Style::DarkContent) << "a screen outside a stack answers its own values";
}

// Asking a container gives the answer of the screen it currently shows, and its own resolved value
// if it has no screen to ask.
TEST_F(StatusBarTest, ContainersPassTheQuestionToTheScreenThatAnswers)
{
    auto screens = stack(2);
    setJv_topBarStatusBarStyle(*screens[1], Style::LightContent);
    setJv_topBarStatusBarHidden(*screens[1], true);
    EXPECT_EQ(jv_preferredStatusBarStyle(*nav), Style::LightContent) << "a navigation controller: its top screen";
    EXPECT_TRUE(jv_prefersStatusBarHidden(*nav));

    auto first = screen(), second = screen();
    setJv_topBarStatusBarStyle(*second, Style::DarkContent);
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ first, second });
    tabs->setSelectedIndex(1);
    EXPECT_EQ(jv_preferredStatusBarStyle(*tabs), Style::DarkContent) << "a tab bar controller: its selected screen";
    // Nothing is declared again here. Changing the selection is enough to change the answer, so
    // the container looks up its selected screen when asked.
    tabs->setSelectedIndex(0);
    EXPECT_EQ(jv_preferredStatusBarStyle(*tabs), Style::Default);

    auto empty = std::make_shared<UINavigationController>();
    EXPECT_FALSE(jv_prefersStatusBarHidden(*empty)) << "nothing to ask: its own resolved value";
    auto lone = screen();
    setJv_topBarStatusBarAnimation(*lone, UIStatusBarAnimation::Fade);
    EXPECT_EQ(jv_preferredStatusBarUpdateAnimation(*lone), UIStatusBarAnimation::Fade);
}

// With the key set to false, the setters pass the result to the application directly. What they
// pass is the value resolved for the top screen, whichever screen was changed.
TEST_F(StatusBarTest, ApplicationLevelStatusBarFollowsTheTopScreen)
{
    useInfoPlist("<key>UIViewControllerBasedStatusBarAppearance</key><false/>");
    auto screens = stack(2);
    auto app = UIApplication::sharedApplication();
    setJv_naviBarStatusBarStyle(*screens[0], Style::LightContent);
    EXPECT_EQ(app->statusBarStyle(), Style::LightContent) << "the top screen inherits it and shows it at once";
    setJv_topBarStatusBarHidden(*screens[0], true);
    EXPECT_FALSE(app->isStatusBarHidden()) << "the root's own flag does not hide the top screen's bar";
    setJv_topBarStatusBarHidden(*screens[1], true);
    EXPECT_TRUE(app->isStatusBarHidden());
    // The animation is declared ahead of the change it belongs to. The false after it follows a
    // stored true, so the bar has to come back.
    setJv_topBarStatusBarAnimation(*screens[1], UIStatusBarAnimation::Fade);
    setJv_topBarStatusBarHidden(*screens[1], false);
    EXPECT_FALSE(app->isStatusBarHidden());
}

// With the key set to true, the application asks the screens, so a StatusScreen root can count the
// questions. The stack is built by hand because the root must be of that class.
TEST_F(StatusBarTest, ViewControllerBasedStatusBarAsksTheScreensAndAnimates)
{
    useInfoPlist("<key>UIStatusBarHidden</key><true/><key>UIViewControllerBasedStatusBarAppearance</key><true/>");
    auto root = std::make_shared<StatusScreen>();
    nav = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    auto app = UIApplication::sharedApplication();

    // Setting up the window may already have asked the screen, so the count starts again from 0
    // here.
    root->asked = 0;
    setJv_topBarStatusBarStyle(*root, Style::LightContent);
    EXPECT_EQ(app->statusBarStyle(), Style::LightContent);
    EXPECT_GT(root->asked, 0) << "the application read the screens' answers";
    EXPECT_EQ(root->animatedFor, 0) << "no animation asked for";

    root->asked = 0;
    setJv_topBarStatusBarStyle(*root, Style::LightContent);
    EXPECT_EQ(root->asked, 0) << "the same style again: the status bar is not asked to update";

    // The animation must be in place before visibility changes, since it decides whether the
    // update runs animated. The earlier check for 0 has to come first, because animatedFor is not
    // reset.
    setJv_topBarStatusBarAnimation(*root, UIStatusBarAnimation::Fade);
    setJv_topBarStatusBarHidden(*root, true);
    EXPECT_TRUE(app->isStatusBarHidden());
    EXPECT_DOUBLE_EQ(root->animatedFor, 0.3) << "the change runs inside a 0.3 s animation";
}

// Unmodified UIViewController objects are used here, so the answers come from the base class and
// not from overrides as in StatusScreen.
TEST_F(StatusBarTest, PlainScreensAnswerThePlatformWithTheirDeclarations)
{
    useInfoPlist("<key>UIStatusBarHidden</key><true/><key>UIViewControllerBasedStatusBarAppearance</key><true/>");
    auto root = std::make_shared<UIViewController>();
    auto pushed = std::make_shared<UIViewController>();
    nav = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    nav->pushViewController(pushed, false);
    auto app = UIApplication::sharedApplication();

    setJv_naviBarStatusBarStyle(*root, Style::LightContent);
    EXPECT_EQ(pushed->preferredStatusBarStyle(), Style::LightContent) << "inherited from the screen below";
    EXPECT_EQ(app->statusBarStyle(), Style::LightContent) << "the platform asked the top screen";

    setJv_topBarStatusBarHidden(*pushed, true);
    EXPECT_TRUE(pushed->prefersStatusBarHidden());
    EXPECT_FALSE(root->prefersStatusBarHidden()) << "a top-bar value stays on its screen";
    EXPECT_TRUE(app->isStatusBarHidden());
    // The pop is not animated, so root is the top screen when the next line requests an update. It
    // has no hidden flag of its own, and the popped screen's flag no longer counts.
    nav->popViewControllerAnimated(false);
    root->setNeedsStatusBarAppearanceUpdate();
    EXPECT_FALSE(app->isStatusBarHidden()) << "the screen below shows the status bar again";
}

} // namespace
