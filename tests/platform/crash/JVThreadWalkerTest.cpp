// The thread walker: every thread of the process listed, another thread's
// stack walked by its signal, and a thread that blocks the signal left
// without frames instead of waited for.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <poll.h>
#include <sched.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/crash/JVThreadWalker.h"

extern "C" __attribute__((noinline)) void jvWalkerParked(int fd, int told)
{
    // Told from here, so the thread is in this function from then on.
    (void)!write(told, "r", 1);
    char c;
    (void)!read(fd, &c, 1);
    asm volatile("" ::: "memory");
}

namespace {

// A thread parked in jvWalkerParked until the test lets it go.
struct ParkedWalkerThread {
    explicit ParkedWalkerThread(bool blockWalk)
    {
        EXPECT_EQ(pipe(park), 0);
        EXPECT_EQ(pipe(ready), 0);
        thread = std::thread([this, blockWalk] {
            if (blockWalk) {
                sigset_t set;
                sigemptyset(&set);
                sigaddset(&set, JVThreadWalker::signalNumber());
                pthread_sigmask(SIG_BLOCK, &set, nullptr);
            }
            tid = JVThreadWalker::currentThreadId();
            jvWalkerParked(park[0], ready[1]);
        });
        char c;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
    }
    ~ParkedWalkerThread()
    {
        (void)!write(park[1], "g", 1);
        thread.join();
        for (int fd : { park[0], park[1], ready[0], ready[1] })
            close(fd);
    }
    int park[2] {}, ready[2] {};
    pid_t tid { 0 };
    std::thread thread;
};

bool inParkedFunction(const std::uintptr_t* frames, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        Dl_info info {};
        if (dladdr(reinterpret_cast<void*>(frames[i] - 1), &info) && info.dli_sname
            && std::strcmp(info.dli_sname, "jvWalkerParked") == 0)
            return true;
    }
    return false;
}

TEST(JVThreadWalkerTest, ListsEveryThreadAndWalksAnotherOnesStack)
{
    JVThreadWalker::prepare();
    ParkedWalkerThread parked(false);
    JVThreadWalker::Thread threads[JVThreadWalker::kMaxThreads];
    std::size_t n = JVThreadWalker::listThreads(threads, JVThreadWalker::kMaxThreads);
    bool self = false, other = false;
    for (std::size_t i = 0; i < n; ++i) {
        self = self || threads[i].tid == JVThreadWalker::currentThreadId();
        other = other || threads[i].tid == parked.tid;
    }
    EXPECT_TRUE(self);
    EXPECT_TRUE(other);

    std::uintptr_t frames[JVThreadWalker::kMaxFrames];
    for (auto mode : { JVThreadWalker::Mode::Live, JVThreadWalker::Mode::Fatal }) {
        // Waiting in read: a signal leaves it waiting, so even a live process asks it.
        std::size_t count = JVThreadWalker::walk(parked.tid, frames, JVThreadWalker::kMaxFrames, mode);
        EXPECT_GT(count, 1u);
        EXPECT_TRUE(inParkedFunction(frames, count));
    }
    // The caller's own stack is not walked by a signal to itself.
    EXPECT_EQ(JVThreadWalker::walk(JVThreadWalker::currentThreadId(), frames, JVThreadWalker::kMaxFrames,
                  JVThreadWalker::Mode::Fatal),
        0u);
}

TEST(JVThreadWalkerTest, AThreadThatBlocksTheSignalGetsNoFrames)
{
    JVThreadWalker::prepare();
    ParkedWalkerThread blocked(true);
    std::uintptr_t frames[JVThreadWalker::kMaxFrames];
    EXPECT_EQ(JVThreadWalker::walk(blocked.tid, frames, JVThreadWalker::kMaxFrames, JVThreadWalker::Mode::Fatal), 0u);
    // A thread that has ended answers nothing either.
    pid_t gone = 0;
    std::thread([&gone] { gone = JVThreadWalker::currentThreadId(); }).join();
    EXPECT_EQ(JVThreadWalker::walk(gone, frames, JVThreadWalker::kMaxFrames, JVThreadWalker::Mode::Fatal), 0u);
}

extern "C" __attribute__((noinline)) void jvWalkerPolling(int fd, int told)
{
    (void)!write(told, "r", 1);
    // A wait a signal would cut short.
    pollfd wait { fd, POLLIN, 0 };
    (void)::poll(&wait, 1, -1);
    asm volatile("" ::: "memory");
}

TEST(JVThreadWalkerTest, ALiveProcessLeavesAThreadInAnInterruptibleWaitAlone)
{
    JVThreadWalker::prepare();
    int park[2], ready[2];
    ASSERT_EQ(pipe(park), 0);
    ASSERT_EQ(pipe(ready), 0);
    std::atomic<pid_t> tid { 0 };
    std::thread poller([&] {
        tid = JVThreadWalker::currentThreadId();
        jvWalkerPolling(park[0], ready[1]);
    });
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Until the kernel shows it waiting in poll (or ppoll).
    std::string state;
    auto polling = [&] { return state.rfind("7 ", 0) == 0 || state.rfind("271 ", 0) == 0 || state.rfind("73 ", 0) == 0; };
    for (int turn = 0; turn < 1000000 && !polling(); ++turn) {
        std::ifstream in("/proc/self/task/" + std::to_string(tid.load()) + "/syscall");
        std::getline(in, state);
        sched_yield();
    }
    EXPECT_TRUE(polling()) << state;
    std::uintptr_t frames[JVThreadWalker::kMaxFrames];
    EXPECT_EQ(JVThreadWalker::walk(tid, frames, JVThreadWalker::kMaxFrames, JVThreadWalker::Mode::Live), 0u);
    (void)!write(park[1], "g", 1);
    poller.join();
    for (int fd : { park[0], park[1], ready[0], ready[1] })
        close(fd);
}
} // namespace
