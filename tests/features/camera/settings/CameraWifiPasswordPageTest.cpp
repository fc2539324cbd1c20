// The Wi-Fi switch's password page as a user meets it: the chosen
// network's name in the section's text, a row to type a name only for a
// network entered by hand, the connect button enabled only while there is
// a name, what is typed reported as it is typed; and the connection page's
// spinner, turning once the page is on screen.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiInputCell.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIActivityIndicatorView.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

class CameraWifiPasswordPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
    }
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
        nav.reset();
        window.reset();
        UIScreen::mainScreen()->reset();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
    }
    std::shared_ptr<JarvoSmartCameraSwitchWifiPwdViewController> open(std::optional<std::string> network)
    {
        auto page = std::make_shared<JarvoSmartCameraSwitchWifiPwdViewController>();
        page->setDevId("cam_wifi");
        if (network) {
            JarvoSmartCameraWifiListItemModel chosen;
            chosen.ssid = *network;
            page->setTargetWifiInfo(chosen);
        } else {
            page->setIsManual(true);
        }
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        return page;
    }
    testsupport::ScopedAppResources resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVNavigationController> nav;
};

} // namespace

TEST_F(CameraWifiPasswordPage, AChosenNetworkIsNamedAboveItsPasswordAndOnlyThePasswordIsAsked)
{
    auto page = open("Office");
    EXPECT_TRUE(UITestDriver::findViewWithText("Enter the password of Office"));
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera is offline while it switches"));
    EXPECT_TRUE(UITestDriver::findViewWithText("Wi-Fi password"));
    EXPECT_FALSE(UITestDriver::findViewWithText("Wi-Fi name")) << "the name is the chosen network's";
    EXPECT_FALSE(page->nameField());
    EXPECT_EQ(page->sTableView()->numberOfRowsInSection(0), 1);
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    EXPECT_EQ(page->ssidName(), "Office");
    // A tap on the row's label takes the typing too; what is typed is the
    // page's password at once, without leaving the field.
    ASSERT_TRUE(UITestDriver::tapViewWithText("Wi-Fi password"));
    EXPECT_TRUE(page->passwordField()->isFirstResponder());
    ASSERT_TRUE(UITestDriver::typeText("office-pass"));
    EXPECT_EQ(page->passWord(), "office-pass");
}

TEST_F(CameraWifiPasswordPage, ANetworkWithoutANameCannotBeJoinedFromItsRow)
{
    auto page = open("");
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_connect"));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(UITestDriver::findViewWithText("Enter the name and password of the network"))
        << "a disabled button asks nothing";
}

