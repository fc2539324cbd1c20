// The mesh group: which gateway each node's membership goes to, which roads
// a publish takes, one answer per publish whatever the number of roads,
// the ninth local address, and the gateways' answers.

#include <gtest/gtest.h>

#include <set>

#include "platform/foundation/Dispatch.h"
#include "foundation/sdk/NSBundleJVSDK.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/device/Model/JarvoSmartSchemaModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/group/JVMeshGroupRoads.h"
#include "sdk/mesh/group/JarvoSmartBleMeshGroup.h"
#include "tests/support/TestSupport.h"

namespace {

// Builds a member from plain values so that a row of a table can vary one condition at a time. The
// parent's type defaults to 11, a SIG mesh gateway.
JVMeshGroupMember groupMember(std::string devId, std::string nodeId, std::string parent, std::uint64_t type,
    bool online, bool ble, bool parentOnline, std::uint64_t parentType = 11)
{
    JVMeshGroupMember m;
    m.devId = std::move(devId);
    m.nodeId = std::move(nodeId);
    m.parentId = std::move(parent);
    m.deviceType = type;
    m.online = online;
    m.meshBleOnline = ble;
    // A parent counts as known as soon as one is named. A test that needs a named but unknown
    // parent must clear the flag afterwards.
    m.parentKnown = !m.parentId.empty();
    m.parentOnline = parentOnline;
    m.parentType = parentType;
    return m;
}

// One recorded call. The gateway field holds the target of whatever road was taken: a gateway id,
// the group id for the cloud, or the group's address for the local road and the link. Roads
// without a protocol number leave it at 0.
struct GroupCall {
    std::string road;
    std::string gateway;
    std::int64_t protocol { 0 };
    Value body;
};

// Records each road and answers later on the main queue, failing the
// gateways named in `failing`.
class GroupFakeTransport : public JVMeshGroupTransport {
public:
    void publishMQTT(const Value& body, const std::string& gw, std::int64_t protocol, Done done, Failed failed) override
    {
        // Recorded before the answer is queued, so a refused call is listed too and the tests can
        // tell "sent and failed" from "not sent".
        calls.push_back({ "mqtt", gw, protocol, body });
        answer(gw, std::move(done), std::move(failed));
    }
    // The test decides which gateways are linked by filling the lan set.
    bool lanHasGateway(const std::string& gw) const override { return lan.contains(gw); }
    void lanRequest(const std::string& gw, int type, const Value& body, Done done, Failed failed) override
    {
        // The LAN request type is kept in the protocol field, which is where the publish test
        // looks for 13.
        calls.push_back({ "lan", gw, type, body });
        answer(gw, std::move(done), std::move(failed));
    }
    bool mqttConnected() const override { return mqtt; }
    void cloudPublish(const std::string& groupId, const Value& dps, Done done, Failed failed) override
    {
        calls.push_back({ "cloud", groupId, 0, dps });
        // Refusal goes by the word "cloud" and not by the group id. The local road and the link
        // likewise answer to "local" and "link" in the failing set.
        answer("cloud", std::move(done), std::move(failed));
    }
    void localPublish(const std::string& address, const std::string& pcc,
        const std::vector<JarvoSmartSchemaModel>& schema, const Value& dps, Done done, Failed failed) override
    {
        // Of the schema just the number of points is kept, which is enough to see that a member's
        // schema was handed over.
        calls.push_back({ "local", address, 0,
            Value::dict({ { "pcc", pcc }, { "dps", dps }, { "points", std::int64_t(schema.size()) } }) });
        answer("local", std::move(done), std::move(failed));
    }
    void meshLinkPublish(const std::string& localId, const std::string& pcc, const Value& dps, Done done,
        Failed failed) override
    {
        // The link is given the record's local id, decimal as in "32769", where the local road
        // gets the hex text "8001".
        calls.push_back({ "link", localId, 0, Value::dict({ { "pcc", pcc }, { "dps", dps } }) });
        answer("link", std::move(done), std::move(failed));
    }

