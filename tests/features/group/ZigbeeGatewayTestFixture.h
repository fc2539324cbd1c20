/*
 * Builds its world in layers, each resting on the one before: cloud records, the app's home cache,
 * a broker with the app's channel, the gateways that log in to it, and last the modules and the
 * window. TearDown takes the page away first, then the gateways, the channel and the modules. A
 * derived fixture calls this SetUp before its own steps, opens its page over `root`, picks rows
 * with tapRow() and waits with answered(), which runs the main loop so that the gateway's replies
 * can reach the page.
 */
#pragma once
// A home with two Zigbee gateways on the local cloud: "gw-1" with three
// bulbs behind it (node ids 1a, 1b, 1c) played by a simulated gateway on a
// test broker, "gw-2" with none; the app's channel listens to both. The
// group module and the panel service are registered; the page under test
// is presented over `root`. Used by the gateway group pages' tests.

#include <gtest/gtest.h>

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace zigbeetest {

constexpr const char* kHub = "gw-1";
constexpr const char* kOtherHub = "gw-2";

class ZigbeeGatewayTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        addCloudDevice(kHub, "gw.p", true);
        addCloudDevice(kOtherHub, "gw.p", true);
        // Node "1a" becomes device "sub-1a" with the hub as its parent; startGateway() builds the
        // same ids, and the two must agree.
        for (const char* node : { "1a", "1b", "1c" })
            addCloudDevice(std::string("sub-") + node, "bulb.p", true,
                Value::dict({ { "parentId", kHub }, { "nodeId", node }, { "deviceType", 10 } }));
        for (const char* id : { kHub, kOtherHub, "sub-1a", "sub-1b", "sub-1c" })
            sync(id);
        // The cache must have taken in the synced devices before the channel below is built on it.
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_zigbee", kOtherHub));
        // The login above names the other gateway, so this one is waited for separately before its
        // simulation starts.
        ASSERT_TRUE(eventually([&] { return !channel->devInfoForKey(kHub).isNil(); }));
        gateway = startGateway(kHub, { "1a", "1b", "1c" });
        other = startGateway(kOtherHub, {});

        // The reset comes before the registrations because it clears them.
        JVModuleManager::resetFramework();
        JVModule::registService(JVPanelProtocolImpl::kClassName, JVPanelProtocol::kProtocolName);
        JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }
    // Also runs when an ASSERT has cut SetUp short, hence the checks on `root` and `channel`.
    void TearDown() override
    {
        if (root && root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        gateway.reset();
        other.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        JVModuleManager::resetFramework();
        HomeScreenCloudTest::TearDown();
    }

    // A gateway without nodes is allowed. One that doesn't come up is recorded as a failure but
    // still returned, since a function with a result can't use ASSERT.
    std::unique_ptr<DeviceSimMqttDevice> startGateway(const std::string& id, std::vector<std::string> nodes)
    {
        DeviceSimProfile profile;
        profile.gwId = id;
        profile.localKey = kKey;
        profile.pv = 2.2;
        for (const auto& node : nodes)
            profile.subDevices.push_back({ "sub-" + node, node, Value::dict({ { "1", false } }) });
        auto options = deviceSimOptions(broker);
        auto sim = std::make_unique<DeviceSimMqttDevice>(profile, options);
        EXPECT_TRUE(sim->start());
        EXPECT_TRUE(eventually([&] { return sim->isReady(); }));
        return sim;
    }

    // Waits up to 30 s and settles in either case; the caller has to check the result.
    bool answered(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil(done, 30.0);
        settle();
        return ok;
    }

    // Taps the online row of `devId` on a page listing `onlineDevices()`.
    template<class Page> void tapRow(Page& page, const std::string& devId)
    {
        // The position in the online list is taken as the row in section 0, so a page must show
        // its online devices there, in that order.
        for (long i = 0; i < long(page.onlineDevices().size()); ++i)
            if (page.onlineDevices()[std::size_t(i)].devId == devId) {
                auto cell = page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(i, 0));
                ASSERT_TRUE(cell);
                ASSERT_TRUE(UITestDriver::tapView(*cell));
                return;
            }
        ADD_FAILURE() << devId << " is not an online row";
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> gateway, other;
    std::shared_ptr<UIViewController> root;
};

} // namespace zigbeetest
