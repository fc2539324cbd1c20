// A termination signal ends the program through its clean exit whichever
// thread takes it, also a thread started before main blocked the signals
// (as libraries start theirs). The child below is such a program; the
// signal is sent to that thread alone.
#include <gtest/gtest.h>

#include <fcntl.h>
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
#include "tests/support/SelfChild.h"

namespace {

struct ChildRun {
    int status { 0 };
    bool sent { false };
};

// The child's next line that starts with `prefix` (the test framework
// writes lines of its own), without the newline; empty at the end.
std::string lineStartingWith(int fd, const std::string& prefix)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1) {
        if (c != '\n') {
            line.push_back(c);
            continue;
        }
        if (line.rfind(prefix, 0) == 0)
            return line;
        line.clear();
    }
    return {};
}

// Starts the child test `name` with its standard output on a pipe.
pid_t startChild(const char* name, int& out)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    pid_t pid = testsupport::startSelf(std::string("TerminationSignalsChild.") + name, {}, fds[1]);
    ::close(fds[1]);
    if (pid <= 0) {
        ::close(fds[0]);
        return -1;
    }
    out = fds[0];
    return pid;
}

// Starts the child, reads the id of its early thread, sends `signal` to
// that thread and waits for the child to end.
ChildRun runTerminationChild(int signal)
{
    ChildRun run;
    int out = -1;
    pid_t pid = startChild("DISABLED_RunsUntilASignal", out);
    if (pid <= 0)
        return run;
    if (std::string line = lineStartingWith(out, "early thread "); !line.empty())
        run.sent = ::syscall(SYS_tgkill, pid, pid_t(std::stoi(line.substr(13))), signal) == 0;
    ::waitpid(pid, &run.status, 0);
    ::close(out);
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

// A program whose way out never comes: it hears the first signal and goes on.
TEST(TerminationSignalsChild, DISABLED_HearsTheFirstSignalAndGoesOn)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    TerminationSignals::blockInThisThread();
    ASSERT_TRUE(TerminationSignals::watch([] {
        std::printf("heard\n");
        std::fflush(stdout);
    }));
    std::printf("ready\n");
    std::fflush(stdout);
    NSRunLoop::run();
}

TEST(TerminationSignalsTest, ASecondSignalEndsAProgramStuckOnItsWayOut)
{
    int out = -1;
    pid_t pid = startChild("DISABLED_HearsTheFirstSignalAndGoesOn", out);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(lineStartingWith(out, "ready"), "ready");
    ::kill(pid, SIGTERM);
    EXPECT_EQ(lineStartingWith(out, "heard"), "heard") << "the first signal reaches the program's response";
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(out);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the second signal takes the default action";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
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