    std::set<std::string> lan;
    std::set<std::string> failing;
    bool mqtt { true };
    std::vector<GroupCall> calls;

private:
    void answer(const std::string& who, Done done, Failed failed)
    {
        // Decided when the call is made. Changing the failing set afterwards has no effect on
        // answers that are already queued.
        bool fail = failing.contains(who);
        // The answer comes after the caller has returned, like the real transport's. A test has to
        // run the main loop before it can count anything.
        DispatchQueue::main()->async([fail, done = std::move(done), failed = std::move(failed)] {
            if (fail)
                failed(NSError("road", 7, "refused"));
            else
                done();
        });
    }
};

// Counts successes and failures apart, so that a call that answers twice is seen. The blocks write
// through this, so the object must live until the run loop has been emptied.
struct GroupAnswers {
    int successes { 0 };
    int failures { 0 };
    std::optional<NSError> error;
    JarvoSmartBleMeshGroup::Success ok()
    {
        return [this] { ++successes; };
    }
    JarvoSmartBleMeshGroup::Failure bad()
    {
        return [this](const NSError& e) {
            ++failures;
            error = e;
        };
    }
};

// Runs the group against the fake transport and the real shared cache. No network is involved, so
// emptying the main queue is enough to finish a call.
class MeshGroupObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The cache is shared by the whole process, so records left by an earlier test are cleared
        // before this one fills it.
        cache()->reset();
        cache()->drain();
    }
    void TearDown() override
    {
        cache()->reset();
        cache()->drain();
        // Runs answers still in the queue, so that none is left over for the next test.
        NSRunLoop::runUntilIdle();
    }
    static std::shared_ptr<JVHomeCacheService> cache() { return JVHomeCacheService::sharedInstance(); }

    // Makes a cached device with a chosen online state and a schema of one switch point. That
    // single point is the 1 the publish test finds under "points".
    std::shared_ptr<JarvoSmartDeviceModel> device(const std::string& devId, std::uint64_t type, const std::string& parent,
        const std::string& nodeId, bool online)
    {
        auto d = std::make_shared<JarvoSmartDeviceModel>();
        d->setDevId(devId);
        d->setDeviceType(type);
        d->setParentId(parent);
        d->setNodeId(nodeId);
        d->setIsOnline(online);
        d->setSchemaArray(JarvoSmartSchemaModel::arrayFromValue(Value::array({ Value::dict(
            { { "id", 1 }, { "code", "switch" }, { "mode", "rw" }, { "type", "obj" },
                { "property", Value::dict({ { "type", "bool" } }) } }) })));
        // Added to the cache when complete. The tests go on changing the model through the
        // returned pointer, for example to take a gateway offline.
        cache()->addDeviceModel(d, kHome);
        return d;
    }
    // Gateways A and B, nodes under each, the group at 0x8001 holding them.
    void world(std::uint64_t groupType = 3)
    {
        gwA = device("gw-a", 11, "", "", true);
        gwB = device("gw-b", 11, "", "", true);
        n1 = device("node-1", 12, "gw-a", "0100", true);
        n2 = device("node-2", 12, "gw-b", "0108", true);
        n3 = device("node-3", 12, "gw-a", "0110", true);
        auto group = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", kGroup }, { "name", "Lights" } }));
        group->setGroupId(std::to_string(kGroup));
        // The group's type selects its behaviour: 3 is a SIG mesh group and 1 a proprietary one,
        // while 2 is refused before a road is chosen.
        group->setType(groupType);
        // 32769 is 0x8001, and the calls must carry it as "8001".
        group->setLocalId("32769");
        group->setPcc("1101");
        group->setMeshId("sigmesh1001");
        cache()->addGroupModel(group, kHome);
        cache()->updateDeviceGroupRelationWithDeviceList({ "node-1", "node-2", "node-3" }, kGroup, false);
        cache()->drain();
    }

    static constexpr std::int64_t kHome = 41;
    static constexpr std::int64_t kGroup = 7001;
    std::shared_ptr<JarvoSmartDeviceModel> gwA, gwB, n1, n2, n3;
    // Shared with the group under test, so a test can change the links and refusals between two
    // publishes and read the calls afterwards.
    std::shared_ptr<GroupFakeTransport> transport = std::make_shared<GroupFakeTransport>();
};

} // namespace

