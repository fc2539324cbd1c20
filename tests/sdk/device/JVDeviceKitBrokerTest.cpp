// The device kit end to end: mosquitto on loopback with TLS, the app's MQTT
// channel, and simulated devices and cloud messages on the other side.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHomeManager.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVMessageHandleService.h"
#include "sdk/device/Service/JarvoSmartSingleTransfer.h"
#include "tests/sdk/base/mqtt/MqttAppConfig.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/base/mqtt/MqttTestDeviceLogin.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"

using devicekit::NotificationRecorder;

namespace {

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kGroupKey = "groupkey12345678";

// What one device object's protocol delegates hear: "<protocol> <message's devId>".
class CustomMessageLog : public JarvoSmartDeviceDelegate {
public:
    void device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel& m) override
    {
        heard.push_back(std::to_string(m.protocol) + " " + m.devId);
    }
    std::vector<std::string> heard;
};

class DeviceKitBrokerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);

        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ devicekit::device("dev1"), devicekit::device("dev2") }, 1);
        cache->updateGroupList({ JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 20 }, { "localKey", kGroupKey },
                                   { "pv", 2.2 } })) },
            1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(JarvoUser::isLogin());
    }

    void TearDown() override
    {
        devices.clear();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }

    // Connects; the cache subscribes everything it holds at the connect.
    void connect()
    {
        auto config = mqttAppConfig(broker, "iOS_test_devicekit");
        channel->startConnectToHostWithMqttConfig(config);
        ASSERT_TRUE(eventually([&] { return channel->isConnected() && !channel->devInfoForKey("dev2").isNil(); }));
        // The broker takes subscriptions in order: once this one is
        // acknowledged, every earlier one is in place.
        std::optional<bool> marker;
        channel->subscribeToTopic("m/ug/999999", Value::dict(), [&] { marker = true; },
            [&](const NSError&) { marker = false; });
        ASSERT_TRUE(eventually([&] { return marker.has_value(); }));
        ASSERT_TRUE(*marker);
    }

    DeviceSimMqttDevice& startDevice(const std::string& devId, const std::string& key = kKey)
    {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.localKey = key;
        profile.pv = 2.2;
        profile.dps = Value::dict({ { "1", false } });
        devices.push_back(std::make_unique<DeviceSimMqttDevice>(profile, deviceSimOptions(broker)));
        auto& device = *devices.back();
        EXPECT_TRUE(device.start());
        EXPECT_TRUE(eventually([&] { return device.isReady(); }));
        return device;
    }

    Value dpsOf(const std::string& devId) { return cache->getDeviceInfoWithDevId(devId)->dps(); }

    // dev1 is a gateway and dev2 a device of its own; the cache holds
    // dev1's nodes 7 ("sub1") and 9 ("sub2"), and the simulated gateway
    // (gatewayProfile) has node 7 only.
    void putGatewayAndItsNodes()
    {
        auto sub = devicekit::device("sub1");
        sub->setParentId("dev1");
        sub->setNodeId("7");
        auto other = devicekit::device("sub2");
        other->setParentId("dev1");
        other->setNodeId("9");
        cache->updateDeviceList({ devicekit::device("dev1"), devicekit::device("dev2"), sub, other }, 1);
    }
    static DeviceSimProfile gatewayProfile()
    {
        DeviceSimProfile profile;
        profile.gwId = "dev1";
        profile.localKey = kKey;
        profile.pv = 2.2;
        profile.subDevices = { { "sub1", "7", Value::dict({ { "1", false } }) } };
        return profile;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> devices;
};

} // namespace

TEST_F(DeviceKitBrokerTest, AReportUpdatesTheCacheAndPostsOnce)
{
    connect();
    auto& dev1 = startDevice("dev1");
    auto& dev2 = startDevice("dev2");
    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate, kNotificationMQTTMessage });
    ASSERT_TRUE(dev1.publishReport(Value::dict({ { "1", true }, { "2", 500 }, { "77", 1 } })));
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) == 1; }));
    EXPECT_EQ(dpsOf("dev1"), Value::dict({ { "1", true }, { "2", 500 } })) << "77 is not in the schema";
    EXPECT_EQ(recorder.last(kNotificationDeviceDpsUpdate)->payload,
        Value::dict({ { "gwId", "dev1" }, { "devId", "dev1" }, { "dps", Value::dict({ { "1", true }, { "2", 500 } }) } }));

    // A later message from dev2 arrives after anything dev1's report caused.
    ASSERT_TRUE(dev2.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) == 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 2u);
    EXPECT_EQ(recorder.count(kNotificationMQTTMessage), 2u);
}

