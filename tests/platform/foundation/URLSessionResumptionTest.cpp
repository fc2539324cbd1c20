#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/platform/foundation/PinnedSessionTest.h"
#include "tests/platform/foundation/SuiteAuthorities.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace testsupport;

// Named, not anonymous: this file shares a unity unit with other session
// tests.
namespace urlresumption {

using namespace pinnedsessions;

class URLSessionResumptionTest : public PinnedSessionTest {
protected:
    NSURLSessionConfiguration configuration(HandlerLog& log, const std::string& trustIdentity)
    {
        NSURLSessionConfiguration config = pinnedConfiguration(log, trustIdentity);
        // A new connection per call: sessions of one identity would
        // otherwise share a kept one.
        config.setHTTPAdditionalHeaders({ { "Connection", "close" } });
        return config;
    }
};

TEST_F(URLSessionResumptionTest, NewSessionsOfOneTrustIdentityResumeAndStillMeetTheHandler)
{
    HandlerLog log;
    auto config = configuration(log, identity("api pins"));
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        Outcome outcome = post(config);
        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(outcome.body, "password=hunter2");
        EXPECT_EQ(m_server->completedHandshakes(), std::size_t(call));
        EXPECT_EQ(m_server->resumedHandshakes(), std::size_t(call - 1)) << "only the first call has a full handshake";
        ASSERT_EQ(log.count(), std::size_t(call)) << "the handler is asked on every connection, resumed or not";
        NSURLServerTrust seen = log.last();
        EXPECT_EQ(seen.host, "127.0.0.1");
        ASSERT_EQ(seen.certificateChain.size(), 2u) << "a resumed connection shows the chain of the full handshake";
        EXPECT_EQ(seen.certificateChain.front(), s_identity->certificateDer);
        EXPECT_EQ(seen.certificateChain.back(), s_ca->certificateDer());
    }
    EXPECT_EQ(m_server->requestCount("/api.json"), 3u);
}

// After one session of identity "A" has left a TLS session, none of these
// may resume it.
TEST_F(URLSessionResumptionTest, AnotherTrustConfigurationNeverResumes)
{
    enum class Other { NoIdentity, OtherIdentity, OtherAuthorities, NoHandler, OtherHost };
    struct Case {
        const char* name;
        Other other;
    };
    const Case cases[] = {
        { "the same handler without an identity", Other::NoIdentity },
        { "another identity", Other::OtherIdentity },
        { "the same identity trusting other authorities too", Other::OtherAuthorities },
        { "a session without a handler", Other::NoHandler },
        { "the same identity at another host name", Other::OtherHost },
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        m_server = std::make_unique<HttpsTestServer>(*s_identity);
        m_server->route("/api.json", HttpTestResponse::echo());
        HandlerLog log;
        std::string shared = identity(tc.name);
        ASSERT_FALSE(post(configuration(log, shared)).error);
        ASSERT_EQ(log.count(), 1u);

        NSURLSessionConfiguration config = configuration(log, shared);
        std::string host = "127.0.0.1";
        switch (tc.other) {
        case Other::NoIdentity:
            config.setServerTrustHandler(pinningHandler(log));
            break;
        case Other::OtherIdentity:
            config.setServerTrustHandler(pinningHandler(log), shared + " (other)");
            break;
        case Other::OtherAuthorities:
            config.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem() + s_otherCA->certificatePem());
            break;
        case Other::NoHandler:
            config.setServerTrustHandler(nullptr, shared);
            EXPECT_TRUE(config.serverTrustIdentity().empty());
            break;
        case Other::OtherHost:
            config.setHostAddressOverrides({ { "api.test.local", "127.0.0.1" } });
            host = "api.test.local";
            break;
        }
        Outcome outcome = post(config, host);
        ASSERT_FALSE(outcome.error) << outcome.error->description();
        EXPECT_EQ(m_server->completedHandshakes(), 2u);
        EXPECT_EQ(m_server->resumedHandshakes(), 0u);
        EXPECT_EQ(log.count(), tc.other == Other::NoHandler ? 1u : 2u);

        // The first configuration still resumes its own.
        ASSERT_FALSE(post(configuration(log, shared)).error);
        EXPECT_EQ(m_server->resumedHandshakes(), 1u);
    }
}