// Two conversions in opposite directions. addressText reads decimal and writes four hex digits,
// while recordLocalId reads hex and writes decimal padded to four digits. Both take values from 1
// to 65535 and give nothing for the rest.
TEST(MeshGroupRoads, AddressTexts)
{
    struct Case {
        std::string in;
        std::optional<std::string> address;
        std::optional<std::string> record;
    };
    // The same text can mean two things: "8001" read as decimal is 0x1f41, and read as hex it is
    // 32769. "12a" is no decimal number but is 298 in hex, so it becomes "0298". "65535" is the
    // highest decimal address, yet as hex it is far too large.
    const Case cases[] = {
        { "32769", "8001", std::nullopt },
        { "8001", "1f41", "32769" },
        { "0001", "0001", "0001" },
        { "65535", "ffff", std::nullopt },
        { "65536", std::nullopt, std::nullopt },
        { "0", std::nullopt, std::nullopt },
        { "", std::nullopt, std::nullopt },
        { "12a", std::nullopt, "0298" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JVMeshGroupRoads::addressText(c.in), c.address) << c.in;
        EXPECT_EQ(JVMeshGroupRoads::recordLocalId(c.in), c.record) << c.in;
    }
}

TEST(MeshGroupRoads, MembershipGoesToEachNodesOwnGateway)
{
    // The first three nodes qualify. Each of the other four fails for its own reason, and the
    // offline one shows that being near over Bluetooth does not make up for being offline.
    std::vector<JVMeshGroupMember> members = {
        groupMember("a", "0100", "gw-a", 12, true, false, true),
        groupMember("b", "0108", "gw-b", 12, true, false, true),
        groupMember("c", "0110", "gw-a", 12, true, false, true),
        groupMember("offline node", "0118", "gw-a", 12, false, true, true),
        groupMember("offline gateway", "0120", "gw-c", 12, true, false, false),
        groupMember("not a SIG node", "0128", "gw-b", 6, true, false, true),
        groupMember("no parent", "0130", "", 12, true, true, false),
    };
    auto plan = JVMeshGroupRoads::membership(members);
    // Two gateways and not seven entries: nodes of the same gateway are gathered into one list in
    // the order they were given.
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].first, "gw-a");
    EXPECT_EQ(plan[0].second, (std::vector<std::string> { "0100", "0110" }));
    EXPECT_EQ(plan[1].first, "gw-b");
    EXPECT_EQ(plan[1].second, (std::vector<std::string> { "0108" }));
    // With no node that qualifies the plan is empty, which is the state the group has to turn into
    // an error.
    EXPECT_TRUE(JVMeshGroupRoads::membership({ members[3], members[4], members[5] }).empty());
}

TEST(MeshGroupRoads, PublishRoads)
{
    struct Case {
        const char* name;
        std::vector<JVMeshGroupMember> members;
        bool local;
        // Pairs of a gateway and one of its nodes. A gateway appears once however many members it
        // has.
        std::vector<std::pair<std::string, std::string>> gateways;
    };
    // The roads do not exclude each other: a member in Bluetooth reach asks for the local road
    // and, if its gateway is online, for that one too. With two nodes under gw-a the later, 0110,
    // is named. An offline member opens no road, even when its Bluetooth flag is set.
    const Case cases[] = {
        { "Bluetooth only", { groupMember("a", "0100", "", 12, true, true, false) }, true, {} },
        { "two gateways, the later node named",
            { groupMember("a", "0100", "gw-a", 12, true, false, true), groupMember("b", "0108", "gw-b", 12, true, false, true),
                groupMember("c", "0110", "gw-a", 12, true, false, true) },
            false, { { "gw-a", "0110" }, { "gw-b", "0108" } } },
        { "both", { groupMember("a", "0100", "gw-a", 12, true, true, true) }, true, { { "gw-a", "0100" } } },
        { "parent not a SIG gateway", { groupMember("a", "0100", "gw-z", 12, true, false, true, 6) }, false, {} },
        { "all offline", { groupMember("a", "0100", "gw-a", 12, false, true, true) }, false, {} },
    };
    for (const Case& c : cases) {
        auto plan = JVMeshGroupRoads::publish(c.members);
        EXPECT_EQ(plan.local, c.local) << c.name;
        EXPECT_EQ(plan.gateways, c.gateways) << c.name;
        EXPECT_FALSE(plan.meshGateway) << c.name;
    }
}

