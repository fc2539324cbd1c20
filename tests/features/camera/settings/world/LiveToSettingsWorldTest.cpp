// From the live picture to a setting the camera confirms: the live page's
// more menu opens the settings through the camera module's responder,
// and the hibernate switch stands on only once camsim has reported the
// privacy point back (its lens then covered).

#include "features/camera/live/page/JVCameraViewController.h"
#include "features/camera/module/responder/JarvoSmartCameraPanelResponder.h"
#include "features/camera/panel/JVCameraPanelSDK.h"
#include "features/camera/settings/JarvoSmartCameraSettingManager.h"
#include "features/camera/settings/pages/JarvoSmartCameraSettingViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/camera/settings/world/SettingsWorldFixture.h"
#include "features/camera/settings/JarvoSmartCameraTableViewCell.h"

namespace {

class LiveToSettingsWorldTest : public SettingsWorldFixture {
protected:
    void SetUp() override
    {
        SettingsWorldFixture::SetUp();
        if (HasFatalFailure())
            return;
        JarvoSmartCameraPanelResponder::install();
        // The product's panel, as the demo's cameras name it.
        auto device = JarvoSmartDevice::deviceWithDeviceId(kCamera);
        ASSERT_TRUE(device && device->deviceModel());
        device->deviceModel()->setUiName("commonCamera2");
    }
    void releasePages() override
    {
        live.reset();
        settings.reset();
        JarvoSmartCameraSettingManager::sharedManager()->setDelegate(nullptr);
    }
    // The cell of the row titled `title` on the settings page, once shown.
    std::shared_ptr<JarvoSmartCameraTableViewCell> cellTitled(const std::string& title)
    {
        auto label = UITestDriver::findViewWithText(title);
        for (auto view = label; view; view = view->superview())
            if (auto cell = std::dynamic_pointer_cast<JarvoSmartCameraTableViewCell>(view))
                return cell;
        return nullptr;
    }

    int rowOn(const std::string& title)
    {
        for (const auto& section : settings->datas())
            for (const auto& row : section->rowModels)
                if (row->leftText() == title)
                    if (auto toggle = std::dynamic_pointer_cast<JarvoSmartCameraSwitchRowModel>(row))
                        return toggle->switchOn ? 1 : 0;
        return -1;
    }

    std::shared_ptr<JVCameraViewController> live;
    std::shared_ptr<JarvoSmartCameraSettingViewController> settings;
};

} // namespace

TEST_F(LiveToSettingsWorldTest, TheMoreMenuLeadsToTheSettingsWhereTheCameraConfirmsTheHibernateSwitch)
{
    live = std::dynamic_pointer_cast<JVCameraViewController>(
        JVCameraPanelSDK::sharedInstance()->cameraViewControllerWithDeviceId(kCamera, "commonCamera2"));
    ASSERT_TRUE(live);
    nav->pushViewController(live, false);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more"));
    NSRunLoop::runUntilIdle();
    // The menu drops down from the bar: its item takes a finger once it is in
    // place. A first look at a camera lays the gesture guide over it all; the
    // user taps it away.
    ASSERT_TRUE(until([] {
        if (UITestDriver::findViewWithAccessibilityIdentifier("jarvo_ipc_gesture_guide"))
            (void)UITestDriver::tapViewWithText("Tap anywhere to close");
        return bool(UITestDriver::tapViewWithAccessibilityIdentifier("jarvo_ipc_more_list_setting"));
    }, 10)) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] {
        settings = std::dynamic_pointer_cast<JarvoSmartCameraSettingViewController>(nav->topViewController());
        return settings != nullptr;
    }, 30)) << "the responder pushes the camera's settings";
    EXPECT_EQ(settings->devId(), kCamera);

    const std::string title = jv_localized("ipc_basic_hibernate");
    ASSERT_TRUE(until([&] { return cellTitled(title) != nullptr; }, 20)) << UITestDriver::viewDump();
    EXPECT_FALSE(ptz()["private"].boolValue());
    // Found right before the tap: asking camsim runs the loop, and a report
    // meanwhile reloads the list, which can give the cell another row. A
    // reload between the finger's down and up loses the tap, as it would a
    // user's, who taps again once nothing is on its way to the camera.
    auto cell = cellTitled(title);
    ASSERT_TRUE(cell && cell->switchButton()) << UITestDriver::viewDump();
    EXPECT_FALSE(cell->switchButton()->isOn());
    ASSERT_TRUE(UITestDriver::tapView(*cell->switchButton()));
    int taps = 1;
    ASSERT_TRUE(until([&] {
        if (ptz()["private"].boolValue())
            return true;
        if (settings->dpManager()->pendingCount() == 0 && taps < 5)
            if (auto again = cellTitled(title); again && again->switchButton() && !again->switchButton()->isOn())
                taps += UITestDriver::tapView(*again->switchButton()) ? 1 : 0;
        return false;
    })) << "camsim covers its lens; " << taps << " taps, row " << rowOn(title) << "\n" << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] {
        auto shown = cellTitled(title);
        return shown && shown->switchButton() && shown->switchButton()->isOn();
    }, 20)) << "the switch stands on once the camera reported it; row " << rowOn(title) << ", point "
              << settings->dpManager()->valueForDP("105").toJSON() << "\n" << UITestDriver::viewDump();

    // Woken from elsewhere (another phone writes the point): the row follows
    // the camera's report, and a flip then writes the opposite of it.
    bool woken = false;
    settings->dpManager()->setValue_forDP(false, "105", [&](const Value&) { woken = true; }, [](const NSError&) { });
    ASSERT_TRUE(until([&] { return woken && !ptz()["private"].boolValue(); }));
    ASSERT_TRUE(until([&] {
        auto shown = cellTitled(title);
        return shown && shown->switchButton() && !shown->switchButton()->isOn();
    }, 20)) << "the row follows the camera; row " << rowOn(title);
    auto again = cellTitled(title);
    ASSERT_TRUE(again && again->switchButton());
    ASSERT_TRUE(UITestDriver::tapView(*again->switchButton()));
    ASSERT_TRUE(until([&] { return ptz()["private"].boolValue(); })) << "covered again, not a write of what it has";
}
