// A home's meshes against the local cloud: made by the home's managers,
// loaded with the home's detail into the cache, the first proprietary mesh's
// gateway relations into the mesh online table, and renamed.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceService.h"
#include "sdk/device/Service/JVMeshOnlineStatus.h"

namespace {

// Runs mesh calls against the local cloud under different accounts and compares the answers with
// what a home load puts into the cache and the mesh online table. meshCall sends one request for
// the fixture's home and waits for its outcome, so the steps of a test run strictly in order.
// Rights follow whoever is signed in at the time of the call, which is why the test keeps
// switching sessions between steps. The model test at the end needs no cloud and checks the JSON
// mapping alone.
class JVHomeServiceMeshTest : public DeviceCloudFixture {
protected:
    void TearDown() override
    {
        // The online table is a process-wide singleton, so nodes left in it would still be listed
        // when the next test waits for a count above zero.
        JVMeshOnlineStatus::sharedInstance()->clear();
        DeviceCloudFixture::TearDown();
    }

    // A mesh call of the home (the home travels as the common "gid").
    std::pair<Value, Answer> meshCall(const char* api, const Value& params)
    {
        // Filled by the success block alone. After a refusal the caller gets a default Value, and
        // the Answer carries the error.
        Value result;
        auto request = std::make_shared<JarvoSmartRequest>();
        Answer a = wait([&](auto done, auto failed) {
            request->requestWithApiName(api, params, Value::dict({ { "gid", homeId } }), "1.0",
                [&result, done](const Value& r) { result = r; done(); }, failed);
        });
        return { result, a };
    }
};

TEST_F(JVHomeServiceMeshTest, ManagersMakeMeshesAndTheHomeLoadsThemWithTheirRelations)
{
    // A plain member is refused first, so the later success can be put down to the owner's role
    // and not to the parameters.
    signInAs(member, "member-uid");
    auto [none, refused] = meshCall("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", "Net" } }));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->stringCode(), "PERMISSION_DENIED");

    signInAs(owner, "owner-uid");
    auto [mesh, made] = meshCall("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", "Net" }, { "code", "Net" } }));
    ASSERT_EQ(made.successes, 1) << (made.error ? made.error->message() : "");
    std::string meshId = mesh["meshId"].stringValue();
    ASSERT_FALSE(meshId.empty());
    // The mesh belongs to the home: its ownerId is the home's id, not the uid of the account that
    // made it.
    EXPECT_EQ(mesh["ownerId"], Value(homeId));
    auto [sig, sigMade] = meshCall("jarvo.m.device.sig.mesh.create", Value::dict());
    ASSERT_EQ(sigMade.successes, 1);
    EXPECT_FALSE(sig["meshKey"].stringValue().empty()) << "a SIG mesh carries its app key";

    // A gateway that sees the mesh, an online node and an offline one.
    addCloudDevice("gw-1", "plug.p", true, Value::dict({ { "meshGatewayOf", meshId } }));
    // The node ids are hexadecimal text here, while the online table is asked in decimal further
    // down: 0a is 10 and 0b is 11.
    addCloudDevice("node-a", "lamp.p", true,
        Value::dict({ { "meshId", meshId }, { "nodeId", "0a" }, { "capability", 2048 } }));
    addCloudDevice("node-b", "lamp.p", false,
        Value::dict({ { "meshId", meshId }, { "nodeId", "0b" }, { "capability", 2048 } }));

    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    Answer loaded = wait([&](auto done, auto failed) {
        home->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
    });
    ASSERT_EQ(loaded.successes, 1) << (loaded.error ? loaded.error->message() : "");
    // The two meshes are found by different roads: the proprietary one by its own id, the SIG one
    // by its home and the SIG flag.
    auto cached = JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshId);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->homeId(), homeId);
    auto cachedSig = JVHomeCacheService::sharedInstance()->getMeshModelWithHomeId_isSigMesh(homeId, true);
    ASSERT_TRUE(cachedSig);
    EXPECT_EQ(cachedSig->meshId(), sig["meshId"].stringValue());

    // The load's success block does not wait for the relations, so the table needs a wait of its
    // own before it is read.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JVMeshOnlineStatus::sharedInstance()->count() > 0; }, 20.0))
        << "the relations follow the load";
    auto relations = cloud->receivedCalls("jarvo.m.mesh.relation.list");
    // The home holds two meshes by now, the proprietary one and the SIG one, yet a single relation
    // call is expected.
    ASSERT_EQ(relations.size(), 1u) << "only the first proprietary mesh is asked";
    EXPECT_EQ(relations[0].params, Value::dict({ { "meshId", meshId } }));
    EXPECT_TRUE(JVMeshOnlineStatus::sharedInstance()->isOnline("10")) << "node 0a through the online gateway";
    EXPECT_FALSE(JVMeshOnlineStatus::sharedInstance()->isOnline("11")) << "node 0b is offline";
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId("node-a")->isOnline());

    // Renaming: managers only; the cloud keeps the name.
    auto service = std::make_shared<JVDeviceService>();
    // The same service object serves both attempts; only the signed-in account differs between the
    // refusal and the success.
    signInAs(member, "member-uid");
    Answer notRenamed = wait([&](auto d, auto f) { service->updateGatewayWithGatewayId(meshId, "Upstairs", d, f); });
    ASSERT_TRUE(notRenamed.error);
    EXPECT_EQ(notRenamed.error->stringCode(), "PERMISSION_DENIED");
    signInAs(owner, "owner-uid");
    ASSERT_EQ(wait([&](auto d, auto f) { service->updateGatewayWithGatewayId(meshId, "Upstairs", d, f); }).successes, 1);
    auto [lists, listed] = meshCall("jarvo.m.my.group.mesh.list", Value::dict());
    // 1.0 is the mesh kit's list: the proprietary meshes alone, as an array.
    ASSERT_EQ(listed.successes, 1);
    ASSERT_TRUE(lists.isArray());
    // One entry although the home has two meshes: the SIG mesh is not part of this answer.
    EXPECT_EQ(lists.count(), 1u);
    auto request = std::make_shared<JarvoSmartRequest>();
    Value after;
    ASSERT_EQ(wait([&](auto d, auto f) {
        request->requestWithApiName("jarvo.m.my.group.mesh.list", Value::dict(), Value::dict({ { "gid", homeId } }), "2.0",
            [&after, d](const Value& r) { after = r; d(); }, f);
    }).successes, 1);
    // Version 2.0 of the same call answers with a dictionary, and the proprietary meshes are the
    // array under "mesh".
    ASSERT_EQ(after["mesh"].count(), 1u);
    EXPECT_EQ(after["mesh"][0]["name"], Value("Upstairs"));

    // Another account's session does not see the mesh.
    signIn("stranger-uid");
    auto [hidden, notSeen] = meshCall("jarvo.m.mesh.relation.list", Value::dict({ { "meshId", meshId } }));
    ASSERT_TRUE(notSeen.error);
    // A stranger is told that the mesh does not exist, whereas a member of the home who lacks the
    // right gets PERMISSION_DENIED.
    EXPECT_EQ(notSeen.error->stringCode(), "NOT_EXISTS");
}

} // namespace

namespace {

TEST(JarvoSmartBleMeshModelTest, TheCloudsKeysMapOntoTheRecord)
{
    auto mesh = JarvoSmartBleMeshModel::fromJSON(*Value::fromJSON(
        R"({"name": "n", "meshKey": "k", "ownerId": "5", "appKey": "ignored", "netKey": "ignored",
            "meshId": "m1", "share": 1, "pv": 2.2, "code": null})"));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name(), "n");
    // The network key is read from "name" and the app key from "meshKey". The JSON's own "netKey"
    // and "appKey" entries are there to show that they are not read.
    EXPECT_EQ(mesh->netKey(), "n");
    EXPECT_EQ(mesh->appKey(), "k");
    // Types are converted on the way in: the text "5" becomes the number 5, the number 2.2 becomes
    // the text "2.2", and a null code becomes an empty string.
    EXPECT_EQ(mesh->homeId(), 5);
    EXPECT_TRUE(mesh->share());
    EXPECT_EQ(mesh->pv(), "2.2");
    EXPECT_EQ(mesh->code(), "");
    // JSON that is not a dictionary yields no model at all, not an empty one.
    EXPECT_FALSE(JarvoSmartBleMeshModel::fromJSON(Value::array()));
}

} // namespace
