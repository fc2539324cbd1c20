// The Wi-Fi steps' text fields: the text keeps 41 points free on both
// sides for the icon and the button, and each field's icon lights up while
// the field holds text, whether the step set it or the user typed it.

#include <gtest/gtest.h>

#include "features/pairing/flow/JVActivatorTextField.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

TEST(PairingWifiField, TheTextKeeps41PointsFreeOnBothSides)
{
    JVActivatorTextField field;
    const std::pair<CGRect, CGRect> cases[] = {
        { CGRect::make(0, 0, 300, 44), CGRect::make(41, 0, 218, 44) },
        { CGRect::make(10, 5, 120, 24), CGRect::make(51, 5, 38, 24) },
        { CGRect::make(0, 0, 60, 24), CGRect::make(41, 0, 0, 24) },
    };
    for (const auto& [bounds, text] : cases) {
        EXPECT_EQ(field.textRectForBounds(bounds), text);
        EXPECT_EQ(field.placeholderRectForBounds(bounds), text);
        EXPECT_EQ(field.editingRectForBounds(bounds), text);
    }
}

TEST(PairingWifiField, EachIconLightsUpWhileItsFieldHoldsText)
{
    auto clock = ManualClock::install();
    testsupport::ScopedAppResources resources;
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // Allowed, so no location alert covers the fields before a name is set.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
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
    ASSERT_TRUE(name->leftView());
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(name->leftView())->image()) << "the picture is in the bundle";

    step->setSsid("Home");
    EXPECT_EQ(name->leftIcon(), "Activator.bundle/jv_wifi_selected");
    step->setPassword("kalvor-wifi");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_selected");
    step->setPassword("");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_normal");

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("input_wifi_password"));
    ASSERT_TRUE(UITestDriver::typeText("abc"));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(password->text(), "abc");
    EXPECT_EQ(password->leftIcon(), "Activator.bundle/jv_password_selected") << "typed by the user";
    step->removeFromSuperview();
    window.reset();
    NSRunLoop::runUntilIdle();
    UIScreen::mainScreen()->reset();
}
