#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/helpers/JVDispatch.h"
#include "platform/foundation/Dispatch.h"

namespace {

struct MainForm {
    const char* name;
    std::function<void(Task)> run;
};

const std::vector<MainForm>& asyncMainForms()
{
    static const std::vector<MainForm> forms = {
        { "jv_async_on_main", [](Task t) { jv_async_on_main(std::move(t)); } },
        { "jvsdk_dispatch_async_on_main_thread", [](Task t) { jvsdk_dispatch_async_on_main_thread(std::move(t)); } },
    };
    return forms;
}

const std::vector<MainForm>& syncMainForms()
{
    static const std::vector<MainForm> forms = {
        { "jv_sync_on_main", [](Task t) { jv_sync_on_main(std::move(t)); } },
        { "jvsdk_dispatch_sync_on_main_thread", [](Task t) { jvsdk_dispatch_sync_on_main_thread(std::move(t)); } },
    };
    return forms;
}

} // namespace

TEST(HelpersDispatchTest, MainFormsRunAtOnceOnTheMainThread)
{
    for (const auto& form : asyncMainForms()) {
        bool ran = false;
        form.run([&] { ran = true; });
        EXPECT_TRUE(ran) << form.name;
    }
    for (const auto& form : syncMainForms()) {
        bool ran = false;
        form.run([&] { ran = true; });
        EXPECT_TRUE(ran) << form.name;
    }
}

TEST(HelpersDispatchTest, AsyncFromAWorkerReturnsFirstThenRunsOnMain)
{
    for (const auto& form : asyncMainForms()) {
        std::atomic<bool> returned { false }, ranBeforeReturn { false }, ran { false };
        std::atomic<bool> ranOnMain { false };
        std::thread worker([&] {
            form.run([&] {
                ranBeforeReturn = !returned.load();
                ranOnMain = DispatchQueue::isMainThread();
                ran = true;
            });
            returned = true;
        });
        worker.join();
        EXPECT_FALSE(ran) << form.name << ": nothing drained the main queue yet";
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return ran.load(); })) << form.name;
        EXPECT_FALSE(ranBeforeReturn) << form.name;
        EXPECT_TRUE(ranOnMain) << form.name;
    }
}

TEST(HelpersDispatchTest, SyncFromAWorkerWaitsForTheMainThread)
{
    for (const auto& form : syncMainForms()) {
        std::atomic<bool> done { false }, sawEffect { false }, ranOnMain { false };
        int effect = 0;
        std::thread worker([&] {
            form.run([&] {
                ranOnMain = DispatchQueue::isMainThread();
                effect = 42;
            });
            sawEffect = effect == 42;
            done = true;
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done.load(); })) << form.name;
        worker.join();
        EXPECT_TRUE(sawEffect) << form.name;
        EXPECT_TRUE(ranOnMain) << form.name;
    }
}

TEST(HelpersDispatchTest, GlobalFormsRunOffTheMainThread)
{
    const std::vector<MainForm> forms = {
        { "jv_async_on_global", [](Task t) { jv_async_on_global(std::move(t)); } },
        { "jvsdk_dispatch_async_on_default_global_thread",
            [](Task t) { jvsdk_dispatch_async_on_default_global_thread(std::move(t)); } },
    };
    for (const auto& form : forms) {
        std::atomic<bool> ran { false }, onMain { true };
        form.run([&] {
            onMain = DispatchQueue::isMainThread();
            ran = true;
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return ran.load(); })) << form.name;
        EXPECT_FALSE(onMain) << form.name;
    }
}

TEST(HelpersDispatchTest, DelayRunsOnMainWhenTheClockReachesIt)
{
    auto clock = ManualClock::install();
    int runs = 0;
    jv_delay_on_main([&] { ++runs; }, 0.5);
    NSRunLoop::runUntilIdle();
    clock->advance(0.25);
    EXPECT_EQ(runs, 0);
    clock->advance(0.25);
    EXPECT_EQ(runs, 1);
    clock->advance(10);
    EXPECT_EQ(runs, 1);
}

TEST(HelpersDispatchTest, EmptyCallbacksAreIgnored)
{
    NSRunLoop::runUntilIdle();
    jv_async_on_main(nullptr);
    jv_sync_on_main(nullptr);
    jv_async_on_global(nullptr);
    jv_delay_on_main(nullptr, 0);
    jvsdk_dispatch_async_on_main_thread(nullptr);
    jvsdk_dispatch_sync_on_main_thread(nullptr);
    jvsdk_dispatch_async_on_default_global_thread(nullptr);
    EXPECT_EQ(NSRunLoop::runUntilIdle(), 0u);
}