// Covers the other kind of group, where the plan is one road or the other and not a mixture.
TEST(MeshGroupRoads, AProprietaryGroupTakesTheLinkOnlyWhenItReachesEveryMember)
{
    // Proprietary nodes hang under their mesh, which is no device.
    auto node = [](const char* devId, bool online, bool ble) {
        JVMeshGroupMember m = groupMember(devId, "02", "vmesh", 6, online, ble, false);
        // groupMember has marked "vmesh" as known because it is not empty, so the flag is taken
        // back here.
        m.parentKnown = false;
        return m;
    };
    struct Case {
        const char* name;
        std::vector<JVMeshGroupMember> members;
        bool link;
        bool meshGateway;
    };
    // The link is taken when every member is online and within its reach. If one is missing, even
    // an offline one, the group goes through the mesh as long as some member is online. With
    // nobody online, or no members, there is no road.
    const Case cases[] = {
        { "every member over the link", { node("hall", true, true), node("porch", true, true) }, true, false },
        { "one out of the link's reach", { node("hall", true, true), node("garden", true, false) }, false, true },
        { "none over the link", { node("garden", true, false) }, false, true },
        { "an offline member is no reach of the link", { node("hall", true, true), node("shed", false, false) }, false,
            true },
        { "all offline", { node("shed", false, false) }, false, false },
        { "no members", {}, false, false },
    };
    for (const Case& c : cases) {
        // The second argument says that the group is proprietary. Without it the members would be
        // judged by the SIG rules of the test above.
        auto plan = JVMeshGroupRoads::publish(c.members, true);
        EXPECT_EQ(plan.local, c.link) << c.name;
        EXPECT_EQ(plan.meshGateway, c.meshGateway) << c.name;
        EXPECT_TRUE(plan.gateways.empty()) << c.name;
    }
}

// Three nodes behind two gateways make two messages, and the caller hears once, whether both go
// well or one is refused.
TEST_F(MeshGroupObject, MembershipOneMessagePerGatewayAndOneAnswer)
{
    world();
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, transport);
    struct Case {
        const char* name;
        std::set<std::string> failing;
        int successes;
        int failures;
    };
    const Case cases[] = { { "both sent", {}, 1, 0 }, { "gateway B refused", { "gw-b" }, 0, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transport serves all rounds, so the calls of the round before must go first.
        transport->calls.clear();
        transport->failing = c.failing;
        GroupAnswers answers;
        group->addSubDeviceWithSubList({ n1, n2, n3 }, answers.ok(), answers.bad());
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers.successes, c.successes);
        EXPECT_EQ(answers.failures, c.failures);
        // Both messages are sent even in the round where gateway B refuses: one refusal makes the
        // whole call fail but does not hold back the other gateway's nodes.
        ASSERT_EQ(transport->calls.size(), 2u);
        for (const GroupCall& call : transport->calls) {
            EXPECT_EQ(call.protocol, 202);
            EXPECT_EQ(call.body["gid"].stringValue(), "8001");
            // Action 0 adds nodes. The group is named by its hex address and not by its id 7001.
            EXPECT_EQ(call.body["action"].intValue(), 0);
        }
        EXPECT_EQ(transport->calls[0].gateway, "gw-a");
        EXPECT_EQ(transport->calls[0].body["cids"], Value::array({ "0100", "0110" }));
        EXPECT_EQ(transport->calls[1].gateway, "gw-b");
        EXPECT_EQ(transport->calls[1].body["cids"], Value::array({ "0108" }));
    }

    transport->calls.clear();
    // The nodes themselves stay online. With both gateways down there is nobody to tell, and that
    // alone must end the call in an error.
    gwA->setIsOnline(false);
    gwB->setIsOnline(false);
    GroupAnswers none;
    group->removeSubDeviceWithSubList({ n1, n2 }, none.ok(), none.bad());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(none.failures, 1);
    EXPECT_EQ(none.error->code(), JarvoSmartBleMeshGroup::NoGateway);
    EXPECT_EQ(none.error->message(), "empty node list or no gateway");
    EXPECT_TRUE(transport->calls.empty());
}

