// The data channel of a panel's device end to end: mosquitto on loopback,
// the app's MQTT channel, and simulated devices sending on their channels.
#include <algorithm>

#include "features/panel/bridges/JVRCTTransferManager.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannel.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/features/panel/bridges/BridgeModuleFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

namespace {

// One key serves every simulated device, the subscriptions made by hand and the forged envelope,
// so no message here can be dropped merely for being sealed with the wrong key.
constexpr const char* kKey = "0123456789abcdef";

// Counts what the channel delivers, by topic.
class TopicCounter : public JarvoSmartMQTTChannelDelegate {
public:
    // Totals since the counter joined the channel, never reset. Reading an unseen topic through
    // operator[] yields 0, so a wait may name a topic before its first message.
    std::map<std::string, int> counts;
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel&,
        const std::string& topic) override
    {
        ++counts[topic];
    }
};

// Every connection state the channel reports, in order.
class StateRecorder : public JarvoSmartMQTTChannelDelegate {
public:
    std::vector<std::int64_t> states;
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel&, std::int64_t state, const std::optional<NSError>&) override
    {
        states.push_back(state);
    }
    // Searches the whole history, so a wait cannot miss a state that the channel passed through
    // quickly.
    bool saw(std::int64_t state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
};

// One app channel and any number of simulated devices around one broker. The broker is declared
// first and so destroyed last, after the channel and the devices that talk to it.
class TransferModule : public BridgeModuleFixture {
protected:
    // The base fixture goes first because it provides bridgeKit, which receives the channel at the
    // end. The broker must be running before a test calls connect() or startDevice().
    void SetUp() override
    {
        BridgeModuleFixture::SetUp();
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = JarvoSmartMQTTChannel::create();
        channel->setTrustedCertificatesPEM(broker.ca.certificatePem());
        // Whatever host the configuration names, it resolves to loopback, where the broker
        // listens. The certificate given above is what lets the TLS check accept that broker.
        channel->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
            [](const std::string&) {} });
        channel->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
            return JVMosquittoClientSession::create(std::move(options), std::move(queue));
        });
        bridgeKit->channel = channel;
    }
    // The devices go first, while the broker still runs. The channel is closed after the panels
    // are gone, so their modules can still reach it while they are torn down.
    void TearDown() override
    {
        devices.clear();
        BridgeModuleFixture::TearDown();
        channel->close();
    }

    // The counter joins after the connection is up, so the counts start at zero for whatever a
    // test publishes.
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
        // Runs pending work first, so that subscriptions a script has just asked for go out ahead
        // of the marker.
        settle();
        // Empty means no answer yet, true means accepted, false refused. The wait ends on either
        // answer and the second assertion tells them apart. The number in the topic makes the
        // marker a new subscription on each call, the first being "m/ug/1".
        std::optional<bool> marker;
        channel->subscribeToTopic("m/ug/" + std::to_string(++markers), Value::dict(), [&] { marker = true; },
            [&](const NSError&) { marker = false; });
        ASSERT_TRUE(eventually([&] { return marker.has_value(); }));
        ASSERT_TRUE(*marker);
    }

    // The returned reference stays good while more devices are added, since the vector holds
    // pointers and only those move. It ends when TearDown clears the list.
    DeviceSimMqttDevice& startDevice(const std::string& devId)
    {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.localKey = kKey;
        profile.pv = 2.2;
        profile.dps = Value::dict({ { "1", false } });
        auto options = deviceSimOptions(broker);
        // An MQTT broker drops the older connection when a second client arrives with the same id,
        // so each device needs its own.
        options.clientId = "sim_" + devId;
        devices.push_back(std::make_unique<DeviceSimMqttDevice>(profile, options));
        auto& device = *devices.back();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(device.start());
        EXPECT_TRUE(eventually([&] { return device.isReady(); }));
        return device;
    }

    // `count` is the total for the topic, not the number of further messages: after a wait for 1,
    // the next message is awaited with 2. The counter also counts messages a panel's module
    // ignores, which lets a test know that such a message arrived before it checks that the log is
    // silent.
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
    // Four calls, one state event: the log shows it once for the app's listener and once for the
    // module's. The answer to getMqttConnect is still true although stopConnect ran before it, so
    // a panel cannot close the channel that others share.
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
    // The subscription above has no callbacks, so the marker is what shows that it is in place.
    subscriptionsSettled();

    ASSERT_TRUE(lamp2.publishDataChannel(Bytes { 0x01 }));
    waitFor("m/m/i/lamp2", 1);
    // Bytes reach the script as lower-case hex with two digits each: 0x0A, 0xFF becomes "0aff",
    // the leading zero kept.
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes { 0x0A, 0xFF }));
    waitFor("m/m/i/lamp1", 1);
    // A message on lamp1's topic that speaks for lamp2.
    JVCoreMQModel::Envelope forged;
    forged.kind = JVCoreMQModel::Kind::DataChannel;
    forged.direction = JVCoreMQModel::Direction::ToApp;
    forged.meta = Value::dict({ { "devId", "lamp2" }, { "protocol", 0 }, { "pv", "2.2" }, { "t", 1 } });
    forged.body = Bytes { 0xEE };
    // Both devices share the key, so the channel opens this envelope and counts it as the second
    // on lamp1's topic. Its absence from the log below shows that the module also compares the
    // device id inside the message, not just the topic.
    ASSERT_TRUE(lamp1.publishEnvelope("m/m/i/lamp1", forged, kKey));
    waitFor("m/m/i/lamp1", 2);
    // An empty body is still a message and gives an event with an empty string.
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes {}));
    waitFor("m/m/i/lamp1", 3);
    // Of the four messages sent, two make events: lamp2's 0x01 and the forged 0xEE are missing.
    EXPECT_EQ(takeLog(), row({ row({ "app:transferData", Value::dict({ { "data", "0aff" } }) }),
                             row({ "JVRCTTransferManager:transferData", Value::dict({ { "data", "0aff" } }) }),
                             row({ "app:transferData", Value::dict({ { "data", "" } }) }),
                             row({ "JVRCTTransferManager:transferData", Value::dict({ { "data", "" } }) }) }));

    // The panel closes: its device's channel is left.
    panel().root.reset();
    panel().bridge->invalidate();
    settle();
    // This marker is asked for after the panel has left, so its answer means the broker has dealt
    // with the leaving too.
    subscriptionsSettled();
    channel->subscribeToTopic("smart/mb/in/lamp1", Value::dict({ { "gwId", "lamp1" }, { "localKey", kKey }, { "pv", 2.2 } }),
        nullptr, nullptr);
    subscriptionsSettled();
    // The data message goes out before the report. Once the report has arrived, the data message
    // would have been counted as well if the channel still held its topic.
    ASSERT_TRUE(lamp1.publishDataChannel(Bytes { 0x02 }));
    ASSERT_TRUE(lamp1.publishReport(Value::dict({ { "1", true } })));
    waitFor("smart/mb/in/lamp1", 1);
    EXPECT_EQ(counter->counts["m/m/i/lamp1"], 3) << "nothing more on the closed panel's channel";
}

