// The local cloud's mesh group calls: a free local address per mesh, groups
// created only by managers at a free address of the right kind, and members
// only from the group's own mesh.

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

// Drives the local cloud's mesh group calls as three accounts, an owner, a plain home member and
// an outsider, and checks how groups are addressed, filled, listed and dismissed. SetUp builds the
// world the tests share: the owner's home with the member in it, two SIG meshes and one
// proprietary mesh. The helpers send their calls as whichever account as() chose last, so a test
// switches account before it calls. outcome() reduces an answer to one word, which lets refusals
// be compared as plain text.
enum MeshGroupPerson { MgOwner, MgMember, MgOutsider, kMgPeople };
// Indexed by MeshGroupPerson, as sessions is, so the order must follow the enum; kMgPeople stands
// last there and therefore gives the count.
constexpr const char* kMgNames[kMgPeople] = { "mgowner", "mgmember", "mgoutsider" };

class CloudMeshGroupCallsTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        for (int who = 0; who < kMgPeople; ++who) {
            CloudAccount account;
            account.username = std::string(kMgNames[who]) + "@kalvor.test";
            auto created = cloud.createAccount(account, "pw-" + std::string(kMgNames[who]));
            ASSERT_TRUE(created);
            // The account was created without a uid of its own, so the session is opened for the
            // uid the cloud handed back.
            auto session = cloud.openSession(created->uid, app.appKey);
            ASSERT_TRUE(session);
            sessions[who] = *session;
        }
        // The calls below need the owner's session, and homeId must be filled before the mesh
        // calls, because reply() puts it into their common parameters.
        as(MgOwner);
        homeId = reply("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Home" }, { "rooms", Value::array({ "Hall" }) } }))
                     ["result"]["gid"].intValue();
        // Role 0 makes this account a member who may look but not manage; the PERMISSION_DENIED
        // checks in the tests rest on it.
        reply("jarvo.m.group.member.add", "4.0",
            Value::dict({ { "groupId", homeId }, { "countryCode", "86" }, { "userAccount", "mgmember@kalvor.test" },
                { "name", "member" }, { "role", 0 }, { "autoAccept", true } }));
        sigMesh = reply("jarvo.m.device.sig.mesh.create", "1.0", Value::dict(), true)["result"]["meshId"].stringValue();
        otherSigMesh = reply("jarvo.m.device.sig.mesh.create", "1.0", Value::dict(), true)["result"]["meshId"].stringValue();
        plainMesh = reply("jarvo.m.device.ble.mesh.create", "1.0", Value::dict({ { "meshName", "old" } }), true)
                        ["result"]["meshId"].stringValue();
        ASSERT_FALSE(sigMesh.empty());
        ASSERT_FALSE(plainMesh.empty());
    }

    // Changes the one shared client, so the choice holds for later calls until as() is called
    // again.
    void as(MeshGroupPerson who) { client->setSession(sessions[who].sid, sessions[who].ecode); }
    // Sends one call and returns its whole envelope, refused or not, so that callers can read
    // either the result or the error code. With withHome the home goes into the common parameters
    // as gid, not into the call's own params.
    Value reply(const std::string& api, const std::string& version, Value params, bool withHome = false)
    {
        auto request = client->make(api, version, std::move(params));
        if (withHome)
            request.common.set("gid", homeId);
        return client->send(request).envelope;
    }
    // Gives "ok" for a success and the error code otherwise, so one comparison covers both whether
    // a call failed and why.
    static std::string outcome(const Value& envelope)
    {
        return envelope["success"].boolValue() ? "ok" : envelope["errorCode"].stringValue();
    }
    // Asks for a free group address. The type is text and has to suit the mesh: the tests get an
    // address with "1" for a SIG mesh and "0" for the proprietary one, while "0" for a SIG mesh is
    // refused.
    Value alloc(const std::string& meshId, const std::string& type)
    {
        return reply("jarvo.m.device.ble.mesh.local.id.alloc", "2.0", Value::dict({ { "meshId", meshId }, { "type", type } }));
    }
    // Here groupType is 3 for a group in a SIG mesh and 1 for one in a proprietary mesh;
    // parentType 3 says that the parent is a mesh.
    Value create(const std::string& meshId, const std::string& localId, int groupType, const std::string& name = "Lights")
    {
        return reply("jarvo.m.device.group.add", "3.1",
            Value::dict({ { "name", name }, { "localId", localId }, { "parentId", meshId }, { "parentType", 3 },
                { "category", "1101" }, { "groupType", groupType } }));
    }
    // A SIG node joined to the mesh at an address it hands out; its device id.
    std::string joinNode(const std::string& meshId, const std::string& uuid)
    {
        // The cloud picks the node's address, so two nodes joined to one mesh need no addresses
        // agreed in the test.
        std::int64_t address = reply("jarvo.m.device.ble.mesh.node.alloc", "2.0",
            Value::dict({ { "meshId", meshId }, { "type", 1 } }))["result"].intValue();
        // The join call wants the address as at least four hex digits: address 2 becomes "0002".
        // Eight bytes hold up to seven digits and the terminator.
        char nodeId[8];
        std::snprintf(nodeId, sizeof nodeId, "%04llx", static_cast<long long>(address));
        // The key and the mac are the same for each node; the uuid and the node address are what
        // tell two nodes apart.
        Value answer = reply("jarvo.m.device.ble.mesh.join", "3.0",
            Value::dict({ { "meshId", meshId }, { "uuid", uuid }, { "nodeId", std::string(nodeId) },
                { "devKey", "00112233445566778899aabbccddeeff" }, { "productKey", "sig.light" }, { "ver", "0102" },
                { "mac", "dc234d0000a1" },
                { "options", Value::dict({ { "isFK", false }, { "vendorId", "07d0" }, { "companyId", "07d0" } }) } }),
            true);
        return answer["result"]["devId"].stringValue();
    }
    // Parent type 5 stands for a mesh group and bizType 6 for a device in it; the remove and list
    // calls further down use the same numbers.
    Value addMember(const std::string& groupId, const std::string& devId)
    {
        return reply("jarvo.m.device.relation.add", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", devId }, { "bizType", 6 } }));
    }

    std::array<CloudSession, kMgPeople> sessions;
    std::int64_t homeId { 0 };
    std::string sigMesh, otherSigMesh, plainMesh;
};

} // namespace

