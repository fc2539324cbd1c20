// A proprietary mesh gateway on the simulated air and a real broker, with
// the local cloud: the gateway's Wi-Fi run with the mesh pairing token (the
// manager logs in to the gateway and hands it the Wi-Fi data, the gateway
// activates as the mesh's node, the kit's poll reports it once), and the
// gateway's road to a light the phone cannot reach over Bluetooth, its
// report reaching the cache.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include <filesystem>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/activator/JVActivatorErrors.h"
#include "sdk/activator/JVBleMeshMultiActivatorService.h"
#include "sdk/activator/JarvoSmartActivator.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/blemesh/MeshAirCentral.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"
#include "tests/support/ClockWaits.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudPairingCalls.h"
#include "tools/devicesim/DeviceSimPairingDevice.h"

namespace {

// The same value goes into the gateway's simulated record and into setWifiMac; a run finds its
// gateway by this match.
constexpr std::uint32_t kGatewayMac = 0xAA0000A1;
constexpr const char* kGatewayUuid = "meshgw01";
constexpr const char* kLightUuid = "lampg01";

// Keeps each answer of a run in order. A success is a device without an error, a failure an error
// with a null device, and the tests take the vector's size as proof that a run answered exactly
// once.
class RunEvents : public JarvoSmartActivatorDelegate {
public:
    bool respondsToDidReceiveDevice() const override { return true; }
    void activator_didReceiveDevice_error(JarvoSmartActivator&, const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::optional<NSError>& error) override
    {
        answers.push_back({ device, error });
    }
    std::vector<std::pair<std::shared_ptr<JarvoSmartDeviceModel>, std::optional<NSError>>> answers;
};

// Joins a gateway and a light to the mesh in the cloud, then sets up two ways to reach them: the
// app's channel on a real broker and a simulated Bluetooth air. The activator, the manager and the
// kit's channel outlive a single test, so TearDown has to put them back.
class BLEMeshGatewayWifi : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        // The numbers 1 and 2 given to the cloud here are the ones the tests pass to nodeRecord
        // for the same uuids, so the simulated nodes and the cloud's devices agree on who is who.
        Joined gw = join(1, kGatewayUuid);
        Joined light = join(2, kLightUuid);
        ASSERT_FALSE(gw.error);
        ASSERT_FALSE(light.error);
        gatewayId = gw.devId;
        lightId = light.devId;
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_mesh_gateway", meshModel->meshId()));

        world = std::make_unique<meshairtest::MeshAirWorld>();
        // A fatal assertion inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(meshairtest::startCentral(manager));
        activator = JarvoSmartActivator::sharedInstance();
        activator->reset();
        events = std::make_shared<RunEvents>();
        activator->setDelegate(events);
    }

    void TearDown() override
    {
        // The run is stopped before the manager it drives is reset. The run loop is then drained
        // while the simulated world still exists, so work already queued does not meet a destroyed
        // one.
        activator->stopConfigWiFi();
        activator->reset();
        manager->reset();
        NSRunLoop::runUntilIdle();
        world.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        MeshCloudFixture::TearDown();
    }

    // The mesh's gateway and light as meshnode plays them.
    Value nodeRecord(const char* uuid, std::uint32_t mac, unsigned number, bool gateway, bool inRange)
    {
        Value r = meshairtest::node(uuid, mac);
        r.set("node", number);
        r.set("mesh", meshModel->code());
        r.set("password", meshModel->password());
        r.set("inRange", inRange);
        // The light gets no broker account, mesh id or key: it is reached over the mesh, while the
        // gateway needs them to connect to the broker and read what is published for the mesh.
        if (gateway) {
            r.set("type", 0x0108);
            r.set("meshId", meshModel->meshId());
            r.set("localKey", meshModel->localKey());
            r.set("mqttUser", MqttTestBroker::kDeviceUser);
            r.set("mqttPassword", MqttTestBroker::kDevicePassword);
        }
        return r;
    }
    std::vector<std::string> brokerOptions() const
    {
        return { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca",
            broker.caFile };
    }

    // The gateway's record on Wi-Fi as the cloud keeps it, in the cache.
    void gatewayOnWifi()
    {
        // The record is changed in the cloud's store first and then synced into the cache, where
        // the mesh object looks for its gateway. The closing check on "2.2" shows that the mesh
        // now has a gateway to publish through.
        CloudHomeStore homes(cloud->store());
        Value extras = homes.deviceExtras(gatewayId);
        extras.set("capability", 2049);
        extras.set("meshGatewayOf", meshModel->meshId());
        extras.remove("moduleMap");
        ASSERT_TRUE(homes.putDeviceExtras(gatewayId, extras));
        sync(gatewayId);
        ASSERT_EQ(mesh->getMeshPublishGatewayPv(), "2.2");
    }

    std::shared_ptr<JarvoSmartDeviceModel> record(const std::string& devId)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::shared_ptr<JVBLEMeshManager> manager;
    std::shared_ptr<JarvoSmartActivator> activator;
    std::shared_ptr<RunEvents> events;
    std::string gatewayId, lightId;
};

} // namespace

