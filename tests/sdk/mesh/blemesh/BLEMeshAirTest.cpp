// The proprietary mesh end to end on the simulated air, with the local
// cloud: three nodes paired (one refusing its address), each registered
// once; a login to the mesh; a command relayed by the logged-in node to a
// node out of the phone's range and its report reaching the cache once;
// group add and query.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"

namespace {

class ManagerEvents : public JVBLEMeshManagerDelegate {
public:
    void activeDeviceSuccess(const std::string& name, const std::string& devId, const std::optional<NSError>& error) override
    {
        if (!error)
            registered.push_back(devId);
        (void)name;
    }
    void didFailToActiveDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError& error) override
    {
        failures.push_back(error);
    }
    void didFinishToActiveDevList() override { finished++; }
    void deviceAddGroupAddress(std::uint32_t node, const std::optional<NSError>& error) override
    {
        groupAnswers.push_back({ node, error.has_value() });
    }
    void queryGroupAddress(std::uint32_t group, std::uint32_t node) override { members.push_back({ group, node }); }

    std::vector<std::string> registered;
    std::vector<NSError> failures;
    int finished { 0 };
    std::vector<std::pair<std::uint32_t, bool>> groupAnswers;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> members;
};

class BLEMeshAir : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        world = std::make_unique<meshairtest::MeshAirWorld>();
        manager = JVBLEMeshManager::sharedInstance();
        manager->reset();
        JVBLEMeshManager::start();
        JVBLEMeshLink::install(manager);
        events = std::make_shared<ManagerEvents>();
        manager->setDelegate(events);
        auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
        ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
        owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartAPMEventNotification, [this](const NSNotification& n) {
            if (n.userInfo["event"].stringValue() == kMeshActivationEventId)
                events_.push_back(n.userInfo["attributes"]);
        });
    }

    void TearDown() override
    {
        manager->reset();
        manager->setDelegate({});
        NSRunLoop::runUntilIdle();
        world.reset();
        MeshCloudFixture::TearDown();
    }

    // Pairs the unpaired nodes on the air and waits for the list to end.
    void pairAll(std::size_t expected)
    {
        manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == expected; }));
        manager->activeMeshDeviceIncludeGateway(false);
        ASSERT_TRUE(bleairtest::until([&] { return events->finished == 1; }));
        NSRunLoop::runUntilIdle();
    }

    std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }

    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::shared_ptr<ManagerEvents> events;
    std::shared_ptr<int> owner;
    std::vector<Value> events_;
};

} // namespace

TEST_F(BLEMeshAir, ThreeNodesPairedOneRefusingItsAddressEachRegisteredOnce)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-b", 0xAA000002, true),
        meshairtest::node("lamp-c", 0xAA000003) });
    pairAll(3);
    ASSERT_EQ(events->registered.size(), 2u);
    ASSERT_EQ(events->failures.size(), 1u);
    EXPECT_EQ(events->failures[0].code(), 3095);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 2u) << "each paired node is registered once";
    for (const auto& devId : events->registered) {
        auto r = record(devId);
        ASSERT_TRUE(r) << devId;
        EXPECT_EQ(r->deviceType(), 6u);
        EXPECT_NE(JVBLEMeshNodeId::fromRecord(r->nodeId()), 0u);
    }
    EXPECT_NE(record(events->registered[0])->nodeId(), record(events->registered[1])->nodeId());
    ASSERT_EQ(events_.size(), 3u) << "one activation event per node";
    int failed = 0;
    for (const auto& e : events_)
        if (e["result"].stringValue() == "failure") {
            failed++;
            EXPECT_EQ(e["step"].stringValue(), "mesh_reset_node_id");
        }
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(bleairtest::until([] { return !JVBLEMeshContext::sharedInstance()->hasSessionKey(); }))
        << "the last link went down with its session key";
}

TEST_F(BLEMeshAir, LoginRelayedCommandReportsAndGroups)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-c", 0xAA000003) });
    pairAll(2);
    ASSERT_EQ(events->registered.size(), 2u);
    // The phone now sees only one of the two.
    std::string far = events->registered[1];
    std::string farUuid = cloud->store().document("device-extras", far).value_or(Value())["uuid"].stringValue();
    if (farUuid.empty())
        farUuid = CloudHomeStore(cloud->store()).deviceExtras(far)["uuid"].stringValue();
    ASSERT_TRUE(world->outOfRange(farUuid));

    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    EXPECT_NE(manager->selectedPeripheral()->name, "out_of_mesh");
    clock->advance(0.5);
    ASSERT_TRUE(bleairtest::until([&] { return record(far)->isMeshBleOnline(); })) << "the online report came through";

    int changes = 0;
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange, [&](const NSNotification& n) {
        // The login's first status reports may still be on their way: count
        // only the change the command made.
        Value payload = JVNotificationPayload::valueOf(n);
        if (payload["devId"].stringValue() == far && payload["dps"]["1"] == Value(true))
            changes++;
    });
    NSRunLoop::runUntilIdle();
    changes = 0;
    auto device = JarvoSmartDevice::deviceWithDeviceId(far);
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "1", true } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
    ASSERT_TRUE(bleairtest::until([&] { return record(far)->dps()["1"] == Value(true); })) << "the far node reported through the near one";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(changes, 1);

    unsigned number = JVBLEMeshNodeId::fromRecord(record(far)->nodeId());
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    manager->handleGroup(JVBLEMeshNodeId::address(number), record(far)->pcc(), 0x8001, true);
    ASSERT_TRUE(bleairtest::until([&] { return !events->groupAnswers.empty(); }));
    EXPECT_EQ(events->groupAnswers[0], std::make_pair(std::uint32_t(number), false));
    manager->getDevicesAddressWithGroupAddress(0x8001, record(far)->pcc());
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    ASSERT_TRUE(bleairtest::until([&] { return !events->members.empty(); }));
    EXPECT_EQ(events->members[0], std::make_pair(std::uint32_t(0x8001), JVBLEMeshNodeId::address(number)));
}