TEST_F(CloudMeshGroupCallsTest, AddressesAreFreeInTheirMeshAndEightAtMost)
{
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8001");
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8001") << "nothing reserved before a group holds it";
    // From here the address is really held: the next alloc in this mesh moves on to 8002, while
    // the other SIG mesh still offers 8001.
    Value group = create(sigMesh, "8001", 3)["result"];
    EXPECT_EQ(group["localId"].stringValue(), "8001");
    EXPECT_EQ(group["type"].intValue(), 3);
    EXPECT_EQ(group["meshId"].stringValue(), sigMesh);
    EXPECT_EQ(group["pcc"].stringValue(), "1101");
    EXPECT_FALSE(group["groupId"].stringValue().empty());
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8002");
    EXPECT_EQ(alloc(otherSigMesh, "1")["result"].stringValue(), "8001") << "addresses are per mesh";
    EXPECT_EQ(outcome(create(otherSigMesh, "8001", 3)), "ok");

    // Seven more groups, 8002 to 8008, join the one at 8001 and fill all eight slots, so the alloc
    // after the loop has nothing left to give.
    for (int a = 0x8002; a <= 0x8008; ++a) {
        char text[8];
        std::snprintf(text, sizeof text, "%04x", a);
        ASSERT_EQ(outcome(create(sigMesh, text, 3)), "ok") << text;
    }
    EXPECT_EQ(outcome(alloc(sigMesh, "1")), "MESH_GROUP_FULL");

    // The calls run in order while the array is being filled, before the loop checks them. The
    // other SIG mesh holds only 8001 at that point, so its 8002 is free and the rows using it are
    // refused for the wrong kind or the empty name, not for the address.
    struct Refusal {
        const char* name;
        Value envelope;
        const char* code;
    } refusals[] = {
        { "address taken", create(otherSigMesh, "8001", 3), "PARAM_ERROR" },
        { "ninth address", create(sigMesh, "8009", 3), "PARAM_ERROR" },
        { "below the range", create(otherSigMesh, "7fff", 3), "PARAM_ERROR" },
        { "not hex", create(otherSigMesh, "80g1", 3), "PARAM_ERROR" },
        { "proprietary kind in a SIG mesh", create(otherSigMesh, "8002", 1), "PARAM_ERROR" },
        { "SIG kind in a proprietary mesh", create(plainMesh, "8001", 3), "PARAM_ERROR" },
        { "no name", create(otherSigMesh, "8002", 3, ""), "PARAM_ERROR" },
        { "wrong type text", alloc(sigMesh, "0"), "PARAM_ERROR" },
        { "no such mesh", alloc("sigmesh9999", "1"), "NOT_EXISTS" },
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(outcome(r.envelope), r.code) << r.name;
    // The refused SIG group above asked for this same address, so success here also shows that a
    // refused create leaves the slot free.
    EXPECT_EQ(outcome(create(plainMesh, "8001", 1)), "ok");
    EXPECT_EQ(alloc(plainMesh, "0")["result"].stringValue(), "8002");
}

TEST_F(CloudMeshGroupCallsTest, OnlyManagersCreateAndOnlyTheMeshesNodesJoin)
{
    as(MgOutsider);
    // An outsider is told that the mesh does not exist, not that access is denied; a member of the
    // home gets PERMISSION_DENIED instead.
    EXPECT_EQ(outcome(alloc(sigMesh, "1")), "NOT_EXISTS");
    EXPECT_EQ(outcome(create(sigMesh, "8001", 3)), "NOT_EXISTS");
    as(MgMember);
    // A member may ask for an address. Asking reserves nothing, so the owner can still create at
    // 8001 below.
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8001");
    EXPECT_EQ(outcome(create(sigMesh, "8001", 3)), "PERMISSION_DENIED");

    as(MgOwner);
    std::string lamp = joinNode(sigMesh, "uuid-lamp-1");
    // This node belongs to the same home and owner, so the mesh is the only thing that can make
    // its joining fail.
    std::string stranger = joinNode(otherSigMesh, "uuid-lamp-2");
    ASSERT_FALSE(lamp.empty());
    ASSERT_FALSE(stranger.empty());
    std::string groupId = create(sigMesh, "8001", 3)["result"]["groupId"].stringValue();
    ASSERT_FALSE(groupId.empty());

    EXPECT_EQ(outcome(addMember(groupId, lamp)), "ok");
    EXPECT_EQ(outcome(addMember(groupId, lamp)), "ok") << "a member already there";
    // Reads the stored group directly, whichever account the client is using, so a repeated add
    // that stored the lamp twice would show as 2.
    CloudHomeStore homes(cloud.store());
    EXPECT_EQ(homes.group(groupId).value_or(Value())["devIds"].count(), 1u);

    struct Refusal {
        const char* name;
        Value envelope;
        const char* code;
    } refusals[] = {
        { "node of another mesh", addMember(groupId, stranger), "PARAM_ERROR" },
        { "no such device", addMember(groupId, "nodevice"), "PARAM_ERROR" },
        { "no such group", addMember("123456789", lamp), "NOT_EXISTS" },
        { "room parent type", reply("jarvo.m.device.relation.add", "1.0",
                                  Value::dict({ { "parentId", groupId }, { "parentType", 4 }, { "bizId", lamp }, { "bizType", 6 } })),
            "PARAM_ERROR" },
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(outcome(r.envelope), r.code) << r.name;
    as(MgMember);
    EXPECT_EQ(outcome(addMember(groupId, lamp)), "PERMISSION_DENIED");
    as(MgOwner);
    // Still one member after the refused adds: none of them may leave a trace in the store.
    EXPECT_EQ(homes.group(groupId).value_or(Value())["devIds"].count(), 1u);
}

TEST_F(CloudMeshGroupCallsTest, ASigGroupAtItsSigAddressTakesItsSlotAndManagersListRemoveAndDismiss)
{
    as(MgOwner);
    EXPECT_EQ(outcome(create(sigMesh, "c009", 3)), "PARAM_ERROR") << "outside the eight slots";
    EXPECT_EQ(outcome(create(plainMesh, "c001", 1)), "PARAM_ERROR") << "a proprietary mesh has no SIG addresses";
    Value group = create(sigMesh, "c001", 3)["result"];
    std::string groupId = group["groupId"].stringValue();
    ASSERT_FALSE(groupId.empty());
    EXPECT_EQ(group["localId"].stringValue(), "c001");
    // Both address forms share the eight slots: c001 and 8001 are each slot 1, so the next free
    // address is 8002.
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8002") << "c001 holds slot 8001";
    EXPECT_EQ(outcome(create(sigMesh, "8001", 3)), "PARAM_ERROR") << "the slot is taken in either form";

    std::string lamp = joinNode(sigMesh, "uuid-lamp-3");
    std::string other = joinNode(sigMesh, "uuid-lamp-4");
    ASSERT_EQ(outcome(addMember(groupId, lamp)), "ok");
    ASSERT_EQ(outcome(addMember(groupId, other)), "ok");
    // Asks afresh as the current account on each call, in the order the cloud lists the members;
    // the comparisons below expect the order of joining.
    auto members = [&] {
        std::vector<std::string> ids;
        Value listed = reply("jarvo.m.device.relation.entity.list", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 } }))["result"];
        for (const auto& m : listed.arrayValue())
            ids.push_back(m["devId"].stringValue());
        return ids;
    };
    EXPECT_EQ(members(), (std::vector<std::string> { lamp, other }));
    auto remove = [&](const std::string& devId) {
        return reply("jarvo.m.device.relation.delete", "1.0",
            Value::dict({ { "parentId", groupId }, { "parentType", 5 }, { "bizId", devId }, { "bizType", 6 } }));
    };
    auto dismiss = [&] { return reply("jarvo.m.device.group.dismiss", "1.0", Value::dict({ { "groupId", groupId } })); };

    as(MgMember);
    EXPECT_EQ(members(), (std::vector<std::string> { lamp, other })) << "members see the list";
    EXPECT_EQ(outcome(remove(lamp)), "PERMISSION_DENIED");
    EXPECT_EQ(outcome(dismiss()), "PERMISSION_DENIED");
    as(MgOutsider);
    // Sent without the members() helper, which would drop the error code that matters here.
    EXPECT_EQ(outcome(reply("jarvo.m.device.relation.entity.list", "1.0",
                  Value::dict({ { "parentId", groupId }, { "parentType", 5 } }))),
        "NOT_EXISTS");

    as(MgOwner);
    EXPECT_EQ(outcome(remove(lamp)), "ok");
    EXPECT_EQ(outcome(remove(lamp)), "ok") << "leaving twice is done too";
    EXPECT_EQ(members(), (std::vector<std::string> { other }));
    // The second lamp is still in the group, so dismissing does not require an empty group.
    EXPECT_EQ(outcome(dismiss()), "ok");
    EXPECT_EQ(outcome(dismiss()), "NOT_EXISTS");
    EXPECT_EQ(alloc(sigMesh, "1")["result"].stringValue(), "8001") << "the slot is free again";
}