// However many roads a publish takes, the caller gets one answer. The table varies the links, the
// MQTT connection and the refusals.
TEST_F(MeshGroupObject, PublishAnswersOnceOverEveryRoad)
{
    world();
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, transport);
    struct Case {
        const char* name;
        std::set<std::string> lan;
        bool mqtt;
        std::set<std::string> failing;
        std::vector<std::string> roads;
        int successes;
        long errorCode;
    };
    // With MQTT down, each gateway's share goes to the cloud, hence two equal cloud calls and
    // still one answer. A LAN refusal reaches the caller as 1501 in place of the road's own 7,
    // while an MQTT refusal keeps its 7. An error code of 0 in a row means that no error is looked
    // at.
    const Case cases[] = {
        { "LAN to A, MQTT to B", { "gw-a" }, true, {}, { "lan:gw-a", "mqtt:gw-b" }, 1, 0 },
        { "MQTT down: the cloud", {}, false, {}, { "cloud:7001", "cloud:7001" }, 1, 0 },
        { "LAN refusal is 1501", { "gw-a", "gw-b" }, true, { "gw-b" }, { "lan:gw-a", "lan:gw-b" }, 0, 1501 },
        { "MQTT refusal passes on", {}, true, { "gw-a" }, { "mqtt:gw-a", "mqtt:gw-b" }, 0, 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->calls.clear();
        transport->lan = c.lan;
        transport->mqtt = c.mqtt;
        transport->failing = c.failing;
        GroupAnswers answers;
        group->publishDps(Value::dict({ { "1", true } }), answers.ok(), answers.bad());
        NSRunLoop::runUntilIdle();
        // Checked as a sum first: a success from one gateway followed by a failure from the other
        // would make 2.
        EXPECT_EQ(answers.successes + answers.failures, 1);
        EXPECT_EQ(answers.successes, c.successes);
        if (c.errorCode) {
            ASSERT_TRUE(answers.error);
            EXPECT_EQ(answers.error->code(), c.errorCode);
        }
        std::vector<std::string> roads;
        for (const GroupCall& call : transport->calls) {
            // Written as "road:target" and compared in order, so the sequence of the calls is part
            // of what is tested.
            roads.push_back(call.road + ":" + call.gateway);
            if (call.road == "lan") {
                EXPECT_EQ(call.protocol, 13);
                EXPECT_EQ(call.body["mbid"].stringValue(), "8001");
                EXPECT_EQ(call.body["ctype"].intValue(), 2);
            }
            if (call.road == "mqtt") {
                EXPECT_EQ(call.protocol, 5);
            }
        }
        EXPECT_EQ(roads, c.roads);
    }

    // A member on the air: the local road too, still one answer.
    transport->calls.clear();
    transport->failing.clear();
    // Being in Bluetooth reach adds a road and takes none away: the local call comes first and the
    // two gateways follow, which makes three.
    n2->setIsMeshBleOnline(true);
    GroupAnswers local;
    group->publishDps(Value::dict({ { "1", false } }), local.ok(), local.bad());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(local.successes, 1);
    EXPECT_EQ(local.failures, 0);
    ASSERT_EQ(transport->calls.size(), 3u);
    EXPECT_EQ(transport->calls[0].road, "local");
    EXPECT_EQ(transport->calls[0].gateway, "8001");
    EXPECT_EQ(transport->calls[0].body["points"].intValue(), 1) << "planned on the first member's schema";

    // Nobody reachable: one failure, nothing sent.
    transport->calls.clear();
    // Both flags are cleared, so neither a gateway nor the local road is left for any member.
    for (auto& d : { n1, n2, n3 }) {
        d->setIsOnline(false);
        d->setIsMeshBleOnline(false);
    }
    GroupAnswers nobody;
    group->publishDps(Value::dict({ { "1", true } }), nobody.ok(), nobody.bad());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(nobody.failures, 1);
    EXPECT_EQ(nobody.successes, 0);
    EXPECT_EQ(nobody.error->code(), JarvoSmartBleMeshGroup::NoRoad);
    EXPECT_TRUE(transport->calls.empty());
}

