// The gateway's road over a real broker: the app's mesh publishes reach a
// simulated gateway of the mesh on "smart/mb/out/<mesh id>" sealed with the
// mesh's key, and the gateway's report of the node reaches the cache.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"

namespace {

class BLEMeshGatewayRoad : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        // Node number 10 is 0x0a, so this light is the sub-device that the simulated gateway lists
        // as "0a" below. Both places have to name the same node.
        Joined joined = join(10, "uuid-10");
        ASSERT_FALSE(joined.error);
        light = joined.devId;
        addCloudDevice("mesh-gw", kLightProduct, true,
            Value::dict({ { "capability", 2049 }, { "meshGatewayOf", meshModel->meshId() } }));
        sync("mesh-gw");
        // The broker has to be up before the app's channel and the gateway connect to it, and its
        // log is printed if it does not start.
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_mesh_road", meshModel->meshId()));

        DeviceSimProfile profile;
        // The simulator signs on with the mesh's own id and key, not those of "mesh-gw", which
        // exists here as a cloud record that marks the mesh as having a gateway.
        profile.gwId = meshModel->meshId();
        profile.localKey = meshModel->localKey();
        profile.pv = 2.2;
        profile.subDevices = { { light, "0a", Value::dict({ { "1", false } }) } };
        auto options = deviceSimOptions(broker);
        gateway = std::make_unique<DeviceSimMqttDevice>(profile, options);
        ASSERT_TRUE(gateway->start());
        // Starting does not mean connected, so the fixture waits for readiness; a command
        // published earlier could find nobody listening.
        ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    }

    void TearDown() override
    {
        // The gateway goes first, while its broker still exists. The channel is null if SetUp
        // stopped before making it, hence the check.
        gateway.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        MeshCloudFixture::TearDown();
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> gateway;
    std::string light;
};

} // namespace

TEST_F(BLEMeshGatewayRoad, ANodesPointsGoToTheGatewayAndItsReportReachesTheCache)
{
    // The node holds its report until the test sends it, however fast the
    // gateway would have answered.
    gateway->setNodeCommandHandler([](const Value&) { return DeviceSimMqttDevice::NodeReports {}; });
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        mesh->publishNodeId(JVBLEMeshNodeId::addressText(10), "1001", Value::dict({ { "1", true } }), [done] { done(true); },
            failed);
    });
    ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
    // The publish's success and the gateway's receipt are separate events, so the arrival is
    // polled for.
    ASSERT_TRUE(eventually([&] { return !gateway->commands().empty(); }));
    // This copy is also the baseline for the later counts: the group publish must bring its size
    // plus one, the broadcast its size plus two.
    auto commands = gateway->commands();
    EXPECT_EQ(commands.back().protocol, 5);
    EXPECT_EQ(commands.back().body["cid"], Value("0a")) << "node 10 in the gateway's form";
    EXPECT_EQ(commands.back().body["ctype"], Value(0));
    EXPECT_EQ(commands.back().body["pcc"], Value("1001"));
    EXPECT_EQ(commands.back().body["dps"], Value::dict({ { "1", true } }));
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(light)->dps()["1"], Value(false))
        << "nothing is cached before the node reports";

    ASSERT_TRUE(gateway->publishSubDeviceReport("0a", Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(light)->dps()["1"] == Value(true); }));

    // 32769 is 0x8001, which the gateway gets as cid "8001", with ctype 2 where a single node has
    // 0. The body also carries a point "108" that the caller did not pass, while the broadcast
    // below gets no such addition.
    auto group = waitFor<bool>([&](auto done, auto failed) {
        mesh->multiPublishWithLocalId("32769", "1001", Value::dict({ { "3", 9 } }), [done] { done(true); }, failed);
    });
    ASSERT_TRUE(group.value);
    ASSERT_TRUE(eventually([&] { return gateway->commands().size() == commands.size() + 1; }));
    Value body = gateway->commands().back().body;
    EXPECT_EQ(body["cid"], Value("8001"));
    EXPECT_EQ(body["ctype"], Value(2));
    EXPECT_EQ(body["dps"], Value::dict({ { "3", 9 }, { "108", 4 } }));

    // To every node: no node named, and the points as they are.
    auto all = waitFor<bool>([&](auto done, auto failed) {
        mesh->broadcastDps(Value::dict({ { "1", false }, { "110", 2 } }), "1001", [done] { done(true); }, failed);
    });
    ASSERT_TRUE(all.value);
    ASSERT_TRUE(eventually([&] { return gateway->commands().size() == commands.size() + 2; }));
    auto last = gateway->commands();
    EXPECT_EQ(last.back().protocol, 5);
    // The whole body is compared, so a stray "cid" would fail the test.
    EXPECT_EQ(last.back().body, Value::dict({ { "ctype", 1 }, { "dps", Value::dict({ { "1", false }, { "110", 2 } }) }, { "pcc", "1001" } }));
    // The entry before the last is the group publish, so one counter must serve both kinds of
    // publish.
    EXPECT_EQ(last.back().meta["s"].intValue(), last[last.size() - 2].meta["s"].intValue() + 1)
        << "each publish of the mesh counts on";
}
