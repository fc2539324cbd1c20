// A copy of a device from the cloud, asked for before the device reported
// to the app, lands after that report: the reported points stay, the rest
// of the copy is taken. The device reports over the broker, as a real one
// does; the cloud holds its answer until the report is in.

#include "tests/sdk/device/DeviceCloudFixture.h"

#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tools/cloud/CloudFault.h"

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

    // The two answers that carry a copy of the plug.
    struct Load {
        const char* what;
        const char* api;
        std::function<void(std::function<void()>, std::function<void(const NSError&)>)> start;
    };
    std::vector<Load> loads() const
    {
        std::int64_t home = homeId;
        return {
            { "the home's detail", "jarvo.m.api.batch.invoke",
                [home](auto done, auto failed) {
                    JarvoSmartHome::homeWithHomeId(home)->getHomeDetailWithSuccess([done](const auto&) { done(); }, failed);
                } },
            { "the device's record", "jarvo.m.device.get",
                [home](auto done, auto failed) { JarvoSmartDevice::syncDeviceInfoWithDevId(kPlug, home, done, failed); } },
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

// The same for the plug's online word: pushed while an answer the cloud
// made before it is still on its way, the word stays; heard before the
// ask, the cloud's copy stands.
TEST_F(JVReportedPointsTest, ACopyAskedForBeforeAnOnlineWordKeepsThatWord)
{
    for (const Load& load : loads()) {
        for (bool wordFirst : { false, true }) {
            SCOPED_TRACE(std::string(load.what) + (wordFirst ? ", the word before the ask" : ", the word after"));
            CloudDevice record = cloudDevice(kPlug);
            record.online = true;
            ASSERT_TRUE(cloud->store().putDevice(record));
            ASSERT_NO_FATAL_FAILURE(sayOnline(true));
            if (wordFirst) {
                ASSERT_NO_FATAL_FAILURE(sayOnline(false));
            }
            ASSERT_NO_FATAL_FAILURE(loadAround(load, [&] {
                if (!wordFirst)
                    sayOnline(false);
            }));
            auto held = cache->getDeviceInfoWithDevId(kPlug);
            ASSERT_TRUE(held);
            EXPECT_EQ(held->isOnline(), wordFirst);
        }
    }
}
