// The demo's SIG mesh gateway end to end: the local cloud's demo home with
// the gateway, its two lights and their group "SIG lights", loaded as the
// app loads it; the simulated gateway on a test broker (TLS). Its lights
// read online once the gateway names them as its own, and the group's
// switch reaches both through the gateway at the group's address.
#include <gtest/gtest.h>

#include "features/home/JVJXHomeDataMappingService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tools/cloud/CloudSigMeshDemo.h"
#include "tools/devicesim/DeviceSimSigMeshGateway.h"

namespace sigdemogw {

const std::string kGateway = CloudSigMeshDemo::kGatewayId;
const std::string kLights[] = { std::string(CloudSigMeshDemo::kGatewayLightPrefix) + "1",
    std::string(CloudSigMeshDemo::kGatewayLightPrefix) + "2" };

// Looks the device up again at each call, so a polling condition sees the cache as it is now and
// not a model fetched earlier.
std::shared_ptr<JarvoSmartDeviceModel> cached(const std::string& devId)
{
    return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

// A device that is not in the cache reads as offline, and the mapping service is not asked about
// an entity without a model. That lets the tests poll this before the device is known.
bool tileOnline(const std::string& devId)
{
    JVJXHomeDataEntity entity;
    entity.deviceModel = cached(devId);
    return entity.deviceModel && JVJXHomeDataMappingService::isDeivceOnline(entity);
}

class SIGMeshDemoGatewayTest : public HomeScreenCloudTest {
protected:
    // The order matters: the cloud is seeded before the sign-in, and the broker runs before the
    // app's channel and the gateway connect to it. A failed assertion here skips the test body,
    // but TearDown still runs.
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        ASSERT_TRUE(CloudDemo::seed(*cloud));
        ASSERT_TRUE(CloudSigMeshDemo::seed(*cloud));
        ASSERT_TRUE(CloudSigMeshDemo::seedGateway(*cloud));
        demoHome = signInDemo();
        ASSERT_NE(demoHome, 0);

        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_sigdemo", kGateway));

        // What devicesim plays for the gateway, from the cloud's own records.
        Value record = CloudSigMeshDemo::gatewayRecords(*cloud)[0];
        DeviceSimProfile profile;
        profile.gwId = kGateway;
        // Taken from the cloud's record and not written out here, so the simulated gateway uses
        // the key the cloud holds for it.
        profile.localKey = record["localKey"].stringValue();
        profile.pv = 2.2;
        std::vector<DeviceSimSigMeshGateway::Node> nodes;
        for (const auto& node : record["nodes"].arrayValue()) {
            std::vector<std::string> groups;
            for (const auto& g : node["groups"].arrayValue())
                groups.push_back(g.stringValue());
            nodes.push_back({ node["nodeId"].stringValue(), node["dps"], node["schema"], groups });
            // Kept apart because nodes is moved into the gateway below. The ids stay in the order
            // of the record, which the subscriber check relies on.
            nodeIds.push_back(node["nodeId"].stringValue());
        }
        auto options = deviceSimOptions(broker);
        gateway = std::make_unique<DeviceSimSigMeshGateway>(profile, options, std::move(nodes));
        ASSERT_TRUE(gateway->start());
        // A successful start() does not yet mean the gateway is ready, so the tests begin only
        // once it says so, within 30 seconds.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return gateway->isReady(); }, 30.0));
    }

    // The gateway stops before the app's channel closes, and the shared kit channel is cleared
    // before the base fixture is torn down. The channel may still be null if SetUp stopped early.
    void TearDown() override
    {
        gateway.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        HomeScreenCloudTest::TearDown();
    }

    // Finds the group by its seeded name in the loaded home. Returns 0 when no group carries that
    // name, which the caller must check before using the id.
    std::int64_t sigLightsGroupId()
    {
        for (const auto& group : JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(demoHome))
            if (group->name() == CloudSigMeshDemo::kGroupName)
                return group->groupIdValue();
        return 0;
    }

    std::int64_t demoHome { 0 };
    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimSigMeshGateway> gateway;
    std::vector<std::string> nodeIds;
};

} // namespace sigdemogw

using namespace sigdemogw;

TEST_F(SIGMeshDemoGatewayTest, TheLightsReadOnlineOnceTheirGatewayNamesThem)
{
    auto gw = cached(kGateway);
    ASSERT_TRUE(gw);
    EXPECT_EQ(gw->deviceType(), 11u);
    EXPECT_TRUE(gw->isOnline());
    EXPECT_TRUE(tileOnline(kGateway));
    for (const auto& id : kLights) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(cached(id));
        EXPECT_EQ(cached(id)->deviceType(), 12u);
        EXPECT_FALSE(cached(id)->isMeshBleOnline()) << "the phone's proxy does not reach them";
        EXPECT_FALSE(tileOnline(id)) << "the record names the mesh, not a gateway the app knows";
    }

    // The announcement is the only step between the offline checks above and the online ones
    // below. It travels through the broker, so the result is polled for and not read at once.
    ASSERT_TRUE(gateway->announceNodes());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return tileOnline(kLights[0]) && tileOnline(kLights[1]); }, 30.0));
    for (const auto& id : kLights)
        EXPECT_EQ(cached(id)->parentId(), kGateway);
}

TEST_F(SIGMeshDemoGatewayTest, TheGroupSwitchesBothLightsThroughTheGatewayAtItsAddress)
{
    // The lights must be online through their gateway before the group is switched, otherwise the
    // test would publish while they still read offline.
    ASSERT_TRUE(gateway->announceNodes());
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return tileOnline(kLights[0]) && tileOnline(kLights[1]); }, 30.0));
    std::int64_t groupId = sigLightsGroupId();
    ASSERT_NE(groupId, 0);
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(groupId);
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->meshGroupModel());
    EXPECT_EQ(group->meshGroupModel()->localId(), "32769") << "the cache keeps 8001 in decimal";

    int successes = 0, failures = 0;
    group->publishDps(Value::dict({ { "1", true } }), [&] { ++successes; }, [&](const NSError&) { ++failures; });
    // Waits for a callback and for both cached switches, since these may arrive in any order;
    // stopping at the callback could read a light's state too early.
    ASSERT_TRUE(NSRunLoop::runUntil([&] {
        return successes + failures > 0 && cached(kLights[0])->dps()["1"] == Value(true)
            && cached(kLights[1])->dps()["1"] == Value(true);
    }, 30.0)) << successes << " successes, " << failures << " failures";
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(gateway->groupPublishCount(), 1u) << "one publish to the group address, not one command per node";
    // The address is in hex here: 32769 in the cache is 0x8001. The comparison also covers order,
    // so the subscribers must come in the order of the cloud's record.
    EXPECT_EQ(gateway->subscribers("8001"), nodeIds);
    // Reads the switch on the gateway's side, so the nodes themselves must have turned on and not
    // only the app's cached copies.
    for (const auto& nodeId : nodeIds)
        EXPECT_EQ(gateway->nodeSwitch(nodeId), std::optional<bool>(true)) << nodeId;
}
