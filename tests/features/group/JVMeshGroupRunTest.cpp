// One save of a mesh group's members against a double of its road, on the
// manual clock: removals before additions with their progress, a timer per
// step restarted each step, answers that count only for their node and
// step, refused sends, cloud records that fail or come late, and one end
// per run.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "features/group/mesh/JVMeshGroupAnswers.h"
#include "features/group/mesh/JVMeshGroupRun.h"
#include "platform/foundation/Dispatch.h"

namespace {

using namespace JVMeshGroupAnswers;

// Keeps the refusal callback next to the node it belongs to, so a test can call it at once, after
// the step has ended, or leave it alone to play a silent node.
struct Sent {
    JVMeshGroupNode node;
    bool add;
    std::function<void(const NSError&)> refused;
};
struct Recorded {
    JVMeshGroupNode node;
    bool add;
    std::function<void()> done;
    std::function<void(const NSError&)> failed;
};

// Both methods only store what they are handed and return. No step moves until the test answers
// for the node, calls a stored callback or advances the clock, and back() is the request made
// last.
class RoadDouble : public JVMeshGroupRun::Road {
public:
    void send(const JVMeshGroupNode& node, bool add, std::function<void(const NSError&)> refused) override
    {
        sends.push_back({ node, add, std::move(refused) });
    }
    void record(const JVMeshGroupNode& node, bool add, std::function<void()> done,
        std::function<void(const NSError&)> failed) override
    {
        records.push_back({ node, add, std::move(done), std::move(failed) });
    }
    std::vector<Sent> sends;
    std::vector<Recorded> records;
};

class MeshGroupRunTest : public ::testing::Test {
public:
    // Public: the case table's steps act on the fixture.
    void SetUp() override { clock = ManualClock::install(1'700'000'000.0); }
    // The run is released while the manual clock is still installed, then the loop is drained so
    // that queued work has run before the clock goes.
    void TearDown() override
    {
        run.reset();
        NSRunLoop::runUntilIdle();
        clock.reset();
    }

    // Replaces the run and hands it whatever road the fixture holds now, so a test that counts
    // sends afresh must set a new road first. Neither ends nor progress is cleared here, and both
    // carry over from an earlier run unless the test resets them.
    void start(std::vector<JVMeshGroupNode> removals, std::vector<JVMeshGroupNode> additions, bool cloud = true,
        double seconds = 5)
    {
        run = std::make_shared<JVMeshGroupRun>(road, seconds, cloud);
        run->start(
            std::move(removals), std::move(additions),
            [this](std::size_t step, std::size_t of) { progress.push_back(std::to_string(step) + " / " + std::to_string(of)); },
            [this](const JVMeshGroupRun::Outcome& o) {
                ++ends;
                outcome = o;
            });
    }
    // Drains the loop after moving the clock, so that work queued by the new time has run before
    // the test looks at the result.
    void pass(double seconds)
    {
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }
    // Folds direction and node into one text, so a single comparison checks both the order and the
    // direction of every send: removing a and then adding c reads "-dev-a", "+dev-c".
    std::vector<std::string> sentIds() const
    {
        std::vector<std::string> out;
        for (const auto& s : road->sends)
            out.push_back((s.add ? "+" : "-") + s.node.devId);
        return out;
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RoadDouble> road = std::make_shared<RoadDouble>();
    std::shared_ptr<JVMeshGroupRun> run;
    std::vector<std::string> progress;
    // A count rather than a flag, so a run that ended twice would show as 2.
    int ends { 0 };
    JVMeshGroupRun::Outcome outcome;
    // The addresses are distinct, so an answer for one node cannot match another by accident.
    const JVMeshGroupNode a { "dev-a", 5 }, b { "dev-b", 6 }, c { "dev-c", 7 }, d { "dev-d", 8 }, e { "dev-e", 9 };
};

TEST_F(MeshGroupRunTest, RemovalsGoFirstOneNodeAtATimeEachRecordedBeforeTheNext)
{
    start({ a, b }, { c, d, e });
    for (int step = 0; step < 5; ++step) {
        ASSERT_EQ(road->sends.size(), std::size_t(step + 1)) << "one node in work at a time";
        const auto node = road->sends.back().node;
        ASSERT_TRUE(run->nodeAnswered(node.address, std::nullopt));
        ASSERT_EQ(road->records.size(), std::size_t(step + 1));
        EXPECT_EQ(road->records.back().node, node);
        EXPECT_EQ(road->records.back().add, road->sends.back().add);
        // The answer alone must not start the next send; only done() below does. After the first
        // answer there is one send and one record, and after done() there are two sends and still
        // one record.
        EXPECT_EQ(road->sends.size(), std::size_t(step + 1)) << "the next node waits for the cloud";
        road->records.back().done();
    }
    EXPECT_EQ(sentIds(), (std::vector<std::string> { "-dev-a", "-dev-b", "+dev-c", "+dev-d", "+dev-e" }));
    EXPECT_EQ(progress, (std::vector<std::string> { "1 / 5", "2 / 5", "3 / 5", "4 / 5", "5 / 5" }));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(run->running());
}

TEST_F(MeshGroupRunTest, EachStepHasItsOwnTimerRestartedWhenTheNextBegins)
{
    start({}, { a, b, c });
    // Uses 4 of a's 5 seconds. A timer left over from a's step would fire at second 5, inside the
    // next pass, and c would be sent too early. With its own timer b runs from second 4 to second
    // 9.
    pass(4);
    ASSERT_TRUE(run->nodeAnswered(a.address, std::nullopt));
    road->records.back().done();
    pass(4);   // 8 s after the start, 4 s into b's step
    EXPECT_EQ(road->sends.size(), 2u) << "b's step began its own 5 s";
    EXPECT_TRUE(outcome.failures.empty());
    pass(1);
    ASSERT_EQ(road->sends.size(), 3u) << "b timed out after its own 5 s";
    EXPECT_EQ(progress.back(), "3 / 3");
    pass(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(outcome.failures,
        (std::vector<JVMeshGroupRun::Failure> { { b.devId, kTimedOut }, { c.devId, kTimedOut } }));
    // Two failures out of three steps: a joined and was recorded, so the run as a whole has not
    // failed.
    EXPECT_FALSE(outcome.allFailed());
}

TEST_F(MeshGroupRunTest, AnAnswerCountsOnlyForTheNodeInWorkWhileItWaits)
{
    start({}, { a, b });
    EXPECT_FALSE(run->nodeAnswered(b.address, std::nullopt)) << "another node's answer";
    EXPECT_TRUE(road->records.empty());
    ASSERT_TRUE(run->nodeAnswered(a.address, std::nullopt));
    // The second answer carries a failure status. If it counted, a would appear among the failures
    // at the end, where only b is expected.
    EXPECT_FALSE(run->nodeAnswered(a.address, std::optional<std::int64_t>(3))) << "a second answer while recording";
    EXPECT_FALSE(run->currentAnswered(std::nullopt));
    road->records.back().done();
    EXPECT_FALSE(run->nodeAnswered(a.address, std::nullopt)) << "a's late answer does not end b's step";
    EXPECT_EQ(road->sends.size(), 2u);
    // This form takes no address and judges whichever node is in work, here b. The status 0 is a
    // failure, so nothing is recorded and the run ends without waiting for the cloud.
    EXPECT_TRUE(run->currentAnswered(std::optional<std::int64_t>(0))) << "a gateway's result names no node";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { b.devId, kFailed } }));
}

TEST_F(MeshGroupRunTest, FailuresKeepTheirCodesAndTheRunGoesOn)
{
    // Each act ends a's step in one way, and code is what the outcome must then hold for a. The
    // fixture comes in as a parameter because the table's lambdas capture nothing.
    struct Case {
        const char* name;
        std::function<void(MeshGroupRunTest&)> act;
        int code;
    };
    const Case cases[] = {
        { "status 3", [](MeshGroupRunTest& t) { t.run->nodeAnswered(t.a.address, std::optional<std::int64_t>(3)); }, kGroupTableFull },
        { "status 2", [](MeshGroupRunTest& t) { t.run->nodeAnswered(t.a.address, std::optional<std::int64_t>(2)); }, kStatusTwo },
        { "status 0", [](MeshGroupRunTest& t) { t.run->nodeAnswered(t.a.address, std::optional<std::int64_t>(0)); }, kFailed },
        { "send refused, no gateway", [](MeshGroupRunTest& t) { t.road->sends.back().refused(NSError("mesh", -1, "no gateway")); }, kFailed },
        { "send refused with 3", [](MeshGroupRunTest& t) { t.road->sends.back().refused(NSError("mesh", 3, "full")); }, kGroupTableFull },
        { "silent", [](MeshGroupRunTest& t) { t.pass(5); }, kTimedOut },
        { "joined, the cloud refused", [](MeshGroupRunTest& t) {
             t.run->nodeAnswered(t.a.address, std::nullopt);
             t.road->records.back().failed(NSError("cloud", 1, "refused"));
         }, kNotRecorded },
        { "joined, the cloud kept silent", [](MeshGroupRunTest& t) {
             // The same five silent seconds give kTimedOut before the node has answered and
             // kNotRecorded after it, since by then only the cloud's record is outstanding.
             t.run->nodeAnswered(t.a.address, std::nullopt);
             t.pass(5);
         }, kNotRecorded },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh road for each case, so the two sends expected below are this case's a and b and
        // not leftovers.
        road = std::make_shared<RoadDouble>();
        ends = 0;
        start({}, { a, b });
        c.act(*this);
        ASSERT_EQ(road->sends.size(), 2u) << "b is in work";
        ASSERT_TRUE(run->nodeAnswered(b.address, std::nullopt));
        road->records.back().done();
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { a.devId, c.code } }));
    }
}