TEST_F(TransferModule, ReportsEveryConnectionStateAndRefusesADeviceWithoutKey)
{
    // The key is emptied before the panel opens, so the module meets the device without one.
    kit->devices["lamp2"]->setLocalKey("");
    open("lamp2");
    run("listen('JVRCTTransferManager', ['transferState']);"
        "NativeModules.JVRCTTransferManager.getMqttConnect(rec('ok')); NativeModules.JVRCTTransferManager.subscribeDevice();");
    // connect() is not called in this test, hence false. The refused subscribeDevice adds no event
    // either.
    EXPECT_EQ(takeLog(), row({ row({ "ok", Value::dict({ { "isConnected", false } }) }) }));
    EXPECT_EQ(module<JVRCTTransferManager>()->subscribedTopic(), "") << "no key, no channel";
    // Every state the channel reports, repeated ones too.
    auto transfer = module<JVRCTTransferManager>();
    // Calls the delegate method directly to fix the exact order. State 2 reads as connected, 1 and
    // 4 as not, and the second 2 is passed on again instead of being merged with the first.
    for (std::int64_t state : { 1, 2, 2, 4 })
        transfer->mqttChannel_connectState_error(*channel, state, std::nullopt);
    auto state = [](bool on) { return row({ "JVRCTTransferManager:transferState", Value::dict({ { "state", on } }) }); };
    EXPECT_EQ(takeLog(), row({ state(false), state(true), state(true), state(false) }));
}

