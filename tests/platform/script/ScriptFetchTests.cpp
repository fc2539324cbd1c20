/*
 * Fetches from a local HTTPS server through the script fetch function and checks what is reported
 * for redirects and oversized answers. The fixture starts a server for each test, allows its
 * address in a policy and turns the asynchronous call into one that returns its result. Outcomes
 * are values: a status with base64 content, or an error with a code and domain.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Dispatch.h"
#include "platform/script/ScriptFetch.h"
#include "tests/platform/foundation/SuiteAuthorities.h"
#include "tests/support/HttpsTestServer.h"

namespace {

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

class ScriptFetchTest : public SuiteAuthorities {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<HttpsTestServer>(*s_identity);
        NSURLSessionConfiguration configuration;
        // The server's certificate comes from the suite's own authority, which the session has to
        // be told to trust.
        configuration.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem());
        // The policy goes by host name, so "localhost" counts as another host although it leads to
        // the same machine.
        m_policy.allow("127.0.0.1", configuration);
    }
    void TearDown() override
    {
        // The server goes first, and the run loop is then drained so that no leftover work reaches
        // the next test.
        m_server.reset();
        NSRunLoop::runUntilIdle();
    }

    Value fetch(const std::string& url)
    {
        // Shared with the callback, which may still come after the wait below has timed out and
        // this function has returned.
        auto outcome = std::make_shared<std::pair<std::mutex, std::optional<Value>>>();
        auto calls = std::make_shared<std::atomic<int>>(0);
        scriptFetchStart(m_policy, url, [outcome, calls](const Value& v) {
            std::lock_guard guard(outcome->first);
            outcome->second = v;
            // Raised after the value is stored, because the wait ends as soon as the count is
            // above zero.
            ++*calls;
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return calls->load() > 0; }, 20));
        // Gives a second, unwanted callback the chance to arrive before the count is checked.
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(calls->load(), 1);
        std::lock_guard guard(outcome->first);
        return outcome->second.value_or(Value());
    }

    std::unique_ptr<HttpsTestServer> m_server;
    ScriptFetchPolicy m_policy;
};

TEST_F(ScriptFetchTest, RedirectsAreFollowedOnlyOnTheStoresOwnHost)
{
    m_server->route("/map", HttpTestResponse::text(302, "", { { "Location", "/files/map.bin" } }));
    m_server->route("/files/map.bin", HttpTestResponse::text(200, "cells", { { "Content-Type", "application/octet-stream" } }));
    Value followed = fetch(m_server->url("/map"));
    EXPECT_EQ(followed["status"].intValue(), 200);
    EXPECT_EQ(followed["base64"].stringValue(), base64Encode(bytesFromString("cells")));

    struct Case {
        const char* what;
        std::string location;
    };
    const Case elsewhere[] = {
        { "another host", m_server->url("/secret", "localhost") },
        { "plain HTTP on the same host", "http://127.0.0.1:" + std::to_string(m_server->port()) + "/secret" },
    };
    for (const auto& c : elsewhere) {
        SCOPED_TRACE(c.what);
        m_server->route("/away", HttpTestResponse::text(302, "", { { "Location", c.location } }));
        Value refused = fetch(m_server->url("/away"));
        // Code 1 is a redirect refused by the policy, 2 a transport failure and 3 an answer that
        // is too large.
        EXPECT_EQ(refused["error"]["code"].intValue(), 1);
        EXPECT_EQ(refused["error"]["domain"].stringValue(), ScriptFetchPolicy::kErrorDomain);
    }
    EXPECT_EQ(m_server->requestCount("/secret"), 0u) << "never requested";

    // A loop on the host ends as a transport failure, not a hang.
    m_server->route("/loop", HttpTestResponse::text(302, "", { { "Location", "loop" } }));
    EXPECT_EQ(fetch(m_server->url("/loop"))["error"]["code"].intValue(), 2);
}

TEST_F(ScriptFetchTest, AnAnswerOverTheLimitIsTooLarge)
{
    // One byte over the limit, the smallest body that has to be refused.
    m_server->route("/big", HttpTestResponse::text(200, std::string(ScriptFetchPolicy::kMaxBytes + 1, 'x')));
    Value outcome = fetch(m_server->url("/big"));
    EXPECT_EQ(outcome["error"]["code"].intValue(), 3);
}

} // namespace
