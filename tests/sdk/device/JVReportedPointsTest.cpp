// A copy of a device from the cloud, asked for before the device reported
// to the app, lands after that report: the reported points stay, the rest
// of the copy is taken. The device reports over the broker, as a real one
// does; the cloud holds its answer until the report is in.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tools/cloud/CloudFault.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

class JVReportedPointsTest : public DeviceCloudFixture {
protected:
    void SetUp() override
    {
        DeviceCloudFixture::SetUp();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_reportedpoints", kPlug));
        plug = devicekit::simulatedDevice(broker, kPlug, kKey, Value::dict({ { "1", false }, { "2", 100 } }));
        ASSERT_TRUE(plug->start());
        ASSERT_TRUE(eventually([&] { return plug->isReady(); }));
    }

    void TearDown() override
    {
        plug.reset();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        DeviceCloudFixture::TearDown();
    }

    // The plug reports `dps` over the broker; returns once the kit took it.
    void report(const Value& dps)
    {
        devicekit::NotificationRecorder heard({ kNotificationDeviceDpsUpdate });
        ASSERT_TRUE(plug->publishReport(dps));
        ASSERT_TRUE(eventually([&] { return heard.count(kNotificationDeviceDpsUpdate) == 1; })) << dps.toJSON();
    }

    // The cloud's own record of the plug moves on without the app hearing it.
    void changeInTheCloud(const Value& dps)
    {
        CloudDevice record = cloudDevice(kPlug);
        record.dps = dps;
        ASSERT_TRUE(cloud->store().putDevice(record));
    }

    // The two answers that carry a copy of a device (the plug by default).
    struct Load {
        const char* what;
        const char* api;
        std::function<void(std::function<void()>, std::function<void(const NSError&)>)> start;
    };
    std::vector<Load> loads(std::string devId = kPlug) const
    {
        std::int64_t home = homeId;
        return {
            { "the home's detail", "jarvo.m.api.batch.invoke",
                [home](auto done, auto failed) {
                    JarvoSmartHome::homeWithHomeId(home)->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
                } },
            { "the device's record", "jarvo.m.device.get",
                [home, devId](auto done, auto failed) {
                    JarvoSmartDevice::syncDeviceInfoWithDevId(devId, home, done, failed);
                } },
        };
    }

    // The cloud holds `load`'s answer while `between` runs, then lets it
    // land; true once it landed as a success.
    void loadAround(const Load& load, const std::function<void()>& between)
    {
        cloud->injectFault(CloudFault::make(load.api, CloudFault::Kind::Hold));
        auto answers = std::make_shared<Answer>();
        load.start([answers] { answers->successes++; }, [answers](const NSError& e) {
            answers->failures++;
            answers->error = e;
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 20.0));
        between();
        cloud->releaseHeld();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers->calls() > 0; }, 20.0));
        cache->drain();
        NSRunLoop::runUntilIdle();
        ASSERT_EQ(answers->successes, 1) << (answers->error ? answers->error->message() : "");
    }

    // The plug's last word to the app alone; returns once the kit took it.
    void sayOnline(bool online)
    {
        devicekit::NotificationRecorder heard({ kNotificationGatewayInfoUpdate });
        ASSERT_TRUE(plug->publishOnline(online));
        ASSERT_TRUE(eventually([&] { return heard.count(kNotificationGatewayInfoUpdate) == 1; }));
    }

    // The plug, as the node's gateway, lists the node online or offline to
    // the app alone; returns once the kit took it.
    void listNode(bool online)
    {
        devicekit::NotificationRecorder heard({ kNotificationGatewayInfoUpdate });
        Value listed = Value::array({ kNodeId });
        ASSERT_TRUE(plug->publishProtocolMessage(25, Value::dict({ { "devId", kPlug },
            { "online", online ? listed : Value::array() }, { "offline", online ? Value::array() : listed } })));
        ASSERT_TRUE(eventually([&] {
            const auto* event = heard.last(kNotificationGatewayInfoUpdate);
            return event && event->payload["gwId"] == Value(kNode);
        }));
    }

    // The plug becomes a kind-6 gateway (capability bit 11) with its own
    // Wi-Fi module (bit 0), in the cloud and in the cache.
    void makePlugAWifiGateway()
    {
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(kPlug,
            Value::dict({ { "capability", (1 << 11) | 1 }, { "pcc", "0101" } })));
        sync(kPlug);
        cache->drain();
        auto held = cache->getDeviceInfoWithDevId(kPlug);
        ASSERT_TRUE(held && held->deviceType() == 6 && held->capabilityIsSupport(0));
    }

    static constexpr const char* kNode = "node-1";
    static constexpr const char* kNodeId = "a1";
    MqttTestBroker broker;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimMqttDevice> plug;
};

} // namespace

