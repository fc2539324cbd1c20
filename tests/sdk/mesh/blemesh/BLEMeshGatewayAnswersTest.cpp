// The mesh gateway's answers over a real broker, with meshnode playing the
// gateway and two lights out of the phone's Bluetooth range: a node's
// points asked (protocol 24) come back as its report (4), a raw command
// (28) reaches its node and the node's raw status (29) comes back; copies
// played back late, answers sealed under another key or for another mesh, and
// answers naming a node the mesh does not have change nothing; with the
// gateway offline every call fails once and nothing reaches a node.

#include "tests/sdk/mesh/blemesh/MeshCloudFixture.h"

#include <map>

#include "platform/foundation/Base64.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/mesh/blemesh/JVBLEMeshDPSHub.h"
#include "sdk/mesh/blemesh/JVBLEMeshManager.h"
#include "sdk/mesh/blemesh/JVMeshMQTTRoad.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/mesh/blemesh/MeshAirWorld.h"

namespace {

constexpr const char* kAnsweringGateway = "meshgw01";
constexpr const char* kLightPcc = "1001";

class GatewayRawAnswers : public JarvoSmartBleMeshDelegate {
public:
    void bleMeshReceiveRawData(const std::string& hex) override { raws.push_back(hex); }
    std::vector<std::string> raws;
};

class BLEMeshGatewayAnswers : public MeshCloudFixture {
protected:
    void SetUp() override
    {
        MeshCloudFixture::SetUp();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        Joined gw = join(1, kAnsweringGateway);
        Joined hall = join(2, "lamp-h");
        Joined garden = join(3, "lamp-g");
        ASSERT_FALSE(gw.error);
        ASSERT_FALSE(hall.error);
        ASSERT_FALSE(garden.error);
        gatewayId = gw.devId;
        lights = { hall.devId, garden.devId };
        // Raw reports of the gateway reach the cache through the manager's parser.
        JVBLEMeshManager::sharedInstance();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        JVMeshMQTTRoad::subscribeAllMeshTopic();
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_mesh_answers", meshModel->meshId()));

        world = std::make_unique<meshairtest::MeshAirWorld>();
        world->addNodes({ nodeRecord(kAnsweringGateway, 0xAA0000B1, 1, true), nodeRecord("lamp-h", 0xAA0000B2, 2, false),
                            nodeRecord("lamp-g", 0xAA0000B3, 3, false) },
            { "--mqtt-host", "127.0.0.1", "--mqtt-port", std::to_string(broker.broker->port()), "--mqtt-ca",
                broker.caFile });
        std::string line;
        ASSERT_TRUE(bleairtest::until([&] {
            line = world->nodeLine(0);
            return !line.empty();
        }));
        ASSERT_EQ(line, std::string("meshnode gateway ") + kAnsweringGateway + " ready");
        ASSERT_NO_FATAL_FAILURE(gatewayOnline(true));

        owner = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(owner, kNotificationMeshDeviceDpsChange, [this](const NSNotification& n) {
            changes[JVNotificationPayload::valueOf(n)["devId"].stringValue()]++;
        });
        answers = std::make_shared<GatewayRawAnswers>();
        mesh->setDelegate(answers);
    }

    void TearDown() override
    {
        injector.reset();
        world.reset();
        if (channel)
            channel->close();
        jvSetDeviceKitChannel(nullptr);
        MeshCloudFixture::TearDown();
    }

    // A node as meshnode plays it, all of them out of the phone's range.
    Value nodeRecord(const char* uuid, std::uint32_t mac, unsigned number, bool gateway)
    {
        Value r = meshairtest::node(uuid, mac);
        r.set("node", number);
        r.set("mesh", meshModel->code());
        r.set("password", meshModel->password());
        r.set("inRange", false);
        if (gateway) {
            r.set("type", 0x0108);
            r.set("wifi", true);
            r.set("meshId", meshModel->meshId());
            r.set("localKey", meshModel->localKey());
            r.set("mqttUser", MqttTestBroker::kDeviceUser);
            r.set("mqttPassword", MqttTestBroker::kDevicePassword);
        }
        return r;
    }

