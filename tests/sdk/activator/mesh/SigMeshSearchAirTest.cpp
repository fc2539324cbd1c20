// The SIG mesh search service on the simulated SIG mesh with the local
// cloud: unprovisioned lights found once each, named from the cloud's
// product or "Sig Mesh"; a chosen light provisioned, configured and
// registered once in the home's SIG mesh, its row added on the card, and
// the run's result list reported when the user finishes.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "tools/cloud/CloudFault.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "platform/foundation/Hex.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/api/JarvoApi.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/mesh/blemesh/JVMeshLogEventService.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshDevice.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshManager.h"
#include "sdk/mesh/sig/JarvoSmartSIGMeshSearch.h"
#include "tests/sdk/activator/mesh/MeshSearchTestSupport.h"
#include "tests/sdk/ble/BLEAirBystander.h"
#include "tests/sdk/mesh/sig/SigMeshAirWorld.h"
#include "tests/sdk/mesh/sig/SigMeshApmEvents.h"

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
        // The app keeps its source address per mesh, as the cloud does; the
        // next test's cloud is new and would hand that address to a node.
        for (const auto& mesh : JVHomeCacheService::sharedInstance()->getAllMeshList())
            if (mesh)
                NSUserDefaults::standardUserDefaults()->removeObjectForKey(
                    JarvoSmartSIGMeshManager::sourceAddressKey(mesh->meshId()));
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
    // The light's composition: product identifier 0x0105 (a first byte of
    // 1: a factory node), version bytes "21" read as 2.1.
    Value light01 = sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001");
    light01.set("pid", 0x0105);
    light01.set("vid", 0x3132);
    world->addMesh({ light01, sigSearchLight("siglamp02", "dc234d0000a2", "sigx0009") }, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world.get()->until([&] { return caller->found.size() >= 2; }));
    // Both lights advertise again and again: still one entry each.
    ASSERT_TRUE(bleairtest::Bystander().heardEachAtLeast(2, 3));
    ASSERT_EQ(caller->found.size(), 2u) << "each light once, however often it advertises";
    auto light = foundNamed("SIG light");
    auto unnamed = foundNamed(JVASActivatorSigMeshService::kUnnamedNode);
    ASSERT_TRUE(light);
    ASSERT_TRUE(unnamed) << "a product the cloud does not name";
    EXPECT_EQ(light->deviceModelType, JVActivatorKindSigMesh);
    EXPECT_EQ(light->activatorType, JVASActivatorSigMesh);
    EXPECT_EQ(light->sigMeshDeviceModel->mac, "dc234d0000a1");

    sigmeshtest::ApmEvents analytics;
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
    // What the cloud recorded came from the node's own composition.
    Value extras = CloudHomeStore(cloud->store()).deviceExtras(devId);
    EXPECT_EQ(extras["ver"].stringValue(), "2.1");
    EXPECT_TRUE(extras["isFK"].boolValue());
    EXPECT_EQ(extras["companyId"].stringValue(), "07d0");
    EXPECT_EQ(extras["vendorId"].stringValue(), "02") << "no Light Lightness server on its primary element";
    // Analytics hears on a later turn of the main queue.
    ASSERT_TRUE(world->until([&] { return !analytics.ofType(1).empty(); }));
    world->settle();
    auto activated = analytics.ofType(1);
    ASSERT_EQ(activated.size(), 1u) << "analytics hears of the registered node once";
    EXPECT_EQ(activated[0]["devId"].stringValue(), devId);

    service->finishAction();
    ASSERT_TRUE(world->until([&] { return caller->results.size() == 1; }));
    EXPECT_EQ(caller->results[0].size(), 1u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u);
}

