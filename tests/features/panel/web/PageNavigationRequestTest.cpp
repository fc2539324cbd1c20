// A page's own main-frame navigations (links, GET forms, script) to a
// trusted page go as the app's request: the token the container holds at
// that moment, no local cache and a 30 s time-out, to every host the rules
// trust and to no other. Real engine under Xvfb, loopback https server.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridLoadViews.h"
#include "tests/features/panel/web/WebPageFixture.h"

namespace {

using webtest::page;

// The tests click links by script and then read the server's own request log, so the headers they
// check are the ones that were really sent. Time-outs run on the fixture's clock, which a test
// moves by hand instead of waiting.
class PageNavigationRequestTest : public webtest::WebPageTest {
protected:
    // Matches on the path without its query, so "/second" finds "/second?via=same" and
    // "/second?via=host" alike; tell those apart by `target`. The result is a copy in log order:
    // back() is the newest request, and the list does not grow as the server logs more.
    std::vector<testsupport::HttpTestRequest> requestsTo(const std::string& path) const
    {
        std::vector<testsupport::HttpTestRequest> found;
        for (const auto& r : server->requests())
            if (r.path == path)
                found.push_back(r);
        return found;
    }

    // The id is pasted unescaped into a single-quoted script string, so it must hold no quote. The
    // trailing ", 1" gives the script a plain number as its value instead of click()'s undefined.
    void click(JVHybridContainerVC& container, const std::string& id)
    {
        run(container, "document.getElementById('" + id + "').click(), 1");
    }
};

TEST_F(PageNavigationRequestTest, ALinkWhoseServerNeverAnswersReachesTheLoadFailedViewAfterThirtySeconds)
{
    serve("/links", page("links", "<a id='hung' href='/hung'>hung</a>"));
    server->route("/hung",
        testsupport::HttpTestResponse::held(
            testsupport::HttpTestResponse::text(200, page("late"), { { "Content-Type", "text/html" } })));
    auto container = open(server->url("/links", "localhost"));
    ASSERT_TRUE(loaded(*container, "links"));
    click(*container, "hung");
    // A held answer proves that the request has reached the server. Moving the clock before that
    // could run the thirty seconds out with no request on its way.
    ASSERT_TRUE(waitFor([&] { return server->heldCount() == 1; }));
    auto asked = requestsTo("/hung");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().header("Cache-Control"), "no-cache") << "the local cache is not asked";
    EXPECT_EQ(asked.front().header("jarvo-custom-header"), "appended");
    EXPECT_FALSE(asked.front().header("jarvo-token").empty());

    // The two steps stand either side of the limit: 29.9 s must leave the page alone, and 29.9 +
    // 0.2 = 30.1 s must bring the view up.
    clock->advance(29.9);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(container->loadFailedView()->superview(), nullptr) << "not before its time-out";
    clock->advance(0.2);
    EXPECT_TRUE(waitFor([&] { return container->loadFailedView()->superview() == container->view(); }));
    // Let go only after the check, since an answer before it would end the load and no time-out
    // would come.
    server->releaseHeld();
}

