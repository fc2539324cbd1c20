// The app's SEQ counter brought back from a copy of its data root, against
// the local cloud and the simulated SIG mesh on the air: the node, which
// keeps the highest SEQ it took from the app's address, still carries out
// the next launch's commands, since that launch sends only above the
// block the cloud recorded for the first one.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include <filesystem>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/ProcessInfo.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/mesh/blemesh/JarvoSmartBleMesh.h"
#include "sdk/mesh/sig/JVSIGMeshCommondModel.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"
#include "tests/support/TestSupport.h"

using meshtest::hx;

namespace {

class RestoredCounterOnOffAnswers : public ProvisionedMeshNodeResponseHandler {
public:
    void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes& value, const Bytes& address) override
    {
        heard.emplace_back(hexEncode(address), value);
    }
    std::vector<std::pair<std::string, Bytes>> heard;
};

class SigMeshRestoredCounterAir : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::remove_all(counterStore());
        std::shared_ptr<JarvoSmartBleMeshModel> made;
        JarvoSmartBleMesh::createSIGMeshWithHomeId(homeId,
            [&](const std::shared_ptr<JarvoSmartBleMeshModel>& m) { made = m; }, [](const NSError&) {});
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return made != nullptr; }, 20.0));
        // The cloud's mesh under the air's keys: the nodes were provisioned so.
        mesh = sigmeshtest::airMeshRecord();
        mesh->setMeshId(made->meshId());
        mesh->setHomeId(homeId);
        forgetKeptAddress();
        JVSIGMeshKit::start();
        JarvoSmartSIGMeshManager::resetShared();
        world = std::make_unique<sigmeshtest::MeshWorld>();
    }

    void TearDown() override
    {
        if (manager)
            manager->logoutAction();
        manager.reset();
        JarvoSmartSIGMeshManager::resetShared();
        NSRunLoop::runUntilIdle();
        world.reset();
        if (mesh)
            forgetKeptAddress();
        std::filesystem::remove_all(counterStore());
        DeviceCloudFixture::TearDown();
    }

    void forgetKeptAddress()
    {
        auto defaults = NSUserDefaults::standardUserDefaults();
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
        defaults->removeObjectForKey(JarvoSmartSIGMeshManager::sourceCounterKey(mesh->meshId()));
    }

    static std::string counterStore() { return ProcessInfo::processInfo()->dataRoot() + "/Library/SIGMesh"; }

    // A launch: the app's own counter opened from its store, a login
    // through the node's proxy.
    void logIn()
    {
        if (manager) {
            manager->logoutAction();
            world->until([&] { return !manager->proxyNode() || !manager->proxyNode()->isConnected(); }, 2.0);
        }
        world->stateManager->setSequenceNumber(nullptr);
        manager = JarvoSmartSIGMeshManager::create(nullptr, world->stateManager);
        manager->setNodeSource([](const JarvoSmartBleMeshModel&) {
            return JarvoSmartSIGMeshManager::NodeKeys { { sigmeshtest::addressBytes(kNode), sigmeshtest::devKeyOf(kNode) } };
        });
        manager->startScanWithScanType(1, mesh);
        ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
        ASSERT_TRUE(world->stateManager->sequenceNumber());
        EXPECT_TRUE(world->stateManager->sequenceNumber()->keepsToBlocks()) << "the app's own counter";
    }

    // Another install of the signed-in account asks for its address.
    std::int64_t addressOfAnotherInstall(const std::string& install)
    {
        auto request = std::make_shared<JarvoSmartRequest>();
        std::optional<std::int64_t> got;
        request->requestWithApiName("jarvo.m.sig.mesh.source.id.alloc", Value::dict({ { "meshId", mesh->meshId() } }),
            Value::dict({ { "deviceId", install } }), "1.0", [&](const Value& result) { got = result.intValue(); },
            [&](const NSError&) { got = -1; });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return got.has_value(); }, 20.0));
        return got.value_or(-1);
    }
    Bytes sourceAddress() const { return world->stateManager->meshState().sourceAddress; }

    // What the node answers to a Set; nothing when it drops the Set.
    std::optional<Bytes> set(const Bytes& value, int node = kNode)
    {
        auto listener = std::make_shared<RestoredCounterOnOffAnswers>();
        manager->proxyNode()->setReponseHandler(listener);
        auto message = JVSIGMeshCommondModel::genericOnOffSet(value, false);
        manager->proxyNode()->createSessionWithDestinationAddress(sigmeshtest::addressBytes(node), *message);
        world->until([&] { return !listener->heard.empty(); }, 3.0);
        if (listener->heard.empty())
            return std::nullopt;
        EXPECT_EQ(listener->heard.front().first, hexEncode(sigmeshtest::addressBytes(node)));
        return listener->heard.front().second;
    }

    // A node at an address the cloud's first source addresses are not.
    static constexpr int kNode = 5;
    std::shared_ptr<JarvoSmartBleMeshModel> mesh;
    std::unique_ptr<sigmeshtest::MeshWorld> world;
    std::shared_ptr<JarvoSmartSIGMeshManager> manager;
};

} // namespace

