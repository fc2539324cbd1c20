// A program that ends while an MQTT client is still shaking hands: OpenSSL
// ends itself in an exit handler, and a client thread still inside the
// handshake crashed on its torn-down locks. The client's own exit handler
// stops such threads first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/foundation/Dispatch.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "tests/support/SelfChild.h"
#include "tests/support/TestSupport.h"

namespace {

std::shared_ptr<JVMosquittoClientSession>* g_shakingHands = nullptr;

} // namespace

TEST(MqttClientExitChild, DISABLED_EndsWhileShakingHands)
{
    // Never says a word, so the handshake never ends.
    static auto* silent = new testsupport::SilentPort();
    JVMQTTClientSession::Options options;
    options.host = "127.0.0.1";
    options.port = silent->port();
    options.clientId = "exit-test";
    g_shakingHands = new std::shared_ptr<JVMosquittoClientSession>(
        JVMosquittoClientSession::create(options, DispatchQueue::serial("exit-test")));
    // Registered before the client's own, so it runs after it: by then the
    // client's thread has ended, or the program says it has not.
    std::atexit([] {
        bool ended = (*g_shakingHands)->status() != JVMQTTClientSession::Status::Connecting;
        ::_exit(ended ? 0 : 1);
    });
    (*g_shakingHands)->connect();
    ASSERT_EQ((*g_shakingHands)->status(), JVMQTTClientSession::Status::Connecting);
}

TEST(MqttClientExitTest, AProgramEndingWhileAClientShakesHandsStopsItsThreadFirst)
{
    int status = testsupport::runSelf("MqttClientExitChild.DISABLED_EndsWhileShakingHands");
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the client's thread still ran when the program's exit handlers did";
}
