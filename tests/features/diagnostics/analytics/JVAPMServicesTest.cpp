// The timed-event and error-log services between their callers and the
// core: the SDK's timed-event posts and the error notice become records in
// the store while the core runs, the services' own calls do the same, and
// nothing is kept once the core has stopped or without an identifier.

#include "features/diagnostics/analytics/JarvoSmartAPMLogServices.h"
#include "features/diagnostics/analytics/JarvoSmartAPMTrack.h"
#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"

#include "tests/features/diagnostics/analytics/APMFixture.h"

namespace {

class JVAPMServicesTest : public APMFixture {
protected:
    void SetUp() override
    {
        APMFixture::SetUp();
        startWithStub();
    }

    // The main queue's posts reach the services, then the core stores.
    void deliver()
    {
        NSRunLoop::runUntilIdle();
        settle();
    }

    void stopCore()
    {
        auto thread = JVAPM::APMThread();
        JVAPM::stop();
        thread->sync([] {});
    }

    static void timedStep(const char* step, const Value& attributes, const Value& infos, const Value& identifier)
    {
        JVSDKLogUtils::jvsdk_eventWithType_attribute_infos_trackType_identifier("pair.ez", attributes, infos, step, identifier);
    }
};

} // namespace

TEST_F(JVAPMServicesTest, TheSdksTimedEventPostsBecomeOneRecord)
{
    clock->advance(1.0);
    timedStep("begin", Value::dict({ { "mode", "ez" } }), Value(), "t-sdk");
    clock->advance(1.0);
    timedStep("track", Value::dict({ { "step", 1 } }), Value::dict({ { "d", 1 } }), "t-sdk");
    clock->advance(1.0);
    timedStep("end", Value::dict({ { "ok", true } }), Value(), "t-sdk");
    deliver();

    auto rows = store()->all(Table::Origin);
    ASSERT_EQ(rows.size(), 1u) << testing::PrintToString(stored(Table::Origin));
    EXPECT_EQ(rows[0].event, "pair.ez");
    EXPECT_EQ(rows[0].eventID, "t-sdk");
    EXPECT_EQ(rows[0].attributes["mode"], Value("ez"));
    EXPECT_EQ(rows[0].attributes["step"], Value(1));
    EXPECT_EQ(rows[0].attributes["ok"], Value(true));
    EXPECT_EQ(rows[0].attributes["beginTime"], Value(1'700'000'001'000LL));
    EXPECT_EQ(rows[0].attributes["endTime"], Value(1'700'000'003'000LL));
}

TEST_F(JVAPMServicesTest, TheServicesOwnCallsReachTheCore)
{
    JarvoSmartAPMTrack track;
    track.beginEvent("scan", Value::dict({ { "a", 1 } }), Value(), "t-own");
    track.trackEvent("scan", Value::dict({ { "b", 2 } }), Value(), "t-own");
    track.endEvent("scan", Value::dict({ { "c", 3 } }), Value(), "t-own");
    JarvoSmartAPMError().errorLogWithType("mqtt.lost", Value::dict({ { "reason", 7 } }));
    NSNotificationCenter::defaultCenter().post(JarvoSmartAPMError::kNotification, nullptr,
        Value::dict({ { "error", "lan.refused" }, { "attributes", Value::dict({ { "port", 6668 } }) } }));
    deliver();

    auto scan = store()->get(Table::Origin, "t-own");
    ASSERT_TRUE(scan) << testing::PrintToString(stored(Table::Origin));
    EXPECT_EQ(scan->event, "scan");
    EXPECT_EQ(scan->attributes["a"], Value(1));
    EXPECT_EQ(scan->attributes["b"], Value(2));
    EXPECT_EQ(scan->attributes["c"], Value(3));
    // The error's type travels as the tag of the service's own event.
    std::vector<std::string> names = stored(Table::Origin);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Error/mqtt.lost"), 1) << testing::PrintToString(names);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Error/lan.refused"), 1) << testing::PrintToString(names);
    for (const auto& row : store()->all(Table::Origin)) {
        if (row.eventTag == "mqtt.lost") {
            EXPECT_EQ(row.attributes["reason"], Value(7));
        }
        if (row.eventTag == "lan.refused") {
            EXPECT_EQ(row.attributes["port"], Value(6668));
        }
    }
}

TEST_F(JVAPMServicesTest, NothingIsKeptWithoutAnIdentifierOrOnceTheCoreStopped)
{
    // No identifier: the core has nothing to join the steps by.
    timedStep("begin", Value::dict(), Value(), Value());
    timedStep("end", Value::dict(), Value(), Value());
    deliver();
    EXPECT_EQ(store()->count(Table::Origin), 0u) << testing::PrintToString(stored(Table::Origin));

    stopCore();
    timedStep("begin", Value::dict(), Value(), "t-late");
    timedStep("end", Value::dict(), Value(), "t-late");
    JarvoSmartAPMTrack().beginEvent("late", Value::dict(), Value(), "t-late-2");
    JarvoSmartAPMTrack().endEvent("late", Value::dict(), Value(), "t-late-2");
    NSNotificationCenter::defaultCenter().post(JarvoSmartAPMError::kNotification, nullptr, Value::dict({ { "error", "late" } }));
    NSRunLoop::runUntilIdle();
    // Started again, the core has nothing of what came while it was off.
    JVAPM::start();
    deliver();
    EXPECT_EQ(store()->count(Table::Origin), 0u) << testing::PrintToString(stored(Table::Origin));

    // And takes what comes now.
    timedStep("begin", Value::dict(), Value(), "t-again");
    timedStep("end", Value::dict(), Value(), "t-again");
    deliver();
    EXPECT_TRUE(store()->get(Table::Origin, "t-again"));
}
