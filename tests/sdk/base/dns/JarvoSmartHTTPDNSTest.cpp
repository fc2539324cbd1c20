#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "foundation/sdk/JVSDKLogUtils.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/dns/JarvoSmartHTTPDNS.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVSDKLog.h"
#include "tests/sdk/base/entry/SdkTestState.h"
#include "tools/cloud/LocalCloud.h"
#include "tests/support/LogLinesCapture.h"
#include "tests/support/NotificationCapture.h"

namespace {

constexpr const char* kApiHost = "api.kalvor.test";
constexpr const char* kDnsHost = "httpdns.kalvor.test";

LocalCloudOptions cloudOptions()
{
    LocalCloudOptions options;
    options.hostNames = { kApiHost, kDnsHost, "localhost" };
    return options;
}

class HTTPDNSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cloud.start());
        JarvoSmartSDK::sharedInstance()->setAdditionalTrustedCertificatesPEM(cloud.caCertificatePem());
        JVEnvConfig::sharedInstance()->setAreaCode("EU");
        dns->setServiceHost(kDnsHost);
        dns->setServiceAddresses("EU", { serviceAddress() });
        ASSERT_TRUE(cloud.setDnsRecord({ kApiHost, { "10.1.2.3", "10.1.2.4" }, 600 }));
        // Only what the test itself sets going counts.
        apm.clear();
    }

    std::string serviceAddress() const { return "127.0.0.1:" + std::to_string(cloud.port()); }

    // Runs the main queue until the resolver has no query in flight for host.
    void settle(const std::string& host = kApiHost)
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return !dns->isQueryInFlight(host); }));
        NSRunLoop::runUntilIdle();
    }

    std::size_t queries() const { return cloud.receivedCount("/v1/dns_query"); }

    std::shared_ptr<ManualClock> clock = ManualClock::install();
    SdkTestState state;
    LocalCloud cloud { cloudOptions() };
    std::shared_ptr<JarvoSmartHTTPDNS> dns = std::make_shared<JarvoSmartHTTPDNS>();
    testsupport::NotificationCapture apm { JarvoSmartAPMEventNotification };
    // The ids of the analytics events posted so far.
    std::vector<std::string> events() const { return apm.field("event"); }
};

TEST_F(HTTPDNSTest, FirstLookupQueriesOnceThenServesTheAnswer)
{
    cloud.injectFault(CloudFault::make("/v1/dns_query", CloudFault::Kind::Hold));
    EXPECT_EQ(dns->getIpWithHost("https://api.kalvor.test/api.json"), std::nullopt);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud.heldCount() == 1; }));
    // Lookups while the query runs, by URL or by name, send nothing more.
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    EXPECT_EQ(dns->getIpsByHostAsync("https://api.kalvor.test:8443/x"), std::nullopt);
    cloud.releaseHeld();
    settle();

    ASSERT_EQ(queries(), 1u);
    const auto call = cloud.receivedCalls("/v1/dns_query").front();
    EXPECT_EQ(call.method, "POST");
    EXPECT_EQ(call.serverName, kDnsHost);
    EXPECT_EQ(call.hostHeader.substr(0, call.hostHeader.find(':')), kDnsHost);
    EXPECT_EQ(Value::fromJSON(call.body).value_or(Value()), Value::array({ Value::dict({ { "domain", kApiHost } }) }));

    auto ip = dns->getIpWithHost("https://api.kalvor.test/api.json");
    ASSERT_TRUE(ip);
    EXPECT_TRUE(*ip == "10.1.2.3" || *ip == "10.1.2.4") << *ip;
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost), (std::vector<std::string> { "10.1.2.3", "10.1.2.4" }));
    EXPECT_EQ(queries(), 1u);
    EXPECT_EQ(std::ranges::count(events(), "301a414324c7170052c396188fdccd6d"), 1);
    EXPECT_EQ(std::ranges::count(events(), "c12048e3c9e74f809e2400e37313f9d3"), 1);
}

TEST_F(HTTPDNSTest, StaleAnswerIsServedWhileOneRefreshRuns)
{
    dns->getIpWithHost(kApiHost);
    settle();
    ASSERT_TRUE(cloud.setDnsRecord({ kApiHost, { "10.7.7.7" }, 600 }));

    clock->advance(599);
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost)->size(), 2u);
    EXPECT_EQ(queries(), 1u);

    clock->advance(2);
    cloud.injectFault(CloudFault::make("/v1/dns_query", CloudFault::Kind::Hold));
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost)->size(), 2u);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud.heldCount() == 1; }));
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost)->size(), 2u);
    cloud.releaseHeld();
    settle();
    EXPECT_EQ(queries(), 2u);
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost), (std::vector<std::string> { "10.7.7.7" }));
}

