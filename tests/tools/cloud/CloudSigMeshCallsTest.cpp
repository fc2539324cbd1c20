// The local cloud's SIG mesh addresses and node registration: members get
// source addresses, only administrators node addresses and joins;
// addresses are unique in a mesh and never an install's own, each install
// keeps one source address, a source address never goes to a second sender
// and its SEQ blocks never overlap, a node joins once at an address handed
// out for a node, and failed pairings' and removed nodes' addresses come
// back.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "tests/tools/cloud/CloudTestFixture.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSigMeshCalls.h"

namespace {

enum Person { Owner, Member, Outsider, kPeople };
constexpr const char* kNames[kPeople] = { "owner", "member", "outsider" };

class CloudSigMeshCallsTest : public CloudTestFixture {
protected:
    void SetUp() override
    {
        CloudTestFixture::SetUp();
        for (int who = 0; who < kPeople; ++who) {
            CloudAccount account;
            account.username = std::string(kNames[who]) + "@kalvor.test";
            auto created = cloud.createAccount(account, "pw-" + std::string(kNames[who]));
            ASSERT_TRUE(created);
            auto session = cloud.openSession(created->uid, app.appKey);
            ASSERT_TRUE(session);
            sessions[who] = *session;
        }
        as(Owner);
        homeId = reply("jarvo.m.location.add", "2.0", Value::dict({ { "name", "Home" }, { "rooms", Value::array({ "Hall" }) } }))
                     ["result"]["gid"].intValue();
        reply("jarvo.m.group.member.add", "4.0",
            Value::dict({ { "groupId", homeId }, { "countryCode", "86" }, { "userAccount", "member@kalvor.test" },
                { "name", "member" }, { "role", 0 }, { "autoAccept", true } }));
        meshId = reply("jarvo.m.device.sig.mesh.create", "1.0", Value::dict(), true)["result"]["meshId"].stringValue();
        ASSERT_FALSE(meshId.empty());
    }

    void as(Person who) { client->setSession(sessions[who].sid, sessions[who].ecode); }

    Value reply(const std::string& api, const std::string& version, Value params, bool withHome = false)
    {
        auto request = client->make(api, version, std::move(params));
        if (withHome)
            request.common.set("gid", homeId);
        if (!install.empty())
            request.common.set("deviceId", install);
        return client->send(request).envelope;
    }
    // "ok" or the cloud's error code.
    static std::string outcome(const Value& envelope)
    {
        return envelope["success"].boolValue() ? "ok" : envelope["errorCode"].stringValue();
    }
    Value source() { return reply("jarvo.m.sig.mesh.source.id.alloc", "1.0", Value::dict({ { "meshId", meshId } })); }
    // The install's counter started anew: its address is given back.
    Value renewedSource()
    {
        return reply("jarvo.m.sig.mesh.source.id.alloc", "1.0", Value::dict({ { "meshId", meshId }, { "renew", true } }));
    }
    Value batch(int n)
    {
        return reply("jarvo.m.device.sig.mesh.node.alloc.batch", "1.0", Value::dict({ { "meshId", meshId }, { "num", n } }));
    }
    Value join(const std::string& uuid, std::int64_t address)
    {
        char nodeId[5];
        std::snprintf(nodeId, sizeof nodeId, "%04llx", static_cast<long long>(address));
        return reply("jarvo.m.device.ble.mesh.join", "3.0",
            Value::dict({ { "meshId", meshId }, { "uuid", uuid }, { "nodeId", std::string(nodeId) },
                { "devKey", "00112233445566778899aabbccddeeff" }, { "productKey", "sig.light" }, { "ver", "0102" },
                { "mac", "dc234d0000a1" },
                { "options", Value::dict({ { "isFK", false }, { "vendorId", "07d0" }, { "companyId", "07d0" } }) } }),
            true);
    }
    std::size_t devicesOfHome() { return CloudHomeStore(cloud.store()).devicesSeenIn(homeId, uidOf(Owner)).size(); }
    std::string uidOf(Person who) { return sessions[who].uid; }

    // The app install the calls come from ("deviceId"); none when empty.
    std::string install;
    std::array<CloudSession, kPeople> sessions;
    std::int64_t homeId { 0 };
    std::string meshId;
};

} // namespace

