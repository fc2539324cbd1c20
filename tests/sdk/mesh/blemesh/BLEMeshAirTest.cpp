// The proprietary mesh end to end on the simulated air, with the local
// cloud: three nodes paired (one refusing its address), each registered
// once; a login to the mesh; a command relayed by the logged-in node to a
// node out of the phone's range and its report reaching the cache once;
// group add and query.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/ble/kit/JVBLESecurityService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/blemesh/JarvoSmartBLEMeshDevice.h"
#include "tests/sdk/mesh/MeshTestSupport.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/support/ClockWaits.h"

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
    void activeWifiDevice(const std::string&, std::uint32_t, std::uint32_t mac, const std::optional<NSError>&) override
    {
        wifiDevices.push_back(mac);
    }
    void didDisconnect() override { disconnects++; }
    void didLogin(std::uint32_t address) override { logins.push_back(address); }
    void deviceAddGroupAddress(std::uint32_t node, const std::optional<NSError>& error) override
    {
        groupAnswers.push_back({ node, error.has_value() });
        groupErrors.push_back(error);
    }
    void queryGroupAddress(std::uint32_t group, std::uint32_t node) override { members.push_back({ group, node }); }

    std::vector<std::string> registered;
    std::vector<NSError> failures;
    int finished { 0 };
    std::vector<std::uint32_t> wifiDevices;
    int disconnects { 0 };
    std::vector<std::uint32_t> logins;
    std::vector<std::pair<std::uint32_t, bool>> groupAnswers;
    std::vector<std::optional<NSError>> groupErrors;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> members;
};

class BLEMeshAir : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        world = std::make_unique<meshairtest::MeshAirWorld>();
        events = std::make_shared<ManagerEvents>();
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager, events));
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

    // Ends an upload: the packets go as the link takes them, the node
    // restarts (its link drops), the app logs in to it again after its
    // pause and reads its version. The clock moves past a bound of the
    // upgrade only once the node has done its part, never racing it.
    bool awaitUpgradeOutcome(const std::shared_ptr<std::optional<bool>>& outcome, int disconnectsBefore)
    {
        auto over = [&] { return outcome->has_value(); };
        if (!testsupport::waitMovingClock(*clock, [&] { return over() || events->disconnects > disconnectsBefore; }, 0.01, 30))
            return false;
        if (!over())
            testsupport::advanceInSteps(*clock, JVBLEMeshManager::kOtaRestartWait, 0.25);
        if (!bleairtest::until([&] { return over() || manager->isLogin(); }))
            return false;
        return testsupport::waitMovingClock(*clock, over, 0.05, 30);
    }

    // One lamp paired, then a fresh login scan of the home's mesh: the link
    // is logged in to it and its first report has marked it online.
    void logInToOnePairedLamp(std::string& lamp)
    {
        world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
        pairAll(1);
        ASSERT_EQ(events->registered.size(), 1u);
        lamp = events->registered[0];
        manager->reset();
        manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
        clock->advance(0.5);
        ASSERT_TRUE(bleairtest::until([&] { return record(lamp)->isMeshBleOnline(); }));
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

// A run for gateways pairs only a gateway, and nothing when none was
// found; an ordinary run leaves the gateways found beside its nodes alone.
TEST_F(BLEMeshAir, GatewaysArePairedOnlyByAGatewayRun)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-b", 0xAA000002) });
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 2; }));
    manager->activeMeshDeviceIncludeGateway(true);
    testsupport::advanceInSteps(*clock, 12, 0.5);
    EXPECT_EQ(events->finished, 0) << "no run without a gateway";
    EXPECT_TRUE(events->failures.empty());
    EXPECT_TRUE(events->registered.empty());
    EXPECT_TRUE(events->wifiDevices.empty());
    EXPECT_TRUE(events_.empty()) << "no node was tried";

    Value gateway = meshairtest::node("gw-a", 0xAA0000A1);
    gateway.set("type", 0x0108);
    world->addNodes({ gateway });
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 3; }));
    manager->activeMeshDeviceIncludeGateway(false);
    ASSERT_TRUE(bleairtest::until([&] { return events->finished == 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events->registered.size(), 2u);
    EXPECT_EQ(events_.size(), 2u) << "the gateway was not tried";
    EXPECT_TRUE(events->wifiDevices.empty());

    // Still unpaired, the gateway alone is found again and paired by its run.
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 1; }));
    EXPECT_EQ(manager->foundNodes()[0]->mac, 0xAA0000A1u);
    manager->activeMeshDeviceIncludeGateway(true);
    ASSERT_TRUE(bleairtest::until([&] { return !events->wifiDevices.empty(); }));
    EXPECT_EQ(events->wifiDevices, std::vector<std::uint32_t> { 0xAA0000A1 });
    EXPECT_EQ(events->registered.size(), 2u) << "a gateway registers by its own road";
}

