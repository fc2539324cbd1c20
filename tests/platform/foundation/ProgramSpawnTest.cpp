// spawnProgram starts programs without copying the test process: the
// output goes where it was told, signals start unblocked, a missing program
// is an error, and a death signal follows the thread that started it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "platform/foundation/ProgramSpawn.h"
#include "tests/support/TestSupport.h"

namespace {

// The exit status, or -signal when a signal ended it.
int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

TEST(ProgramSpawn, OutputGoesToTheFileOrTheDescriptorItWasGiven)
{
    testsupport::TempDir dir;
    std::string log = (dir / "program.log").string();
    testsupport::writeFile(log, "before\n");
    ProgramSpawn toFile { { "/bin/sh", "-c", "echo out; echo err >&2" } };
    toFile.outputFile = log;
    auto pid = spawnProgram(toFile);
    ASSERT_TRUE(pid) << pid.error().description();
    EXPECT_EQ(waitFor(*pid), 0);
    EXPECT_EQ(testsupport::readFile(log), "before\nout\nerr\n") << "appended, both streams";

    int pipeFds[2];
    ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    ProgramSpawn toPipe { { "/bin/echo", "through the pipe" } };
    toPipe.standardOutput = pipeFds[1];
    pid = spawnProgram(toPipe);
    ASSERT_TRUE(pid);
    close(pipeFds[1]);
    EXPECT_EQ(waitFor(*pid), 0);
    char text[64] = {};
    EXPECT_EQ(read(pipeFds[0], text, sizeof text - 1), 17);
    EXPECT_STREQ(text, "through the pipe\n");
    close(pipeFds[0]);
}

TEST(ProgramSpawn, AProgramThatCannotStartIsAnError)
{
    for (ProgramSpawn spawn : { ProgramSpawn { { "/nonexistent/program" } }, ProgramSpawn { {} },
             ProgramSpawn { { "" } } }) {
        auto pid = spawnProgram(spawn);
        ASSERT_FALSE(pid) << (spawn.arguments.empty() ? "" : spawn.arguments[0]);
        EXPECT_EQ(pid.error().domain(), "NSPOSIXErrorDomain");
    }
    ProgramSpawn unknownSignal { { "/bin/true" } };
    unknownSignal.parentDeathSignal = 1000;
    EXPECT_FALSE(spawnProgram(unknownSignal));
}

// The calling thread had SIGTERM blocked; the program starts with it
// unblocked, so a SIGTERM ends it.
TEST(ProgramSpawn, TheProgramStartsWithEverySignalUnblocked)
{
    sigset_t term, old;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, &old), 0);
    auto pid = spawnProgram(ProgramSpawn { { "/bin/sleep", "20" } });
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(pid);
    kill(*pid, SIGTERM);
    EXPECT_EQ(waitFor(*pid), -SIGTERM);
}

// The program does not outlive the thread that started it (nor, so, a
// test that crashed); without a death signal it lives on. The program says
// "ready" once it runs, so its death signal is set by then.
TEST(ProgramSpawn, ADeathSignalEndsTheProgramWithTheThreadThatStartedIt)
{
    auto startFromAThread = [](int signal) {
        pid_t child = -1;
        std::thread starter([&] {
            int ready[2];
            if (pipe2(ready, O_CLOEXEC) != 0)
                return;
            ProgramSpawn spawn { { "/bin/sh", "-c", "echo ready; exec /bin/sleep 20" } };
            spawn.standardOutput = ready[1];
            spawn.parentDeathSignal = signal;
            child = spawnProgram(spawn).value_or(-1);
            close(ready[1]);
            char line[8] = {};
            if (child > 0 && read(ready[0], line, 6) != 6)
                ADD_FAILURE() << "no ready line";
            close(ready[0]);
        });
        starter.join();
        return child;
    };
    for (int signal : { SIGTERM, SIGKILL }) {
        pid_t child = startFromAThread(signal);
        ASSERT_GT(child, 0);
        EXPECT_EQ(waitFor(child), -signal);
    }
    pid_t lasting = startFromAThread(0);
    ASSERT_GT(lasting, 0);
    EXPECT_EQ(waitpid(lasting, nullptr, WNOHANG), 0) << "still running";
    kill(lasting, SIGKILL);
    EXPECT_EQ(waitFor(lasting), -SIGKILL);
}
