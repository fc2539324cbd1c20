// What the platform web view tells a navigation decision and what it keeps
// from pages on the real engine: the subframes listed before an address
// the engine does not load, request fields that stay with their origin
// across a redirect, bundle hosts as origins of their own, and cookies
// removed by domain.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

namespace {

// Seconds a wait may take before it counts as failed. It is an upper bound for a busy machine: a
// wait ends as soon as its condition holds.
constexpr double kPolicyWait = 30;

HttpTestResponse policyPage(const std::string& html)
{
    return HttpTestResponse::text(200, html, { { "Content-Type", "text/html" } });
}

// Pages on a loopback server under two host names: 127.0.0.1 and
// localhost are two origins.
struct PolicyViewTest : ::testing::Test {
    testsupport::TempDir dir;
    testsupport::TestCertificateAuthority ca;
    // Built from ca, so it has to be declared after it. The certificate names both hosts, which
    // lets one server answer for two origins.
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1", "localhost" });
    std::unique_ptr<HttpsTestServer> server;
    // What the decision handler was asked, in order, cancelled addresses included. decisionFor()
    // hands out pointers into this vector.
    std::vector<WKNavigationAction> asked;

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        server = std::make_unique<HttpsTestServer>(identity);
        // Certificates are allowed host by host, so the one certificate is handed over twice.
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "localhost"));
    }

    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kPolicyWait); }

    std::shared_ptr<WKWebView> makeView(WKWebViewConfiguration config = {})
    {
        auto made = WKWebView::make(CGRectMake(0, 0, 320, 480), config);
        EXPECT_TRUE(made);
        if (!made)
            return nullptr;
        (*made)->setNavigationDecisionHandler([this](const WKNavigationAction& action) {
            // Recorded before the verdict, so that tests can also look at the addresses cancelled
            // below: those ending in /never and those of the hybrid scheme.
            asked.push_back(action);
            return action.url.ends_with("/never") || action.url.starts_with("hybrid:")
                ? WKNavigationActionPolicy::Cancel
                : WKNavigationActionPolicy::Allow;
        });
        return *made;
    }

    // Runs the event loop until the script's answer is in. A script error comes back as the string
    // "error", not as a failure of its own. Scripts run for their effect end in ", 1", which makes
    // their result a plain number.
    Value evaluate(WKWebView& web, const std::string& script)
    {
        std::optional<Value> result;
        web.evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value("error")); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script;
        return result.value_or(Value());
    }

    bool showsTitle(WKWebView& web, const std::string& title)
    {
        // The title can change while the page is still loading, so both conditions are asked for
        // together.
        return waitFor([&] { return !web.isLoading() && web.title() == title; });
    }

    // Gives the first match or nullptr. The pointer lasts until asked grows or is cleared, so read
    // it before starting another navigation.
    const WKNavigationAction* decisionFor(const std::string& url)
    {
        for (const auto& action : asked)
            if (action.url == url)
                return &action;
        return nullptr;
    }
};

