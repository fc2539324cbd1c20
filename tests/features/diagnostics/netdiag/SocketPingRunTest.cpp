// Ping runs: the statistics and the report record as a table, and the
// report reaching the local cloud. The runs themselves are in lab/.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/JVSocketPingManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/ClockWaits.h"
#include "tools/cloud/CloudPanelCalls.h"

namespace {

// Checks how a list of ping results becomes a report record, and that such a record arrives at the
// local cloud unchanged. The table test calls the static report function directly, with no socket
// or clock involved. The cloud test sends one record through the real service, moves the clock
// until a callback comes, and reads back what the cloud stored.
JVSocketPingModel item(std::int64_t status, double ms = 0)
{
    JVSocketPingModel m;
    m.status = status;
    m.timeMilliseconds = ms;
    return m;
}

} // namespace

TEST(SocketPingReportTest, StatisticsOfARun)
{
    using M = JVSocketPingModel;
    struct Case {
        const char* name;
        std::vector<JVSocketPingModel> items;
        std::int64_t sent, received, avg, min, max;
    };
    // Times are cut to whole numbers, not rounded: 1.9, 3.2 and 2.5 average about 2.53 and give 2,
    // with minimum 1 and maximum 3. Time-outs count as sent only: 4.0 and 6.9 are divided by 2,
    // not 3, and give 5. Without a reply all three times are 0.
    for (const auto& c : std::vector<Case> {
             { "all answered", { item(M::Reply, 1.9), item(M::Reply, 3.2), item(M::Reply, 2.5) }, 3, 3, 2, 1, 3 },
             { "a time-out first", { item(M::TimedOut), item(M::Reply, 4.0), item(M::Reply, 6.9) }, 3, 2, 5, 4, 6 },
             { "no reply", { item(M::TimedOut), item(M::TimedOut) }, 2, 0, 0, 0, 0 },
             { "nothing recorded", {}, 0, 0, 0, 0, 0 },
         }) {
        SCOPED_TRACE(c.name);
        Value data = JVSocketPingManager::reportData(c.items, "api.example.com", "tok", 1.7e12);
        EXPECT_EQ(data["logType"].stringValue(), "net_socket_ping");
        // Read as a double because 1.7e12 does not fit into 32 bits; a double holds it exactly, so
        // comparing for equality works.
        EXPECT_EQ(data["occurTime"].doubleValue(), 1.7e12);
        const Value& log = data["log"];
        EXPECT_EQ(log["packet_send_count"].intValue(), c.sent);
        EXPECT_EQ(log["packet_receive_count"].intValue(), c.received);
        EXPECT_EQ(log["elapsed_time_avg"].intValue(), c.avg);
        EXPECT_EQ(log["elapsed_time_min"].intValue(), c.min);
        EXPECT_EQ(log["elapsed_time_max"].intValue(), c.max);
        EXPECT_EQ(log["domain_name"].stringValue(), "api.example.com");
        EXPECT_EQ(log["token"].stringValue(), "tok");
    }
}

class SocketPingCloudTest : public ApiCloudFixture { };

TEST_F(SocketPingCloudTest, TheReportReachesTheCloud)
{
    signIn();
    JVSocketPingService service;
    int successes = 0;
    std::optional<NSError> failure;
    Value data = JVSocketPingManager::reportData({ item(JVSocketPingModel::Reply, 2.0) }, "api.example.com", "tok", 1.7e12);
    service.addLog(data, [&] { ++successes; }, [&](const NSError& e) { failure = e; });
    // Either callback ends the wait, so a failure shows at once. Both write to locals by
    // reference, so the wait has to come before the test returns.
    ASSERT_TRUE(testsupport::waitMovingClock(*clock, [&] { return successes > 0 || failure; }));
    // The description is evaluated only when the check fails, which is when the optional holds an
    // error.
    EXPECT_FALSE(failure) << failure->description();
    auto logs = CloudPanelCalls::reportedLogs(*cloud);
    // An ASSERT, since the lines below index the first log.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0]["logType"].stringValue(), "net_socket_ping");
    EXPECT_EQ(logs[0]["log"]["domain_name"].stringValue(), "api.example.com");
    EXPECT_EQ(logs[0]["log"]["packet_send_count"].intValue(), 1);
}
