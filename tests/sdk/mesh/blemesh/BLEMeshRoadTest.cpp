// The mesh object's roads (local link, raw, gateway and its cloud
// fallback), the mesh device, the device cache and the reports of a mesh.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include <set>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/Dispatch.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/ble/kit/JVSmartBLEAPMService.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "platform/foundation/Base64.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBleMeshParseService.h"
#include "sdk/mesh/blemesh/JVMeshDeviceCacheService.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"

namespace {

class BLEMeshRoad : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        Joined joined = join(5, "uuid-5");
        ASSERT_FALSE(joined.error);
        light = joined.devId;
        link = std::make_shared<RecordingMeshLink>();
    }

    std::shared_ptr<JarvoSmartDeviceModel> record() { return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(light); }

    Result<bool> publishNode(const std::string& nodeId, const Value& dps, const std::string& pcc = "0001")
    {
        return waitFor<bool>([&](auto done, auto failed) { mesh->publishNodeId(nodeId, pcc, dps, [done] { done(true); }, failed); });
    }

    std::vector<Value> changes()
    {
        NSRunLoop::runUntilIdle();
        return posted;
    }

    void listen()
    {
        owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange,
            [this](const NSNotification& n) { posted.push_back(JVNotificationPayload::valueOf(n)); });
    }

    std::string light;
    std::shared_ptr<RecordingMeshLink> link;
    std::shared_ptr<int> owner;
    std::vector<Value> posted;
};

class RecordingDelegate : public JarvoSmartBleMeshDelegate {
public:
    void subDeviceUpdateWithAddress(const std::string& cid, const Value& dps) override { updates.push_back({ cid, dps }); }
    void bleMeshReceiveRawData(const std::string& hex) override { raws.push_back(hex); }
    std::vector<std::pair<std::string, Value>> updates;
    std::vector<std::string> raws;
};

} // namespace

TEST_F(BLEMeshRoad, LoggedInAndReachableTheNodeGetsOneCommandOverTheLink)
{
    JVBLEMeshLink::install(link);
    record()->setIsMeshBleOnline(true);
    auto sent = publishNode(JVBLEMeshNodeId::addressText(5), Value::dict({ { "42", true } }));
    ASSERT_TRUE(sent.value);
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].commandType, 181u);
    EXPECT_EQ(link->sent[0].address, 0x0500u);
    EXPECT_EQ(link->sent[0].pcc, "1102") << "the node's vendor code of the points' type replaces the pcc";

    sent = publishNode(JVBLEMeshNodeId::addressText(5), Value::dict({ { "109", "colour" }, { "101", 255 } }));
    ASSERT_TRUE(sent.value);
    EXPECT_EQ(link->sent.back().commandType, 179u) << "the mode goes when colours come with it";
    EXPECT_EQ(link->sent.back().pcc, "1001");

    // The actuator codec takes these but makes no command of three points.
    auto refused = publishNode(JVBLEMeshNodeId::addressText(5), Value::dict({ { "121", 1 }, { "122", 2 }, { "123", 3 } }));
    ASSERT_TRUE(refused.error) << "points that make no command are not reported as sent";
    EXPECT_EQ(refused.error->code(), 1507);
    EXPECT_EQ(refused.calls, 1);

    // Groups and broadcasts need no reachable node.
    auto group = waitFor<bool>([&](auto done, auto failed) {
        mesh->multiPublishWithLocalId("32769", "0001", Value::dict({ { "1", true } }), [done] { done(true); }, failed);
    });
    ASSERT_TRUE(group.value);
    EXPECT_TRUE(link->sent.back().isGroup);
    EXPECT_EQ(link->sent.back().address, 0x8001u);
    auto all = waitFor<bool>([&](auto done, auto failed) {
        mesh->broadcastDps(Value::dict({ { "1", false } }), "0001", [done] { done(true); }, failed);
    });
    ASSERT_TRUE(all.value);
    EXPECT_EQ(link->sent.back().address, 0xFFFFu);
}

