// What the transport does with an HTTP-DNS address that fails, by error:
// which failures degrade the host and go again by name, and which end the
// call as they are.

#include <gtest/gtest.h>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/api/JarvoRequest.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"

namespace {

class HTTPDNSFallbackTest : public ApiCloudFixture { };

struct FallbackCase {
    const char* what;
    std::string address;
    std::optional<CloudFault> fault;
    // Held faults end by the client's time-out on the platform clock.
    bool timesOut;
    bool fallsBack;
};

TEST_F(HTTPDNSFallbackTest, AddressFailuresFallBackToTheNameByError)
{
    const FallbackCase cases[] = {
        { "nothing listens (-1004)", "127.0.0.3", std::nullopt, false, true },
        { "timed out (-1001)", "127.0.0.2", CloudFault::make(kEcho, CloudFault::Kind::Hold).onAddress("127.0.0.2"),
            true, true },
        { "connection lost (-1005)", "127.0.0.2",
            CloudFault::make(kEcho, CloudFault::Kind::DropConnection).onAddress("127.0.0.2"), false, false },
        { "an HTTP error is an answer", "127.0.0.2", CloudFault::httpStatus(kEcho, 502, "bad gateway").onAddress("127.0.0.2"),
            false, false },
    };
    auto dns = JarvoSmartHTTPDNS::sharedInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resolveApiHostTo(c.address);
        cloud->clearReceived();
        cloud->clearFaults();
        if (c.fault)
            cloud->injectFault(*c.fault);
        Recorder events(JarvoSmartAPMEventNotification);

        auto outcome = std::make_shared<Outcome>();
        service->requestWithApiName(kEcho, Value::dict({ { "n", 1 } }), Value(), "1.0",
            [outcome](const Value& result) {
                outcome->calls++;
                outcome->result = result;
            },
            [outcome](const NSError& error) {
                outcome->calls++;
                outcome->error = error;
            });
        if (c.timesOut) {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }));
            clock->advance(JVEnvConfig::sharedInstance()->timeoutInterval() + 1);
        }
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return outcome->calls > 0; }, 20.0));
        cloud->releaseHeld();
        auto atAddress = [&] {
            std::size_t calls = 0;
            for (const auto& call : cloud->receivedCalls(kEcho))
                calls += call.localAddress == c.address;
            return calls;
        };
        // A released call goes on to take the next fault armed: it must be
        // served before the next case arms its own.
        if (c.timesOut) {
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return atAddress() == 1; }, 20.0));
        }
        NSRunLoop::runUntilIdle();

        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(dns->isDegradated(cloud->apiHost()), c.fallsBack);
        std::size_t degradeEvents = 0;
        for (const auto& e : events.all())
            degradeEvents += e["event"].stringValue() == JarvoApi::kDegradeEvent;
        EXPECT_EQ(degradeEvents, c.fallsBack ? 1u : 0u);

        std::size_t byName = 0;
        for (const auto& call : cloud->receivedCalls(kEcho))
            byName += call.localAddress == "127.0.0.1";
        if (c.fallsBack) {
            ASSERT_TRUE(outcome->result) << (outcome->error ? outcome->error->description() : "");
            EXPECT_EQ((*outcome->result)["params"]["n"].intValue(), 1);
            EXPECT_EQ(byName, 1u);
            // Degraded: the next build goes by name straight away.
            auto request = JarvoRequest::requestWithApiName(kEcho, "1.0");
            EXPECT_FALSE(request->build());
            EXPECT_EQ(request->URL(), cloud->apiUrl());
        } else {
            ASSERT_TRUE(outcome->error);
            EXPECT_EQ(outcome->error->code(), 1500);
            EXPECT_EQ(byName, 0u);
        }
    }
}

} // namespace