TEST_F(MeshGroupRunTest, LateResultsOfAnEndedStepMoveNothing)
{
    start({ a }, { b, c });
    // Copied now because b's send will be appended when a times out; back() would then be b's
    // request, and a reference to a's could dangle once the vector grows.
    auto refuseA = road->sends.back().refused;
    pass(5);   // a times out
    ASSERT_EQ(road->sends.size(), 2u);
    // The late refusal carries status 3, yet a must keep kTimedOut in the final outcome: the first
    // result of a step stands.
    refuseA(NSError("mesh", 3, "late"));
    ASSERT_TRUE(run->nodeAnswered(b.address, std::nullopt));
    auto lateRecord = road->records.back();
    pass(5);   // the cloud kept silent: b fails, c is in work
    ASSERT_EQ(road->sends.size(), 3u);
    // Both late callbacks belong to b's record while c is in work. If done() counted it would end
    // c's step, and if failed() counted it would add a failure.
    lateRecord.done();
    lateRecord.failed(NSError("cloud", 1, "late"));
    EXPECT_EQ(road->sends.size(), 3u) << "c is still the node in work";
    ASSERT_TRUE(run->nodeInWork());
    EXPECT_EQ(run->nodeInWork()->devId, c.devId);
    ASSERT_TRUE(run->nodeAnswered(c.address, std::nullopt));
    road->records.back().done();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(outcome.failures,
        (std::vector<JVMeshGroupRun::Failure> { { a.devId, kTimedOut }, { b.devId, kNotRecorded } }));
}

