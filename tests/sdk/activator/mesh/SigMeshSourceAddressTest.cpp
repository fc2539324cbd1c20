// The app's own source address in a SIG mesh, from the local cloud: kept
// with the sequence counter it was used with, and given back for a new one
// when the counter started anew, so no (source, SEQ, IV index) is sent twice.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <filesystem>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/MeshState.h"
#include "sdk/mesh/sig/SequenceNumber.h"
#include "tests/sdk/mesh/MeshTestSupport.h"

namespace {

class SigMeshSourceAddress : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::remove_all(counterStore());
        JarvoSmartBleMesh::createSIGMeshWithHomeId(homeId,
            [this](const std::shared_ptr<JarvoSmartBleMeshModel>& made) { mesh = made; }, [](const NSError&) {});
        ASSERT_TRUE(NSRunLoop::runUntil([this] { return mesh != nullptr; }, 20.0));
        // A mesh of an earlier test of this program may have had the same id
        // and left its address and counter behind.
        forgetKeptAddress();
    }

    void forgetKeptAddress()
    {
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceCounterKey(mesh->meshId()));
    }

    void TearDown() override
    {
        if (mesh)
            forgetKeptAddress();
        std::filesystem::remove_all(counterStore());
        DeviceCloudFixture::TearDown();
    }

    static std::string counterStore() { return ProcessInfo::processInfo()->dataRoot() + "/Library/SIGMesh"; }

    // The address a launch gets: each launch opens the counter's store anew.
    std::int64_t addressOfALaunch()
    {
        auto launch = std::make_shared<MeshStateManager>();
        std::optional<Result<std::uint16_t>> got;
        JarvoSmartSIGMeshManager::cloudSourceAddress(*mesh, *launch, [&](Result<std::uint16_t> a) { got = a; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
        if (!got || !*got)
            return -1;
        return **got;
    }

    std::size_t renewals() const
    {
        std::size_t n = 0;
        for (const auto& call : cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc"))
            n += call.params["renew"].boolValue();
        return n;
    }

    std::shared_ptr<JarvoSmartBleMeshModel> mesh;
};

} // namespace

TEST_F(SigMeshSourceAddress, ALostCounterTakesANewAddressAndAKeptOneKeepsItsAddress)
{
    std::int64_t first = addressOfALaunch();
    ASSERT_GT(first, 0);
    EXPECT_EQ(addressOfALaunch(), first) << "the same counter, the same address";
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc").size(), 1u) << "kept, not asked again";
    EXPECT_EQ(renewals(), 0u);

    // The counter's store was lost (moved aside, a restore without it): the
    // next launch counts from SEQ 1 again, so it must not send as `first`.
    std::filesystem::remove_all(counterStore());
    std::int64_t second = addressOfALaunch();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(renewals(), 1u);
    EXPECT_EQ(addressOfALaunch(), second);
    EXPECT_EQ(renewals(), 1u);
}

// A counter stored before counters had an identity keeps its address.
TEST_F(SigMeshSourceAddress, ACounterOlderThanIdentitiesKeepsItsAddress)
{
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setInteger(0x0400, JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
    defaults->synchronize();
    auto launch = std::make_shared<MeshStateManager>();
    auto store = std::make_shared<meshtest::MemorySecurityStore>();
    store->record = SequenceNumber::encodeRecord(500, {});
    auto counter = std::make_shared<SequenceNumber>(store);
    ASSERT_TRUE(counter->open());
    EXPECT_TRUE(counter->identity().empty());
    launch->setSequenceNumber(counter);
    std::optional<Result<std::uint16_t>> got;
    JarvoSmartSIGMeshManager::cloudSourceAddress(*mesh, *launch, [&](Result<std::uint16_t> a) { got = a; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
    ASSERT_TRUE(*got);
    EXPECT_EQ(**got, 0x0400);
    EXPECT_TRUE(cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc").empty());
}
