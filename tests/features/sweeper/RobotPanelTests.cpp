#include "tests/features/panel/script/PanelModuleFixture.h"

#include <filesystem>

#include "features/panel/script/JVRCTPreloadBridge.h"
#include "features/sweeper/laser/JVRCTLaserManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIControl.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tools/cloud/CloudRobotDemo.h"

namespace {

namespace fs = std::filesystem;

// The demo robot's panel (tools/cloud/bundles/demorobot_1.0.0) on the
// panel kit's fake devices: what it shows of the robot's reports and what
// its buttons send.
class RobotPanelTest : public PanelModuleFixture {
protected:
    void SetUp() override
    {
        PanelModuleFixture::SetUp();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app/bundle").string()));
        auto robot = kit->addDevice(CloudRobotDemo::kRobot);
        robot->setName(CloudRobotDemo::kName);
        robot->setDps(Value::dict({ { "1", false }, { "5", "standby" }, { "6", 0 }, { "8", 100 } }));
        robot->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(CloudRobotDemo::schema()));
    }
    void TearDown() override
    {
        JVRCTPreloadBridge::clearWarmBridge();
        PanelModuleFixture::TearDown();
        NSBundle::setMainBundle(nullptr);
    }

    void openRobot()
    {
        fs::path folder = dir.path() / "panel" / "robot_1.0_biz";
        fs::create_directories(folder);
        fs::copy_file(testsupport::sourceDir() / "tools/cloud/bundles/demorobot_1.0.0/files/ios.busi.jsbundle",
            folder / "main.jsbundle", fs::copy_options::overwrite_existing);
        auto preload = JVRCTPreloadBridge::getPreloadBaseJsBridge();
        bridge = preload;
        preload->loadBizBundleURL("file://" + (folder / "main.jsbundle").string());
        context = std::make_shared<JVRCTPanelContext>();
        context->setDevId(CloudRobotDemo::kRobot);
        context->setGwId(CloudRobotDemo::kRobot);
        Value props = Value::dict({ { "devInfo", JVRCTPanelManager::getDevInfoFromDeviceModel(kit->devices[CloudRobotDemo::kRobot]) } });
        root = ScriptRootView::make(bridge, "JVRCTApp", props);
        root->setFrame(CGRect::make(0, 0, 375, 667));
        bridge->setRootView(root);
        context->setRootView(root);
        bridge->setJv_panelContext(context);
        bridge->waitForIdle();
        NSRunLoop::runUntilIdle();
        bridge->waitForIdle();
    }

    std::string textOf(const char* id)
    {
        auto label = std::dynamic_pointer_cast<UILabel>(root->viewWithAccessibilityIdentifier(id));
        return label ? label->text() : "<none>";
    }

    void tap(const char* id)
    {
        auto control = std::dynamic_pointer_cast<UIControl>(root->viewWithAccessibilityIdentifier(id));
        ASSERT_TRUE(control) << id;
        control->sendActionsForControlEvents(UIControlEventTouchUpInside);
        bridge->waitForIdle();
    }
};

TEST_F(RobotPanelTest, ItShowsTheRobotAsReportedAndItsButtonsSendTheirPoints)
{
    openRobot();
    ASSERT_TRUE(root->hasContent());
    EXPECT_EQ(textOf("robot_name"), "Hallway robot");
    EXPECT_EQ(textOf("robot_state"), "Ready");
    EXPECT_EQ(textOf("robot_battery"), "Battery 100 %");
    EXPECT_EQ(textOf("robot_area"), "Cleaned 0 m²");
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*root, 1), "tests/features/sweeper/reference",
        "robot_panel_ready"));

    struct Press {
        const char* button;
        Value dps;
    };
    const Press presses[] = {
        { "robot_start", Value::dict({ { "1", true } }) },
        { "robot_pause", Value::dict({ { "2", true } }) },
        { "robot_dock", Value::dict({ { "3", true } }) },
    };
    for (const auto& press : presses) {
        std::size_t before = kit->callsOf("publishDps").size();
        ASSERT_NO_FATAL_FAILURE(tap(press.button));
        auto sends = kit->callsOf("publishDps");
        ASSERT_EQ(sends.size(), before + 1) << press.button;
        EXPECT_EQ(sends.back()["dps"], press.dps) << press.button;
    }
    // Nothing changes until the robot reports.
    EXPECT_EQ(textOf("robot_state"), "Ready");
    context->eventDispatcher("dpDataChange", Value::dict({ { "5", "cleaning" }, { "6", 72 }, { "8", 93 } }));
    bridge->waitForIdle();
    EXPECT_EQ(textOf("robot_state"), "Cleaning");
    EXPECT_EQ(textOf("robot_area"), "Cleaned 7 m²");
    EXPECT_EQ(textOf("robot_battery"), "Battery 93 %");
    // The area comes in tenths of a square metre: under one, a spot's, reads in tenths.
    struct Area {
        Value tenths;
        const char* shown;
    } areas[] = {
        { Value(0), "Cleaned 0 m²" }, { Value(3), "Cleaned 0.3 m²" }, { Value(9), "Cleaned 0.9 m²" },
        { Value(10), "Cleaned 1 m²" }, { Value(19), "Cleaned 1 m²" }, { Value(1234), "Cleaned 123 m²" },
    };
    for (const auto& area : areas) {
        context->eventDispatcher("dpDataChange", Value::dict({ { "6", area.tenths } }));
        bridge->waitForIdle();
        EXPECT_EQ(textOf("robot_area"), area.shown) << area.tenths.toJSON();
    }
    // A line saying what the run cleans comes and goes without moving the buttons.
    auto startTop = [&] {
        auto start = root->viewWithAccessibilityIdentifier("robot_start");
        return start ? start->convertPoint_toView({ 0, 0 }, root.get()).y : -1.0;
    };
    double before = startTop();
    context->eventDispatcher("dpDataChange", Value::dict({ { "21", R"(["Kitchen"])" } }));
    bridge->waitForIdle();
    root->layoutIfNeeded();
    EXPECT_EQ(textOf("robot_task"), "Cleaning Kitchen");
    EXPECT_EQ(startTop(), before);
    context->eventDispatcher("dpDataChange", Value::dict({ { "5", "standby" }, { "21", "" } }));
    bridge->waitForIdle();
    root->layoutIfNeeded();
    EXPECT_EQ(startTop(), before);
    // A map notice without the store's credentials says so instead of a map.
    bridge->moduleOfType<JVRCTLaserManager>()->noticeReceived(CloudRobotDemo::kRobot,
        Value::dict({ { "mapId", "1" }, { "mapType", 0 }, { "mapPath", "/demo-robot-0001/layout/lay.bin" } }));
    bridge->waitForIdle();
    EXPECT_EQ(textOf("robot_problem"), "The map cannot be loaded now");
    EXPECT_EQ(textOf("robot_map"), "<none>");
    EXPECT_TRUE(fatals.empty());
}

} // namespace