// The cloud refuses to register a configured light: the row fails, and the
// light, told over the mesh to reset, forgets the home's keys and
// advertises as a new device again.
TEST_F(SigMeshSearchAir, ALightTheCloudWillNotRegisterIsResetOverTheMesh)
{
    world->addMesh({ sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001") }, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world->until([&] { return caller->found.size() >= 1; }));
    auto light = foundNamed("SIG light");
    ASSERT_TRUE(light);
    cloud->injectFault(CloudFault::serverError("jarvo.m.device.ble.mesh.join", "DEVICE_LIMIT"));
    service->startConfig({ light });
    ASSERT_TRUE(world->until([&] { return !card->rows.empty(); }, 40.0, 0.05));
    ASSERT_EQ(card->rows.size(), 1u);
    EXPECT_NE(card->rows[0]->deviceStatus, JVActivatorStatusAdded);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u);
    service->stopConfig(JVASActivatorSigMesh, {}, false);
    // Back to a device without a network: a new search finds it as such.
    auto found = std::make_shared<std::set<std::string>>();
    struct Heard : JarvoSmartSIGMeshSearchDelegate {
        std::shared_ptr<std::set<std::string>> macs;
        void didDiscoverSIGMeshDevice(const JarvoSmartSIGMeshDiscoverDeviceInfo& info) override { macs->insert(info.mac); }
    };
    auto heard = std::make_shared<Heard>();
    heard->macs = found;
    auto search = JarvoSmartSIGMeshSearch::create();
    search->setDelegate(heard);
    search->setIsActive(true);
    search->startSearch();
    EXPECT_TRUE(world->until([&] { return found->count("dc234d0000a1") > 0; }, 20.0, 0.25))
        << "the refused light still holds the home's keys";
    search->stopSearch();
}

namespace {

// The activation events the kit sends to analytics while it lives.
struct ActivationEvents {
    ActivationEvents()
    {
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification, [this](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kMeshActivationEventId)
                events.push_back(n.userInfo["attributes"]);
        });
    }
    ~ActivationEvents() { NSNotificationCenter::defaultCenter().removeObserver(owner.get()); }
    std::vector<Value> events;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
};

class OnOffHeard : public ProvisionedMeshNodeResponseHandler {
public:
    void proxyNode_receivedGenericOnOffStatus(ProvisionedMeshNode&, const Bytes&, const Bytes& address) override
    {
        from.insert(hexEncode(address));
    }
    std::set<std::string> from;
};

// Passes the manager's reports on to the service, noting whether the
// manager is logged in when the run ends.
class FinishWatch : public JarvoSmartSIGMeshManagerDelegate {
public:
    void sigMeshManager_didScanedDevice(JarvoSmartSIGMeshManager& m, const JarvoSmartSIGMeshDiscoverDeviceInfo& d) override
    {
        inner->sigMeshManager_didScanedDevice(m, d);
    }
    void sigMeshManager_didActiveSubDevice(JarvoSmartSIGMeshManager& m, const JarvoSmartSIGMeshDiscoverDeviceInfo& d,
        const std::string& devId) override
    {
        inner->sigMeshManager_didActiveSubDevice(m, d, devId);
    }
    void sigMeshManager_didFailToActiveDevice(JarvoSmartSIGMeshManager& m, const JarvoSmartSIGMeshDiscoverDeviceInfo& d,
        const NSError& e) override
    {
        inner->sigMeshManager_didFailToActiveDevice(m, d, e);
    }
    void didFinishToActiveDevList() override
    {
        auto manager = JarvoSmartSIGMeshManager::sharedInstance();
        loggedInAtFinish = manager->isLogin();
        proxyAtFinish = manager->proxyNodeId();
        proxyNodeAtFinish = manager->proxyNode();
        inner->didFinishToActiveDevList();
    }
    std::shared_ptr<JarvoSmartSIGMeshManagerDelegate> inner;
    std::optional<bool> loggedInAtFinish;
    std::string proxyAtFinish;
    std::shared_ptr<ProvisionedMeshNode> proxyNodeAtFinish;
};

} // namespace

