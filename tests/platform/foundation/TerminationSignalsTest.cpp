// A termination signal ends the program through its clean exit whichever
// thread takes it, also a thread started before main blocked the signals
// (as libraries start theirs). The child below is such a program; the
// signal is sent to that thread alone.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/TerminationSignals.h"

namespace {

struct ChildRun {
    int status { 0 };
    bool sent { false };
};

// Starts the child, reads the id of its early thread, sends `signal` to
// that thread and waits for the child to end.
ChildRun runTerminationChild(int signal)
{
    ChildRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        const char* argv[] = { "child", "--gtest_filter=TerminationSignalsChild.DISABLED_RunsUntilASignal",
            "--gtest_also_run_disabled_tests", "--gtest_brief=1", nullptr };
        ::execv("/proc/self/exe", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1) {
        if (c == '\n') {
            if (line.rfind("early thread ", 0) == 0)
                break;
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (line.rfind("early thread ", 0) == 0) {
        pid_t tid = std::stoi(line.substr(13));
        run.sent = ::syscall(SYS_tgkill, pid, tid, signal) == 0;
    }
    ::waitpid(pid, &run.status, 0);
    ::close(fds[0]);
    return run;
}

} // namespace

TEST(TerminationSignalsChild, DISABLED_RunsUntilASignal)
{
    // A thread that never blocked the signals, parked until the end.
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::atomic<pid_t> earlyTid { 0 };
    std::thread early([&] {
        earlyTid = pid_t(::syscall(SYS_gettid));
        std::unique_lock held(lock);
        wake.wait(held, [&] { return done; });
    });
    while (earlyTid.load() == 0)
        std::this_thread::yield();
    NSRunLoop::adoptCurrentThreadAsMain();
    TerminationSignals::blockInThisThread();
    ASSERT_TRUE(TerminationSignals::watch([] { NSRunLoop::stop(); }));
    std::printf("early thread %d\n", int(earlyTid.load()));
    std::fflush(stdout);
    NSRunLoop::run();
    {
        std::lock_guard held(lock);
        done = true;
    }
    wake.notify_all();
    early.join();
}

TEST(TerminationSignalsTest, ASignalOnAThreadThatNeverBlockedItStillEndsTheProgramCleanly)
{
    for (int signal : { SIGTERM, SIGINT }) {
        auto run = runTerminationChild(signal);
        ASSERT_TRUE(run.sent) << "signal " << signal;
        ASSERT_TRUE(WIFEXITED(run.status)) << "signal " << signal << " ended the child by signal " << WTERMSIG(run.status);
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << "signal " << signal;
    }
}
