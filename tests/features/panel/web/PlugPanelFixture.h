#pragma once
// A web panel's world on the real engine under Xvfb: the device kit's
// channel on a mosquitto on loopback, a signed-in user, a home holding the
// listed devices, and "plug1" simulated (protocol 2.2) and connected, its
// switch off. The test makes and shows its own panel; `run` evaluates a
// script in it and waits for the answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/panel/web/JVH5PanelViewController.h"
#include "platform/foundation/ManualReachabilitySource.h"
#include "platform/foundation/Reachability.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace webtest {

struct PlugPanelTest : alert_test::AlertTest {
    // Call from SetUp after AlertTest::SetUp; fatal failures end the test.
    void startPlugWorld(const std::string& clientId, const std::vector<std::string>& devIds)
    {
        Reachability::setSource(network);
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> devices;
        for (const auto& devId : devIds)
            devices.push_back(devicekit::device(devId));
        cache->updateDeviceList(devices, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, clientId, "plug1"));
        plug = devicekit::simulatedDevice(broker, "plug1", "0123456789abcdef", Value::dict({ { "1", false } }));
        ASSERT_TRUE(plug->start());
        ASSERT_TRUE(eventually([&] { return plug->isReady(); }));
    }

    void TearDown() override
    {
        panel.reset();
        plug.reset();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
        Reachability::setSource(nullptr);
        AlertTest::TearDown();
    }

    Value run(const std::string& script)
    {
        std::optional<Value> result;
        panel->webView()->evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value()); });
        EXPECT_TRUE(eventually([&] { return result.has_value(); })) << script;
        return result.value_or(Value());
    }

    std::shared_ptr<ManualReachabilitySource> network = std::make_shared<ManualReachabilitySource>();
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::unique_ptr<DeviceSimMqttDevice> plug;
    std::shared_ptr<JVH5PanelViewController> panel;
};

} // namespace webtest