TEST_F(DeviceKitBrokerTest, ReplayedAndDuplicatedReportsAreDropped)
{
    connect();
    auto& dev1 = startDevice("dev1");
    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate });
    auto first = dev1.publishReportWithCounters(Value::dict({ { "2", 100 } }), 5, 900);
    ASSERT_TRUE(first);
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) == 1; }));
    // The same bytes played back, and a fresh envelope with a used counter.
    ASSERT_TRUE(dev1.publishRaw("smart/mb/in/dev1", *first));
    ASSERT_TRUE(dev1.publishReportWithCounters(Value::dict({ { "2", 200 } }), 5, 900));
    // Without counters: the same content twice counts once.
    ASSERT_TRUE(dev1.publishReportWithCounters(Value::dict({ { "2", 300 } }), -1, -1));
    ASSERT_TRUE(dev1.publishReportWithCounters(Value::dict({ { "2", 300 } }), -1, -1));
    // A marker behind them all.
    ASSERT_TRUE(dev1.publishReportWithCounters(Value::dict({ { "1", true } }), 6, 900));
    ASSERT_TRUE(eventually([&] { return dpsOf("dev1")["1"] == Value(true); }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dpsOf("dev1")["2"], Value(300));
    EXPECT_EQ(recorder.count(kNotificationDeviceDpsUpdate), 3u) << "s=5, the counterless report once, s=6";
}

TEST_F(DeviceKitBrokerTest, AReportForAnotherDeviceDoesNotReachThisOne)
{
    connect();
    auto& dev1 = startDevice("dev1");
    auto& dev2 = startDevice("dev2");
    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate, kNotificationMQTTMessage });
    // dev2 speaks for dev1 on its own topic, and on dev1's topic with its own key.
    JVCoreMQModel::Envelope forged;
    forged.direction = JVCoreMQModel::Direction::ToApp;
    forged.meta = Value::dict({ { "devId", "dev1" }, { "protocol", 4 }, { "pv", "2.2" }, { "t", 1 }, { "s", 50 } });
    forged.body = Value::dict({ { "dps", Value::dict({ { "1", true } }) } });
    ASSERT_TRUE(dev2.publishEnvelope("smart/mb/in/dev2", forged, kKey + std::string("x")));
    ASSERT_TRUE(dev2.publishEnvelope("smart/mb/in/dev2", forged, kKey));
    ASSERT_TRUE(dev2.publishEnvelope("smart/mb/in/dev1", forged, "fedcba9876543210"));
    ASSERT_TRUE(dev2.publishReport(Value::dict({ { "2", 640 } })));
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) == 1; }));
    ASSERT_TRUE(dev1.publishReport(Value::dict({ { "2", 320 } })));
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) == 2; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(dpsOf("dev1"), Value::dict({ { "1", false }, { "2", 320 } }));
    EXPECT_EQ(dpsOf("dev2"), Value::dict({ { "1", false }, { "2", 640 } }));
    EXPECT_EQ(recorder.events[0].payload["devId"], Value("dev2"));
    EXPECT_EQ(recorder.count(kNotificationMQTTMessage), 2u) << "the forged messages reached nobody";
}

TEST_F(DeviceKitBrokerTest, HomeAndGroupChangesFromTheCloud)
{
    connect();
    auto& cloud = startDevice("cloudside");
    NotificationRecorder recorder({ kNotificationHomeInfoUpdate, kNotificationGroupDpsUpdate, kNotificationGroupRemoved });
    ASSERT_TRUE(cloud.publishHomeChange(1, 40, "update", Value::dict({ { "id", 1 }, { "name", "Cabin" } })));
    ASSERT_TRUE(cloud.publishGroupChange("20", kGroupKey, 47, Value::dict({ { "dps", Value::dict({ { "1", true } }) } })));
    ASSERT_TRUE(cloud.publishHomeChange(1, 37, "del", Value::dict({ { "id", 20 } })));
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationGroupRemoved) == 1; }));
    EXPECT_EQ(cache->getHomeInfoWithHomeId(1)->name(), "Cabin");
    EXPECT_EQ(recorder.count(kNotificationHomeInfoUpdate), 1u);
    ASSERT_EQ(recorder.count(kNotificationGroupDpsUpdate), 1u);
    EXPECT_EQ(recorder.last(kNotificationGroupDpsUpdate)->payload["groupId"], Value("20"));
    EXPECT_EQ(cache->getGroupInfoWithGroupId(20), nullptr);
}

