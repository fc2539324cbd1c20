// The phone's Bluetooth going off under a logged-in proprietary mesh: the
// node paired on the simulated air reads offline over Bluetooth at once,
// its next command leaves through the mesh's gateway on a real broker,
// and once the radio is back the link is logged in to again and carries
// the commands itself.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/support/ClockWaits.h"

namespace {

class BLEMeshPowerGatewayAir : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        world = std::make_unique<meshairtest::MeshAirWorld>();
        events = std::make_shared<meshairtest::PairingEvents>();
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager, events));
        agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
        JarvoSmartSDK::sharedInstance()->setValue(Value(true), "bleMeshEnable");

        world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
        manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 1; }));
        manager->activeMeshDeviceIncludeGateway(false);
        ASSERT_TRUE(bleairtest::until([&] { return events->finished == 1; }));
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(events->registered.size(), 1u);
        light = events->registered[0];
        cid = JVBLEMeshNodeId::cloudText(JVBLEMeshNodeId::fromRecord(record()->nodeId()));

        addCloudDevice("mesh-gw", kLightProduct, true,
            Value::dict({ { "capability", 2049 }, { "meshGatewayOf", meshModel->meshId() } }));
        sync("mesh-gw");
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_mesh_power", meshModel->meshId()));
        DeviceSimProfile profile;
        profile.gwId = meshModel->meshId();
        profile.localKey = meshModel->localKey();
        profile.pv = 2.2;
        profile.subDevices = { { light, cid, Value::dict({ { "1", false } }) } };
        auto options = deviceSimOptions(broker);
        gateway = std::make_unique<DeviceSimMqttDevice>(profile, options);
        ASSERT_TRUE(gateway->start());
        ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));

        manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
        clock->advance(0.5);
        ASSERT_TRUE(bleairtest::until([&] { return record()->isMeshBleOnline(); })) << "the login's online report";
    }

    void TearDown() override
    {
        CBRadioSettings::setPoweredOn(true);
        JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
        gateway.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        manager->reset();
        manager->setDelegate({});
        NSRunLoop::runUntilIdle();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    std::shared_ptr<JarvoSmartDeviceModel> record()
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(light);
    }

    bool publish(bool on)
    {
        auto sent = waitFor<bool>([&](auto done, auto failed) {
            JarvoSmartDevice::deviceWithDeviceId(light)->publishDps(Value::dict({ { "1", on } }), 0, [done] { done(true); },
                failed);
        });
        EXPECT_FALSE(sent.error) << (sent.error ? sent.error->message() : "");
        return sent.value.value_or(false);
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::shared_ptr<meshairtest::PairingEvents> events;
    std::shared_ptr<JVBLEAgent> agent;
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> gateway;
    std::string light, cid;
};

} // namespace

TEST_F(BLEMeshPowerGatewayAir, WithTheRadioOffTheNodeReadsOfflineAndItsCommandsTakeTheGateway)
{
    ASSERT_TRUE(publish(true));
    ASSERT_TRUE(bleairtest::until([&] { return record()->dps()["1"] == Value(true); })) << "the node answered over the link";
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(gateway->commands().empty()) << "a reachable node is not commanded through the gateway";

    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(bleairtest::until([&] { return !agent->isPoweredOn(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_FALSE(record()->isMeshBleOnline()) << "offline over Bluetooth at once, no patrol to wait for";

    ASSERT_TRUE(publish(false));
    ASSERT_TRUE(eventually([&] { return !gateway->commands().empty(); }));
    auto command = gateway->commands().back();
    EXPECT_EQ(command.protocol, 5);
    EXPECT_EQ(command.body["cid"], Value(cid));
    EXPECT_EQ(command.body["dps"]["1"], Value(false));
    ASSERT_TRUE(eventually([&] { return gateway->subDeviceDps(cid)["1"] == Value(false); }));

    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return manager->isLogin(); }, 0.25, 20))
        << "the power report alone logs in again";
    // The online mark follows the login's own exchange, which may still be
    // on its way on a busy machine: the clock moves only once it settles.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return record()->isMeshBleOnline(); }, 0.25, 20));
    std::size_t throughGateway = gateway->commands().size();
    ASSERT_TRUE(publish(true));
    ASSERT_TRUE(bleairtest::until([&] { return record()->dps()["1"] == Value(true); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(gateway->commands().size(), throughGateway) << "back on the link";
}
