// The local cloud's road to a proprietary mesh's gateway on its own
// mosquitto: a node's points through "jarvo.m.device.dp.publish" reach the
// mesh's online gateway on the mesh's topic, under the gateway's own login
// and rights; with the gateway offline the cloud refuses. The records the
// demo mesh is played from hold one light still waiting to be paired.

#include "tests/tools/cloud/BrokerRawSubscriber.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/cloud/CloudPublisherEnvelope.h"
#include "tools/meshnode/MeshNode.h"
#include "tools/meshnode/MeshGatewayLink.h"

// Follows commands from the app's calls through the cloud and a running broker to a played mesh
// gateway. Two tests need no broker: they check the seeded records that the mesh nodes and the
// fresh gateway are played from. The other two share one order: seed, start the broker, wait for
// the cloud's publisher, take the gateway's login, refresh the access rights, connect the gateway,
// and only then publish. Both end by marking the gateway offline in the store, which must turn the
// next publish into a refusal.
class CloudMeshBrokerTest : public CloudBrokerTestFixture { };

// Goes through the records once, checking each one's product and places and picking out the light
// in no mesh and the hall light's place. Those two are compared after the loop, so the order of
// the records doesn't matter.
TEST_F(CloudMeshBrokerTest, TheDemoRecordsHoldOneUnpairedLightInTheHallWhoseProductTheCloudKnows)
{
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    Value records = CloudBleMeshDemo::nodeRecords(cloud);
    CloudHomeStore homes(cloud.store());
    std::vector<meshnode::NodeRecord> unpaired;
    std::string hallPlace;
    for (const auto& value : records.arrayValue()) {
        auto record = meshnode::NodeRecord::fromJSON(value);
        ASSERT_TRUE(record) << value.toJSON();
        // Every node advertises a product a paired node can be registered under.
        auto product = homes.product(record->productId);
        ASSERT_TRUE(product) << record->productId;
        EXPECT_EQ((*product)["name"].stringValue(), "Mesh light");
        // Node number 0 marks a device that has not been given a place in a mesh.
        if (record->node == 0)
            unpaired.push_back(*record);
        if (record->uuid == "meshhall01")
            hallPlace = record->place;
        // The gateway stands between the hall and the garden and hears both; the lights hear one each.
        if (record->isGateway())
            EXPECT_EQ(record->places, (std::set<std::string> { "garden", "hall" }));
        else
            EXPECT_EQ(record->places.size(), 1u) << record->uuid;
    }
    ASSERT_EQ(unpaired.size(), 1u);
    EXPECT_TRUE(unpaired[0].mesh.empty()) << "it advertises as out of any mesh";
    EXPECT_TRUE(unpaired[0].password.empty());
    EXPECT_TRUE(unpaired[0].inRange) << "the phone must hear it";
    EXPECT_EQ(unpaired[0].place, hallPlace) << "beside the hall light, in the phone's range";
    // The unpaired light's uuid must differ from those of the three seeded devices; otherwise it
    // would already be registered.
    for (const char* devId : { CloudBleMeshDemo::kGatewayId, CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId })
        EXPECT_NE(homes.deviceExtras(devId)["uuid"].stringValue(), unpaired[0].uuid) << "no device stands for it yet";
    // Seeding again adds nothing.
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    // The count from before the second seeding is the measure: a seed that adds records on each
    // run would make it grow.
    EXPECT_EQ(CloudBleMeshDemo::nodeRecords(cloud).count(), records.count());
}