TEST_F(DeviceKitBrokerTest, PublishesCountUpAndTheDeviceAnswers)
{
    connect();
    auto& dev1 = startDevice("dev1");
    auto service = JVMessageHandleService::sharedInstance();
    int sent = 0;
    for (bool on : { true, false })
        service->publishMessage(Value::dict({ { "dps", Value::dict({ { "1", on } }) } }), "dev1", 5, [&] { ++sent; },
            [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(eventually([&] { return dev1.commands().size() == 2 && sent == 2; }));
    auto commands = dev1.commands();
    EXPECT_EQ(commands[0].protocol, 5);
    EXPECT_EQ(commands[1].meta["s"].intValue(), commands[0].meta["s"].intValue() + 1);
    EXPECT_EQ(commands[0].meta["s"].intValue(), 1);
    ASSERT_TRUE(eventually([&] { return dpsOf("dev1")["1"] == Value(false); }));

    std::optional<NSError> failure;
    service->publishMessage(Value::dict(), "nobody", 5, nullptr, [&](const NSError& e) { failure = e; });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), 1501);
}

TEST_F(DeviceKitBrokerTest, ASubDeviceIsCommandedAndReportsThroughItsGateway)
{
    putGatewayAndItsNodes();
    connect();

    DeviceSimMqttDevice gateway(gatewayProfile(), deviceSimOptions(broker));
    ASSERT_TRUE(gateway.start());
    ASSERT_TRUE(eventually([&] { return gateway.isReady(); }));

    NotificationRecorder recorder({ kNotificationDeviceDpsUpdate });
    auto device = JarvoSmartDevice::deviceWithDeviceId("sub1");
    ASSERT_TRUE(device);
    std::optional<bool> sent;
    device->publishDps(Value::dict({ { "1", true } }), 1, [&] { sent = true; }, [&](const NSError&) { sent = false; });
    ASSERT_TRUE(eventually([&] { return sent.has_value() && gateway.subDeviceDps("7")["1"] == Value(true); }));
    EXPECT_TRUE(*sent);
    EXPECT_EQ(gateway.dps()["1"], Value()) << "the gateway's own points stay";
    // The gateway's report names the node; the app gives it to the sub-device.
    ASSERT_TRUE(eventually([&] { return recorder.count(kNotificationDeviceDpsUpdate) >= 1; }));
    EXPECT_EQ(dpsOf("sub1")["1"], Value(true));
    EXPECT_EQ(recorder.last(kNotificationDeviceDpsUpdate)->payload["devId"], Value("sub1"));

    // Switched at the device: the gateway's report alone moves the cache.
    ASSERT_TRUE(gateway.publishSubDeviceReport("7", Value::dict({ { "1", false } })));
    ASSERT_TRUE(eventually([&] { return dpsOf("sub1")["1"] == Value(false); }));

    // A node the gateway does not have: refused, and nothing is reported.
    auto unknown = JarvoSmartDevice::deviceWithDeviceId("sub2");
    ASSERT_TRUE(unknown);
    unknown->publishDps(Value::dict({ { "1", true } }), 1, [] { }, [](const NSError&) { });
    ASSERT_TRUE(eventually([&] { return gateway.rejectedCount() == 1; }));
    EXPECT_EQ(gateway.subDeviceDps("9"), Value());
    EXPECT_EQ(dpsOf("sub2")["1"], Value(false));
}