TEST_F(PolicyViewTest, AddressesTheEngineDoesNotLoadComeWithThePagesSubframes)
{
    std::string foreign = server->url("/foreign", "localhost");
    server->route("/main", policyPage("<title>main</title><iframe id='own' src='/own'></iframe>"
                                      "<iframe id='foreign' src='" + foreign + "'></iframe>"));
    server->route("/own", policyPage("<p>own</p>"));
    // The main page cannot run a script inside a frame of another origin, so this frame listens
    // for a message and navigates itself to the address it receives.
    server->route("/foreign", policyPage("<p>foreign</p><script>addEventListener('message', function(e) {"
                                         "location.href = e.data; });</script>"));
    auto web = makeView();
    web->loadRequest(NSURLRequest(server->url("/main")));
    ASSERT_TRUE(showsTitle(*web, "main"));
    // The main page's title may show before the foreign frame has asked for its page; the message
    // sent below needs that frame in place.
    ASSERT_TRUE(waitFor([&] { return server->requestCount("/foreign") == 1; }));
    ASSERT_NE(decisionFor(server->url("/main")), nullptr);
    EXPECT_FALSE(decisionFor(server->url("/main"))->subframesListed) << "pages the engine loads are not held up";

    // The foreign frame asks: the decision cannot tell it from the main
    // frame, but sees that such a frame is there.
    evaluate(*web, "document.getElementById('foreign').contentWindow.postMessage('hybrid://frame/x', '*'), 1");
    ASSERT_TRUE(waitFor([&] { return decisionFor("hybrid://frame/x") != nullptr; }));
    const auto* fromFrame = decisionFor("hybrid://frame/x");
    EXPECT_TRUE(fromFrame->subframesListed);
    // One entry for each of the two subframes, in document order: the page's own frame, then the
    // foreign one.
    EXPECT_EQ(fromFrame->subframeURLs, (std::vector<std::string> { server->url("/own"), "" }));
    EXPECT_TRUE(fromFrame->mayComeFromForeignFrame());

    // The frame is removed before the address is set, within one script, so the decision finds
    // just the page's own frame left.
    evaluate(*web, "document.getElementById('foreign').remove(), location.href = 'hybrid://main/y', 1");
    ASSERT_TRUE(waitFor([&] { return decisionFor("hybrid://main/y") != nullptr; }));
    const auto* fromMain = decisionFor("hybrid://main/y");
    EXPECT_EQ(fromMain->subframeURLs, std::vector<std::string> { server->url("/own") });
    EXPECT_FALSE(fromMain->mayComeFromForeignFrame());
    EXPECT_EQ(web->URL(), server->url("/main")) << "the cancelled addresses left the page";
    EXPECT_TRUE(WKNavigationAction {}.mayComeFromForeignFrame()) << "unlisted means unknown";
}

TEST_F(PolicyViewTest, RequestFieldsStayWithTheirOriginAcrossRedirects)
{
    server->route("/elsewhere", HttpTestResponse::text(302, "", { { "Location", server->url("/landed", "localhost") } }));
    server->route("/samehost", HttpTestResponse::text(302, "", { { "Location", server->url("/landed") } }));
    server->route("/refused", HttpTestResponse::text(302, "", { { "Location", server->url("/never", "localhost") } }));
    server->route("/landed", policyPage("<title>landed</title>"));
    auto web = makeView();
    struct Case {
        const char* path;
        const char* host;
        bool fieldsArrive;
    };
    const Case cases[] = {
        { "/elsewhere", "localhost", false },
        { "/samehost", "127.0.0.1", true },
    };
    for (const auto& c : cases) {
        // Both rounds land on a page with the same title. Without this change the second round's
        // wait would be met by the page of the first.
        evaluate(*web, "document.title = 'before', 1");
        NSMutableURLRequest request(server->url(c.path), 30);
        request.setValue("secret-token", "X-App-Token");
        web->loadRequest(request);
        ASSERT_TRUE(showsTitle(*web, "landed")) << c.path;
        // The landing request is the last one the server saw. The name it was asked under tells
        // which origin received it.
        auto landed = server->requests().back();
        EXPECT_EQ(landed.path, "/landed") << c.path;
        EXPECT_EQ(landed.serverName, c.host) << c.path;
        EXPECT_EQ(landed.hasHeader("X-App-Token"), c.fieldsArrive) << c.path;
        const auto* redirect = decisionFor(server->url("/landed", c.host));
        ASSERT_NE(redirect, nullptr) << c.path;
        EXPECT_TRUE(redirect->redirect) << "judged like a navigation";
        // The next round searches this list again, and redirect points into it, so it is cleared
        // at the end of the round.
        asked.clear();
    }

    // A redirect the decision refuses loads nothing anywhere.
    NSMutableURLRequest request(server->url("/refused"), 30);
    request.setValue("secret-token", "X-App-Token");
    web->loadRequest(request);
    ASSERT_TRUE(waitFor([&] { return decisionFor(server->url("/never", "localhost")) != nullptr; }));
    // One round trip to the page gives a request that was wrongly sent time to show up before the
    // count is read.
    evaluate(*web, "1");
    EXPECT_EQ(server->requestCount("/never"), 0u);
}

