/*
 * Checks where a navigation controller puts its bar and which screen answers its questions about
 * the status bar and rotation. Tests push, present or switch tabs, then call settle() so that time
 * and layout catch up before a frame is read. ControllerTest supplies a controller with a white
 * root screen already in the window. The table test at the end builds a new window for each case
 * instead, after it has changed the main screen's size and insets.
 */
#include <gtest/gtest.h>

#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "tests/modulekit/navigation_render/NavigationRenderTestSupport.h"

using namespace navrender_test;

namespace {

// Gives two fixed answers that a test can recognise: landscape only, and no autorotation. When the
// controller returns this pair, the answers point to this screen having been asked.
class LandscapeScreen : public Screen {
public:
    using Screen::Screen;
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskLandscape; }
    bool shouldAutorotate() const override { return false; }
};

struct ControllerTest : WindowFixture {
    void SetUp() override
    {
        // The base class has to run first, because it creates the window and the clock that the
        // lines below use.
        WindowFixture::SetUp();
        root = std::make_shared<Screen>("R", log);
        setJv_topBarBackgroundColor(*root, UIColor::whiteColor());
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }
    std::shared_ptr<Screen> root;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(ControllerTest, TheBarStaysBelowTheStatusBarAndComesBackWithTheApp)
{
    auto bar = nav->jvNavigationBar();
    EXPECT_EQ(bar->frame().minY(), 44);
    // This frame is relative to the bar: the bar's top at 44 plus -44 gives 0, the top edge of the
    // window.
    EXPECT_EQ(bar->backgroundColorView()->frame().minY(), -44) << "the colour reaches under the status bar";
    CGRect f = bar->frame();
    // Puts the bar at y 0 by hand, so that the 44 read below can only come from something that
    // moved it back.
    bar->setFrame(CGRect::make(f.minX(), 0, f.width(), f.height()));
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    // Lets work queued by the notification run before the frame is read. settle() is not used
    // here, as it would also lay out the window and could hide a notification that did nothing.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(bar->frame().minY(), 44);

    EXPECT_TRUE(UIColorEqual(nav->view()->backgroundColor(), UIColor::whiteColor()));
}

TEST_F(ControllerTest, StatusBarAndRotationQuestionsGoToTheRightScreen)
{
    auto detail = std::make_shared<LandscapeScreen>("P", log);
    setJv_topBarBackgroundColor(*detail, UIColor::whiteColor());
    nav->pushViewController(detail, false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), detail);
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskLandscape));
    EXPECT_FALSE(nav->shouldAutorotate());

    auto sheet = std::make_shared<PlainScreen>();
    // The sheet is presented by the top screen of the stack and not by the controller itself, so
    // the controller has to look beyond its own list of screens to find it.
    detail->presentViewController(sheet, false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), sheet) << "a presented screen answers while it shows";
    EXPECT_EQ(nav->childViewControllerForStatusBarStyle(), sheet);
    // Compared with the sheet's own answer and not with a constant, because PlainScreen overrides
    // nothing and has whatever the platform gives it.
    EXPECT_EQ(nav->supportedInterfaceOrientations(), sheet->supportedInterfaceOrientations());
    sheet->dismissViewControllerAnimated(false);
    settle();
    EXPECT_EQ(nav->jv_childVCForStatusBar(), detail);

    // An alert is a presented controller just as the sheet was, but here the landscape mask of the
    // screen below has to come through. That is the difference a change to the lookup must keep.
    auto alert = UIAlertController::alertControllerWithTitle("Delete?", "", UIAlertControllerStyle::Alert);
    detail->presentViewController(alert, false);
    settle();
    EXPECT_EQ(nav->supportedInterfaceOrientations(), unsigned(UIInterfaceOrientationMaskLandscape)) << "an alert leaves it to the top screen";
    alert->dismissViewControllerAnimated(false);
    settle();
}

TEST_F(ControllerTest, TheAppsDelegateIsKeptApartAndTheBarIgnoresForeignHiding)
{
    // The fixture sets no delegate, so the app's side has to read null even when the controller
    // uses a delegate of its own.
    EXPECT_EQ(nav->externalDelegte(), nullptr);
    nav->setNavigationBarHidden(true);
    EXPECT_TRUE(nav->jvNavigationBar()->isHidden());
    nav->setNavigationBarHidden(false);
    EXPECT_FALSE(nav->jvNavigationBar()->isHidden());
    // Asks the bar directly, past the controller, which at this point wants the bar shown. The
    // request has to be dropped, while the same wish made through the controller a few lines up
    // takes effect.
    nav->jvNavigationBar()->setHidden(true);
    EXPECT_FALSE(nav->jvNavigationBar()->isHidden());
    nav->setIsEmptyBack(true);
    nav->setLeftItemBeginIndex(2);
    EXPECT_TRUE(nav->isEmptyBack());
    EXPECT_EQ(nav->leftItemBeginIndex(), 2);
    // The white was declared on the root screen in SetUp and never on the controller, so the value
    // has to come from the screen on top.
    EXPECT_TRUE(UIColorEqual(nav->currentBackgroundColor(), UIColor::whiteColor()));
}