TEST_F(DeviceKitBrokerTest, ADevicesMessagesReachOnlyItsOwnObjectAndItsNamedSubDevice)
{
    putGatewayAndItsNodes();
    connect();

    // dev1, a gateway with node 7, answers camera offers (302) as a camera
    // does; dev2 answers signal queries (22) with 23.
    DeviceSimMqttDevice gateway(gatewayProfile(), deviceSimOptions(broker));
    gateway.setProtocolHandler(302, [](const Value& offer) -> std::optional<Value> {
        return Value::dict({ { "t", "answer" }, { "sid", offer["sid"] },
            { "candidates", Value::array({ "udp:127.0.0.1:16204" }) } });
    });
    ASSERT_TRUE(gateway.start());
    ASSERT_TRUE(eventually([&] { return gateway.isReady(); }));
    auto& dev2 = startDevice("dev2");

    std::map<std::string, std::shared_ptr<CustomMessageLog>> logs;
    std::vector<std::shared_ptr<JarvoSmartDevice>> objects;
    for (const char* devId : { "dev1", "dev2", "sub1", "sub2" }) {
        auto object = JarvoSmartDevice::deviceWithDeviceId(devId);
        ASSERT_TRUE(object) << devId;
        auto log = std::make_shared<CustomMessageLog>();
        for (std::int64_t protocol : { 4, 23, 302 })
            object->addDelegate(log, protocol);
        logs[devId] = log;
        objects.push_back(object);
    }
    auto heardBy = [&](const std::string& devId, std::size_t n) {
        return eventually([&] { return logs[devId]->heard.size() >= n; });
    };

    int published = 0;
    objects[0]->publishCustomMessageWithData(Value::dict({ { "t", "offer" }, { "sid", "0a0b0c0d" } }), 302,
        [&] { ++published; }, [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(heardBy("dev1", 1)) << "the camera's answer";
    objects[1]->getWifiSignalStrengthWithSuccess([&] { ++published; },
        [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(heardBy("dev2", 1)) << "the signal answer";
    ASSERT_TRUE(gateway.publishSubDeviceReport("7", Value::dict({ { "1", true } })));
    ASSERT_TRUE(heardBy("sub1", 1)) << "the gateway's report naming node 7";
    ASSERT_TRUE(eventually([&] { return published == 2; }));
    NSRunLoop::runUntilIdle();

    // Every object saw each message's notice; only the device it is from,
    // and the sub-device its gateway names, take it.
    EXPECT_EQ(logs["dev1"]->heard, (std::vector<std::string> { "302 dev1", "4 dev1" }));
    EXPECT_EQ(logs["dev2"]->heard, (std::vector<std::string> { "23 dev2" }));
    EXPECT_EQ(logs["sub1"]->heard, (std::vector<std::string> { "4 dev1" }));
    EXPECT_EQ(logs["sub2"]->heard, (std::vector<std::string> {}));
    EXPECT_EQ(dev2.commands().size(), 1u);
}

TEST_F(DeviceKitBrokerTest, ASleepingDeviceIsWokenOnItsOwnWakeTopic)
{
    std::mutex lock;
    std::map<std::string, std::vector<Bytes>> woken;
    for (const char* devId : { "dev1", "dev2" }) {
        DeviceSimProfile profile;
        profile.gwId = devId;
        profile.localKey = kKey;
        profile.pv = 2.2;
        devices.push_back(std::make_unique<DeviceSimMqttDevice>(profile, deviceSimOptions(broker)));
        std::string id = devId;
        devices.back()->setWakeHandler([&lock, &woken, id](const Bytes& payload) {
            std::lock_guard<std::mutex> hold(lock);
            woken[id].push_back(payload);
        });
        ASSERT_TRUE(devices.back()->start());
        ASSERT_TRUE(eventually([&] { return devices.back()->isReady(); }));
    }
    connect();

    int answered = 0;
    JarvoSmartDevice::deviceWithDeviceId("dev2")->awakeDeviceWithSuccess([&] { ++answered; },
        [](const NSError& e) { ADD_FAILURE() << e.message(); });
    ASSERT_TRUE(eventually([&] {
        std::lock_guard<std::mutex> hold(lock);
        return !woken["dev2"].empty();
    }));
    ASSERT_TRUE(eventually([&] { return answered == 1; }));
    NSRunLoop::runUntilIdle();
    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(woken["dev2"], (std::vector<Bytes> { Bytes { 0x68, 0xc4, 0xf0, 0x33 } }))
        << "the key's CRC-32, most significant byte first, and nothing else";
    EXPECT_TRUE(woken["dev1"].empty()) << "another device's wake topic stays quiet";
}

TEST_F(DeviceKitBrokerTest, TheHomeManagerHearsEachConnectOnce)
{
    struct ConnectLog : JarvoSmartHomeManagerDelegate {
        void serviceConnectedSuccess() override { ++connects; }
        int connects { 0 };
    };
    auto manager = std::make_shared<JarvoSmartHomeManager>();
    auto log = std::make_shared<ConnectLog>();
    // Set twice, registered once.
    manager->setDelegate(log);
    manager->setDelegate(log);
    connect();
    ASSERT_TRUE(eventually([&] { return log->connects >= 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log->connects, 1);

    // Closing reports another state, which it leaves alone.
    channel->close();
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log->connects, 1);
}

namespace {

// The topics a channel's messages came on.
class TopicLog : public JarvoSmartMQTTChannelDelegate {
public:
    bool respondsTo_mqttChannel_didReceiveMessage_topic() const override { return true; }
    void mqttChannel_didReceiveMessage_topic(JarvoSmartMQTTChannel&, JarvoSmartResponseMessageModel&,
        const std::string& topic) override
    {
        std::lock_guard guard(lock);
        topics.push_back(topic);
    }
    std::size_t count(const std::string& topic) const
    {
        std::lock_guard guard(lock);
        return std::size_t(std::count(topics.begin(), topics.end(), topic));
    }
    mutable std::mutex lock;
    std::vector<std::string> topics;
};

TEST_F(DeviceKitBrokerTest, RemovalsUnsubscribeTheirTopicsButKeepSharedOnes)
{
    auto shared = devicekit::device("dev4");
    shared->setIsShare(true);
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })),
        JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 2 }, { "name", "Cabin" } })) });
    cache->updateDeviceList({ devicekit::device("dev3"), shared }, 2);
    auto ownGroup = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 21 }, { "localKey", kGroupKey }, { "pv", 2.2 } }));
    auto sharedGroup = JarvoSmartGroupModel::fromJSON(Value::dict({ { "id", 22 }, { "localKey", kGroupKey }, { "pv", 2.2 } }));
    sharedGroup->setIsShare(true);
    cache->updateGroupList({ ownGroup, sharedGroup }, 2);
    cache->drain();
    connect();
    ASSERT_TRUE(eventually([&] { return !channel->devInfoForKey("dev4").isNil(); }));

    // A second connection hears every topic: once it has a message, the
    // broker has passed that message to the app's connection too.
    auto observer = JarvoSmartMQTTChannel::create();
    observer->setTrustedCertificatesPEM(broker.ca.certificatePem());
    observer->setHostResolver({ [](const std::string&) -> std::optional<std::string> { return "127.0.0.1"; },
        [](const std::string&) {} });
    observer->setSessionFactory([](JVMQTTClientSession::Options options, std::shared_ptr<DispatchQueue> queue) {
        return JVMosquittoClientSession::create(std::move(options), std::move(queue));
    });
    auto heard = std::make_shared<TopicLog>();
    observer->addDelegate(heard);
    observer->startConnectToHostWithMqttConfig(mqttAppConfig(broker, "iOS_test_observer"));
    ASSERT_TRUE(eventually([&] { return observer->isConnected(); }));
    Value devInfo = Value::dict({ { "localKey", kKey }, { "pv", 2.2 } });
    int acknowledged = 0;
    const std::vector<std::string> topics = { "smart/mb/in/dev2", "smart/mb/in/dev3", "smart/mb/in/dev4",
        "smart/mb/in/dev1", "m/dg/20", "m/dg/21", "m/dg/22", "m/ug/2" };
    for (const auto& topic : topics) {
        Value info = devInfo;
        info.set("gwId", topic.substr(topic.rfind('/') + 1));
        if (topic.starts_with("m/dg/"))
            info.set("localKey", kGroupKey);
        observer->subscribeToTopic(topic, topic.starts_with("m/ug/") ? Value::dict() : info, [&] { ++acknowledged; },
            nullptr);
    }
    ASSERT_TRUE(eventually([&] { return acknowledged == int(topics.size()); }));

    auto app = std::make_shared<TopicLog>();
    channel->addDelegate(app);
    cache->removeDeviceWithDevId("dev2");
    cache->removeGroupWithGroupId(20);
    cache->removeHome(2);
    cache->drain();
    NSRunLoop::runUntilIdle();
    // The broker takes the app's requests in order: this one answered, the
    // unsubscribes before it are done.
    std::optional<bool> marker;
    channel->subscribeToTopic("m/ug/999998", Value::dict(), [&] { marker = true; }, [&](const NSError&) { marker = false; });
    ASSERT_TRUE(eventually([&] { return marker.has_value(); }));

    auto& dev2 = startDevice("dev2");
    auto& dev3 = startDevice("dev3");
    auto& dev4 = startDevice("dev4");
    auto& cloudside = startDevice("cloudside");
    ASSERT_TRUE(dev2.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(dev3.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(cloudside.publishGroupChange("20", kGroupKey, 47, Value::dict({ { "dps", Value::dict({ { "1", true } }) } })));
    ASSERT_TRUE(cloudside.publishGroupChange("21", kGroupKey, 47, Value::dict({ { "dps", Value::dict({ { "1", true } }) } })));
    ASSERT_TRUE(cloudside.publishHomeChange(2, 40, "update", Value::dict({ { "id", 2 }, { "name", "Shed" } })));
    ASSERT_TRUE(eventually([&] {
        return heard->count("smart/mb/in/dev2") && heard->count("smart/mb/in/dev3") && heard->count("m/dg/21")
            && heard->count("m/ug/2");
    }));

    // Published after the removed ones reached the broker, on topics the app keeps.
    ASSERT_TRUE(dev4.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(cloudside.publishGroupChange("22", kGroupKey, 47, Value::dict({ { "dps", Value::dict({ { "1", true } }) } })));
    auto& dev1 = startDevice("dev1");
    ASSERT_TRUE(dev1.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] {
        return app->count("smart/mb/in/dev4") && app->count("m/dg/22") && app->count("smart/mb/in/dev1");
    })) << "the shared device and group of the removed home keep their topics";
    for (const char* gone : { "smart/mb/in/dev2", "smart/mb/in/dev3", "m/dg/20", "m/dg/21", "m/ug/2" })
        EXPECT_EQ(app->count(gone), 0u) << gone;

    channel->removeDelegate(app);
    observer->close();
}

} // namespace

