// The proprietary mesh search service on the simulated air with the local
// cloud: unpaired nodes found, told from a gateway and listed once; the
// chosen nodes paired into the home's mesh, each registered once, one
// refusing its number offered a retry, then help when it fails again; a
// chosen gateway paired into the mesh, given the Wi-Fi over the mesh link
// with its node's token, and reported once when it comes online in the
// home, or failed once when its run cannot go on.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include <filesystem>

#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "tests/sdk/activator/mesh/MeshSearchTestSupport.h"
#include "tests/sdk/ble/BLEAirBystander.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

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
        JarvoSmartActivator::sharedInstance()->stopConfigWiFi();
        JarvoSmartActivator::sharedInstance()->reset();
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

    // The found gateway, chosen: the service asks for Wi-Fi first.
    JVActivatorDeviceModelPtr chooseGateway(const std::string& ssid, const std::string& password)
    {
        auto gateways = foundOfKind(JVActivatorKindBleMeshWifi);
        if (gateways.size() != 1)
            return nullptr;
        service->startConfig({ gateways[0] });
        if (caller->actions.size() != 1 || caller->actions[0].first != JVSearchActionNeedWifi)
            return nullptr;
        auto gateway = caller->actions[0].second.at(0);
        gateway->ssid = ssid;
        gateway->password = password;
        return gateway;
    }

    // The gateway's Wi-Fi half, fresh from the factory, on the "Home" network.
    std::unique_ptr<DeviceSimPairingDevice> gatewayOnWifi(const std::string& uuid)
    {
        auto factoryKey = CloudPairingCalls::manufacture(*cloud, uuid, kLightProduct);
        if (!factoryKey)
            return nullptr;
        testsupport::writeFile(caDir.path() / "ca.pem", cloud->caCertificatePem());
        DeviceSimPairingDevice::Options options;
        options.uuid = uuid;
        options.productId = kLightProduct;
        options.factoryKey = *factoryKey;
        options.world = { { "Home", "kalvor-wifi", "2.4" } };
        options.cloudHost = cloud->apiHost();
        options.cloudPort = cloud->port();
        options.caFile = (caDir.path() / "ca.pem").string();
        options.ez = false;
        return std::make_unique<DeviceSimPairingDevice>(options);
    }

    testsupport::TempDir caDir;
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
    // Nodes keep advertising: after more of it still one entry each.
    ASSERT_TRUE(bleairtest::Bystander().heardEachAtLeast(2, 3));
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

