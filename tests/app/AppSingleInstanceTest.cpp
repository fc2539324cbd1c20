// One app per data root, between real processes: this test program holds
// the data root (or a child of it does) and the app program is started on
// the same root as a user or a launcher would start it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppSingleInstance.h"
#include "platform/foundation/ProgramSpawn.h"
#include "tests/app/AppProgramPath.h"
#include "tests/support/SelfChild.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeldRootVariable = "JV_TEST_HELD_DATA_ROOT";
const std::vector<std::string> kSingleInstanceSchemes { "kalvorsmart" };

struct SecondLaunch {
    int status { -1 };
    std::string output;
    bool started { false };
};

// Starts the app program on `root` and reads what it says until it ends;
// an app that starts beside the holder is stopped as soon as it says so.
SecondLaunch launchSecondApp(const fs::path& root, std::vector<std::string> more = {})
{
    SecondLaunch launch;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return launch;
    ProgramSpawn spawn;
    // Its standard error joins its output, where the refusal is said.
    spawn.arguments = { "/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", apptest::appProgram(), "--bundle",
        apptest::appBundle(), "--data-root", root.string(), "--headless" };
    spawn.arguments.insert(spawn.arguments.end(), more.begin(), more.end());
    spawn.standardOutput = out[1];
    spawn.parentDeathSignal = SIGKILL;
    auto pid = spawnProgram(spawn);
    ::close(out[1]);
    if (!pid) {
        ::close(out[0]);
        return launch;
    }
    char buffer[4096];
    pollfd p { out[0], POLLIN, 0 };
    // Real time: the app is another process (a sanitized one starts slowly).
    while (::poll(&p, 1, 120'000) > 0) {
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        launch.output.append(buffer, std::size_t(n));
        if (launch.output.find(" started (bundle ") != std::string::npos) {
            launch.started = true;
            ::kill(*pid, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    ::waitpid(*pid, &launch.status, 0);
    return launch;
}

std::string processNamed(pid_t pid)
{
    return "(process " + std::to_string(pid) + ")";
}

} // namespace

// Run as a child: holds the data root until it is killed.
TEST(AppSingleInstanceChild, DISABLED_HoldsTheDataRootUntilKilled)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    auto held = AppSingleInstance::claim(std::getenv(kHeldRootVariable), kSingleInstanceSchemes, std::nullopt);
    ASSERT_EQ(held.outcome, AppSingleInstance::Outcome::Run) << held.message;
    std::printf("\nheld\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// The second app on a root refuses to start, with the holder's process id,
// whether or not the root's hand-off socket could be made: a root of 92
// characters puts the socket's path past a socket address's 108 bytes.
TEST(AppSingleInstanceTest, ASecondAppOnTheDataRootRefusesToStartAndNamesTheHolder)
{
    testsupport::TempDir dir;
    for (bool longRoot : { false, true }) {
        SCOPED_TRACE(longRoot ? "long data root" : "short data root");
        fs::path root = dir / "root";
        if (longRoot)
            root += std::string(std::max<std::size_t>(1, 110 - AppSingleInstance::socketPath(root).string().size()), 'r');
        auto held = AppSingleInstance::claim(root, kSingleInstanceSchemes, std::nullopt);
        ASSERT_EQ(held.outcome, AppSingleInstance::Outcome::Run) << held.message;
        ASSERT_TRUE(held.lock);
        EXPECT_EQ(bool(held.socket), !longRoot) << held.message;
        if (longRoot) {
            EXPECT_GE(AppSingleInstance::socketPath(root).string().size(), 108u);
        }

        auto second = launchSecondApp(root);
        EXPECT_FALSE(second.started) << "a second app started:\n" << second.output;
        EXPECT_TRUE(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 1) << second.output;
        EXPECT_NE(second.output.find("the app already runs on " + root.string() + " " + processNamed(::getpid())),
            std::string::npos)
            << second.output;

        if (longRoot) {
            // A link has no socket to reach the running app by: refused, not run.
            auto linked = launchSecondApp(root, { "--open", "kalvorsmart://panelEx?devId=lamp-1" });
            EXPECT_FALSE(linked.started) << "a second app started:\n" << linked.output;
            EXPECT_TRUE(WIFEXITED(linked.status) && WEXITSTATUS(linked.status) == 1) << linked.output;
            EXPECT_NE(linked.output.find(processNamed(::getpid())), std::string::npos) << linked.output;
        }
    }
}

// The lock ends with its process however it ends: a holder killed leaves
// the root to the next launch, and the socket it left behind is taken over.
TEST(AppSingleInstanceTest, AHolderThatDiesLeavesTheDataRootToTheNextLaunch)
{
    testsupport::TempDir dir;
    const fs::path root = dir / "root";
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_t holder = testsupport::startSelf("AppSingleInstanceChild.DISABLED_HoldsTheDataRootUntilKilled",
        { std::string(kHeldRootVariable) + "=" + root.string() }, out[1]);
    ::close(out[1]);
    ASSERT_GT(holder, 0);
    std::string said;
    char buffer[512];
    pollfd p { out[0], POLLIN, 0 };
    // Real time: the child is another process.
    while (said.find("\nheld\n") == std::string::npos && ::poll(&p, 1, 120'000) > 0) {
        ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    ASSERT_NE(said.find("\nheld\n"), std::string::npos) << said;

    {
        auto refused = AppSingleInstance::claim(root, kSingleInstanceSchemes, std::nullopt);
        EXPECT_EQ(refused.outcome, AppSingleInstance::Outcome::AlreadyRunning);
        EXPECT_EQ(refused.exitStatus, 1);
        EXPECT_FALSE(refused.lock);
        EXPECT_NE(refused.message.find(processNamed(holder)), std::string::npos) << refused.message;
    }
    ::kill(holder, SIGKILL);
    int status = testsupport::waitChild(holder);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;

    auto next = AppSingleInstance::claim(root, kSingleInstanceSchemes, std::nullopt);
    ASSERT_EQ(next.outcome, AppSingleInstance::Outcome::Run) << next.message;
    EXPECT_TRUE(next.lock);
    EXPECT_TRUE(next.socket) << next.message;
}
