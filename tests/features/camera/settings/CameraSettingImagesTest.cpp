// The settings' pictures: the lookup in the settings bundle and then by
// plain name, the Wi-Fi switch's network cell (signal picture by level
// and theme, the current network's check, the manual row without a
// signal), and the password page's eye, tapped in a key window.

#include <gtest/gtest.h>

#include "features/camera/settings/JarvoSmartCameraSettingImages.h"
#include "features/camera/settings/JarvoSmartCameraSettingPanelConfig.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiFlowPages.h"
#include "features/camera/settings/wifi/JarvoSmartCameraSwitchWifiItemCell.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/AppResources.h"

namespace {

std::string pixelsOf(const UIImagePtr& image)
{
    if (!image)
        return {};
    auto png = image->pngData();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

class CameraSettingImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset();
    }
    void TearDown() override { JarvoSmartCameraSettingPanelConfig::sharedConfig()->reset(); }
    testsupport::ScopedAppResources resources;
};

} // namespace

TEST_F(CameraSettingImages, TheSettingsBundleComesFirstThenThePlainName)
{
    auto inBundle = ipc_setting_imageNamed("ipc_wifi_green_select");
    ASSERT_TRUE(inBundle);
    EXPECT_EQ(pixelsOf(inBundle), pixelsOf(UIImage::imageNamed("JVCameraSettingModule.bundle/ipc_wifi_green_select")));
    // A picture of another bundle, named by its path, is still found.
    auto elsewhere = ipc_setting_imageNamed("JVCameraUIKit.bundle/jv_camera_plus");
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(pixelsOf(elsewhere), pixelsOf(UIImage::imageNamed("JVCameraUIKit.bundle/jv_camera_plus")));
    EXPECT_FALSE(ipc_setting_imageNamed(""));
    EXPECT_FALSE(ipc_setting_imageNamed("ipc_no_such_picture"));
    // Every picture the settings name is there, in both theme inks where it has two.
    for (const char* name : { "ipc_cell_arrow", "ipc_cell_selected", "ipc_cell_edit_tag", "ipc_wifi_pwd_hidden",
             "ipc_wifi_pwd_show", "ipc_wifi_singal_low", "ipc_wifi_singal_middle", "ipc_wifi_singal_high",
             "ipc_wifi_singal_low_white", "ipc_wifi_singal_middle_white", "ipc_wifi_singal_high_white",
             "ipc_thirdparty_empty", "ipc_preset", "ipc_ring_low", "ipc_ring_high", "ipc_toast_warning" })
        EXPECT_TRUE(ipc_setting_imageNamed(name)) << name;
    EXPECT_NE(pixelsOf(ipc_setting_imageNamed("ipc_wifi_singal_low")), pixelsOf(ipc_setting_imageNamed("ipc_wifi_singal_high")));
}

TEST_F(CameraSettingImages, TheNetworkCellShowsTheSignalByLevelAndThemeAndChecksTheCurrentNetwork)
{
    struct Case {
        std::uint64_t theme;
        std::int64_t signal;
        bool selected, manual;
        const char* picture;
    };
    for (const auto& c : std::vector<Case> { { 1, 39, false, false, "ipc_wifi_singal_low" },
             { 1, 40, true, false, "ipc_wifi_singal_middle" }, { 0, 79, false, false, "ipc_wifi_singal_middle_white" },
             { 0, -60, true, false, "ipc_wifi_singal_high_white" }, { 1, 80, false, true, "ipc_wifi_singal_high" } }) {
        JarvoSmartCameraSettingPanelConfig::sharedConfig()->setTheme(c.theme);
        auto cell = std::make_shared<JarvoSmartCameraSwitchWifiItemCell>();
        cell->setIsSelected(c.selected);
        cell->setIsManual(c.manual);
        JarvoSmartCameraWifiListItemModel network;
        network.ssid = "Office";
        network.signal = c.signal;
        cell->render(network);
        EXPECT_EQ(pixelsOf(cell->signalIcon()->image()), pixelsOf(ipc_setting_imageNamed(c.picture))) << c.signal;
        EXPECT_EQ(cell->signalIcon()->isHidden(), c.manual) << c.signal;
        EXPECT_EQ(cell->statusImgView()->isHidden(), !c.selected) << c.signal;
        EXPECT_EQ(cell->ssidLabel()->text(), "Office");
    }
}

TEST_F(CameraSettingImages, ThePasswordPagesEyeShowsAndHidesThePassword)
{
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    UIScreen::mainScreen()->setSafeAreaInsets({});
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto nav = JVNavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    auto page = std::make_shared<JarvoSmartCameraSwitchWifiPwdViewController>();
    page->setDevId("cam_wifi");
    JarvoSmartCameraWifiListItemModel office;
    office.ssid = "Office";
    page->setTargetWifiInfo(office);
    nav->pushViewController(page, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(page->passwordField());
    EXPECT_TRUE(page->passwordField()->isSecureTextEntry()) << "hidden at first";
    for (bool shown : { true, false, true }) {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("wifi_switch_show_password"));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(page->passwordField()->isSecureTextEntry(), !shown);
        EXPECT_EQ(page->showPwdButton()->isSelected(), shown);
    }
    nav->popToRootViewControllerAnimated(false);
    NSRunLoop::runUntilIdle();
    page.reset();
    window.reset();
    UIScreen::mainScreen()->reset();
}