TEST_F(BLEMeshRoad, WithoutTheLinkAndWithoutMQTTTheCloudCarriesOneNodesPoints)
{
    JVBLEMeshLink::install(link);
    link->loggedIn = false;
    // A gateway of the mesh with its Wi-Fi module online gives the pv.
    addCloudDevice("mesh-gw", kLightProduct, true, Value::dict({ { "capability", 2049 }, { "meshGatewayOf", meshModel->meshId() } }));
    sync("mesh-gw");
    EXPECT_EQ(mesh->getMeshPublishGatewayPv(), "2.2");

    auto sent = publishNode(JVBLEMeshNodeId::addressText(5), Value::dict({ { "1", true } }));
    EXPECT_TRUE(link->sent.empty());
    auto calls = cloud->receivedCalls("jarvo.m.device.dp.publish");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].params["gwId"].stringValue(), meshModel->meshId());
    EXPECT_EQ(calls[0].params["devId"].stringValue(), light);
    // No broker here: the cloud has no road to the gateway and says so.
    ASSERT_TRUE(sent.error);
    EXPECT_EQ(sent.error->stringCode(), "GW_OFFLINE");
    EXPECT_EQ(record()->dps()["1"], Value(false)) << "nothing is cached before the node reports";

    auto group = waitFor<bool>([&](auto done, auto failed) {
        mesh->multiPublishWithLocalId("32769", "0001", Value::dict({ { "1", true } }), [done] { done(true); }, failed);
    });
    ASSERT_TRUE(group.error) << "a group has no cloud road";
    EXPECT_EQ(group.error->code(), 1501);
    auto raw = publishNode(JVBLEMeshNodeId::addressText(5), Value::dict({ { "112", "" } }));
    ASSERT_TRUE(raw.error) << "a raw command has no cloud road";
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), 1u);
}

// Through the cloud no report comes back: a second after the cloud took
// the points, the device's record holds them and their update is posted.
TEST_F(BLEMeshRoad, APublishTheCloudCarriedShowsOnTheRecordASecondLater)
{
    auto clock = ManualClock::install();
    std::vector<Value> updates;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, kNotificationDeviceDpsUpdate,
        [&](const NSNotification& n) { updates.push_back(JVNotificationPayload::valueOf(n)); });
    ASSERT_EQ(record()->dps()["1"], Value(false));
    JVMeshMQTTRoad::showCloudPublished(light, Value::dict({ { "1", true }, { "999", 4 } }));
    clock->advance(JVMeshMQTTRoad::kCloudPublishedDelay - 0.05);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(record()->dps()["1"], Value(false)) << "not before a second has gone";
    EXPECT_TRUE(updates.empty());
    clock->advance(0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(record()->dps()["1"], Value(true));
    EXPECT_FALSE(record()->dps().contains("999")) << "only points the device has";
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0], Value::dict({ { "gwId", light }, { "devId", light }, { "dps", Value::dict({ { "1", true } }) } }));
    JVMeshMQTTRoad::showCloudPublished(light, Value::dict({ { "999", 4 } }));
    clock->advance(1.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(updates.size(), 1u) << "nothing the device has: nothing posted";
    NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
}