TEST_F(BleMeshSearchAir, AChosenGatewayTakesTheWifiOverTheMeshAndIsReportedOnceOnlineInTheHome)
{
    world->addNodes({ gatewayNode("gatew01", 0xAB000011) });
    service->startSearchDevice();
    ASSERT_TRUE(bleairtest::until([&] { return caller->found.size() == 1; }));
    auto gateway = chooseGateway("Home", "kalvor-wifi");
    ASSERT_TRUE(gateway);
    EXPECT_TRUE(caller->results.empty()) << "nothing is paired before the Wi-Fi is given";

    service->activeDevice(gateway);
    // Paired into the mesh, the gateway hears the Wi-Fi data in chunks 0.5 s
    // apart on the platform clock.
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin() || !caller->results.empty(); }));
    ASSERT_TRUE(caller->results.empty()) << caller->results[0][0]->error.value_or(NSError()).message();
    std::string line;
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        line = world->nodeLine(0);
        return !line.empty() || !caller->results.empty();
    }, 0.05, 30));
    ASSERT_EQ(line.rfind("meshnode wifi gatew01 ", 0), 0u) << line;
    auto heard = Value::fromJSON(line.substr(line.find('{')));
    ASSERT_TRUE(heard);
    EXPECT_EQ((*heard)["ssid"].stringValue(), "Home");
    EXPECT_EQ((*heard)["password"].stringValue(), "kalvor-wifi");
    std::string token = (*heard)["token"].stringValue();
    ASSERT_EQ(token.size(), 14u) << "the whole register string of the node's token";
    EXPECT_EQ(manager->wifiMac(), 0xAB000011u) << "the run's gateway is the one just paired";

    auto device = gatewayOnWifi("gatew01");
    ASSERT_TRUE(device);
    device->hear((*heard)["ssid"].stringValue(), (*heard)["password"].stringValue(), token);
    ASSERT_EQ(device->state(), DeviceSimPairingDevice::State::Activated) << device->failure();
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !caller->results.empty(); }, 0.05, 30))
        << cloud->receivedCount("jarvo.m.device.list.token") << " polls";
    ASSERT_EQ(caller->results.size(), 1u);
    ASSERT_EQ(caller->results[0].size(), 1u);
    auto online = caller->results[0][0];
    EXPECT_EQ(online->deviceStatus, JVActivatorStatusAdded);
    EXPECT_EQ(online->deviceModelType, JVActivatorKindBleMeshWifi);
    ASSERT_TRUE(online->deviceModel);
    EXPECT_EQ(online->deviceModel->devId(), device->devId());
    auto stored = cloud->store().device(device->devId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->homeId, homeId) << "in the home of the mesh";
    EXPECT_EQ(CloudHomeStore(cloud->store()).deviceExtras(device->devId())["meshGatewayOf"].stringValue(),
        meshModel->meshId());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 0u) << "a gateway joins by its token, not as a light";
    testsupport::advanceInSteps(*clock, 10, 1);
    EXPECT_EQ(caller->results.size(), 1u) << "reported once";
}

TEST_F(BleMeshSearchAir, AGatewayRunThatCannotGoOnEndsInOneFailedReport)
{
    struct Case {
        const char* what;
        const char* uuid;
        std::uint32_t mac;
        bool outOfRange;
        std::string password;
    };
    const Case cases[] = {
        { "the gateway left the phone's range", "gate-x", 0xAB000021, true, "kalvor-wifi" },
        { "the Wi-Fi data do not fit the mesh link", "gate-y", 0xAB000022, false, std::string(90, 'p') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        caller->found.clear();
        caller->results.clear();
        caller->actions.clear();
        world->addNodes({ gatewayNode(c.uuid, c.mac) });
        service->startSearchDevice();
        ASSERT_TRUE(bleairtest::until([&] { return !foundOfKind(JVActivatorKindBleMeshWifi).empty(); }));
        auto gateway = chooseGateway("Home", c.password);
        ASSERT_TRUE(gateway);
        if (c.outOfRange)
            world->outOfRange(c.uuid);
        service->activeDevice(gateway);
        ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !caller->results.empty(); }, 0.05, 60));
        testsupport::advanceInSteps(*clock, 5, 0.5);
        ASSERT_EQ(caller->results.size(), 1u) << "one answer";
        ASSERT_EQ(caller->results[0].size(), 1u);
        EXPECT_EQ(caller->results[0][0], gateway);
        EXPECT_EQ(gateway->deviceStatus, JVActivatorStatusFailed);
        EXPECT_TRUE(gateway->error);
        EXPECT_TRUE(card->rows.empty()) << "a gateway is no row of the node card";
        EXPECT_FALSE(JarvoSmartActivator::sharedInstance()->isRunning()) << "no poll is left running";
        service->stopConfig(JVASActivatorBleMesh, {}, false);
    }
}

TEST(BleMeshGatewayNodeId, TheNodeNumberIsTwoLowerCaseHexDigitsAtLeast)
{
    const std::pair<std::uint32_t, const char*> cases[] = { { 1, "01" }, { 0x0B, "0b" }, { 0xFE, "fe" }, { 0x1A3, "1a3" } };
    for (auto [address, text] : cases)
        EXPECT_EQ(JVASActivatorBleMeshService::nodeIdText(address), text) << address;
}
