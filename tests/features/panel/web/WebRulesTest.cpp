// The domain rules (anchoring, banned over exclude over include, schemes),
// their fetch from the local cloud, the web token's age on the manual clock
// and the headers only trusted requests carry.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "features/panel/web/JVTokenService.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudWebContainerCalls.h"

namespace {

using Rules = JVHybridDomainRulesManager;

class WebRulesTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        Rules::sharedInstance()->reset();
        JVHybridUtil::sharedInstance()->reset();
        // reset does not empty the stored lists, as the failed fetch test below shows, so they are
        // cleared one by one. Each test then starts with nothing included, excluded or banned.
        Rules::setIncludeList({});
        Rules::setExcludeList({});
        Rules::setBannedList({});
    }

    // The block is called after a failed fetch as well, so returning from here does not mean that
    // new rules came in. Callers check hasSuccessfullyFetchedThisLaunch for that.
    void fetchRules()
    {
        bool done = false;
        Rules::sharedInstance()->updateDomainRulesWithCompleteBlock([&] { done = true; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return done; }, 20.0));
    }

    // What the token callback delivered. calls tells "not answered yet" from "answered without a
    // token", which token alone could not.
    struct TokenAnswer {
        int calls { 0 };
        std::optional<std::string> token;
        std::optional<NSError> error;
    };
    // Waits for the callback, which may come at once with a held token or later from the cloud.
    // The loop is then drained, so work queued behind the answer is finished before the caller
    // counts requests.
    TokenAnswer token()
    {
        TokenAnswer answer;
        JVHybridUtil::getUserToken([&](std::optional<std::string> t, std::optional<NSError> e) {
            answer.calls++;
            answer.token = t;
            answer.error = e;
        });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return answer.calls > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return answer;
    }
};

