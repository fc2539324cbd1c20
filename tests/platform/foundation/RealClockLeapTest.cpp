/*
 * Checks what Clock::leap does to the real clock: which timers fire after a leap, in what order
 * and how often, and that wall and monotonic time move forward together. Each scenario is a
 * function run inside EXPECT_EXIT. It checks with leapCheck, which ends the process with status 1
 * at the first failure, and must finish through leapHeld, whose status 0 and message the parent
 * looks for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"

// A leap moves the real clock for the rest of the process, so each test
// leaps in a child process of its own (a death test that exits 0 once every
// check held) and leaves this program's clock as it was.

namespace {

bool leapTestHasManualClock()
{
    return dynamic_cast<ManualClock*>(&Clock::current()) != nullptr;
}

// _Exit runs no destructors or exit handlers, so the scheduler's thread can still be running when
// the process ends.
[[noreturn]] void leapFail(const std::string& why)
{
    std::fprintf(stderr, "leap check failed: %s\n", why.c_str());
    std::_Exit(1);
}

// Ends the child at once, where an EXPECT would let it go on. Later lines rely on this, such as
// those that index the firings after their names were checked.
void leapCheck(bool held, const std::string& why)
{
    if (!held)
        leapFail(why);
}

// A scenario has to end here: EXPECT_EXIT fails when its statement simply returns.
[[noreturn]] void leapHeld()
{
    std::fprintf(stderr, "every leap check held\n");
    std::_Exit(0);
}

struct LeapFiring {
    std::string name;
    // The monotonic time at which the callback ran, not its deadline.
    double at;
};

// Waits (on real time, for the scheduler's thread) until a task posted
// with the shortest delay now has run: everything that fell due before it
// has been handed over by then.
void leapSettle()
{
    bool passed = false;
    DispatchQueue::main()->after(0.001, [&] { passed = true; });
    // The task writes to a local of this function. On a timeout leapCheck ends the process, so the
    // task cannot run after that local is gone.
    leapCheck(NSRunLoop::runUntil([&] { return passed; }, 10), "the scheduler's thread slept through the leap");
}

std::string firedNames(const std::vector<LeapFiring>& fired)
{
    std::string out;
    for (const auto& f : fired)
        out += (out.empty() ? "" : " ") + f.name;
    return out;
}

void leapFiresWhatFellDueInDeadlineOrder()
{
    auto& clock = Clock::current();
    auto main = DispatchQueue::main();
    const double t0 = clock.monotonicNow();
    std::vector<LeapFiring> fired;
    // Makes a callback that keeps its own copy of the name and reads the clock only when it runs.
    auto note = [&fired](std::string name) {
        return [&fired, name] { fired.push_back({ name, Clock::current().monotonicNow() }); };
    };
    // Scheduled out of order; the scheduler's thread sleeps towards "a".
    main->after(120, note("b"));
    main->after(100, note("a"));
    main->after(200, note("late"));

    clock.leap(150);
    // The leap passes the deadlines at 100 and 120 but not the one at 200. Settling first gives a
    // wrongly early "late" the time to show up.
    leapSettle();
    leapCheck(firedNames(fired) == "a b", "after 150 s: " + firedNames(fired));
    leapCheck(fired[0].at >= t0 + 100 && fired[1].at >= t0 + 120, "a timer fired before its deadline");

    clock.leap(60);
    leapCheck(NSRunLoop::runUntil([&] { return fired.size() == 3; }, 10), "the later timer did not fire");
    // Now 210 s have passed. Settling again would reveal a timer that fires twice.
    leapSettle();
    leapCheck(firedNames(fired) == "a b late", "after 210 s: " + firedNames(fired));
    leapCheck(fired[2].at >= t0 + 200, "the later timer fired early");
    leapHeld();
}

void aRepeatingTimerFiresOnceAfterALeapAndKeepsItsCadence()
{
    auto& clock = Clock::current();
    std::vector<LeapFiring> fired;
    const double t0 = clock.monotonicNow();
    auto timer = NSTimer::scheduledTimer(10, true, [&] { fired.push_back({ "tick", Clock::current().monotonicNow() }); });
    // The timer's own start, slightly after t0. Its deadlines are origin + 10, + 20 and so on, and
    // exact checks of the cadence need this value.
    const double origin = timer->fireDate() - 10;
    leapCheck(origin >= t0, "the timer counts from before it was made");

    // Nine firings fell due in the span: a late timer skips what it missed.
    clock.leap(95);
    leapSettle();
    leapCheck(fired.size() == 1, "firings after a 95 s leap: " + std::to_string(fired.size()));
    // The leap passes the deadlines from 10 to 90. One firing stands for all nine, and the next is
    // due at 100, not 10 s after the late one.
    leapCheck(std::fabs(timer->fireDate() - (origin + 100)) < 1e-6, "the next firing left the cadence");
    leapCheck(timer->isValid(), "the repeating timer stopped");

    // About 105 s after the start, the deadline at 100 has passed and the one at 110 has not, so
    // exactly one more firing is due.
    clock.leap(10);
    leapCheck(NSRunLoop::runUntil([&] { return fired.size() == 2; }, 10), "the next firing did not come");
    leapSettle();
    leapCheck(fired.size() == 2, "firings after another 10 s: " + std::to_string(fired.size()));
    leapCheck(fired[1].at >= origin + 100, "the second firing came early");
    leapHeld();
}

void bothClocksMoveTogetherAndNeverBack()
{
    auto& clock = Clock::current();
    const double mono = clock.monotonicNow(), wall = clock.wallNow();
    clock.leap(50);
    const double movedMono = clock.monotonicNow() - mono, movedWall = clock.wallNow() - wall;
    // The 5 s above the leap leave room for real time that passes between the readings. The wall
    // clock gets 1 s below it as well, since the system may adjust it meanwhile.
    leapCheck(movedMono >= 50 && movedMono < 55, "monotonic time moved " + std::to_string(movedMono));
    leapCheck(movedWall >= 50 - 1 && movedWall < 55, "wall time moved " + std::to_string(movedWall));
    leapCheck(std::fabs(movedWall - movedMono) < 1, "wall and monotonic time moved apart");

    // Negative, zero, NaN and infinite spans must leave the clock running as before; only real
    // time may pass between the two readings.
    for (double bad : { -10.0, 0.0, std::nan(""), HUGE_VAL, -HUGE_VAL }) {
        const double before = clock.monotonicNow();
        clock.leap(bad);
        const double after = clock.monotonicNow();
        leapCheck(after >= before && after - before < 5, "a leap of " + std::to_string(bad) + " moved the clock");
    }

    // Another thread's readings never go back while the clock leaps.
    std::atomic<bool> stop { false };
    std::atomic<long> backwards { 0 };
    std::thread reader([&] {
        double last = clock.monotonicNow();
        while (!stop.load()) {
            double now = clock.monotonicNow();
            if (now < last)
                backwards.fetch_add(1);
            last = now;
        }
    });
    for (int i = 0; i < 200; ++i)
        clock.leap(0.5);
    // The reader loops until this is set, so join() would not return without it.
    stop = true;
    reader.join();
    leapCheck(backwards.load() == 0, "a reader saw time run backwards");
    // The first leap of 50 s and 200 leaps of 0.5 s make 150 s.
    leapCheck(clock.monotonicNow() - mono >= 150, "the small leaps did not add up");
    leapHeld();
}

} // namespace

struct RealClockLeapTest : ::testing::Test {
    void SetUp() override
    {
        // In this style the child starts the test program anew and runs just the one test. A plain
        // fork would copy only the calling thread and leave the scheduler's thread behind.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // With a manual clock the scenarios would say nothing about the real one.
        ASSERT_FALSE(leapTestHasManualClock());
    }
};

TEST_F(RealClockLeapTest, FiresWhatFellDueInDeadlineOrderAndNothingEarly)
{
    EXPECT_EXIT(leapFiresWhatFellDueInDeadlineOrder(), ::testing::ExitedWithCode(0), "every leap check held");
}

TEST_F(RealClockLeapTest, ARepeatingTimerFiresOnceAndKeepsItsCadence)
{
    EXPECT_EXIT(aRepeatingTimerFiresOnceAfterALeapAndKeepsItsCadence(), ::testing::ExitedWithCode(0),
        "every leap check held");
}

TEST_F(RealClockLeapTest, MovesWallAndMonotonicTimeTogetherAndNeverBack)
{
    EXPECT_EXIT(bothClocksMoveTogetherAndNeverBack(), ::testing::ExitedWithCode(0), "every leap check held");
}
