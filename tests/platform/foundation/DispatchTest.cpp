/*
 * Tests how dispatch queues order their tasks, which thread runs them, and how delays follow the
 * current clock. The test body is on the main thread, so main-queue tasks wait until it drains
 * them through NSRunLoop or by advancing a ManualClock. Work on other threads is awaited with
 * runUntil(), which serves the main queue meanwhile, with a blocking sync(), or with a join. The
 * main queue and the current clock are shared by the whole process, so a manual clock is held by a
 * local pointer, and tests of real time first assert that none is installed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <barrier>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WorkerPool.h"

namespace {

// Fractions of a second that are exact in binary, so deadlines compare exactly.
constexpr double kTick = 1.0 / 1024;

bool manualClockInstalled()
{
    return dynamic_cast<ManualClock*>(&Clock::current()) != nullptr;
}

} // namespace

TEST(DispatchMainQueueTest, MainThreadIsTheAdoptedOne)
{
    EXPECT_TRUE(DispatchQueue::isMainThread());
    EXPECT_TRUE(DispatchQueue::main()->isCurrent());
    EXPECT_EQ(DispatchQueue::main(), DispatchQueue::main());

    std::atomic<int> answers { 0 };
    // Each flag starts at the opposite of the expected answer, so a task that never stored its
    // result fails the checks below.
    std::atomic<bool> onMain { true }, mainCurrent { true }, globalCurrent { false };
    auto global = DispatchQueue::global();
    global->async([&] {
        onMain = DispatchQueue::isMainThread();
        mainCurrent = DispatchQueue::main()->isCurrent();
        globalCurrent = global->isCurrent();
        ++answers;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers == 1; }));
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(mainCurrent);
    EXPECT_TRUE(globalCurrent);
    EXPECT_FALSE(global->isCurrent());
}

TEST(DispatchMainQueueTest, AsyncWaitsForTheRunLoopAndRunsWhatTasksPost)
{
    auto main = DispatchQueue::main();
    // Clears whatever earlier tests left on the shared main queue; a leftover task would spoil the
    // exact counts below.
    NSRunLoop::runUntilIdle();
    std::vector<int> order;
    main->async([&] {
        order.push_back(1);
        main->async([&] { order.push_back(3); });
    });
    main->async([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(NSRunLoop::runUntilIdle(), 3u);
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3 }));
    EXPECT_EQ(NSRunLoop::runUntilIdle(), 0u);
}

TEST(DispatchMainQueueTest, SyncOnTheMainThreadRunsAtOnce)
{
    auto main = DispatchQueue::main();
    std::vector<int> order;
    main->async([&] { order.push_back(1); });
    // The main thread is the one that runs main-queue tasks, so waiting here for the queue's turn
    // would never end. The task runs in place instead and overtakes the one already waiting, hence
    // 2 before 1.
    main->sync([&] { order.push_back(2); });
    EXPECT_EQ(order, (std::vector<int> { 2 }));
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(order, (std::vector<int> { 2, 1 }));
}

TEST(DispatchMainQueueTest, SyncFromAWorkerWaitsForTheMainThread)
{
    std::thread::id ranOn;
    std::atomic<bool> sawEffect { false }, workerDone { false };
    // A plain bool will do: the main thread writes it, and the worker reads it only after sync()
    // has returned. ranOn is both written and read on the main thread.
    bool effect = false;
    DispatchQueue::global()->async([&] {
        DispatchQueue::main()->sync([&] {
            ranOn = std::this_thread::get_id();
            effect = true;
        });
        sawEffect = effect; // sync returned only after the task ran
        workerDone = true;
    });
    // The wait must serve the main queue, because the worker is blocked in sync() until this
    // thread runs its task. Blocking here on a join or a latch would deadlock.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return workerDone.load(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(sawEffect);
}

TEST(DispatchMainQueueTest, DrainingOffTheMainThreadDoesNothing)
{
    std::atomic<bool> ran { false };
    std::atomic<int> drained { -1 };
    DispatchQueue::main()->async([&] { ran = true; });
    DispatchQueue::global()->async([&] { drained = int(NSRunLoop::runUntilIdle()); });
    // runUntil may run the main task while it waits; only the worker's answer matters.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return drained >= 0; }));
    EXPECT_EQ(drained, 0);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST(DispatchMainQueueTest, RunUntilGivesUpAfterItsTimeout)
{
    // Zero, negative and NaN timeouts must all give up. NaN fails every ordered comparison, so a
    // deadline test written the wrong way round would wait forever.
    for (double timeout : { 0.0, -1.0, std::nan("") })
        EXPECT_FALSE(NSRunLoop::runUntil([] { return false; }, timeout));
    EXPECT_TRUE(NSRunLoop::runUntil([] { return true; }, 0.0));
    // A timeout too long to represent still works.
    int calls = 0;
    // False on the first call and true on the second, so the result is true only if the loop goes
    // round again; an infinite timeout taken as already past would give false.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return ++calls == 2; }, HUGE_VAL));
}

TEST(DispatchRunLoopTest, RunReturnsWhenStopped)
{
    // Stopped by a task of its own.
    std::vector<int> order;
    DispatchQueue::main()->async([&] {
        order.push_back(1);
        DispatchQueue::main()->async([&] {
            order.push_back(2);
            NSRunLoop::stop();
        });
    });
    NSRunLoop::run();
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));

    // Stopped from another thread while it waits.
    std::atomic<bool> stopped { false };
    DispatchQueue::global()->async([&] {
        stopped = true;
        NSRunLoop::stop();
    });
    NSRunLoop::run();
    EXPECT_TRUE(stopped);

    // A stop that came first is not lost.
    NSRunLoop::stop();
    // Nothing else will stop this loop: it returns only if the earlier stop was remembered, and
    // would hang otherwise.
    NSRunLoop::run();
}

TEST(DispatchSerialQueueTest, KeepsOrderAcrossProducerThreads)
{
    constexpr int kProducers = 6;
    constexpr int kTasksEach = 400;
    auto queue = DispatchQueue::serial("test.order");
    EXPECT_EQ(queue->label(), "test.order");

    // Touched only by the serial queue's tasks.
    std::vector<std::pair<int, int>> ran;
    std::atomic<int> inFlight { 0 }, maxInFlight { 0 }, producersDone { 0 };
    for (int p = 0; p < kProducers; ++p) {
        DispatchQueue::global()->async([&, p] {
            for (int i = 0; i < kTasksEach; ++i) {
                queue->async([&, p, i] {
                    int now = ++inFlight;
                    int seen = maxInFlight;
                    // Raises the maximum without ever lowering it. A failed exchange reloads seen,
                    // so the loop ends as soon as another thread has stored a value at least as
                    // large as now.
                    while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) { }
                    ran.emplace_back(p, i);
                    --inFlight;
                });
            }
            ++producersDone;
        });
    }
    // This shows that all 2400 tasks were posted, not that they have run; the empty sync() below
    // waits for that.
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return producersDone == kProducers; }));
    queue->sync([] {}); // after every task posted before it

    ASSERT_EQ(ran.size(), std::size_t(kProducers * kTasksEach));
    EXPECT_EQ(maxInFlight, 1);
    // next[p] is the index due next from producer p. Producers may interleave, so (0,0), (1,0),
    // (0,1) passes, but (0,1) before (0,0) fails.
    std::vector<int> next(kProducers, 0);
    for (auto [p, i] : ran) {
        ASSERT_EQ(i, next[p]) << "producer " << p;
        ++next[p];
    }
}

TEST(DispatchSerialQueueTest, SyncRunsAfterEverythingPostedBeforeIt)
{
    auto queue = DispatchQueue::serial("test.fifo");
    std::vector<int> order;
    for (int i = 0; i < 100; ++i)
        queue->async([&, i] { order.push_back(i); });
    queue->sync([&] { order.push_back(100); });
    ASSERT_EQ(order.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(order[std::size_t(i)], i);
}

TEST(DispatchSerialQueueTest, SyncFromItsOwnTaskRunsAtOnce)
{
    auto a = DispatchQueue::serial("test.a");
    auto b = DispatchQueue::serial("test.b");
    std::vector<int> order;
    EXPECT_FALSE(a->isCurrent());
    a->sync([&] {
        EXPECT_TRUE(a->isCurrent());
        order.push_back(1);
        a->sync([&] { order.push_back(2); });
        // b's task runs nested inside a's, so both queues count as current. Asking a again from
        // there must also run at once: a is waiting for b, and waiting for a's turn would close
        // the circle.
        b->sync([&] {
            EXPECT_TRUE(a->isCurrent());
            EXPECT_TRUE(b->isCurrent());
            a->sync([&] { order.push_back(3); });
        });
        order.push_back(4);
    });
    EXPECT_EQ(order, (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_FALSE(a->isCurrent());

    // The same from a task running on the pool.
    std::atomic<bool> done { false };
    a->async([&] {
        a->sync([&] { done = true; });
    });
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return done.load(); }));
}

namespace {

// Made before the thread's first sync(), so torn down after whatever that
// sync() left in the thread's own storage, as a static torn down at exit is.
struct SyncsWhenTornDown {
    std::shared_ptr<DispatchQueue> queue;
    std::atomic<int>* ran { nullptr };
    ~SyncsWhenTornDown()
    {
        if (queue)
            queue->sync([this] { ++*ran; });
    }
};
thread_local SyncsWhenTornDown t_syncsWhenTornDown;

} // namespace

TEST(DispatchSerialQueueTest, SyncFromAnObjectTornDownAfterTheThreadsOwnStorageRuns)
{
    auto queue = DispatchQueue::serial("test.teardown");
    std::atomic<int> ran { 0 };
    std::thread([&] {
        // Has to come before sync(): thread-local objects are destroyed in reverse order of
        // construction, so this one goes after anything the call below creates.
        t_syncsWhenTornDown.queue = queue;
        t_syncsWhenTornDown.ran = &ran;
        queue->sync([&] { ++ran; });
    }).join();
    // One run comes from the thread's body and one from the destructor. join() returns only after
    // the thread's thread-local objects are destroyed, so both are counted.
    EXPECT_EQ(ran.load(), 2);
}

TEST(DispatchSerialQueueTest, SyncFromEveryPoolThreadAtOnceDoesNotStarve)
{
    // Every pool thread is busy when a task is posted, so the queue's drain
    // has no thread; then all of them call sync(). The callers must run the
    // queue themselves, in order.
    const std::size_t threads = WorkerPool::shared().threadCount();
    auto queue = DispatchQueue::serial("test.starve");
    std::barrier allBusy { std::ptrdiff_t(threads) }, posted { std::ptrdiff_t(threads) };
    std::mutex lock;
    std::vector<std::string> order;
    std::atomic<std::size_t> finished { 0 };
    for (std::size_t i = 0; i < threads; ++i) {
        DispatchQueue::global()->async([&, i] {
            // No task passes until every pool thread holds one, so no worker is left to drain the
            // serial queue.
            allBusy.arrive_and_wait();
            if (i == 0)
                queue->async([&] {
                    std::lock_guard guard(lock);
                    order.push_back("earlier");
                });
            // Holds every sync() back until task 0 has posted, which is what puts "earlier" first
            // in the queue.
            posted.arrive_and_wait();
            queue->sync([&] {
                std::lock_guard guard(lock);
                order.push_back("sync");
            });
            ++finished;
        });
    }
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return finished == threads; }));
    std::lock_guard guard(lock);
    ASSERT_EQ(order.size(), threads + 1);
    EXPECT_EQ(order.front(), "earlier");
}

TEST(DispatchSerialQueueTest, PendingTasksKeepTheQueueAlive)
{
    std::atomic<int> count { 0 };
    auto queue = DispatchQueue::serial("test.alive");
    std::weak_ptr<DispatchQueue> watch = queue;
    for (int i = 0; i < 200; ++i)
        queue->async([&] { ++count; });
    queue.reset();
    // Both conditions are needed: the last task raises the count while it still runs, and the
    // queue may be let go a moment later. The test's own pointer is already reset, so expiry means
    // the pending work released its hold.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return count == 200 && watch.expired(); }));
}

TEST(DispatchGlobalQueueTest, RunsTasksSideBySide)
{
    // Each task waits for the other: only concurrent threads finish.
    std::latch both(2);
    std::atomic<int> done { 0 };
    for (int i = 0; i < 2; ++i)
        DispatchQueue::global(DispatchQueue::Priority::Low)->async([&] {
            // Run one after the other, the first task would block here for good and the count
            // would stay at 0. The pool therefore needs at least two threads.
            both.arrive_and_wait();
            ++done;
        });
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return done == 2; }));
}

TEST(DispatchGlobalQueueTest, SyncRunsOnTheCallingThread)
{
    std::thread::id ranOn;
    bool current = false;
    auto queue = DispatchQueue::global(DispatchQueue::Priority::High);
    queue->sync([&] {
        ranOn = std::this_thread::get_id();
        current = queue->isCurrent();
    });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(current);
}

TEST(DispatchAfterTest, FiresInDeadlineOrderAndNeverEarly)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    auto main = DispatchQueue::main();
    struct Plan {
        const char* name;
        double delay;
    };
    const Plan plan[] = { { "a", 2 }, { "b", 1 }, { "c", 2 }, { "d", 1 }, { "e", 0.5 } };
    std::vector<std::pair<std::string, double>> fired;
    for (const auto& p : plan)
        main->after(p.delay, [&, p] { fired.emplace_back(p.name, Clock::current().monotonicNow() - t0); });

    clock->advance(0.5 - kTick);
    EXPECT_TRUE(fired.empty());
    clock->advance(kTick);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], (std::pair<std::string, double>("e", 0.5)));

    // Moves from 0.5 to 2.5 in one call, yet each task must read its own deadline from the clock,
    // 1 or 2, rather than 2.5.
    clock->advance(2);
    // Equal deadlines keep the order they were asked for in.
    const std::vector<std::pair<std::string, double>> expected {
        { "e", 0.5 }, { "b", 1 }, { "d", 1 }, { "a", 2 }, { "c", 2 } };
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(clock->monotonicNow() - t0, 2.5);
}

TEST(DispatchAfterTest, ChainedDelaysFireInOneAdvance)
{
    auto clock = ManualClock::install();
    const double t0 = clock->monotonicNow();
    auto main = DispatchQueue::main();
    std::vector<double> times;
    std::function<void()> step = [&] {
        times.push_back(Clock::current().monotonicNow() - t0);
        main->after(1, step);
    };
    main->after(1, step);
    // Deadlines 1, 2 and 3 fall within 3.5; the next is 4. Had the clock jumped straight to 3.5,
    // the second run would have been due at 4.5.
    clock->advance(3.5);
    EXPECT_EQ(times, (std::vector<double> { 1, 2, 3 }));
    clock->advance(0.5);
    EXPECT_EQ(times, (std::vector<double> { 1, 2, 3, 4 }));
}

TEST(DispatchAfterTest, WorkReadyBeforeTheAdvanceRunsFirst)
{
    auto clock = ManualClock::install();
    auto main = DispatchQueue::main();
    std::vector<int> order;
    main->after(1, [&] { order.push_back(2); });
    main->async([&] { order.push_back(1); });
    // Work that is ready is drained before time moves, so the plain task goes first though it was
    // posted second.
    clock->advance(1);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

TEST(DispatchAfterTest, DelayedTaskOnASerialQueue)
{
    auto clock = ManualClock::install();
    auto queue = DispatchQueue::serial("test.after");
    std::atomic<bool> ran { false }, onQueue { false };
    queue->after(3, [&] {
        onQueue = queue->isCurrent();
        ran = true;
    });
    clock->advance(3 - kTick);
    // Flushes the serial queue: a task posted too early would have run by the time this returns,
    // so the check below does not depend on luck.
    queue->sync([] {});
    EXPECT_FALSE(ran);
    clock->advance(kTick);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ran.load(); }));
    EXPECT_TRUE(onQueue);
}

TEST(DispatchAfterTest, NoDelayPostsAtOnce)
{
    auto clock = ManualClock::install();
    std::vector<double> delays;
    for (double delay : { 0.0, -5.0, std::nan("") })
        DispatchQueue::main()->after(delay, [&delays, delay] { delays.push_back(delay); });
    // Without moving the clock; an earlier test's late post may run too.
    EXPECT_GE(NSRunLoop::runUntilIdle(), 3u);
    EXPECT_EQ(delays.size(), 3u);
}

TEST(ManualClockTest, AdvanceMovesBothClocksAndSetWallTimeOnlyTheWall)
{
    auto clock = ManualClock::install(1'600'000'000.0);
    EXPECT_EQ(&Clock::current(), clock.get());
    const double mono = clock->monotonicNow();
    EXPECT_EQ(clock->wallNow(), 1'600'000'000.0);

    clock->advance(90);
    EXPECT_EQ(clock->monotonicNow(), mono + 90);
    EXPECT_EQ(clock->wallNow(), 1'600'000'090.0);

    clock->setWallTime(1'500'000'000.0);
    EXPECT_EQ(clock->monotonicNow(), mono + 90);
    EXPECT_EQ(clock->wallNow(), 1'500'000'000.0);

    // Steps that would send time backwards or leave it without a usable value are ignored.
    for (double bad : { -1.0, std::nan(""), HUGE_VAL })
        clock->advance(bad);
    EXPECT_EQ(clock->monotonicNow(), mono + 90);
}

TEST(ManualClockTest, NestedClocksRestoreAndKeepTheirOwnDeadlines)
{
    auto main = DispatchQueue::main();
    std::vector<std::string> fired;
    auto outer = ManualClock::install();
    main->after(1, [&] { fired.push_back("outer"); });
    {
        auto inner = ManualClock::install();
        EXPECT_EQ(&Clock::current(), inner.get());
        main->after(1, [&] { fired.push_back("inner"); });
        // The outer task is also due after 1, but on a clock that does not move here, so only the
        // inner one fires.
        inner->advance(5);
        EXPECT_EQ(fired, (std::vector<std::string> { "inner" }));
        main->after(1, [&] { fired.push_back("dropped"); });
    }
    EXPECT_EQ(&Clock::current(), outer.get());
    outer->advance(5);
    EXPECT_EQ(fired, (std::vector<std::string> { "inner", "outer" }));

    // The task left on the inner clock went with it.
    outer.reset();
    auto later = ManualClock::install();
    later->advance(10);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(fired, (std::vector<std::string> { "inner", "outer" }));
}

TEST(ManualClockTest, AClockLetGoWhileAnotherThreadReadsItStillAnswers)
{
    // A pool thread reads the current clock while a test lets its clock go.
    ASSERT_FALSE(manualClockInstalled());
    const double realStart = Clock::current().monotonicNow();
    std::atomic<bool> stop { false };
    std::atomic<long> reads { 0 }, odd { 0 };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            while (!stop.load()) {
                double t = Clock::current().monotonicNow();
                // A manual clock that never moved reads its start; any
                // other answer is the real clock's.
                if (t != 1000.0 && t < realStart)
                    odd.fetch_add(1);
                reads.fetch_add(1);
            }
        });
    for (int i = 0; i < 5000; ++i) {
        auto clock = ManualClock::install();
        long before = reads.load();
        // Let the readers take this clock before it goes.
        while (reads.load() < before + 3)
            std::this_thread::yield();
    }
    stop = true;
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(odd.load(), 0);
    EXPECT_FALSE(manualClockInstalled());
}

TEST(RealClockTest, IsCurrentWithoutAManualClockAndFiresDelays)
{
    ASSERT_FALSE(manualClockInstalled());
    auto& clock = Clock::current();
    double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(clock.wallNow(), wall, 5.0);

    // The scheduler thread's own wait, with the shortest real delay there is.
    // Order of deadlines is the manual clock's tests' business; here only
    // "never early" holds whatever the machine's load.
    const double delay = 0.001;
    // Read before the delay is asked for, so time spent on the way can only lengthen the measured
    // gap.
    double askedAt = clock.monotonicNow();
    double ranAt = 0;
    DispatchQueue::main()->after(delay, [&] { ranAt = Clock::current().monotonicNow(); });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return ranAt > 0; }));
    EXPECT_GE(ranAt - askedAt, delay);
}

namespace {

// Allocated and never deleted, so no static destructor releases the queue before the exit handler
// uses it.
std::shared_ptr<DispatchQueue>* g_lateQueue = nullptr;

// Runs after the pool has stopped (registered before the pool existed).
void useQueueAfterThePoolStopped()
{
    if (!g_lateQueue)
        return;
    (*g_lateQueue)->async([] { std::fputs("late-async\n", stderr); });
    (*g_lateQueue)->sync([] { std::fputs("late-sync\n", stderr); });
    std::fputs("exited cleanly\n", stderr);
}

void exitWithWorkInFlight()
{
    // Exit handlers run in reverse order of registration. This has to come before the first use of
    // a queue, or the handler would run before the pool's own shutdown instead of after it.
    std::atexit(useQueueAfterThePoolStopped);
    g_lateQueue = new std::shared_ptr<DispatchQueue>(DispatchQueue::serial("exit.late"));
    auto busy = DispatchQueue::serial("exit.busy");
    for (int i = 0; i < 1000; ++i)
        busy->async([] { });
    // A worker that will never get its answer: the main thread is exiting.
    DispatchQueue::global()->async([] { DispatchQueue::main()->sync([] { }); });
    // A repeating timer that is never released, so it can go on firing into the pool during exit.
    new std::shared_ptr<NSTimer>(NSTimer::scheduledTimer(0.001, true, DispatchQueue::global(), [] { }));
    std::exit(0);
}

} // namespace

TEST(DispatchExitTest, ExitWithWorkInFlightNeitherCrashesNorHangs)
{
    // The threadsafe style starts the test program afresh for the child, so no pool exists there
    // when the handler is registered. A plain fork would copy the parent's memory but not its
    // worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_FALSE(manualClockInstalled());
    EXPECT_EXIT(exitWithWorkInFlight(), ::testing::ExitedWithCode(0), "late-async\nlate-sync\nexited cleanly");
}
