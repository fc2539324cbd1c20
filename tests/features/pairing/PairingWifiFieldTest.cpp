// The Wi-Fi steps' text fields: the text keeps 41 points free on both
// sides for the icon and the button, and each field's icon lights up while
// the field holds text, whether the step set it or the user typed it.

#include <gtest/gtest.h>

#include "features/pairing/flow/JVActivatorTextField.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "features/pairing/flow/JVPairingStepViews.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"

TEST(PairingWifiField, TheTextKeeps41PointsFreeOnBothSides)
{
    JVActivatorTextField field;
    // The width loses 41 on each side: 300 - 82 = 218, and 120 - 82 = 38 with x moved from 10 to
    // 51. At 60 the sum would be -22; the width stops at 0 instead of going negative, and x is
    // still 41.
    const std::pair<CGRect, CGRect> cases[] = {
        { CGRect::make(0, 0, 300, 44), CGRect::make(41, 0, 218, 44) },
        { CGRect::make(10, 5, 120, 24), CGRect::make(51, 5, 38, 24) },
        { CGRect::make(0, 0, 60, 24), CGRect::make(41, 0, 0, 24) },
    };
    for (const auto& [bounds, text] : cases) {
        // All three rectangles have to agree, or the text would jump sideways when the hint gives
        // way to it or when editing starts.
        EXPECT_EQ(field.textRectForBounds(bounds), text);
        EXPECT_EQ(field.placeholderRectForBounds(bounds), text);
        EXPECT_EQ(field.editingRectForBounds(bounds), text);
    }
}

TEST(PairingWifiField, EachIconLightsUpWhileItsFieldHoldsText)
{
    auto clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    // The main screen is shared by the whole process, so it is reset before the test sets its size
    // and again at the end.
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // Allowed, so no location alert covers the fields before a name is set.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    // The authorization status is static, so it is put back by a destructor, which also runs when
    // an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    auto step = JVAActivatorNewWiFiPdView::make();
    step->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(step);
    NSRunLoop::runUntilIdle();
    auto name = step->wifiNameField();
    auto password = step->passwordField();
    EXPECT_EQ(name->leftIcon(), "Activator.bundle/jv_wifi_normal");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_normal");
    // Stops here when there is no icon view, as the next line goes through the pointer.
    ASSERT_TRUE(name->leftView());
    // The icon's name alone would still match if the picture could not be loaded, so the image
    // itself is checked as well.
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(name->leftView())->image()) << "the picture is in the bundle";

    // From here the texts come through the step's setters, with no typing involved; the icon has
    // to follow them too.
    step->setSsid("Home");
    EXPECT_EQ(name->leftIcon(), "Activator.bundle/jv_wifi_selected");
    step->setPassword("kalvor-wifi");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_selected");
    // Emptying the field turns the icon back, so it follows what the field holds now and does not
    // stay lit. It also leaves the field empty for the typing below.
    step->setPassword("");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_normal");

    // The tap puts the cursor in the password field, which is where typeText then writes.
    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("input_wifi_password");
    // The streamed error and view dump are evaluated only when the assertion fails.
    ASSERT_TRUE(tapped) << tapped.error().message() << UITestDriver::viewDump();
    ASSERT_TRUE(UITestDriver::typeText("abc"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(password->text(), "abc");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_selected") << "typed by the user";
    step->removeFromSuperview();
    window.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}

// A password past the limit is cut there and the user told the limit, by
// both Wi-Fi steps, in each language's own words: the number goes into the
// translation as text, so a translation cannot steer a format.
TEST(PairingWifiField, APasswordPastTheLimitIsCutAndTheLimitNamed)
{
    auto clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    // Puts the shared status back however the test ends, early returns by ASSERT included.
    struct Restore {
        ~Restore() { CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined); }
    } restore;
    const std::string told = "The Wi-Fi password can have at most 58 characters";

    auto older = JVAActivatorWiFiPasswordView::make();
    older->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(older);
    NSRunLoop::runUntilIdle();
    auto tapped = UITestDriver::tapViewWithAccessibilityIdentifier("input_wifi_password");
    ASSERT_TRUE(tapped) << tapped.error().message() << UITestDriver::viewDump();
    // 59 letters, one more than the limit of 58, which is the smallest input that has to be cut.
    ASSERT_TRUE(UITestDriver::typeText(std::string(59, 'k')));
    NSRunLoop::runUntilIdle();
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(field);
    // Every letter is the same, so this shows how many were kept, not which one was dropped.
    EXPECT_EQ(field->text(), std::string(58, 'k'));
    EXPECT_TRUE(UITestDriver::findViewWithText(told)) << UITestDriver::viewDump();
    older->removeFromSuperview();
    // Both steps tell the limit in the same sentence. The older step is removed and the clock
    // moved on first, so that a message left from it cannot satisfy the check on the newer one.
    clock->advance(5);
    NSRunLoop::runUntilIdle();

    auto newer = JVAActivatorNewWiFiPdView::make();
    newer->setFrame(CGRect::make(0, 64, 375, 603));
    window->addSubview(newer);
    // Called directly with the limit, so this half covers the newer step's message and not the
    // cutting of its text.
    newer->showMaxPasswordLengthAlertView(58);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText(told)) << UITestDriver::viewDump();
    // The alert is closed and the clock moved on so that its removal can finish before the step
    // and the window go.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    newer->removeFromSuperview();
    window.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}
