// The device's own Wi-Fi signal, asked over MQTT of a simulated device on
// a test broker: its answer, the 2 s wait on the platform clock when it
// stays silent, and answers of other devices left alone.

#include <gtest/gtest.h>

#include "features/ota/general/JVOTAGeneralRequest.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

// Drives the signal request through a real MQTT round trip: an in-process broker, the app's
// channel and two simulated devices, dev1 and dev2. The fixture connects all of them before a test
// starts, and ask() gathers whatever the request calls back into one shared record. Callbacks
// arrive through the run loop, so tests pump it before they count calls. A negative check means
// something only after such a pump.
constexpr const char* kSignalKey = "0123456789abcdef";

class OTAGeneralSignalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JarvoSmartCore::setAppKey_imageData("appkey", "appsecret", Bytes());
        devicekit::resetKit();
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, cache);
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 1 }, { "name", "Home" } })) });
        cache->updateDeviceList({ devicekit::device("dev1"), devicekit::device("dev2") }, 1);
        JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "session-1" }, { "uid", "u1" } }), 0);
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_test_signal", "dev2"));
        for (const char* id : { "dev1", "dev2" }) {
            sims.push_back(devicekit::simulatedDevice(broker, id, kSignalKey, Value::dict()));
            ASSERT_TRUE(sims.back()->start());
            ASSERT_TRUE(eventually([&] { return sims.back()->isReady(); }));
        }
        request = std::make_shared<JVOTAGeneralRequest>();
    }

    // The home cache, the kit channel and the signed-in user are process-wide, so what SetUp put
    // there is reset for the next test.
    void TearDown() override
    {
        request.reset();
        sims.clear();
        channel->close();
        jvSetDeviceKitChannel(nullptr);
        JarvoUser::clearUserInfo();
        devicekit::resetKit();
    }

    // Both callbacks raise the same counter, so a second answer, or an answer followed by an
    // error, shows as 2. The optionals tell "never called" from a signal of 0.
    struct Got {
        int calls { 0 };
        std::optional<std::int64_t> signal;
        std::optional<NSError> error;
    };

    // The callbacks share ownership of the record, so one that arrives after the test body has
    // returned still writes to live memory.
    std::shared_ptr<Got> ask(const std::string& devId)
    {
        auto got = std::make_shared<Got>();
        request->getRSSIWithDevice(devId, [got](std::int64_t s) { got->calls++; got->signal = s; },
            [got](const NSError& e) { got->calls++; got->error = e; });
        return got;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::shared_ptr<JVHomeCacheService> cache = JVHomeCacheService::sharedInstance();
    std::vector<std::unique_ptr<DeviceSimMqttDevice>> sims;
    std::shared_ptr<JVOTAGeneralRequest> request;
};

TEST_F(OTAGeneralSignalTest, TheDeviceAnswersItsSignal)
{
    sims[0]->setSignal(-67);
    auto got = ask("dev1");
    ASSERT_TRUE(eventually([&] { return got->calls > 0; }));
    // One more pump gives a duplicate callback the chance to show before the count is checked.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(got->calls, 1);
    EXPECT_EQ(got->signal, std::optional<std::int64_t>(-67));
    auto commands = sims[0]->commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().protocol, 22);
    EXPECT_EQ(commands.back().body["reqType"], Value("sigQry"));
}

TEST_F(OTAGeneralSignalTest, ASilentDeviceCountsAsNoSignalAfterTwoSeconds)
{
    // Installed after SetUp, so connecting ran on the ordinary clock; starting from the current
    // wall time keeps time from jumping.
    auto clock = ManualClock::install(Clock::current().wallNow());
    sims[0]->setSignal(std::nullopt);
    // The other device speaking up is not the answer.
    auto got = ask("dev1");
    ASSERT_TRUE(eventually([&] { return !sims[0]->commands().empty(); }));
    // The wait starts once the question is acknowledged, which may come after
    // the device has it; the broker acknowledges a later message after it.
    auto acked = std::make_shared<bool>(false);
    channel->publishMessage(Bytes { 0x01 }, "m/test/ack-order", [acked] { *acked = true; }, nullptr);
    ASSERT_TRUE(eventually([&] { return *acked; }));
    NSRunLoop::runUntilIdle();
    // Sent while dev1's question is open: if it were taken as the answer, calls would already be 1
    // at the 1.5 s check.
    ASSERT_TRUE(sims[1]->publishSignal(-40));
    clock->advance(1.5);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(got->calls, 0) << "still waiting at 1.5 s";
    // Past the two seconds on the clock, one look.
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(got->calls, 1);
    EXPECT_EQ(got->signal, std::optional<std::int64_t>(JVOTAGeneralRequest::kNoSignal));
    clock->advance(5.0);
    ASSERT_TRUE(sims[0]->publishSignal(-60));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(got->calls, 1) << "a late answer changes nothing";
}

TEST_F(OTAGeneralSignalTest, AnUnknownDeviceFailsAtOnce)
{
    auto got = ask("no-such-device");
    // No pump here: the failure callback has to run before the request call returns.
    EXPECT_EQ(got->calls, 1);
    EXPECT_TRUE(got->error);
}

} // namespace
