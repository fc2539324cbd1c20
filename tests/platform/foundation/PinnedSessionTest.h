#pragma once
// New URL sessions held to pinned certificates against the test HTTPS
// server, as the SDK makes one per call: the handler's log and one POST per
// session. The session tests of TLS resumption and kept connections share it.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSURLSession.h"
#include "tests/platform/foundation/SuiteAuthorities.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

namespace pinnedsessions {

constexpr double kWaitSeconds = 60;

struct Outcome {
    int calls { 0 };
    std::optional<NSError> error;
    std::shared_ptr<NSHTTPURLResponse> response;
    std::string body;
};

// Every handler call, with the chain it was shown.
struct HandlerLog {
    std::mutex lock;
    std::vector<NSURLServerTrust> seen;

    std::size_t count()
    {
        std::lock_guard guard(lock);
        return seen.size();
    }
    NSURLServerTrust last()
    {
        std::lock_guard guard(lock);
        return seen.back();
    }
};

class PinnedSessionTest : public SuiteAuthorities {
protected:
    void SetUp() override
    {
        m_server = std::make_unique<testsupport::HttpsTestServer>(*s_identity);
        m_server->route("/api.json", testsupport::HttpTestResponse::echo());
        m_pins = { testsupport::sha256Hex(s_identity->certificateDer) };
    }

    void TearDown() override
    {
        m_server.reset();
        NSRunLoop::runUntilIdle();
    }

    // A distinct identity per test, so no test meets another's sessions or
    // connections.
    static std::string identity(const std::string& name = "api pins")
    {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }

    // A handler holding the server to the fixture's pins, as they are when
    // it runs.
    NSURLServerTrustHandler pinningHandler(HandlerLog& log)
    {
        return [this, &log](const NSURLServerTrust& trust) {
            std::lock_guard guard(log.lock);
            log.seen.push_back(trust);
            return m_pins.contains(testsupport::sha256Hex(trust.certificateChain.front()));
        };
    }

    NSURLSessionConfiguration pinnedConfiguration(HandlerLog& log, const std::string& trustIdentity)
    {
        NSURLSessionConfiguration config;
        config.setAdditionalTrustedCertificatesPEM(s_ca->certificatePem());
        config.setServerTrustHandler(pinningHandler(log), trustIdentity);
        return config;
    }

    // One POST from a new session.
    Outcome post(const NSURLSessionConfiguration& config, testsupport::HttpsTestServer& server,
        const std::string& host = "127.0.0.1")
    {
        auto request = NSMutableURLRequest::requestWithURL(server.url("/api.json", host));
        request->setHTTPMethod("POST");
        request->setHTTPBody(bytesFromString("password=hunter2"));
        auto outcome = std::make_shared<Outcome>();
        NSURLSession::sessionWithConfiguration(config)
            ->dataTaskWithRequest_completionHandler(request,
                [outcome](const Bytes& data, const std::shared_ptr<NSURLResponse>& response,
                    const std::optional<NSError>& error) {
                    outcome->calls++;
                    outcome->error = error;
                    outcome->response = std::dynamic_pointer_cast<NSHTTPURLResponse>(response);
                    outcome->body = stringFromBytes(data);
                })
            ->resume();
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0; }, kWaitSeconds));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(outcome->calls, 1);
        return *outcome;
    }
    Outcome post(const NSURLSessionConfiguration& config, const std::string& host = "127.0.0.1")
    {
        return post(config, *m_server, host);
    }

    std::unique_ptr<testsupport::HttpsTestServer> m_server;
    std::set<std::string> m_pins;
};

} // namespace pinnedsessions
