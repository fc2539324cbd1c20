// The proprietary mesh search service on the simulated air with the local
// cloud: unpaired nodes found, told from a gateway and listed once; the
// chosen nodes paired into the home's mesh, each registered once, one
// refusing its number offered a retry, then help when it fails again.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "tests/sdk/activator/mesh/MeshSearchTestSupport.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"

using namespace meshsearchtest;

namespace {

class BleMeshSearchAir : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        JVHomeCacheService::sharedInstance()->updateMeshModel(meshModel);
        world = std::make_unique<meshairtest::MeshAirWorld>();
        manager = JVBLEMeshManager::sharedInstance();
        manager->reset();
        auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
        ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
        JVSearchActivatorEnvironment environment;
        std::int64_t home = homeId;
        environment.currentHomeId = [home] { return home; };
        environment.meshActivateView = [this](std::weak_ptr<JVASBleMeshActivateViewDelegate>) { return card; };
        JVSearchActivatorEnvironment::install(environment);
        service = std::make_shared<JVASActivatorBleMeshService>();
        service->setDelegate(caller);
    }

    void TearDown() override
    {
        if (service)
            service->stopConfig(JVASActivatorBleMesh, {}, false);
        service.reset();
        if (manager) {
            manager->reset();
            manager->setDelegate({});
        }
        NSRunLoop::runUntilIdle();
        JVSearchActivatorEnvironment::reset();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    static Value gatewayNode(const std::string& uuid, std::uint32_t mac)
    {
        Value record = meshairtest::node(uuid, mac);
        record.set("type", int(JVASActivatorBleMeshService::kGatewayType));
        return record;
    }

    JVActivatorDeviceModels foundOfKind(std::uint64_t kind) const
    {
        JVActivatorDeviceModels out;
        for (const auto& e : caller->found)
            if (e->deviceModelType == kind)
                out.push_back(e);
        return out;
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::shared_ptr<Card> card = std::make_shared<Card>();
    std::shared_ptr<Caller> caller = std::make_shared<Caller>();
    std::shared_ptr<JVASActivatorBleMeshService> service;
};

} // namespace

TEST_F(BleMeshSearchAir, FindsUnpairedNodesOnceAndTellsTheGatewayApart)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), gatewayNode("gate-a", 0xAB000001) });
    service->startSearchDevice();
    ASSERT_TRUE(bleairtest::until([&] { return caller->found.size() >= 2; }));
    // Nodes keep advertising: a while later still one entry each.
    NSRunLoop::runUntil([] { return false; }, 1.5);
    ASSERT_EQ(caller->found.size(), 2u);
    auto plain = foundOfKind(JVActivatorKindBleMesh);
    auto gateways = foundOfKind(JVActivatorKindBleMeshWifi);
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(plain[0]->name, "Mesh light") << "named from the cloud's product";
    EXPECT_EQ(plain[0]->activatorType, JVASActivatorBleMesh);
    EXPECT_EQ(plain[0]->bleMeshDeviceModel->mac, 0xAA000001u);
    EXPECT_EQ(gateways[0]->bleMeshDeviceModel->mac, 0xAB000001u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 0u) << "finding registers nothing";
}

TEST_F(BleMeshSearchAir, ChosenNodesArePairedAndRegisteredOnceARefusingNodeGetsRetryThenHelp)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-b", 0xAA000002, true) });
    service->startSearchDevice();
    ASSERT_TRUE(bleairtest::until([&] { return caller->found.size() == 2; }));
    service->startConfig({ chosenGroup(caller->found) });
    EXPECT_EQ(card->shows, 1);
    EXPECT_EQ(card->original.size(), 2u);
    ASSERT_TRUE(bleairtest::until([&] { return card->rows.size() == 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(card->rowsWith(JVActivatorStatusAdded), 1u);
    ASSERT_EQ(card->rowsWith(JVActivatorStatusRetry), 1u) << "a refused number is a retryable step";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u) << "each paired node is registered once";
    JVActivatorDeviceModelPtr added, retry;
    for (const auto& row : card->rows)
        (row->deviceStatus == JVActivatorStatusAdded ? added : retry) = row;
    ASSERT_TRUE(added->deviceModel);
    auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(added->deviceModel->devId());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->deviceType(), 6u);
    EXPECT_EQ(retry->bleMeshDeviceModel->mac, 0xAA000002u);

    // The retry fails the same way: the row now offers help.
    service->configDeivce(retry);
    ASSERT_TRUE(bleairtest::until([&] { return card->rowsWith(JVActivatorStatusFailed) == 1; }));
    EXPECT_EQ(card->rows.size(), 2u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u);

    service->finishAction();
    ASSERT_TRUE(bleairtest::until([&] { return caller->results.size() == 1; }));
    EXPECT_EQ(caller->results[0].size(), 2u) << "the whole result list, failures included";
}