TEST_F(MeshGroupObject, AProprietaryGroupGoesOverTheLinkOrOnceThroughItsMesh)
{
    // Type 1 makes the group proprietary, which is what switches the publish to the link or the
    // cloud.
    world(1);
    // Proprietary nodes under their mesh, not under the SIG gateways.
    for (auto& d : { n1, n2, n3 }) {
        d->setDeviceType(6);
        // This names the mesh and not a cached device, so no gateway can be found behind it.
        d->setParentId("vmesh");
        d->setIsMeshBleOnline(true);
    }
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, transport);
    struct Case {
        const char* name;
        bool thirdOverTheLink;
        std::string road;
        std::string target;
    };
    const Case cases[] = {
        { "the link reaches all three", true, "link", "32769" },
        { "the third out of its reach: the cloud's group publish", false, "cloud", "7001" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->calls.clear();
        // The third node stays online and merely leaves the link's reach. That is enough to move
        // the whole group to the other road.
        n3->setIsMeshBleOnline(c.thirdOverTheLink);
        GroupAnswers answers;
        group->publishDps(Value::dict({ { "1", true } }), answers.ok(), answers.bad());
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(answers.successes, 1);
        EXPECT_EQ(answers.failures, 0);
        ASSERT_EQ(transport->calls.size(), 1u) << "one road, never the SIG proxy";
        EXPECT_EQ(transport->calls[0].road, c.road);
        // The target differs with the road: the link needs the group's mesh address in decimal,
        // the cloud the group's own id.
        EXPECT_EQ(transport->calls[0].gateway, c.target);
    }
}

TEST_F(MeshGroupObject, RefusedBeforeAnyRoad)
{
    // The app's bundle, whose SDK texts the error carries.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    // Puts the main bundle back in a destructor, so it happens however the test ends and later
    // tests do not see the app's bundle.
    struct Restore {
        ~Restore() { NSBundle::setMainBundle(nullptr); }
    } restore;
    // Type 2 is neither of the two kinds a mesh group can publish to, although its members and
    // gateways are all online.
    world(2);
    auto zigbee = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, transport);
    GroupAnswers wrongKind;
    zigbee->publishDps(Value::dict({ { "1", true } }), wrongKind.ok(), wrongKind.bad());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(wrongKind.failures, 1);
    EXPECT_EQ(wrongKind.error->code(), 1501);
    EXPECT_NE(wrongKind.error->localizedDescription(), "system_error") << "the user reads a text, not its key";
    EXPECT_EQ(wrongKind.error->localizedDescription(), jvsdk_localizedStringForKey("system_error"));

    // No group 999 is cached. The object can still be made, and the failure comes with the
    // publish.
    auto missing = JarvoSmartBleMeshGroup::meshGroupWithGroupId(999, transport);
    GroupAnswers noGroup;
    missing->publishDps(Value::dict({ { "1", true } }), noGroup.ok(), noGroup.bad());
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(noGroup.failures, 1);
    // Covers both refusals, since the calls were not cleared between them.
    EXPECT_TRUE(transport->calls.empty());
}

