#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/AwaitedAnswer.h"
#include "platform/foundation/WorkerActivity.h"

// A queue's task counts while it works and not while it blocks for what
// another side brings; nothing else of the program is counted here.
TEST(WorkerActivityTest, ATaskBlockedWhileWaitingCountsOnlyForItsWork)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    ASSERT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10)) << "a quiet start";
    struct Case {
        const char* what;
        std::shared_ptr<DispatchQueue> queue;
    };
    const Case cases[] = {
        { "a global queue", DispatchQueue::global() },
        { "a serial queue", DispatchQueue::serial("worker-activity-test") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto release = std::make_shared<std::promise<void>>();
        auto released = release->get_future().share();
        auto stage = std::make_shared<std::atomic<int>>(0);
        c.queue->async([stage, released] {
            {
                WorkerActivity::Waiting waiting;
                *stage = 1;
                released.wait();
            }
            *stage = 2;
            // Working again after the wait: counted until the task ends.
            while (*stage != 3)
                std::this_thread::yield();
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return *stage == 1; }, 10));
        EXPECT_EQ(WorkerActivity::tasksInHand(), 0u) << "blocked, it holds nothing";
        release->set_value();
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return *stage == 2; }, 10));
        EXPECT_EQ(WorkerActivity::tasksInHand(), 1u) << "at work again";
        *stage = 3;
        EXPECT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10));
    }
}

TEST(WorkerActivityTest, WaitingOffTheQueuesThreadsChangesNothing)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    ASSERT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10));
    auto go = std::make_shared<std::atomic<bool>>(false);
    DispatchQueue::global()->async([go] {
        while (!*go)
            std::this_thread::yield();
    });
    EXPECT_EQ(WorkerActivity::tasksInHand(), 1u);
    {
        WorkerActivity::Waiting waiting; // the test's own thread
        EXPECT_EQ(WorkerActivity::tasksInHand(), 1u);
    }
    *go = true;
    EXPECT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10));
}

TEST(WorkerActivityTest, ASyncOntoABusyQueueCountsOnlyTheQueuesOwnWork)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    ASSERT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10));
    auto serial = DispatchQueue::serial("worker-activity-sync");
    auto go = std::make_shared<std::atomic<bool>>(false);
    auto synced = std::make_shared<std::atomic<bool>>(false);
    serial->async([go] {
        while (!*go)
            std::this_thread::yield();
    });
    ASSERT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 1; }, 10));
    auto started = std::make_shared<std::atomic<bool>>(false);
    DispatchQueue::global()->async([serial, started, synced] {
        *started = true;
        serial->sync([] { });
        *synced = true;
    });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return started->load(); }, 10));
    // The global task waits its turn behind the busy one: only that one works.
    EXPECT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 1; }, 10));
    EXPECT_FALSE(synced->load());
    *go = true;
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return synced->load() && WorkerActivity::tasksInHand() == 0; }, 10));
}

// What wakes a blocked task counts it again at once: between the wake and
// its thread running on, the work is in hand, never a quiet moment.
TEST(WorkerActivityTest, AWokenTaskCountsFromItsWakeNotFromItsThreadRunningOn)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    ASSERT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10)) << "a quiet start";
    struct Case {
        const char* what;
        // Blocks the task on the main queue or on an answer; `wake` is what
        // the main thread does to let it on.
        std::function<void(std::shared_ptr<std::atomic<int>>)> task;
        std::function<void()> wake;
    };
    auto answer = std::make_shared<AwaitedAnswer<int>>();
    const Case cases[] = {
        { "an answer given", [answer](auto) { (void)answer->waitFor(10); }, [answer] { answer->give(7); } },
        { "a sync onto the main queue", [](auto) { DispatchQueue::main()->sync([] { }); },
            [] { (void)NSRunLoop::runUntilIdle(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = std::make_shared<std::atomic<int>>(0);
        DispatchQueue::global()->async([stage, task = c.task] {
            *stage = 1;
            task(stage);
            // Unless the test already let it go.
            int blocked = 1;
            if (!stage->compare_exchange_strong(blocked, 2))
                return;
            while (*stage != 3)
                std::this_thread::yield();
        });
        // However a check ends, the task ends: a spinning one would hold the
        // pool for the tests after.
        struct LetGo {
            std::shared_ptr<std::atomic<int>> stage;
            ~LetGo() { *stage = 3; }
        } letGo { stage };
        // Without running the main queue, whose turn the sync waits for.
        auto blocked = [&] {
            auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < end) {
                if (*stage == 1 && WorkerActivity::tasksInHand() == 0)
                    return true;
                std::this_thread::yield();
            }
            return false;
        };
        ASSERT_TRUE(blocked()) << "blocked, it holds nothing";
        c.wake();
        EXPECT_EQ(WorkerActivity::tasksInHand(), 1u) << "woken, it counts before it runs on";
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return *stage == 2; }, 10));
        EXPECT_EQ(WorkerActivity::tasksInHand(), 1u);
        *stage = 3;
        EXPECT_TRUE(NSRunLoop::runUntil([] { return WorkerActivity::tasksInHand() == 0; }, 10));
    }
    EXPECT_EQ(answer->waitFor(0), 7) << "the first answer stays";
    answer->give(8);
    EXPECT_EQ(answer->waitFor(0), 7) << "a later one is dropped";
}