TEST_F(BLEMeshRoad, GatewayPointsCarryAChangeMask)
{
    struct Case { Value in; Value out; };
    const Case cases[] = {
        { Value::dict({ { "109", "white" }, { "104", 500 } }), Value::dict({ { "109", "white" }, { "104", 0 }, { "105", 100 }, { "108", 24 } }) },
        { Value::dict({ { "109", "colour" }, { "110", 1 } }), Value::dict({ { "109", "colour" }, { "108", 224 } }) },
        { Value::dict({ { "3", 9 } }), Value::dict({ { "3", 9 }, { "108", 4 } }) },
        { Value::dict({ { "102", 9 } }), Value::dict({ { "102", 9 }, { "108", 224 } }) },
        { Value::dict({ { "105", 9 } }), Value::dict({ { "105", 9 }, { "108", 24 } }) },
        { Value::dict({ { "1", true }, { "110", 3 } }), Value::dict({ { "1", true } }) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JarvoSmartBleMesh::createNewDpsWithDps(c.in), c.out) << c.in.toJSON();
    EXPECT_EQ(JarvoSmartBleMesh::exclusionDps(Value::dict({ { "109", "colour" }, { "101", 255 } })), Value::dict({ { "101", 255 } }));
    EXPECT_EQ(JarvoSmartBleMesh::exclusionDps(Value::dict({ { "109", "white" } })), Value::dict({ { "109", "white" } }));
    EXPECT_TRUE(JarvoSmartBleMesh::supportPublishRaw(Value::dict({ { "112", "" } })));
    EXPECT_FALSE(JarvoSmartBleMesh::supportPublishRaw(Value::dict({ { "110", "" } })));
    EXPECT_EQ(mesh->getMeshPublishGatewayPv(), "") << "no gateway in the home";
}

TEST_F(BLEMeshRoad, TheMeshDevicePublishesThroughTheMeshAndCachesOnlyWhatTheNodeReports)
{
    JVBLEMeshLink::install(link);
    record()->setIsMeshBleOnline(true);
    listen();
    auto device = JarvoSmartDevice::deviceWithDeviceId(light);
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "3", 50 } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(sent.value);
    ASSERT_EQ(link->sent.size(), 1u);
    EXPECT_EQ(link->sent[0].address, 0x0500u);
    EXPECT_EQ(record()->dps()["3"], Value(0));
    EXPECT_TRUE(changes().empty());

    // The node's report: status of node 5, a light at brightness 50.
    Bytes frame(20, 0);
    frame[3] = 5, frame[7] = 0xDB, frame[9] = 1, frame[15] = 50, frame[17] = 0xE0;
    frame[10] = 1;
    JVBleMeshParseService::parseReceivedDataWithBytes(frame);
    EXPECT_EQ(record()->dps()["3"], Value(50));
    EXPECT_EQ(record()->dps()["1"], Value(true));
    auto posts = changes();
    ASSERT_EQ(posts.size(), 1u) << "one report, one change";
    EXPECT_EQ(posts[0]["devId"].stringValue(), light);

    // A virtual device has no node to report: its points are cached at once.
    record()->setGwType("v");
    sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "3", 70 } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(sent.value);
    EXPECT_EQ(record()->dps()["3"], Value(70));
    auto none = waitFor<bool>([&](auto done, auto failed) { device->publishDps(Value(), 0, [done] { done(true); }, failed); });
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.calls, 1);
}

TEST_F(BLEMeshRoad, TheCacheAppliesOnlyKnownPointsAndReachabilityChangesOnce)
{
    listen();
    auto cache = JVMeshDeviceCacheService::sharedInstance();
    cache->updateMeshDeviceDpsByDeviceAddress(0x0500, Value::dict({ { "1", true }, { "999", 5 } }), homeId, 6);
    auto posts = changes();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["dps"], Value::dict({ { "1", true } }));
    EXPECT_FALSE(record()->dps().contains("999"));
    cache->updateMeshDeviceDpsByDeviceAddress(0x0500, Value::dict({ { "999", 5 } }), homeId, 6);
    cache->updateMeshDeviceDpsByDeviceAddress(0x0600, Value::dict({ { "1", false } }), homeId, 6);
    EXPECT_EQ(changes().size(), 1u) << "unknown points and unknown nodes change nothing";

    // Each change of a node's reach is counted, with the phone's Bluetooth.
    std::vector<Value> reach;
    auto reachWatcher = std::make_shared<int>(0);
    struct Unwatch {
        std::shared_ptr<int> owner;
        ~Unwatch() { NSNotificationCenter::defaultCenter().removeObserver(owner.get()); }
    } unwatch { reachWatcher };
    NSNotificationCenter::defaultCenter().addObserver(reachWatcher, JarvoSmartAPMEventNotification, [&](const NSNotification& n) {
        if (n.userInfo["event"].stringValue() == kBLEAPMEvent && n.userInfo["attributes"]["devId"].stringValue() == light)
            reach.push_back(n.userInfo["attributes"]);
    });
    int infoPosts = 0;
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationGatewayInfoUpdate, [&](const NSNotification&) { infoPosts++; });
    record()->setIsMeshBleOnline(true);
    cache->updateMeshSubDeviceOffline(homeId, 6);
    cache->updateMeshSubDeviceOffline(homeId, 6);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(infoPosts, 1);
    EXPECT_FALSE(record()->isMeshBleOnline());

    // An online report through the parser: node 5 online, switched on.
    Bytes frame(20, 0);
    frame[7] = 0xDC, frame[10] = 5, frame[11] = 1, frame[12] = 0x40, frame[14] = 9, frame[15] = 1;
    JVBleMeshParseService::parseReceivedOnlineStateDataWithBytes(frame);
    EXPECT_TRUE(record()->isMeshBleOnline());
    EXPECT_EQ(record()->dps()["3"], Value(64));
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(reach.size(), 2u) << "one event per change, none for the repeat";
    EXPECT_EQ(reach[0]["type"], Value(3)) << "offline";
    EXPECT_EQ(reach[1]["type"], Value(2)) << "online";
    for (const auto& event : reach)
        EXPECT_TRUE(event["des"].stringValue().starts_with("bluetooth status:")) << event.toJSON();

    // SIG nodes keep a report only when the schema knows every point.
    std::vector<JarvoSmartSchemaModel> schema(1);
    schema[0].dpId = "1";
    std::optional<NSError> error;
    EXPECT_EQ(JVMeshDeviceCacheService::filter(Value::dict({ { "1", true }, { "2", 3 } }), "sig", schema, &error),
        Value::dict({ { "1", true } }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1507);
}