// A light whose type has 0 and 5 in its middle hears the mesh's local group
// (the cloud's free slot 8001 + 0x4000) before it counts as added, and the
// group is saved as its "local_group_id"; a plain light beside it gets
// neither, and is the home's proxy as the run's end is told. Its link then
// ends and the home's proxy is chosen afresh by a scan.
TEST_F(SigMeshSearchAir, AnX05XLightHearsItsLocalGroupAndTheCloudKeepsIt)
{
    Value special = sigSearchLight("siglamp05", "dc234d0000b5", "sigl0001");
    special.set("type", "1050");
    world->addMesh({ special, sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001") }, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world->until([&] { return caller->found.size() >= 2; }));
    world->settle(0.3);
    ASSERT_EQ(caller->found.size(), 2u);
    JVActivatorDeviceModelPtr head = caller->found[0];
    head->isGroupHead = true;
    head->deviceLists = { caller->found[1] };
    service->startConfig({ head });
    auto watch = std::make_shared<FinishWatch>();
    watch->inner = JarvoSmartSIGMeshManager::sharedInstance()->delegate();
    ASSERT_TRUE(watch->inner);
    JarvoSmartSIGMeshManager::sharedInstance()->setDelegate(watch);
    ASSERT_TRUE(world->until([&] { return card->rows.size() == 2; }, 60.0)) << card->rows.size() << " rows";
    ASSERT_TRUE(world->until([&] { return watch->loggedInAtFinish.has_value(); }));
    world->settle(0.3);

    std::map<std::string, std::string> devIdByMac, nodeByMac;
    for (const auto& row : card->rows) {
        ASSERT_EQ(row->deviceStatus, JVActivatorStatusAdded) << (row->error ? row->error->description() : "");
        devIdByMac[row->sigMeshDeviceModel->mac] = row->deviceModel->devId();
    }
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.local.id.alloc"), 1u) << "only the special light asks";
    EXPECT_EQ(cloud->receivedCount("s.m.dev.property.save"), 1u);
    // The node's local group is taken: the mesh's next group gets the next slot.
    std::string meshId;
    for (const auto& mesh : JVHomeCacheService::sharedInstance()->getAllMeshList())
        if (mesh && !mesh->appKey().empty())
            meshId = mesh->meshId();
    auto next = call("jarvo.m.device.ble.mesh.local.id.alloc", Value::dict({ { "meshId", meshId }, { "type", "1" } }),
        Value(), "2.0");
    ASSERT_TRUE(next.result) << (next.error ? next.error->description() : "");
    EXPECT_EQ(next.result->stringValue(), "8002");
    for (const auto& [mac, expected] : { std::pair { "dc234d0000b5", "c001" }, std::pair { "dc234d0000a1", "" } }) {
        auto saved = call("s.m.dev.property.get", Value::dict({ { "devId", devIdByMac[mac] }, { "bizType", 0 } }),
            Value(), "2.0");
        ASSERT_FALSE(saved.error) << saved.error->description();
        ASSERT_TRUE(saved.result);
        EXPECT_EQ((*saved.result)["local_group_id"].stringValue(), expected) << mac;
    }

    // After the run the home's proxy is sought; a switch to the local
    // group is answered by the special light alone.
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    ASSERT_TRUE(watch->proxyNodeAtFinish);
    ASSERT_TRUE(world->until([&] { return manager->isLogin() && manager->proxyNode() != watch->proxyNodeAtFinish; }, 30.0))
        << "the run's last node is let go and a proxy found by a scan";
    auto heard = std::make_shared<OnOffHeard>();
    manager->proxyNode()->setReponseHandler(heard);
    manager->proxyNode()->createSessionWithDestinationAddress(Bytes { 0xc0, 0x01 },
        *JVSIGMeshCommondModel::genericOnOffSet(Bytes { 0x01 }, false));
    ASSERT_TRUE(world->until([&] { return !heard->from.empty(); }));
    world->settle(0.5);
    auto specialNode = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devIdByMac["dc234d0000b5"]);
    auto plainNode = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devIdByMac["dc234d0000a1"]);
    ASSERT_TRUE(specialNode && plainNode);
    EXPECT_EQ(heard->from, (std::set<std::string> { specialNode->nodeId() }));
    // The run's last plain node was the proxy when the run ended, never the special one.
    EXPECT_TRUE(*watch->loggedInAtFinish);
    EXPECT_EQ(watch->proxyAtFinish, plainNode->nodeId());
}

