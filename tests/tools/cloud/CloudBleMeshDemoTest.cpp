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
    // Sends one call through the fixture's client and returns the whole envelope, errors included,
    // so each caller has to check success before using the result.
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

    // The calls below go out under the demo account: its session is opened directly in the cloud
    // and handed to the client, which skips the login calls.
    auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    auto session = cloud.openSession(account->uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);
    // The local id is allocated before the group is made, because the group is created with that
    // id. On the freshly seeded mesh the answer has to be 8001, the value the next call passes as
    // a literal.
    Value slot = reply("jarvo.m.device.ble.mesh.local.id.alloc", "2.0",
        Value::dict({ { "meshId", CloudBleMeshDemo::kMeshId }, { "type", "0" } }));
    ASSERT_TRUE(slot["success"].boolValue()) << slot.toJSON();
    EXPECT_EQ(slot["result"], Value("8001"));
    // The group hangs under the mesh id, and its category 1001 is the meshCategory both lights
    // were seen to carry above.
    Value group = reply("jarvo.m.device.group.add", "3.1",
        Value::dict({ { "name", "Group1" }, { "localId", "8001" }, { "parentId", CloudBleMeshDemo::kMeshId },
            { "parentType", 3 }, { "category", "1001" }, { "groupType", 1 } }));
    ASSERT_TRUE(group["success"].boolValue()) << group.toJSON();
    std::string groupId = group["result"]["groupId"].stringValue();
    for (const char* light : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        // Here the parent is the new group and no longer the mesh, which is why parentType is 5
        // instead of 3.
        Value joined = reply("jarvo.m.device.relation.add", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", light }, { "bizType", 6 } }));
        EXPECT_TRUE(joined["success"].boolValue()) << light << ": " << joined.toJSON();
    }
    // The array is compared in order: the hall light joined first, so it must be listed first.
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
    // Both products are held to the same schema and panel.
    for (const char* productId : { CloudBleMeshDemo::kProductId, CloudBleMeshDemo::kNodeProductId }) {
        SCOPED_TRACE(productId);
        auto product = homes.product(productId);
        ASSERT_TRUE(product);
        // The schema is kept as JSON text inside the product, so it needs a parse of its own.
        auto schema = Value::fromJSON((*product)["schemaInfo"]["schema"].stringValue());
        ASSERT_TRUE(schema);
        // Points are keyed by id, so the order in the schema does not matter. Looking up a missing
        // id would insert a nil Value rather than fail, and the type checks below would then catch
        // it.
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
        // The whole dictionary is compared, so an extra point fails as well as a wrong value.
        EXPECT_EQ(device->dps, Value::dict({ { "1", false }, { "3", 0 } })) << "off, as the node first reports";
    }
}

// The lights' Bluetooth module upgrade is offered only once asked for (a
// journey's world), and its image ends in the version a node takes from
// it; the gateway is offered nothing.
TEST_F(CloudBleMeshDemoTest, TheLightsAreOfferedTheirUpgradeOnlyWhenAsked)
{
    ASSERT_TRUE(CloudDemo::seed(cloud));
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    auto account = cloud.store().accountByName(CloudDemo::kCountryCode, CloudDemo::kEmail);
    ASSERT_TRUE(account);
    auto session = cloud.openSession(account->uid, app.appKey);
    ASSERT_TRUE(session);
    client->setSession(session->sid, session->ecode);
    // Asks for the upgrades of one device and returns the list. It uses EXPECT because ASSERT
    // returns without a value, which a lambda with a result cannot do.
    auto modules = [&](const char* devId) {
        Value answer = reply("jarvo.m.device.upgrade.info", "1.0", Value::dict({ { "devId", devId } }));
        EXPECT_TRUE(answer["success"].boolValue()) << answer.toJSON();
        return answer["result"];
    };
    // This has to run before seedFirmware, which puts the upgrade into the same cloud.
    EXPECT_EQ(modules(CloudBleMeshDemo::kHallLightId).count(), 0u) << "nothing offered by default";

    ASSERT_TRUE(CloudBleMeshDemo::seedFirmware(cloud));
    for (const char* light : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        SCOPED_TRACE(light);
        Value offered = modules(light);
        // Exactly one module is asserted before the element at index 0 is read.
        ASSERT_EQ(offered.count(), 1u) << offered.toJSON();
        EXPECT_EQ(offered[0]["type"].intValue(), 1) << "the Bluetooth module";
        EXPECT_EQ(offered[0]["version"], Value("1.3"));
        EXPECT_EQ(offered[0]["currentVersion"], Value("1.2"));
        EXPECT_EQ(offered[0]["upgradeStatus"].intValue(), 1);
        std::string url = offered[0]["url"].stringValue();
        // The object's key is what follows "/storage/" in the address; that text is 9 characters
        // long, hence the at + 9 below.
        auto at = url.find("/storage/");
        ASSERT_NE(at, std::string::npos) << url;
        auto image = cloud.store().object(url.substr(at + 9));
        ASSERT_TRUE(image);
        // 128 times 16 is 2048, and the assert also keeps the reads at 2046 and 2047 inside the
        // image.
        ASSERT_EQ(image->size(), 2048u) << "128 packets of 16 bytes";
        // Version 1.3 is stored as its two digits in ASCII, without the dot.
        EXPECT_EQ((Bytes { (*image)[2046], (*image)[2047] }), (Bytes { '1', '3' })) << "the version a node takes";
    }
    // Asked again after the firmware was seeded, so the empty answer shows that the offer is
    // limited to the lights.
    EXPECT_EQ(modules(CloudBleMeshDemo::kGatewayId).count(), 0u);
}
