// Which road the mesh group page's changes take, end to end: meshnode plays
// a mesh in two places, a hall light in the phone's Bluetooth range and,
// out of it, a garden light; the mesh's gateway, on a real broker, hears
// both places. The phone is logged in to the hall light. The page's road
// tells the hall light over the link and the garden light through the
// gateway (MQTT raw frames): both hold the group afterwards, and the
// gateway heard only the garden light's changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "features/group/mesh/JVBleMeshAddGroupDeviceViewController.h"
#include "features/group/mesh/JVBleMeshGroupRoad.h"
#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "features/scene/run/JVSmartSceneLocalLanExecutor.h"
#include "platform/foundation/Base64.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVBLEMeshNodeId.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "sdk/mesh/group/JVMeshGroupCloud.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

// The page's own road, as its runs get it.
class PageRoads : public JVBleMeshAddGroupDeviceViewController {
public:
    using JVBleMeshAddGroupDeviceViewController::makeRoad;
};

class BleMeshGroupReachTest : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        Joined gw = join(1, "meshgw01"), hall = join(2, "hall01"), garden = join(3, "garden01");
        ASSERT_FALSE(gw.error || hall.error || garden.error);
        hallId = hall.devId, gardenId = garden.devId;
        CloudHomeStore homes(cloud->store());
        Value extras = homes.deviceExtras(gw.devId);
        extras.set("capability", 2049);
        extras.set("meshGatewayOf", meshModel->meshId());
        extras.remove("moduleMap");
        ASSERT_TRUE(homes.putDeviceExtras(gw.devId, extras));
        sync(gw.devId);
        ASSERT_EQ(mesh->getMeshPublishGatewayPv(), "2.2");

        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_mesh_reach", meshModel->meshId()));
        // Hears what the app sends the gateway, beside the gateway.
        DeviceSimProfile profile;
        profile.gwId = meshModel->meshId();
        profile.localKey = meshModel->localKey();
        profile.pv = 2.2;
        auto options = deviceSimOptions(broker);
        spy = std::make_unique<DeviceSimMqttDevice>(profile, options);
        ASSERT_TRUE(spy->start());
        ASSERT_TRUE(bleairtest::until([&] { return spy->isReady(); }));

        world = std::make_unique<meshairtest::MeshAirWorld>();
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager));
        // As in the demo: the gateway stands between the hall and the garden and hears both.
        Value gateway = nodeRecord("meshgw01", 0xAA0000C1, 1, "garden", false);
        gateway.set("place", Value::array({ "garden", "hall" }));
        gateway.set("type", 0x0108);
        gateway.set("wifi", true);
        gateway.set("meshId", meshModel->meshId());
        gateway.set("localKey", meshModel->localKey());
        gateway.set("mqttUser", MqttTestBroker::kDeviceUser);
        gateway.set("mqttPassword", MqttTestBroker::kDevicePassword);
        world->addNodes({ gateway, nodeRecord("hall01", 0xAA0000C2, 2, "hall", true),
                            nodeRecord("garden01", 0xAA0000C3, 3, "garden", false) },
            { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca",
                broker.caFile });
        ASSERT_TRUE(bleairtest::until([&] { return world->nodeLine(0) == "meshnode gateway meshgw01 ready"; }));

        manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0, 0);
        ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
        clock->advance(0.5);
        ASSERT_TRUE(bleairtest::until([&] { return record(hallId)->isMeshBleOnline(); }));
        ASSERT_FALSE(record(gardenId)->isMeshBleOnline()) << "the link does not reach the garden";
    }

    void TearDown() override
    {
        if (road)
            road->close();
        run.reset();
        road.reset();
        manager->reset();
        manager->setDelegate({});
        NSRunLoop::runUntilIdle();
        world.reset();
        spy.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        MeshCloudFixture::TearDown();
    }

    Value nodeRecord(const char* uuid, std::uint32_t mac, unsigned number, const char* place, bool inRange)
    {
        Value r = meshairtest::node(uuid, mac);
        r.set("node", number);
        r.set("mesh", meshModel->code());
        r.set("password", meshModel->password());
        r.set("place", place);
        r.set("inRange", inRange);
        return r;
    }
    std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }
    JVMeshGroupNode nodeOf(const std::string& devId)
    {
        return { devId, JVBleMeshGroupRoad::nodeAddress(record(devId)->nodeId()) };
    }
    // Runs the loop; a command waiting for its turn on the link gets the platform clock's 320 ms.
    bool airUntil(const std::function<bool()>& done)
    {
        return bleairtest::until([&] {
            if (manager->queuedCount() > 0)
                clock->advance(JVBLEMeshManager::kCommandSpacing);
            return done();
        });
    }

    std::int64_t newGroup()
    {
        auto groupCloud = std::make_shared<JVMeshGroupCloud>();
        std::int64_t slot = 0, groupId = 0;
        auto a = waitFor<bool>([&](auto done, auto failed) {
            groupCloud->allocateAddress(meshModel->meshId(), false, [&slot, done](std::int64_t s) { slot = s, done(true); },
                failed);
        });
        EXPECT_EQ(slot, 0x8001) << (a.error ? a.error->message() : "");
        a = waitFor<bool>([&](auto done, auto failed) {
            groupCloud->createGroup("Lights", meshModel->meshId(), JVMeshGroupAnswers::addressText(slot), "1001", false,
                homeId, [&groupId, done](std::int64_t id) { groupId = id, done(true); }, failed);
        });
        EXPECT_GT(groupId, 0) << (a.error ? a.error->message() : "");
        return groupId;
    }
    // The page's road for the group, opened, with a run over it.
    void openRoad(std::int64_t groupId)
    {
        auto page = std::make_shared<PageRoads>();
        road = std::dynamic_pointer_cast<JVBleMeshGroupRoad>(page->makeRoad(groupId));
        ASSERT_TRUE(road);
        road->setOnMember([this](std::uint32_t group, std::uint32_t node) {
            if (group == 0x8001)
                heardMembers.push_back(node);
        });
        road->open();
        run = std::make_shared<JVMeshGroupRun>(road, JVBleMeshGroupRoad::kStepSeconds, true);
        road->setRun(run);
    }
    void runToEnd(std::vector<std::string> removals, std::vector<std::string> additions)
    {
        std::vector<JVMeshGroupNode> out, in;
        for (const auto& id : removals)
            out.push_back(nodeOf(id));
        for (const auto& id : additions)
            in.push_back(nodeOf(id));
        ended = false;
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        run->start(out, in, nullptr, [this](const JVMeshGroupRun::Outcome& o) {
            EXPECT_FALSE(ended) << "one end per run";
            ended = true;
            outcome = o;
        });
        ASSERT_TRUE(airUntil([&] { return ended; }));
    }
    // The raw frames the gateway's topic carried (MQTT 28), as hex, oldest first.
    std::vector<std::string> rawOrders() const
    {
        std::vector<std::string> frames;
        for (const auto& c : spy->commands())
            if (c.protocol == 28)
                if (auto bytes = base64Decode(c.body["raw"].stringValue())) {
                    static const char* digits = "0123456789abcdef";
                    std::string hex;
                    for (auto b : *bytes)
                        hex += digits[b >> 4], hex += digits[b & 15];
                    frames.push_back(hex);
                }
        return frames;
    }
    // Who holds the group, by one road: the link (the phone's question) or
    // the gateway (the same question as a raw frame).
    std::vector<std::uint32_t> holders(bool byGateway, std::size_t expected)
    {
        heardMembers.clear();
        clock->advance(JVBLEMeshManager::kCommandSpacing);
        if (byGateway) {
            std::string question = JVBleMeshGroupRoad::rawText(
                JVBLEMeshManager::devicesAddressWithGroupAddressCommand(0x8001, JVBleMeshGroupRoad::kAnyCategory));
            mesh->publishRawDataWithRaw(question, "ffff", [] { }, [](const NSError&) { });
        } else {
            road->askMembers();
        }
        EXPECT_TRUE(airUntil([&] { return heardMembers.size() >= expected; }));
        std::sort(heardMembers.begin(), heardMembers.end());
        return heardMembers;
    }
    std::vector<std::string> cloudMembers(std::int64_t groupId)
    {
        auto group = CloudHomeStore(cloud->store()).group(std::to_string(groupId));
        std::vector<std::string> ids;
        if (group)
            for (const auto& id : (*group)["devIds"].arrayValue())
                ids.push_back(id.stringValue());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> spy;
    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::string hallId, gardenId;
    std::shared_ptr<JVBleMeshGroupRoad> road;
    std::shared_ptr<JVMeshGroupRun> run;
    std::vector<std::uint32_t> heardMembers;
    bool ended { false };
    JVMeshGroupRun::Outcome outcome;
};