TEST_F(BLEMeshAir, ANodeRefusesANetworkWrittenWithAnotherLongTermKey)
{
    // The node expects bases a0/b0; the app writes its setting's c0/d0.
    Value strict = meshairtest::node("lamp-k", 0xAA000011);
    strict.set("longTermKeyBases", "a0b0");
    world->addNodes({ strict, meshairtest::node("lamp-l", 0xAA000012) });
    pairAll(2);
    ASSERT_EQ(events->registered.size(), 1u) << "only the node whose key matches joins";
    ASSERT_EQ(events->failures.size(), 1u);
    EXPECT_GE(events->failures[0].code(), 3090);
    EXPECT_LE(events->failures[0].code(), 3099);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.ble.mesh.join"), 1u) << "the refused node is not registered";
    bool sawStep = false;
    for (const auto& e : events_)
        sawStep |= e["result"].stringValue() == "failure" && e["step"].stringValue() == "mesh_reset_network";
    EXPECT_TRUE(sawStep) << "the failure is the network step's";
}

TEST_F(BLEMeshAir, ARefusedRegistrationIsPostedWithItsError)
{
    std::vector<Value> posted;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, "kNotificationPairMeshRequestError",
        [&posted](const NSNotification& n) { posted.push_back(JVNotificationPayload::valueOf(n)); });
    Value unknown = meshairtest::node("lamp-u", 0xAA000021);
    unknown.set("productId", "nosuchp1");
    world->addNodes({ unknown });
    pairAll(1);
    ASSERT_EQ(events->failures.size(), 1u);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(posted.size(), 1u) << "one post per refused request";
    EXPECT_EQ(posted[0]["code"].intValue(), events->failures[0].code());
    EXPECT_EQ(posted[0]["domain"].stringValue(), events->failures[0].domain());
    EXPECT_FALSE(posted[0]["message"].stringValue().empty());
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
}