TEST_F(HTTPDNSTest, DegradedHostGetsNoAddressUntilAnotherAnswer)
{
    EXPECT_FALSE(dns->isDegradated(kApiHost));
    dns->setDegradationWithHost(kApiHost, true);
    EXPECT_FALSE(dns->isDegradated(kApiHost)) << "a host without an answer is left alone";

    dns->getIpWithHost(kApiHost);
    settle();
    dns->setDegradationWithHost(kApiHost, true);
    EXPECT_TRUE(dns->isDegradated(kApiHost));
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    clock->advance(700);
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(queries(), 1u);

    dns->setPreResolveHosts({ "https://api.kalvor.test/api.json" });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queries() == 2; }));
    settle();
    EXPECT_FALSE(dns->isDegradated(kApiHost));
    EXPECT_TRUE(dns->getIpWithHost(kApiHost));
}

TEST_F(HTTPDNSTest, AnswersStoredInOneRunServeTheNextWhileTheyLast)
{
    dns->getIpWithHost(kApiHost);
    settle();
    auto sealed = NSUserDefaults::standardUserDefaults()->dataForKey(JarvoSmartHTTPDNS::kStoreKey);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(stringFromBytes(*sealed).find("10.1.2.3"), std::string::npos);

    auto nextRun = std::make_shared<JarvoSmartHTTPDNS>();
    nextRun->setServiceHost(kDnsHost);
    nextRun->setServiceAddresses("EU", { serviceAddress() });
    nextRun->setCachedIPEnabled(true);
    EXPECT_EQ(nextRun->getIpsByHostAsync(kApiHost)->size(), 2u);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(queries(), 1u);

    clock->advance(601);
    EXPECT_EQ(nextRun->getIpsByHostAsync(kApiHost)->size(), 2u);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return queries() == 2; }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return !nextRun->isQueryInFlight(kApiHost); }));
}

TEST_F(HTTPDNSTest, FailedOrUnusableRepliesStoreNothingAndAllowAnotherQuery)
{
    struct Case {
        const char* name;
        CloudFault fault;
        bool failureEvent;
    };
    for (const Case& c : { Case { "array", CloudFault::make("/v1/dns_query", CloudFault::Kind::ArrayReply), false },
             Case { "dropped", CloudFault::make("/v1/dns_query", CloudFault::Kind::DropConnection), true },
             Case { "not json", CloudFault::httpStatus("/v1/dns_query", 200, "<html>"), false } }) {
        SCOPED_TRACE(c.name);
        apm.clear();
        std::size_t before = queries();
        cloud.injectFault(c.fault);
        EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return queries() == before + 1; }));
        settle();
        EXPECT_FALSE(dns->recordForHost(kApiHost));
        EXPECT_TRUE(dns->getCachedJson().isNil());
        EXPECT_EQ(std::ranges::count(events(), "eb9988834a16c4cc847f98121cdaa150"), c.failureEvent ? 1 : 0);
        // A failed query pauses the next one.
        clock->advance(JarvoSmartHTTPDNS::kRetryMax);
    }
    dns->getIpWithHost(kApiHost);
    settle();
    EXPECT_TRUE(dns->getIpWithHost(kApiHost));
}

// With the service down every lookup of the host used to send a query as
// soon as the last one failed; now a failed query pauses the next one,
// 1 s and doubling up to a minute, and an answer ends the pauses.
TEST_F(HTTPDNSTest, LookupsDuringAnOutageBackOff)
{
    auto fault = CloudFault::make("/v1/dns_query", CloudFault::Kind::DropConnection);
    fault.times = 1000;
    cloud.injectFault(fault);
    auto lookUpMany = [&] {
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
        settle();
    };
    std::size_t before = queries();
    lookUpMany();
    lookUpMany();
    EXPECT_EQ(queries(), before + 1);
    for (double pause : { 1.0, 2.0, 4.0 }) {
        clock->advance(pause - 0.1);
        lookUpMany();
        std::size_t sent = queries();
        clock->advance(0.1);
        lookUpMany();
        EXPECT_EQ(queries(), sent + 1) << "after a pause of " << pause << " s";
    }
    for (int i = 0; i < 10; ++i) {
        clock->advance(JarvoSmartHTTPDNS::kRetryMax);
        lookUpMany();
    }
    std::size_t sent = queries();
    clock->advance(JarvoSmartHTTPDNS::kRetryMax - 1);
    lookUpMany();
    EXPECT_EQ(queries(), sent) << "the pause stops growing at a minute";
    cloud.clearFaults();
    clock->advance(1);
    // The query this lookup sends is answered now: lookups while it runs
    // may already see the answer.
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    settle();
    EXPECT_EQ(queries(), sent + 1);
    EXPECT_TRUE(dns->getIpWithHost(kApiHost));
}