TEST_F(PolicyViewTest, EachBundleHostIsAnOriginOfItsOwnAndAViewServesOnlyItsHost)
{
    // The views below serve this same file, so a difference in what they store can come from the
    // host alone.
    testsupport::writeFile(dir / "index.html", "<title>panel</title>");
    // The host goes both into the configuration and into the address; the end of the test shows
    // what happens when the two differ.
    auto view = [&](const char* host) {
        WKWebViewConfiguration config;
        config.bundleRoot = dir.path();
        config.bundleHost = host;
        auto web = makeView(config);
        web->loadRequest(NSURLRequest(WKBundleScheme::urlForPath("index.html", host)));
        EXPECT_TRUE(showsTitle(*web, "panel")) << host;
        return web;
    };
    auto first = view("panel-a");
    auto second = view("panel-b");
    evaluate(*first, "localStorage.setItem('who', 'a'), 1");
    EXPECT_EQ(evaluate(*second, "localStorage.getItem('who')"), Value::null()) << "no storage shared across panels";
    // A third view under the first one's host: finding the value here shows that storage belongs
    // to the origin and not to the view that wrote it.
    auto again = view("panel-a");
    EXPECT_EQ(evaluate(*again, "localStorage.getItem('who')").stringValue(), "a") << "one panel keeps its own";
    // Leaves no entry behind for a later view under the same host.
    evaluate(*again, "localStorage.clear(), 1");

    // Another host's address would run this bundle in that origin.
    std::optional<NSError> failure;
    second->setDidFailHandler([&](const NSError& error) { failure = error; });
    second->loadRequest(NSURLRequest(WKBundleScheme::urlForPath("index.html", "panel-a")));
    ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));
    // The refused load leaves the view on the page it had, under its own host.
    EXPECT_EQ(second->URL(), WKBundleScheme::urlForPath("index.html", "panel-b"));
}

TEST_F(PolicyViewTest, CookiesAreRemovedOnlyForTheDomainsNamed)
{
    auto web = makeView();
    // Both cookies are set asynchronously; the count tells when the two answers are in, whether
    // they succeeded or not.
    int set = 0;
    web->setCookie({ "keep", "1", "127.0.0.1", "/", true, false }, [&](Status) { ++set; });
    web->setCookie({ "drop", "2", "localhost", "/", true, false }, [&](Status) { ++set; });
    ASSERT_TRUE(waitFor([&] { return set == 2; }));
    std::optional<Status> removed;
    WKWebView::removeCookies([](const std::string& domain) { return domain == "localhost"; },
        [&](Status status) { removed = status; });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
    EXPECT_TRUE(*removed);
    // Lists the cookie names a page at that host would get. The emplace() comes first, so that an
    // empty or failed answer still ends the wait.
    auto names = [&](const std::string& host) {
        std::optional<std::vector<std::string>> found;
        web->getCookies(server->url("/", host), [&](Result<std::vector<WKHTTPCookie>> cookies) {
            found.emplace();
            for (const auto& cookie : cookies.value_or(std::vector<WKHTTPCookie> {}))
                found->push_back(cookie.name);
        });
        EXPECT_TRUE(waitFor([&] { return found.has_value(); }));
        return found.value_or(std::vector<std::string> {});
    };
    EXPECT_TRUE(names("localhost").empty());
    auto kept = names("127.0.0.1");
    EXPECT_NE(std::find(kept.begin(), kept.end(), "keep"), kept.end());
    // Still set from the first removal; without the reset the last wait would end at once. This
    // second removal clears away the cookie that was kept.
    removed.reset();
    WKWebView::removeCookies([](const std::string& domain) { return domain == "127.0.0.1"; },
        [&](Status status) { removed = status; });
    ASSERT_TRUE(waitFor([&] { return removed.has_value(); }));
}

} // namespace