namespace {

class TransferLog : public JarvoSmartTransferDelegate {
public:
    bool respondsTo_transfer_didUpdateConnectState() const override { return true; }
    void transfer_didUpdateConnectState(JarvoSmartSingleTransfer&, std::int64_t state) override { states.push_back(state); }
    bool respondsTo_transfer_didReciveDataWithDevId_data() const override { return true; }
    void transfer_didReciveDataWithDevId_data(JarvoSmartSingleTransfer&, const std::string& devId, const Value&) override
    {
        devIds.push_back(devId);
    }
    std::vector<std::int64_t> states;
    std::vector<std::string> devIds;
};

// A client's data channel over the broker: subscribed, it hears the device;
// unsubscribed, it does not; and the device's own reports keep decoding.
TEST_F(DeviceKitBrokerTest, ADataChannelIsHeardWhileSubscribed)
{
    connect();
    auto& dev1 = startDevice("dev1");
    auto transfer = JarvoSmartSingleTransfer::create();
    auto log = std::make_shared<TransferLog>();
    transfer->setDelegate(log);
    transfer->startConnect();
    EXPECT_EQ(log->states, std::vector<std::int64_t> { 1 }) << "the channel is up";
    EXPECT_TRUE(transfer->isConnected());

    transfer->subscribeDeviceWithDevId("dev1");
    // The broker takes subscriptions in order: this marker's answer means
    // the data channel's is in place.
    auto marker = [&] {
        std::optional<bool> answered;
        channel->subscribeToTopic("m/ug/999998", Value::dict(), [&] { answered = true; },
            [&](const NSError&) { answered = false; });
        ASSERT_TRUE(eventually([&] { return answered.has_value(); }));
    };
    marker();
    ASSERT_TRUE(dev1.publishDataChannel(Bytes { 0x0A, 0xFF }));
    ASSERT_TRUE(eventually([&] { NSRunLoop::runUntilIdle(); return log->devIds.size() == 1; }));
    EXPECT_EQ(log->devIds[0], "dev1");

    NotificationRecorder reports({ kNotificationDeviceDpsUpdate });
    transfer->unsubscribeDeviceWithDevId("dev1");
    marker();
    ASSERT_TRUE(dev1.publishDataChannel(Bytes { 0x01 }));
    // The device's report, sent after, comes after on the same connection.
    ASSERT_TRUE(dev1.publishReport(Value::dict({ { "1", true } })));
    ASSERT_TRUE(eventually([&] { return reports.count(kNotificationDeviceDpsUpdate) == 1; }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(log->devIds.size(), 1u) << "nothing is heard once unsubscribed";
    EXPECT_EQ(dpsOf("dev1")["1"], Value(true)) << "the device's own reports still decode";
}

} // namespace