TEST_F(MeshGroupRunTest, ALocalGroupRecordsNothingAndAnEmptyRunEndsAtOnce)
{
    start({ a }, { b }, false);
    // Without the cloud, a success moves straight on to b; no done() is needed in between.
    ASSERT_TRUE(run->nodeAnswered(a.address, std::nullopt));
    ASSERT_TRUE(run->nodeAnswered(b.address, std::optional<std::int64_t>(0)));
    EXPECT_TRUE(road->records.empty());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(outcome.failures, (std::vector<JVMeshGroupRun::Failure> { { b.devId, kFailed } }));

    road = std::make_shared<RoadDouble>();
    ends = 0;
    start({}, {});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(road->sends.empty());
    // The two entries are "1 / 2" and "2 / 2" from the first run, which start() left in place, so
    // the empty run added none.
    EXPECT_TRUE(progress.size() == 2u) << "no step, no progress";
    pass(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(MeshGroupRunTest, EveryNodeFailingIsToldAsSuch)
{
    start({}, { a, b }, true, 15);
    // a times out at second 15, which puts b in work, so back() on the next line is b's request
    // and its refusal ends the run.
    pass(15);
    road->sends.back().refused(NSError("mesh", -1, "no gateway"));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(outcome.allFailed());
    // b's own limit would fall at second 30, well within this wait, so a timer that survived the
    // refusal would end the run a second time.
    pass(30);
    EXPECT_EQ(ends, 1) << "no timer outlives the run";
}

} // namespace
