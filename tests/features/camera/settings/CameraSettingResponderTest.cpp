// The camera module's responder is the settings' way out: once installed
// it is the setting manager's delegate, answers every operation but the
// camera-info page, and hands out the manager's screens and themes.

#include <gtest/gtest.h>

#include "features/camera/module/responder/JarvoSmartCameraPanelResponder.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"

TEST(CameraSettingResponder, TheInstalledResponderAnswersTheSettingsDelegate)
{
    JarvoSmartCameraPanelResponder::install();
    auto manager = JarvoSmartCameraSettingManager::sharedManager();
    auto delegate = manager->delegate();
    ASSERT_TRUE(delegate);
    EXPECT_EQ(delegate.get(), static_cast<JarvoSmartCameraSettingDelegate*>(JarvoSmartCameraPanelResponder::sharedResponder().get()));
    using Op = JarvoSmartCameraSettingOperation;
    for (Op op : { Op::Screenshot, Op::ValueAddedService, Op::ValueAddedOrderService, Op::SmartScene, Op::Feedback,
             Op::ShareDevice, Op::AddToDesktop, Op::DpAlarm, Op::CouldChangeAudioTalkMode, Op::EchoPanel, Op::H5Panel,
             Op::CheckOTA, Op::MultiPlay })
        EXPECT_TRUE(delegate->respondsTo(op)) << int(op);
    EXPECT_FALSE(delegate->respondsTo(Op::CameraInfo));
    // A device the home does not hold: no screen, and the classic theme.
    auto& screens = JarvoSmartCameraPanelResponder::sharedResponder()->settingScreens();
    ASSERT_TRUE(screens.settings);
    EXPECT_FALSE(screens.settings("no-such-camera"));
    ASSERT_TRUE(screens.panelTheme);
    auto model = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "cam-x" }, { "uiName", "commonCamera2" } }));
    EXPECT_EQ(screens.panelTheme(model), 0);
    EXPECT_EQ(screens.panelTheme(nullptr), 1);
    manager->setDelegate(nullptr);
}
