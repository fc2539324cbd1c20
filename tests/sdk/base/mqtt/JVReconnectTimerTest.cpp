/*
 * Drives the reconnect back-off and the timer beneath it on a manual clock, so waits of minutes
 * take no real time. A recorder notes when each attempt runs and schedules the next from inside
 * the block, and the tests compare the gaps between runs. The delay doubles when a timer fires,
 * not when it is scheduled, and several tests below depend on that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/Dispatch.h"
#include "sdk/base/mqtt/JVGCDTimer.h"
#include "sdk/base/mqtt/JVReconnectTimer.h"

namespace {

// Records the clock reading at every run of the reconnect block, which
// schedules the next attempt the way the channel's failures do.
struct BackoffRecorder {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::vector<double> runs;
    std::shared_ptr<JVReconnectTimer> timer;
    // Set to false by tests that call schedule themselves, so that a firing leaves nothing
    // pending.
    bool reschedule { true };

    BackoffRecorder(double first, double maximum)
    {
        // Run times are counted from construction, so they do not depend on where the manual clock
        // starts.
        double origin = clock->monotonicNow();
        timer = std::make_shared<JVReconnectTimer>(first, maximum, DispatchQueue::main(), [this, origin] {
            runs.push_back(clock->monotonicNow() - origin);
            if (reschedule)
                timer->schedule();
        });
    }
};

// Turns run times into waits, the first one counted from zero: 3, 9, 21 becomes 3, 6, 12.
std::vector<double> gaps(const std::vector<double>& times)
{
    std::vector<double> out;
    double last = 0;
    for (double t : times) {
        out.push_back(t - last);
        last = t;
    }
    return out;
}

} // namespace

TEST(JVReconnectTimerTest, DelaysDoubleUntilTheFirstValueNotBelowTheMaximum)
{
    struct Case {
        double first;
        double maximum;
        std::vector<double> expected;
    };
    // The maximum is a threshold, not a cap. With 3 and 40 the delay 24 is still below 40 and
    // doubles to 48, which is then kept although it exceeds 40.
    for (const Case& c : { Case { 3, 48, { 3, 6, 12, 24, 48, 48, 48 } }, Case { 3, 40, { 3, 6, 12, 24, 48, 48, 48 } },
             Case { 1, 1, { 1, 1, 1, 1, 1, 1, 1 } } }) {
        BackoffRecorder recorder(c.first, c.maximum);
        recorder.timer->schedule();
        recorder.clock->advance(3 + 6 + 12 + 24 + 48 * 3);
        // The 189 s allow seven runs of the slowest case but many more when the delay stays at 1,
        // so the surplus is cut off. Taking the smaller size keeps missing runs visible, where a
        // plain resize would pad them with zeros.
        recorder.runs.resize(std::min(recorder.runs.size(), c.expected.size()));
        EXPECT_EQ(gaps(recorder.runs), c.expected) << "first " << c.first << ", maximum " << c.maximum;
    }
}

TEST(JVReconnectTimerTest, JitterLengthensTheWaitButNotTheDelay)
{
    struct Case {
        double fraction;
        double draw;
        std::vector<double> expected;
    };
    // The wait is the delay times one plus fraction times draw: 3 × (1 + 0.25 × 0.5) = 3.375. The
    // next wait is 6.75, from the doubled 3 and not from the jittered 3.375, so jitter does not
    // build up.
    const Case cases[] = {
        { 0, 0.9, { 3, 6, 12, 24, 48 } },
        { 0.25, 0, { 3, 6, 12, 24, 48 } },
        { 0.25, 0.5, { 3.375, 6.75, 13.5, 27, 54 } },
        // A source that strays out of [0, 1) is held to it.
        { 0.25, 7, { 3.75, 7.5, 15, 30, 60 } },
        { 0.25, -1, { 3, 6, 12, 24, 48 } },
    };
    for (const Case& c : cases) {
        BackoffRecorder recorder(3, 48);
        recorder.timer->setJitter(c.fraction, [&] { return c.draw; });
        recorder.timer->schedule();
        // This is the sum of the longest case, 116.25 s, so its fifth run falls right at the end.
        recorder.clock->advance(3.75 + 7.5 + 15 + 30 + 60);
        recorder.runs.resize(std::min(recorder.runs.size(), c.expected.size()));
        EXPECT_EQ(gaps(recorder.runs), c.expected) << "fraction " << c.fraction << ", draw " << c.draw;
    }
}

TEST(JVReconnectTimerTest, ScheduleReplacesThePendingTimer)
{
    BackoffRecorder recorder(3, 48);
    recorder.reschedule = false;
    recorder.timer->schedule();
    recorder.clock->advance(2);
    recorder.timer->schedule();
    recorder.clock->advance(2);
    EXPECT_TRUE(recorder.runs.empty()) << "the first timer was replaced";
    recorder.clock->advance(60);
    ASSERT_EQ(recorder.runs.size(), 1u);
    // The second schedule came at 2 s and waited 3 s again, so replacing a pending timer does not
    // double the delay.
    EXPECT_DOUBLE_EQ(recorder.runs[0], 5.0);
}

TEST(JVReconnectTimerTest, StopCancelsWithoutGrowingTheDelay)
{
    BackoffRecorder recorder(3, 48);
    recorder.timer->schedule();
    EXPECT_TRUE(recorder.timer->isScheduled());
    recorder.timer->stop();
    EXPECT_FALSE(recorder.timer->isScheduled());
    recorder.clock->advance(100);
    EXPECT_TRUE(recorder.runs.empty());
    // Only a firing doubles the delay, and this timer was stopped before it fired.
    EXPECT_DOUBLE_EQ(recorder.timer->currentRetryInterval(), 3.0);
}

TEST(JVReconnectTimerTest, ResetChangesOnlyTheNextDelay)
{
    BackoffRecorder recorder(3, 48);
    recorder.reschedule = false;
    recorder.timer->schedule();
    // This firing at 3 s doubles the delay to 6, so the next schedule is due at 9 s.
    recorder.clock->advance(3);
    recorder.timer->schedule(); // pending with 6 s
    recorder.timer->resetRetryInterval();
    recorder.clock->advance(5.9);
    EXPECT_EQ(recorder.runs.size(), 1u) << "the pending timer keeps its 6 s";
    recorder.clock->advance(0.1);
    ASSERT_EQ(recorder.runs.size(), 2u);
    EXPECT_DOUBLE_EQ(recorder.runs[1], 9.0);
    // The reset then applies to the next one, which the firing doubled.
    EXPECT_DOUBLE_EQ(recorder.timer->currentRetryInterval(), 6.0);
}

TEST(JVReconnectTimerTest, ATimerThatIsGoneNeverFires)
{
    auto clock = ManualClock::install();
    int runs = 0;
    auto timer = std::make_shared<JVReconnectTimer>(3, 48, DispatchQueue::main(), [&] { ++runs; });
    timer->schedule();
    // The pending shot must not keep the timer alive: once the last owner lets go, the block is
    // not run although the clock passes its 3 s.
    timer.reset();
    clock->advance(10);
    EXPECT_EQ(runs, 0);
}

TEST(JVGCDTimerTest, OneShotRunsOnceRepeatingRunsUntilInvalidated)
{
    auto clock = ManualClock::install();
    int once = 0;
    int repeated = 0;
    auto oneShot = JVGCDTimer::scheduledTimerWithTimeInterval(2, false, DispatchQueue::main(), [&] { ++once; });
    auto repeating = JVGCDTimer::scheduledTimerWithTimeInterval(2, true, DispatchQueue::main(), [&] { ++repeated; });
    // In 7 s a 2 s interval comes due at 2, 4 and 6, hence three repeats against a single
    // one-shot.
    clock->advance(7);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(oneShot->isValid());
    EXPECT_EQ(repeated, 3);
    repeating->invalidate();
    clock->advance(10);
    EXPECT_EQ(repeated, 3);
}

// The timer lives only as long as its object, so whoever needs it to fire has to hold on to it.
TEST(JVGCDTimerTest, DestroyingTheTimerCancelsIt)
{
    auto clock = ManualClock::install();
    int runs = 0;
    {
        JVGCDTimer timer(1, true, DispatchQueue::main(), [&] { ++runs; });
        clock->advance(1);
    }
    clock->advance(5);
    EXPECT_EQ(runs, 1);
}
