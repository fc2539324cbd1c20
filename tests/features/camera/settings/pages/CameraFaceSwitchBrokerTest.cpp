// The face page's recognition switch through mosquitto with camsim as the
// camera: each tap writes point 186, the camera keeps it, and the switch
// shows what the camera reported.

#include <gtest/gtest.h>

#include "tests/features/camera/settings/pages/CameraSettingBrokerWorld.h"

#include "features/camera/face/screens/JVAIFaceViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/testing/UITestDriver.h"

namespace {

using namespace camerasettingworld;

class CameraFaceSwitchBroker : public CameraSettingBrokerWorld {
protected:
    Value extraSchema() override
    {
        Value schema = Value::array();
        addSchemaPoint(schema, 186, "face_recognition_switch", Value::dict({ { "type", "bool" } }));
        return schema;
    }
    Value extraPoints() override { return Value::dict({ { "186", false } }); }

    std::shared_ptr<JVAIFaceViewController> openFace()
    {
        auto page = std::make_shared<JVAIFaceViewController>();
        page->setDevId(kCamera);
        nav->pushViewController(page, false);
        NSRunLoop::runUntilIdle();
        return page;
    }
    Value keptByCamera() { return camsim->control(kCamera, Value::dict())["dps"]["186"]; }
};

} // namespace

TEST_F(CameraFaceSwitchBroker, EachTapIsWrittenToTheCameraAndShownOnItsReport)
{
    auto page = openFace();
    ASSERT_TRUE(page->frSwitch());
    EXPECT_FALSE(page->frSwitch()->isOn());
    for (bool on : { true, false, true }) {
        // This world has no cloud: the page's failed loads raise the network
        // alert, which the user closes; the last write's HUD fades first.
        ASSERT_TRUE(arrives([&] {
            if (UITestDriver::findViewWithAccessibilityIdentifier("alert_0"))
                (void)UITestDriver::tapViewWithText(jv_localized("OK"));
            return bool(UITestDriver::tapView(*page->frSwitch()));
        })) << on;
        ASSERT_TRUE(arrives([&] { return keptByCamera() == Value(on); })) << "the camera keeps " << on;
        ASSERT_TRUE(arrives([&] { return page->isFrSwitchOn() == on; })) << on;
        EXPECT_EQ(page->frSwitch()->isOn(), on);
        EXPECT_TRUE(jv_bool(dp->valueForDP("186")) == on) << "the app's copy follows the report";
    }
}
