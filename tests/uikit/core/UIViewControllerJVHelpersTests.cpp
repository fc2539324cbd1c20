/*
 * Builds real controller trees in a key window and checks the helpers that search, pop, dismiss,
 * rotate and measure them. Navigation tests read the stack and the presentation chain after each
 * call, moving the manual clock on after dismissals. Rotation tests set up the device, the screen
 * bounds and the page's wishes, then count orders to the device and status bar notifications.
 * Device, screen, application and notch flag are process-wide, so the fixture resets them around
 * each test, and a test that changes the notch insets midway must drop the cached flag itself.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/app/UIScreenTurner.h"
#include "platform/uikit/controllers/UINavigationBar.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "tests/uikit/core/UIKitCoreFixture.h"
#include "uikit/core/UINavigationControllerJVHelpers.h"
#include "uikit/core/UIViewControllerJVHelpers.h"

using namespace uikit_core_test;

namespace {

// This class and the one derived from it let a lookup by class name tell an exact match from a
// match through a subclass.
class BaseScreen : public UIViewController {
    JV_CLASS(BaseScreen, UIViewController)
};
JV_REGISTER_CLASS(BaseScreen);

class DetailScreen : public BaseScreen {
    JV_CLASS(DetailScreen, BaseScreen)
};
JV_REGISTER_CLASS(DetailScreen);

// Both answers are plain fields, so a test can change what the screen allows between two calls on
// the same object.
class OrientedScreen : public UIViewController {
public:
    unsigned mask { UIInterfaceOrientationMaskPortrait };
    bool rotates { true };
    unsigned supportedInterfaceOrientations() const override { return mask; }
    bool shouldAutorotate() const override { return rotates; }
};

// A page that says itself which way the window stands, whatever it allows.
class SelfTurningScreen : public UIViewController, public JVWindowRotationPreferring {
public:
    // Changed from case to case, while the mask below stays fixed and would by itself lead to
    // portrait.
    UIInterfaceOrientation preferred { UIInterfaceOrientation::Portrait };
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskAllButUpsideDown; }
    UIInterfaceOrientation jv_preferredOrientationForWindowRotation() const override { return preferred; }
};

// Adds a key window to the shared fixture. The window starts without a root view controller, which
// the rotation test relies on for its first check.
struct ControllerTest : UIKitCoreTest {
    void SetUp() override
    {
        // The base set-up comes first because it resets the screen and clears the shared
        // application; the window must be made in that fresh state.
        UIKitCoreTest::SetUp();
        window = keyWindow();
    }
    void TearDown() override
    {
        // The controllers leave the window before the base class drains the run loop and resets
        // the globals.
        window->setRootViewController(nullptr);
        UIKitCoreTest::TearDown();
    }
    std::shared_ptr<UIWindow> window;
};

std::shared_ptr<UIViewController> screen() { return std::make_shared<UIViewController>(); }

} // namespace

// A lookup tries the exact class first and falls back to subclasses only when no screen has that
// class. The pop helpers build on the same choice of screen.
TEST_F(ControllerTest, StackLookupPrefersTheExactClass)
{
    auto base = std::make_shared<BaseScreen>();
    auto exact = std::make_shared<DetailScreen>();
    auto nav = UINavigationController::initWithRootViewController(screen());
    window->setRootViewController(nav);
    nav->pushViewController(base, false);
    nav->pushViewController(exact, false);
    // From the bottom the stack is now plain, base, exact, plain: four screens, with a plain one
    // on top so that popping to the detail screen has something to remove.
    nav->pushViewController(screen(), false);
    EXPECT_EQ(jv_viewControllerWithKindOfClass(*nav, "DetailScreen"), exact);
    EXPECT_EQ(jv_viewControllerWithKindOfClass(*nav, "BaseScreen"), base) << "exact class first";
    // The navigation controller itself is not a candidate, only the screens on its stack.
    EXPECT_EQ(jv_viewControllerWithKindOfClass(*nav, "UINavigationController"), nullptr);
    EXPECT_FALSE(jv_canPopToViewControllerWithKindOfClass(*nav, "UITabBarController"));
    // No match gives an empty optional, which a caller can tell apart from a list of popped
    // screens.
    EXPECT_FALSE(jv_popToViewControllerWithKindOfClass(*nav, "UITabBarController", false).has_value());
    EXPECT_EQ(nav->viewControllers().size(), 4u) << "nothing popped";

    auto popped = jv_popToViewControllerWithKindOfClass(*nav, "DetailScreen", false);
    ASSERT_TRUE(popped.has_value());
    // Only the plain screen above the detail screen goes, so the returned list holds one entry.
    EXPECT_EQ(popped->size(), 1u);
    EXPECT_EQ(nav->topViewController(), exact);

    auto subclassOnly = UINavigationController::initWithRootViewController(std::make_shared<DetailScreen>());
    auto lower = subclassOnly->viewControllers().front();
    subclassOnly->pushViewController(std::make_shared<DetailScreen>(), false);
    EXPECT_EQ(jv_viewControllerWithKindOfClass(*subclassOnly, "BaseScreen"), lower) << "two subclass screens: the lower";
    EXPECT_TRUE(jv_canPopToSpecificViewController(*nav, "BaseScreen"));
    // The stack is plain, base, exact at this point. The detail screen on top is also a
    // BaseScreen, yet the pop goes past it to the exact match.
    jv_popToSpecificViewController(*nav, "BaseScreen", false);
    EXPECT_EQ(nav->topViewController(), base);
}

TEST_F(ControllerTest, GoingBackPopsThenDismisses)
{
    auto root = screen();
    window->setRootViewController(root);
    auto modalRoot = screen();
    auto modalNav = UINavigationController::initWithRootViewController(modalRoot);
    modalNav->setModalPresentationStyle(UIModalPresentationStyle::FullScreen);
    root->presentViewController(modalNav, false);
    auto pushed = screen();
    // The presented stack holds two screens, so the first step back has something to pop and the
    // second does not.
    modalNav->pushViewController(pushed, false);

    jv_goBackToPreviousPage(*pushed, false);
    EXPECT_EQ(modalNav->topViewController(), modalRoot) << "popped";
    jv_goBackToPreviousPage(*modalRoot, false);
    // The dismissal is checked only after the manual clock has moved, since nothing advances it
    // otherwise.
    clock->advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr) << "the root of a presented stack dismisses the whole stack";

    auto plain = screen();
    root->presentViewController(plain, false);
    jv_goBackToPreviousPage(*plain, false);
    clock->advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    jv_goBackToPreviousPage(*root, false); // nothing to leave
    EXPECT_EQ(window->rootViewController(), root);
}

// Sets up the deepest mix: a stack three screens high inside a tab controller, with two
// presentations chained on its top screen. Both kinds of nesting must be gone afterwards.
TEST_F(ControllerTest, GoingToTheFirstPageUnwindsEveryPresentationThenPops)
{
    auto home = screen();
    auto nav = UINavigationController::initWithRootViewController(home);
    auto tab = std::make_shared<UITabBarController>();
    tab->setViewControllers({ nav, screen() });
    window->setRootViewController(tab);
    auto deep = screen();
    nav->pushViewController(screen(), false);
    nav->pushViewController(deep, false);
    auto first = screen();
    deep->presentViewController(first, false);
    auto second = screen();
    first->presentViewController(second, false);
    ASSERT_EQ(first->presentedViewController(), second);

    // The call starts from the screen that presents, not from the one on top, so the helper must
    // also clear what lies above its argument.
    jv_goBackToFirstPage(*deep, false);
    clock->advance(2);
    EXPECT_EQ(tab->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "then popped to the root";

    nav->pushViewController(screen(), false);
    // No other tab was selected, so the first one, which holds the stack, is the one that gets
    // popped back from two screens to one.
    jv_goBackToFirstPage(*tab, false);
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "a tab controller sends it to its selected stack";
}

// When a mask allows several orientations the order of choice is portrait, landscape left,
// landscape right, then upside down. For example, upside down together with landscape right gives
// landscape right. An empty mask gives Unknown.
TEST_F(ControllerTest, ThePreferredOrientationFollowsTheSupportedMask)
{
    struct Case {
        unsigned mask;
        UIInterfaceOrientation want;
    } cases[] = {
        { UIInterfaceOrientationMaskAll, UIInterfaceOrientation::Portrait },
        { UIInterfaceOrientationMaskLandscape, UIInterfaceOrientation::LandscapeLeft },
        { UIInterfaceOrientationMaskLandscapeRight, UIInterfaceOrientation::LandscapeRight },
        { UIInterfaceOrientationMaskPortraitUpsideDown | UIInterfaceOrientationMaskLandscapeRight,
            UIInterfaceOrientation::LandscapeRight },
        { UIInterfaceOrientationMaskPortraitUpsideDown, UIInterfaceOrientation::PortraitUpsideDown },
        { 0, UIInterfaceOrientation::Unknown },
    };
    // The screen is never put in a window: the mask alone is enough to work out the preference.
    OrientedScreen oriented;
    for (const auto& c : cases) {
        oriented.mask = c.mask;
        EXPECT_EQ(jv_preferredOrientationForWindowRotation(oriented), c.want) << c.mask;
    }
}

// Closes one gate at a time and reopens it before closing the next, so each expectation rests on a
// single condition. The device's count of orders is never reset in between, which is why it stays
// at 0 until all gates are open.
TEST_F(ControllerTest, RotationAsksTheDeviceOnlyWhenItMust)
{
    auto device = UIDevice::currentDevice();
    auto landscape = std::make_shared<OrientedScreen>();
    landscape->mask = UIInterfaceOrientationMaskLandscape;

    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 0) << "no root view controller in the key window";

    window->setRootViewController(landscape);
    landscape->rotates = false;
    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 0) << "the screen does not autorotate";

    landscape->rotates = true;
    device->setRespondsToSetOrientation(false);
    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 0) << "the device takes no orders";

    device->setRespondsToSetOrientation(true);
    device->setInterfaceOrientation(UIInterfaceOrientation::Unknown);
    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 0) << "the status bar's orientation is unknown";

    // The landscape mask prefers landscape left, which differs from portrait, so this is the first
    // call that has a reason to give an order.
    device->setInterfaceOrientation(UIInterfaceOrientation::Portrait);
    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 1);
    EXPECT_EQ(device->orientation(), UIDeviceOrientation::LandscapeRight) << "interface left is device right: number 4";
    EXPECT_EQ(device->interfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);
    // The interface already stands at landscape left, so repeating the call must not raise the
    // count.
    jv_rotateWindowIfNeed(*landscape);
    EXPECT_EQ(device->setOrientationCount(), 1) << "already there";
}

TEST_F(ControllerTest, APagesOwnPreferenceDecidesOverItsMask)
{
    SelfTurningScreen page;
    // Landscape right comes first because the mask alone would give portrait; only the page's own
    // answer can produce it.
    for (auto want : { UIInterfaceOrientation::LandscapeRight, UIInterfaceOrientation::Portrait }) {
        page.preferred = want;
        EXPECT_EQ(jv_preferredOrientationForWindowRotation(page), want);
    }
}

// The screen that comes on top decides, and a turn is announced only when
// the screen is drawn the other way round: after a page left while still
// full screen, after a page that set the device upright without turning
// the screen back, never under a page that has turned itself already.
TEST_F(ControllerTest, RotationAnnouncesATurnOnlyWhenTheScreenStandsTheOtherWay)
{
    // The same screen in both positions: width and height swap, the origin stays at zero.
    const CGRect upright = CGRect::make(0, 0, 375, 667), onItsSide = CGRect::make(0, 0, 667, 375);
    // In each row, screen and device give the state before the call, and these two may disagree.
    // The counts are kept apart because an order to the device and an announced turn are separate
    // effects: when the device is already upright but the screen is still 667 wide, no order is
    // given and one turn is announced.
    struct Case {
        const char* name;
        CGRect screen;
        UIInterfaceOrientation device;
        UIInterfaceOrientation preferred;
        bool rotates;
        int sets;
        int turns;
        CGRect after;
    } cases[] = {
        { "upright stays upright", upright, UIInterfaceOrientation::Portrait, UIInterfaceOrientation::Portrait, true, 0, 0, upright },
        { "a full-screen page comes on top", upright, UIInterfaceOrientation::Portrait, UIInterfaceOrientation::LandscapeRight,
            true, 1, 1, onItsSide },
        { "back from a page still full screen", onItsSide, UIInterfaceOrientation::LandscapeRight,
            UIInterfaceOrientation::Portrait, true, 1, 1, upright },
        { "back from a page that set the device upright and left the screen turned", onItsSide,
            UIInterfaceOrientation::Portrait, UIInterfaceOrientation::Portrait, true, 0, 1, upright },
        { "the device was turned and the screen was not", upright, UIInterfaceOrientation::LandscapeRight,
            UIInterfaceOrientation::LandscapeRight, true, 0, 1, onItsSide },
        { "a page that turned itself already", onItsSide, UIInterfaceOrientation::LandscapeRight,
            UIInterfaceOrientation::LandscapeRight, true, 0, 0, onItsSide },
        { "a page that may not turn", onItsSide, UIInterfaceOrientation::LandscapeRight, UIInterfaceOrientation::Portrait,
            false, 0, 0, onItsSide },
    };
    auto turner = UIScreenTurner::install();
    auto device = UIDevice::currentDevice();
    int turns = 0;
    auto listener = std::make_shared<int>();
    auto token = NSNotificationCenter::defaultCenter().addObserver(
        listener, UIApplicationDidChangeStatusBarOrientationNotification, [&turns](const NSNotification&) { ++turns; });
    auto page = std::make_shared<SelfTurningScreen>();
    auto oriented = std::make_shared<OrientedScreen>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset starts the order count at zero for each row. The row's orientation is written
        // after it, so that it is the one in force.
        device->reset();
        device->setInterfaceOrientation(c.device);
        UIScreen::mainScreen()->setBounds(c.screen);
        window->setFrame(c.screen);
        // Zeroed after the device and screen are set up, so notifications raised by that
        // preparation do not count towards the row.
        turns = 0;
        std::shared_ptr<UIViewController> top = page;
        page->preferred = c.preferred;
        // The self-turning page has no switch for autorotation, so the row that forbids turning
        // uses the other class. Its portrait mask still asks for a turn, which leaves the ban as
        // the only reason to stay put.
        if (!c.rotates) {
            oriented->rotates = false;
            oriented->mask = UIInterfaceOrientationMaskPortrait;
            top = oriented;
        }
        window->setRootViewController(top);
        jv_rotateWindowIfNeed(*top);
        EXPECT_EQ(device->setOrientationCount(), c.sets);
        EXPECT_EQ(turns, c.turns);
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), c.after);
        EXPECT_EQ(window->frame(), c.after);
        // A page that may not turn leaves the device at landscape right although it prefers
        // portrait, so this check holds only for rotating pages.
        if (c.rotates) {
            EXPECT_EQ(device->interfaceOrientation(), c.preferred);
        }
    }
    // The handler holds a reference to the local counter and the notification centre outlives the
    // test, so a handler left behind would write to a dead variable.
    NSNotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(ControllerTest, SafeTopIsTheBarsBottomOrTheStatusBar)
{
    auto content = screen();
    auto nav = UINavigationController::initWithRootViewController(content);
    window->setRootViewController(nav);
    window->layoutIfNeeded();
    auto bar = nav->navigationBar();
    // Set by hand after the layout pass so the expected number is known: the bar starts at 20 and
    // is 44 high, so its bottom is at 64.
    bar->setFrame(CGRectMake(0, 20, 375, 44));
    EXPECT_EQ(jv_safeTop(*content), 64);

    // A bar that is practically invisible counts as absent even though it is not hidden and keeps
    // its frame.
    bar->setAlpha(0.001);
    EXPECT_EQ(jv_safeTop(*content), 44) << "the status bar of the notch screen";
    // Opaque again, so that the hidden flag alone decides the next answer.
    bar->setAlpha(1);
    bar->setHidden(true);
    EXPECT_EQ(jv_safeTop(*content), 44);

    auto sheet = screen();
    sheet->setModalPresentationStyle(UIModalPresentationStyle::PageSheet);
    content->presentViewController(sheet, false);
    EXPECT_EQ(jv_safeTop(*sheet), 0) << "a page sheet starts at its top";
    sheet->dismissViewControllerAnimated(false);
    clock->advance(1);

    UIScreen::mainScreen()->setSafeAreaInsets({ 20, 0, 0, 0 });
    // The flag may have been cached under the old insets. It must be dropped after the insets
    // change, or the next call could still answer for a notch screen.
    jv_forgetNotchScreen();
    auto loose = screen();
    EXPECT_EQ(jv_safeTop(*loose), 20);
}