TEST_F(BLEMeshAir, SignOutEndsTheLinkAndForgetsTheAccountsMesh)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    ASSERT_TRUE(JVBLEMeshContext::sharedInstance()->hasSessionKey());

    NSNotificationCenter::defaultCenter().post(kNotificationLogout);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_FALSE(JVBLEMeshContext::sharedInstance()->hasSessionKey());
    EXPECT_FALSE(JVCurrentMesh::meshModel()) << "the mesh's name and password are gone";
    EXPECT_FALSE(JarvoSmartBleMesh::current());
    EXPECT_TRUE(JVBLEMeshContext::sharedInstance()->authKey().empty());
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

    // Commands leave one at a time, 320 ms apart on the platform clock.
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    for (int i = 0; i < 3; ++i)
        manager->getDeviceStatusAll(JVBLEMeshNodeId::address(1), "1001");
    EXPECT_EQ(manager->queuedCount(), 2u);
    clock->advance(JVBLEMeshManager::kCommandSpacing - 0.01);
    EXPECT_EQ(manager->queuedCount(), 2u);
    clock->advance(0.02);
    EXPECT_EQ(manager->queuedCount(), 1u);
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    EXPECT_EQ(manager->queuedCount(), 0u);

    unsigned number = JVBLEMeshNodeId::fromRecord(record(far)->nodeId());
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    manager->handleGroup(JVBLEMeshNodeId::address(number), record(far)->pcc(), 0x8001, true);
    ASSERT_TRUE(bleairtest::until([&] { return !events->groupAnswers.empty(); }));
    EXPECT_EQ(events->groupAnswers[0], std::make_pair(std::uint32_t(number), false));
    manager->getDevicesAddressWithGroupAddress(0x8001, record(far)->pcc());
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    ASSERT_TRUE(bleairtest::until([&] { return !events->members.empty(); }));
    EXPECT_EQ(events->members[0], std::make_pair(std::uint32_t(0x8001), JVBLEMeshNodeId::address(number)));

    // A node's answer to a group change: FF then a code refuses, unless the
    // code is 01 or FF; a membership answer for group 0 names no group.
    struct Answer {
        std::uint8_t marker, code;
        std::optional<long> error;
    };
    for (const Answer& a : { Answer { 0xFF, 0x03, 3 }, Answer { 0xFF, 0x01, {} }, Answer { 0xFF, 0xFF, {} },
             Answer { 0x00, 0x03, {} } }) {
        Bytes frame(20, 0);
        frame[3] = 0x05, frame[7] = 0xD4, frame[10] = a.marker, frame[11] = a.code;
        events->groupErrors.clear();
        manager->channelDidReceiveData(frame);
        ASSERT_EQ(events->groupErrors.size(), 1u);
        EXPECT_EQ(events->groupAnswers.back().first, 5u);
        ASSERT_EQ(events->groupErrors[0].has_value(), a.error.has_value()) << int(a.code);
        if (a.error) {
            EXPECT_EQ(events->groupErrors[0]->code(), *a.error);
            EXPECT_EQ(events->groupErrors[0]->domain(), "JVBLEMesh");
            EXPECT_EQ(events->groupErrors[0]->message(), "handleGroupResult");
        }
    }
    std::size_t members = events->members.size();
    Bytes noGroup(20, 0);
    noGroup[7] = 0xE1, noGroup[10] = 0x00, noGroup[11] = 0x05;
    manager->channelDidReceiveData(noGroup);
    EXPECT_EQ(events->members.size(), members) << "group 0 is no membership";
}

namespace {

class LanderEvents : public JarvoSmartBleMeshLanderDelegate, public JarvoSmartBleMeshSearchDelegate,
                     public JVBLEAgentDelegate {
public:
    void onCentralDidDisconnecteFromPeripheral(const std::shared_ptr<JVBLEPeripheral>&) override { disconnects++; }
    int disconnects { 0 };
    void landerDidLandDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override { landed.push_back(node); }
    void landerDidFailToLandDevice(const std::shared_ptr<JVBleMeshDeviceModel>&, const NSError& error) override
    {
        failed.push_back(error);
    }
    void didDiscoverDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override { found.push_back(node); }
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> landed, found;
    std::vector<NSError> failed;
};

} // namespace

TEST_F(BLEMeshAir, TheLanderLogsInWithTheMeshsPasswordOnlyAndReportsOnce)
{
    Value paired = meshairtest::node("lamp-p", 0xAA000009);
    paired.set("node", 9);
    paired.set("mesh", meshModel->code());
    paired.set("password", meshModel->password());
    world->addNodes({ paired });
    auto events = std::make_shared<LanderEvents>();
    auto search = std::make_shared<JarvoSmartBleMeshSearch>();
    search->setDelegate(events);
    search->setMeshName(meshModel->code());
    search->startSearch();
    ASSERT_TRUE(bleairtest::until([&] { return !events->found.empty(); }));
    search->stopSearch();
    auto node = events->found[0];
    EXPECT_EQ(node->address, 9u << 8);

    auto lander = std::make_shared<JarvoSmartBleMeshLander>();
    lander->activator()->channel()->agent()->addDelegate(events);
    lander->setDelegate(events);
    lander->landWithDeviceModel(node, meshModel->code(), "not-the-password");
    ASSERT_TRUE(bleairtest::until([&] { return !events->failed.empty(); }));
    EXPECT_EQ(events->failed[0].code(), 3091) << "the node refuses a proof over another password";
    EXPECT_TRUE(events->landed.empty());
    // The failed run let the node go; land again once it is gone.
    ASSERT_TRUE(bleairtest::until([&] { return events->disconnects == 1; }));

    lander->landWithDeviceModel(node, meshModel->code(), meshModel->password());
    ASSERT_TRUE(bleairtest::until([&] { return !events->landed.empty() || events->failed.size() > 1; }));
    ASSERT_EQ(events->failed.size(), 1u) << events->failed.back().code() << " " << events->failed.back().message();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events->landed.size(), 1u);
    EXPECT_EQ(events->failed.size(), 1u);
    EXPECT_TRUE(JVBLEMeshContext::sharedInstance()->hasSessionKey());
    lander->activator()->channel()->cancel();
    EXPECT_TRUE(bleairtest::until([] { return !JVBLEMeshContext::sharedInstance()->hasSessionKey(); }))
        << "the session key goes with the link";
}

