// Global-queue tasks still running when main returns: the workers stop
// before the static objects they use are destroyed. The child process
// below keeps every worker busy with tasks that use a static made after
// the pool, the kind exit destroys first, and returns from main.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/WorkerPool.h"
#include "tests/support/SelfChild.h"

namespace {

struct ExitRaceLateStatic {
    std::atomic<bool> alive { true };
    ~ExitRaceLateStatic() { alive = false; }
};

ExitRaceLateStatic& exitRaceLateStatic()
{
    static ExitRaceLateStatic instance;
    return instance;
}

std::atomic<long> g_exitRaceSteps { 0 };

void exitRaceStep()
{
    for (int i = 0; i < 20000; ++i)
        if (!exitRaceLateStatic().alive.load()) {
            std::fputs("a worker reached a destroyed static\n", stderr);
            std::abort();
        }
    ++g_exitRaceSteps;
    DispatchQueue::global()->async(exitRaceStep);
}

int runExitRaceChild()
{
    return testsupport::runSelf("ExitRaceChildProcess.DISABLED_ReturnsWhileTasksRun");
}

} // namespace

TEST(ExitRaceChildProcess, DISABLED_ReturnsWhileTasksRun)
{
    // The pool first (a sync task runs in place; an async one starts the
    // pool), then the static: exit destroys the static before anything the
    // pool registered.
    std::atomic<bool> poolRan { false };
    DispatchQueue::global()->async([&poolRan] { poolRan = true; });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return poolRan.load(); }, 20.0));
    exitRaceLateStatic();
    for (std::size_t i = 0; i < WorkerPool::shared().threadCount(); ++i)
        DispatchQueue::global()->async(exitRaceStep);
    ASSERT_TRUE(NSRunLoop::runUntil([] { return g_exitRaceSteps.load() > 50; }, 20.0));
}

TEST(ExitRaceTest, AProgramReturningWhileGlobalTasksRunEndsCleanly)
{
    for (int run = 0; run < 3; ++run) {
        int status = runExitRaceChild();
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << run;
    }
}