TEST_F(BLEMeshGatewayWifi, TheGatewayTakesTheWifiRunAndActivatesAsTheMeshsNode)
{
    // The gateway is listed first, which makes it index 0 in the nodeLine calls below.
    world->addNodes({ nodeRecord(kGatewayUuid, kGatewayMac, 1, true, true),
                        nodeRecord(kLightUuid, 0xAA0000A2, 2, false, true) },
        brokerOptions());
    auto token = waitFor<std::string>([&](auto done, auto failed) {
        activator->getTokenWithMeshId(meshModel->meshId(), "01", kLightProduct, kGatewayUuid, "auth-gw", "1.2", done,
            failed);
    });
    ASSERT_TRUE(token.value) << (token.error ? token.error->message() : "");
    // The 14 characters are 2 in front, the 8 of the token itself and 4 behind, as the last test
    // of this file takes them apart.
    ASSERT_EQ(token.value->size(), 14u);

    // Each run that starts is counted, by its kind.
    std::vector<Value> starts;
    auto watcher = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(watcher, JarvoSmartAPMEventNotification, [&](const NSNotification& n) {
        if (n.userInfo["event"].stringValue() == "cf96e6de830b876f3a4e4be44ed08b7b")
            starts.push_back(n.userInfo["attributes"]);
    });
    // Removes the observer on every way out, a failed assertion included. It is declared after
    // `starts`, so it is destroyed first and the callback cannot write to a vector that is gone.
    struct Unwatch {
        std::shared_ptr<int> owner;
        ~Unwatch() { NSNotificationCenter::defaultCenter().removeObserver(owner.get()); }
    } unwatch { watcher };

    // Without a gateway to configure the run ends at once, with one answer.
    activator->startBleMeshConfigWiFiWithSsid("Home", "kalvor-wifi", *token.value, 100);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(events->answers.size(), 1u);
    EXPECT_FALSE(events->answers[0].first);
    ASSERT_TRUE(events->answers[0].second);
    // Cleared so that the count at the end belongs to the second run alone.
    events->answers.clear();
    EXPECT_TRUE(starts.empty()) << "a refused run never started";

    manager->setWifiMac(kGatewayMac);
    activator->startBleMeshConfigWiFiWithSsid("Home", "kalvor-wifi", *token.value, 100);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], Value::dict({ { "type", "wifi_config_mesh_gateway" } }));
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    EXPECT_EQ(manager->selectedPeripheral()->mac, kGatewayMac) << "the run logs in to its gateway, not the light";
    // The chunks leave 0.5 s apart on the platform clock.
    std::string line;
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] {
        line = world->nodeLine(0);
        return !line.empty();
    }, 0.05, 30));
    // Searching backwards from position 0 can match at the start alone, so this is a prefix check.
    // The rest of the line is JSON, cut out from its first brace.
    ASSERT_EQ(line.rfind(std::string("meshnode wifi ") + kGatewayUuid + " ", 0), 0u) << line;
    auto heard = Value::fromJSON(line.substr(line.find('{')));
    ASSERT_TRUE(heard);
    EXPECT_EQ((*heard)["ssid"].stringValue(), "Home");
    EXPECT_EQ((*heard)["password"].stringValue(), "kalvor-wifi");
    EXPECT_EQ((*heard)["token"].stringValue(), *token.value) << "the gateway gets the whole register string";
    std::string joined;
    ASSERT_TRUE(bleairtest::until([&] {
        joined = world->nodeLine(0);
        return !joined.empty();
    }));
    EXPECT_EQ(joined, std::string("meshnode gateway ") + kGatewayUuid + " ready") << "on the network, it hears its mesh";

    // The gateway joins the network and activates with the run's token.
    auto factoryKey = CloudPairingCalls::manufacture(*cloud, kGatewayUuid, kLightProduct);
    ASSERT_TRUE(factoryKey);
    testsupport::TempDir dir;
    std::filesystem::path caFile = dir.path() / "ca.pem";
    testsupport::writeFile(caFile, cloud->caCertificatePem());
    DeviceSimPairingDevice::Options options;
    options.uuid = kGatewayUuid;
    options.productId = kLightProduct;
    options.factoryKey = *factoryKey;
    // The simulated surroundings hold one network with the run's own name and password, so data
    // garbled on the way over Bluetooth would keep the device from joining.
    options.world = { { "Home", "kalvor-wifi", "2.4" } };
    options.cloudHost = cloud->apiHost();
    options.cloudPort = cloud->port();
    options.caFile = caFile.string();
    options.ez = false;
    DeviceSimPairingDevice device(options);
    // A second simulator with the same uuid plays the gateway's Wi-Fi side. It is fed what the
    // mesh node heard, not the test's constants, which ties the Bluetooth half of the run to the
    // activation.
    device.hear((*heard)["ssid"].stringValue(), (*heard)["password"].stringValue(), (*heard)["token"].stringValue());
    ASSERT_EQ(device.state(), DeviceSimPairingDevice::State::Activated) << device.failure();
    EXPECT_EQ(device.devId(), gatewayId) << "the gateway is the node the mesh has, not a new device";
    // This test never calls gatewayOnWifi, so these two values can come from the activation
    // itself.
    Value extras = CloudHomeStore(cloud->store()).deviceExtras(gatewayId);
    EXPECT_EQ(extras["meshGatewayOf"].stringValue(), meshModel->meshId());
    EXPECT_EQ(extras["capability"].intValue(), 2049);

    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return !events->answers.empty(); }, 0.05, 30))
        << cloud->receivedCount("jarvo.m.device.list.token") << " polls";
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(events->answers.size(), 1u) << "the gateway is reported once";
    ASSERT_TRUE(events->answers[0].first);
    EXPECT_EQ(events->answers[0].first->devId(), gatewayId);
    EXPECT_FALSE(events->answers[0].second);
    // Ten more seconds give a run that was still polling the chance to report the same gateway
    // again.
    clock->advance(10.0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(events->answers.size(), 1u);
}

