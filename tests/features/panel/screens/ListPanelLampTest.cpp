// The list panel against a simulated lamp: the switch goes out through the
// device kit's publisher over mosquitto (TLS on loopback), the lamp reports
// back, and the row follows the report.
#include <gtest/gtest.h>

#include "features/panel/screens/JVCommonPanelViewController.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";

struct ListPanelLampTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ devicekit::device("lamp1") }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);

        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_panel", "lamp1"));

        lamp = devicekit::simulatedDevice(broker, "lamp1", kKey, Value::dict({ { "1", false } }));
        ASSERT_TRUE(lamp->start());
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); }));
    }

    void TearDown() override
    {
        lamp.reset();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
        AlertTest::TearDown();
    }

    std::shared_ptr<UISwitch> powerSwitch(JVCommonPanelViewController& panel)
    {
        for (const auto& cell : panel.tableView()->visibleCells())
            if (cell->reuseIdentifier() == "CellBool")
                for (const auto& v : cell->contentView()->subviews().front()->subviews())
                    if (auto s = std::dynamic_pointer_cast<UISwitch>(v))
                        return s;
        return nullptr;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::unique_ptr<DeviceSimMqttDevice> lamp;
};

TEST_F(ListPanelLampTest, TheSwitchTurnsTheLampOnAndTheRowFollowsItsReport)
{
    auto panel = std::make_shared<JVCommonPanelViewController>();
    panel->setDevice(cache->getDeviceInfoWithDevId("lamp1"));
    auto nav = std::make_shared<UINavigationController>();
    nav->pushViewController(panel, false);
    window->setRootViewController(nav);
    settle();

    auto power = powerSwitch(*panel);
    ASSERT_TRUE(power);
    EXPECT_FALSE(power->isOn());
    ASSERT_TRUE(UITestDriver::tapView(*power));
    ASSERT_TRUE(eventually([&] { return !lamp->commands().empty(); }));
    EXPECT_EQ(lamp->commands().front().protocol, 5);
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        return cache->getDeviceInfoWithDevId("lamp1")->dps()["1"] == Value(true);
    }));
    EXPECT_EQ(lamp->dps()["1"], Value(true));

    // Switched off at the lamp itself: the report reloads the list.
    ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] {
        NSRunLoop::runUntilIdle();
        auto row = powerSwitch(*panel);
        return row && !row->isOn();
    }));
    EXPECT_EQ(lamp->commands().size(), 1u) << "a reload publishes nothing";
}

} // namespace