// The stack laid out while another tab is chosen (a list of it reloaded
// off the window), then chosen again: the bar stays under the status bar
// and the screen's safe area counts the two once. Off the window the bar
// was once moved to the top, which made the screen add the status bar's
// height again, and its lists came back 44 points low.
TEST_F(ControllerTest, AStackLaidOutUnderAnotherTabKeepsItsBarAndItsSafeArea)
{
    auto other = std::make_shared<Screen>("O", log);
    setJv_topBarBackgroundColor(*other, UIColor::whiteColor());
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ nav, JVNavigationController::initWithRootViewController(other) });
    // Here the controller stops being the window's root and becomes a tab, which is what lets its
    // view leave the window when the other tab is chosen.
    window->setRootViewController(tabs);
    settle();
    auto bar = nav->jvNavigationBar();
    ASSERT_EQ(bar->frame().minY(), 44);
    // With a bar of height H the inset is 44 + H, the bar's lower edge. Every round is compared
    // with this first value; a status bar counted twice would give 88 + H.
    const double screenTop = root->view()->safeAreaInsets().top;
    ASSERT_EQ(screenTop, bar->frame().maxY()) << "the status bar and the bar";
    // The second round starts from a stack that has already been off the window once, so an error
    // that builds up from switch to switch shows as well.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tabs->setSelectedIndex(1);
        settle();
        // The layout below tests the case only if the view really is off the window, so the test
        // stops here when it is not.
        ASSERT_FALSE(nav->view()->window());
        // layoutIfNeeded does its work only for a view that is marked, so the mark has to come
        // first.
        nav->view()->setNeedsLayout();
        nav->view()->layoutIfNeeded();
        tabs->setSelectedIndex(0);
        settle();
        EXPECT_EQ(bar->frame().minY(), 44);
        EXPECT_EQ(root->additionalSafeAreaInsets().top, 0);
        EXPECT_EQ(root->view()->safeAreaInsets().top, screenTop) << "counted once";
    }
    // The window lets go while the local pointers still hold the tabs, so the controllers are
    // taken down off the window when the test returns.
    window->setRootViewController(nullptr);
}

// The bar's top: under a notch's status bar, 20 points down on a screen
// without one, and at the top of a page sheet, which has no status bar.
using NavigationBarTopTest = WindowFixture;

TEST_F(NavigationBarTopTest, FollowsTheScreenAndThePresentation)
{
    struct Case {
        const char* name;
        CGRect screen;
        UIEdgeInsets safeArea;
        bool pageSheet;
        double barY;
    };
    // The first and third rows use the same screen, so the sheet alone accounts for the change
    // from 44 to 0. Each barY is measured in the view that holds the bar, not in the window.
    const Case cases[] = {
        { "notch", CGRect::make(0, 0, 375, 812), { 44, 0, 34, 0 }, false, 44 },
        { "no notch", CGRect::make(0, 0, 375, 667), { 20, 0, 0, 0 }, false, 20 },
        { "page sheet", CGRect::make(0, 0, 375, 812), { 44, 0, 34, 0 }, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window releases its controllers before the screen changes, and the new one is
        // created after bounds and insets are set, so it starts with this case's screen and not
        // the previous one's.
        window->setRootViewController(nullptr);
        UIScreen::mainScreen()->setBounds(c.screen);
        UIScreen::mainScreen()->setSafeAreaInsets(c.safeArea);
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        auto root = std::make_shared<Screen>("R", log);
        setJv_topBarBackgroundColor(*root, UIColor::whiteColor());
        auto nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
        // The controller whose bar is measured: the one in the window, or the one inside the sheet
        // for the last case.
        auto shown = nav;
        if (c.pageSheet) {
            auto inSheet = std::make_shared<Screen>("S", log);
            setJv_topBarBackgroundColor(*inSheet, UIColor::whiteColor());
            // The style goes on the inner screen before it is wrapped, although the wrapping
            // controller is the one that gets presented.
            inSheet->setModalPresentationStyle(UIModalPresentationStyle::PageSheet);
            shown = JVNavigationController::initWithRootViewController(inSheet);
            root->presentViewController(shown, false);
            settle();
            ASSERT_EQ(root->presentedViewController(), shown);
        }
        EXPECT_EQ(shown->jvNavigationBar()->frame().minY(), c.barY);
        if (c.pageSheet) {
            // Dismissed within the round, so the sheet is gone before the window that showed it is
            // replaced or torn down.
            shown->dismissViewControllerAnimated(false);
            settle();
        }
    }
}