TEST_F(BLEMeshRoad, ReportsOfThisMeshReachTheDelegate)
{
    auto delegate = std::make_shared<RecordingDelegate>();
    mesh->setDelegate(delegate);
    auto post = [](const char* name, Value payload) {
        NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(std::move(payload)));
    };
    post(kNotificationMeshDeviceDpsUpdate, Value::dict({ { "meshId", meshModel->meshId() },
        { "dps", Value::dict({ { "cid", "05" }, { "dps", Value::dict({ { "1", true } }) } }) } }));
    post(kNotificationMeshDeviceDpsUpdate, Value::dict({ { "meshId", "other" },
        { "dps", Value::dict({ { "cid", "06" }, { "dps", Value::dict() } }) } }));
    post(kNotificationMeshDeviceRawData, Value::dict({ { "meshId", meshModel->meshId() }, { "data", Value::dict({ { "raw", "CgsM" } }) } }));
    post(kNotificationMeshDeviceRawData, Value::dict({ { "meshId", meshModel->meshId() }, { "data", Value::dict({ { "raw", "" } }) } }));
    ASSERT_EQ(delegate->updates.size(), 1u);
    EXPECT_EQ(delegate->updates[0].first, "05");
    EXPECT_EQ(delegate->raws, std::vector<std::string> { "0a0b0c" });
}

TEST_F(BLEMeshRoad, RawGatewayReportsOfTheCurrentMeshReachTheCache)
{
    JVBLEMeshManager::sharedInstance();
    listen();
    // Node 5 (a light) at brightness 40: source, opcode, vendor, 10 parameters.
    Bytes raw { 0x05, 0x00, 0xDB, 0x00, 0x01, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0 };
    auto post = [](const std::string& meshId, const Bytes& bytes) {
        NSNotificationCenter::defaultCenter().post(kNotificationMeshDeviceRawData,
            JVNotificationPayload::make(Value::dict({ { "meshId", meshId }, { "data", Value::dict({ { "raw", base64Encode(bytes) } }) } })));
    };
    post("another-mesh", raw);
    post(meshModel->meshId(), Bytes(raw.begin(), raw.begin() + 14));
    EXPECT_TRUE(changes().empty()) << "another mesh's report, and one of 14 bytes, change nothing";
    post(meshModel->meshId(), raw);
    auto posts = changes();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(record()->dps()["3"], Value(40));
}

namespace {

class RecordingRawRoad : public JVBleMeshRawRoad {
public:
    void publishRawDataWithRaw(const std::string& raw, const std::string& pcc, std::function<void()>,
        std::function<void(const NSError&)>) override
    {
        sent.push_back({ raw, pcc });
    }
    std::vector<std::pair<std::string, std::string>> sent;
};

} // namespace