// Checks both halves of one gateway: its mesh record here, and its entry in the pairing device
// file, matched by uuid.
TEST_F(CloudMeshBrokerTest, TheFreshGatewayIsAnUnpairedGatewayInTheHallWithItsOwnPictureAndAWifiHalfToPair)
{
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    Value records = CloudBleMeshDemo::freshGatewayRecords();
    ASSERT_EQ(records.count(), 1u);
    auto gateway = meshnode::NodeRecord::fromJSON(records.arrayValue()[0]);
    ASSERT_TRUE(gateway);
    EXPECT_TRUE(gateway->isGateway());
    EXPECT_EQ(gateway->node, 0u) << "in no mesh yet";
    EXPECT_TRUE(gateway->mesh.empty());
    EXPECT_TRUE(gateway->inRange);
    // Unlike the demo mesh's gateway, which hears the garden too, this one hears the hall alone.
    EXPECT_EQ(gateway->places, (std::set<std::string> { "hall" }));
    auto product = CloudHomeStore(cloud.store()).product(gateway->productId);
    ASSERT_TRUE(product);
    EXPECT_EQ((*product)["name"].stringValue(), "Mesh gateway") << "the nearby page names it";
    // Looks for the file name only, so the rest of the icon's address may vary.
    EXPECT_NE((*product)["iconUrl"].stringValue().find("device_gateway.png"), std::string::npos);
    Value played = CloudBleMeshDemo::nodeRecords(cloud);
    for (const auto& value : played.arrayValue())
        EXPECT_NE(value["uuid"].stringValue(), gateway->uuid) << "played only when asked, by a meshnode of its own";
    // Its Wi-Fi half is one of pairingsim's devices, hearing it over Bluetooth.
    testsupport::TempDir dir;
    ASSERT_TRUE(CloudDemo::writePairingDeviceFile(cloud, dir / "pairing-devices.json"));
    auto devices = Value::fromJSON(testsupport::readFile(dir / "pairing-devices.json"));
    ASSERT_TRUE(devices);
    // The checks in the loop run only for a matching uuid. Without this flag a file that lacks the
    // gateway would pass with nothing checked.
    bool found = false;
    for (const auto& device : devices->arrayValue())
        if (device["uuid"].stringValue() == gateway->uuid) {
            found = true;
            EXPECT_TRUE(device["ble"].boolValue());
            EXPECT_EQ(device["productId"].stringValue(), gateway->productId);
            EXPECT_FALSE(device["factoryKey"].stringValue().empty());
        }
    EXPECT_TRUE(found);
}

