/*
 * Drives NSTimer with a ManualClock, so deadlines pass when a test calls advance and firing times
 * can be compared exactly. A test installs the clock before it makes a timer, since a timer
 * belongs to the clock it was made under. Callbacks without a queue of their own run on the main
 * queue, inside advance when the test's own thread calls it. Where another queue or thread takes
 * part, the test waits with NSRunLoop, join or sync before it reads the result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"

namespace {
constexpr double kTimerTick = 1.0 / 1024;
}

TEST(NSTimerTest, OneShotFiresOnceAtItsDeadline)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimer(2.0, false, [&] { fired.push_back(Clock::current().monotonicNow() - t0); });
    EXPECT_TRUE(timer->isValid());
    EXPECT_EQ(timer->interval(), 2.0);
    EXPECT_EQ(timer->fireDate(), t0 + 2.0);

    // Stops one tick short of the deadline to show that the timer does not fire early.
    clock->advance(2.0 - kTimerTick);
    EXPECT_TRUE(fired.empty());
    clock->advance(kTimerTick);
    EXPECT_EQ(fired, (std::vector<double> { 2.0 }));
    EXPECT_FALSE(timer->isValid());

    clock->advance(10);
    EXPECT_EQ(fired.size(), 1u);
}

TEST(NSTimerTest, RepeatingTimerKeepsItsCadenceOverALongAdvance)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    // 0.1 is not exact in binary: adding it up would drift, counting from
    // the first schedule does not.
    const double interval = 0.1;
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimer(interval, true, [&] { fired.push_back(Clock::current().monotonicNow()); });

    // 1000.05 / 0.1 is 10000.5, so the advance ends half an interval after firing 10000 and
    // rounding cannot change the count.
    clock->advance(1000.05);
    ASSERT_EQ(fired.size(), 10000u);
    // The expected time is a product, as in the timer's own reckoning; a running sum of 0.1 would
    // soon differ in the last bits and fail this exact comparison.
    for (std::size_t k = 0; k < fired.size(); ++k)
        ASSERT_EQ(fired[k], t0 + double(k + 1) * interval) << "firing " << k + 1;
    EXPECT_EQ(timer->fireDate(), t0 + 10001 * interval);
    EXPECT_TRUE(timer->isValid());
}

TEST(NSTimerTest, InvalidateInsideItsOwnCallback)
{
    auto clock = ManualClock::install();
    int count = 0;
    // Declared ahead of the assignment so that the callback can capture it by reference and reach
    // its own timer.
    std::shared_ptr<NSTimer> timer;
    timer = NSTimer::scheduledTimer(1, true, [&] {
        if (++count == 3)
            timer->invalidate();
    });
    // Time for ten firings; the third one ends the series from within.
    clock->advance(10);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST(NSTimerTest, DroppedWhenTheLastReferenceGoes)
{
    auto clock = ManualClock::install();
    int count = 0;
    auto timer = NSTimer::scheduledTimer(1, true, [&] { ++count; });
    clock->advance(2);
    EXPECT_EQ(count, 2);
    timer.reset();
    clock->advance(5);
    EXPECT_EQ(count, 2);

    // Let go from inside its own callback: the running callback finishes.
    auto owner = std::make_shared<std::shared_ptr<NSTimer>>();
    int inside = 0;
    *owner = NSTimer::scheduledTimer(1, true, [&inside, weak = std::weak_ptr(owner)] {
        // Counted on both sides of the reset: 2 means one firing that ran to its end. 1 would be a
        // callback cut short, and more than 2 a timer that outlived its last reference.
        ++inside;
        // The capture is weak because `owner` holds the timer and the timer holds its callback; a
        // strong one would close a ring that keeps all of them alive.
        if (auto o = weak.lock())
            o->reset();
        ++inside;
    });
    clock->advance(5);
    EXPECT_EQ(inside, 2);
}

TEST(NSTimerTest, CallbackDoesNotKeepItsTargetAlive)
{
    auto clock = ManualClock::install();
    auto target = std::make_shared<int>(0);
    int reached = 0;
    auto timer = NSTimer::scheduledTimer(1, true, [&reached, weak = std::weak_ptr(target)] {
        // The strong reference lasts for this call only, so between firings the test's `target` is
        // the sole owner.
        if (auto t = weak.lock())
            ++*t, ++reached;
    });
    clock->advance(1);
    EXPECT_EQ(reached, 1);
    std::weak_ptr<int> watch = target;
    target.reset();
    EXPECT_TRUE(watch.expired());
    clock->advance(3);
    EXPECT_EQ(reached, 1);
    // Losing the target does not stop the timer: it keeps firing and finds nothing to do.
    EXPECT_TRUE(timer->isValid());
}

TEST(NSTimerTest, InvalidateFromAnotherThread)
{
    auto clock = ManualClock::install();
    int count = 0;
    auto timer = NSTimer::scheduledTimer(1, true, [&] { ++count; });
    clock->advance(1);
    std::atomic<bool> done { false };
    // `done` is set after invalidate returns, so once the wait ends the timer is known to be
    // stopped. `count` can be a plain int because the callback runs on this thread.
    DispatchQueue::global()->async([&] {
        timer->invalidate();
        done = true;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }));
    EXPECT_FALSE(timer->isValid());
    clock->advance(5);
    EXPECT_EQ(count, 1);
}

TEST(NSTimerTest, FiringThatWasPostedIsDroppedByALaterInvalidate)
{
    auto clock = ManualClock::install();
    auto queue = DispatchQueue::serial("test.timer.posted");
    std::atomic<int> count { 0 };
    std::shared_ptr<NSTimer> timer;
    // Hold the queue so the firing waits behind this task.
    std::atomic<bool> release { false };
    // Blocks the serial queue while `release` is false. Without it the firing could run before the
    // invalidate below, and the test would prove nothing.
    queue->async([&] { release.wait(false); });
    timer = NSTimer::scheduledTimer(1, false, queue, [&] { ++count; });
    clock->advance(1); // posts the firing behind the held task
    timer->invalidate();
    release = true;
    release.notify_all();
    // An empty task on a serial queue runs after everything posted before it, so by now the firing
    // has had its turn and `count` is final.
    queue->sync([] {});
    EXPECT_EQ(count, 0);
}

TEST(NSTimerTest, FireRunsNowAndKeepsTheSchedule)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    std::vector<double> fired;
    auto record = [&] { fired.push_back(Clock::current().monotonicNow() - t0); };

    auto repeating = NSTimer::scheduledTimer(1, true, record);
    clock->advance(0.5);
    // An extra firing at 0.5 leaves the deadline at 1.0 where it was, so the next one comes half a
    // second later and not a whole one.
    repeating->fire();
    EXPECT_EQ(fired, (std::vector<double> { 0.5 }));
    EXPECT_EQ(repeating->fireDate(), t0 + 1);
    clock->advance(0.5);
    EXPECT_EQ(fired, (std::vector<double> { 0.5, 1.0 }));
    repeating->invalidate();
    repeating->fire();
    EXPECT_EQ(fired.size(), 2u);

    fired.clear();
    auto oneShot = NSTimer::scheduledTimer(1, false, record);
    // The clock stands at 1.0 here. Firing by hand uses up the single shot, so the deadline at 2.0
    // passes in silence.
    oneShot->fire();
    EXPECT_FALSE(oneShot->isValid());
    clock->advance(2);
    EXPECT_EQ(fired, (std::vector<double> { 1.0 }));
}

TEST(NSTimerTest, TimersStartedByTimersFireInTheSameAdvance)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    std::vector<double> fired;
    std::vector<std::shared_ptr<NSTimer>> timers;
    // A std::function and not a plain lambda, because the body has to name itself to start the
    // next timer.
    std::function<void()> chain = [&] {
        fired.push_back(Clock::current().monotonicNow() - t0);
        // Kept in `timers` because a timer whose last reference goes is dropped before it fires.
        timers.push_back(NSTimer::scheduledTimer(0.5, false, chain));
    };
    timers.push_back(NSTimer::scheduledTimer(1, false, chain));
    // Firings fall at 1.0, 1.5 and 2.0; the next would be at 2.5, past the end of the advance.
    clock->advance(2.25);
    EXPECT_EQ(fired, (std::vector<double> { 1.0, 1.5, 2.0 }));
}

TEST(NSTimerTest, TimerOnASerialQueue)
{
    auto clock = ManualClock::install();
    auto queue = DispatchQueue::serial("test.timer");
    std::atomic<int> count { 0 };
    std::atomic<bool> onQueue { true };
    auto timer = NSTimer::scheduledTimer(1, true, queue, [&] {
        // Once false it stays false, so one firing off the queue is enough to fail. It is stored
        // before the count goes up, so a count of 4 means all four results are in.
        onQueue = onQueue && queue->isCurrent();
        ++count;
    });
    clock->advance(4);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return count == 4; }));
    EXPECT_TRUE(onQueue);
}

// A main thread busier than a repeating timer's interval gets one firing
// when it comes back, not one for every interval it missed.
TEST(NSTimerTest, ARepeatingTimerWaitsForABusyMainQueueWithOneFiring)
{
    auto clock = ManualClock::install();
    int count = 0;
    auto timer = NSTimer::scheduledTimer(1, true, [&] { ++count; });
    // Moved on from another thread, the clock finds the main queue busy.
    std::thread([&] { clock->advance(5); }).join();
    // Deadlines 1 to 5 have passed, but a callback for the main queue cannot run on the other
    // thread; it waits until this one drains the queue.
    EXPECT_EQ(count, 0);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(count, 1);
    // Back to its cadence once the queue has run the firing.
    clock->advance(1);
    EXPECT_EQ(count, 2);
    clock->advance(3);
    EXPECT_EQ(count, 5) << "a drained queue misses none";
}

TEST(NSTimerTest, NonPositiveIntervalsAreClamped)
{
    auto clock = ManualClock::install();
    // NaN is neither below, equal to nor above zero, so a test for interval <= 0 would let it
    // through; hence a case of its own.
    for (double interval : { 0.0, -3.0, std::nan("") }) {
        SCOPED_TRACE(interval);
        int count = 0;
        auto timer = NSTimer::scheduledTimer(interval, true, [&] { ++count; });
        EXPECT_GT(timer->interval(), 0.0);
        clock->advance(timer->interval() * 3);
        // Adding a tiny interval to the clock's reading rounds, so the third deadline may fall
        // just past the end of the advance; two firings are accepted as well as three.
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 3);
    }
}

TEST(NSTimerTest, TimerOfAClockThatIsGoneIsNoLongerValid)
{
    int count = 0;
    std::shared_ptr<NSTimer> timer;
    {
        auto clock = ManualClock::install();
        timer = NSTimer::scheduledTimer(1, true, [&] { ++count; });
        EXPECT_TRUE(timer->isValid());
    }
    EXPECT_FALSE(timer->isValid());
    auto next = ManualClock::install();
    // A clock installed later does not take over the timers of the one before it.
    next->advance(10);
    EXPECT_EQ(count, 0);
}

TEST(NSTimerTest, UnscheduledTimerWaitsForScheduleAndCountsFromThen)
{
    auto clock = ManualClock::install();
    int fired = 0;
    auto timer = NSTimer::timerWithTimeInterval(1.0, true, [&] { ++fired; });
    EXPECT_TRUE(timer->isValid());
    EXPECT_FALSE(timer->isScheduled());
    clock->advance(5);
    EXPECT_EQ(fired, 0) << "not scheduled: never fires";

    const double scheduledAt = clock->monotonicNow();
    // Scheduled at 5 s on this clock, the timer is due at 6, 7 and 8. The 5 s that passed before
    // do not count and no firing is made up for them.
    timer->schedule();
    EXPECT_TRUE(timer->isScheduled());
    EXPECT_EQ(timer->fireDate(), scheduledAt + 1.0);
    timer->schedule(); // a second schedule does not double the firings
    clock->advance(3);
    EXPECT_EQ(fired, 3);

    timer->invalidate();
    timer->schedule();
    clock->advance(3);
    EXPECT_EQ(fired, 3) << "an invalidated timer stays stopped";

    auto dropped = NSTimer::timerWithTimeInterval(1.0, false, [&] { ++fired; });
    dropped->invalidate();
    // Invalidation is final even for a timer that had not been scheduled yet.
    dropped->schedule();
    EXPECT_FALSE(dropped->isScheduled());
    clock->advance(2);
    EXPECT_EQ(fired, 3);
}