TEST_F(WebRulesTest, PatternsMatchWholeHostsOrDotBoundedSuffixes)
{
    struct Case {
        const char* pattern;
        const char* host;
        bool matches;
    };
    // A pattern must cover the whole host or a tail that starts right after a dot. So
    // help.example.com passes, badexample.com fails for want of the dot, and example.com.evil.net
    // fails because the match is not at the end. A pattern that brings its own leading part, as
    // .*\.example\.com does, no longer matches the bare domain. A malformed expression such as "("
    // matches nothing and does not throw.
    const Case cases[] = {
        { "example\\.com", "example.com", true },
        { "example\\.com", "help.example.com", true },
        { "example\\.com", "a.b.example.com", true },
        { "example\\.com", "badexample.com", false },
        { "example\\.com", "example.com.evil.net", false },
        { "example\\.com", "example.co", false },
        { "a\\.b", "a.b.c", false },
        { ".*\\.example\\.com", "x.example.com", true },
        { ".*\\.example\\.com", "example.com", false },
        { "localhost", "localhost", true },
        { "(", "anything", false },
        { "", "example.com", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::patternMatchesHost(c.pattern, c.host), c.matches) << c.pattern << " on " << c.host;
}

TEST_F(WebRulesTest, UrlsAreClassifiedBannedFirstAndOnlyHttpsPagesAreTrusted)
{
    // The lists overlap so that the order shows. kalvor.test is both included and banned, and the
    // private and evil hosts are also covered by example.com through the suffix rule.
    Rules::setIncludeList({ "example\\.com", "kalvor\\.test" });
    Rules::setExcludeList({ "private\\.example\\.com" });
    Rules::setBannedList({ "evil\\.example\\.com", "kalvor\\.test" });
    struct Case {
        const char* url;
        int match;
        bool urlValidation;
        bool pageTrusted;
        bool external;
    };
    // Class 1 is included, 404 is banned, and 2 is the rest, excluded hosts among them. The class
    // looks at the host and not the scheme, so the http address is still 1 but fails validation
    // and trust. about:blank and the app's own scheme may be opened though their class is 2, yet
    // they are not trusted. Only tel and mailto here are external.
    const Case cases[] = {
        { "https://help.example.com/a", 1, true, true, false },
        { "https://HELP.Example.COM/a", 1, true, true, false },
        { "http://help.example.com/a", 1, false, false, false },
        { "https://private.example.com/", 2, false, false, false },
        { "https://x.private.example.com/", 2, false, false, false },
        { "https://evil.example.com/", 404, false, false, false },
        { "https://shop.kalvor.test/", 404, false, false, false },
        { "https://example.com.evil.net/", 2, false, false, false },
        { "https://other.net/", 2, false, false, false },
        { "about:blank", 2, true, false, false },
        { "jarvoSmart://panel?devId=1", 2, true, false, false },
        { "file:///etc/passwd", 2, false, false, false },
        { "tel:12345", 2, false, false, true },
        { "mailto:a@b.c", 2, false, false, true },
        { "not a url", 2, false, false, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rules::matchRules(c.url), c.match) << c.url;
        EXPECT_EQ(Rules::urlValidation(c.url), c.urlValidation) << c.url;
        EXPECT_EQ(Rules::pageIsTrusted(c.url), c.pageTrusted) << c.url;
        EXPECT_EQ(Rules::externalSchemeValidation(c.url), c.external) << c.url;
    }
}

TEST_F(WebRulesTest, TheCloudsListsReplaceTheStoredOnesAndAFailedFetchKeepsThem)
{
    CloudWebContainerCalls::setRules(*cloud, { { "trusted\\.test" }, {}, { "bad\\.trusted\\.test" } });
    EXPECT_FALSE(Rules::sharedInstance()->hasSuccessfullyFetchedThisLaunch());
    // This lookup has to come before the fetch: it gives the host a class under the old lists, so
    // the 1 expected later shows that the class was worked out again.
    EXPECT_EQ(Rules::matchRules("https://a.trusted.test/"), 2);
    fetchRules();
    EXPECT_TRUE(Rules::sharedInstance()->hasSuccessfullyFetchedThisLaunch());
    EXPECT_EQ(Rules::includeList(), std::vector<std::string> { "trusted\\.test" });
    EXPECT_EQ(Rules::matchRules("https://a.trusted.test/"), 1) << "the fetch emptied the cached class";
    EXPECT_EQ(Rules::matchRules("https://bad.trusted.test/"), 404);

    // Clears what the first fetch left behind, so the flag checked below speaks for the failing
    // fetch alone. The stored lists survive it.
    Rules::sharedInstance()->reset();
    // Set before the fetch, so the rules call gets a server error and the lists from the first
    // fetch are put to the test.
    cloud->injectFault(CloudFault::serverError(Rules::kRulesApi, "SYSTEM_ERROR"));
    fetchRules();
    EXPECT_FALSE(Rules::sharedInstance()->hasSuccessfullyFetchedThisLaunch());
    EXPECT_EQ(Rules::includeList(), std::vector<std::string> { "trusted\\.test" }) << "the stored lists stay in force";
}

TEST_F(WebRulesTest, ATokenIsReusedFor899SecondsAndFetchedAgainAt900)
{
    signIn("uid-web");
    auto first = token();
    ASSERT_TRUE(first.token) << (first.error ? first.error->message() : "");
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(*cloud, *first.token), "uid-web");
    // The number of requests the cloud received is what tells a reused token from a fetched one
    // here and below.
    EXPECT_EQ(cloud->receivedCount(JVTokenService::kTokenApi), 1u);

    // One second short of the limit the token is still reused. This use does not extend its life:
    // the age counts from the fetch, so a single further second, 899 + 1 = 900, is enough to need
    // a new one.
    clock->advance(899);
    EXPECT_EQ(token().token, first.token);
    EXPECT_EQ(cloud->receivedCount(JVTokenService::kTokenApi), 1u);

    clock->advance(1);
    auto renewed = token();
    ASSERT_TRUE(renewed.token);
    EXPECT_NE(renewed.token, first.token);
    EXPECT_EQ(cloud->receivedCount(JVTokenService::kTokenApi), 2u);
}