    // The gateway's record on Wi-Fi as the cloud keeps it, its Wi-Fi module
    // online or not.
    void gatewayOnline(bool online)
    {
        CloudHomeStore homes(cloud->store());
        Value extras = homes.deviceExtras(gatewayId);
        extras.set("capability", 2049);
        extras.set("meshGatewayOf", meshModel->meshId());
        extras.remove("moduleMap");
        ASSERT_TRUE(homes.putDeviceExtras(gatewayId, extras));
        auto device = cloud->store().device(gatewayId);
        ASSERT_TRUE(device);
        device->online = online;
        ASSERT_TRUE(cloud->store().putDevice(*device));
        sync(gatewayId);
        ASSERT_EQ(mesh->getMeshPublishGatewayPv(), online ? "2.2" : "");
    }

    std::shared_ptr<JarvoSmartDeviceModel> record(std::size_t light)
    {
        return JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(lights.at(light));
    }

    bool shows(std::size_t light, const Value& expected)
    {
        Value dps = record(light)->dps();
        for (const auto& [key, value] : expected.dictionaryValue())
            if (dps[key] != value)
                return false;
        return true;
    }

    // Points the cache believes that the node no longer has.
    void makeStale(std::size_t light)
    {
        Value dps = record(light)->dps();
        dps.set("1", true);
        dps.set("3", 77);
        record(light)->setDps(dps);
    }

    Result<bool> ask(const std::string& cid)
    {
        return waitFor<bool>([&](auto done, auto failed) {
            mesh->getSubDeviceDps(cid, kLightPcc, Value::array({ "1", "3" }), [done] { done(true); }, failed);
        });
    }

    Result<bool> raw(const std::string& nodeId, const Value& dps)
    {
        auto text = JVBLEMeshDPSHub::sharedInstance()->rawFor(nodeId, kLightPcc, dps, false);
        EXPECT_TRUE(text) << dps.toJSON();
        return waitFor<bool>([&](auto done, auto failed) {
            mesh->publishRawDataWithRaw(text.value_or(""), kLightPcc, [done] { done(true); }, failed);
        });
    }

    int changesOf(std::size_t light)
    {
        NSRunLoop::runUntilIdle();
        return changes[lights.at(light)];
    }

    // A second sender on the gateway's report topic, sealing what a test
    // gives it.
    DeviceSimMqttDevice& sender()
    {
        if (!injector) {
            DeviceSimProfile profile;
            profile.gwId = "not-a-mesh-of-this-home";
            profile.localKey = meshModel->localKey();
            auto options = deviceSimOptions(broker);
            injector = std::make_unique<DeviceSimMqttDevice>(profile, options);
            EXPECT_TRUE(injector->start());
            EXPECT_TRUE(eventually([&] { return injector->isReady(); }));
        }
        return *injector;
    }

    // What the gateway says, as its envelope says it; `s` above any the
    // simulated gateway reaches in a test.
    static JVCoreMQModel::Envelope answer(const std::string& meshId, std::int64_t protocol, const Value& body, std::int64_t s)
    {
        JVCoreMQModel::Envelope envelope;
        envelope.kind = JVCoreMQModel::Kind::Envelope;
        envelope.direction = JVCoreMQModel::Direction::ToApp;
        envelope.meta = Value::dict({ { "devId", meshId }, { "protocol", protocol }, { "pv", "2.2" },
            { "t", std::int64_t(Clock::current().wallNow()) }, { "s", s } });
        envelope.body = body;
        return envelope;
    }

