// A gateway's script panel pairs new sub-devices through the real pairing
// kit: the panel's call opens the simulated Zigbee gateway over mosquitto,
// its waiting node activates with the local cloud, and the panel hears the
// new device as "activatorDidReceiveDevice".
#include <gtest/gtest.h>

#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "features/panel/script/JVRCTPanelManager.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/device/Service/JVDeviceKitCloud.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "tests/features/panel/script/CloudLampPanelFixture.h"
#include "tests/features/panel/script/PanelRecorderBridge.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/devicesim/DeviceSimZigbeeGateway.h"

namespace {

// Pairs a Zigbee node through lamp1's panel with a broker, a simulated gateway and the local cloud
// running together. SetUp() starts the broker before connecting the app's channel, builds the
// gateway without starting it, and opens the panel last. The script keeps two logs: heard for
// device events and answered for direct callbacks. Tests start the gateway, wait until it is
// ready, make the pairing call, then move the fixture's clock to reach events and the time-out.
class PanelSubDevicePairingTest : public CloudLampPanelFixture {
protected:
    static constexpr const char* kNodeProduct = "demo.zbulb";

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        usePanelApp();
        // The activator is a shared instance, so a run left by an earlier test is dropped here,
        // and TearDown() does the same for the next.
        JarvoSmartActivator::sharedInstance()->reset();
        ASSERT_NO_FATAL_FAILURE(
            putLamp({ "uid-gateway", "Hall gateway", "demo.lamp", "demolamp", "tools/cloud/bundles/demolamp_1.0.0" }));
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", kNodeProduct }, { "name", "Zigbee bulb" } })));
        // Another gateway of the same home, which the panel may not open.
        ASSERT_TRUE(cloud->store().putDevice(CloudDevice { "gw-other", homeId, "Other gateway", "demo.lamp", kLampKey, true,
            Value::dict() }));

        // The device kit's cloud, for what the gateway announces on MQTT.
        JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_panel_subdevices", "lamp1"));
        caFile = folder.path() / "ca.pem";
        // The simulated gateway is given a path to the certificate, not its text, so the file has
        // to be written before the gateway is built.
        testsupport::writeFile(caFile, cloud->caCertificatePem());
        gateway = devicekit::simulatedZigbeeGateway(broker, "lamp1", kLampKey,
            DeviceSimZigbeeGateway::Cloud { cloud->apiHost(), "127.0.0.1", cloud->port(), caFile.string() });

        JVRCTPanelDeviceKit::setShared(std::make_shared<JVRCTPanelDeviceKitImpl>());
        ScriptRuntime::setFatalErrorHandler([this](const NSError& e, const std::string&) { fatals.push_back(e); });
        panel = PanelRecorderBridge::open(folder.path(), "lamp1");
        // Each event becomes [devId, parentId, error code], with null for what is absent: a joined
        // node gives ["jvzsub0001", "lamp1", null], a time-out [null, null, 1512].
        panel.run(R"JS(
            var heard = [];
            var answered = [];
            DeviceEventEmitter.addListener('activatorDidReceiveDevice', function (body) {
                heard.push([body.data.devId || null, body.data.parentId || null, body.error ? body.error.code : null]);
            });
            var ok = function () { answered.push('ok'); };
            var err = function (e) { answered.push(e.code); };
        )JS");
    }

    void TearDown() override
    {
        panel.close();
        JarvoSmartActivator::sharedInstance()->reset();
        // SetUp() can stop at a failed assertion before the gateway is built, and TearDown() still
        // runs then.
        if (gateway)
            gateway->stop();
        gateway.reset();
        JVMessageHandleService::sharedInstance()->setCloud(nullptr);
        ScriptRuntime::setFatalErrorHandler(nullptr);
        CloudLampPanelFixture::TearDown();
    }

    bool hearsEvents(std::size_t count)
    {
        // The wait ends at count events or more, so tests that need an exact number compare heard
        // or its length themselves.
        return testsupport::waitMovingClock(*clock,
            [&] { return panel.probe("heard.length").intValue() >= std::int64_t(count); });
    }

    testsupport::TempDir folder;
    std::filesystem::path caFile;
    PanelRecorderBridge panel;
    std::unique_ptr<DeviceSimZigbeeGateway> gateway;
    std::vector<NSError> fatals;
};

TEST_F(PanelSubDevicePairingTest, ANodeJoiningThePanelsGatewayReachesThePanel)
{
    ASSERT_TRUE(CloudPairingCalls::manufacture(*cloud, "zsub0001", kNodeProduct));
    // The node is set waiting before the gateway starts; its serial zsub0001 turns up as device id
    // jvzsub0001 in the checks below.
    gateway->addWaiting("zsub0001", "1a");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));

    panel.run("M.activeSubDeviceWithGwId('lamp1', ok, err)");
    ASSERT_TRUE(hearsEvents(1)) << panel.probe("heard").toJSON();
    EXPECT_EQ(panel.probe("heard[0]"), *Value::fromJSON(R"(["jvzsub0001", "lamp1", null])"));
    EXPECT_EQ(gateway->joined(), std::vector<std::string> { "jvzsub0001" });
    EXPECT_EQ(CloudHomeStore(cloud->store()).deviceExtras("jvzsub0001")["parentId"].stringValue(), "lamp1");
    // The gateway's word on MQTT brings the new sub-device into the home.
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        // The cache is drained on each try, so the lookup sees updates that were still queued.
        cache->drain();
        auto record = cache->getDeviceInfoWithDevId("jvzsub0001");
        return record && record->parentId() == "lamp1";
    }));

    // The panel's stop closes the gateway and ends the run without a report.
    panel.run("M.stopActiveSubDeviceWithGwId('lamp1')");
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); }));
    // Moves past the whole pairing time: a run still alive would time out here and add a second
    // event, so a length of 1 shows the stop ended it.
    clock->advance(JVRCTPanelManager::kSubDevicePairingTime + 10);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(panel.probe("heard.length"), Value(1));
    EXPECT_EQ(panel.probe("answered"), Value::array()) << "an accepted start answers by events only";
    EXPECT_TRUE(fatals.empty());
}

TEST_F(PanelSubDevicePairingTest, ARunWithNoNodeEndsInOneTimeOutAndAnotherGatewayIsRefused)
{
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    // The refusal comes through the err callback as 1501 and not as an event, which is why this
    // waits on answered and not on heard.
    panel.run("M.activeSubDeviceWithGwId('gw-other', ok, err)");
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return panel.probe("answered.length").intValue() == 1; }, 10.0));
    EXPECT_EQ(panel.probe("answered"), *Value::fromJSON("[1501]"));

    panel.run("M.activeSubDeviceWithGwId('lamp1', ok, err)");
    // Accepting shows that the run has begun; moving the clock earlier could spend the pairing
    // time before the run started.
    ASSERT_TRUE(eventually([&] { return gateway->isAccepting(); }));
    clock->advance(JVRCTPanelManager::kSubDevicePairingTime + 1);
    ASSERT_TRUE(hearsEvents(1));
    // Extra time gives a repeated time-out the chance to appear; the exact comparison of heard
    // would then fail.
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(panel.probe("heard"), *Value::fromJSON(R"([[null, null, 1512]])"));
    // The one entry is still the 1501 from the refused gateway, so neither the accepted start nor
    // its time-out called ok or err.
    EXPECT_EQ(panel.probe("answered.length"), Value(1));
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "the time-out closed the gateway";
}

} // namespace
