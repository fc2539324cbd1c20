// The data channel of a panel's device end to end: mosquitto on loopback,
// the app's MQTT channel, and simulated devices sending on their channels.
#include "features/panel/bridges/JVRCTTransferManager.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

constexpr const char* kKey = "0123456789abcdef";

// Counts what the channel delivers, by topic.
class TopicCounter : public JarvoSmartMQTTChannelDelegate {
public:
    std::map<std::string, int> counts;
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel&,
        const std::string& topic) override
    {
        ++counts[topic];
    }
};

class TransferModule : public BridgeModuleFixture {
protected:
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = JarvoSmartMQTTChannel::create();
        channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
        channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
            [](const std::string&) {} });
        channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            return JVMosquittoClientSession::create(std::move(options), std::move(queue));
        });
        bridgeKit->channel = channel;
    }
    void TearDown() override
    {
        devices.clear();
        BridgeModuleFixture::TearDown();
        channel->close();
    }

    void connect()
    {
        auto config = mqttAppConfig(broker, "iOS_test_transfer");
        channel->startConnectToHostWithMqttConfig(config);
        ASSERT_TRUE(eventually([&] { return channel->isConnected(); }));
        channel->addDelegate(counter);
    }

    // Waits until every subscription asked for so far is in place (the
    // broker takes them in order).
    void subscriptionsSettled()
    {
        settle();
        std::optional<bool> marker;
        channel->subscribeToTopic("m/ug/" + std::to_string(++markers), Value::dict(), [&] { marker = true; },
            [&](const NSError&) { marker = false; });
        ASSERT_TRUE(eventually([&] { return marker.has_value(); }));
        ASSERT_TRUE(*marker);
    }

    DeviceSimMqttDevice& startDevice(const std::string& devId)
    {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.localKey = kKey;
        profile.pv = 2.2;
        profile.dps = Value::dict({ { "1", false } });
        DeviceSimMqttDevice::Options options;
        options.port = broker.broker->port();
        options.caFile = broker.caFile;
        options.userName = MqttTestBroker::kDeviceUser;
        options.password = MqttTestBroker::kDevicePassword;
        options.clientId = "sim_" + devId;
        devices.push_back(std::make_unique<DeviceSimMqttDevice>(profile, options));
        auto& device = *devices.back();
        EXPECT_TRUE(device.start());
        EXPECT_TRUE(eventually([&] { return device.isReady(); }));
        return device;
    }

    void waitFor(const std::string& topic, int count)
    {
        ASSERT_TRUE(eventually([&] { return counter->counts[topic] >= count; })) << topic;
        settle();
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<TopicCounter> counter = std::make_shared<TopicCounter>();
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> devices;
    int markers { 0 };
};

} // namespace

TEST_F(TransferModule, ServesOnlyThePanelsOwnDeviceAndLeavesWithThePanel)
{
    connect();
    auto& lamp1 = startDevice("lamp1");
    auto& lamp2 = startDevice("lamp2");
    open("lamp1");
    run("listen('JVRCTTransferManager', ['transferData', 'transferState']); listenApp(['transferData', 'transferState']);"
        "var T = NativeModules.JVRCTTransferManager;"
        "T.startConnect(); T.stopConnect(); T.getMqttConnect(rec('ok'));"
        "T.subscribeDevice();");
    EXPECT_EQ(takeLog(), row({ row({ "app:transferState", Value::dict({ { "state", true } }) }),
                             row({ "JVRCTTransferManager:transferState", Value::dict({ { "state", true } }) }),
                             row({ "ok", Value::dict({ { "isConnected", true } }) }) }));
    EXPECT_EQ(module<JVRCTTransferManager>()->subscribedTopic(), "m/m/i/lamp1");
    EXPECT_EQ(channel->devInfoForKey("lamp1")["localKey"], Value(kKey)) << "opened with the device's key";
    // Another device's channel, as a second panel would hold it.
    channel->subscribeToTopic("m/m/i/lamp2", Value::dict({ { "gwId", "lamp2" }, { "localKey", kKey } }), nullptr, nullptr);
    subscriptionsSettled();

    ASSERT_TRUE(lamp2.publishDataChannel(Bytes { 0x01 }));
    waitFor("m/m/i/lamp2", 1);
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes { 0x0A, 0xFF }));
    waitFor("m/m/i/lamp1", 1);
    // A message on lamp1's topic that speaks for lamp2.
    JVCoreMQModel::Envelope forged;
    forged.kind = JVCoreMQModel::Kind::DataChannel;
    forged.direction = JVCoreMQModel::Direction::ToApp;
    forged.meta = Value::dict({ { "devId", "lamp2" }, { "protocol", 0 }, { "pv", "2.2" }, { "t", 1 } });
    forged.body = Bytes { 0xEE };
    ASSERT_TRUE(lamp1.publishEnvelope("m/m/i/lamp1", forged, kKey));
    waitFor("m/m/i/lamp1", 2);
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes {}));
    waitFor("m/m/i/lamp1", 3);
    EXPECT_EQ(takeLog(), row({ row({ "app:transferData", Value::dict({ { "data", "0aff" } }) }),
                             row({ "JVRCTTransferManager:transferData", Value::dict({ { "data", "0aff" } }) }),
                             row({ "app:transferData", Value::dict({ { "data", "" } }) }),
                             row({ "JVRCTTransferManager:transferData", Value::dict({ { "data", "" } }) }) }));

    // The panel closes: its device's channel is left.
    panel().root.reset();
    panel().bridge->invalidate();
    settle();
    subscriptionsSettled();
    channel->subscribeToTopic("smart/mb/in/lamp1", Value::dict({ { "gwId", "lamp1" }, { "localKey", kKey }, { "pv", 2.2 } }),
        nullptr, nullptr);
    subscriptionsSettled();
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes { 0x02 }));
    ASSERT_TRUE(lamp1.publishReport(Value::dict({ { "1", true } })));
    waitFor("smart/mb/in/lamp1", 1);
    EXPECT_EQ(counter->counts["m/m/i/lamp1"], 3) << "nothing more on the closed panel's channel";
}

TEST_F(TransferModule, ReportsEveryConnectionStateAndRefusesADeviceWithoutKey)
{
    kit->devices["lamp2"]->setLocalKey("");
    open("lamp2");
    run("listen('JVRCTTransferManager', ['transferState']);"
        "NativeModules.JVRCTTransferManager.getMqttConnect(rec('ok')); NativeModules.JVRCTTransferManager.subscribeDevice();");
    EXPECT_EQ(takeLog(), row({ row({ "ok", Value::dict({ { "isConnected", false } }) }) }));
    EXPECT_EQ(module<JVRCTTransferManager>()->subscribedTopic(), "") << "no key, no channel";
    // Every state the channel reports, repeated ones too.
    auto transfer = module<JVRCTTransferManager>();
    for (std::int64_t state : { 1, 2, 2, 4 })
        transfer->mqttChannel_connectState_error(*channel, state, std::nullopt);
    auto state = [](bool on) { return row({ "JVRCTTransferManager:transferState", Value::dict({ { "state", on } }) }); };
    EXPECT_EQ(takeLog(), row({ state(false), state(true), state(true), state(false) }));
}
