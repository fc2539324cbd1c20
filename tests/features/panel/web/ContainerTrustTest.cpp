// What a trusted page of the web container cannot lend to others: app
// routes asked for by a frame of another origin inside it, outside apps
// opened without the user, the token on a redirect to another host, and
// the trusted hosts' cookies after sign-out.

#include <gtest/gtest.h>

#include <algorithm>

#include "features/panel/web/JVHybridContainerImpl.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// The trusted host's page "/framed" holds a frame of the untrusted host
// that navigates wherever the page's message tells it to.
class ContainerTrustTest : public webtest::WebPageTest {
protected:
    // Addresses in the order the container was asked about them. The list is shared by the
    // containers a test opens, so a second container adds to what the first one left.
    std::vector<std::string> decided;

    void SetUp() override
    {
        WebPageTest::SetUp();
        // One server plays two origins: the tests open this page under localhost while its frame
        // comes from 127.0.0.1. The frameListens flag tells a test that the frame's listener
        // exists; a message posted earlier would be lost.
        serve("/framed", webtest::page("framed", "<script>addEventListener('message', function(e) {"
                                                 " if (e.data === 'listening') window.frameListens = true; });</script>"
                                                 "<iframe id='foreign' src='" + server->url("/foreign", "127.0.0.1") + "'></iframe>"));
        // The listener is added before 'listening' is posted, so a test that has seen the flag can
        // send an address at once. The target '*' lets the message cross from one origin to the
        // other.
        serve("/foreign", "<html><body>foreign<script>addEventListener('message', function(e) {"
                          " location.href = e.data; }); parent.postMessage('listening', '*');</script></body></html>");
        serve("/dialer", webtest::page("dialer", "<script>addEventListener('load', function() {"
                                                 " location.href = 'tel:111'; });</script>"));
        server->route("/hop", testsupport::HttpTestResponse::text(302, "", { { "Location", server->url("/second", "127.0.0.1") } }));
        server->route("/hop-app", testsupport::HttpTestResponse::text(302, "", { { "Location", "jarvoSmart://jv_signout" } }));
    }

    // Opens the page and records every address the container decides on.
    std::shared_ptr<JVHybridContainerVC> openWatched(const std::string& url)
    {
        auto container = open(url);
        EXPECT_TRUE(waitFor([&] { return container->webView() != nullptr; }));
        auto handler = container->webView()->navigationDecisionHandler();
        // The container's own handler runs first and its policy is returned unchanged, so
        // recording does not alter the outcome. An address enters the list after the handler has
        // returned, so whatever the handler did directly has happened by the time wasDecided sees
        // it.
        container->webView()->setNavigationDecisionHandler([this, handler](const WKNavigationAction& action) {
            auto policy = handler(action);
            decided.push_back(action.url);
            return policy;
        });
        return container;
    }

    // The match is on the exact text and looks at the whole list, so an address recorded earlier
    // satisfies it at once; use a different address for each step that has to be awaited.
    bool wasDecided(const std::string& url)
    {
        return waitFor([&] { return std::find(decided.begin(), decided.end(), url) != decided.end(); });
    }
};

TEST_F(ContainerTrustTest, AFrameOfAnotherOriginOpensNoAppRouteWhileTheTrustedMainFrameStillWorks)
{
    auto container = openWatched(server->url("/framed", "localhost"));
    ASSERT_TRUE(loaded(*container, "framed"));
    ASSERT_TRUE(waitFor([&] { return run(*container, "window.frameListens === true").boolValue(); }));
    const char* asked[] = { "jarvosmart://jv_signout", "jarvosmart://qrLogin?token=outsiders-token" };
    for (const char* route : asked) {
        // toJSON turns the route into a quoted script string, and the trailing ", 1" gives the
        // script a plain number as its result.
        run(*container, "document.getElementById('foreign').contentWindow.postMessage(" + Value(route).toJSON() + ", '*'), 1");
        // Nothing happening can be checked only after the container has ruled on the address;
        // without this wait the empty check below could pass too early.
        ASSERT_TRUE(wasDecided(route)) << route;
    }
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(routes.empty()) << routes.front().first;

    // The main frame's bridge names its frame, so it still opens routes.
    EXPECT_EQ(askAndWait(*container, R"("plugin.page.openRouter", "messageCenter")", 1).toJSON(), R"({"success":true})");
    // A size of exactly one also shows that neither of the frame's two requests opened a route
    // late.
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes.back(), (std::pair<std::string, JVRouteOrigin> { "messageCenter", JVRouteOrigin::App }));

    // Once the foreign frame is gone the page's own links open routes again.
    run(*container, "document.getElementById('foreign').remove(), document.getElementById('app').click(), 1");
    ASSERT_TRUE(waitFor([&] { return routes.size() == 2; }));
    EXPECT_EQ(routes.back(), (std::pair<std::string, JVRouteOrigin> { "jarvosmart://panel?devId=1", JVRouteOrigin::App }));
}

