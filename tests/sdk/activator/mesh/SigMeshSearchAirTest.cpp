// The SIG mesh search service on the simulated SIG mesh with the local
// cloud: unprovisioned lights found once each, named from the cloud's
// product or "Sig Mesh"; a chosen light provisioned, configured and
// registered once in the home's SIG mesh, its row added on the card, and
// the run's result list reported when the user finishes.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "tests/sdk/activator/mesh/MeshSearchTestSupport.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"

using namespace meshsearchtest;

namespace {

Value sigSearchLight(const std::string& name, const std::string& mac, const std::string& product)
{
    return Value::dict({ { "name", name }, { "mac", mac }, { "type", "0101" }, { "productId", product }, { "elements", 1 } });
}

class SigMeshSearchAir : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        if (HasFatalFailure())
            return;
        CloudHomeStore homes(cloud->store());
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "sigl0001" }, { "name", "SIG light" } })));
        JVSIGMeshKit::start();
        world = std::make_unique<sigmeshtest::MeshWorld>();
        JarvoSmartSIGMeshManager::resetShared();
        JVSearchActivatorEnvironment environment;
        std::int64_t home = homeId;
        environment.currentHomeId = [home] { return home; };
        environment.meshActivateView = [this](std::weak_ptr<JVASBleMeshActivateViewDelegate>) { return card; };
        JVSearchActivatorEnvironment::install(environment);
        service = std::make_shared<JVASActivatorSigMeshService>();
        service->setDelegate(caller);
    }

    void TearDown() override
    {
        if (service)
            service->stopConfig(JVASActivatorSigMesh, {}, false);
        service.reset();
        JarvoSmartSIGMeshManager::resetShared();
        NSRunLoop::runUntilIdle();
        JVSearchActivatorEnvironment::reset();
        world.reset();
        DeviceCloudFixture::TearDown();
    }

    JVActivatorDeviceModelPtr foundNamed(const std::string& name) const
    {
        for (const auto& e : caller->found)
            if (e->name == name)
                return e;
        return nullptr;
    }

    std::unique_ptr<sigmeshtest::MeshWorld> world;
    std::shared_ptr<Card> card = std::make_shared<Card>();
    std::shared_ptr<Caller> caller = std::make_shared<Caller>();
    std::shared_ptr<JVASActivatorSigMeshService> service;
};

} // namespace

TEST_F(SigMeshSearchAir, FindsUnprovisionedLightsOnceProvisionsTheChosenOneAndRegistersItOnce)
{
    world->addMesh({ sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001"),
                       sigSearchLight("siglamp02", "dc234d0000a2", "sigx0009") },
        "all");
    service->startSearchDevice();
    ASSERT_TRUE(world.get()->until([&] { return caller->found.size() >= 2; }));
    world->settle(1.0);
    world->until([] { return false; }, 1.0);
    ASSERT_EQ(caller->found.size(), 2u) << "each light once, however often it advertises";
    auto light = foundNamed("SIG light");
    auto unnamed = foundNamed(JVASActivatorSigMeshService::kUnnamedNode);
    ASSERT_TRUE(light);
    ASSERT_TRUE(unnamed) << "a product the cloud does not name";
    EXPECT_EQ(light->deviceModelType, JVActivatorKindSigMesh);
    EXPECT_EQ(light->activatorType, JVASActivatorSigMesh);
    EXPECT_EQ(light->sigMeshDeviceModel->mac, "dc234d0000a1");

    service->startConfig({ light });
    EXPECT_EQ(card->shows, 1);
    ASSERT_EQ(card->original.size(), 1u);
    ASSERT_TRUE(world->until([&] { return !card->rows.empty(); }, 40.0, 0.05));
    ASSERT_EQ(card->rows.size(), 1u);
    ASSERT_EQ(card->rows[0]->deviceStatus, JVActivatorStatusAdded)
        << (card->rows[0]->error ? card->rows[0]->error->description() : "");
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u) << "the node is registered once";
    std::string devId = card->rows[0]->deviceModel->devId();
    ASSERT_FALSE(devId.empty());
    ASSERT_TRUE(world->until([&] { return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId) != nullptr; }));
    EXPECT_EQ(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId)->deviceType(), 12u);

    service->finishAction();
    ASSERT_TRUE(world->until([&] { return caller->results.size() == 1; }));
    EXPECT_EQ(caller->results[0].size(), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u);
}