// A light reporting a scene mode (bit 0 of byte 17) is asked for its scene
// half a second later: over the link when logged in and the light is in
// reach, else as a raw command through the gateway.
TEST_F(BLEMeshRoad, ALightInSceneModeIsAskedForItsSceneHalfASecondLater)
{
    auto clock = ManualClock::install();
    auto road = std::make_shared<RecordingRawRoad>();
    JVCurrentMesh::setRawRoad(road);
    JVBLEMeshLink::install(link);
    Bytes frame(20, 0);
    frame[3] = 5, frame[7] = 0xDB, frame[9] = 1, frame[15] = 50, frame[17] = 0x01;
    const std::string pcc = record()->pcc();
    struct Case {
        const char* name;
        bool loggedIn, inReach;
        bool overTheLink;
    };
    for (const Case& c : { Case { "logged in, in reach", true, true, true }, Case { "logged in, out of reach", true, false, false },
             Case { "not logged in", false, true, false } }) {
        SCOPED_TRACE(c.name);
        link->sent.clear();
        road->sent.clear();
        link->loggedIn = c.loggedIn;
        record()->setIsMeshBleOnline(c.inReach);
        JVBleMeshParseService::parseReceivedDataWithBytes(frame);
        clock->advance(0.45);
        NSRunLoop::runUntilIdle();
        EXPECT_TRUE(link->sent.empty() && road->sent.empty()) << "not before half a second";
        clock->advance(0.1);
        NSRunLoop::runUntilIdle();
        if (c.overTheLink) {
            ASSERT_EQ(link->sent.size(), 1u);
            EXPECT_TRUE(road->sent.empty());
            EXPECT_EQ(link->sent[0].commandType, 188u);
            EXPECT_EQ(link->sent[0].address, 0x0500u);
            EXPECT_EQ(link->sent[0].pcc, pcc);
            EXPECT_EQ(link->sent[0].dataParams, (std::vector<std::string> { "10", "01", "ff" }));
        } else {
            EXPECT_TRUE(link->sent.empty());
            ASSERT_EQ(road->sent.size(), 1u);
            EXPECT_EQ(road->sent[0].first, "05 00 ea " + pcc + " 10 01 ff");
            EXPECT_EQ(road->sent[0].second, pcc);
        }
    }
    // A colour report asks nothing.
    frame[17] = 0xE0;
    link->sent.clear();
    road->sent.clear();
    JVBleMeshParseService::parseReceivedDataWithBytes(frame);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(link->sent.empty() && road->sent.empty());
}

// The gateway's protocol version comes from a real gateway whose Wi-Fi
// module is online; without one the roads get none.
TEST_F(BLEMeshRoad, OnlyAnOnlineRealGatewayGivesThePublishVersion)
{
    auto cache = JVHomeCacheService::sharedInstance();
    auto gateway = [&](const char* devId, bool online, const char* pv, bool isVirtual) {
        Value json = Value::dict({ { "devId", devId }, { "homeId", homeId }, { "capability", 2049 }, { "isOnline", online },
            { "moduleMap", Value::dict({ { "wifi", Value::dict({ { "isOnline", online }, { "pv", pv } }) } }) } });
        if (isVirtual)
            json.set("virtual", true);
        auto device = JarvoSmartDeviceModel::fromJSON(json);
        ASSERT_EQ(device->deviceType(), 6u);
        cache->addDeviceModel(device, homeId);
    };
    gateway("gw-virtual", true, "9.1", true);
    gateway("gw-offline", false, "9.2", false);
    EXPECT_EQ(mesh->getMeshPublishGatewayPv(), "");

    JVBLEMeshLink::install(link);
    link->loggedIn = false;
    auto all = waitFor<bool>([&](auto done, auto failed) {
        mesh->broadcastDps(Value::dict({ { "1", true } }), "0001", [done] { done(true); }, failed);
    });
    ASSERT_TRUE(all.error) << "no gateway version, no broadcast";
    EXPECT_EQ(all.error->code(), 1501);

    gateway("gw-real", true, "2.4", false);
    EXPECT_EQ(mesh->getMeshPublishGatewayPv(), "2.4");
    all = waitFor<bool>([&](auto done, auto failed) {
        mesh->broadcastDps(Value::dict({ { "1", true } }), "0001", [done] { done(true); }, failed);
    });
    ASSERT_TRUE(all.error) << "a broadcast has no cloud road";
    EXPECT_EQ(all.error->code(), 1501);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.device.dp.publish"), 0u);
    EXPECT_TRUE(link->sent.empty());
}

