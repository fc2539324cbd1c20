/*
 * Checks how the queue trades threads against waiting: it reuses an idle thread, makes another
 * while the limit allows, and otherwise lets the task wait. The tasks report to a shared Gate,
 * which can hold them so that a test knows how many run at once. The test thread waits on the
 * Gate's counters before it looks at the queue's own.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "tools/cloud/CloudServerThreads.h"

namespace {

// A gate tasks wait at until the test opens it; every wait is bounded.
struct Gate {
    // Guards every field below while tasks run.
    std::mutex lock;
    std::condition_variable changed;
    bool open { false };
    // Tasks held in pass() right now; it falls again as they leave, while done only grows.
    int waiting { 0 };
    int done { 0 };
    std::set<std::thread::id> threads;

    void pass()
    {
        std::unique_lock guard(lock);
        threads.insert(std::this_thread::get_id());
        ++waiting;
        changed.notify_all();
        // If the gate is never opened, the task goes on after 30 seconds, so a failing test ends
        // instead of hanging in shutdown.
        changed.wait_for(guard, std::chrono::seconds(30), [&] { return open; });
        --waiting;
        ++done;
        changed.notify_all();
    }
    void note()
    {
        std::lock_guard guard(lock);
        threads.insert(std::this_thread::get_id());
        ++done;
        changed.notify_all();
    }
    // holds runs with the lock taken: it may read the counters but must not call the Gate's own
    // methods, which would lock again.
    bool until(const std::function<bool()>& holds)
    {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(30), holds);
    }
    void openUp()
    {
        std::lock_guard guard(lock);
        open = true;
        changed.notify_all();
    }
};

// Until the queue's threads all wait for work (bounded; they get there
// by themselves once their task returned).
bool allIdle(const CloudServerThreads& queue)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // done rises before the task's thread is back waiting for work. Enqueuing in that gap could
    // make a second thread, so counting done alone is not enough.
    while (queue.idleThreads() != queue.threadsMade()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(CloudServerThreads, TasksOneAfterAnotherShareOneThread)
{
    // With room for eight, staying at one thread shows reuse and not the limit.
    CloudServerThreads queue(8);
    EXPECT_EQ(queue.threadsMade(), 0u) << "no thread before a connection";
    Gate gate;
    for (int i = 0; i < 5; ++i) {
        queue.enqueue([&] { gate.note(); });
        ASSERT_TRUE(gate.until([&] { return gate.done == i + 1; }));
        ASSERT_TRUE(allIdle(queue)) << "the thread waits for the next connection";
    }
    queue.shutdown();
    EXPECT_EQ(gate.done, 5);
    EXPECT_EQ(queue.threadsMade(), 1u);
    EXPECT_EQ(gate.threads.size(), 1u);
}

// A connection the cloud holds open (a held call) never keeps the next one
// waiting while the limit allows another thread.
TEST(CloudServerThreads, AHeldTaskNeverHoldsBackTheNext)
{
    CloudServerThreads queue(8);
    Gate gate;
    queue.enqueue([&] { gate.pass(); });
    queue.enqueue([&] { gate.pass(); });
    ASSERT_TRUE(gate.until([&] { return gate.waiting == 2; })) << "both run at once";
    std::atomic<bool> third { false };
    queue.enqueue([&] { third = true; gate.note(); });
    // Setting third wakes nobody; the note() after it does.
    ASSERT_TRUE(gate.until([&] { return third.load(); }));
    gate.openUp();
    ASSERT_TRUE(gate.until([&] { return gate.done == 3; }));
    queue.shutdown();
    EXPECT_EQ(queue.threadsMade(), 3u);
    EXPECT_EQ(gate.threads.size(), 3u);
}

TEST(CloudServerThreads, BeyondTheLimitATaskWaitsForAThread)
{
    CloudServerThreads queue(2);
    Gate gate;
    for (int i = 0; i < 3; ++i)
        queue.enqueue([&] { gate.pass(); });
    ASSERT_TRUE(gate.until([&] { return gate.waiting == 2; }));
    EXPECT_EQ(queue.threadsMade(), 2u);
    EXPECT_EQ(gate.done, 0);
    gate.openUp();
    // The gate stays open, so the third task passes without being held.
    ASSERT_TRUE(gate.until([&] { return gate.done == 3; })) << "the third runs once a thread is free";
    queue.shutdown();
    EXPECT_EQ(queue.threadsMade(), 2u);
}

// The cloud closes idle kept connections then, which frees their threads.
TEST(CloudServerThreads, ATaskThatMustWaitSaysTheQueueIsFull)
{
    std::atomic<int> full { 0 };
    CloudServerThreads queue(2, [&full] { ++full; });
    Gate gate;
    for (int i = 0; i < 2; ++i)
        queue.enqueue([&] { gate.pass(); });
    ASSERT_TRUE(gate.until([&] { return gate.waiting == 2; }));
    EXPECT_EQ(full, 0) << "a task that got a thread";
    queue.enqueue([&] { gate.pass(); });
    // Read straight after enqueue, so the callback must have run before enqueue returned.
    EXPECT_EQ(full, 1);
    gate.openUp();
    ASSERT_TRUE(gate.until([&] { return gate.done == 3; }));
    queue.shutdown();
}

TEST(CloudServerThreads, ShutdownRunsWhatIsQueuedAndEndsEveryThread)
{
    // Declared outside the block so that it outlives the queue and can be read after the queue's
    // destructor.
    Gate gate;
    {
        CloudServerThreads queue(1);
        queue.enqueue([&] { gate.pass(); });
        ASSERT_TRUE(gate.until([&] { return gate.waiting == 1; }));
        for (int i = 0; i < 3; ++i)
            queue.enqueue([&] { gate.note(); });
        // shutdown returns only after the queued tasks ran, and the one thread is held at the
        // gate, so another thread has to open it.
        std::thread opener([&] {
            gate.until([&] { return gate.waiting == 1; });
            gate.openUp();
        });
        queue.shutdown();
        opener.join();
        EXPECT_EQ(gate.done, 4) << "every queued task ran before shutdown returned";
        queue.enqueue([&] { gate.note(); });
    }
    EXPECT_EQ(gate.done, 4) << "nothing runs once shut down";
}