TEST_F(CloudMeshBrokerTest, ANodesPointsReachTheMeshsOnlineGatewayUnderItsRights)
{
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    auto broker = startBroker();
    // The publisher connects on its own time, so the test waits for it before it relies on
    // commands going out.
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    Value user = login();
    auto mesh = cloud.store().document("mesh-network", CloudBleMeshDemo::kMeshId);
    ASSERT_TRUE(mesh);
    auto [gatewayUser, gatewayPassword] = access().deviceLogin(CloudBleMeshDemo::kGatewayId);
    // Comes after the app has signed in and the gateway's login is taken, so that the access file
    // read below holds the rights of both.
    ASSERT_TRUE(access().refresh());

    // The rights: the gateway serves its mesh's topics, members talk to them.
    std::string acl = testsupport::readFile(access().aclFile());
    // Cuts one user's block out of the access file: from its "user" line up to the next line that
    // starts with "user ". For the last user no such line is found, and the block runs to the end
    // of the file. Without the cut, a right given to someone else could satisfy the checks.
    std::string gatewayRights = acl.substr(acl.find("user " + gatewayUser));
    gatewayRights = gatewayRights.substr(0, gatewayRights.find("\nuser ", 1));
    // The directions mirror each other: the gateway reads "out" and writes "in", while the app
    // writes "out" and reads "in".
    EXPECT_NE(gatewayRights.find("topic read smart/mb/out/vmeshdemo\n"), std::string::npos) << gatewayRights;
    EXPECT_NE(gatewayRights.find("topic write smart/mb/in/vmeshdemo\n"), std::string::npos) << gatewayRights;
    std::string appRights = acl.substr(acl.find("user " + mqttLogin(user).first));
    appRights = appRights.substr(0, appRights.find("\nuser ", 1));
    EXPECT_NE(appRights.find("topic read smart/mb/in/vmeshdemo\n"), std::string::npos) << appRights;
    EXPECT_NE(appRights.find("topic write smart/mb/out/vmeshdemo\n"), std::string::npos) << appRights;

    testsupport::writeFile(dir / "mesh-ca.pem", cloud.caCertificatePem());
    // The link signs in with the gateway's own login but uses the mesh's id and local key, since
    // the commands are addressed to the mesh and not to the gateway as a device.
    meshnode::MeshGatewayLink gateway({ .host = brokerOptions.address, .port = brokerOptions.port,
        .caFile = (dir / "mesh-ca.pem").string(), .user = gatewayUser, .password = gatewayPassword,
        .meshId = CloudBleMeshDemo::kMeshId, .localKey = (*mesh)["localKey"].stringValue() });
    ASSERT_TRUE(gateway.start());
    // The gateway must be ready before anything is published: a broker doesn't hold an ordinary
    // message for a client that has yet to subscribe.
    ASSERT_TRUE(eventually([&] { return gateway.isReady(); })) << broker->log();
    // What the gateway is sent, as sent.
    BrokerRawSubscriber raw(brokerOptions.address, brokerOptions.port, (dir / "mesh-ca.pem").string(), gatewayUser,
        gatewayPassword, "smart/mb/out/" + std::string(CloudBleMeshDemo::kMeshId));
    ASSERT_TRUE(eventually([&] { return raw.granted() == 1; })) << broker->log();

    // "gwId" carries the mesh's id, not the gateway's, and "devId" the node. The points travel as
    // JSON text inside the parameters.
    auto publish = [&] {
        return client->call("jarvo.m.device.dp.publish", "1.0",
            Value::dict({ { "gwId", CloudBleMeshDemo::kMeshId }, { "devId", CloudBleMeshDemo::kGardenLightId },
                { "dps", "{\"1\":true}" }, { "pcc", "1001" } }));
    };
    auto sent = publish();
    ASSERT_TRUE(sent.envelope["success"].boolValue()) << sent.envelope.toJSON();
    // Handed on without waiting, it expires as a waited command does: a
    // gateway that hears it after the app stopped waiting drops it.
    ASSERT_TRUE(eventually([&] { return !raw.payloads().empty(); }));
    // The payload is opened with the mesh's local key, the same one the gateway link was given.
    auto opened = CloudPublisherEnvelope::open(raw.payloads()[0], CloudBleMeshDemo::kMeshId,
        CloudPublisherEnvelope::Key::localKey((*mesh)["localKey"].stringValue()));
    ASSERT_TRUE(opened);
    // Expiry is the send time plus the publisher's command timeout: sent at 1000 with a timeout of
    // 10, it would read 1010.
    EXPECT_EQ(opened->meta["expire"].intValue(),
        opened->meta["t"].intValue() + std::int64_t(cloud.publisher()->options().commandTimeout))
        << opened->meta.toJSON();
    std::vector<meshnode::MeshGatewayLink::Command> heard;
    // Commands may arrive over several polls, so each poll adds what it took to the list instead
    // of replacing it.
    ASSERT_TRUE(eventually([&] {
        for (auto& c : gateway.take())
            heard.push_back(c);
        return !heard.empty();
    }));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].protocol, 5);
    // The body names the node by its number in the mesh, "03", where the call gave a device id,
    // and the points have become a dictionary in place of the text that was sent.
    EXPECT_EQ(heard[0].body, Value::dict({ { "cid", "03" }, { "ctype", 0 }, { "dps", Value::dict({ { "1", true } }) },
                                 { "pcc", "1001" } }));

    // Only the stored record changes; the gateway link is still connected. The refusal therefore
    // comes from the record's online flag, not from a lost connection.
    auto gw = cloud.store().device(CloudBleMeshDemo::kGatewayId);
    gw->online = false;
    ASSERT_TRUE(cloud.store().putDevice(*gw));
    auto refused = publish();
    EXPECT_FALSE(refused.envelope["success"].boolValue());
    EXPECT_EQ(refused.envelope["errorCode"].stringValue(), "GW_OFFLINE");
}

