// The world's own MQTT clients after their broker went away: the cloud's
// publisher, a simulated device and a mesh gateway each come back by
// themselves, with a delay that grows after every failed try.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudBleMeshDemo.h"
#include "tools/cloud/CloudPublisher.h"
#include "tools/meshnode/MeshGatewayLink.h"
#include "tools/mqttpeer/MqttPeerLoop.h"

namespace {

constexpr const char* kReconnectingLamp = "demo-lamp-0001";

class CloudPeersReconnectTest : public CloudBrokerTestFixture {
protected:
    void TearDown() override
    {
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
    }

    CloudPublisher& publisher() { return *cloud.publisher(); }

    CloudTestReply switchLamp(bool on)
    {
        return client->call("jarvo.m.device.dp.publish", "1.0",
            Value::dict({ { "gwId", kReconnectingLamp }, { "devId", kReconnectingLamp }, { "dps", Value::dict({ { "1", on } }).toJSON() } }));
    }
};

TEST(MqttPeerLoopDelayTest, DoublesFromTheFirstDelayUpToTheCapAndAddsAtMostTheJitter)
{
    MqttPeerLoop::Options options { .firstDelay = 1.0, .maxDelay = 16.0, .jitter = 0.25 };
    struct Case {
        std::size_t failures;
        double unitRandom;
        double seconds;
    };
    const Case cases[] = {
        { 0, 0.0, 1.0 },   // before any failure: the first delay
        { 1, 0.0, 1.0 },
        { 2, 0.0, 2.0 },
        { 3, 0.0, 4.0 },
        { 5, 0.0, 16.0 },
        { 6, 0.0, 16.0 },  // capped
        { 40, 0.0, 16.0 }, // no overflow far past the cap
        { 1, 0.5, 1.125 },
        { 6, 0.999, 16.0 * (1 + 0.25 * 0.999) },
        { 6, 7.0, 20.0 },  // a draw out of range is held to [0, 1]
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(MqttPeerLoop::delayAfter(c.failures, options, c.unitRandom), c.seconds)
            << c.failures << " failures, draw " << c.unitRandom;
}

TEST_F(CloudPeersReconnectTest, ThePublisherADeviceAndAMeshGatewayComeBackAfterTheBrokerIsKilled)
{
    ASSERT_TRUE(CloudBleMeshDemo::seed(cloud));
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return publisher().isConnected(); })) << broker->log();
    login();
    auto lamp = startDevice(kReconnectingLamp, access().deviceLogin(kReconnectingLamp));
    ASSERT_TRUE(lamp);
    ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
    auto mesh = cloud.store().document("mesh-network", CloudBleMeshDemo::kMeshId);
    ASSERT_TRUE(mesh);
    auto [gatewayUser, gatewayPassword] = access().deviceLogin(CloudBleMeshDemo::kGatewayId);
    ASSERT_TRUE(access().refresh());
    testsupport::writeFile(dir / "mesh-ca.pem", cloud.caCertificatePem());
    meshnode::MeshGatewayLink gateway({ .host = brokerOptions.address, .port = brokerOptions.port,
        .caFile = (dir / "mesh-ca.pem").string(), .user = gatewayUser, .password = gatewayPassword,
        .meshId = CloudBleMeshDemo::kMeshId, .localKey = (*mesh)["localKey"].stringValue() });
    ASSERT_TRUE(gateway.start());
    ASSERT_TRUE(eventually([&] { return gateway.isReady(); })) << broker->log();
    std::size_t lampSubscribed = lamp->subscribedCount();
    std::size_t gatewaySubscribed = gateway.subscribedCount();

    // No DISCONNECT, no TLS close: the sockets just end.
    broker->kill();
    ASSERT_TRUE(eventually([&] { return !publisher().isConnected(); }));
    ASSERT_TRUE(broker->start()) << broker->log();

    ASSERT_TRUE(eventually([&] {
        return publisher().isConnected() && publisher().connectCount() >= 2
            && lamp->subscribedCount() > lampSubscribed && gateway.subscribedCount() > gatewaySubscribed;
    })) << "publisher " << publisher().connectCount() << ", lamp " << lamp->connectCount() << ", gateway "
        << gateway.subscribedCount() << "\n" << broker->log();

    // And each is heard again.
    auto reply = switchLamp(false);
    EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
    auto sent = client->call("jarvo.m.device.dp.publish", "1.0",
        Value::dict({ { "gwId", CloudBleMeshDemo::kMeshId }, { "devId", CloudBleMeshDemo::kGardenLightId },
            { "dps", "{\"1\":true}" }, { "pcc", "1001" } }));
    ASSERT_TRUE(sent.envelope["success"].boolValue()) << sent.envelope.toJSON();
    std::vector<meshnode::MeshGatewayLink::Command> heard;
    EXPECT_TRUE(eventually([&] {
        for (auto& command : gateway.take())
            heard.push_back(command);
        return !heard.empty();
    }));
}

// A broker that hung drops the devices it stopped hearing from when it runs
// again and publishes their wills; they come back and say so. When one of
// them then goes away for good, its will must reach the app too: a will
// sealed once per run is the same bytes as the first, which the app drops
// as a replay, and the tile stays online.
TEST_F(CloudPeersReconnectTest, AfterABrokerHangADeviceThatGoesAwayIsStillHeardOffline)
{
    auto broker = startBroker();
    ASSERT_TRUE(eventually([&] { return publisher().isConnected(); })) << broker->log();
    std::size_t reloads = brokerLogOccurrences(broker->log(), "Reloading config");
    Value user = login();
    awaitReload(*broker, reloads);
    auto app = connectApp(user, mqttLogin(user).second);
    ASSERT_EQ(app->delegate->states.front(), 2) << broker->log();
    auto lampRecord = *cloud.store().device(kReconnectingLamp);
    subscribe(*app->channel, "smart/mb/in/" + lampRecord.devId, deviceInfo(lampRecord));
    auto lamp = startDevice(kReconnectingLamp, access().deviceLogin(kReconnectingLamp), {}, true);
    ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
    auto onlineWords = [&](bool online) {
        return std::count_if(app->delegate->messages.begin(), app->delegate->messages.end(), [&](const auto& message) {
            return message.model.protocol() == 1 && message.model.message()["online"] == Value(online);
        });
    };
    ASSERT_TRUE(eventually([&] { return onlineWords(true) >= 1; }));

    // The lamp's link dies while the broker hangs; resumed, the broker
    // notices and publishes the will, and the lamp comes back.
    std::size_t subscribed = lamp->subscribedCount();
    broker->freeze();
    ASSERT_TRUE(lamp->dropConnection());
    broker->resume();
    ASSERT_TRUE(eventually([&] { return onlineWords(false) == 1; })) << broker->log();
    ASSERT_TRUE(eventually([&] { return lamp->subscribedCount() > subscribed && onlineWords(true) >= 2; }))
        << broker->log();

    // Now it goes away for good.
    ASSERT_TRUE(lamp->dropConnection());
    lamp.reset();
    EXPECT_TRUE(eventually([&] { return onlineWords(false) == 2; }))
        << "the second will was heard as a replay of the first\n" << broker->log();
    EXPECT_TRUE(eventually([&] { return !cloud.store().device(kReconnectingLamp)->online; }));
}

} // namespace