// The home's relation list carries each mesh's groups with the address as
// created, so a reloaded mesh group keeps the address it was made at.
TEST_F(CloudMeshGroupCallsTest, TheHomesRelationListNamesEachMeshsGroupsAtTheirAddresses)
{
    as(MgOwner);
    auto relations = [&] {
        return reply("jarvo.m.my.group.device.relation.list", "2.0", Value::dict(), true)["result"];
    };
    EXPECT_FALSE(relations().contains("3")) << "no mesh group yet";
    std::string sigGroup = create(sigMesh, "8001", 3)["result"]["groupId"].stringValue();
    std::string plainGroup = create(plainMesh, "8002", 1)["result"]["groupId"].stringValue();
    ASSERT_FALSE(sigGroup.empty());
    ASSERT_FALSE(plainGroup.empty());

    for (MeshGroupPerson who : { MgOwner, MgMember }) {
        as(who);
        std::map<std::string, std::pair<std::string, std::string>> seen; // group -> (mesh, address)
        Value listed = relations();
        // The list nests by the same type numbers the calls use: meshes under "3", and each mesh's
        // groups under its children's "5".
        for (const Value& mesh : listed["3"].arrayValue())
            for (const Value& group : mesh["children"]["5"].arrayValue()) {
                EXPECT_EQ(group["meshId"].stringValue(), mesh["id"].stringValue());
                seen[group["id"].stringValue()] = { mesh["id"].stringValue(), group["localId"].stringValue() };
            }
        // The size is checked before the lookups, because seen[] adds an empty entry for a missing
        // key and would change the count.
        EXPECT_EQ(seen.size(), 2u) << kMgNames[who];
        EXPECT_EQ(seen[sigGroup], std::make_pair(sigMesh, std::string("8001"))) << kMgNames[who];
        EXPECT_EQ(seen[plainGroup], std::make_pair(plainMesh, std::string("8002"))) << kMgNames[who];
    }
}
