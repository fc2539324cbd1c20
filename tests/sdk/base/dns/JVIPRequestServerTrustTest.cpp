/*
 * Checks which host name an HTTPS request to a bare IP address is verified against. The first
 * tests look at the choice of name and the evaluation on their own. The loopback tests then send a
 * real request to a local TLS server whose certificate names only a host. For that, the origin
 * domain has to be set before the request is prepared and the trust handler is made.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSURLSession.h"
#include "sdk/base/dns/JVIPRequestServerTrust.h"
#include "tests/support/HttpsTestServer.h"

namespace {

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;
using testsupport::TestCertificateAuthority;

TEST(IPRequestServerTrustTest, NameToCheckComesFromHeaderThenOriginThenURL)
{
    struct Case {
        const char* header;
        const char* origin;
        const char* expected;
    };
    // The host header wins and loses its port, so "dns.test:8443" is checked as "dns.test". An
    // unset or empty header falls back to the origin domain, and without that the URL's own host
    // is used, here the address.
    for (const Case& c : { Case { "dns.test:8443", "origin.test", "dns.test" }, Case { nullptr, "origin.test", "origin.test" },
             Case { "", "origin.test", "origin.test" }, Case { nullptr, "", "10.0.0.7" } }) {
        auto request = NSMutableURLRequest::requestWithURL("https://10.0.0.7:8443/v1/dns_query");
        // A null pointer leaves the header unset, while "" sets an empty one. Both must end at the
        // origin domain.
        if (c.header)
            request->setValue(std::string(c.header), "host");
        JVIPRequestServerTrust trust;
        trust.setOriginDomain(c.origin);
        EXPECT_EQ(trust.domainForRequest(*request), c.expected) << (c.header ? c.header : "(none)") << " " << c.origin;
    }
}

TEST(IPRequestServerTrustTest, EvaluationRequiresTheExpectedName)
{
    // The bytes are no real certificate. The evaluation works from the name the trust was already
    // checked for and from a chain that is not empty.
    NSURLServerTrust checked { "dns.test", { Bytes { 1, 2, 3 } } };
    EXPECT_TRUE(JVIPRequestServerTrust::evaluateServerTrust(checked, "dns.test"));
    // Host names compare without regard to case. The empty name in the next check asks for no
    // particular host, while an empty chain fails even under the right name.
    EXPECT_TRUE(JVIPRequestServerTrust::evaluateServerTrust(checked, "DNS.test"));
    EXPECT_TRUE(JVIPRequestServerTrust::evaluateServerTrust(checked, ""));
    EXPECT_FALSE(JVIPRequestServerTrust::evaluateServerTrust(checked, "other.test"));
    EXPECT_FALSE(JVIPRequestServerTrust::evaluateServerTrust({ "dns.test", {} }, "dns.test"));
}

class IPRequestLoopbackTest : public ::testing::Test {
protected:
    struct Outcome {
        bool done { false };
        int status { 0 };
        std::optional<NSError> error;
    };

    // Sends one POST to the loopback server and waits for its end. Failures come back in the
    // outcome, so each test can decide whether an error is what it wants.
    Outcome send(const std::string& originDomain)
    {
        auto request = NSMutableURLRequest::requestWithURL(server.url("/v1/dns_query"));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("[]"));
        JVIPRequestServerTrust trust;
        trust.setOriginDomain(originDomain);
        trust.prepareRequest(*request);
        auto config = NSURLSessionConfiguration::defaultSessionConfiguration();
        // The test authority is not among the system's roots. Without this the chain itself would
        // fail, and the refusal tests would pass for the wrong reason.
        config.setAdditionalTrustedCertificatesPEM(ca.certificatePem());
        config.setServerTrustHandler(trust.serverTrustHandler(*request));
        // Shared with the completion handler, which may still run after the wait below has given
        // up. A local captured by reference would be gone by then.
        auto outcome = std::make_shared<Outcome>();
        NSURLSession::sessionWithConfiguration(config)
            ->dataTaskWithRequest_completionHandler(request,
                [outcome](const Bytes&, const std::shared_ptr<NSURLResponse>& response,
                    const std::optional<NSError>& error) {
                    // On failure there is no HTTP response, the cast gives null and status stays
                    // 0.
                    if (auto http = std::dynamic_pointer_cast<NSHTTPURLResponse>(response))
                        outcome->status = http->statusCode();
                    outcome->error = error;
                    outcome->done = true;
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome->done; }));
        return *outcome;
    }

    // Must stay above the server: members are initialised in the order of declaration, and the
    // server's identity is issued by this authority.
    TestCertificateAuthority ca;
    // The certificate names the host only, never the address.
    HttpsTestServer server { ca.issueServerIdentity({ "httpdns.kalvor.test" }) };
};

TEST_F(IPRequestLoopbackTest, AddressRequestIsCheckedAgainstTheHostName)
{
    server.route("/v1/dns_query", HttpTestResponse::text(200, "{}"));
    Outcome outcome = send("httpdns.kalvor.test");
    EXPECT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.status, 200);
    ASSERT_EQ(server.requests().size(), 1u);
    // The URL holds only the address, yet the server sees the host name both as server name and in
    // the host header.
    EXPECT_EQ(server.requests()[0].serverName, "httpdns.kalvor.test");
    EXPECT_EQ(server.requests()[0].header("host"), "httpdns.kalvor.test");
}

TEST_F(IPRequestLoopbackTest, AddressRequestWithoutANameIsRefused)
{
    server.route("/v1/dns_query", HttpTestResponse::text(200, "{}"));
    // With no origin domain the name to check falls back to the address in the URL, which the
    // certificate does not cover.
    Outcome outcome = send("");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain(), NSURLErrorDomain);
    // The connection has to fail during the TLS handshake, before the request itself is sent, so
    // the route must not have been reached.
    EXPECT_EQ(server.requestCount("/v1/dns_query"), 0u);
}

TEST_F(IPRequestLoopbackTest, CertificateForAnotherNameIsRefused)
{
    server.route("/v1/dns_query", HttpTestResponse::text(200, "{}"));
    // The chain is good and a name is given, but the certificate was issued for
    // httpdns.kalvor.test. The name alone has to cause the refusal.
    Outcome outcome = send("api.kalvor.test");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(server.requestCount("/v1/dns_query"), 0u);
}

} // namespace
