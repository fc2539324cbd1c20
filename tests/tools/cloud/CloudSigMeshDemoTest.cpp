// The demo's SIG mesh: the light the simulated mesh plays, and the SIG mesh
// gateway with two more lights and their mesh group, left out of the
// device simulator's Wi-Fi list and handed to it as a gateway of its own.
#include <gtest/gtest.h>

#include <set>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSigMeshCalls.h"
#include "tools/cloud/CloudSigMeshDemo.h"

namespace {

class CloudSigMeshDemoTest : public CloudTestFixture { };

std::vector<Value> groupsNamed(CloudHomeStore& homes, std::int64_t homeId, const std::string& name)
{
    std::vector<Value> out;
    for (const auto& group : homes.groupsOf(homeId))
        if (group["name"].stringValue() == name)
            out.push_back(group);
    return out;
}

} // namespace

TEST_F(CloudSigMeshDemoTest, TheGatewayItsLightsAndTheirGroupAreSeededOnceAndPlayedApart)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    std::size_t simulated = CloudDemo::deviceList(cloud).count();
    ASSERT_TRUE(CloudSigMeshDemo::seed(cloud));
    EXPECT_FALSE(cloud.store().device(CloudSigMeshDemo::kGatewayId)) << "only when asked";
    EXPECT_EQ(CloudSigMeshDemo::gatewayRecords(cloud), Value::array());
    ASSERT_TRUE(CloudSigMeshDemo::seedGateway(cloud));
    auto gateway = cloud.store().device(CloudSigMeshDemo::kGatewayId);
    ASSERT_TRUE(gateway);
    // Twice: what the store holds stays, keys and addresses included.
    ASSERT_TRUE(CloudSigMeshDemo::seed(cloud));
    ASSERT_TRUE(CloudSigMeshDemo::seedGateway(cloud));
    EXPECT_EQ(cloud.store().device(CloudSigMeshDemo::kGatewayId)->localKey, gateway->localKey);

    CloudHomeStore homes(cloud.store());
    auto groups = groupsNamed(homes, gateway->homeId, CloudSigMeshDemo::kGroupName);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]["type"], Value(3));
    EXPECT_EQ(groups[0]["meshId"], Value(CloudSigMeshDemo::kMeshId));
    EXPECT_EQ(groups[0]["localId"], Value("8001"));
    ASSERT_EQ(groups[0]["devIds"].count(), 2u);

    // Each light has its own node address of the mesh, none the first light's.
    std::set<std::string> nodeIds { "0100" };
    for (const auto& member : groups[0]["devIds"].arrayValue()) {
        SCOPED_TRACE(member.stringValue());
        Value extras = homes.deviceExtras(member.stringValue());
        EXPECT_EQ(extras["parentId"], Value(CloudSigMeshDemo::kGatewayId));
        EXPECT_EQ(extras["deviceType"], Value(12));
        // The app takes the kind from these bits: a SIG mesh node.
        EXPECT_EQ(extras["capability"], Value(1 << 15));
        EXPECT_EQ(extras["meshId"], Value(CloudSigMeshDemo::kMeshId));
        EXPECT_TRUE(nodeIds.insert(extras["nodeId"].stringValue()).second) << extras["nodeId"].stringValue();
    }
    EXPECT_EQ(homes.deviceExtras(CloudSigMeshDemo::kGatewayId)["deviceType"], Value(11));
    EXPECT_EQ(homes.deviceExtras(CloudSigMeshDemo::kGatewayId)["capability"], Value((1 << 15) | 1)) << "a SIG mesh gateway with Wi-Fi";
    EXPECT_EQ(CloudDemo::deviceList(cloud).count(), simulated) << "the Wi-Fi list plays neither the gateway nor its lights";

    Value records = CloudSigMeshDemo::gatewayRecords(cloud);
    ASSERT_EQ(records.count(), 1u) << records.toJSON();
    EXPECT_EQ(records[0]["gwId"], Value(CloudSigMeshDemo::kGatewayId));
    EXPECT_EQ(records[0]["localKey"], Value(gateway->localKey));
    EXPECT_EQ(records[0]["ip"], Value(CloudSigMeshDemo::kGatewayAddress));
    ASSERT_EQ(records[0]["nodes"].count(), 2u);
    for (const auto& node : records[0]["nodes"].arrayValue()) {
        SCOPED_TRACE(node.toJSON());
        EXPECT_TRUE(nodeIds.contains(node["nodeId"].stringValue()));
        EXPECT_EQ(node["groups"], Value::array({ "8001" }));
        // The light product's schema, so the gateway carries brightness on the light server.
        ASSERT_EQ(node["schema"].count(), 2u);
        EXPECT_EQ(node["schema"][1]["code"], Value("bright_value"));
    }
}
