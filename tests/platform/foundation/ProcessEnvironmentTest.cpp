#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "platform/foundation/ProcessEnvironment.h"
#include "tests/support/SelfChild.h"

namespace {

constexpr const char* kRegisteredName = "JV_TEST_ENGINE_SETTING";
constexpr const char* kLateName = "JV_TEST_LATE_ENGINE_SETTING";

// As an engine's file registers its settings while the program loads.
[[maybe_unused]] const bool kEngineSettingRegistered
    = ProcessEnvironment::registerDefault(kRegisteredName, [] { return std::string("from the engine"); });

} // namespace

// The test main applies the defaults before its first thread, as the
// app's main does: the engine's setting is there, or the one the
// environment held before (a child started with its own).
TEST(ProcessEnvironmentTest, MainSetsWhatTheEnginesRegisteredBeforeItsFirstThread)
{
    const char* value = std::getenv(kRegisteredName);
    ASSERT_TRUE(value);
    const char* expected = std::getenv("JV_TEST_EXPECTED_ENGINE_SETTING");
    EXPECT_STREQ(value, expected ? expected : "from the engine");
}

TEST(ProcessEnvironmentTest, AValueTheEnvironmentAlreadyHoldsIsKept)
{
    int status = testsupport::runSelf("ProcessEnvironmentTest.MainSetsWhatTheEnginesRegisteredBeforeItsFirstThread",
        { std::string(kRegisteredName) + "=the user's own", "JV_TEST_EXPECTED_ENGINE_SETTING=the user's own" });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Once another thread runs, a setenv could hand its getenv freed memory:
// nothing is set then.
TEST(ProcessEnvironmentTest, NothingIsSetOnceASecondThreadRuns)
{
    ASSERT_FALSE(std::getenv(kLateName));
    ProcessEnvironment::registerDefault(kLateName, [] { return std::string("too late"); });
    std::promise<void> release;
    std::thread other([ended = release.get_future()]() mutable { ended.wait(); });
    EXPECT_GE(ProcessEnvironment::threadCount(), 2u);
    auto set = ProcessEnvironment::applyDefaults();
    release.set_value();
    other.join();
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error().code(), ProcessEnvironment::kThreadsRunning);
    EXPECT_FALSE(std::getenv(kLateName));
}
