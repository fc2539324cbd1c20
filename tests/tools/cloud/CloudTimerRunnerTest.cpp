// The cloud runs the timers it keeps, on its clock: a due timer commands
// the simulated lamp through the cloud's broker client, a one-off timer
// rests after it ran, and an offline lamp is not commanded.

#include "platform/foundation/NSDateFormatter.h"
#include "tests/tools/cloud/CloudBrokerTestFixture.h"
#include "tools/cloud/CloudFirmwareCalls.h"
#include "tools/cloud/CloudLinkageTimerCalls.h"
#include "tools/cloud/CloudTimerCalls.h"
#include "tools/cloud/CloudTimerRunner.h"

namespace {

constexpr const char* kRunnerKLamp = "demo-lamp-0001";
constexpr const char* kRunnerKZone = "America/New_York";

class CloudTimerRunnerTest : public CloudBrokerTestFixture {
protected:
    void SetUp() override
    {
        // The manual clock starts at the real time, so the broker's
        // certificates are as valid on it as in the TLS libraries.
        clock = ManualClock::install(Clock::current().wallNow());
        CloudBrokerTestFixture::SetUp();
        broker = startBroker();
        ASSERT_TRUE(eventually([&] { return cloud.publisher()->isConnected(); })) << broker->log();
        login();
        // The demo lamp comes with two timers and a firmware offer; its
        // timers would run at their hours, so they go.
        EXPECT_EQ(kept().timersOf(kRunnerKLamp, "device").size(), 2u);
        Value modules = cloud.firmware().modulesOf(kRunnerKLamp);
        ASSERT_EQ(modules.arrayValue().size(), 1u);
        EXPECT_EQ(modules[0]["upgradeStatus"].intValue(), 1);
        kept().removeTimersOf(kRunnerKLamp, "device");
    }

    void TearDown() override
    {
        cloud.stop();
        CloudBrokerTestFixture::TearDown();
        clock.reset();
    }

    CloudLinkageTimerCalls& kept() { return cloud.timers().linkage(); }

    // "HH:mm" in the demo home's zone, `seconds` from the cloud's now.
    std::string localTimeIn(double seconds)
    {
        NSDateFormatter f;
        f.setDateFormat("HH:mm");
        f.setTimeZone(*NSTimeZone::timeZoneWithName(kRunnerKZone));
        return f.stringFromDate(NSDate::dateWithTimeIntervalSince1970(cloud.now() + seconds));
    }

    Value add(const std::string& time, const std::string& loops, const Value& dps)
    {
        auto reply = client->call("jarvo.m.timer.add", "2.0",
            Value::dict({ { "time", time }, { "loops", loops }, { "status", "1" }, { "bizId", kRunnerKLamp },
                { "actionType", "device" }, { "instruct", Value::dict({ { "devId", kRunnerKLamp }, { "dps", dps } }) },
                { "timeZone", "-05:00" }, { "timezoneId", kRunnerKZone }, { "isAppPush", false }, { "aliasName", "" },
                { "options", "" }, { "bizType", 0 } }));
        EXPECT_TRUE(reply.envelope["success"].boolValue()) << reply.envelope.toJSON();
        return reply.envelope["result"];
    }

    // Moves the clock a second at a time, each tick ending (its commands
    // answered) before the next, until `done` holds or `seconds` passed.
    bool advanceUntil(const std::function<bool()>& done, int seconds)
    {
        auto& runner = kept().runner();
        for (int i = 0; i < seconds && !done(); ++i) {
            std::size_t ticks = runner.tickCount();
            clock->advance(1.0);
            if (!eventually([&] { return runner.tickCount() > ticks; }))
                return false;
        }
        return done();
    }

    std::unique_ptr<DeviceSimMqttDevice> startLamp()
    {
        auto lamp = startDevice(kRunnerKLamp, access().deviceLogin(kRunnerKLamp));
        EXPECT_TRUE(eventually([&] { return lamp->isReady(); })) << broker->log();
        return lamp;
    }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<DeviceSimBroker> broker;
};

} // namespace

TEST_F(CloudTimerRunnerTest, DueTimersSwitchTheLampAndAOneOffTimerRests)
{
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    ASSERT_TRUE(cloud.store().device(kRunnerKLamp)->dps["1"].boolValue()) << "the demo lamp starts on";
    std::int64_t once = add(localTimeIn(120), "0000000", Value::dict({ { "1", false } }))["id"].intValue();
    add(localTimeIn(300), "1111111", Value::dict({ { "1", true } }));

    ASSERT_TRUE(advanceUntil([&] { return kept().runLog().size() == 1; }, 200));
    EXPECT_FALSE(lamp->dps()["1"].boolValue()) << "the one-off timer switched the lamp off";
    EXPECT_FALSE(cloud.store().device(kRunnerKLamp)->dps["1"].boolValue()) << "the cloud keeps the lamp's report";
    auto log = kept().runLog();
    EXPECT_EQ(log[0]["id"].intValue(), once);
    EXPECT_EQ(log[0]["outcome"], Value("ok"));
    auto commands = lamp->commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].body["dps"], Value::dict({ { "1", false } }));
    for (const auto& timer : kept().timersOf(kRunnerKLamp, "device"))
        if (timer["id"].intValue() == once)
            EXPECT_FALSE(timer["status"].boolValue()) << "a one-off timer rests once it ran";

    ASSERT_TRUE(advanceUntil([&] { return kept().runLog().size() == 2; }, 200));
    EXPECT_TRUE(lamp->dps()["1"].boolValue()) << "the daily timer switched it on again";
    // Nothing runs twice within the day.
    EXPECT_FALSE(advanceUntil([] { return false; }, 120));
    EXPECT_EQ(kept().runLog().size(), 2u);
    EXPECT_EQ(lamp->commands().size(), 2u);
}

TEST_F(CloudTimerRunnerTest, AnOfflineLampIsNotCommanded)
{
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    add(localTimeIn(120), "1111111", Value::dict({ { "1", false } }));
    auto device = *cloud.store().device(kRunnerKLamp);
    device.online = false;
    ASSERT_TRUE(cloud.store().putDevice(device));

    ASSERT_TRUE(advanceUntil([&] { return kept().runLog().size() == 1; }, 200));
    EXPECT_EQ(kept().runLog()[0]["outcome"], Value("GW_OFFLINE"));
    EXPECT_TRUE(lamp->commands().empty());
    EXPECT_FALSE(lamp->dps().contains("1"));
}