// A mesh has eight local group addresses, 0x8001 to 0x8008. Asking for one also reserves it:
// nothing here stores the addresses, yet the next request gets the following number.
TEST_F(MeshGroupObject, TheNinthAddressIsAnError)
{
    for (std::int64_t expected = 0x8001; expected <= 0x8008; ++expected) {
        auto address = JarvoSmartBleMeshGroup::getBleMeshGroupAddress("mesh-nine");
        ASSERT_TRUE(address);
        EXPECT_EQ(*address, expected);
    }
    // Asked twice, to show that a refused request changes nothing and that the error is repeated.
    for (int again = 0; again < 2; ++again) {
        auto ninth = JarvoSmartBleMeshGroup::getBleMeshGroupAddress("mesh-nine");
        ASSERT_FALSE(ninth);
        EXPECT_EQ(ninth.error().code(), JarvoSmartBleMeshGroup::AddressesFull);
    }
    // Still eight, so the refused requests have left no record behind.
    EXPECT_EQ(cache()->getMeshGroupCountFromLocalWithMeshId("mesh-nine"), 8u);
    cache()->removeMeshGroupWithAddress(0x8003, "mesh-nine");
    // The removal has to be finished before the next request looks for a gap.
    cache()->drain();
    auto freed = JarvoSmartBleMeshGroup::getBleMeshGroupAddress("mesh-nine");
    ASSERT_TRUE(freed);
    // The gap in the middle is filled again, and the numbering does not go on to 0x8009.
    EXPECT_EQ(*freed, 0x8003);
}

namespace {

// Declares the add callback alone and leaves the removal at the base class's default, to see how
// the group treats a delegate that takes just one of them.
class GroupAddOnlyDelegate : public JarvoSmartBleMeshGroupDelegate {
public:
    bool respondsTo_meshGroup_addResponseCode() const override { return true; }
    void meshGroup_addResponseCode(JarvoSmartBleMeshGroup&, const Value& rets) override { heard.push_back(rets); }
    std::vector<Value> heard;
};

} // namespace

TEST_F(MeshGroupObject, GatewayAnswersReachTheDelegate)
{
    world();
    auto group = JarvoSmartBleMeshGroup::meshGroupWithGroupId(kGroup, transport);
    auto delegate = std::make_shared<GroupAddOnlyDelegate>();
    // An answer that comes before a delegate is set is dropped and not saved up: the first case
    // below brings the count to 1, not 2.
    group->sigMeshGroupUpdate(Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }));
    EXPECT_TRUE(delegate->heard.empty()) << "no delegate yet";
    group->setDelegate(delegate);
    struct Case {
        Value body;
        std::size_t heard;
    };
    // The heard column is a running total, so it stays at 1 when an answer is ignored. That
    // happens for another group's address, for a removal this delegate does not take, and for
    // "32769", because the gateways' "gid" is matched as hex text.
    const Case cases[] = {
        { Value::dict({ { "gid", "8001" }, { "action", 0 }, { "rets", Value::array({ 0, 1 }) } }), 1 },
        { Value::dict({ { "gid", "8002" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }), 1 },
        { Value::dict({ { "gid", "8001" }, { "action", 1 }, { "rets", Value::array({ 0 }) } }), 1 },
        { Value::dict({ { "gid", "32769" }, { "action", 0 }, { "rets", Value::array({ 0 }) } }), 1 },
    };
    for (const Case& c : cases) {
        group->sigMeshGroupUpdate(c.body);
        EXPECT_EQ(delegate->heard.size(), c.heard) << c.body.toJSON();
    }
    // Confirms that the one answer heard is the first case's, with its codes passed on unchanged,
    // including the 1 of a node that failed.
    EXPECT_EQ(delegate->heard.front(), Value::array({ 0, 1 }));
}