TEST(BLEMeshWifi, GatewayWifiDataInChecksummedChunks)
{
    // SSID of 2, password of 4, token of 3: a 13-byte payload in two chunks.
    auto chunks = JVBLEMeshManager::wifiChunks("ab", "pass", "tok");
    ASSERT_TRUE(chunks);
    ASSERT_EQ(chunks->size(), 2u);
    Bytes first = (*chunks)[0];
    EXPECT_EQ(first[0], 0x00);
    EXPECT_EQ(first[1], 7);
    EXPECT_EQ(Bytes(first.begin() + 2, first.begin() + 9), (Bytes { 13, 2, 'a', 'b', 4, 'p', 'a' }));
    unsigned sum = 0;
    for (std::size_t i = 0; i < 9; ++i)
        sum += first[i];
    EXPECT_EQ(first[9], std::uint8_t(sum));
    Bytes last = (*chunks)[1];
    EXPECT_EQ(last[0], 0xFF);
    EXPECT_EQ(last[1], 6);
    EXPECT_EQ(last.size(), 9u);

    // A payload of a multiple of 7 ends with a full chunk marked last.
    auto even = JVBLEMeshManager::wifiChunks("abcdef", "", "hijk");   // 4 + 10 = 14 bytes
    ASSERT_TRUE(even);
    EXPECT_EQ(even->size(), 2u);
    EXPECT_EQ(even->back()[0], 0xFF);
    EXPECT_EQ(even->back()[1], 7);

    EXPECT_FALSE(JVBLEMeshManager::wifiChunks(std::string(40, 's'), std::string(40, 'p'), std::string(17, 't')))
        << "more than 96 bytes of Wi-Fi data is refused";
    EXPECT_TRUE(JVBLEMeshManager::wifiChunks(std::string(40, 's'), std::string(40, 'p'), std::string(16, 't')));
}

TEST(BLEMeshFirmware, PacketsOfSixteenBytesThenAnEndPacketEachWithItsCRC)
{
    EXPECT_EQ(JVBLEMeshManager::crc16(Bytes { '1', '2', '3', '4', '5', '6', '7', '8', '9' }), 0x4B37);
    Bytes image(32, 0xAB);
    auto packets = JVBLEMeshManager::otaPackets(image);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].size(), 20u);
    EXPECT_EQ(packets[1][0], 1);
    EXPECT_EQ(packets[2].size(), 4u) << "the end packet: its index and CRC";
    EXPECT_EQ(packets[2][0], 2);
    std::uint16_t crc = JVBLEMeshManager::crc16(Bytes(packets[0].begin(), packets[0].end() - 2));
    EXPECT_EQ(packets[0][18], std::uint8_t(crc));
    EXPECT_EQ(packets[0][19], std::uint8_t(crc >> 8));
    auto odd = JVBLEMeshManager::otaPackets(Bytes(20, 1));
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[1].size(), 8u) << "4 image bytes";
}

