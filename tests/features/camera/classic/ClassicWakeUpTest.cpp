// The classic panel's wake-up road on the manual clock: the burst's three
// commands at 0, 0.1 and 0.2 s, connection retries that back off, the 10 s
// and 15 s limits, a newer wake-up replacing an older one, per-device
// command counts, and the camera's "149" report.

#include <gtest/gtest.h>

#include <utility>

#include "features/camera/classic/JVClassicWakeUp.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Runs wake-ups on a manual clock, so limits of 10 and 15 seconds pass at once and each step falls
// at a known time. The fake camera supplies the hooks: it notes when each wake command and
// connection attempt came and answers at once, or holds an attempt for the test to answer. The
// recorder turns the delegate's calls into a list of words, so one comparison shows which came,
// how often and in what order. The clock is installed before the camera takes its start time,
// because the noted times are counted from there.
struct Recorder : JVClassicWakeUpDelegate {
    std::vector<std::string> events;
    void wakeUpWillWake() override { events.push_back("waking"); }
    void wakeUpCameraAwake() override { events.push_back("awake"); }
    void wakeUpDidConnect() override { events.push_back("connected"); }
    void wakeUpDidFail() override { events.push_back("failed"); }
    void wakeUpConnectFailed(const NSError&) override { events.push_back("connect-failed"); }
};

// A camera that refuses connections until told otherwise, answering each
// attempt at once or holding it for the test to answer.
struct FakeCamera {
    std::shared_ptr<ManualClock> clock;
    std::vector<double> wakes;       // when each wake command went out
    std::vector<double> attempts;    // when each connection attempt began
    // Read anew at each attempt, so a test can turn it on midway and the next retry succeeds.
    bool accept { false };
    bool wakeFails { false };
    // Takes precedence over accept: while it is set, an attempt gets no answer until the test
    // calls heldOk or heldKo.
    bool hold { false };
    bool connected { false };
    JVClassicWakeUp::Done heldOk;
    // Set while an attempt is unanswered, which is what isConnecting reports. Take it out with
    // std::exchange before calling it: the refusal can start the next attempt at once, which
    // stores a new callback here, and clearing afterwards would lose that one.
    JVClassicWakeUp::Failed heldKo;
    double start { 0 };

    double now() const { return clock->monotonicNow() - start; }
    // The hooks hold a pointer to this camera, so it must stay at its address as long as a wake-up
    // uses them. Assigning a new FakeCamera over it keeps them valid.
    JVClassicWakeUp::Hooks hooks()
    {
        JVClassicWakeUp::Hooks h;
        // The command is noted even when it is going to fail, and either callback may be empty, so
        // each is checked before it is called.
        h.sendWake = [this](JVClassicWakeUp::Done sent, JVClassicWakeUp::Failed failed) {
            wakes.push_back(now());
            if (wakeFails && failed)
                failed(NSError("Test", 1, "publish failed"));
            else if (!wakeFails && sent)
                sent();
        };
        h.connect = [this](JVClassicWakeUp::Done ok, JVClassicWakeUp::Failed ko) {
            attempts.push_back(now());
            if (hold) {
                heldOk = ok;
                heldKo = ko;
                return;
            }
            if (accept) {
                // Set before the answer goes out, so that isConnected is already true if it is
                // asked from within the callback.
                connected = true;
                ok();
            } else {
                ko(NSError("Test", 2, "refused"));
            }
        };
        h.isConnected = [this] { return connected; };
        h.isConnecting = [this] { return hold && heldKo != nullptr; };
        return h;
    }
};

struct ClassicWakeUp : ::testing::Test {
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        // The clock has to be in place before its time is read as the camera's start; the first
        // command then counts as 0.
        clock = ManualClock::install();
        camera.clock = clock;
        camera.start = clock->monotonicNow();
        recorder = std::make_shared<Recorder>();
    }
    // The device name matters because the command counts are kept per name and not per object;
    // commandsLeft is asked without one.
    std::unique_ptr<JVClassicWakeUp> make(const std::string& devId = "cam-wake")
    {
        return std::make_unique<JVClassicWakeUp>(devId, camera.hooks(), recorder);
    }
    std::shared_ptr<ManualClock> clock;
    FakeCamera camera;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ClassicWakeUp, BurstSendsThreeCommandsTenthsApartThenOneBeforeEachRetry)
{
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Burst, true);
    // Stops between the third command at 0.2 s and the first retry at 0.25 s, so that only the
    // burst is counted.
    clock->advance(0.24);
    ASSERT_EQ(camera.wakes.size(), 3u);
    EXPECT_NEAR(camera.wakes[0], 0.0, 1e-6);
    EXPECT_NEAR(camera.wakes[1], 0.1, 1e-6);
    EXPECT_NEAR(camera.wakes[2], 0.2, 1e-6);
    clock->advance(3.0);
    // A finished burst puts the count back to 3, ready for the next one, instead of leaving it at
    // 0.
    EXPECT_EQ(JVClassicWakeUp::commandsLeft("cam-wake"), 3) << "the burst is over";
    // Retries at 0.25, 0.75 and 1.75 s, each after a wake command of its own.
    ASSERT_EQ(camera.attempts.size(), 4u);
    // Three from the burst and one for each of the three retries; the first attempt, at 0, has
    // none beyond the burst's.
    ASSERT_EQ(camera.wakes.size(), 6u);
    // Attempt 1 goes with wakes[3], the first command after the burst, hence the offset of 2.
    for (std::size_t i = 1; i < camera.attempts.size(); ++i)
        EXPECT_NEAR(camera.wakes[i + 2], camera.attempts[i], 1e-6) << i;
    EXPECT_TRUE(wake->isAwaking());
}