// Pins refreshed after a session was kept: the resumed connection is refused
// like a full handshake, carries nothing, and the kept session is dropped.
TEST_F(URLSessionResumptionTest, ARefusedResumedConnectionSendsNothing)
{
    HandlerLog log;
    std::string trustIdentity = identity("api pins");
    ASSERT_FALSE(post(configuration(log, trustIdentity)).error);
    std::size_t bytesBefore = m_server->receivedBytes();

    m_pins = { sha256Hex(s_otherCA->certificateDer()) };
    Outcome refused = post(configuration(log, trustIdentity));
    ASSERT_TRUE(refused.error);
    // The server ends its side of the handshake on its own thread.
    EXPECT_TRUE(NSRunLoop::runUntil([&] { return m_server->resumedHandshakes() == 1; }, kWaitSeconds))
        << "the refusal was not of a resumed connection";
    EXPECT_EQ(log.count(), 2u);
    EXPECT_FALSE(refused.response);
    EXPECT_EQ(m_server->receivedBytes(), bytesBefore) << "bytes went out on a refused connection";
    EXPECT_EQ(m_server->requestCount("/api.json"), 1u);

    // The same refusal on a full handshake, for comparison.
    HandlerLog fresh;
    Outcome refusedFull = post(configuration(fresh, identity("never kept")));
    ASSERT_TRUE(refusedFull.error);
    EXPECT_EQ(m_server->resumedHandshakes(), 1u);
    EXPECT_EQ(refused.error->domain(), refusedFull.error->domain());
    EXPECT_EQ(refused.error->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(refused.error->code(), refusedFull.error->code());
    EXPECT_EQ(refused.error->description(), refusedFull.error->description());

    // Pins back: the refused session was dropped, so this is a full handshake.
    m_pins = { sha256Hex(s_identity->certificateDer) };
    ASSERT_FALSE(post(configuration(log, trustIdentity)).error);
    EXPECT_EQ(m_server->resumedHandshakes(), 1u) << "a refused session was offered again";
    EXPECT_EQ(log.count(), 3u);
    EXPECT_EQ(m_server->requestCount("/api.json"), 2u);
}

// A server that comes back on the same address with another certificate
// cannot resume the old sessions; the handler meets the new certificate.
TEST_F(URLSessionResumptionTest, ARotatedCertificateMeetsThePinsOnAFullHandshake)
{
    HandlerLog log;
    std::string trustIdentity = identity("api pins");
    ASSERT_FALSE(post(configuration(log, trustIdentity)).error);
    std::uint16_t port = m_server->port();
    TestIdentity rotated = s_ca->issueServerIdentity({ "127.0.0.1" });
    m_server.reset();
    m_server = std::make_unique<HttpsTestServer>(rotated, port);
    m_server->route("/api.json", HttpTestResponse::echo());

    Outcome refused = post(configuration(log, trustIdentity));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), NSURLErrorServerCertificateUntrusted);
    EXPECT_EQ(m_server->resumedHandshakes(), 0u);
    ASSERT_EQ(log.count(), 2u);
    EXPECT_EQ(log.last().certificateChain.front(), rotated.certificateDer);
    EXPECT_EQ(m_server->requestCount("/api.json"), 0u);

    m_pins.insert(sha256Hex(rotated.certificateDer));
    ASSERT_FALSE(post(configuration(log, trustIdentity)).error);
    ASSERT_FALSE(post(configuration(log, trustIdentity)).error);
    EXPECT_EQ(m_server->resumedHandshakes(), 1u) << "the new certificate's session resumes";
    EXPECT_EQ(log.count(), 4u);
}

// Only a handler's identity opens resumption; sessions without a handler
// make full handshakes.
TEST_F(URLSessionResumptionTest, SessionsWithoutAHandlerNeverResume)
{
    NSURLSessionConfiguration config;
    config.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem());
    // A new connection per call, as against the local cloud.
    config.setHTTPAdditionalHeaders({ { "Connection", "close" } });
    for (int call = 0; call < 3; ++call)
        ASSERT_FALSE(post(config).error);
    EXPECT_EQ(m_server->completedHandshakes(), 3u);
    EXPECT_EQ(m_server->resumedHandshakes(), 0u);
}

} // namespace urlresumption