TEST_F(ContainerTrustTest, AnOutsideSchemeOpensOnlyForWhatTheUserDid)
{
    auto container = openWatched(server->url("/dialer", "localhost"));
    // The address is put to the container but not opened: the load event asked for it, with no act
    // of the user behind it.
    ASSERT_TRUE(wasDecided("tel:111"));
    EXPECT_TRUE(external.empty()) << "the page's own load script is no gesture";
    // A script run by the host through the web view counts as the user's act here, unlike the same
    // assignment made by the page's load handler.
    run(*container, "location.href = 'tel:333', 1");
    ASSERT_TRUE(waitFor([&] { return !external.empty(); }));
    // Comparing the whole list shows as well that tel:111 was not opened in the meantime.
    EXPECT_EQ(external, std::vector<std::string> { "tel:333" });
}

TEST_F(ContainerTrustTest, ARedirectOfATrustedLoadCarriesNoTokenToAnotherHostAndOpensNoRoute)
{
    // The capture starts before the page is opened so that the redirect's log line falls inside
    // it.
    testsupport::LogLinesCapture capture;
    auto container = openWatched(server->url("/hop", "localhost"));
    ASSERT_TRUE(loaded(*container, "second"));
    std::vector<Value> logged;
    for (const auto& entry : capture.entries())
        if (entry["module"].stringValue() == "JVHybridContainer")
            logged.push_back(entry["message"]);
    // Exactly one line from this module is expected, with the status and the target address, so an
    // extra line that printed the token would fail the test.
    EXPECT_EQ(logged, std::vector<Value> { Value("hybrid receive redirect 302, " + server->url("/second", "127.0.0.1")) });
    auto requests = server->requests();
    auto hop = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/hop"; });
    ASSERT_NE(hop, requests.end());
    EXPECT_TRUE(hop->hasHeader("jarvo-token")) << "the trusted load itself has it";
    EXPECT_EQ(requests.back().path, "/second");
    EXPECT_EQ(requests.back().serverName, "127.0.0.1");
    EXPECT_FALSE(requests.back().hasHeader("jarvo-token"));
    EXPECT_FALSE(requests.back().hasHeader("jarvo-custom-header"));
    // "sent" says only that the page could post the message; the refusal happens on the
    // container's side and shows in its counter.
    EXPECT_EQ(run(*container, R"(ask("plugin.nav.setTitle", "Stolen"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return container->refusedBridgeMessages() == 1; })) << "the landed page is not trusted";

    auto toApp = openWatched(server->url("/hop-app", "localhost"));
    // The first container's addresses are still in the list, but this one is not among them, so
    // the wait cannot be met by an old entry.
    ASSERT_TRUE(wasDecided("jarvosmart://jv_signout"));
    EXPECT_TRUE(routes.empty()) << "a server's redirect is not the page asking";
}

TEST_F(ContainerTrustTest, SignOutRemovesTheTrustedHostsCookiesOnly)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    auto web = container->webView();
    run(*web, "document.cookie = 'page_session=s1; path=/; secure', 1");
    bool set = false;
    // This cookie belongs to the untrusted host and has to be in the store before sign-out,
    // otherwise its survival would prove nothing.
    web->setCookie({ "elsewhere", "e1", "127.0.0.1", "/", true, false }, [&](Status) { set = true; });
    ASSERT_TRUE(waitFor([&] { return set; }));
    // Reads the sorted cookie names for one host. The optional tells "not answered yet" from
    // "answered with no cookies", which an empty list alone could not.
    auto names = [&](const std::string& host) {
        std::optional<std::vector<std::string>> found;
        web->getCookies(server->url("/", host), [&](Result<std::vector<WKHTTPCookie>> cookies) {
            found.emplace();
            for (const auto& cookie : cookies.value_or(std::vector<WKHTTPCookie> {}))
                found->push_back(cookie.name);
            std::sort(found->begin(), found->end());
        });
        EXPECT_TRUE(waitFor([&] { return found.has_value(); }));
        return found.value_or(std::vector<std::string> {});
    };
    // The container's own cookies and the page's; "jarvo-token" too when an
    // earlier test in the process left a user token.
    // The page's own cookie reaches the store after its script returns.
    const std::vector<std::string> expected { "countryCode", "jarvo-area-code", "page_session" };
    // Kept outside the lambda so that the failure message can print the names last read.
    std::vector<std::string> before;
    // Asks whether the expected names are included rather than equal, because "jarvo-token" may be
    // there too.
    auto hasExpected = [&] {
        before = names("localhost");
        return std::all_of(expected.begin(), expected.end(),
            [&](const std::string& name) { return std::find(before.begin(), before.end(), name) != before.end(); });
    };
    bool complete = false;
    for (int ask = 0; ask < 100 && !complete; ++ask)
        complete = hasExpected();
    ASSERT_TRUE(complete) << "cookies: " << ::testing::PrintToString(before);

    JVHybridContainerImpl module;
    module.userDidLogOut();
    // userDidLogOut gives no sign of when it is done, so the store is asked again until the
    // trusted host has no cookies left.
    ASSERT_TRUE(waitFor([&] { return names("localhost").empty(); }));
    auto kept = names("127.0.0.1");
    EXPECT_NE(std::find(kept.begin(), kept.end(), "elsewhere"), kept.end()) << "an untrusted host's cookie stays";

    std::optional<Status> cleared;
    // The predicate accepts every host, so the cookies set here do not leak into a later test in
    // the same process.
    WKWebView::removeCookies([](const std::string&) { return true; }, [&](Status s) { cleared = s; });
    ASSERT_TRUE(waitFor([&] { return cleared.has_value(); }));
}

} // namespace
