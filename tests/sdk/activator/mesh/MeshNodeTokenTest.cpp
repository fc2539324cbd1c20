// The pairing token of a proprietary mesh node (a mesh gateway about to
// join Wi-Fi) against the local cloud: the node's options and the home of
// its mesh, a register string of region, token and secret, the token kept
// for that home and node; refusals each end the call once with the cloud's
// error.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/activator/JVRegisterString.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

class MeshNodeToken : public MeshCloudFixture {
protected:
    Result<std::string> token(const std::string& meshId, const std::string& uuid = "gw-uuid-1")
    {
        return waitFor<std::string>([&](auto done, auto failed) {
            JarvoSmartActivator::sharedInstance()->getTokenWithMeshId(meshId, "0a", kLightProduct, uuid, "auth-gw",
                "1.2", done, failed);
        });
    }
};

} // namespace

TEST_F(MeshNodeToken, TheNodesTokenBelongsToTheHomeOfItsMesh)
{
    ASSERT_TRUE(JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshModel->meshId()))
        << "the mesh is cached with its home";
    auto answer = token(meshModel->meshId());
    ASSERT_TRUE(answer.value) << (answer.error ? answer.error->description() : "");
    EXPECT_EQ(answer.calls, 1);
    auto parsed = JVRegisterString::parse(*answer.value);
    ASSERT_TRUE(parsed) << *answer.value;
    EXPECT_EQ(answer.value->size(), 14u);
    auto kept = cloud->store().document("pairing-token", parsed->token);
    ASSERT_TRUE(kept) << "the cloud keeps the run's token";
    EXPECT_EQ((*kept)["homeId"].intValue(), homeId);
    EXPECT_EQ((*kept)["uuid"].stringValue(), "gw-uuid-1");
    EXPECT_EQ((*kept)["productKey"].stringValue(), kLightProduct);
    EXPECT_EQ((*kept)["meshId"].stringValue(), meshModel->meshId());
}

TEST_F(MeshNodeToken, RefusalsEndOnceWithTheCloudsError)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string meshId;
        std::string uuid;
        const char* code;
    };
    const Case cases[] = {
        // Not in the cache: no home to name, which the cloud refuses.
        { "an unknown mesh", [] {}, "no-such-mesh", "gw-uuid-2", "PARAM_ERROR" },
        { "no uuid", [] {}, meshModel->meshId(), "", "PARAM_ERROR" },
        { "an ordinary member", [this] { signInAs(member, "member-uid"); }, meshModel->meshId(), "gw-uuid-3",
            "PERMISSION_DENIED" },
        { "a stranger", [this] { signIn("stranger-uid"); }, meshModel->meshId(), "gw-uuid-4", "NOT_EXISTS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto answer = token(c.meshId, c.uuid);
        EXPECT_EQ(answer.calls, 1);
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->stringCode(), c.code);
    }
}

// The home is named from the cache alone: a mesh of this very home that the
// cache does not hold (made beside the kit) is asked for with no home, which
// the cloud refuses for that reason.
TEST_F(MeshNodeToken, AMeshTheCacheDoesNotHoldIsAskedForWithoutAHome)
{
    auto made = call("jarvo.m.device.ble.mesh.create", Value::dict({ { "meshName", "BesideNet" } }),
        Value::dict({ { "gid", homeId } }), "1.0");
    ASSERT_TRUE(made.result);
    std::string meshId = (*made.result)["meshId"].stringValue();
    ASSERT_FALSE(meshId.empty());
    ASSERT_FALSE(JVHomeCacheService::sharedInstance()->getMeshModelWithMeshId(meshId));
    std::size_t before = cloud->receivedCount("jarvo.m.device.token.create");
    auto answer = token(meshId, "gw-uuid-5");
    EXPECT_EQ(answer.calls, 1);
    auto sent = cloud->receivedCalls("jarvo.m.device.token.create");
    ASSERT_EQ(sent.size(), before + 1);
    ASSERT_TRUE(sent.back().common.contains("gid")) << sent.back().common.toJSON();
    EXPECT_EQ(sent.back().common["gid"].intValue(), 0);
    EXPECT_EQ(sent.back().params["options"]["meshId"].stringValue(), meshId);
    ASSERT_TRUE(answer.error);
    EXPECT_EQ(answer.error->stringCode(), "PARAM_ERROR");
    EXPECT_NE(answer.error->message().find("\"gid\""), std::string::npos) << answer.error->message();
}