// Without the cloud's numbers the manager picks free node numbers of the
// mesh itself: never one in use, never the same twice, none once all are taken.
TEST_F(BLEMeshRoad, LocalNodeNumbersAreFreeAndNeverGivenTwice)
{
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->reset();
    std::set<std::int64_t> picked;
    for (int i = 0; i < 254; ++i) {
        std::int64_t n = manager->getMeshAddressFromLocal();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 255);
        ASSERT_NE(n, 5) << "node 5 is the light's";
        ASSERT_TRUE(picked.insert(n).second) << n << " given twice";
    }
    EXPECT_EQ(manager->getMeshAddressFromLocal(), -1) << "every number is taken";
    manager->reset();
}

namespace {

class RadioEvents : public JVBLEMeshManagerDelegate {
public:
    void centralManagerStatusChange(int state) override { states.push_back(state); }
    void didScanDevice(const std::shared_ptr<JVBleMeshDeviceModel>& node) override { scanned.push_back(node); }
    std::vector<int> states;
    std::vector<std::shared_ptr<JVBleMeshDeviceModel>> scanned;
};

} // namespace

// The radio's power changes reach the mesh only when the brand enables it:
// off, the mesh's nodes read offline over Bluetooth and state 4 is said.
TEST_F(BLEMeshRoad, PowerChangesReachTheMeshOnlyWhenEnabled)
{
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->reset();
    auto radio = std::make_shared<RadioEvents>();
    manager->setDelegate(radio);
    std::vector<Value> posted;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, "kNotificationUpdateBluetoothState",
        [&](const NSNotification& n) { posted.push_back(JVNotificationPayload::valueOf(n)); });
    struct Undo {
        std::shared_ptr<int> watcher;
        ~Undo()
        {
            NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
            JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
            JVBLEMeshManager::sharedInstance()->setDelegate({});
            JVBLEMeshManager::sharedInstance()->reset();
        }
    } undo { watcher };
    record()->setIsMeshBleOnline(true);

    JarvoSmartSDK::sharedInstance()->setValue(Value(false), "bleMeshEnable");
    manager->onCentralDidUpdateState(false);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(radio->states.empty());
    EXPECT_TRUE(record()->isMeshBleOnline()) << "not enabled: nothing changes";

    JarvoSmartSDK::sharedInstance()->setValue(Value(true), "bleMeshEnable");
    manager->onCentralDidUpdateState(false);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], Value(false));
    EXPECT_EQ(radio->states, std::vector<int> { 4 });
    EXPECT_FALSE(record()->isMeshBleOnline());
}

// While pairing, every unpaired node found is told to the delegate and, two
// seconds later, to the pairing tips; nodes of a mesh are not.
TEST_F(BLEMeshRoad, APairingScanTellsOfEachUnpairedNodeAndItsTipTwoSecondsLater)
{
    auto clock = ManualClock::install();
    auto manager = JVBLEMeshManager::sharedInstance();
    manager->reset();
    auto radio = std::make_shared<RadioEvents>();
    manager->setDelegate(radio);
    int tips = 0;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, "kNotificationBLEMeshActiveTips", [&](const NSNotification&) { tips++; });
    struct Undo {
        std::shared_ptr<int> watcher;
        ~Undo()
        {
            NSNotificationCenter::defaultCenter().removeObserver(watcher.get());
            JVBLEMeshManager::sharedInstance()->setDelegate({});
            JVBLEMeshManager::sharedInstance()->reset();
        }
    } undo { watcher };
    manager->startScanWithName(meshModel->code(), meshModel->password(), true, 0, 0);
    ASSERT_TRUE(manager->isActive());

    auto fresh = std::make_shared<JVBleMeshDeviceModel>();
    fresh->name = "out_of_mesh";
    fresh->mac = 0xAA000051;
    auto paired = std::make_shared<JVBleMeshDeviceModel>();
    paired->name = meshModel->code();
    paired->mac = 0xAA000052;
    manager->didDiscoverDevice(paired);
    manager->didDiscoverDevice(fresh);
    ASSERT_EQ(radio->scanned.size(), 1u);
    EXPECT_EQ(radio->scanned[0], fresh);
    EXPECT_EQ(manager->foundNodes().size(), 1u);
    clock->advance(1.9);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(tips, 0) << "not before two seconds";
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(tips, 1);
}