TEST_F(BleMeshGroupReachTest, TheLinkTellsTheNodeItReachesAndTheGatewayTheOneOutOfRange)
{
    std::int64_t groupId = newGroup();
    openRoad(groupId);
    runToEnd({}, { hallId, gardenId });
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.size() << " failed, the first with code "
                                          << (outcome.failures.empty() ? 0 : outcome.failures[0].code);
    std::vector<std::string> both { hallId, gardenId };
    std::sort(both.begin(), both.end());
    EXPECT_EQ(cloudMembers(groupId), both);
    EXPECT_TRUE(airUntil([&] { return !rawOrders().empty(); })) << "the spy hears after the gateway";
    EXPECT_EQ(rawOrders(), (std::vector<std::string> { "0300d7ffff010180" })) << "only the garden light's join went by MQTT";
    // Both hold the group: the link reaches the hall only, the gateway both places.
    EXPECT_EQ(holders(false, 1), (std::vector<std::uint32_t> { 0x0200 }));
    EXPECT_EQ(holders(true, 2), (std::vector<std::uint32_t> { 0x0200, 0x0300 }));

    runToEnd({ gardenId, hallId }, {});
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(cloudMembers(groupId), std::vector<std::string> {});
    // The join, the test's own question, then the garden light's leave;
    // the hall light's changes never took the gateway.
    EXPECT_TRUE(airUntil([&] { return rawOrders().size() >= 3; }));
    EXPECT_EQ(rawOrders(), (std::vector<std::string> { "0300d7ffff010180", "8001e0ffffffff8001", "0300d7ffff000180" }));
}

