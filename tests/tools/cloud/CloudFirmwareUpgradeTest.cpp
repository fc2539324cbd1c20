// A firmware upgrade the local cloud orders from the simulated lamp: the
// lamp fetches nothing but plays the install (progress, state), and the
// cloud's module ends as the lamp's reports say: done at the new version,
// failed at 40 %, failed when the lamp drops offline, or failed on the
// cloud's clock when the lamp stays silent. Never success without the
// lamp's word.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"

namespace {

constexpr const char* kUpgradeLamp = "demo-lamp-0001";

class CloudFirmwareUpgradeTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        clock = ManualClock::install(Clock::current().wallNow());
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        login();
        lamp = startDevice(kUpgradeLamp, access().deviceLogin(kUpgradeLamp));
        ASSERT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
    }

    void TearDown() override
    {
        lamp.reset();
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
        clock.reset();
    }

    Value module() { return cloud.firmware().modulesOf(kUpgradeLamp)[0]; }

    CloudTestReply confirm()
    {
        CloudTestRequest request = client->make("jarvo.m.device.upgrade.confirm", "3.0",
            Value::dict({ { "type", 0 }, { "devId", kUpgradeLamp } }));
        request.common.set("ctId", "5d41402abc4b2a76b9719d911017c592");
        request.common.set("bizDM", "device_ota");
        return client->send(request);
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<DeviceSimBroker> broker;
    std::unique_ptr<DeviceSimMqttDevice> lamp;
};

} // namespace

TEST_F(CloudFirmwareUpgradeTest, EachUpgradeEndsAsTheLampSaysOrTimesOut)
{
    struct Case {
        const char* mode;
        const char* outcome;
        std::int64_t status;
        const char* version;
        bool needsTheClock;
    };
    const Case cases[] = {
        { "fail", "failure", 1, "1.0.0", false },
        { "offline", "offline", 1, "1.0.0", false },
        { "silent", "timeout", 1, "1.0.0", true },
        { "succeed", "success", 0, "1.1.0", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Back online and offered again after the last case.
        ASSERT_TRUE(lamp->publishReport(Value::dict({ { "1", true } })));
        auto device = *cloud.store().device(kUpgradeLamp);
        device.online = true;
        ASSERT_TRUE(cloud.store().putDevice(device));
        lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { c.mode, 40 });
        ASSERT_EQ(module()["upgradeStatus"].intValue(), 1);

        auto reply = confirm();
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        ASSERT_TRUE(eventually([&] {
            for (const auto& command : lamp->commands())
                if (command.protocol == CloudFirmwareCalls::kUpgradeOrderProtocol)
                    return true;
            return false;
        }));
        auto order = lamp->commands().back();
        EXPECT_EQ(order.body["version"], Value("1.1.0"));
        EXPECT_EQ(order.body["md5"], module()["md5"]);
        if (c.needsTheClock) {
            clock->advance(CloudFirmwareCalls::kUpgradeTimeout - 1);
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(module()["upgradeStatus"].intValue(), 2) << "still under way just before the time-out";
            clock->advance(2);
        }
        ASSERT_TRUE(eventually([&] { return module()["outcome"].stringValue() == c.outcome; }))
            << module().toJSON();
        EXPECT_EQ(module()["upgradeStatus"].intValue(), c.status);
        EXPECT_EQ(module()["currentVersion"], Value(c.version));
    }
    EXPECT_EQ(lamp->firmwareVersion(0), "1.1.0");
    EXPECT_EQ(module()["progress"].intValue(), 100);
    EXPECT_EQ(confirm().envelope["errorCode"], Value("NO_UPGRADE")) << "nothing newer is left";
}