TEST_F(CloudSigMeshCallsTest, AddressesAreForMembersUniqueAndNeverAMembersOwn)
{
    as(Outsider);
    EXPECT_EQ(outcome(source()), "NOT_EXISTS");
    EXPECT_EQ(outcome(batch(2)), "NOT_EXISTS");

    as(Member);
    std::int64_t memberAddress = source()["result"].intValue();
    EXPECT_EQ(source()["result"].intValue(), memberAddress) << "a member keeps one source address";
    EXPECT_EQ(outcome(batch(2)), "PERMISSION_DENIED") << "a member spends no node addresses";
    as(Owner);
    std::int64_t ownerAddress = source()["result"].intValue();
    EXPECT_NE(ownerAddress, memberAddress);

    std::set<std::int64_t> seen { memberAddress, ownerAddress };
    Value five = batch(5)["result"];
    ASSERT_EQ(five.count(), 5u);
    for (const Value& a : five.arrayValue())
        EXPECT_TRUE(seen.insert(a.intValue()).second) << a.intValue() << " handed out twice";
    Value one = reply("jarvo.m.device.ble.mesh.node.alloc", "2.0", Value::dict({ { "meshId", meshId }, { "type", 1 } }));
    EXPECT_TRUE(seen.insert(one["result"].intValue()).second);
    for (std::int64_t a : seen) {
        EXPECT_EQ(a % CloudSigMeshCalls::kBlock, 0) << "blocks of 8: a node's elements follow it";
        EXPECT_GT(a, 0);
        EXPECT_LT(a, 0x8000) << "unicast only";
    }

    struct Refusal {
        Value envelope;
        const char* code;
    } refusals[] = {
        { batch(0), "PARAM_ERROR" },
        { batch(6), "PARAM_ERROR" },
        { reply("jarvo.m.device.ble.mesh.node.alloc", "2.0", Value::dict({ { "meshId", meshId }, { "type", 0 } })), "PARAM_ERROR" },
        { reply("jarvo.m.device.sig.mesh.node.alloc.batch", "1.0", Value::dict({ { "meshId", "vmesh1" }, { "num", 1 } })), "NOT_EXISTS" },
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(outcome(r.envelope), r.code);
}

TEST_F(CloudSigMeshCallsTest, ANodeJoinsOnceAtAnAddressHandedOutForANode)
{
    std::int64_t own = source()["result"].intValue();
    Value addresses = batch(2)["result"];
    std::int64_t first = addresses.arrayValue()[0].intValue();
    std::int64_t second = addresses.arrayValue()[1].intValue();
    std::size_t before = devicesOfHome();

    Value joined = join("sig-uuid-1", first);
    ASSERT_EQ(outcome(joined), "ok") << joined.toJSON();
    std::string devId = joined["result"]["devId"].stringValue();
    EXPECT_FALSE(devId.empty());
    EXPECT_EQ(join("sig-uuid-1", first)["result"]["devId"].stringValue(), devId) << "the same node again is the same device";
    EXPECT_EQ(devicesOfHome(), before + 1) << "registered once";
    Value extras = CloudHomeStore(cloud.store()).deviceExtras(devId);
    EXPECT_EQ(extras["meshId"].stringValue(), meshId);
    EXPECT_EQ(extras["deviceType"].intValue(), 12);
    EXPECT_EQ(extras["capability"].intValue(), 1 << 15) << "a SIG mesh node";
    EXPECT_EQ(extras["attribute"].intValue() & CloudSigMeshCalls::kReachableAttribute, 0)
        << "reached only through the phone's proxy, never shown reachable regardless";
    Value readBack = reply("jarvo.m.device.sub.get", "1.1", Value::dict({ { "meshId", meshId }, { "devId", devId } }));
    ASSERT_EQ(outcome(readBack), "ok") << readBack.toJSON();
    EXPECT_EQ(readBack["result"]["devId"].stringValue(), devId) << "the app reads it back";
    EXPECT_EQ(readBack["result"]["attribute"].intValue() & CloudSigMeshCalls::kReachableAttribute, 0);

    struct Refusal {
        const char* what;
        Value envelope;
        const char* code;
    } refusals[] = {
        { "another node at a taken address", join("sig-uuid-2", first), "MESH_ADDRESS_TAKEN" },
        { "the node again at another address", join("sig-uuid-1", second), "MESH_NODE_JOINED" },
        { "the app's own address", join("sig-uuid-3", own), "MESH_ADDRESS_INVALID" },
        { "an address never handed out", join("sig-uuid-4", 0x7000), "MESH_ADDRESS_INVALID" },
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(outcome(r.envelope), r.code) << r.what;
    as(Outsider);
    EXPECT_EQ(outcome(join("sig-uuid-5", second)), "NOT_EXISTS");
    as(Member);
    EXPECT_EQ(outcome(join("sig-uuid-5", second)), "PERMISSION_DENIED") << "pairing is for administrators";
    as(Owner);
    EXPECT_EQ(outcome(join("sig-uuid-5", second)), "ok");
    EXPECT_EQ(devicesOfHome(), before + 2);
}

TEST_F(CloudSigMeshCallsTest, ANodesDeviceKeyGoesOnlyToWhoMayResetIt)
{
    Value joined = join("sig-uuid-1", batch(1)["result"][0].intValue());
    ASSERT_EQ(outcome(joined), "ok") << joined.toJSON();
    std::string devId = joined["result"]["devId"].stringValue();
    auto keysSeen = [&](Person who) {
        as(who);
        Value one = reply("jarvo.m.device.sub.get", "1.1", Value::dict({ { "meshId", meshId }, { "devId", devId } }));
        Value all = reply("jarvo.m.device.sub.list", "1.1", Value::dict({ { "meshId", meshId } }));
        Value mine = reply("jarvo.m.my.group.device.list", "1.0", Value::dict(), true);
        EXPECT_EQ(outcome(one), "ok") << one.toJSON();
        EXPECT_EQ(all["result"].count(), 1u) << all.toJSON();
        std::string text = one.toJSON() + all.toJSON() + mine.toJSON();
        return text.find("00112233445566778899aabbccddeeff") != std::string::npos;
    };
    EXPECT_TRUE(keysSeen(Owner)) << "the owner resets and configures nodes";
    EXPECT_FALSE(keysSeen(Member)) << "a member only controls them";
    as(Member);
    EXPECT_EQ(outcome(reply("jarvo.m.device.ble.mesh.leave", "1.0", Value::dict({ { "meshId", meshId }, { "devId", devId } }))),
        "PERMISSION_DENIED");
}

TEST_F(CloudSigMeshCallsTest, EachInstallSendsUnderItsOwnAddressAndSpentAddressesComeBack)
{
    auto clock = ManualClock::install(1'800'000'000);
    // One account on a phone and a tablet: two counters, so two addresses.
    install = "phone-1";
    std::int64_t phone = source()["result"].intValue();
    install = "tablet-1";
    std::int64_t tablet = source()["result"].intValue();
    EXPECT_NE(phone, tablet);
    EXPECT_EQ(source()["result"].intValue(), tablet) << "an install keeps its address";
    as(Member);
    EXPECT_NE(source()["result"].intValue(), tablet) << "another account on the same tablet";
    as(Owner);

    Value two = batch(2)["result"];
    ASSERT_EQ(two.count(), 2u);
    std::int64_t failed = two.arrayValue()[0].intValue();
    std::int64_t paired = two.arrayValue()[1].intValue();
    Value joined = join("sig-uuid-1", paired);
    ASSERT_EQ(outcome(joined), "ok") << joined.toJSON();
    EXPECT_NE(batch(1)["result"][0].intValue(), failed) << "a pairing under way holds its address";

    // The failed pairing's address comes back once its hold ends.
    clock->advance(CloudSigMeshCalls::kHoldSeconds + 1);
    EXPECT_EQ(outcome(join("sig-uuid-2", failed)), "MESH_ADDRESS_INVALID") << "its hold is over";
    EXPECT_EQ(batch(1)["result"][0].intValue(), failed) << "the lowest free address again";

    // A removed node's address is free at once.
    std::string devId = joined["result"]["devId"].stringValue();
    ASSERT_TRUE(CloudHomeStore(cloud.store()).removeDevice(devId).has_value());
    Value next = batch(1)["result"];
    EXPECT_EQ(next[0].intValue(), paired) << "the removed node's address";
    for (std::int64_t a : { phone, tablet })
        EXPECT_NE(next[0].intValue(), a);
}

// An install that lost its counter must not send under the address its
// old counter spent SEQs under: it gets a new one, and the old one is never
// handed to anyone again, as a source or as a node.
TEST_F(CloudSigMeshCallsTest, ARenewedSourceAddressIsNewAndTheOldOneNeverComesBack)
{
    install = "phone-1";
    std::int64_t first = source()["result"].intValue();
    ASSERT_GT(first, 0);
    std::int64_t renewed = renewedSource()["result"].intValue();
    EXPECT_NE(renewed, first);
    EXPECT_EQ(source()["result"].intValue(), renewed) << "the install keeps its new address";
    install = "tablet-1";
    EXPECT_NE(source()["result"].intValue(), first);
    as(Member);
    EXPECT_NE(source()["result"].intValue(), first);
    as(Owner);
    Value nodes = batch(5)["result"];
    ASSERT_EQ(nodes.count(), 5u);
    for (const auto& address : nodes.arrayValue())
        EXPECT_NE(address.intValue(), first);

    // The account gives back a bounded number: it cannot spend the mesh.
    install = "phone-1";
    for (int i = 1; i < CloudSigMeshCalls::kRetiredPerAccount; ++i)
        ASSERT_EQ(outcome(renewedSource()), "ok") << i;
    EXPECT_EQ(outcome(renewedSource()), "MESH_SOURCE_RENEW_LIMIT");
    EXPECT_GT(source()["result"].intValue(), 0) << "the install keeps the address it has";
}

// An address once handed out as a source may have SEQs sent under it for as
// long as its install runs: making room for a further install and leaving
// the home take it out of use for good, as giving it back does.
TEST_F(CloudSigMeshCallsTest, AnAccountHoldsFewSourceAddressesAndNoneEverGoesToASecondSender)
{
    auto clock = ManualClock::install(1'800'000'000);
    as(Member);
    std::set<std::int64_t> everHanded;
    // Made-up install ids spend no more than the account's share.
    std::vector<std::int64_t> addresses;
    for (int i = 0; i < CloudSigMeshCalls::kSourcesPerAccount; ++i) {
        install = "made-up-" + std::to_string(i);
        addresses.push_back(source()["result"].intValue());
        everHanded.insert(addresses.back());
        clock->advance(1);
    }
    install = "made-up-more";
    std::int64_t more = source()["result"].intValue();
    EXPECT_TRUE(everHanded.insert(more).second) << "the account's oldest made room, but its address is never another's";
    install = "made-up-1";
    EXPECT_EQ(source()["result"].intValue(), addresses[1]) << "the others keep theirs";
    // The install that made room asks again: it never gets its old address
    // back, and the oldest now (made-up-1) makes room for it.
    clock->advance(1);
    install = "made-up-0";
    std::int64_t again = source()["result"].intValue();
    EXPECT_NE(again, addresses[0]);
    EXPECT_TRUE(everHanded.insert(again).second) << again << " handed out twice";
    install = "made-up-1";
    EXPECT_TRUE(everHanded.insert(source()["result"].intValue()).second) << "made-up-1 made room: a new address";

    // Past what the account may give back, a further install is refused and
    // the installs that hold addresses keep them.
    std::string outcomeAtLimit, lastInstall;
    std::int64_t lastAddress = 0;
    for (int i = 0; i <= CloudSigMeshCalls::kRetiredPerAccount && outcomeAtLimit.empty(); ++i) {
        clock->advance(1);
        install = "made-up-later-" + std::to_string(i);
        Value answer = source();
        if (outcome(answer) != "ok") {
            outcomeAtLimit = outcome(answer);
            continue;
        }
        EXPECT_TRUE(everHanded.insert(answer["result"].intValue()).second) << i;
        lastInstall = install, lastAddress = answer["result"].intValue();
    }
    EXPECT_EQ(outcomeAtLimit, "MESH_SOURCE_RENEW_LIMIT");
    install = lastInstall;
    EXPECT_EQ(source()["result"].intValue(), lastAddress);

    // The member leaves the home: its addresses stay out of use.
    std::set<std::int64_t> members;
    Value book = cloud.store().document("sigmesh-addresses", meshId).value_or(Value::dict());
    for (const auto& [holder, address] : book["sources"].dictionaryValue())
        members.insert(address.intValue());
    ASSERT_EQ(members.size(), std::size_t(CloudSigMeshCalls::kSourcesPerAccount));
    ASSERT_TRUE(CloudHomeStore(cloud.store()).removeMember(homeId, uidOf(Member)));
    as(Owner);
    install = "owner-phone";
    std::int64_t owners = source()["result"].intValue();
    EXPECT_TRUE(everHanded.insert(owners).second) << "no address the member's installs may still send under";
    Value nodes = batch(CloudSigMeshCalls::kMostPerBatch)["result"];
    ASSERT_EQ(nodes.count(), std::size_t(CloudSigMeshCalls::kMostPerBatch));
    for (const auto& node : nodes.arrayValue())
        EXPECT_TRUE(everHanded.insert(node.intValue()).second) << "node address " << node.intValue();

    // It rejoins: its install gets an address of its own, never one another
    // now holds and never the one it left with.
    reply("jarvo.m.group.member.add", "4.0",
        Value::dict({ { "groupId", homeId }, { "countryCode", "86" }, { "userAccount", "member@kalvor.test" },
            { "name", "member" }, { "role", 0 }, { "autoAccept", true } }));
    as(Member);
    install = lastInstall;
    Value rejoined = source();
    ASSERT_EQ(outcome(rejoined), "ok") << rejoined.toJSON();
    EXPECT_NE(rejoined["result"].intValue(), lastAddress);
    EXPECT_TRUE(everHanded.insert(rejoined["result"].intValue()).second) << rejoined["result"].intValue();
}

// A SEQ block of an install's address starts above every block handed out
// under it, whatever the app says it has used: a counter restored from a
// copy, or a second app on the same one, asks from a lower SEQ.
TEST_F(CloudSigMeshCallsTest, SequenceBlocksOfAnAddressNeverOverlap)
{
    install = "phone-1";
    std::int64_t own = source()["result"].intValue();
    auto block = [&](std::int64_t address, std::int64_t from, std::int64_t num) {
        return reply("jarvo.m.sig.mesh.source.seq.reserve", "1.0",
            Value::dict({ { "meshId", meshId }, { "address", address }, { "from", from }, { "num", num } }));
    };
    Value first = block(own, 1, 100)["result"];
    EXPECT_EQ(first["first"].intValue(), 1);
    EXPECT_EQ(first["top"].intValue(), 101);
    Value restored = block(own, 1, 100)["result"];
    EXPECT_EQ(restored["first"].intValue(), 101) << "above the last block's top";
    EXPECT_EQ(restored["top"].intValue(), 201);
    Value ahead = block(own, 5000, 10)["result"];
    EXPECT_EQ(ahead["first"].intValue(), 5000) << "never below what the app has used";
    EXPECT_EQ(block(own, 1, 1)["result"]["first"].intValue(), 5010);

    std::int64_t renewed = renewedSource()["result"].intValue();
    install = "tablet-1";
    std::int64_t tablets = source()["result"].intValue();
    struct Refusal {
        const char* what;
        Value envelope;
        const char* code;
    } refusals[] = {
        { "another install's address", block(renewed, 1, 1), "MESH_SOURCE_NOT_HELD" },
        { "an address given back", block(own, 1, 1), "MESH_SOURCE_NOT_HELD" },
        { "no SEQs asked for", block(tablets, 1, 0), "PARAM_ERROR" },
        { "too many at once", block(tablets, 1, CloudSigMeshCalls::kMostSequencesPerBlock + 1), "PARAM_ERROR" },
        { "no SEQ 0", block(tablets, 0, 1), "PARAM_ERROR" },
        { "past the last SEQ", block(tablets, CloudSigMeshCalls::kLastSequence - 9, 11), "MESH_SEQUENCE_EXHAUSTED" },
    };
    for (const Refusal& r : refusals)
        EXPECT_EQ(outcome(r.envelope), r.code) << r.what;
    Value last = block(tablets, CloudSigMeshCalls::kLastSequence - 9, 10)["result"];
    EXPECT_EQ(last["top"].intValue(), CloudSigMeshCalls::kLastSequence + 1) << "the last SEQ is the block's last";
    EXPECT_EQ(outcome(block(tablets, 1, 1)), "MESH_SEQUENCE_EXHAUSTED");
    as(Outsider);
    EXPECT_EQ(outcome(block(tablets, 1, 1)), "NOT_EXISTS");
}