TEST_F(ClassicWakeUp, BurstRetriesBackOffAndGivesUpAtTenSeconds)
{
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Burst, true);
    clock->advance(9.9);
    EXPECT_TRUE(recorder->events.empty());
    // Each pause is longer than the last, up to the longest.
    ASSERT_GE(camera.attempts.size(), 5u);
    // Attempts 0 and 1 are retryPause(0) apart, and so on. With the times of the test above, the
    // first pauses are 0.25, 0.5 and 1 s.
    for (std::size_t i = 1; i < camera.attempts.size(); ++i)
        EXPECT_NEAR(camera.attempts[i] - camera.attempts[i - 1], JVClassicWakeUp::retryPause(unsigned(i - 1)), 1e-6) << i;
    EXPECT_LT(camera.attempts.size(), 12u) << "retries must not run back to back";
    std::size_t before = camera.attempts.size();
    // Moves from 9.9 to 10.1 s, across the limit. The one word expected also shows that this road
    // does not report "waking".
    clock->advance(0.2);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "failed" });
    EXPECT_FALSE(wake->isAwaking());
    clock->advance(30);
    EXPECT_EQ(camera.attempts.size(), before) << "no attempts after the limit";
}

TEST_F(ClassicWakeUp, BurstConnectsOnceTheCameraTakesTheLink)
{
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Burst, true);
    clock->advance(1.0);
    // The attempts at 0, 0.25 and 0.75 s were refused; the one at 1.75 s is the first to find the
    // camera willing.
    camera.accept = true;
    clock->advance(2.0);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "connected" });
    EXPECT_FALSE(wake->isAwaking());
    clock->advance(20);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "connected" }) << "the limit was cancelled";
}

TEST_F(ClassicWakeUp, SingleRoadWaitsForTheReportWithinFifteenSeconds)
{
    struct Case {
        const char* name;
        std::optional<double> reportAt;
        bool awake;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        { "awake report", 3.0, true, { "waking", "awake" } },
        { "still asleep", 3.0, false, { "waking", "failed" } },
        { "no report", std::nullopt, true, { "waking", "failed" } },
        { "report at once", 0.0, true, { "waking", "awake" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        camera.wakes.clear();
        // Each case has a device name of its own, so no command count carries over from the case
        // before.
        auto wake = make(std::string("cam-single-") + c.name);
        wake->start(JVClassicWakeUp::Road::Single, true);
        EXPECT_EQ(camera.wakes.size(), 1u);
        if (c.reportAt) {
            clock->advance(*c.reportAt);
            wake->awakeReported(c.awake);
        }
        // Brings every case to 14.9 s from its start, whenever its report came; the next 0.2 s
        // cross the limit.
        clock->advance(14.9 - c.reportAt.value_or(0));
        if (!c.reportAt) {
            EXPECT_EQ(recorder->events, std::vector<std::string> { "waking" });
        }
        clock->advance(0.2);
        // A report ends the wake-up and its limit with it: "still asleep" has one "failed", not a
        // second at 15 s.
        EXPECT_EQ(recorder->events, c.events);
        EXPECT_EQ(camera.wakes.size(), 1u) << "one command on this road";
        EXPECT_TRUE(camera.attempts.empty()) << "the owner connects after the report";
    }
}

TEST_F(ClassicWakeUp, SingleRoadFailedSendEndsAtOnceAndAwakeCameraConnectsDirectly)
{
    camera.wakeFails = true;
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Single, true);
    // The failure comes back inside start, so both events are there before the clock has moved.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "waking", "failed" }));
    EXPECT_FALSE(wake->isAwaking());
    clock->advance(20);
    EXPECT_EQ(recorder->events.size(), 2u) << "the limit went with the wake-up";

    recorder->events.clear();
    camera.accept = true;
    // The second argument says whether the camera has to be woken; with false the road goes
    // straight to connecting.
    wake->start(JVClassicWakeUp::Road::Single, false);
    EXPECT_EQ(recorder->events, std::vector<std::string> { "connected" });
    // The one command noted is still that of the failed start above.
    EXPECT_EQ(camera.wakes.size(), 1u) << "an awake camera gets no command";
}

TEST_F(ClassicWakeUp, NewerWakeUpOwnsItsLimit)
{
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Single, true);
    clock->advance(10);
    wake->start(JVClassicWakeUp::Road::Single, true);
    // It is now 16 s: the first limit, at 15, has passed without a word, and the newer one is due
    // at 10 + 15 = 25 s.
    clock->advance(6);
    // The first limit (15 s) would have fired at 15 s; only the newer one counts.
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "waking", "waking" }));
    EXPECT_TRUE(wake->isAwaking());
    clock->advance(9.1);
    EXPECT_EQ(recorder->events, (std::vector<std::string> { "waking", "waking", "failed" }));
}

