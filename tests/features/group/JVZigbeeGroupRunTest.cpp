// One save of a gateway's own group against a double of the gateway's
// channel, on the manual clock: removals before additions, the answer that
// counts (gateway, group, step), per-step time-outs of 10 s a node, orders
// that cannot be sent, and one end per run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/group/zigbee/JVZigbeeGroupRun.h"
#include "platform/foundation/Dispatch.h"

namespace {

constexpr const char* kGateway = "gw-1";

// One call the run made to its send function. Nothing answers by itself: a test plays the sending
// side by calling `failed`, or lets the order stand and hands the gateway's answer to the run.
struct Order {
    int action;
    std::vector<std::string> nodeIds;
    std::function<void()> sent;
    std::function<void(const NSError&)> failed;
};

// The run touches the outside in three places, and the fixture holds them all: its sends land in
// `orders`, its time-outs follow `clock`, and its end lands in `ends` and `outcome`.
class ZigbeeGroupRunTest : public ::testing::Test {
protected:
    void SetUp() override { clock = ManualClock::install(1'700'000'000.0); }
    // The run goes first, then the loop is drained while the manual clock is still held, so what
    // the run left queued is dealt with before the next test starts.
    void TearDown() override
    {
        run.reset();
        NSRunLoop::runUntilIdle();
        clock.reset();
    }

    // Replaces the run but leaves `orders`, `ends` and `outcome` as they were, so a test that
    // makes several runs has to clear the first two itself. The send function captures `this`, so
    // a run must not outlive the fixture.
    void make(bool stopWhenAddingCannotBeSent = false)
    {
        run = std::make_shared<JVZigbeeGroupRun>(kGateway, "1",
            [this](int action, const std::vector<std::string>& ids, std::function<void()> sent,
                std::function<void(const NSError&)> failed) { orders.push_back({ action, ids, sent, failed }); });
        run->setStopWhenAddingCannotBeSent(stopWhenAddingCannotBeSent);
    }
    // Counting the ends, and not just keeping the last outcome, is what lets a run that ends twice
    // show up.
    void start(std::vector<JVZigbeeGroupNode> removals, std::vector<JVZigbeeGroupNode> additions)
    {
        run->start(std::move(removals), std::move(additions), [this](const JVZigbeeGroupRun::Outcome& o) {
            ++ends;
            outcome = o;
        });
    }
    // Moving the clock and running the loop belong together: a time-out that has come due gets its
    // turn before the next expectation reads the run.
    void pass(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }
    // `rets` holds one result per node, in the order the step listed them; 0 is success, another
    // number a failure.
    static Value reply(bool removal, Value rets, const char* gid = "1")
    {
        return Value::dict({ { "gid", gid }, { "action", removal }, { "rets", rets } });
    }
    static std::vector<std::string> ids(const std::vector<JVZigbeeGroupNode>& nodes)
    {
        std::vector<std::string> out;
        for (const auto& n : nodes)
            out.push_back(n.devId);
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<JVZigbeeGroupRun> run;
    std::vector<Order> orders;
    int ends { 0 };
    JVZigbeeGroupRun::Outcome outcome;
    // Device id and node id differ on purpose: orders are checked by node id ("1a") and outcomes
    // by device id ("sub-a"), so a mix-up of the two fails.
    const JVZigbeeGroupNode a { "sub-a", "1a" }, b { "sub-b", "1b" }, c { "sub-c", "1c" };
};

TEST_F(ZigbeeGroupRunTest, RemovalsGoFirstAndEachResultBelongsToItsNode)
{
    make();
    start({ a, b }, { c });
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].action, 1);
    EXPECT_EQ(orders[0].nodeIds, (std::vector<std::string> { "1a", "1b" }));
    EXPECT_EQ(run->stepTimeout(), 20);
    // Results match nodes by position: 0 belongs to sub-a, 5 to sub-b, so sub-b alone is a
    // failure. The adding order is out when this call returns, without `sent` having been called
    // or the loop run.
    EXPECT_TRUE(run->answer(kGateway, reply(true, Value::array({ 0, 5 }))));
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[1].action, 0);
    EXPECT_EQ(orders[1].nodeIds, std::vector<std::string> { "1c" });
    EXPECT_EQ(run->stepTimeout(), 10);
    // An answer with fewer results than nodes: the missing ones did it.
    EXPECT_TRUE(run->answer(kGateway, reply(false, Value::array())));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ids(outcome.removeFailures), std::vector<std::string> { "sub-b" });
    EXPECT_TRUE(outcome.addFailures.empty());
    // A node that fails does not stop a run; `stopped` is for orders that could not be sent.
    EXPECT_FALSE(outcome.stopped);
}

