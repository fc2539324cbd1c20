// The mesh group's cloud road against the local cloud: without an MQTT
// connection or a LAN link each gateway's share goes to the cloud's group
// publish, which commands the members; the cloud's refusals come back as
// the one failure.

#include <gtest/gtest.h>

#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "tests/sdk/device/DeviceCloudFixture.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

// The same group is set up twice, in the cloud's store and in the local home cache, under one
// group id. The publish starts from the cached group and its members, while the results are read
// from the cloud's devices, so both sides must list the same lamp and plug.
class MeshGroupCloudRoad : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the cloud, its store and the home id are used right
        // below.
        DeviceCloudFixture::SetUp();
        // No MQTT channel of the kit is connected in these tests.
        ASSERT_NE(jvDeviceKitChannel()->connectState(), 2);
        CloudHomeStore homes(cloud->store());
        auto created = homes.createGroup(Value::dict({ { "name", "Lights" }, { "productId", "lamp.p" },
            { "homeId", homeId }, { "devIds", Value::array({ kLamp, kPlug }) }, { "type", 3 }, { "localId", "32769" },
            { "meshId", "sigmesh1001" } }));
        ASSERT_TRUE(created);
        groupId = *created;

        auto cache = JVHomeCacheService::sharedInstance();
        auto gateway = JarvoSmartDeviceModel::fromJSON(devicekit::deviceJSON("gw-cloud"));
        gateway->setDeviceType(11);
        cache->addDeviceModel(gateway, homeId);
        // Both members hang under the one gateway, which makes their share a single one. The first
        // test's count of one publish depends on this; a member under another gateway would add a
        // share.
        for (const auto& [devId, node] : { std::pair { kLamp, "0100" }, std::pair { kPlug, "0108" } }) {
            auto d = cache->getDeviceInfoWithDevId(devId);
            d->setDeviceType(12);
            d->setParentId("gw-cloud");
            d->setNodeId(node);
        }
        // The cloud's id is a string, and std::stoll throws if it doesn't start with a number, so
        // the group id must stay numeric here and in the relation below.
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", std::stoll(groupId) }, { "name", "Lights" } }));
        group->setGroupId(groupId);
        group->setType(3);
        group->setLocalId("32769");
        group->setPcc("1101");
        group->setMeshId("sigmesh1001");
        cache->addGroupModel(group, homeId);
        cache->updateDeviceGroupRelationWithDeviceList({ kLamp, kPlug }, std::stoll(groupId), false);
        cache->drain();
    }

    std::string groupId;
};

} // namespace

TEST_F(MeshGroupCloudRoad, AGroupPublishGoesThroughTheCloudAndAnswersOnce)
{
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(std::stoll(groupId),
        std::make_shared<JVMeshGroupKitTransport>());
    // Requests counted so far are dropped, so the count below covers this publish alone.
    cloud->clearReceived();
    Answer a = wait([&](auto done, auto failed) { group->publishDps(Value::dict({ { "1", true } }), done, failed); });
    EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
    EXPECT_EQ(a.failures, 0);
    EXPECT_TRUE(a.onMain);
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.dp.publish"), 1u) << "one gateway, one road";
    // The one request must have reached both members, so each is read back from the cloud.
    EXPECT_EQ(cloudDevice(kLamp).dps["1"], Value(true));
    EXPECT_EQ(cloudDevice(kPlug).dps["1"], Value(true));
}

// The transport is called directly, without a group object, so the cases reach the cloud's answer
// with no splitting by gateway before it.
TEST_F(MeshGroupCloudRoad, TheKitTransportsCloudPublishAndItsRefusals)
{
    JVMeshGroupKitTransport transport;
    struct Case {
        const char* name;
        std::string groupId;
        Value dps;
        bool signedIn;
        std::string code;
    };
    // Only the accepted case writes point "2"; the refused ones carry point "1" or nothing. That
    // keeps the two apart, so point "1" can show at the end that no refusal wrote anything.
    const Case cases[] = {
        { "the group's points", groupId, Value::dict({ { "2", 400 } }), true, "" },
        { "a group the cloud does not have", "999999", Value::dict({ { "1", true } }), true, "NOT_EXISTS" },
        { "no points", groupId, Value::dict(), true, "PARAM_ERROR" },
        { "signed out", groupId, Value::dict({ { "1", true } }), false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is set in every case, so no case depends on what the one before left behind.
        if (c.signedIn)
            signInAs(owner, "owner-uid");
        else
            JarvoUser::clearUserInfo();
        Answer a = wait([&](auto done, auto failed) { transport.cloudPublish(c.groupId, c.dps, done, failed); });
        EXPECT_EQ(a.calls(), 1);
        EXPECT_TRUE(a.onMain);
        // An empty code alone doesn't mean success: the signed-out case has one too, and must
        // fail.
        if (c.signedIn && c.code.empty()) {
            EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
            EXPECT_EQ(cloudDevice(kLamp).dps["2"], c.dps["2"]);
        } else {
            ASSERT_EQ(a.failures, 1);
            // For the signed-out case just the single failure is checked, with no particular code.
            if (!c.code.empty()) {
                EXPECT_EQ(a.error->stringCode(), c.code);
            }
        }
    }
    EXPECT_EQ(cloudDevice(kLamp).dps["1"], Value(false)) << "a refused publish changes nothing";
}
