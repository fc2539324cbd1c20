// The demo's proprietary mesh: its lights are offered for a group on their
// settings page and, as Bluetooth nodes of the mesh, join one; the gateway
// is neither.
#include <gtest/gtest.h>

#include <map>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

class CloudBleMeshDemoTest : public CloudTestFixture {
protected:
    Value reply(const std::string& api, const std::string& version, Value params)
    {
        return client->send(client->make(api, version, std::move(params))).envelope;
    }
};

} // namespace

TEST_F(CloudBleMeshDemoTest, TheLightsAreGroupCandidatesAndJoinAGroupOfTheirMesh)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    CloudHomeStore homes(cloud.store());
    for (const char* light : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        SCOPED_TRACE(light);
        Value extras = homes.deviceExtras(light);
        EXPECT_EQ(extras["supportGroup"], Value(true)) << "the settings page offers a group";
        EXPECT_TRUE(extras["moduleMap"]["bluetooth"].isDictionary()) << "a Bluetooth node, not a Wi-Fi one";
        EXPECT_FALSE(extras["moduleMap"].contains("wifi"));
        EXPECT_EQ(extras["meshCategory"], Value("1001"));
    }
    EXPECT_FALSE(homes.deviceExtras(CloudBleMeshDemo::kGatewayId)["supportGroup"].boolValue());

    auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    auto session = cloud.openSession(account->uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);
    Value slot = reply("jarvo.m.device.ble.mesh.local.id.alloc", "2.0",
        Value::dict({ { "meshId", CloudBleMeshDemo::kMeshId }, { "type", "0" } }));
    ASSERT_TRUE(slot["success"].boolValue()) << slot.toJSON();
    EXPECT_EQ(slot["result"], Value("8001"));
    Value group = reply("jarvo.m.device.group.add", "3.1",
        Value::dict({ { "name", "Group1" }, { "localId", "8001" }, { "parentId", CloudBleMeshDemo::kMeshId },
            { "parentType", 3 }, { "category", "1001" }, { "groupType", 1 } }));
    ASSERT_TRUE(group["success"].boolValue()) << group.toJSON();
    std::string groupId = group["result"]["groupId"].stringValue();
    for (const char* light : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        Value joined = reply("jarvo.m.device.relation.add", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", light }, { "bizType", 6 } }));
        EXPECT_TRUE(joined["success"].boolValue()) << light << ": " << joined.toJSON();
    }
    EXPECT_EQ((*homes.group(groupId))["devIds"],
        Value::array({ CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }));
    // The group takes its first member's product, so its tile has the lights' switch.
    EXPECT_EQ((*homes.group(groupId))["productId"].stringValue(), cloud.store().device(CloudBleMeshDemo::kHallLightId)->productId);
}

// The lights speak the mesh light codec's points, and their panel sends
// those: a Wi-Fi lamp's brightness "2" would reach a mesh node as its time
// point.
TEST_F(CloudBleMeshDemoTest, TheLightsCarryTheLightCodecsPointsAndTheirOwnPanel)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    CloudHomeStore homes(cloud.store());
    for (const char* productId : { CloudBleMeshDemo::kProductId, CloudBleMeshDemo::kNodeProductId }) {
        SCOPED_TRACE(productId);
        auto product = homes.product(productId);
        ASSERT_TRUE(product);
        auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
        ASSERT_TRUE(schema);
        std::map<std::int64_t, Value> points;
        for (const auto& point : schema->arrayValue())
            points[point["id"].intValue()] = point["property"];
        ASSERT_EQ(points.size(), 2u) << schema->toJSON();
        EXPECT_EQ(points[1]["type"], Value("bool"));
        EXPECT_EQ(points[3]["type"], Value("value"));
        EXPECT_EQ(points[3]["min"], Value(0));
        EXPECT_EQ(points[3]["max"], Value(255));
        EXPECT_EQ((*product)["panel"]["uiId"], Value("demomeshlamp"));
    }
    for (const char* light : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        auto device = cloud.store().device(light);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->dps, Value::dict({ { "1", false }, { "3", 0 } })) << "off, as the node first reports";
    }
}