TEST_F(ZigbeeGroupRunTest, OnlyTheGatewaysAnswerForTheGroupAndTheRunningStepCounts)
{
    make();
    start({ a }, { b });
    struct Case {
        const char* name;
        const char* from;
        Value body;
    };
    // The first three differ from a valid answer in one point each; the last lacks the dictionary
    // around the results.
    const Case ignored[] = {
        { "another gateway", "gw-2", reply(true, Value::array({ 0 })) },
        { "another group", kGateway, reply(true, Value::array({ 0 }), "2") },
        { "the other step", kGateway, reply(false, Value::array({ 0 })) },
        { "not a dictionary", kGateway, Value::array({ 0 }) },
    };
    // The same run meets each case in turn, so the valid answer afterwards also shows that it was
    // still waiting.
    for (const auto& c : ignored) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(run->answer(c.from, c.body));
        EXPECT_EQ(run->step(), JVZigbeeGroupRun::Step::Removing);
        EXPECT_EQ(orders.size(), 1u);
    }
    EXPECT_TRUE(run->answer(kGateway, Value::dict({ { "gid", 1 }, { "action", 1 }, { "rets", Value::array({ "0" }) } })))
        << "a numeric group and flag read as the gateway means them";
    EXPECT_EQ(run->step(), JVZigbeeGroupRun::Step::Adding);
    EXPECT_TRUE(run->answer(kGateway, reply(false, Value::array({ 3 }))));
    EXPECT_FALSE(run->answer(kGateway, reply(false, Value::array({ 0 })))) << "a second answer changes nothing";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ids(outcome.addFailures), std::vector<std::string> { "sub-b" });
}

TEST_F(ZigbeeGroupRunTest, ASilentGatewayFailsEachStepAfterTenSecondsANode)
{
    make();
    start({ a, b, c }, { a });
    // Removal has 3 x 10 = 30 s. At 29 s it still runs, at 30.5 s it has failed and adding starts
    // its own 10 s, and 10.5 s later, at 41 s, that is over too.
    pass(29);
    EXPECT_EQ(run->step(), JVZigbeeGroupRun::Step::Removing) << "three nodes: 30 s";
    pass(1.5);
    EXPECT_EQ(run->step(), JVZigbeeGroupRun::Step::Adding);
    EXPECT_EQ(ids(outcome.removeFailures), std::vector<std::string> {}) << "not ended yet";
    // The removal has been written off by now. Were this answer taken, its three zeros could clear
    // the failures or be read as the adding's result.
    EXPECT_FALSE(run->answer(kGateway, reply(true, Value::array({ 0, 0, 0 })))) << "a late removal answer";
    pass(10.5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ids(outcome.removeFailures), (std::vector<std::string> { "sub-a", "sub-b", "sub-c" }));
    EXPECT_EQ(ids(outcome.addFailures), std::vector<std::string> { "sub-a" });
    pass(60);
    EXPECT_EQ(ends, 1) << "no time-out after the end";
}

TEST_F(ZigbeeGroupRunTest, OrdersThatCannotBeSent)
{
    const NSError error("JVSDKErrorDomain", 1501, "no local key");
    struct Case {
        const char* name;
        bool removals;
        bool stopOnAdding;
        bool stopped;
        std::vector<std::string> addFailures;
    };
    // Columns: whether a removal comes first, whether an unsendable adding stops the run, whether
    // it is expected to stop, and which additions count as failed. On a stop the additions are not
    // listed as failed.
    const Case cases[] = {
        { "a removal stops the run", true, false, true, {} },
        { "an adding fails its nodes and the run goes on", false, false, false, { "sub-b", "sub-c" } },
        { "an adding of a new group stops the run", false, true, true, {} },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        orders.clear();
        ends = 0;
        make(k.stopOnAdding);
        std::vector<JVZigbeeGroupNode> removals;
        if (k.removals)
            removals.push_back(a);
        // Without removals the adding step is the first to be sent, so `orders[0]` is the order
        // that fails in each case.
        start(removals, std::vector<JVZigbeeGroupNode> { b, c });
        ASSERT_EQ(orders.size(), 1u);
        orders[0].failed(error);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(outcome.stopped.has_value(), k.stopped);
        EXPECT_EQ(ids(outcome.addFailures), k.addFailures);
        EXPECT_EQ(orders.size(), 1u) << "nothing more is sent";
        // Longer than either step's limit: 10 s for the one removal, 20 s for the two additions.
        pass(40);
        EXPECT_EQ(ends, 1) << "the step's time-out is gone";
    }
}

TEST_F(ZigbeeGroupRunTest, NothingToDoEndsAtOnce)
{
    make();
    // The end is called from inside start(), before the loop runs, so a caller must be ready for
    // it by then.
    start({}, {});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(orders.empty());
}

} // namespace