// Each standard light's attempt ends in one activation event: the one
// added as a success, the one whose publication fails with that step.
TEST_F(SigMeshSearchAir, EachLightsAttemptIsOneActivationEventNamingTheFailedStep)
{
    ActivationEvents heard;
    const std::vector<Value>& events = heard.events;
    Value faulty = sigSearchLight("siglamp09", "dc234d0000b9", "sigl0001");
    faulty.set("fault", "publicationModel");
    world->addMesh({ sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001"), faulty }, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world->until([&] { return caller->found.size() >= 2; }));
    world->settle(0.3);
    JVActivatorDeviceModelPtr head = caller->found[0];
    head->isGroupHead = true;
    head->deviceLists = { caller->found[1] };
    service->startConfig({ head });
    ASSERT_TRUE(world->until([&] { return card->rows.size() == 2; }, 60.0)) << card->rows.size() << " rows";
    ASSERT_TRUE(callsAnswered());
    world->settle(0.3);

    std::map<std::string, std::string> outcome;
    for (const auto& e : events)
        outcome[e["result"].stringValue() + " " + e["step"].stringValue()] += "x";
    EXPECT_EQ(outcome, (std::map<std::string, std::string> { { "success ", "x" }, { "failure mesh_publication_model", "x" } }));
    for (const auto& e : events) {
        EXPECT_EQ(e["type"].stringValue(), "ble_config_sigmesh") << "a run of standard devices";
    }
}

// Quick-provisioning devices chosen beside a standard light: the quick ones
// first in their batch, then the standard one, each registered once
// without a device key at an address the cloud gave; a silent one fails
// on its own row and the others are added.
TEST_F(SigMeshSearchAir, QuickDevicesChosenBesideAStandardOneAreAddedInTheirBatch)
{
    ActivationEvents heard;
    const std::vector<Value>& events = heard.events;
    CloudHomeStore homes(cloud->store());
    ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", "sigq0001" }, { "name", "Quick light" } })));
    std::vector<Value> records { sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001") };
    for (int k = 1; k <= 3; ++k) {
        char mac[13];
        std::snprintf(mac, sizeof mac, "dc234d0001%02x", k);
        records.push_back(Value::dict({ { "name", "sigquick" + std::to_string(k) }, { "mac", mac }, { "type", "4101" },
            { "productId", "sigq0001" }, { "fault", k == 2 ? "silent" : "" }, { "method", 1 }, { "version", 0x0102 } }));
    }
    world->addMesh(records, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world.get()->until([&] { return caller->found.size() >= 4; }));
    world->settle(0.5);
    ASSERT_EQ(caller->found.size(), 4u);

    // Chosen together: one entry heads the others.
    JVActivatorDeviceModelPtr head;
    JVActivatorDeviceModels rest;
    for (const auto& e : caller->found)
        if (e->sigMeshDeviceModel && e->sigMeshDeviceModel->mac == "dc234d0000a1")
            head = e;
        else
            rest.push_back(e);
    ASSERT_TRUE(head);
    head->isGroupHead = true;
    head->deviceLists = rest;
    service->startConfig({ head });
    ASSERT_TRUE(world->until([&] { return card->rows.size() == 4; }, 60.0, 0.25))
        << card->rows.size() << " rows";

    world->settle(0.5);
    ASSERT_EQ(card->rows.size(), 4u) << "one row per device";
    std::map<std::string, std::uint64_t> byMac;
    std::string errors;
    for (const auto& row : card->rows) {
        byMac[row->sigMeshDeviceModel ? row->sigMeshDeviceModel->mac : row->name] = row->deviceStatus;
        if (row->error)
            errors += row->error->description() + "; ";
    }
    SCOPED_TRACE(errors);
    EXPECT_EQ(byMac["dc234d0000a1"], JVActivatorStatusAdded);
    EXPECT_EQ(byMac["dc234d000101"], JVActivatorStatusAdded);
    EXPECT_EQ(byMac["dc234d000103"], JVActivatorStatusAdded);
    EXPECT_NE(byMac["dc234d000102"], JVActivatorStatusAdded) << "the silent device never took its address";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 3u) << "each added node registered once";
    for (const auto& row : card->rows) {
        if (row->deviceStatus != JVActivatorStatusAdded || row->sigMeshDeviceModel->mac == "dc234d0000a1")
            continue;
        auto record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(row->deviceModel->devId());
        ASSERT_TRUE(world->until([&] {
            record = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(row->deviceModel->devId());
            return record != nullptr;
        }));
        EXPECT_EQ(record->deviceType(), 12u);
        EXPECT_TRUE(record->devKey().empty()) << "the app never learns a quick device's key";
    }
    // Each attempt, quick ones included, is one activation event.
    ASSERT_TRUE(callsAnswered());
    std::map<std::string, int> outcome;
    for (const auto& e : events)
        ++outcome[e["result"].stringValue() + " " + e["step"].stringValue()];
    std::string seen;
    for (const auto& [what, n] : outcome)
        seen += what + " x" + std::to_string(n) + "; ";
    SCOPED_TRACE(seen);
    EXPECT_EQ(outcome["success "], 3) << "the standard light and the two quick ones added";
    EXPECT_EQ(events.size(), 4u) << "the silent one's failure too";
    EXPECT_EQ(outcome["failure quick_mesh_destribute_address_timeout"], 1)
        << "naming the quick step it failed at: it never answered its address";
    for (const auto& e : events)
        EXPECT_EQ(e["type"].stringValue(), "ble_config_sigmesh_quick") << "the standard one too: the run had quick ones";
}

// The home screen asks for the home's proxy whenever a home is shown: while
// the search looks for new devices, that ask waits, and a light that turns
// up afterwards is still found.
TEST_F(SigMeshSearchAir, AHomeShownWhileSearchingLeavesTheSearchFindingNewLights)
{
    service->startSearchDevice();
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();
    ASSERT_TRUE(world->until([&] { return manager->sigSearch() && manager->sigSearch()->isSearching(); }));
    JVSIGMeshKit::joinHome(homeId);
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 20));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(manager->scanType(), 0u) << "still the search for new devices";

    world->addMesh({ sigSearchLight("siglamp07", "dc234d0000a7", "sigl0001") }, "all");
    EXPECT_TRUE(world->until([&] { return foundNamed("SIG light") != nullptr; })) << "the new light was found";
}

