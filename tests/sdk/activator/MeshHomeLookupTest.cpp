// The home's mesh network before a mesh search scans, against the local
// cloud: the home's own network is used whenever the cloud lists one, also
// when the app has not cached it yet; a network is made only for a home
// without one, and only once.

#include <gtest/gtest.h>

#include <regex>

#include "sdk/activator/search/JVASActivatorMeshServices.h"
#include "sdk/activator/search/JVAtivatorUtil.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBlueMeshService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/activator/PairingKitFixture.h"

namespace {

struct MeshKind {
    int type;
    const char* listApi;
    const char* createApi;
};

const MeshKind kMeshKinds[] = {
    { JVAtivatorUtil::kSigMesh, "jarvo.m.device.sig.mesh.list", "jarvo.m.device.sig.mesh.create" },
    { JVAtivatorUtil::kBleMesh, "jarvo.m.my.group.mesh.list", "jarvo.m.device.ble.mesh.create" },
};

} // namespace

class MeshHomeLookup : public PairingKitFixture {
protected:
    void SetUp() override
    {
        PairingKitFixture::SetUp();
        JVHomeCacheService::sharedInstance()->reset();
    }

    void TearDown() override
    {
        if (sigSearch)
            sigSearch->stopConfig(JVASActivatorSigMesh, {}, false);
        sigSearch.reset();
        JarvoSmartSIGMeshManager::resetShared();
        NSRunLoop::runUntilIdle();
        JVSearchActivatorEnvironment::reset();
        JVHomeCacheService::sharedInstance()->reset();
        PairingKitFixture::TearDown();
    }

    bool waitFor(std::function<bool()> done) { return testsupport::waitMovingClock(*clock, done, 0.05, 30); }

    // A network made straight in the cloud, as another phone of the home
    // would have made it: this app's cache does not hold it.
    std::string meshMadeElsewhere(const MeshKind& kind)
    {
        auto service = std::make_shared<JVBlueMeshService>();
        std::optional<Value> made;
        auto failed = [](const NSError& error) { ADD_FAILURE() << error.description(); };
        auto keep = [&made](const Value& result) { made = result; };
        if (kind.type == JVAtivatorUtil::kSigMesh)
            service->createSIGMeshWithHomeId(homeId, keep, failed);
        else
            service->createBlueMeshWithMeshName("Upstairs", homeId, keep, failed);
        EXPECT_TRUE(waitFor([&] { return made.has_value(); }));
        return made ? (*made)["meshId"].stringValue() : "";
    }

    std::shared_ptr<JarvoSmartBleMeshModel> lookUp(const MeshKind& kind, int* calls = nullptr)
    {
        std::shared_ptr<JarvoSmartBleMeshModel> found;
        int answers = 0;
        JVAtivatorUtil::getMeshModelWithType(kind.type, homeId, [&](const std::shared_ptr<JarvoSmartBleMeshModel>& mesh) {
            found = mesh;
            ++answers;
        });
        EXPECT_TRUE(waitFor([&] { return answers > 0; })) << kind.listApi;
        NSRunLoop::runUntilIdle();
        if (calls)
            *calls = answers;
        return found;
    }

    std::shared_ptr<JVASActivatorSigMeshService> sigSearch;
};

TEST_F(MeshHomeLookup, TheHomesListedNetworkIsUsedThoughTheAppHasNotCachedIt)
{
    for (const auto& kind : kMeshKinds) {
        std::string existing = meshMadeElsewhere(kind);
        ASSERT_FALSE(existing.empty()) << kind.createApi;
        std::size_t created = cloud->receivedCount(kind.createApi);
        int answers = 0;
        auto mesh = lookUp(kind, &answers);
        ASSERT_TRUE(mesh) << kind.listApi;
        EXPECT_EQ(answers, 1) << kind.listApi;
        EXPECT_EQ(mesh->meshId(), existing) << "the home keeps one network: " << kind.listApi;
        EXPECT_EQ(mesh->homeId(), homeId);
        EXPECT_EQ(cloud->receivedCount(kind.createApi), created) << "nothing new is made: " << kind.createApi;
    }
}

TEST_F(MeshHomeLookup, AHomeWithoutANetworkGetsOneOnceNamedByTheTime)
{
    for (const auto& kind : kMeshKinds) {
        auto first = lookUp(kind);
        ASSERT_TRUE(first) << kind.createApi;
        EXPECT_EQ(cloud->receivedCount(kind.createApi), 1u) << kind.createApi;
        if (kind.type == JVAtivatorUtil::kBleMesh) {
            EXPECT_TRUE(std::regex_match(first->name(), std::regex("jvmesh[0-9]+"))) << first->name();
        }
        // The next search of the home finds the one just made.
        JVHomeCacheService::sharedInstance()->reset();
        auto again = lookUp(kind);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->meshId(), first->meshId());
        EXPECT_EQ(cloud->receivedCount(kind.createApi), 1u) << kind.createApi;
    }
}

TEST_F(MeshHomeLookup, TheSigSearchScansInTheHomesNetworkInsteadOfMakingASecond)
{
    std::string existing = meshMadeElsewhere(kMeshKinds[0]);
    ASSERT_FALSE(existing.empty());
    JarvoSmartSIGMeshManager::resetShared();
    JVSearchActivatorEnvironment environment;
    environment.currentHomeId = [home = homeId] { return home; };
    JVSearchActivatorEnvironment::install(environment);
    sigSearch = std::make_shared<JVASActivatorSigMeshService>();
    sigSearch->startSearchDevice();
    ASSERT_TRUE(waitFor([&] { return sigSearch->scanningMesh() != nullptr; }));
    EXPECT_EQ(sigSearch->scanningMesh()->meshId(), existing) << "the home keeps one network";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.sig.mesh.create"), 1u) << "only the other phone's";
}