TEST_F(ClassicWakeUp, CountsArePerDeviceAndACutBurstLeavesTheNextOneWhole)
{
    auto first = make("cam-a");
    auto second = make("cam-b");
    first->start(JVClassicWakeUp::Road::Burst, true);
    // Only the command at 0 has gone out, so 2 are left; the other device's count is untouched.
    clock->advance(0.05);
    EXPECT_EQ(JVClassicWakeUp::commandsLeft("cam-a"), 2);
    EXPECT_EQ(JVClassicWakeUp::commandsLeft("cam-b"), 3);
    first->cancel();
    EXPECT_EQ(JVClassicWakeUp::commandsLeft("cam-a"), 3);
    camera.wakes.clear();
    second->start(JVClassicWakeUp::Road::Burst, true);
    first->start(JVClassicWakeUp::Road::Burst, true);
    clock->advance(0.24);
    // Both wake-ups report to the same camera, so 3 + 3 are counted. A cut burst that had left its
    // count at 2 would give 5.
    EXPECT_EQ(camera.wakes.size(), 6u) << "two whole bursts";
    second->cancel();
    first->cancel();
}

// The attempt running when the camera says it is awake began while it
// slept: its refusal earns one more attempt, whose own answer then counts.
TEST_F(ClassicWakeUp, ReportDuringAConnectionAttemptLeavesItToFinishAndRetriesItsRefusalOnce)
{
    for (bool secondConnects : { true, false }) {
        SCOPED_TRACE(secondConnects ? "the second attempt connects" : "the second attempt is refused too");
        // A new camera clears the lists, flags and held callbacks of the first round. Its start
        // has to be taken again, because the clock runs on.
        camera = FakeCamera { clock };
        camera.start = clock->monotonicNow();
        recorder->events.clear();
        camera.hold = true;
        auto wake = make();
        wake->start(JVClassicWakeUp::Road::Burst, true);
        ASSERT_EQ(camera.attempts.size(), 1u);
        wake->awakeReported(true);
        EXPECT_TRUE(recorder->events.empty()) << "a running attempt is not doubled";
        // The report ends the waking state although the attempt is still open; from here on the
        // answer to the attempt decides the outcome.
        EXPECT_FALSE(wake->isAwaking());
        auto refuse = std::exchange(camera.heldKo, nullptr);
        refuse(NSError("Test", 2, "refused"));
        // The clock has not moved, so the second attempt was made directly from the refusal and
        // not by a timed retry.
        ASSERT_EQ(camera.attempts.size(), 2u) << "the refused attempt is tried again at once";
        EXPECT_TRUE(recorder->events.empty());
        if (secondConnects) {
            camera.connected = true;
            camera.heldOk();
            EXPECT_EQ(recorder->events, std::vector<std::string> { "connected" });
        } else {
            // This attempt began after the report, so its refusal is final and goes to the
            // delegate.
            std::exchange(camera.heldKo, nullptr)(NSError("Test", 2, "refused"));
            EXPECT_EQ(recorder->events, std::vector<std::string> { "connect-failed" }) << "only once";
            EXPECT_EQ(camera.attempts.size(), 2u);
        }
        wake->cancel();
    }
}

TEST_F(ClassicWakeUp, CancelSilencesEverything)
{
    auto wake = make();
    wake->start(JVClassicWakeUp::Road::Burst, true);
    wake->cancel();
    // Start has already made its first attempt, so the count is taken here and must not grow.
    std::size_t attempts = camera.attempts.size();
    // Well past the 10 s limit and every pending retry, so anything that outlived the cancel would
    // have shown.
    clock->advance(30);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(camera.attempts.size(), attempts);
    wake->awakeReported(true);
    EXPECT_TRUE(recorder->events.empty()) << "not waking: the report is ignored";
}

} // namespace