TEST_F(CameraWifiPasswordPage, AHandEnteredNetworkEnablesConnectOnlyWhileItHasAName)
{
    auto page = open(std::nullopt);
    ASSERT_TRUE(page->nameField());
    EXPECT_EQ(page->sTableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(UITestDriver::findViewWithText("Wi-Fi name"));
    EXPECT_TRUE(page->nameCell()->showPwdButton()->isHidden()) << "the name has no eye";
    EXPECT_FALSE(page->nameField()->isSecureTextEntry());
    EXPECT_FALSE(page->passwordCell()->showPwdButton()->isHidden());
    EXPECT_TRUE(page->passwordField()->isSecureTextEntry());
    EXPECT_FALSE(page->confirmButton()->isEnabled());
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_name"));
    ASSERT_TRUE(UITestDriver::typeText("G"));
    EXPECT_EQ(page->ssidName(), "G");
    EXPECT_TRUE(page->confirmButton()->isEnabled());
    ASSERT_TRUE(UITestDriver::deleteBackward());
    EXPECT_EQ(page->ssidName(), "");
    EXPECT_FALSE(page->confirmButton()->isEnabled()) << "the name was taken out again";
    ASSERT_TRUE(UITestDriver::typeText("Garden"));
    // No password: the page asks whether to join an open network.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_connect"));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Enter the password"));
}

TEST_F(CameraWifiPasswordPage, TheConnectionPageSpinsOnceItIsOnScreen)
{
    for (std::uint64_t theme : { 0u, 1u }) {
        SCOPED_TRACE(theme);
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->setTheme(theme);
        auto page = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
        page->setDevId("cam_wifi");
        page->loadViewIfNeeded();
        ASSERT_TRUE(page->indicatorView());
        EXPECT_FALSE(page->indicatorView()->isAnimating());
        EXPECT_EQ(page->indicatorView()->style(),
            theme == 1 ? UIActivityIndicatorViewStyle::Gray : UIActivityIndicatorViewStyle::White);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(page->indicatorView()->isAnimating());
        EXPECT_FALSE(page->indicatorView()->isHidden());
        EXPECT_TRUE(UITestDriver::findViewWithText("The camera is joining the network"));
        nav->popToRootViewControllerAnimated(false);
        NSRunLoop::runUntilIdle();
    }
}

TEST_F(CameraWifiPasswordPage, AFailureReturnsToTheListAndLeavingForPairingDropsTheSwitchPages)
{
    auto list = std::make_shared<JarvoSmartCameraSwitchWifiListViewController>();
    list->setDevId("cam_wifi");
    nav->pushViewController(list, false);
    auto password = open("Office");
    auto connection = std::make_shared<JarvoSmartCameraSwitchWifiConnectionViewController>();
    connection->setDevId("cam_wifi");
    nav->pushViewController(connection, false);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(nav->viewControllers().size(), 4u);
    // The stack the add-device page is pushed onto keeps everything below the switch's last pages.
    connection->removeViewControllersBetweenWifiList();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->viewControllers().back(), list);
    // A failure's only button goes back to the networks.
    nav->pushViewController(password, false);
    nav->pushViewController(connection, false);
    NSRunLoop::runUntilIdle();
    connection->showFailureAlert();
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(UITestDriver::findViewWithText("The camera could not join"));
    ASSERT_TRUE(NSRunLoop::runUntil([] { return bool(UITestDriver::tapViewWithText("OK")); }, 5));
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return nav->viewControllers().back() == list; }, 5));
}

TEST_F(CameraWifiPasswordPage, AConfirmedEmptyPasswordIsSentWhateverTheNamesLength)
{
    // A camera not in the home: the request fails at once, the page still goes on to wait.
    auto helper = JarvoSmartCameraSwitchWifiHelper::make("not-in-the-home");
    struct Case {
        std::string name;
        const char* button;
        bool sent;
    };
    for (const auto& c : std::vector<Case> { { std::string(33, 'n'), "OK", true }, { std::string(32, 'n'), "OK", true },
             { std::string(33, 'n'), "Back", false } }) {
        SCOPED_TRACE(std::to_string(c.name.size()) + " " + c.button);
        auto page = open(std::nullopt);
        page->setWifiHelper(helper);
        ASSERT_TRUE(NSRunLoop::runUntil([] { return bool(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_name")); }, 5));
        ASSERT_TRUE(UITestDriver::typeText(c.name));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_connect"));
        NSRunLoop::runUntilIdle();
        ASSERT_TRUE(UITestDriver::findViewWithText("Enter the password"));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return bool(UITestDriver::tapViewWithText(c.button)); }, 5));
        NSRunLoop::runUntil([&] { return nav->viewControllers().size() > 2; }, c.sent ? 5 : 0.2);
        auto connection = std::dynamic_pointer_cast<JarvoSmartCameraSwitchWifiConnectionViewController>(nav->viewControllers().back());
        EXPECT_EQ(bool(connection), c.sent);
        EXPECT_FALSE(UITestDriver::findViewWithText("The network name may have at most 32 characters")) << "no length is checked once confirmed";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        // A fresh stack for the next case; this one may still be animating the push.
        nav->popToRootViewControllerAnimated(false);
        nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        NSRunLoop::runUntilIdle();
    }
}