TEST_F(BLEMeshGatewayWifi, AMalformedTokenOrOverLongWifiEndsTheRunWithOneError)
{
    // With a gateway set, the refusals below come from the token or the Wi-Fi data and not from a
    // missing target.
    manager->setWifiMac(kGatewayMac);
    struct Case {
        std::string ssid, password, token;
    };
    // In order: a token one character short, no token, no network name, and a name and password of
    // 40 and 60 characters that are too long together with a valid token.
    const Case cases[] = {
        { "Home", "kalvor-wifi", "AYabcd1234wxy" },
        { "Home", "kalvor-wifi", "" },
        { "", "kalvor-wifi", "AYabcd1234wxyz" },
        { std::string(40, 's'), std::string(60, 'p'), "AYabcd1234wxyz" },
    };
    for (const auto& c : cases) {
        events->answers.clear();
        // A time-out of 0 runs for 100 s, so an error within the 3 s that follow is a refusal and
        // not an expiry. Those 3 s also give a wrongly started run time to poll.
        activator->startBleMeshConfigWiFiWithSsid(c.ssid, c.password, c.token, 0);
        NSRunLoop::runUntilIdle();
        clock->advance(3.0);
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(events->answers.size(), 1u) << c.token << " " << c.ssid.size();
        EXPECT_FALSE(events->answers[0].first);
        EXPECT_TRUE(events->answers[0].second);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.list.token"), 0u) << "no poll for a run that never started";
    }
}

