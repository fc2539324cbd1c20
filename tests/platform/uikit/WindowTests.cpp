/*
 * Checks the defaults a screen passes to its windows, then how several windows share it: their
 * order, which one takes a touch, and which one holds the keyboard focus. Screen and window list
 * are global state, so the tests reset the screen first and depend on no window being visible at
 * the start. The window test is one running sequence in which each step builds on the windows
 * shown or hidden before it.
 */
#include <gtest/gtest.h>

#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/platform/uikit/GeometryPrinters.h"

TEST(UIScreen, DefaultsAreANotchedPhoneAndCanBeChanged)
{
    auto screen = UIScreen::mainScreen();
    screen->reset();
    EXPECT_EQ(screen->bounds(), CGRectMake(0, 0, 375, 812));
    EXPECT_EQ(screen->scale(), 3);
    EXPECT_EQ(screen->safeAreaInsets(), (UIEdgeInsets { 44, 0, 34, 0 }));
    screen->setBounds(CGRectMake(0, 0, 320, 568));
    screen->setSafeAreaInsets({ 20, 0, 0, 0 });
    // Made after the screen was changed, since the window takes its frame and insets from the
    // screen's current values.
    auto window = std::make_shared<UIWindow>();
    EXPECT_EQ(window->frame(), CGRectMake(0, 0, 320, 568)) << "new windows cover the screen";
    EXPECT_EQ(window->safeAreaInsets(), (UIEdgeInsets { 20, 0, 0, 0 }));
    // The main screen is shared by the whole process, so the small size must not reach later
    // tests.
    screen->reset();
}

TEST(UIWindow, LevelsOrderWindowsAndTheKeyWindowHoldsTheFocus)
{
    UIScreen::mainScreen()->reset();
    auto main = std::make_shared<UIWindow>();
    // Covers x 40 to 335 and y 300 to 500, so (100, 350) falls inside it and (10, 10) reaches only
    // the windows behind.
    auto alert = std::make_shared<UIWindow>(CGRectMake(40, 300, 295, 200));
    alert->setWindowLevel(UIWindowLevelAlert);
    auto hiddenWindow = std::make_shared<UIWindow>();
    EXPECT_TRUE(UIWindow::windows().empty()) << "windows start hidden";

    // The alert is shown first on purpose: were order decided by showing alone, main would end up
    // in front.
    alert->makeKeyAndVisible();
    main->makeKeyAndVisible();
    auto windows = UIWindow::windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0], main);
    EXPECT_EQ(windows[1], alert) << "the alert level stays in front";
    EXPECT_EQ(UIWindow::keyWindow(), main);
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_FALSE(alert->isKeyWindow());

    EXPECT_EQ(UIWindow::windowAtPoint({ 100, 350 }), alert);
    EXPECT_EQ(UIWindow::windowAtPoint({ 10, 10 }), main);
    alert->setUserInteractionEnabled(false);
    EXPECT_EQ(UIWindow::windowAtPoint({ 100, 350 }), main) << "touches pass a window that takes none";

    // One made before the key window showed, shown now, comes in front of its level.
    hiddenWindow->setHidden(false);
    windows = UIWindow::windows();
    ASSERT_EQ(windows.size(), 3u);
    // The list runs from back to front: main, then the window just shown at the same level, then
    // the alert.
    EXPECT_EQ(windows[1], hiddenWindow);
    EXPECT_EQ(windows[2], alert);
    EXPECT_EQ(UIWindow::windowAtPoint({ 10, 10 }), hiddenWindow);
    EXPECT_EQ(UIWindow::keyWindow(), main) << "showing a window leaves the key window as it is";
    hiddenWindow->setHidden(true);
    EXPECT_EQ(UIWindow::windowAtPoint({ 10, 10 }), main);

    // The first responder lives in its window; typing goes to the key window's.
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 100, 30));
    main->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(main->firstResponder(), field.get());
    ASSERT_TRUE(UITestDriver::typeText("hi"));
    EXPECT_EQ(field->text(), "hi");
    field->removeFromSuperview();
    EXPECT_EQ(main->firstResponder(), nullptr) << "leaving the window resigns";
    // The list holds shared pointers, so it has to be emptied before main.reset() can release the
    // last owner. The alert is still showing, yet it does not become key in main's place.
    windows.clear();
    main.reset();
    EXPECT_EQ(UIWindow::keyWindow(), nullptr) << "a window that is gone is no longer key";
}
