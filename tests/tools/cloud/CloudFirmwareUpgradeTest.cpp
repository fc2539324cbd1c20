// A firmware upgrade the local cloud orders from the simulated lamp: the
// lamp fetches the file from the cloud's storage and checks its size and
// digest, then plays the install (progress, state), and the
// cloud's module ends as the lamp's reports say: done at the version the
// lamp names (also in its device record),
// failed at 40 %, failed when the lamp drops offline or refuses a file
// that is not the order's, or failed on the cloud's clock when the lamp
// stays silent. Never success without the lamp's word.

#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudHomeStore.h"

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

        // The orders of the cases before are still in the lamp's list: this
        // case's is the one after them.
        auto orders = [&] {
            std::vector<DeviceSimMqttDevice::Command> found;
            for (const auto& command : lamp->commands())
                if (command.protocol == CloudFirmwareCalls::kUpgradeOrderProtocol)
                    found.push_back(command);
            return found;
        };
        const std::size_t ordersBefore = orders().size();
        auto reply = confirm();
        ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        ASSERT_TRUE(eventually([&] { return orders().size() > ordersBefore; }));
        auto order = orders().back();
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
    CloudHomeStore homes(cloud.store());
    EXPECT_EQ(homes.deviceJSON(*cloud.store().device(kUpgradeLamp))["moduleMap"]["wifi"]["verSw"], Value("1.1.0"))
        << "the device list names the version the lamp runs";
    EXPECT_EQ(confirm().envelope["errorCode"], Value("NO_UPGRADE")) << "nothing newer is left";
}

TEST_F(CloudFirmwareUpgradeTest, AFileThatIsNotTheOrdersIsRefusedAndTheUpgradeFails)
{
    lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { "succeed", 40 });
    std::string url = module()["url"].stringValue();
    auto at = url.find("/storage/");
    ASSERT_NE(at, std::string::npos) << url;
    // Same size, other bytes: only the digest tells.
    Bytes tampered(std::stoul(module()["fileSize"].stringValue()), 0x5a);
    ASSERT_TRUE(cloud.store().putObject(url.substr(at + 9), tampered, "application/octet-stream", cloud.now()));

    auto reply = confirm();
    ASSERT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
    ASSERT_TRUE(eventually([&] { return module()["outcome"].stringValue() == "failure"; })) << module().toJSON();
    EXPECT_EQ(module()["upgradeStatus"].intValue(), 1) << "offered again";
    EXPECT_EQ(module()["currentVersion"], Value("1.0.0"));
    EXPECT_EQ(lamp->firmwareVersion(0), "") << "nothing was installed";
}

TEST_F(CloudFirmwareUpgradeTest, TheDeviceNamesTheVersionItRuns)
{
    struct Case {
        const char* what;
        Value report;
        const char* current;
        std::int64_t status;
    };
    const Case cases[] = {
        { "an older install leaves the offer open", Value::dict({ { "status", 3 }, { "version", "1.0.5" } }), "1.0.5", 1 },
        { "a device naming no version runs the offered one", Value::dict({ { "status", 3 } }), "1.1.0", 0 },
    };
    lamp->setUpgradePlay(DeviceSimProfile::UpgradePlay { "silent", 0 });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (module()["upgradeStatus"].intValue() != 1) {
            Value offer = module();
            offer.set("currentVersion", "1.0.0");
            offer.set("upgradeStatus", 1);
            cloud.firmware().offerFirmware(kUpgradeLamp, Value::array({ offer }));
        }
        ASSERT_TRUE(confirm().envelope["success"].boolValue());
        Value report = c.report;
        report.set("firmwareType", 0);
        cloud.firmware().hearDevice(kUpgradeLamp, 9, report);
        EXPECT_EQ(module()["outcome"], Value("success"));
        EXPECT_EQ(module()["currentVersion"], Value(c.current));
        EXPECT_EQ(module()["upgradeStatus"].intValue(), c.status);
        CloudHomeStore homes(cloud.store());
        EXPECT_EQ(homes.deviceJSON(*cloud.store().device(kUpgradeLamp))["moduleMap"]["wifi"]["verSw"], Value(c.current));
    }
}