TEST_F(SigMeshRestoredCounterAir, TheNodeStillHearsTheAppAfterItsCounterIsBroughtBackFromACopy)
{
    world->addMesh({ sigmeshtest::provisioned(kNode, "node") });
    logIn();
    ASSERT_NE(world->stateManager->meshState().sourceAddress, sigmeshtest::addressBytes(kNode));
    testsupport::TempDir copy;
    std::filesystem::copy(counterStore(), copy / "SIGMesh", std::filesystem::copy_options::recursive);
    EXPECT_EQ(set(hx("01")), hx("01"));
    EXPECT_EQ(set(hx("00")), hx("00"));

    std::filesystem::remove_all(counterStore());
    std::filesystem::copy(copy / "SIGMesh", counterStore(), std::filesystem::copy_options::recursive);
    logIn();
    EXPECT_EQ(set(hx("01")), hx("01")) << "the node took the command: its SEQ is above every one it heard";
}

// The proxy is lost while the cloud cannot be reached: the reconnect goes
// on under the kept address with the run's SEQ block, and once the cloud
// answers again its check runs, here finding the address retired, so the
// app sends under the cloud's new one from then on.
TEST_F(SigMeshRestoredCounterAir, AReconnectWithoutTheCloudGoesOnAndIsCheckedOnceTheCloudAnswers)
{
    // Far above the addresses the cloud hands the installs below.
    constexpr int kFarNode = 40;
    world->addMesh({ sigmeshtest::provisioned(kFarNode, "node") });
    manager = JarvoSmartSIGMeshManager::create(nullptr, world->stateManager);
    manager->setNodeSource([](const JarvoSmartBleMeshModel&) {
        return JarvoSmartSIGMeshManager::NodeKeys { { sigmeshtest::addressBytes(kFarNode), sigmeshtest::devKeyOf(kFarNode) } };
    });
    manager->startScanWithScanType(1, mesh);
    ASSERT_TRUE(world->until([&] { return manager->isLogin(); }));
    Bytes kept = sourceAddress();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(set(hx("01"), kFarNode), hx("01"));
    // Eight more installs of the account retire the app's address; the app
    // hears of it only when it asks.
    for (int i = 0; i < 8; ++i)
        EXPECT_GT(addressOfAnotherInstall("tablet-" + std::to_string(i)), 0);

    auto unreachable = CloudFault::make("/", CloudFault::Kind::DropConnection);
    unreachable.times = -1;
    cloud->injectFault(unreachable);
    // The proxy leaves the air and comes back.
    std::string link = "link " + JVBLEAgentHub::centralForKey(JV_BLE_AGENT_SIG_MESH)->central()->address() + " sigmesh"
        + std::to_string(kFarNode) + " range=";
    ASSERT_TRUE(world->control(link + "0"));
    ASSERT_TRUE(world->until([&] { return !manager->isLogin(); }));
    ASSERT_TRUE(world->control(link + "1"));
    ASSERT_TRUE(world->until([&] { return manager->isLogin(); }, 120.0)) << "the reconnect waits for no cloud";
    EXPECT_EQ(sourceAddress(), kept);
    EXPECT_EQ(set(hx("00"), kFarNode), hx("00")) << "the node takes the run's SEQs";

    std::size_t asked = cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc").size();
    cloud->clearFaults();
    ASSERT_TRUE(world->until([&] { return sourceAddress() != kept; }, 120.0)) << "checked again once the cloud answers";
    EXPECT_GT(cloud->receivedCalls("jarvo.m.sig.mesh.source.id.alloc").size(), asked);
    std::int64_t now = NSUserDefaults::standardUserDefaults()->integerForKey(
        JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
    EXPECT_EQ(sourceAddress(), (Bytes { std::uint8_t(now >> 8), std::uint8_t(now) }));
    EXPECT_GT(world->stateManager->sequenceNumber()->grantedLeft(sourceAddress()), 0u);
    EXPECT_EQ(world->stateManager->sequenceNumber()->grantedLeft(kept), 0u) << "nothing more under the retired one";
    EXPECT_TRUE(manager->isLogin());
    EXPECT_EQ(set(hx("01"), kFarNode), hx("01")) << "sent under the new address";
}