TEST_F(BleMeshGroupReachTest, WithTheGatewaysRoadDownANodeThoughtOutOfReachIsStillToldOverTheLink)
{
    std::int64_t groupId = newGroup();
    // The cache has not heard the hall light over the link yet, and MQTT is gone.
    record(hallId)->setIsMeshBleOnline(false);
    channel->close();
    ASSERT_TRUE(bleairtest::until([&] { return !mesh->getMeshPublishGatewayPv().empty() && channel->connectState() != 2; }));
    openRoad(groupId);
    runToEnd({}, { hallId });
    EXPECT_TRUE(outcome.failures.empty()) << "the hall light answered over the link";
    EXPECT_EQ(cloudMembers(groupId), std::vector<std::string> { hallId });
    EXPECT_EQ(holders(false, 1), (std::vector<std::uint32_t> { 0x0200 }));
    EXPECT_EQ(rawOrders(), std::vector<std::string> {});
}

} // namespace

namespace {

TEST_F(BleMeshGroupReachTest, AGroupCommandTakesTheLinkOnlyWhenTheLinkReachesEveryMember)
{
    std::int64_t groupId = newGroup();
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(groupId);
    ASSERT_TRUE(group);
    std::string localId = group->localId();
    ASSERT_EQ(localId, "32769");
    auto groupCommands = [this] {
        std::size_t n = 0;
        for (const auto& c : spy->commands())
            n += c.protocol == 5 && c.body["ctype"] == Value(2) ? 1 : 0;
        return n;
    };
    auto publish = [&](bool on) {
        auto sent = waitFor<bool>([&](auto done, auto failed) {
            mesh->multiPublishWithLocalId(localId, "1001", Value::dict({ { "1", on } }), [done] { done(true); }, failed);
        });
        EXPECT_TRUE(sent.value) << (sent.error ? sent.error->message() : "no answer");
    };
    auto lit = [this](const std::string& devId) { return record(devId)->dps()["1"] == Value(true); };

    // Only the hall light: the link reaches the whole group.
    openRoad(groupId);
    runToEnd({}, { hallId });
    ASSERT_TRUE(outcome.failures.empty());
    publish(true);
    EXPECT_TRUE(airUntil([&] { return lit(hallId); }));
    EXPECT_EQ(groupCommands(), 0u) << "the gateway heard nothing of it";

    // The garden light joins: out of the link's reach, so the gateway carries the command, to both.
    runToEnd({}, { gardenId });
    ASSERT_TRUE(outcome.failures.empty());
    publish(true);
    EXPECT_TRUE(airUntil([&] { return lit(gardenId); })) << "the garden light never heard the group";
    // The spy is the broker's other subscriber: its copy may come after the
    // gateway has already acted on its own.
    EXPECT_TRUE(airUntil([&] { return groupCommands() > 0; }));
    ASSERT_EQ(groupCommands(), 1u);
    Value body;
    for (const auto& c : spy->commands())
        if (c.protocol == 5)
            body = c.body;
    EXPECT_EQ(body["cid"], Value("8001"));
    EXPECT_TRUE(lit(hallId));
}

} // namespace

namespace {

TEST_F(BleMeshGroupReachTest, AScenesActionOnTheGroupTakesTheLinkToItsMembersAndTheirReportsSayItWasDone)
{
    std::int64_t groupId = newGroup();
    openRoad(groupId);
    runToEnd({}, { hallId });
    ASSERT_TRUE(outcome.failures.empty());
    auto lit = [this](const std::string& devId) { return record(devId)->dps()["1"] == Value(true); };
    ASSERT_FALSE(lit(hallId));
    auto action = JarvoSmartSceneActionModel::fromJSON(Value::dict({ { "actionExecutor", "deviceGroupDpIssue" },
        { "entityId", std::to_string(groupId) }, { "executorProperty", Value::dict({ { "1", true } }) } }));
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    JVSmartSceneLocalLanExecutor::executeAction(*action);
    // The hall light's own report over the air turns its record on.
    EXPECT_TRUE(airUntil([&] { return lit(hallId); })) << "the group's address never reached the member";
    for (const auto& c : spy->commands())
        EXPECT_NE(c.protocol, 5) << "the gateway was not asked: " << c.body.toJSON();
    // Off again the same way, on the same link.
    action->executorProperty = Value::dict({ { "1", false } });
    clock->advance(JVBLEMeshManager::kCommandSpacing);
    JVSmartSceneLocalLanExecutor::executeAction(*action);
    EXPECT_TRUE(airUntil([&] { return !lit(hallId); }));
}

} // namespace