TEST_F(WebRulesTest, SignInAndOutDropTheTokenAndAFailedFetchLeavesNone)
{
    signIn("uid-web");
    ASSERT_TRUE(token().token);
    JVHybridUtil::forceRefreshUserToken();
    // Checked before the run loop turns: the old token is dropped at once, while its replacement
    // arrives only later.
    EXPECT_FALSE(JVHybridUtil::sharedInstance()->userWebToken());
    ASSERT_TRUE(NSRunLoop::runUntil([] { return JVHybridUtil::sharedInstance()->userWebToken().has_value(); }, 20.0))
        << "signed in: a new token is fetched";
    EXPECT_EQ(cloud->receivedCount(JVTokenService::kTokenApi), 2u);

    // The user is cleared before the refresh. The other way round, the refresh would still find
    // someone signed in and send a third request.
    JarvoUser::clearUserInfo();
    JVHybridUtil::forceRefreshUserToken();
    // Gives a request sent by mistake the chance to go out before the count is read.
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(JVHybridUtil::sharedInstance()->userWebToken());
    EXPECT_EQ(cloud->receivedCount(JVTokenService::kTokenApi), 2u) << "nobody signed in: no request";

    // With nobody signed in the caller still gets its callback, with an error in place of a token,
    // and nothing is kept for later.
    auto refused = token();
    EXPECT_FALSE(refused.token);
    ASSERT_TRUE(refused.error);
    EXPECT_FALSE(JVHybridUtil::sharedInstance()->userWebToken());
}

TEST_F(WebRulesTest, OnlyTrustedRequestsCarryTheAppHeaders)
{
    signIn("uid-web");
    Rules::setIncludeList({ "example\\.com" });
    // The quote inside the token would need escaping in JSON. The header must hold it unchanged,
    // which shows that the token travels as plain text, while the extra info below is parsed as
    // JSON.
    auto trusted = JVHybridUtil::createURLRequestWithURL("https://help.example.com/p", std::string("tok\"en"));
    EXPECT_TRUE(JVHybridUtil::requestHasBeenProcessed(*trusted));
    EXPECT_EQ(trusted->valueForHTTPHeaderField("jarvo-token"), "tok\"en");
    EXPECT_EQ(trusted->valueForHTTPHeaderField("jarvo-area-code"), "EU");
    EXPECT_EQ(trusted->timeoutInterval(), 30.0);
    auto extra = Value::fromJSON(trusted->valueForHTTPHeaderField("jarvo-extra-info").value_or(""));
    ASSERT_TRUE(extra);
    EXPECT_EQ((*extra)["ttid"].stringValue(), "appstore");
    EXPECT_EQ((*extra)["sdkVersion"].stringValue(), "3.16.5-rc.1");
    EXPECT_EQ((*extra)["platform"].stringValue(), "iOS");

    // Trust depends on the address, not on having a token: the request is still marked as
    // processed and only the token header is left out.
    auto noToken = JVHybridUtil::createURLRequestWithURL("https://help.example.com/p", std::nullopt);
    EXPECT_TRUE(JVHybridUtil::requestHasBeenProcessed(*noToken));
    EXPECT_FALSE(noToken->valueForHTTPHeaderField("jarvo-token"));

    // Each address fails in its own way: the right host over http, an https host on no list, and a
    // page without a host. A token is passed each time, and neither it nor another header may
    // appear on the request.
    for (const char* url : { "http://help.example.com/p", "https://other.net/", "about:blank" }) {
        auto plain = JVHybridUtil::createURLRequestWithURL(url, std::string("token"));
        EXPECT_FALSE(JVHybridUtil::requestHasBeenProcessed(*plain)) << url;
        EXPECT_TRUE(plain->allHTTPHeaderFields().empty()) << url;
    }
}

} // namespace
