// A program that exits while a cloud call still waits for its answer: the
// call is kept by the table of calls in flight, so the sanitizer build's
// leak check at exit finds nothing (a call that held itself was a cycle
// nobody reached, reported as a leak, and failed whichever test program
// happened to end with a call under way).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/SelfChild.h"
#include "tests/support/TestSupport.h"

namespace {

class JarvoApiExitChild : public ApiCloudFixture { };

} // namespace

TEST_F(JarvoApiExitChild, DISABLED_EndsWithACallInFlight)
{
    // A port that takes the call and never says a word, open until the
    // process ends: the call stays in flight.
    static auto* silent = new testsupport::SilentPort();
    ASSERT_GT(silent->port(), 0);
    JVEnvConfig::sharedInstance()->setBaseApiUrl(silent->url());
    // Nobody but the call itself keeps it once it has started.
    std::make_shared<JarvoSmartRequest>()->requestWithApiName(kEcho, Value::dict(), Value(), "1.0",
        [](const Value&) { }, [](const NSError&) { });
    ASSERT_EQ(JarvoApi::callsInFlight(), 1u);
    // The fixture's wait for calls in flight gives up; the call still runs at exit.
}

TEST(JarvoApiExitTest, AProgramEndingWithACallInFlightLeavesNothingBehind)
{
    int status = testsupport::runSelf("JarvoApiExitChild.DISABLED_EndsWithACallInFlight");
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