// The public module over the same real channel: its network facts read the
// channel's connection, and its state event tells the internet's reach.
using PublicOverBroker = TransferModule;

TEST_F(PublicOverBroker, NetTypesReadTheConnectedChannelAndStateReportsTellOnlyTheInternetsReach)
{
    kit->devices["lamp1"]->setIsLocalOnline(false);
    kit->devices["lamp2"]->setIsLocalOnline(true);
    open("lamp1");
    open("lamp2");
    for (std::size_t panel : { 0, 1 })
        run("listen('JVRCTPublicManager', ['networkStateChange']); listenApp(['networkStateChange']);", panel);
    // Reports reach every delegate in one pass: once the recorder has
    // heard one, so have the panels' modules.
    auto recorder = std::make_shared<StateRecorder>();
    // Joins before connect(), so that the states on the way to the connection are recorded too.
    channel->addDelegate(recorder);
    // Every report while connecting reads the internet as unreachable:
    // the channel's own state is not what the panel hears.
    bridgeKit->reachable = false;
    connect();
    ASSERT_TRUE(eventually([&] { return recorder->saw(2); }));
    settle();
    // How many states a connection reports is not fixed, so any number of app and module pairs
    // passes if each holds the same value. An empty log fails, or silence would pass as success.
    auto onlyStates = [](const Value& log, bool state) {
        Value body = Value::dict({ { "state", state } });
        if (log.count() == 0 || log.count() % 2 != 0)
            return false;
        for (std::size_t i = 0; i < log.count(); i += 2)
            if (log[i] != row({ "app:networkStateChange", body })
                || log[i + 1] != row({ "JVRCTPublicManager:networkStateChange", body }))
                return false;
        return true;
    };
    for (std::size_t panel : { 0, 1 }) {
        Value log = takeLog(panel);
        EXPECT_TRUE(onlyStates(log, false)) << "panel " << panel << ": " << log.toJSON();
    }

    struct Case {
        std::size_t panel;
        bool reachable;
        const char* netType;
    };
    // The channel stays connected through all four cases. With the internet reachable, lamp1 gives
    // "mqtt" and lamp2, which is also local, "all". Unreachable, the live connection no longer
    // counts, leaving "none" and "local".
    for (auto c : { Case { 0, true, "mqtt" }, Case { 1, true, "all" }, Case { 0, false, "none" }, Case { 1, false, "local" } }) {
        bridgeKit->reachable = c.reachable;
        run("NativeModules.JVRCTPublicManager.getNetType(rec('type'));", c.panel);
        EXPECT_EQ(takeLog(c.panel), row({ row({ "type", Value::dict({ { "type", c.netType } }) }) }))
            << "panel " << c.panel << " reachable " << c.reachable;
    }

    // The broker goes while the phone is online: the panel hears true.
    bridgeKit->reachable = true;
    // The channel reports state 4 here, a lost connection, yet the panels must hear true, because
    // only `reachable` decides the event.
    broker.broker->stop();
    ASSERT_TRUE(eventually([&] { return recorder->saw(4); }));
    settle();
    for (std::size_t panel : { 0, 1 }) {
        Value log = takeLog(panel);
        EXPECT_TRUE(onlyStates(log, true)) << "panel " << panel << ": " << log.toJSON();
    }
}