TEST_F(BLEMeshAir, FirmwareUploadToTheLoggedInNode)
{
    Value paired = meshairtest::node("lamp-p", 0xAA000009);
    paired.set("node", 9);
    paired.set("mesh", meshModel->code());
    paired.set("password", meshModel->password());
    world->addNodes({ paired });
    ASSERT_FALSE(join(9, "lamp-p").error);
    auto refused = waitFor<bool>([&](auto done, auto failed) {
        manager->sendOTAPack("1.3", Bytes(40, 1), [done] { done(true); }, failed);
    });
    ASSERT_TRUE(refused.error) << "no login, no upgrade";

    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    Bytes image(40, 0x5A);
    image[38] = '1', image[39] = '3';
    auto outcome = std::make_shared<std::optional<bool>>();
    manager->sendOTAPack("1.3", image, [outcome] { *outcome = true; }, [outcome](const NSError&) { *outcome = false; });
    // Packets leave as the link takes them on the platform clock; the node restarts and
    // drops the link, the phone logs in to it again and reads its version.
    int disconnects = events->disconnects;
    ASSERT_TRUE(awaitUpgradeOutcome(outcome, disconnects));
    EXPECT_TRUE(**outcome) << "the node took the whole image and reports 1.3";
    EXPECT_GT(events->disconnects, disconnects) << "the node restarted";
    EXPECT_TRUE(manager->isLogin()) << "logged in to the node again";

    // A second upgrade whose image names another version than expected fails.
    auto wrong = std::make_shared<std::optional<bool>>();
    manager->sendOTAPack("2.0", image, [wrong] { *wrong = true; }, [wrong](const NSError&) { *wrong = false; });
    ASSERT_TRUE(awaitUpgradeOutcome(wrong, events->disconnects));
    EXPECT_FALSE(**wrong);
}

// A longer image: each packet leaves as soon as the link takes it, only
// every fifth waits 20 ms on the platform clock; progress every 60th packet.
TEST_F(BLEMeshAir, AnUpgradeIsPacedByTheLinkAndReportsItsProgress)
{
    Value paired = meshairtest::node("lamp-p", 0xAA000009);
    paired.set("node", 9);
    paired.set("mesh", meshModel->code());
    paired.set("password", meshModel->password());
    world->addNodes({ paired });
    ASSERT_FALSE(join(9, "lamp-p").error);
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));

    std::vector<std::int64_t> progress;
    auto listener = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(listener, kNotificationBLEUpgradeProgress,
        [&progress](const NSNotification& n) { progress.push_back(JVNotificationPayload::valueOf(n).intValue()); });
    // 125 packets of image and the end packet.
    Bytes image(2000, 0x3C);
    image[1998] = '1', image[1999] = '4';
    auto outcome = std::make_shared<std::optional<bool>>();
    int disconnects = events->disconnects;
    manager->sendOTAPack("1.4", image, [outcome] { *outcome = true; }, [outcome](const NSError&) { *outcome = false; });
    // The clock stands: packets 0 to 5 go as the link takes them, then the
    // pause after the fifth waits for the clock.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return manager->otaPacketsSent() == 6; }, 10.0)) << manager->otaPacketsSent();
    // The sixth packet's exchange with the node is over (its ready signal
    // in): a seventh would be out by now without the pause.
    ASSERT_TRUE(NSRunLoop::runUntil(testsupport::peersQuiet, 10.0));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(manager->otaPacketsSent(), 6u);
    for (int i = 0; i < 1200 && !outcome->has_value() && manager->otaPacketsSent() < 126; ++i) {
        std::size_t sent = manager->otaPacketsSent();
        // One pause passes; the clock holds while the link takes the next five.
        clock->advance(JVBLEMeshManager::kOtaFifthPause);
        NSRunLoop::runUntil([&] { return manager->otaPacketsSent() >= std::min<std::size_t>(sent + 5, 126); }, 2.0);
    }
    ASSERT_TRUE(awaitUpgradeOutcome(outcome, disconnects));
    EXPECT_TRUE(**outcome) << "the node took every packet in order and reports 1.4";
    EXPECT_EQ(progress, (std::vector<std::int64_t> { 48, 96 }));
}