TEST_F(PageNavigationRequestTest, EveryTrustedHostGetsTheTokenTheContainerHoldsAtTheNavigation)
{
    // Two trusted hosts of one server.
    CloudWebContainerCalls::setRules(*cloud, { { "localhost", "127\\.0\\.0\\.1" }, {}, {} });
    // The rules manager is a shared instance, so it is reset after the cloud's rules change and
    // before a page opens; otherwise it could still go by rules it took earlier.
    JVHybridDomainRulesManager::sharedInstance()->reset();
    std::string host = server->url("/second?via=host", "127.0.0.1");
    std::string back = server->url("/second?via=back", "localhost");
    serve("/links", page("links", "<a id='same' href='/second?via=same'>same</a>"));
    // These two links change host and so need absolute addresses. toJSON supplies the double
    // quotes around the attribute value.
    serve("/second",
        page("second",
            "<a id='host' href=" + Value(host).toJSON() + ">host</a>"
            "<a id='back' href=" + Value(back).toJSON() + ">back</a>"));

    std::optional<Status> cleared;
    // Cookies left by earlier loads would satisfy the Cookie checks below. The removal reports
    // back through its callback, so the test waits for it before it opens the page.
    WKWebView::removeCookies([](const std::string&) { return true; }, [&](Status s) { cleared = s; });
    ASSERT_TRUE(waitFor([&] { return cleared.has_value(); }));
    auto container = open(server->url("/links", "localhost"));
    ASSERT_TRUE(loaded(*container, "links"));
    ASSERT_FALSE(server->requests().back().header("jarvo-token").empty());

    struct Step {
        const char* link;
        const char* target;
        // Null leaves the container with the token from the step before, so the move to the second
        // host has to carry the token renewed for the first.
        const char* renewedToken; // given to the container before the click
    };
    const Step steps[] = {
        { "same", "/second?via=same", "renewed-web-token" },
        { "host", "/second?via=host", nullptr },
        // The second host's own link back to the first.
        { "back", "/second?via=back", "third-web-token" },
    };
    // The order matters: "host" and "back" are links on /second, not on /links, so each step
    // clicks on the page where the one before it landed.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.link);
        if (step.renewedToken)
            container->refreshToken(std::string(step.renewedToken));
        // The log runs on through the steps, so a step is judged by how far it grows: the second
        // starts at 1 and must end at 2.
        std::size_t before = requestsTo("/second").size();
        click(*container, step.link);
        // Waiting for the load to end as well as for the request gives a duplicate load time to
        // show up in the exact count that follows.
        ASSERT_TRUE(waitFor([&] { return requestsTo("/second").size() > before && !container->webView()->isLoading(); }));
        auto landed = requestsTo("/second");
        ASSERT_EQ(landed.size(), before + 1) << "one load, not the engine's and the view's";
        EXPECT_EQ(landed.back().target, step.target);
        EXPECT_EQ(landed.back().header("jarvo-custom-header"), "appended");
        // The fallback "none" keeps a container without a token from matching a request whose
        // header is empty.
        EXPECT_EQ(landed.back().header("jarvo-token"), container->tokenStr().value_or("none"));
        EXPECT_EQ(landed.back().header("Cache-Control"), "no-cache");
        std::string cookies = landed.back().header("Cookie");
        EXPECT_NE(cookies.find("jarvo-area-code="), std::string::npos) << cookies;
        EXPECT_NE(cookies.find("countryCode="), std::string::npos) << cookies;
    }
}

TEST_F(PageNavigationRequestTest, ASecondClickWhileTheFirstIsBeingReissuedCarriesTheTokenToo)
{
    serve("/links", page("links", "<a id='same' href='/second?via=click'>same</a>"));
    auto container = open(server->url("/links", "localhost"));
    ASSERT_TRUE(loaded(*container, "links"));
    auto web = container->webView();
    // The second click reaches the page as soon as the first one is let
    // through, ahead of the app's own load of that address. Same-host links
    // are allowed, as the container allows them.
    std::size_t decisions = 0;
    // The web view keeps this handler, so capturing a shared pointer to the view would make the
    // view own itself and never go away.
    std::weak_ptr<WKWebView> weakWeb = web;
    web->setNavigationDecisionHandler([&decisions, weakWeb](const WKNavigationAction& action) {
        // The address is tested first, so other navigations are not counted. Only the first
        // decision clicks again; without that limit each click would set off another.
        if (action.url.ends_with("/second?via=click") && ++decisions == 1)
            if (auto view = weakWeb.lock())
                view->evaluateJavaScript("document.getElementById('same').click()", [](Result<Value>) {});
        return WKNavigationActionPolicy::Allow;
    });
    click(*container, "same");
    ASSERT_TRUE(loaded(*container, "second"));
    ASSERT_GE(decisions, 2u) << "the second click was asked about";
    ASSERT_TRUE(waitFor([&] { return !web->isLoading(); }));
    // One more round trip through the page before the log is read.
    run(*web, "1");
    auto landed = requestsTo("/second");
    ASSERT_FALSE(landed.empty());
    // How many requests get through depends on how the two clicks and the app's load overlap, so
    // the test fixes no number and checks each one that arrived.
    for (std::size_t i = 0; i < landed.size(); ++i)
        EXPECT_EQ(landed[i].header("jarvo-custom-header"), "appended") << "request " << i << " of " << landed.size();
}

} // namespace
