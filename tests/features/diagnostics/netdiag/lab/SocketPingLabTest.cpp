// Ping runs in the network lab (tests/platform/net/NetLab.h): answered,
// unanswered, a start during a run, no token, on the manual clock. The
// pinger works on the main thread, which joins the lab's client namespace
// for each test: threads started meanwhile stay there, so these tests
// have a program of their own.
#include <gtest/gtest.h>

#include "features/diagnostics/netdiag/JVSocketPingManager.h"
#include "platform/foundation/Dispatch.h"
#include "tests/platform/net/NetLab.h"
#include "tests/support/ClockWaits.h"

namespace {

struct Statistics : JVSocketPingManagerDelegate {
    int calls { 0 };
    std::int64_t all { 0 }, received { 0 };
    float min { 0 }, max { 0 };
    std::optional<float> average;
    void jv_socketPingWithAllCount(std::int64_t a, std::int64_t r, float mn, float mx, std::optional<float> avg) override
    {
        ++calls;
        all = a;
        received = r;
        min = mn;
        max = mx;
        average = avg;
    }
};

// Keeps each record instead of sending it and reports success at once, inside the call, so no
// network traffic is needed for the report.
struct Reports : JVSocketPingService {
    std::vector<Value> sent;
    void addLog(const Value& data, std::function<void()> success, std::function<void(const NSError&)>) override
    {
        sent.push_back(data);
        if (success)
            success();
    }
};

} // namespace

class SocketPingLabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lab = NetLab::build();
        // A skip returns from SetUp but TearDown still runs, with the lab and the runner both
        // null; hence the checks there.
        if (!lab)
            GTEST_SKIP() << "no network lab: " << NetLab::whyNot();
        NSRunLoop::adoptCurrentThreadAsMain();
        // Installed before the manager exists, so that its timing follows the manual clock from
        // the start.
        clock = ManualClock::install(1'700'000'000.0);
        ASSERT_TRUE(lab->enterClient());
        runner = std::make_shared<JVSocketPingManager>();
        statistics = std::make_shared<Statistics>();
        reports = std::make_shared<Reports>();
        runner->setDelegate(statistics);
        runner->setSocketPingService(reports);
    }
    void TearDown() override
    {
        // A failed assertion can leave a run going; it is cancelled while the thread is still in
        // the client namespace.
        if (runner)
            runner->cancel();
        if (lab)
            lab->leaveClient();
    }
    // Moves the clock in small steps with real pauses in between, since the replies come from a
    // real network stack and need real time. The result is true once the manager has stopped
    // running.
    bool runToEnd() { return testsupport::waitMovingClock(*clock, [&] { return !runner->isRunning(); }, NetLab::kClockStep, 60.0, NetLab::kRealPause); }

    std::unique_ptr<NetLab> lab;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVSocketPingManager> runner;
    std::shared_ptr<Statistics> statistics;
    std::shared_ptr<Reports> reports;
};

TEST_F(SocketPingLabTest, FiveAnsweredPingsOfASecureAddress)
{
    runner->startPingSocketWithAddress("https://" + std::string(NetLab::kServer), 2000, 5, true, "token-1");
    // The scheme is cut off: only the bare host is pinged and later reported as the domain name.
    EXPECT_EQ(runner->address(), NetLab::kServer);
    // Differs from the running start in address, count and token, so anything taken over from it
    // would show in the checks below.
    runner->startPingSocketWithAddress("10.77.9.9", 2000, 1, true, "token-2");
    EXPECT_EQ(runner->token(), "token-1") << "a start during a run changes nothing";
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(statistics->calls, 1);
    EXPECT_EQ(statistics->all, 5);
    EXPECT_EQ(statistics->received, 5);
    // Tests that the optional holds a value, not that the value is above zero.
    EXPECT_TRUE(statistics->average);
    EXPECT_LE(statistics->min, statistics->max);
    ASSERT_EQ(reports->sent.size(), 1u);
    EXPECT_EQ(reports->sent[0]["log"]["domain_name"].stringValue(), NetLab::kServer);
    EXPECT_EQ(reports->sent[0]["log"]["packet_receive_count"].intValue(), 5);
    EXPECT_EQ(reports->sent[0]["log"]["token"].stringValue(), "token-1");
    // The items stay readable after the run has ended.
    for (const auto& item : runner->pingItemArray()) {
        EXPECT_EQ(item.status, JVSocketPingModel::Reply);
        // A reply sent with 64 loses one at the router and arrives with 63.
        EXPECT_EQ(item.timeToLive, 63) << "one router on the way";
        EXPECT_EQ(item.IPAddress, NetLab::kServer);
        EXPECT_EQ(item.dateBytesLength, 64u);
    }
}

TEST_F(SocketPingLabTest, UnansweredPingsHaveNoAverageAndReportZeros)
{
    runner->startPingSocketWithAddress(NetLab::kSilent, 1500, 3, true, "token-1");
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(statistics->calls, 1);
    EXPECT_EQ(statistics->all, 3);
    EXPECT_EQ(statistics->received, 0);
    // The delegate can tell "no average" from an average of zero; the report below has no such
    // distinction and carries 0.
    EXPECT_FALSE(statistics->average) << "no reply: no average, not 0/0";
    EXPECT_EQ(statistics->min, 0);
    EXPECT_EQ(statistics->max, 0);
    ASSERT_EQ(reports->sent.size(), 1u);
    for (const char* key : { "elapsed_time_avg", "elapsed_time_min", "elapsed_time_max" })
        EXPECT_EQ(reports->sent[0]["log"][key].intValue(), 0) << key;
}

// A send refused at once ends the run inside the send: the run reports once,
// and no time-out of it lands in the next run.
TEST_F(SocketPingLabTest, ARefusedSendReportsOnceAndLeavesNothingForTheNextRun)
{
    runner->startPingSocketWithAddress(NetLab::kRefused, 1500, 1, true, "token-1");
    ASSERT_TRUE(runToEnd());
    // Moves the clock on and drains the main queue, so a time-out still pending from the ended run
    // would show as a second call.
    clock->advance(5.0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(statistics->calls, 1) << "no time-out reports the ended run again";
    EXPECT_EQ(statistics->all, 0) << "a send that failed is no echo";
    EXPECT_EQ(reports->sent.size(), 1u);
    // Uses the same manager again, so that anything left over from the refused run would mix with
    // this one.
    runner->startPingSocketWithAddress(NetLab::kServer, 1500, 2, true, "token-2");
    ASSERT_TRUE(runToEnd());
    clock->advance(5.0);
    NSRunLoop::runUntilIdle();
    // The calls add up over both runs, while the counts below are overwritten by each one: 2 is
    // the second run alone.
    EXPECT_EQ(statistics->calls, 2);
    EXPECT_EQ(statistics->all, 2);
    EXPECT_EQ(statistics->received, 2) << "no time-out of the first run counted here";
    ASSERT_EQ(reports->sent.size(), 2u);
    EXPECT_EQ(reports->sent[1]["log"]["token"].stringValue(), "token-2");
}

TEST_F(SocketPingLabTest, WithoutATokenNothingIsReported)
{
    // An empty token holds back the report only; the run itself and the delegate's statistics go
    // ahead as usual.
    runner->startPingSocketWithAddress(NetLab::kServer, 2000, 2, true, "");
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(statistics->calls, 1);
    EXPECT_EQ(statistics->received, 2);
    EXPECT_TRUE(reports->sent.empty());
}