TEST_F(JVReportedPointsTest, ACopyAskedForBeforeAReportKeepsTheReportedPoints)
{
    int round = 0;
    for (const Load& load : loads()) {
        for (bool reportFirst : { false, true }) {
            SCOPED_TRACE(std::string(load.what) + (reportFirst ? ", the report before the ask" : ", the report after"));
            // The cloud says on; the plug says off to the app alone.
            const int power = 300 + ++round;
            changeInTheCloud(Value::dict({ { "1", true }, { "2", power } }));
            if (reportFirst)
                report(Value::dict({ { "1", false } }));
            ASSERT_NO_FATAL_FAILURE(loadAround(load, [&] {
                if (!reportFirst)
                    report(Value::dict({ { "1", false } }));
            }));
            Value held = cache->getDeviceInfoWithDevId(kPlug)->dps();
            // Heard before the ask, a report is what the cloud's copy
            // already stands on; heard after, it is newer than the copy.
            EXPECT_EQ(held["1"], Value(reportFirst)) << held.toJSON();
            EXPECT_EQ(held["2"], Value(power)) << "a point the plug did not report is the cloud's";
        }
    }
}

// The same for an online word: pushed while an answer the cloud made before
// it is still on its way, the word stays; heard before the ask, the cloud's
// copy stands. A device's own word holds for its Wi-Fi module too, where it
// has one; a gateway's list speaks for the node's record alone.
TEST_F(JVReportedPointsTest, ACopyAskedForBeforeAnOnlineWordKeepsThatWord)
{
    addCloudDevice(kNode, "plug.p", true, Value::dict({ { "nodeId", kNodeId }, { "parentId", kPlug } }));
    sync(kNode);
    struct Word {
        const char* what;
        const char* devId;
        std::function<void(bool)> say;
        std::function<void()> prepare;
        bool moduleFollows;
    };
    // The gateway's own road last: it leaves the plug a kind-6 gateway.
    const Word words[] = {
        { "the plug's own word", kPlug, [&](bool online) { sayOnline(online); }, [] {}, false },
        { "the plug's list of its nodes", kNode, [&](bool online) { listNode(online); }, [] {}, false },
        { "a Wi-Fi gateway's own word", kPlug, [&](bool online) { sayOnline(online); },
            [&] { makePlugAWifiGateway(); }, true },
    };
    for (const Word& word : words) {
        ASSERT_NO_FATAL_FAILURE(word.prepare());
        for (const Load& load : loads(word.devId)) {
            for (bool wordFirst : { false, true }) {
                SCOPED_TRACE(std::string(word.what) + ", " + load.what
                    + (wordFirst ? ", the word before the ask" : ", the word after"));
                CloudDevice record = cloudDevice(word.devId);
                record.online = true;
                ASSERT_TRUE(cloud->store().putDevice(record));
                ASSERT_NO_FATAL_FAILURE(word.say(true));
                if (wordFirst) {
                    ASSERT_NO_FATAL_FAILURE(word.say(false));
                }
                ASSERT_NO_FATAL_FAILURE(loadAround(load, [&] {
                    if (!wordFirst)
                        word.say(false);
                }));
                auto held = cache->getDeviceInfoWithDevId(word.devId);
                ASSERT_TRUE(held);
                EXPECT_EQ(held->storedOnline(), wordFirst);
                // The cloud's copy carries the module online; only a kept
                // word of the device's own takes it off.
                EXPECT_EQ(held->wifiModuleOnline(), word.moduleFollows ? wordFirst : true);
            }
        }
    }
}