// The home the app shows makes its proprietary mesh current and logs in to
// it, as the home screen does after each home detail; a home without one,
// shown last, clears the current mesh.
TEST_F(BLEMeshAir, TheShownHomesMeshBecomesCurrentAndItsNodesAreLoggedInTo)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->reset();
    JarvoSmartBleMesh::setCurrent(nullptr);
    JVCurrentMesh::setMeshModel(nullptr);
    ASSERT_FALSE(manager->isLogin());

    JVBLEMeshKit::joinHome(homeId);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); })) << "the mesh's node was found and logged in to";
    EXPECT_EQ(JVCurrentMesh::meshId(), meshModel->meshId());
    EXPECT_EQ(JVCurrentMesh::homeId(), homeId);
    EXPECT_TRUE(JVCurrentMesh::rawRoad()) << "the gateway road of the mesh";

    // A home without a proprietary mesh, shown right after the first one:
    // the last home shown decides.
    CloudHome bare;
    bare.ownerUid = "owner-uid";
    bare.name = "No mesh";
    std::int64_t other = *cloud->store().createHome(bare);
    JVBLEMeshKit::joinHome(homeId);
    JVBLEMeshKit::joinHome(other);
    ASSERT_TRUE(bleairtest::until([&] { return JVCurrentMesh::meshId().empty(); }));
    // Every answer of the cloud in, the first home's too.
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 30));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(JVCurrentMesh::meshId().empty()) << "the first home's answer did not bring its mesh back";
    EXPECT_FALSE(JVCurrentMesh::rawRoad());
}

// A login scan of the mesh the phone is logged in to asks the nodes how
// they are instead of scanning: the link stays and their reports come.
TEST_F(BLEMeshAir, ALoginScanWhileLoggedInAsksForStatusInsteadOfScanning)
{
    std::string lamp;
    ASSERT_NO_FATAL_FAILURE(logInToOnePairedLamp(lamp));

    JVMeshDeviceCacheService::sharedInstance()->updateMeshSubDeviceOffline(homeId, 6);
    ASSERT_FALSE(record(lamp)->isMeshBleOnline());
    auto selected = manager->selectedPeripheral();
    int disconnects = events->disconnects;
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    EXPECT_FALSE(manager->isScanning());
    EXPECT_TRUE(manager->isLogin());
    ASSERT_TRUE(bleairtest::until([&] { return record(lamp)->isMeshBleOnline(); })) << "the status report came";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(manager->selectedPeripheral(), selected);
    EXPECT_EQ(events->disconnects, disconnects) << "the link stayed";

    // A pairing scan is no login scan: it scans whatever the link.
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    EXPECT_TRUE(manager->isScanning());
}

// Two nodes of the mesh heard in one scan: the first is logged in to, the
// second does not take its place.
TEST_F(BLEMeshAir, OfTwoNodesHeardAtOnceTheFirstIsLoggedInTo)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001), meshairtest::node("lamp-b", 0xAA000002) });
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 2; }));
    // As they will be heard once paired: under the mesh's name.
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> paired;
    for (const auto& n : manager->foundNodes()) {
        paired.push_back(std::make_shared<JVBleMeshDeviceModel>(*n));
        paired.back()->name = meshModel->code();
    }
    manager->activeMeshDeviceIncludeGateway(false);
    ASSERT_TRUE(bleairtest::until([&] { return events->finished == 1; }));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(events->registered.size(), 2u);
    manager->reset();

    // Both heard before the scan's own reports are taken.
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    manager->didDiscoverDevice(paired[0]);
    manager->didDiscoverDevice(paired[1]);
    EXPECT_EQ(manager->selectedPeripheral(), paired[0]);
    EXPECT_FALSE(manager->isScanning()) << "the scan stopped for the first";
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(manager->selectedPeripheral()->mac, paired[0]->mac);
}