// A scan aimed at a gateway logs in to the gateway of that mac alone: a
// gateway of another mac and a light of that mac are passed by.
TEST_F(BLEMeshGatewayWifi, AGatewayTargetIsTheGatewayOfItsMacAlone)
{
    constexpr std::uint32_t kOtherMac = 0xAA0000B2;
    world->addNodes({ nodeRecord("meshgw02", kOtherMac, 3, true, true), nodeRecord(kLightUuid, 0xAA0000B3, 2, false, true) },
        brokerOptions());
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, 0xAA0000B3, 0);
    // Both nodes must have been heard before the check; otherwise an empty selection could just
    // mean that the scan had found nothing yet.
    ASSERT_TRUE(bleairtest::until([&] { return manager->foundNodes().size() == 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(manager->selectedPeripheral()) << "neither is the target";
    EXPECT_TRUE(manager->isScanning());

    world->addNodes({ nodeRecord(kGatewayUuid, kGatewayMac, 1, true, true) }, brokerOptions());
    // The first scan aimed at the light's mac and matched nothing. This one aims at the newly
    // added gateway, with the other gateway still on the air, so a login proves the choice by mac.
    manager->startScanWithName(meshModel->code(), meshModel->password(), false, kGatewayMac, 0);
    ASSERT_TRUE(bleairtest::until([&] { return manager->isLogin(); }));
    EXPECT_EQ(manager->selectedPeripheral()->mac, kGatewayMac);
}

// A run whose gateway never comes online ends with the kit's time-out
// report once its time is up, polling the run's token until then; a
// time-out of nothing or less runs for 100 s.
TEST_F(BLEMeshGatewayWifi, ARunThatFindsNoDeviceReportsItsTimeOut)
{
    manager->setWifiMac(kGatewayMac);
    struct Case {
        double timeout;
        double runs;
    };
    const Case cases[] = { { 30, 30 }, { 100, 100 }, { 0, 100 }, { -5, 100 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        events->answers.clear();
        // The cloud's counter runs on through all the cases, so each case compares with the value
        // it had at its own start.
        std::size_t polls = cloud->receivedCount("jarvo.m.device.list.token");
        double began = clock->monotonicNow();
        activator->startBleMeshConfigWiFiWithSsid("Home", "kalvor-wifi", "AYabcd1234wxyz", c.timeout);
        // Time moves in steps of 1 s so that the polls along the way can run, and stops half a
        // second early: at 29.5 s for a run of 30 s, at 99.5 s for a time-out of 0 or -5.
        testsupport::advanceInSteps(*clock, c.runs - 0.5, 1.0);
        EXPECT_TRUE(events->answers.empty()) << "nothing before the time is up";
        EXPECT_GT(cloud->receivedCount("jarvo.m.device.list.token"), polls + 5) << "the run polls meanwhile";
        ASSERT_TRUE(testsupport::advanceUntil(*clock, [&] { return !events->answers.empty(); }, 0.1, 40));
        // The expiry is noticed at a poll, not at the exact second, hence the margin: a run of 30
        // s must have ended by 32.1 s.
        EXPECT_LE(clock->monotonicNow() - began, c.runs + 2.1) << "by the first poll after the time-out";
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(events->answers.size(), 1u);
        EXPECT_FALSE(events->answers[0].first);
        ASSERT_TRUE(events->answers[0].second);
        EXPECT_EQ(events->answers[0].second->code(), JVActivatorErrorTimeout);
        polls = cloud->receivedCount("jarvo.m.device.list.token");
        // Six seconds are several polling intervals, enough for a run that had not really ended to
        // show itself by a further poll or a second answer.
        testsupport::advanceInSteps(*clock, 6, 1.0);
        EXPECT_EQ(events->answers.size(), 1u);
        EXPECT_EQ(cloud->receivedCount("jarvo.m.device.list.token"), polls) << "the ended run polls no more";
    }
}

TEST_F(BLEMeshGatewayWifi, OutOfBluetoothRangeALightIsSwitchedByTheGateway)
{
    // Neither node is in Bluetooth range, which leaves the broker as the way to the light. The
    // "wifi" mark puts the gateway on the network from the start, so no Wi-Fi run is needed first.
    Value gateway = nodeRecord(kGatewayUuid, kGatewayMac, 1, true, false);
    gateway.set("wifi", true);
    world->addNodes({ gateway, nodeRecord(kLightUuid, 0xAA0000A2, 2, false, false) }, brokerOptions());
    gatewayOnWifi();
    ASSERT_FALSE(manager->isLogin());

    int changes = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange, [&](const NSNotification& n) {
        // The gateway's own changes are left out; the counts below are about the light.
        if (JVNotificationPayload::valueOf(n)["devId"].stringValue() == lightId)
            changes++;
    });
    auto device = JarvoSmartDevice::deviceWithDeviceId(lightId);
    std::string line;
    ASSERT_TRUE(bleairtest::until([&] {
        line = world->nodeLine(0);
        return !line.empty();
    }));
    // The gateway must have said it is ready before the light is switched, since a command sent
    // earlier could be missed.
    ASSERT_EQ(line, std::string("meshnode gateway ") + kGatewayUuid + " ready");
    // Read as the command leaves, before the main queue runs again: a
    // gateway without Nagle's delay can report before the send completes.
    Value cachedAtSend;
    auto sent = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "1", true } }), 0, [done] { done(true); }, failed);
        cachedAtSend = record(lightId)->dps()["1"];
    });
    ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
    ASSERT_EQ(sent.calls, 1);
    EXPECT_EQ(cachedAtSend, Value(false)) << "nothing is cached before the node reports";
    bool reached = bleairtest::until([&] { return record(lightId)->dps()["1"] == Value(true); });
    ASSERT_TRUE(reached) << "the gateway's report reached the cache";
    NSRunLoop::runUntilIdle();
    EXPECT_GE(changes, 1);

    // Restarted so that the second switch is measured alone: its count must be exactly 1, where
    // the first switch accepts one or more.
    changes = 0;
    auto off = waitFor<bool>([&](auto done, auto failed) {
        device->publishDps(Value::dict({ { "1", false } }), 0, [done] { done(true); }, failed);
    });
    ASSERT_TRUE(off.value);
    ASSERT_TRUE(bleairtest::until([&] { return record(lightId)->dps()["1"] == Value(false); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(changes, 1) << "one command, one report";
    EXPECT_FALSE(manager->isLogin()) << "no Bluetooth road was taken";
}

namespace {

// Keeps the gateway's raw reports (29) as the mesh object hands them on.
struct RawAnswers : JarvoSmartBleMeshDelegate {
    void bleMeshReceiveRawData(const std::string& hex) override { heard.push_back(hex); }
    std::vector<std::string> heard;
};

} // namespace

TEST_F(BLEMeshGatewayWifi, TheGatewaysNodesAnswerRawGroupChangesAndSayWhoHoldsTheGroup)
{
    Value gateway = nodeRecord(kGatewayUuid, kGatewayMac, 1, true, false);
    gateway.set("wifi", true);
    world->addNodes({ gateway, nodeRecord(kLightUuid, 0xAA0000A2, 2, false, false),
                        nodeRecord("lampg02", 0xAA0000A3, 3, false, false) },
        brokerOptions());
    gatewayOnWifi();
    ASSERT_TRUE(bleairtest::until([&] { return world->nodeLine(0) == std::string("meshnode gateway ") + kGatewayUuid + " ready"; }));
    auto answers = std::make_shared<RawAnswers>();
    mesh->setDelegate(answers);

    // Sends one raw command and waits until `count` raw answers have come since.
    auto send = [&](const std::string& raw, std::size_t count) {
        answers->heard.clear();
        auto sent = waitFor<bool>([&](auto done, auto failed) {
            mesh->publishRawDataWithRaw(raw, "ffff", [done] { done(true); }, failed);
        });
        // These are EXPECT and not ASSERT because the lambda returns a value, and a fatal
        // assertion needs a function returning void.
        EXPECT_TRUE(sent.value) << raw;
        EXPECT_TRUE(bleairtest::until([&] { return answers->heard.size() >= count; })) << raw;
        NSRunLoop::runUntilIdle();
        auto heard = answers->heard;
        // Two nodes may answer in either order, so the answers are sorted to compare with a fixed
        // list.
        std::sort(heard.begin(), heard.end());
        return heard;
    };
    // The command builders the link uses give the gateway's text (drop the spaces).
    auto text = [](const JVBLEMeshCommand& c) {
        std::string t = c.raw();
        std::erase(t, ' ');
        return t;
    };
    // Fills a change's answer up to the full length: 14 digits and these 16 make 30, or 15 bytes,
    // the same as the answers to the question.
    constexpr const char* kPad = "0000000000000000";
    // A node's address is its number times 256, so node 2 becomes 0x0200 and the text starts with
    // 0200. The group 0x8001 closes the text low byte first, as 0180.
    auto join = [&](unsigned node, bool add) { return text(JVBLEMeshManager::handleGroupCommand(node << 8, "ffff", 0x8001, add)); };
    std::string question = text(JVBLEMeshManager::devicesAddressWithGroupAddressCommand(0x8001, "ffff"));
    EXPECT_EQ(join(2, true), "0200d7ffff010180");
    // Unlike in a change, the group is written high byte first here, at both ends of the text.
    EXPECT_EQ(question, "8001e0ffffffff8001");

    // A change each node took: marker ff, result 01, for the node it names.
    EXPECT_EQ(send(join(2, true), 1), (std::vector<std::string> { std::string("0200d4ffffff01") + kPad }));
    EXPECT_EQ(send(join(3, true), 1), (std::vector<std::string> { std::string("0300d4ffffff01") + kPad }));
    // Every holder answers the question: its address (n × 256) and the group, low bytes first.
    EXPECT_EQ(send(question, 2), (std::vector<std::string> { "0200e1ffff00020180000000000000",
                                     "0300e1ffff00030180000000000000" }));

    // What a command brought, fenced by node 3's status answer: the
    // gateway answers in order, so all of it comes before that answer.
    std::string status = text(JVBLEMeshCommand { .address = 0x0300, .commandType = 177, .pcc = "ffff", .dataParams = { "10" } });
    // `send` cannot prove silence, because a wait for zero answers ends at once. Here the status
    // answer marks the end: whatever was heard besides it came from the first command, and an
    // empty result means nobody replied.
    auto fenced = [&](const std::string& raw) {
        answers->heard.clear();
        EXPECT_TRUE(waitFor<bool>([&](auto done, auto failed) {
            mesh->publishRawDataWithRaw(raw, "ffff", [done] { done(true); }, failed);
        }).value);
        EXPECT_TRUE(waitFor<bool>([&](auto done, auto failed) {
            mesh->publishRawDataWithRaw(status, "ffff", [done] { done(true); }, failed);
        }).value);
        EXPECT_TRUE(bleairtest::until([&] {
            return std::any_of(answers->heard.begin(), answers->heard.end(), [](const std::string& h) { return h.starts_with("0300db"); });
        }));
        NSRunLoop::runUntilIdle();
        std::vector<std::string> before;
        for (const auto& h : answers->heard)
            if (!h.starts_with("0300db"))
                before.push_back(h);
        return before;
    };

    // A node that is no node of the mesh says nothing.
    EXPECT_EQ(fenced(join(9, true)), std::vector<std::string> {});
    // Leaving is answered alike, and the question then finds the one left.
    EXPECT_EQ(send(join(2, false), 1), (std::vector<std::string> { std::string("0200d4ffffff01") + kPad }));
    // Asked through the fence, so that an answer from node 2, which has just left, would be caught
    // instead of arriving after the check.
    EXPECT_EQ(fenced(question), (std::vector<std::string> { "0300e1ffff00030180000000000000" }));
    EXPECT_FALSE(manager->isLogin()) << "no Bluetooth road was taken";
}

TEST(BLEMeshGatewayWifiData, TheRunsTokenAndTheProtocolPagesChunks)
{
    struct Case {
        std::string registerString;
        std::optional<std::string> token;
    };
    // Exactly 14 characters are accepted: 13, 15 and none give no token. From the valid string the
    // first 2 and the last 4 characters are dropped.
    const Case cases[] = {
        { "AYabcd1234wxyz", "abcd1234" },
        { "AYabcd1234wxy", std::nullopt },
        { "AYabcd1234wxyz0", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVBleMeshMultiActivatorService::tokenOf(c.registerString), c.token) << c.registerString;

    // The data is a length byte and then three fields, each behind its own length: 1 + (1 + 4) +
    // (1 + 11) + (1 + 14) = 33 bytes. At 7 bytes a chunk that makes four full chunks and one of 5.
    auto chunks = JVBLEMeshManager::wifiChunks("Home", "kalvor-wifi", "AYabcd1234wxyz");
    ASSERT_TRUE(chunks);
    ASSERT_EQ(chunks->size(), 5u);
    // Index 0, 7 data bytes, the data itself and a checksum. The data starts with 0x21, the total
    // of 33, then 4 and "Home", then 0x0b, the password's length of 11. The bytes before the last
    // add up to 0x1c0, whose low byte is 0xc0.
    EXPECT_EQ((*chunks)[0], (Bytes { 0x00, 0x07, 0x21, 0x04, 0x48, 0x6f, 0x6d, 0x65, 0x0b, 0xc0 }));
    // The last chunk carries 0xFF in place of its index 4, which tells the receiver that the data
    // is complete, followed by its 5 remaining bytes as the count.
    EXPECT_EQ((*chunks)[4][0], 0xFF);
    EXPECT_EQ((*chunks)[4][1], 5);
}
