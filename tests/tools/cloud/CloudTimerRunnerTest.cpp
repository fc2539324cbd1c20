// The cloud runs the timers it keeps, on its clock: a due timer commands
// the simulated lamp through the cloud's broker client, a one-off timer
// rests after it ran, an offline lamp is not commanded, and the category
// timers run too while their category is on, thirty to a category.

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

    Value add(const std::string& time, const std::string& loops, const Value& dps, const std::string& devId = kRunnerKLamp)
    {
        auto reply = client->call("jarvo.m.timer.add", "2.0",
            Value::dict({ { "time", time }, { "loops", loops }, { "status", "1" }, { "bizId", devId },
                { "actionType", "device" }, { "instruct", Value::dict({ { "devId", devId }, { "dps", dps } }) },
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
        if (timer["id"].intValue() == once) {
            EXPECT_FALSE(timer["status"].boolValue()) << "a one-off timer rests once it ran";
        }

    ASSERT_TRUE(advanceUntil([&] { return kept().runLog().size() == 2; }, 200));
    EXPECT_TRUE(lamp->dps()["1"].boolValue()) << "the daily timer switched it on again";
    // Nothing runs twice within the day.
    EXPECT_FALSE(advanceUntil([] { return false; }, 120));
    EXPECT_EQ(kept().runLog().size(), 2u);
    EXPECT_EQ(lamp->commands().size(), 2u);
}

// A device that is online in the cloud but never answers must not hold
// back the lamp whose timer falls due in the same minute.
TEST_F(CloudTimerRunnerTest, ASilentDeviceDoesNotHoldBackTheOthersTimers)
{
    constexpr const char* kSilentPlug = "demo-plug-0001";
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    kept().removeTimersOf(kSilentPlug, "device");
    auto plug = *cloud.store().device(kSilentPlug);
    plug.online = true;
    ASSERT_TRUE(cloud.store().putDevice(plug));
    // The plug's timer is older, so it comes first in the look.
    std::string minute = localTimeIn(120);
    add(minute, "1111111", Value::dict({ { "1", true } }), kSilentPlug);
    add(minute, "1111111", Value::dict({ { "1", false } }));

    auto outcomeOf = [&](const std::string& devId) -> std::optional<Value> {
        for (const auto& entry : kept().runLog())
            if (entry["devId"].stringValue() == devId)
                return entry["outcome"];
        return std::nullopt;
    };
    // A second at a time; a look that still waits for a device is not
    // waited for.
    auto stepUntil = [&](const std::function<bool()>& done, int seconds) {
        auto& runner = kept().runner();
        for (int i = 0; i < seconds && !done(); ++i) {
            std::size_t ticks = runner.tickCount();
            clock->advance(1.0);
            if (!eventually([&] { return runner.tickCount() > ticks || done(); }))
                return false;
        }
        // What fell due on the clock is recorded by a worker in real time.
        return eventually(done);
    };
    ASSERT_TRUE(stepUntil([&] { return outcomeOf(kRunnerKLamp).has_value(); }, 200));
    EXPECT_EQ(outcomeOf(kRunnerKLamp), Value("ok"));
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
    EXPECT_FALSE(outcomeOf(kSilentPlug).has_value()) << "the plug is still waited for";
    // Its time-out counts from when its command went out, on a worker that
    // can start late on a busy machine: the clock moves on once it waits.
    ASSERT_TRUE(eventually([&] { return cloud.publisher()->waitingCommandCount() > 0; }));

    ASSERT_TRUE(stepUntil([&] { return outcomeOf(kSilentPlug).has_value(); }, 20));
    EXPECT_EQ(outcomeOf(kSilentPlug), Value("DEVICE_NO_RESPONSE"));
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

// A held cloud (kalvorcloud --hold-timers) keeps and lists its timers but
// runs none, however far its clock goes.
TEST_F(CloudTimerRunnerTest, AHeldRunnerKeepsTheTimersAndRunsNone)
{
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    kept().runner().stop();
    add(localTimeIn(60), "1111111", Value::dict({ { "1", false } }));
    for (int second = 0; second < 120; ++second) {
        clock->advance(1.0);
        kept().runner().tickNow();
    }
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(kept().runLog().empty());
    EXPECT_TRUE(lamp->commands().empty());
    EXPECT_EQ(kept().timersOf(kRunnerKLamp, "device").size(), 1u) << "the timer is still kept";
}

TEST_F(CloudTimerRunnerTest, CategoryTimersRunWhileTheirCategoryIsOnAndHoldThirty)
{
    auto lamp = startLamp();
    ASSERT_TRUE(lamp);
    auto addInCategory = [&](const std::string& category, const std::string& time, const std::string& loops,
                             const Value& dps) {
        return client->call("jarvo.m.timer.group.add", "4.0",
            Value::dict({ { "category", category }, { "bizId", kRunnerKLamp }, { "loops", loops },
                { "timeZone", kRunnerKZone }, { "instruct", Value::array({ Value::dict({ { "time", time }, { "dps", dps } }) }) },
                { "actionType", "device" }, { "aliasName", "" }, { "isAppPush", false }, { "bizType", 0 },
                { "options", "" } }));
    };
    auto groupsOf = [&](const std::string& category) {
        auto reply = client->call("jarvo.m.timer.group.list", "2.0",
            Value::dict({ { "category", category }, { "bizId", kRunnerKLamp }, { "type", "device" } }));
        return reply.envelope["result"]["groups"];
    };

    auto once = addInCategory("schedule", localTimeIn(120), "0000000", Value::dict({ { "1", false } }));
    ASSERT_TRUE(once.envelope["success"].boolValue()) << once.envelope.toJSON();
    Value stored = groupsOf("schedule")[0]["timers"][0];
    EXPECT_EQ(stored["date"].stringValue().size(), 8u) << "a one-off timer is dated: " << stored.toJSON();

    ASSERT_TRUE(advanceUntil([&] { return kept().runLog().size() == 1; }, 200));
    EXPECT_FALSE(lamp->dps()["1"].boolValue()) << "the category timer switched the lamp off";
    EXPECT_EQ(kept().runLog()[0]["outcome"], Value("ok"));
    EXPECT_FALSE(groupsOf("schedule")[0]["timers"][0]["status"].boolValue()) << "a one-off timer rests once it ran";

    // A category switched off runs none of its timers.
    ASSERT_TRUE(addInCategory("schedule", localTimeIn(120), "1111111", Value::dict({ { "1", true } })).envelope["success"].boolValue());
    auto off = client->call("jarvo.m.timer.category.status.update", "1.0",
        Value::dict({ { "category", "schedule" }, { "devId", kRunnerKLamp }, { "status", 0 } }));
    ASSERT_TRUE(off.envelope["success"].boolValue());
    EXPECT_FALSE(advanceUntil([&] { return kept().runLog().size() > 1; }, 200));
    EXPECT_FALSE(lamp->dps()["1"].boolValue());
    EXPECT_EQ(lamp->commands().size(), 1u);

    // A category holds 30; another category of the lamp has room of its own.
    for (int i = 2; i < 30; ++i)
        ASSERT_TRUE(addInCategory("schedule", "03:00", "1111111", Value::dict({ { "1", true } })).envelope["success"].boolValue()) << i;
    auto over = addInCategory("schedule", "03:00", "1111111", Value::dict({ { "1", true } }));
    EXPECT_FALSE(over.envelope["success"].boolValue());
    EXPECT_EQ(over.envelope["errorCode"], Value("TIMER_LIMIT"));
    EXPECT_EQ(groupsOf("schedule").count(), 30u);
    EXPECT_TRUE(addInCategory("wake", "03:00", "1111111", Value::dict({ { "1", true } })).envelope["success"].boolValue());
}
