#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "tests/platform/foundation/PinnedSessionTest.h"
#include "tests/platform/foundation/SuiteAuthorities.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

// Named, not anonymous: this file shares a unity unit with other session
// tests.
namespace urlreuse {

using namespace pinnedsessions;

// Connections kept between new sessions of one trust identity, as the SDK
// makes a session per call; the server keeps connections alive.
class URLSessionReuseTest : public PinnedSessionTest {
protected:
    NSURLSessionConfiguration configuration(HandlerLog& log, const std::string& trustIdentity)
    {
        return pinnedConfiguration(log, trustIdentity);
    }
};

TEST_F(URLSessionReuseTest, NewSessionsOfOneTrustIdentityShareAConnectionEachHandlerCheckingIt)
{
    HandlerLog log;
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        Outcome outcome = post(configuration(log, identity()));
        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(outcome.body, "password=hunter2");
        EXPECT_EQ(m_server->acceptedConnections(), 1u);
        EXPECT_EQ(m_server->completedHandshakes(), 1u);
        ASSERT_EQ(log.count(), std::size_t(call)) << "each session's handler is asked before its request";
        NSURLServerTrust seen = log.last();
        EXPECT_EQ(seen.host, "127.0.0.1");
        ASSERT_EQ(seen.certificateChain.size(), 2u);
        EXPECT_EQ(seen.certificateChain.front(), s_identity->certificateDer);
        EXPECT_EQ(seen.certificateChain.back(), s_ca->certificateDer());
    }
    EXPECT_EQ(m_server->requestCount("/api.json"), 3u);
}

// Pins refreshed while a connection is kept: the next session's request
// never goes out on it, the connection is closed, and the new connection
// meets the same refusal as any full handshake.
TEST_F(URLSessionReuseTest, AKeptConnectionMeetsChangedPinsAndIsDropped)
{
    HandlerLog log;
    ASSERT_FALSE(post(configuration(log, identity())).error);
    ASSERT_EQ(m_server->openConnections(), 1u);
    std::size_t bytesBefore = m_server->receivedBytes();

    m_pins = { sha256Hex(s_otherCA->certificateDer()) };
    Outcome refused = post(configuration(log, identity()));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain(), "NSURLErrorDomain");
    EXPECT_EQ(refused.error->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(log.count(), 3u) << "the kept connection, then a new one";
    EXPECT_EQ(m_server->acceptedConnections(), 2u);
    EXPECT_EQ(m_server->receivedBytes(), bytesBefore) << "bytes went out on a refused connection";
    EXPECT_EQ(m_server->requestCount("/api.json"), 1u);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 0; }, kWaitSeconds))
        << "the refused connection stays open";

    m_pins = { sha256Hex(s_identity->certificateDer) };
    ASSERT_FALSE(post(configuration(log, identity())).error);
    EXPECT_EQ(m_server->acceptedConnections(), 3u);
    EXPECT_EQ(m_server->requestCount("/api.json"), 2u);
}

// A handler that refuses the kept connection but accepts a new one: the
// call goes through on the new connection, the kept one is closed.
TEST_F(URLSessionReuseTest, ACallRefusedOnAKeptConnectionGoesAgainOnANewOne)
{
    std::atomic<int> asked { 0 };
    NSURLSessionConfiguration config;
    config.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem());
    // The second look, the first on the kept connection, refuses.
    config.setServerTrustHandler([&asked](const NSURLServerTrust&) { return ++asked != 2; }, identity());
    ASSERT_FALSE(post(config).error);
    Outcome second = post(config);
    ASSERT_FALSE(second.error) << second.error->description();
    EXPECT_EQ(second.body, "password=hunter2");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(m_server->acceptedConnections(), 2u);
    EXPECT_EQ(m_server->requestCount("/api.json"), 2u);
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->openConnections() == 1; }, kWaitSeconds));
}