TEST_F(HTTPDNSTest, OnlyAskedHostsAndIPv4AddressesAreTaken)
{
    cloud.injectFault(CloudFault::httpStatus("/v1/dns_query", 200,
        R"({"api.kalvor.test": {"Ips": ["10.1.2.3", "evil.test/x?", "300.1.1.1", "010.1.1.1", 7], "ttl": 60},
            "other.kalvor.test": {"Ips": ["10.9.9.9"], "ttl": 60}})"));
    dns->getIpWithHost(kApiHost);
    settle();
    EXPECT_EQ(dns->getIpsByHostAsync(kApiHost), (std::vector<std::string> { "10.1.2.3" }));
    EXPECT_FALSE(dns->recordForHost("other.kalvor.test"));
    EXPECT_FALSE(dns->getCachedJson().contains("other.kalvor.test"));
}

TEST_F(HTTPDNSTest, RegionWithoutServiceSendsNothingAndWarns)
{
    testsupport::LogLinesCapture capture;
    JVEnvConfig::sharedInstance()->setAreaCode("XX");
    EXPECT_EQ(dns->dnsServerIp(), std::nullopt);
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(queries(), 0u);
    std::vector<std::string> warnings;
    for (const auto& entry : capture.entries())
        if (entry["level"].intValue() == 2)
            warnings.push_back(entry["message"].stringValue());
    EXPECT_NE(std::ranges::find(warnings, "! Unknow region XX"), warnings.end());
}

TEST_F(HTTPDNSTest, SigningInToARegionWithAServiceAsksForHostsLookedUpWithoutOne)
{
    testsupport::LogLinesCapture capture;
    JVEnvConfig::sharedInstance()->setAreaCode("XX");
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    EXPECT_FALSE(dns->isQueryInFlight(kApiHost));
    auto lines = capture.lines();
    EXPECT_EQ(std::ranges::count(lines, std::string("! Unknow region XX")), 1);

    JVEnvConfig::sharedInstance()->setAreaCode("EU");
    EXPECT_EQ(dns->getIpWithHost(kApiHost), std::nullopt);
    settle();
    EXPECT_EQ(queries(), 1u);
    EXPECT_TRUE(dns->getIpWithHost(kApiHost));
}

TEST(HTTPDNSServiceTest, RegionsWithTwoAddressesChooseAtRandom)
{
    SdkTestState state;
    auto dns = std::make_shared<JarvoSmartHTTPDNS>();
    for (const char* region : { "AZ", "EU", "IN" }) {
        JVEnvConfig::sharedInstance()->setAreaCode(region);
        std::set<std::string> seen;
        for (int i = 0; i < 64; ++i)
            seen.insert(dns->dnsServerIp().value_or(""));
        EXPECT_EQ(seen.size(), 2u) << region;
        EXPECT_FALSE(seen.contains("")) << region;
    }
    JVEnvConfig::sharedInstance()->setAreaCode("AY");
    EXPECT_TRUE(dns->dnsServerIp());
}

TEST(HTTPDNSHostTest, FormatterHostReducesURLsToTheirHost)
{
    struct Case {
        const char* text;
        std::optional<std::string> host;
    };
    for (const Case& c : { Case { "https://api.kalvor.test/api.json", "api.kalvor.test" },
             Case { "https://api.kalvor.test:8443/api.json?x=1", "api.kalvor.test" },
             Case { "https://user@api.kalvor.test/", "api.kalvor.test" }, Case { "https://[::1]:8443/", "::1" },
             Case { "api.kalvor.test", "api.kalvor.test" }, Case { "", std::nullopt } })
        EXPECT_EQ(JarvoSmartHTTPDNS::formatterHost(c.text), c.host) << c.text;
}

} // namespace