// Makes a group of two lights, publishes to it once and counts what the gateway hears.
TEST_F(CloudMeshBrokerTest, AMeshGroupsPointsReachTheGatewayOnceAsAGroupCommand)
{
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
    login();
    auto mesh = cloud.store().document("mesh-network", CloudBleMeshDemo::kMeshId);
    ASSERT_TRUE(mesh);
    auto [gatewayUser, gatewayPassword] = access().deviceLogin(CloudBleMeshDemo::kGatewayId);
    ASSERT_TRUE(access().refresh());
    testsupport::writeFile(dir / "mesh-ca.pem", cloud.caCertificatePem());
    meshnode::MeshGatewayLink gateway({ .host = brokerOptions.address, .port = brokerOptions.port,
        .caFile = (dir / "mesh-ca.pem").string(), .user = gatewayUser, .password = gatewayPassword,
        .meshId = CloudBleMeshDemo::kMeshId, .localKey = (*mesh)["localKey"].stringValue() });
    ASSERT_TRUE(gateway.start());
    ASSERT_TRUE(eventually([&] { return gateway.isReady(); })) << broker->log();

    // "localId" is the group's address within the mesh; it comes back as the "cid" of the group's
    // command. The parent is the mesh itself, given as parent type 3.
    auto made = client->call("jarvo.m.device.group.add", "3.1",
        Value::dict({ { "name", "Lights" }, { "localId", "8001" }, { "parentId", CloudBleMeshDemo::kMeshId },
            { "parentType", 3 }, { "category", "1001" }, { "groupType", 1 } }));
    ASSERT_TRUE(made.envelope["success"].boolValue()) << made.envelope.toJSON();
    std::string groupId = made.envelope["result"]["id"].stringValue();
    // Here the group is the parent, with type 5, and each light a member, with type 6. Two members
    // are needed to tell one group command from one command per member.
    for (const char* devId : { CloudBleMeshDemo::kHallLightId, CloudBleMeshDemo::kGardenLightId }) {
        auto added = client->call("jarvo.m.device.relation.add", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", devId }, { "bizType", 6 } }));
        ASSERT_TRUE(added.envelope["success"].boolValue()) << added.envelope.toJSON();
    }
    auto publish = [&](bool on) {
        return client->call("s.m.dev.group.dp.publish", "1.0",
            Value::dict({ { "groupId", groupId }, { "dps", Value::dict({ { "1", on } }).toJSON() } }));
    };
    auto sent = publish(true);
    ASSERT_TRUE(sent.envelope["success"].boolValue()) << sent.envelope.toJSON();
    std::vector<meshnode::MeshGatewayLink::Command> heard;
    ASSERT_TRUE(eventually([&] {
        for (auto& c : gateway.take())
            heard.push_back(c);
        return !heard.empty();
    }));
    // A fence: the next node command comes after anything more the group's publish sent.
    ASSERT_TRUE(client->call("jarvo.m.device.dp.publish", "1.0",
        Value::dict({ { "gwId", CloudBleMeshDemo::kMeshId }, { "devId", CloudBleMeshDemo::kGardenLightId },
            { "dps", "{\"3\":10}" }, { "pcc", "1001" } })).envelope["success"].boolValue());
    // Waits for two commands in all, counting those already heard. Had the publish been split by
    // member, the two lights' commands and the fence would make three.
    ASSERT_TRUE(eventually([&] {
        for (auto& c : gateway.take())
            heard.push_back(c);
        return heard.size() >= 2;
    }));
    ASSERT_EQ(heard.size(), 2u) << "one command for the group, not one per member";
    EXPECT_EQ(heard[0].protocol, 5);
    // "ctype" 2 marks a group where a single node has 0, and "cid" is the group's "8001". The
    // publish passed no "pcc"; the command carries "1001", the category the group was made with.
    EXPECT_EQ(heard[0].body, Value::dict({ { "cid", "8001" }, { "ctype", 2 }, { "dps", Value::dict({ { "1", true } }) },
                                 { "pcc", "1001" } }));
    // The second command is the fence, addressed to the garden light's node, which shows that
    // nothing else came between.
    EXPECT_EQ(heard[1].body["cid"], Value("03"));
    // The members' points change as they report, not by the cloud's word.
    EXPECT_EQ(cloud.store().device(CloudBleMeshDemo::kHallLightId)->dps["1"], Value(false));

    auto gw = cloud.store().device(CloudBleMeshDemo::kGatewayId);
    gw->online = false;
    ASSERT_TRUE(cloud.store().putDevice(*gw));
    // Publishes the opposite value, so a refused call that still changed the group would show as
    // false below.
    auto refused = publish(false);
    EXPECT_FALSE(refused.envelope["success"].boolValue());
    EXPECT_EQ(refused.envelope["errorCode"].stringValue(), "GW_OFFLINE");
    // The group's own point is true from the accepted publish, though its members' points had not
    // changed. A missing group becomes an empty value and fails the comparison.
    EXPECT_EQ(CloudHomeStore(cloud.store()).group(groupId).value_or(Value())["dps"]["1"], Value(true))
        << "a refused publish leaves the group as it was";
}