// The server comes back on the same port with another certificate: the
// kept connection is gone with the old server, and the handler meets the
// new certificate.
TEST_F(URLSessionReuseTest, ARotatedCertificateReachesTheHandler)
{
    HandlerLog log;
    ASSERT_FALSE(post(configuration(log, identity())).error);
    std::uint16_t port = m_server->port();
    TestIdentity rotated = s_ca->issueServerIdentity({ "127.0.0.1" });
    m_server.reset();
    m_server = std::make_unique<HttpsTestServer>(rotated, port);
    m_server->route("/api.json", HttpTestResponse::echo());
    m_pins.insert(sha256Hex(rotated.certificateDer));

    Outcome outcome = post(configuration(log, identity()));
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    ASSERT_EQ(log.count(), 2u);
    EXPECT_EQ(log.last().certificateChain.front(), rotated.certificateDer);
    EXPECT_EQ(m_server->requestCount("/api.json"), 1u);
}

// The authorities a session adds decide its connections, kept or new: a
// session that trusts fewer never takes up a kept connection of one that
// trusts more.
TEST_F(URLSessionReuseTest, EachSessionsAuthoritiesStillApply)
{
    struct Case {
        const char* name;
        std::function<std::string()> authorities;
        bool loads;
    };
    const Case cases[] = {
        { "the server's authority", [] { return s_ca->certificatePem(); }, true },
        { "only the system's", [] { return std::string(); }, false },
        { "only another authority", [] { return s_otherCA->certificatePem(); }, false },
        { "another authority and the server's", [] { return s_otherCA->certificatePem() + s_ca->certificatePem(); }, true },
        { "the server's again", [] { return s_ca->certificatePem(); }, true },
    };
    HandlerLog log;
    std::size_t connections = 1;
    ASSERT_FALSE(post(configuration(log, identity())).error);
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        NSURLSessionConfiguration config = configuration(log, identity());
        config.setAdditionalTrustedCertificatesPEM(tc.authorities());
        Outcome outcome = post(config);
        EXPECT_EQ(!outcome.error, tc.loads) << (outcome.error ? outcome.error->description() : "loaded");
        if (outcome.error) {
            EXPECT_EQ(outcome.error->code(), NSURLErrorServerCertificateUntrusted);
        }
        // Only the server's authority alone shares the first connection.
        if (tc.authorities() != s_ca->certificatePem() || !tc.loads)
            ++connections;
        EXPECT_EQ(m_server->acceptedConnections(), connections);
    }
    EXPECT_EQ(m_server->requestCount("/api.json"), 4u);
}

// A kept connection serves only its own identity, host name and port.
TEST_F(URLSessionReuseTest, NoConnectionCrossesTrustIdentitiesHostsOrPorts)
{
    enum class Other { Identity, NoIdentity, Host, Port };
    struct Case {
        const char* name;
        Other other;
    };
    const Case cases[] = {
        { "another identity", Other::Identity },
        { "the same handler without an identity", Other::NoIdentity },
        { "another host name of the same address", Other::Host },
        { "another port", Other::Port },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        HttpsTestServer first(*s_identity);
        HttpsTestServer second(*s_identity);
        first.route("/api.json", HttpTestResponse::echo());
        second.route("/api.json", HttpTestResponse::echo());
        HandlerLog log;
        std::string shared = identity(tc.name);
        ASSERT_FALSE(post(configuration(log, shared), first).error);

        NSURLSessionConfiguration config = configuration(log, shared);
        HttpsTestServer* server = &first;
        std::string host = "127.0.0.1";
        switch (tc.other) {
        case Other::Identity:
            config.setServerTrustHandler(pinningHandler(log), shared + " (other)");
            break;
        case Other::NoIdentity:
            config.setServerTrustHandler(pinningHandler(log));
            break;
        case Other::Host:
            config.setHostAddressOverrides({ { "api.test.local", "127.0.0.1" } });
            host = "api.test.local";
            break;
        case Other::Port:
            server = &second;
            break;
        }
        Outcome outcome = post(config, *server, host);
        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(first.acceptedConnections() + second.acceptedConnections(), 2u);
        EXPECT_EQ(server->completedHandshakes(), server == &first ? 2u : 1u);
        ASSERT_EQ(log.count(), 2u);
        EXPECT_EQ(log.last().host, host);

        // The first configuration still has its kept connection.
        ASSERT_FALSE(post(configuration(log, shared), first).error);
        EXPECT_EQ(first.acceptedConnections() + second.acceptedConnections(), 2u);
    }
}

} // namespace urlreuse