// A stopped scan takes its 10 s rescan with it: a node found stops the
// scan to log in, and a rescan firing during that login would tear it down.
TEST_F(BLEMeshAir, AStoppedScanIsNotRestartedByItsRescan)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->reset();
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(manager->isScanning()) << "a login scan of the home's mesh";
    manager->stopScan();
    testsupport::advanceInSteps(*clock, 10.5, 0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isScanning()) << "no rescan after the stop";
    EXPECT_FALSE(manager->isLogin());

    // Left alone, the scan finds the node and logs in; no rescan meanwhile.
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return manager->isLogin(); }, 0.25, 20));
}

// The link's sealed traffic is logged as it leaves and as it is opened,
// never its plain bytes.
TEST_F(BLEMeshAir, SealedCommandsAndOpenedReportsAreLogged)
{
    std::string lamp;
    ASSERT_NO_FATAL_FAILURE(logInToOnePairedLamp(lamp));

    meshtest::MeshLogCapture logs;
    auto device = JarvoSmartDevice::deviceWithDeviceId(lamp);
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "1", true } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
    ASSERT_TRUE(bleairtest::until([&] { return record(lamp)->dps()["1"] == Value(true); }));
    NSRunLoop::runUntilIdle();
    std::size_t sealed = 0, opened = 0;
    for (const auto& line : logs.lines()) {
        if (line.rfind("encrypt result ", 0) == 0) {
            ++sealed;
            EXPECT_EQ(line.size(), std::string("encrypt result ").size() + 40) << "the 20 sealed bytes: " << line;
        }
        opened += line == "decrypt successed";
    }
    EXPECT_GE(sealed, 1u) << "the command left sealed";
    EXPECT_GE(opened, 1u) << "the node's report was opened";
}

// Only a login aimed at an upgrade's node tells the delegate which node it
// got; an ordinary login to the home's mesh tells it nothing.
TEST_F(BLEMeshAir, OnlyALoginForAnUpgradeTellsWhichNodeItGot)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->reset();
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(events->logins.empty()) << "an ordinary login";
    std::uint32_t address = manager->selectedPeripheral()->address;
    ASSERT_NE(address, 0u);

    manager->reset();
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, address);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events->logins, std::vector<std::uint32_t> { address });
}

// Bluetooth turned on opens the 120 s window of rescans even when its own
// rescan declines (a gateway is sought): a scan started later in it ends
// with that window, not with one of its own.
TEST_F(BLEMeshAir, PowerOnOpensTheScanWindowEvenWhenItsRescanDeclines)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->reset();
    ASSERT_TRUE(world->outOfRange("lamp-a"));
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
    JarvoSmartSDK::sharedInstance()->setValue(Value(true), "bleMeshEnable");
    struct Undo {
        ~Undo()
        {
            CBRadioSettings::setPoweredOn(true);
            JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
        }
    } undo;

    // A gateway that is not there: the scan's own window runs out.
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0x00C0FFEE, 0);
    ASSERT_TRUE(manager->isScanning());
    testsupport::advanceInSteps(*clock, 121, 0.5);
    NSRunLoop::runUntilIdle();
    ASSERT_FALSE(manager->isScanning()) << "the gateway scan's window ended";

    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(bleairtest::until([&] { return !agent->isPoweredOn(); }));
    NSRunLoop::runUntilIdle();
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isScanning()) << "the rescan declined: a gateway is still sought";

    // A minute on, the gateway run ends and the home's mesh is scanned for.
    testsupport::advanceInSteps(*clock, 60, 0.5);
    manager->endWifiRun();
    ASSERT_TRUE(manager->isScanning());
    testsupport::advanceInSteps(*clock, 59, 0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(manager->isScanning()) << "rescanned within the window";
    testsupport::advanceInSteps(*clock, 1.5, 0.5);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isScanning()) << "the window opened at power-on has ended";
}