    // Light n's raw status at a brightness: source, opcode, vendor, ten parameters.
    static Value rawStatus(unsigned node, std::uint8_t brightness)
    {
        Bytes report { std::uint8_t(node), 0x00, 0xDB, 0x00, 0x01, 0, 0, 0, 0, 0, brightness, 0, 0, 0, 0 };
        return Value::dict({ { "raw", base64Encode(report) } });
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<meshairtest::MeshAirWorld> world;
    std::unique_ptr<DeviceSimMqttDevice> injector;
    std::shared_ptr<GatewayRawAnswers> answers;
    std::shared_ptr<int> owner;
    std::map<std::string, int> changes;
    std::string gatewayId;
    std::vector<std::string> lights;
};

} // namespace

TEST_F(BLEMeshGatewayAnswers, AskedForItsPointsANodeAnswersThroughTheGateway)
{
    makeStale(0);
    makeStale(1);
    NSRunLoop::runUntilIdle();
    changes.clear();

    auto asked = ask("02");
    ASSERT_TRUE(asked.value) << (asked.error ? asked.error->message() : "");
    EXPECT_EQ(asked.calls, 1);
    ASSERT_TRUE(bleairtest::until([&] { return shows(0, Value::dict({ { "1", false }, { "3", 0 } })); }))
        << record(0)->dps().toJSON();
    EXPECT_EQ(changesOf(0), 1);

    // Only the node asked answers: the other keeps what the cache had
    // until it is asked in turn.
    EXPECT_TRUE(shows(1, Value::dict({ { "1", true }, { "3", 77 } })));
    asked = ask("03");
    ASSERT_TRUE(asked.value);
    ASSERT_TRUE(bleairtest::until([&] { return shows(1, Value::dict({ { "1", false }, { "3", 0 } })); }));
    EXPECT_EQ(changesOf(1), 1);
    EXPECT_EQ(changesOf(0), 1) << "the first node did not answer again";
    EXPECT_EQ(asked.calls, 1) << "the answer does not end the call a second time";
}

TEST_F(BLEMeshGatewayAnswers, ARawCommandReachesItsNodeAndItsRawStatusComesBack)
{
    struct Case {
        const char* what;
        Value dps;
        Value reported;
    };
    const Case cases[] = {
        { "on", Value::dict({ { "1", true } }), Value::dict({ { "1", true }, { "3", 255 } }) },
        { "dimmed", Value::dict({ { "3", 200 } }), Value::dict({ { "1", true }, { "3", 200 } }) },
        { "a colour", Value::dict({ { "101", 10 }, { "102", 20 }, { "103", 30 } }),
            Value::dict({ { "101", 10 }, { "102", 20 }, { "103", 30 }, { "109", "colour" } }) },
        { "off", Value::dict({ { "1", false } }), Value::dict({ { "1", false }, { "3", 0 } }) },
    };
    std::size_t heard = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto sent = raw(JVBLEMeshNodeId::addressText(3), c.dps);
        ASSERT_TRUE(sent.value) << (sent.error ? sent.error->message() : "");
        EXPECT_EQ(sent.calls, 1);
        ASSERT_TRUE(bleairtest::until([&] { return shows(1, c.reported); })) << record(1)->dps().toJSON();
        ASSERT_TRUE(bleairtest::until([&] { return answers->raws.size() > heard; }));
        heard = answers->raws.size();
        EXPECT_EQ(answers->raws.back().substr(0, 6), "0300db") << "node 3's status, as the gateway relays it";
    }
    EXPECT_TRUE(shows(0, Value::dict({ { "1", false }, { "3", 0 } }))) << "the other light heard nothing";
    EXPECT_EQ(changesOf(0), 0);
}