// The page asks for new devices again while a chosen light is being added
// (before its run has the app's address, and while its activator runs):
// nothing starts, and the run still ends with the light added.
TEST_F(SigMeshSearchAir, AScanForNewDevicesDuringAnActivationStartsNothingAndTheRunEnds)
{
    world->addMesh({ sigSearchLight("siglamp01", "dc234d0000a1", "sigl0001") }, "all");
    service->startSearchDevice();
    ASSERT_TRUE(world->until([&] { return foundNamed("SIG light") != nullptr; }));
    std::shared_ptr<JarvoSmartBleMeshModel> mesh;
    for (const auto& m : JVHomeCacheService::sharedInstance()->getAllMeshList())
        if (m && m->homeId() == homeId)
            mesh = m;
    ASSERT_TRUE(mesh);
    auto manager = JarvoSmartSIGMeshManager::sharedInstance();

    service->startConfig({ foundNamed("SIG light") });
    ASSERT_FALSE(manager->isActivating()) << "still waiting for the app's address";
    manager->startScanWithScanType(0, mesh);
    EXPECT_FALSE(manager->sigSearch()->isSearching());
    ASSERT_TRUE(world->until([&] { return manager->isActivating(); }));
    manager->startScanWithScanType(0, mesh);
    EXPECT_FALSE(manager->sigSearch()->isSearching());

    ASSERT_TRUE(world->until([&] { return !card->rows.empty(); }, 40.0, 0.05)) << "the run ended";
    ASSERT_EQ(card->rows.size(), 1u);
    EXPECT_EQ(card->rows[0]->deviceStatus, JVActivatorStatusAdded)
        << (card->rows[0]->error ? card->rows[0]->error->description() : "");
}
