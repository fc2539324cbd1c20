// Quitting right after launch, as a user who closes the app at once or
// whose desktop session ends then: the app program, signed in against the
// local cloud, is sent SIGTERM as soon as it draws its home's first frame,
// while its start-up work (location, pushes, the home's refresh) is still
// under way, and must end cleanly. The exit is where objects meet in the
// wrong order; a sanitized build ends with a failure status on any object
// touched after it was destroyed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/foundation/ProgramSpawn.h"
#include "platform/foundation/Value.h"
#include "tests/app/AppProgramPath.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudSecurityImage.h"
#include "tools/cloud/LocalCloud.h"

namespace {

namespace fs = std::filesystem;

// Enough to meet an exit that goes wrong only now and then; each ends at
// the first frame, so the whole run stays short.
constexpr int kQuits = 3;
// A tile of the demo home.
constexpr const char* kFirstTile = "Kitchen plug";

struct AppExit {
    std::string firstLine;
    int status { -1 };
};

class AppQuitAtFirstFrame : public ::testing::Test {
protected:
    testsupport::TempDir m_dir;
    std::unique_ptr<LocalCloud> m_cloud;
    fs::path m_ready;
    // The leak check is the unit tests' business; here the program runs whole.
    testsupport::ScopedEnv m_asan { "ASAN_OPTIONS",
        std::string(std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0" };

    void SetUp() override
    {
        LocalCloudOptions options;
        options.keepAliveSeconds = 0;
        m_cloud = std::make_unique<LocalCloud>(options);
        ASSERT_TRUE(m_cloud->start());
        std::ifstream in(fs::path(apptest::appBundle()) / "t_s.bmp", std::ios::binary);
        Bytes bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto secret = CloudSecurityImage::read(bmp, CloudDemo::kAppKey);
        ASSERT_TRUE(secret);
        ASSERT_TRUE(m_cloud->registerApp(CloudApp { CloudDemo::kAppKey, CloudDemo::kAppSecret, CloudDemo::kBundleId, *secret }));
        ASSERT_TRUE(CloudDemo::seed(*m_cloud));
        fs::path ca = m_dir / "cloud-ca.pem";
        testsupport::writeFile(ca, m_cloud->caCertificatePem());
        m_ready = m_dir / "ready.json";
        testsupport::writeFile(m_ready, Value::dict({ { "port", int(m_cloud->port()) }, { "apiUrl", m_cloud->apiUrl() },
                                            { "address", "127.0.0.1" }, { "caFile", ca.string() } })
                                            .toJSON());
    }

    void TearDown() override
    {
        if (m_cloud)
            m_cloud->stop();
    }

    std::vector<std::string> arguments(std::vector<std::string> more) const
    {
        std::vector<std::string> args { apptest::appProgram(), "--bundle", apptest::appBundle(), "--data-root",
            (m_dir / "app").string(), "--cloud", m_ready.string(), "--headless" };
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    // Runs the app; once it prints a line (or after `quitAfterLine` is
    // false, once it ends by itself) it is sent SIGTERM and waited for.
    AppExit run(std::vector<std::string> args, bool quitAfterLine)
    {
        AppExit result;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return result;
        ProgramSpawn spawn;
        spawn.arguments = std::move(args);
        spawn.standardOutput = out[1];
        spawn.parentDeathSignal = SIGKILL;
        auto pid = spawnProgram(spawn);
        ::close(out[1]);
        if (!pid) {
            ::close(out[0]);
            return result;
        }
        char c;
        pollfd p { out[0], POLLIN, 0 };
        // Real time: the app is another process (a sanitized one launches slowly).
        while (quitAfterLine && ::poll(&p, 1, 120000) > 0 && ::read(out[0], &c, 1) == 1 && c != '\n')
            result.firstLine.push_back(c);
        if (quitAfterLine)
            ::kill(*pid, SIGTERM);
        ::waitpid(*pid, &result.status, 0);
        ::close(out[0]);
        return result;
    }
};

bool endedCleanly(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string describe(int status)
{
    return WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                               : "exit status " + std::to_string(WEXITSTATUS(status));
}

TEST_F(AppQuitAtFirstFrame, EndsCleanlyWhenQuitAtTheFirstFrameOfItsHome)
{
    // The guide's sign-in; the journey's end is an exit with the session
    // and its start-up work just begun, too.
    fs::path journey = m_dir / "sign-in.json";
    testsupport::writeFile(journey, std::string(R"({"steps": [
        {"waitFor": "I already have an account", "timeout": 60}, {"tap": "I already have an account"},
        {"tap": "Phone number or e-mail"}, {"type": "demo@kalvor.test"},
        {"tap": "Password"}, {"type": "kalvor-demo"}, {"tap": "Log in"},
        {"waitFor": ")") + kFirstTile + R"(", "timeout": 60}]})");
    AppExit signIn = run(arguments({ "--drive", journey.string() }), false);
    ASSERT_TRUE(endedCleanly(signIn.status)) << "the sign-in ended with " << describe(signIn.status);

    for (int i = 0; i < kQuits; ++i) {
        AppExit quit = run(arguments({ "--mark-shown", kFirstTile }), true);
        ASSERT_EQ(quit.firstLine, "shown") << "launch " << i << " did not reach the home";
        EXPECT_TRUE(endedCleanly(quit.status)) << "launch " << i << " ended with " << describe(quit.status);
    }
}

} // namespace
