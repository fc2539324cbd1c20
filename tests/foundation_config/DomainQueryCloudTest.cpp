/*
 * Tests how domain and link lists are fetched, cached and turned into page addresses. A query goes
 * to the cloud when its list is not stored and is answered from the key-value store afterwards,
 * with a separate domain entry for each region. Page opening builds on this: the service gets the
 * list, forms the URL and passes it to a presenter, which records the steps in order. The stored
 * lists outlive a service object, so set-up clears them before each test, and tear-down removes
 * the presenter because it is shared by all service objects.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "foundation/domains/JVDomainQueryProtocolImpl.h"
#include "foundation/domains/JVDomainQueryRequest.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerService.h"
#include "tests/foundation_config/CloudHostFixture.h"
#include "tools/cloud/CloudDomainCalls.h"

// Links the log library in, which turns logging on.
[[gnu::used]] static const auto kLinkLogService = &JVLoggerService::logWithLevel;

namespace {

constexpr const char* kDomainApi = "jarvo.m.app.domain.query";
constexpr const char* kLinkApi = "jarvo.m.app.build.common.get";

// Writes the different calls into one list, so a test can check their order as well as their
// number. The route parameters go into a second list with one entry per opened page.
class RecordingPresenter : public JVDomainPagePresenter {
public:
    void showLoading() override { steps.push_back("show"); }
    void hideLoading() override { steps.push_back("hide"); }
    void showError(const NSError& error) override { steps.push_back("error:" + error.domain()); }
    void openRoute(const std::string& url, const Value& params) override
    {
        steps.push_back("open:" + url);
        routeParams.push_back(params);
    }
    std::vector<std::string> steps;
    std::vector<Value> routeParams;
};

Value entry(const char* domain, const char* port, const char* uri, const char* key)
{
    return Value::dict({ { "appDomain", domain }, { "appPort", port }, { "uri", uri }, { "key", key } });
}

class DomainQueryCloudTest : public CloudHostFixture {
protected:
    void SetUp() override
    {
        CloudHostFixture::SetUp();
        JVSLKVOperator::createKVInstance();
        // A list left by an earlier test would be used instead of a cloud call, and the request
        // counts would be wrong.
        for (const char* region : { "EU", "US" })
            JVSLKVOperator::removeValueForKey(std::string("JVDomainQuery_domain/") + region);
        JVSLKVOperator::removeValueForKey(JVDomainQueryRequest::kURLCacheKey);
        JVDomainQueryProtocolImpl::setPresenter(presenter);
        host->setRegion("EU");
        // The first uri has spaces and slashes around it on purpose, so that the tests through the
        // cloud also cover the trimming. Only EU gets this list.
        CloudDomainCalls::setDomains(*cloud, "EU",
            Value::dict({ { "faq", Value::array({ entry("help.example.com", "443", " /faq/ ", "mesh4"),
                                        entry("plain.example.com", "80", "a", "plain") }) } }));
        CloudDomainCalls::setAppLinks(*cloud, Value::dict({ { "privacy", "https://example.com/privacy" } }));
    }

    void TearDown() override
    {
        JVDomainQueryProtocolImpl::setPresenter(nullptr);
        CloudHostFixture::TearDown();
    }

    template<class Pred> void waitFor(Pred done) { ASSERT_TRUE(NSRunLoop::runUntil(done, 20.0)); }

    std::shared_ptr<RecordingPresenter> presenter { std::make_shared<RecordingPresenter>() };
    JVDomainQueryProtocolImpl service;
};

} // namespace

TEST(DomainModelTest, URLs)
{
    struct Case {
        const char* port;
        const char* uri;
        const char* extPath;
        Value params;
        const char* expected;
    };
    // Port 80 selects http and 443 https. White space and outer slashes are cut from the uri, so "
    // \tfaq\t " becomes "faq" before the extra path is added with one slash. Text parameters are
    // escaped, "a b" to a%20b and "&" to %26. The number 5 is left out, and as it was the only
    // parameter, there is no question mark either.
    const Case cases[] = {
        { "80", "a", "", Value(), "http://h:80/a" },
        { "443", "a", "", Value(), "https://h:443/a" },
        { "443", "/faq/", "mesh4", Value(), "https://h:443/faq/mesh4" },
        { "443", "faq/", "", Value(), "https://h:443/faq" },
        { "443", "faq", "x", Value::dict({ { "q", "a b" } }), "https://h:443/faq/x?q=a%20b" },
        { "443", "faq", "", Value::dict({ { "n", 5 } }), "https://h:443/faq" },
        { "443", " \tfaq\t ", "", Value::dict({ { "a", "1" }, { "b", "&" } }), "https://h:443/faq?a=1&b=%26" },
    };
    for (const auto& c : cases) {
        auto m = JVDomainQueryModel::fromJSON(entry("h", c.port, c.uri, "k"));
        ASSERT_TRUE(m);
        EXPECT_EQ(m->urlStringWithExtPath(c.extPath, c.params), c.expected) << c.uri << " + " << c.extPath;
    }
    // 8443 shows that https is not limited to port 443. With no uri given, the domain string ends
    // at the port.
    auto m = JVDomainQueryModel::fromJSON(Value::dict({ { "appDomain", "h" }, { "appPort", 8443 } }));
    EXPECT_EQ(m->domainString(), "https://h:8443") << "a number port is taken as text";
    // Input that is not a dictionary gives no model instead of an empty one.
    EXPECT_FALSE(JVDomainQueryModel::fromJSON(Value("x")));
}

TEST_F(DomainQueryCloudTest, DomainListIsFetchedOnceAndCachedPerRegion)
{
    signIn();
    std::shared_ptr<JVDomainQueryModel> found;
    int calls = 0;
    service.getDomainWithBizCode("faq", std::string("mesh4"), [&](const auto& m) { found = m; calls++; }, nullptr);
    waitFor([&] { return calls == 1; });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->urlStringWithExtPath("detail", Value()), "https://help.example.com:443/faq/detail");
    // The request asks for all codes although the caller wanted "faq", which lets the one stored
    // list answer later queries for other codes.
    EXPECT_EQ(cloud->receivedCalls(kDomainApi).at(0).params, Value::dict({ { "bizCode", "ALL" } }));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass("JVDomainQuery_domain/EU", "NSDictionary")["faq"].count(), 2u);

    // From the cache now; an unknown key or code is not an error.
    std::vector<std::string> results;
    // The three callbacks run before their calls return, so the results are compared without
    // running the loop. An unknown key, an unknown code and a missing key each succeed with no
    // value; a missing key does not select the first entry.
    service.getDomainWithBizCode("faq", std::string("none"), [&](const auto& m) { results.push_back(m ? m->key : "-"); },
        nullptr);
    service.getDomainListWithBizCode("other", [&](const auto& list) { results.push_back(list ? "list" : "-"); }, nullptr);
    service.getDomainWithBizCode("faq", std::nullopt, [&](const auto& m) { results.push_back(m ? m->key : "no key"); },
        nullptr);
    EXPECT_EQ(results, (std::vector<std::string> { "-", "-", "no key" }));
    EXPECT_EQ(cloud->receivedCount(kDomainApi), 1u);

    // Another region reads and fills another entry.
    host->setRegion("US");
    calls = 0;
    // The callback ignores its value: the stored US entry is checked below instead.
    service.getDomainListWithBizCode("faq", [&](const auto&) { calls++; }, nullptr);
    waitFor([&] { return calls == 1; });
    EXPECT_EQ(cloud->receivedCount(kDomainApi), 2u);
    EXPECT_FALSE(JVSLKVOperator::objectValueForKey_objectClass("JVDomainQuery_domain/US", "NSDictionary").isEmpty());
}

TEST_F(DomainQueryCloudTest, RefreshesThatFailOrAnswerNothingKeepTheCache)
{
    int done = 0;
    // Fills the cache with one good list, which the empty reply and the failed call below must
    // both leave in place.
    JVDomainQueryRequest::updateLocalURLListWithSuccess([&] { done++; }, nullptr);
    waitFor([&] { return done == 1; });
    EXPECT_EQ(JVDomainQueryRequest::getCacheURLList()["privacy"], Value("https://example.com/privacy"));

    // The call for this reply still reports success; an empty list is not treated as an error.
    CloudDomainCalls::setAppLinks(*cloud, Value::dict());
    JVDomainQueryRequest::updateLocalURLListWithSuccess([&] { done++; }, nullptr);
    waitFor([&] { return done == 2; });
    EXPECT_EQ(JVDomainQueryRequest::getCacheURLList()["privacy"], Value("https://example.com/privacy"))
        << "an empty result keeps the earlier list";

    std::optional<NSError> failed;
    cloud->injectFault(CloudFault::serverError(kLinkApi, "SYSTEM_ERROR", "down"));
    // With no success block given, only the failure block can end the wait.
    JVDomainQueryRequest::updateLocalURLListWithSuccess(nullptr, [&](const NSError& e) { failed = e; });
    waitFor([&] { return failed.has_value(); });
    EXPECT_FALSE(JVDomainQueryRequest::getCacheURLList().isEmpty());
}

TEST_F(DomainQueryCloudTest, PagesOpenThroughTheRouteWithTheirTitle)
{
    signIn();
    int done = 0;
    // Both the extra path and the parameters end up in the opened address, while the title travels
    // separately as a route parameter.
    service.gotoWebViewWithBizCode("faq", std::string("mesh4"), "x", Value::dict({ { "q", "a b" } }),
        std::string("FAQ"), [&] { done++; }, nullptr);
    waitFor([&] { return done == 1; });
    EXPECT_EQ(presenter->steps, (std::vector<std::string> { "show", "hide",
                                    "open:https://help.example.com:443/faq/x?q=a%20b" }))
        << "the indicator shows while the list is fetched";
    EXPECT_EQ(presenter->routeParams.back(), Value::dict({ { "jv_navTitle", "FAQ" } }));

    presenter->steps.clear();
    // Links are kept in a list of their own, so the domain list fetched above does not help and
    // the indicator shows again.
    service.gotoWebViewWithKey("privacy", std::nullopt, [&] { done++; }, nullptr);
    waitFor([&] { return done == 2; });
    EXPECT_EQ(presenter->steps, (std::vector<std::string> { "show", "hide", "open:https://example.com/privacy" }));
    EXPECT_TRUE(presenter->routeParams.back().isNil()) << "no title, no parameters";

    // A cached list: no indicator; an unknown key logs and opens nothing.
    presenter->steps.clear();
    // Log lines are posted from any thread, and may come after this test:
    // the list outlives it and is read under its lock.
    struct Logged {
        std::mutex lock;
        std::vector<std::string> lines;
    };
    auto logged = std::make_shared<Logged>();
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JarvoSmartLogNotification,
        [logged](const NSNotification& n) {
            std::lock_guard<std::mutex> hold(logged->lock);
            logged->lines.push_back(n.userInfo["message"].stringValue());
        });
    // The link list is cached by the call before, so draining the loop is enough and no wait is
    // needed. The counter goes from 2 to 3 because the success block runs even though no page
    // opens.
    service.gotoWebViewWithKey("unknown", std::string("T"), [&] { done++; }, nullptr);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(done, 3) << "still a success";
    EXPECT_TRUE(presenter->steps.empty());
    // The lock is held during the search because another thread may still be adding lines.
    std::lock_guard<std::mutex> hold(logged->lock);
    EXPECT_NE(std::find(logged->lines.begin(), logged->lines.end(), "url is empty!"), logged->lines.end());
}

TEST_F(DomainQueryCloudTest, AFailedFetchShowsTheError)
{
    // Set-up removed the stored link list, so the service has to ask the cloud and meets this
    // fault.
    cloud->injectFault(CloudFault::serverError(kLinkApi, "SYSTEM_ERROR", "down"));
    std::optional<NSError> failed;
    service.gotoWebViewWithKey("privacy", std::string("T"), nullptr, [&](const NSError& e) { failed = e; });
    waitFor([&] { return failed.has_value(); });
    // Stops the test here if a step is missing, since the lines below use fixed positions. The
    // indicator is hidden before the error is shown.
    ASSERT_EQ(presenter->steps.size(), 3u);
    EXPECT_EQ(presenter->steps[0], "show");
    EXPECT_EQ(presenter->steps[1], "hide");
    // The presenter and the caller's failure block are both told, with an error of the same
    // domain.
    EXPECT_EQ(presenter->steps[2], "error:" + failed->domain());
}