TEST_F(BLEMeshGatewayAnswers, CopiesForeignAndStrayAnswersChangeNothing)
{
    const std::string meshId = meshModel->meshId();
    const std::string topic = "smart/mb/in/" + meshId;
    auto& injected = sender();
    std::int64_t s = 100000;

    // Sealed under another key, for another mesh, or naming no node of the mesh.
    ASSERT_TRUE(injected.publishEnvelope(topic, answer(meshId, 29, rawStatus(2, 99), ++s), "0123456789abcdef"));
    ASSERT_TRUE(injected.publishEnvelope("smart/mb/in/vmesh-elsewhere", answer("vmesh-elsewhere", 29, rawStatus(2, 98), ++s),
        meshModel->localKey()));
    ASSERT_TRUE(injected.publishEnvelope(topic, answer(meshId, 29, rawStatus(9, 97), ++s), meshModel->localKey()));
    ASSERT_TRUE(injected.publishEnvelope(topic,
        answer(meshId, 4, Value::dict({ { "devId", meshId }, { "cid", "09" }, { "dps", Value::dict({ { "1", true } }) } }), ++s),
        meshModel->localKey()));
    // Right ones, then the first played back late.
    auto first = injected.publishEnvelope(topic, answer(meshId, 29, rawStatus(2, 60), ++s), meshModel->localKey());
    ASSERT_TRUE(first);
    ASSERT_TRUE(bleairtest::until([&] { return shows(0, Value::dict({ { "3", 60 } })); })) << record(0)->dps().toJSON();
    ASSERT_TRUE(injected.publishEnvelope(topic, answer(meshId, 29, rawStatus(2, 61), ++s), meshModel->localKey()));
    ASSERT_TRUE(bleairtest::until([&] { return shows(0, Value::dict({ { "3", 61 } })); }));
    ASSERT_TRUE(injected.publishRaw(topic, *first));
    // A fresh answer after them all: once it is in, every one before it was
    // heard and dropped.
    ASSERT_TRUE(injected.publishEnvelope(topic, answer(meshId, 29, rawStatus(3, 62), ++s), meshModel->localKey()));
    ASSERT_TRUE(bleairtest::until([&] { return shows(1, Value::dict({ { "3", 62 } })); }));
    EXPECT_TRUE(shows(0, Value::dict({ { "1", true }, { "3", 61 } }))) << record(0)->dps().toJSON();
    EXPECT_EQ(changesOf(0), 2) << "60 and 61, nothing of the copy or the foreign answers";
    EXPECT_EQ(changesOf(1), 1);
    EXPECT_EQ(answers->raws.size(), 4u) << "the mesh's own raw reports: node 9's and the three of its lights";
    for (const auto& id : lights)
        EXPECT_FALSE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id)->dps().contains("9"));

    // The gateway's own answer still counts after the sender's.
    auto asked = ask("02");
    ASSERT_TRUE(asked.value);
    ASSERT_TRUE(bleairtest::until([&] { return shows(0, Value::dict({ { "1", false }, { "3", 0 } })); }))
        << "the node itself is still off";
}

TEST_F(BLEMeshGatewayAnswers, WithTheGatewayOfflineEachCallFailsOnceAndNothingReachesANode)
{
    ASSERT_NO_FATAL_FAILURE(gatewayOnline(false));
    makeStale(0);
    NSRunLoop::runUntilIdle();
    changes.clear();

    auto asked = ask("02");
    auto rawSent = raw(JVBLEMeshNodeId::addressText(2), Value::dict({ { "1", true } }));
    auto points = waitFor<bool>([&](auto done, auto failed) {
        mesh->publishNodeId(JVBLEMeshNodeId::addressText(2), kLightPcc, Value::dict({ { "3", 150 } }), [done] { done(true); },
            failed);
    });
    for (const auto* r : { &asked, &rawSent, &points }) {
        EXPECT_TRUE(r->error);
        EXPECT_FALSE(r->value);
        EXPECT_EQ(r->calls, 1);
    }

    // Back online, the node tells what it has: nothing of the calls above.
    ASSERT_NO_FATAL_FAILURE(gatewayOnline(true));
    asked = ask("02");
    ASSERT_TRUE(asked.value) << (asked.error ? asked.error->message() : "");
    ASSERT_TRUE(bleairtest::until([&] { return shows(0, Value::dict({ { "1", false }, { "3", 0 } })); }))
        << record(0)->dps().toJSON();
    EXPECT_EQ(changesOf(0), 1);
    EXPECT_TRUE(answers->raws.empty()) << "no raw command went, so no raw status came";
}