// A home shown while the phone's Bluetooth is still off gets its scan once
// the radio is on, and logs in to its mesh.
TEST_F(BLEMeshAir, AHomeShownBeforeBluetoothIsOnLogsInOnceItIs)
{
    world->addNodes({ meshairtest::node("lamp-a", 0xAA000001) });
    pairAll(1);
    ASSERT_EQ(events->registered.size(), 1u);
    manager->reset();
    JarvoSmartBleMesh::setCurrent(nullptr);
    JVCurrentMesh::setMeshModel(nullptr);
    auto agent = JVBLEAgentHub::getAgentWithAgentKey(JV_BLE_AGENT_BLE_MESH);
    JarvoSmartSDK::sharedInstance()->setValue(Value(true), "bleMeshEnable");
    std::vector<bool> states;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, "kNotificationUpdateBluetoothState",
        [&states](const NSNotification& n) { states.push_back(JVNotificationPayload::valueOf(n).boolValue()); });

    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(bleairtest::until([&] { return !agent->isPoweredOn(); }));
    NSRunLoop::runUntilIdle();

    JVBLEMeshKit::joinHome(homeId);
    ASSERT_TRUE(bleairtest::until([&] { return JVCurrentMesh::meshId() == meshModel->meshId(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isLogin());
    // Long after any poll would have given up: the power report alone starts the scan.
    clock->advance(60);
    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(bleairtest::until([&] { return agent->isPoweredOn(); }));
    EXPECT_TRUE(testsupport::waitMovingClock(*clock, [&] { return manager->isLogin(); }, 0.25, 20))
        << "the scan waited for the radio";
    EXPECT_EQ(states, (std::vector<bool> { false, true })) << "each change is posted";

    // Off again: the nodes read offline over Bluetooth and the state is posted.
    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(bleairtest::until([&] { return !agent->isPoweredOn(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->isLogin());
    EXPECT_EQ(states, (std::vector<bool> { false, true, false }));
    for (const auto& devId : events->registered)
        EXPECT_FALSE(record(devId)->isMeshBleOnline()) << devId;
    CBRadioSettings::setPoweredOn(true);
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
    JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
}

// A pairing scan (the radar's) keeps the radio for itself: a home shown
// meanwhile asks the manager for a login scan, and the radio may report
// its power only after the pairing scan was asked for, or go off and on
// during it. Each time a factory-fresh node that turns up afterwards is
// still found.
TEST_F(BLEMeshAir, APairingScanFindsFreshNodesWhateverHappensMeanwhile)
{
    JarvoSmartSDK::sharedInstance()->setValue(Value(true), "bleMeshEnable");
    // Each change is waited for as the manager posts it.
    std::vector<bool> heard;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, "kNotificationUpdateBluetoothState",
        [&heard](const NSNotification& n) { heard.push_back(JVNotificationPayload::valueOf(n).boolValue()); });
    auto power = [&](bool on) {
        heard.clear();
        CBRadioSettings::setPoweredOn(on);
        return bleairtest::until([&] { return !heard.empty() && heard.back() == on; });
    };
    auto pairingScan = [&] { manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0); };
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
    } cases[] = {
        { "a home shown", [&] {
             pairingScan();
             JVBLEMeshKit::joinHome(homeId);
             ASSERT_TRUE(NSRunLoop::runUntil([] { return JarvoApi::callsInFlight() == 0; }, 20));
         } },
        { "asked before the radio is on", [&] {
             ASSERT_TRUE(power(false));
             pairingScan();
             ASSERT_TRUE(power(true));
         } },
        { "the radio off and on during the scan", [&] {
             pairingScan();
             ASSERT_TRUE(power(false));
             ASSERT_TRUE(power(true));
         } },
    };
    std::uint32_t mac = 0xAA000040;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.meanwhile();
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(manager->pairingHoldsTheRadio());
        std::string uuid = "fresh-" + std::to_string(mac & 0xFF);
        world->addNodes({ meshairtest::node(uuid, ++mac) });
        EXPECT_TRUE(bleairtest::until([&] {
            for (const auto& node : manager->foundNodes())
                if (node->mac == mac)
                    return true;
            return false;
        })) << "the fresh node was found";
        manager->stopActiveDevice();
        EXPECT_FALSE(manager->pairingHoldsTheRadio()) << "the run's end gives the radio back";
    }
    CBRadioSettings::setPoweredOn(true);
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
    JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
}
