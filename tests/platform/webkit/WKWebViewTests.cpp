// The platform web view on the real engine under a virtual display: bundle
// pages, scripts and messages, navigation decisions, loopback HTTPS with a
// trusted and an untrusted certificate, the time-out on the platform
// clock, page dialogs, cookies and the picture our views draw.

#include <gtest/gtest.h>

#include <fstream>

#include <gtk/gtk.h>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/MemoryHolders.h"
#include "platform/foundation/NSURLError.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/webkit/WKBundleScheme.h"
#include "platform/webkit/WKWebView.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

namespace {

// Seconds before a wait gives up. The engine works in processes of its own and answers when it
// can, so tests wait for a condition instead of sleeping for a fixed time.
constexpr double kWait = 30;

// Holds one view and what it reports. makeView() ties the view's handlers to the fields below, and
// a test starts a load, runs the event loop through waitFor() and then reads those fields. The
// counters and lists grow over the whole test, so a test with several loads compares with an
// earlier count or clears the list first.
struct WebViewTest : ::testing::Test {
    testsupport::TempDir dir;
    std::filesystem::path root;
    std::shared_ptr<WKWebView> web;
    // Failures pile up until a test clears them. Waits that end on "finished or failed" end at
    // once if an old failure is still here.
    std::vector<NSError> failures;
    std::vector<Value> messages;
    int finished = 0;

    void SetUp() override
    {
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        // The bundle lies one level below the temporary folder, which leaves room for files that
        // exist but are outside it.
        root = dir / "bundle";
        std::filesystem::create_directories(root);
    }

    // The bundle folder is overwritten, while other settings such as user scripts are kept. A
    // failed ASSERT leaves just this function, not the calling test, and web stays null then.
    void makeView(WKWebViewConfiguration config = {})
    {
        config.bundleRoot = root;
        auto made = WKWebView::make(CGRectMake(0, 0, 320, 480), config);
        ASSERT_TRUE(made) << made.error().localizedDescription();
        web = *made;
        web->setDidFinishHandler([this] { ++finished; });
        web->setDidFailHandler([this](const NSError& e) { failures.push_back(e); });
        // The name is the one pages use: window.webkit.messageHandlers.bridge reaches this
        // handler.
        web->addScriptMessageHandler("bridge", [this](const Value& body) { messages.push_back(body); });
    }

    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kWait); }

    // Turns the asynchronous answer into a return value and keeps a script error as an error, so
    // tests can look at its domain and code. Many tests call it with "1" for the round trip alone:
    // by the time the page has answered, late events had a chance to arrive.
    Result<Value> evaluate(const std::string& script)
    {
        std::optional<Result<Value>> result;
        web->evaluateJavaScript(script, [&](Result<Value> r) { result = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script;
        return result ? *result : std::unexpected(NSError("test", 0, "no answer"));
    }

    // Loads a page and returns once it has finished. The count is taken before the load starts, so
    // earlier pages do not count. A failure ends the wait as well, which reports the error at once
    // instead of after the full waiting time. The list of failures has to be empty on entry.
    void loadBundlePage(const std::string& name)
    {
        int before = finished;
        web->loadRequest(NSURLRequest(WKBundleScheme::urlForPath(name)));
        ASSERT_TRUE(waitFor([&] { return finished > before || !failures.empty(); }));
        ASSERT_TRUE(failures.empty()) << failures.front().localizedDescription();
    }
};

TEST_F(WebViewTest, BundlePageRunsTheEndScriptInTheMainFrameOnlyAndPostsMessagesInOrder)
{
    // The page's own script posts while the body is being parsed, the configured one when the
    // document has ended, which gives the order checked below.
    testsupport::writeFile(root / "pages/page.html",
        "<html><head><title>Bundle</title></head><body><iframe src='frame.html'></iframe>"
        "<script>window.webkit.messageHandlers.bridge.postMessage({from: 'page', n: 2});</script></body></html>");
    testsupport::writeFile(root / "pages/frame.html", "<html><body>frame</body></html>");
    WKWebViewConfiguration config;
    // The message carries the path of the document it runs in. Had the script run in the frame
    // too, a third message with /pages/frame.html would arrive.
    config.userScripts.push_back({ "window.webkit.messageHandlers.bridge.postMessage({end: location.pathname});" });
    makeView(config);
    loadBundlePage("pages/page.html");
    // The frame has loaded by the end of its parent; one more round trip
    // lets any late message arrive.
    ASSERT_TRUE(evaluate("1"));

    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["from"].stringValue(), "page");
    EXPECT_EQ(messages[0]["n"].intValue(), 2);
    EXPECT_EQ(messages[1]["end"].stringValue(), "/pages/page.html");
    // The title travels apart from the end of the load, so it is waited for and not read straight
    // away.
    EXPECT_TRUE(waitFor([&] { return web->title() == std::optional<std::string>("Bundle"); }));
    EXPECT_EQ(web->URL(), "jvbundle://bundle/pages/page.html");

    // The parentheses make the script engine read an object and not a block of statements. The
    // answer keeps its nesting: entry 1 of the list is the number 2.
    auto value = evaluate("({ title: document.title + '!', list: [1, 2] })");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["title"].stringValue(), "Bundle!");
    EXPECT_EQ((*value)["list"][1].intValue(), 2);
    // A script without a value is a success with a nil value; a script that throws, as below, is
    // an error.
    EXPECT_TRUE(evaluate("undefined")->isNil());
    auto thrown = evaluate("noSuchFunction()");
    ASSERT_FALSE(thrown);
    EXPECT_EQ(thrown.error().domain(), "WKErrorDomain");
    EXPECT_EQ(thrown.error().code(), 4);
}

TEST_F(WebViewTest, AddressesOutsideTheBundleFailAndLoadNothing)
{
    testsupport::writeFile(dir / "secret.html", "<title>secret</title>");
    testsupport::writeFile(root / "index.html", "<title>index</title>");
    makeView();
    // The encoded slash keeps "..%2Fsecret.html" one path segment, so the address parser does not
    // fold the dots away and the view itself has to refuse it. The second address is inside the
    // bundle but has no file.
    const char* refused[] = { "jvbundle://bundle/..%2Fsecret.html", "jvbundle://bundle/missing.html" };
    for (const char* url : refused) {
        failures.clear();
        web->loadRequest(NSURLRequest(url));
        ASSERT_TRUE(waitFor([&] { return !failures.empty(); })) << url;
        // Both refusals give the same code, so a page cannot tell a file outside the bundle from
        // one that is missing.
        EXPECT_EQ(failures.front().code(), NSURLErrorFileDoesNotExist) << url;
    }
    // finished was not touched since the view was made: a refused address fails and does not also
    // count as a finished page.
    EXPECT_EQ(finished, 0);
    EXPECT_NE(web->title(), std::optional<std::string>("secret"));
}

TEST_F(WebViewTest, NavigationDecisionsSeeTheAddressAndTheAskingPage)
{
    testsupport::writeFile(root / "a.html",
        "<title>A</title><a id='next' href='b.html'>next</a>"
        "<script>function go(u) { location.href = u; }</script>");
    testsupport::writeFile(root / "b.html", "<title>B</title>");
    makeView();
    std::vector<WKNavigationAction> asked;
    web->setNavigationDecisionHandler([&](const WKNavigationAction& action) {
        asked.push_back(action);
        return action.url.starts_with("hybrid:") ? WKNavigationActionPolicy::Cancel : WKNavigationActionPolicy::Allow;
    });
    // Starts with one entry so that back() is defined before the first title change.
    std::vector<std::string> titles { "" };
    web->setTitleChangeHandler([&] { titles.push_back(web->title().value_or("")); });
    loadBundlePage("a.html");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().url, "jvbundle://bundle/a.html");

    // The load of the page itself was asked about too. Clearing makes front() the question the
    // script causes.
    asked.clear();
    ASSERT_TRUE(evaluate("go('hybrid://app:3/pushActivatorEZModeView?%7B%7D'), 1"));
    ASSERT_TRUE(waitFor([&] { return !asked.empty(); }));
    EXPECT_EQ(asked.front().url, "hybrid://app:3/pushActivatorEZModeView?%7B%7D");
    EXPECT_EQ(asked.front().sourcePageURL, "jvbundle://bundle/a.html");
    EXPECT_FALSE(asked.front().opensNewWindow);
    // A cancelled navigation sends no event to wait for; the round trip gives it time to take
    // effect if it were not cancelled.
    ASSERT_TRUE(evaluate("1"));
    EXPECT_EQ(web->URL(), "jvbundle://bundle/a.html") << "a cancelled navigation leaves the page";
    // The page is the first of the view's history, and the cancelled address added no entry.
    EXPECT_FALSE(web->canGoBack());

    int before = finished;
    ASSERT_TRUE(evaluate("document.getElementById('next').click(), 1"));
    ASSERT_TRUE(waitFor([&] { return finished > before; }));
    EXPECT_TRUE(waitFor([&] { return titles.back() == "B"; }));
    ASSERT_TRUE(web->canGoBack());
    before = finished;
    web->goBack();
    // The end of the load and the title change arrive separately and in no promised order, so one
    // wait asks for both.
    ASSERT_TRUE(waitFor([&] { return finished > before && titles.back() == "A"; }));
    EXPECT_EQ(web->URL(), "jvbundle://bundle/a.html");

    // History entries by offset: only those that exist.
    EXPECT_FALSE(web->goToBackForwardOffset(-1));
    EXPECT_FALSE(web->goToBackForwardOffset(2));
    EXPECT_TRUE(web->goToBackForwardOffset(0));
    before = finished;
    ASSERT_TRUE(web->goToBackForwardOffset(1));
    // The step of zero above may end a load of its own for the first page. Asking for the title B
    // as well keeps such an end from being taken for this one.
    ASSERT_TRUE(waitFor([&] { return finished > before && titles.back() == "B"; }));
    EXPECT_EQ(web->URL(), "jvbundle://bundle/b.html");
}

// Adds a certificate for the loopback address. Nothing here makes the views trust it: a test
// allows the certificate for the host or sets an authority. identity is made from ca and so comes
// second.
struct HttpsPages : WebViewTest {
    testsupport::TestCertificateAuthority ca;
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1" });
};

// The app's cloud: a page whose certificate the trusted authority signed
// for its host loads without being allowed one by one; the same page
// fails while no authority, or another one, is trusted, and a certificate
// the authority signed for another host fails too.
TEST_F(HttpsPages, PagesOfTheTrustedAuthorityLoadOthersStillFail)
{
    testsupport::TestCertificateAuthority cloudCa("Cloud CA");
    HttpsTestServer cloud(cloudCa.issueServerIdentity({ "127.0.0.1" }));
    cloud.route("/partner", HttpTestResponse::text(200, "<title>Partner</title>", { { "Content-Type", "text/html" } }));
    // Signed by the same authority as the good server but for another name, while it is reached at
    // the loopback address. The name is thus the one thing wrong with it.
    HttpsTestServer misnamed(cloudCa.issueServerIdentity({ "partner.kalvor.test" }));
    misnamed.route("/partner", HttpTestResponse::text(200, "<title>Misnamed</title>", { { "Content-Type", "text/html" } }));
    testsupport::TestCertificateAuthority otherCa("Other CA");
    // The authority is set for the class and not for one view, so it would reach into later tests.
    // A destructor puts it back on each way out, a failed ASSERT included.
    struct Restore {
        ~Restore() { WKWebView::setTrustedAuthorityPEM(""); }
    } restore;
    makeView();

    // One view goes through the rows in turn, and each row replaces the authority of the row
    // before. The three refusals come first, so the last row also shows that an earlier refusal of
    // the same server does not stick once its authority is trusted.
    struct Case {
        const char* name;
        std::string authority;
        HttpsTestServer* server;
        bool loads;
    } cases[] = {
        { "no authority", "", &cloud, false },
        { "another authority", otherCa.certificatePem(), &cloud, false },
        { "signed for another host", cloudCa.certificatePem(), &misnamed, false },
        { "the cloud's authority", cloudCa.certificatePem(), &cloud, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WKWebView::setTrustedAuthorityPEM(c.authority);
        failures.clear();
        int before = finished;
        web->loadRequest(NSURLRequest(c.server->url("/partner")));
        ASSERT_TRUE(waitFor([&] { return finished > before || !failures.empty(); }));
        if (c.loads) {
            // The message after << is evaluated just when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(failures.empty()) << failures.front().localizedDescription();
            EXPECT_TRUE(waitFor([&] { return web->title() == std::optional<std::string>("Partner"); }));
        } else {
            ASSERT_FALSE(failures.empty());
            EXPECT_EQ(failures.front().domain(), NSURLErrorDomain);
            EXPECT_EQ(failures.front().code(), NSURLErrorServerCertificateUntrusted) << failures.front().localizedDescription();
            // The certificate is judged while the connection is being set up. The server therefore
            // saw no request for the page at all, not even one whose answer was thrown away.
            EXPECT_EQ(c.server->requestCount("/partner"), 0u);
        }
    }
}

// The engine opens a connection of its own ahead of a page's load and
// can refuse the certificate there, cancelling the page's load without a
// certificate question; a server of the trusted authority the view never
// met must load all the same, every time, and a stranger still fails as
// untrusted. Many fresh servers, so that cancellation comes up in the run.
TEST_F(HttpsPages, FirstLoadsOfTheTrustedAuthoritysServersAllFinish)
{
    testsupport::TestCertificateAuthority cloudCa("Cloud CA");
    testsupport::TestCertificateAuthority otherCa("Other CA");
    struct Restore {
        ~Restore() { WKWebView::setTrustedAuthorityPEM(""); }
    } restore;
    WKWebView::setTrustedAuthorityPEM(cloudCa.certificatePem());
    makeView();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Every third server is a stranger: rounds 2, 5, 8 and 11 fail, the other eight load.
        bool trusted = i % 3 != 2;
        // Made anew in each round and gone at its end, so the view meets a server and a
        // certificate it has no earlier decision for.
        HttpsTestServer server((trusted ? cloudCa : otherCa).issueServerIdentity({ "127.0.0.1" }));
        // A title of its own for each round: the page of an earlier round cannot satisfy the wait
        // below.
        std::string title = "Page " + std::to_string(i);
        server.route("/page", HttpTestResponse::text(200, "<title>" + title + "</title>", { { "Content-Type", "text/html" } }));
        failures.clear();
        int before = finished;
        web->loadRequest(NSURLRequest(server.url("/page")));
        ASSERT_TRUE(waitFor([&] { return finished > before || !failures.empty(); }));
        if (trusted) {
            ASSERT_TRUE(failures.empty()) << failures.front().localizedDescription();
            EXPECT_TRUE(waitFor([&] { return web->title() == std::optional<std::string>(title); }));
            EXPECT_FALSE(web->isLoading());
        } else {
            EXPECT_EQ(failures.front().domain(), NSURLErrorDomain);
            EXPECT_EQ(failures.front().code(), NSURLErrorServerCertificateUntrusted) << failures.front().localizedDescription();
            EXPECT_EQ(server.requestCount("/page"), 0u);
            // If a second failure for the same load were on its way, it would arrive during this
            // round trip and the count below would be 2.
            ASSERT_TRUE(evaluate("1"));
            EXPECT_EQ(failures.size(), 1u);
            EXPECT_FALSE(web->isLoading());
        }
    }
}

// The engine refuses a certificate it was not handed yet and the view
// loads the page again once it is: that second load is the one the server
// answers, so it carries the fields the app's request had (a trusted
// page's token) and nothing else asks for the page without them.
TEST_F(HttpsPages, TheLoadAfterACertificateIsHandedOverKeepsTheRequestsFields)
{
    testsupport::TestCertificateAuthority cloudCa("Cloud CA");
    struct Restore {
        ~Restore() { WKWebView::setTrustedAuthorityPEM(""); }
    } restore;
    WKWebView::setTrustedAuthorityPEM(cloudCa.certificatePem());
    makeView();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // A new server each time, so the certificate has to be handed over again in every round
        // and the repeated load is exercised four times.
        HttpsTestServer server(cloudCa.issueServerIdentity({ "127.0.0.1" }));
        server.route("/page", HttpTestResponse::text(200, "<title>Fields</title>", { { "Content-Type", "text/html" } }));
        NSMutableURLRequest request(server.url("/page"));
        // The value changes with the round. A field left over from the load before would show as
        // the wrong ticket.
        request.setValue("ticket-" + std::to_string(i), "jarvo-token");
        failures.clear();
        int before = finished;
        web->loadRequest(request);
        ASSERT_TRUE(waitFor([&] { return finished > before || !failures.empty(); }));
        ASSERT_TRUE(failures.empty()) << failures.front().localizedDescription();
        auto asked = server.requests();
        ASSERT_FALSE(asked.empty());
        // Looks at each request for the page and not just the last one: a first try without the
        // field would be caught as well. Requests for other paths are passed over.
        for (const auto& r : asked) {
            if (r.path == "/page") {
                EXPECT_EQ(r.header("jarvo-token"), "ticket-" + std::to_string(i));
            }
        }
    }
}

TEST_F(HttpsPages, TrustedCertificateLoadsAndAStrangerFails)
{
    HttpsTestServer trusted(identity);
    trusted.route("/page", HttpTestResponse::text(200, "<title>Remote</title><p>hi</p>", { { "Content-Type", "text/html" } }));
    testsupport::TestCertificateAuthority otherCa("Other CA");
    // Same address, another authority. The allowance below names the host together with one
    // certificate, so it does not cover this server.
    HttpsTestServer stranger(otherCa.issueServerIdentity({ "127.0.0.1" }));
    stranger.route("/page", HttpTestResponse::text(200, "<title>Stranger</title>", { { "Content-Type", "text/html" } }));
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    makeView();

    web->loadRequest(NSURLRequest(trusted.url("/page")));
    // The view is new, so its first finished page makes the count exactly 1. The same number is
    // checked again at the end to show that the stranger's page did not finish.
    ASSERT_TRUE(waitFor([&] { return finished == 1 || !failures.empty(); }));
    ASSERT_TRUE(failures.empty()) << failures.front().localizedDescription();
    EXPECT_TRUE(waitFor([&] { return web->title() == std::optional<std::string>("Remote"); }));
    EXPECT_EQ(trusted.requestCount("/page"), 1u);

    web->loadRequest(NSURLRequest(stranger.url("/page")));
    ASSERT_TRUE(waitFor([&] { return !failures.empty(); }));
    // The engine reports the refused certificate as such or, when busy, as a
    // connection its network layer cancelled, with no certificate signal at
    // all; the view looks at the certificate itself then, so the screens
    // hear of an untrusted certificate either way, never of the
    // cancellation they ignore; and the stranger is never asked for the page.
    EXPECT_EQ(failures.front().domain(), NSURLErrorDomain);
    EXPECT_EQ(failures.front().code(), NSURLErrorServerCertificateUntrusted)
        << failures.front().code() << " " << failures.front().localizedDescription();
    // The page that was there still answers scripts after the refusal, and the round trip leaves
    // time for a late title or end of load.
    ASSERT_TRUE(evaluate("1"));
    EXPECT_NE(web->title(), std::optional<std::string>("Stranger"));
    EXPECT_EQ(stranger.requestCount("/page"), 0u);
    EXPECT_EQ(finished, 1);
}

TEST_F(HttpsPages, ALoadFailsWithItsTimeOutOnThePlatformClockOnce)
{
    HttpsTestServer server(identity);
    // The server takes the request but holds the answer back until releaseHeld(), so the load
    // stays open for as long as the test wants.
    server.route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "<title>Late</title>", { { "Content-Type", "text/html" } })));
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    makeView();
    // From here on time-outs run on a clock the test moves by hand. It has to be in place before
    // the load starts, since the load sets its time-out then.
    auto clock = ManualClock::install();
    web->loadRequest(NSURLRequest(server.url("/slow"), 8));
    // Time is moved once the server has the request, so that it is the missing answer that times
    // out.
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    // The limit is 8 seconds: 7.9 is just short of it, and 0.2 more makes 8.1. The failure is
    // expected as soon as advance() returns, with no further wait.
    clock->advance(7.9);
    EXPECT_TRUE(failures.empty());
    clock->advance(0.2);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().domain(), NSURLErrorDomain);
    EXPECT_EQ(failures.front().code(), NSURLErrorTimedOut);
    // The answer arrives after the load was given up. It may neither finish the page nor add a
    // failure.
    server.releaseHeld();
    ASSERT_TRUE(evaluate("1"));
    EXPECT_EQ(failures.size(), 1u) << "the stop that follows is not a second failure";
    EXPECT_EQ(finished, 0);
}

// A load asked while another is still on its way: what the engine then
// tells of the old one (its cancellation, its end) is not the new load's.
TEST_F(HttpsPages, ALoadOverAnUnfinishedOneHearsOnlyItsOwnEnd)
{
    HttpsTestServer server(identity);
    server.route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, "<title>Late</title>", { { "Content-Type", "text/html" } })));
    server.route("/page", HttpTestResponse::text(200, "<title>Next</title>", { { "Content-Type", "text/html" } }));
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    makeView();
    web->loadRequest(NSURLRequest(server.url("/slow")));
    // Without this wait the second load could start before the first has reached the server, and
    // the two would not overlap.
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    web->loadRequest(NSURLRequest(server.url("/page")));
    ASSERT_TRUE(waitFor([&] { return finished == 1 || !failures.empty(); }));
    EXPECT_TRUE(failures.empty()) << failures.front().localizedDescription();
    EXPECT_TRUE(waitFor([&] { return web->title() == std::optional<std::string>("Next"); }));
    // The old answer is let go after the new page has finished, to show that it neither counts as
    // an end nor replaces the page.
    server.releaseHeld();
    ASSERT_TRUE(evaluate("1"));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(HttpsPages, CookiesSetForAHostAreSentAndReadBack)
{
    HttpsTestServer server(identity);
    server.route("/echo", HttpTestResponse::echo());
    ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
    makeView();
    std::optional<Status> set;
    web->setCookie({ "session_hint", "abc", "127.0.0.1", "/", true, false }, [&](Status s) { set = s; });
    ASSERT_TRUE(waitFor([&] { return set.has_value(); }));
    ASSERT_TRUE(*set);
    // Two layers: the outer one tells that the answer came, the inner one whether it was a
    // success. Waiting checks the first, the assertion after it the second.
    std::optional<Result<std::vector<WKHTTPCookie>>> read;
    web->getCookies(server.url("/echo"), [&](auto r) { read = std::move(r); });
    ASSERT_TRUE(waitFor([&] { return read.has_value(); }));
    ASSERT_TRUE(*read);
    // Exactly one cookie: what is read back for this address is what was set above and nothing
    // else.
    ASSERT_EQ((*read)->size(), 1u);
    EXPECT_EQ((*read)->front().name, "session_hint");
    EXPECT_EQ((*read)->front().value, "abc");

    web->loadRequest(NSURLRequest(server.url("/echo")));
    ASSERT_TRUE(waitFor([&] { return server.requestCount("/echo") == 1; }));
    // Reading back shows the cookie is stored; the header the server received shows that the
    // engine also sends it with a page's request.
    EXPECT_EQ(server.requests().back().header("Cookie"), "session_hint=abc");
}

TEST_F(WebViewTest, PageDialogsWaitForTheAnswer)
{
    testsupport::writeFile(root / "d.html", "<title>start</title>");
    makeView();
    loadBundlePage("d.html");
    struct Case {
        const char* script;
        WKScriptDialogKind kind;
        bool confirmed;
        std::optional<std::string> text;
        const char* result;
    };
    // Each script is one expression whose value tells what the dialog gave back to the page. A
    // dismissed prompt returns null, which String() turns into the text "null", so it can be told
    // from a typed answer.
    const Case cases[] = {
        { "alert('hello'), 'done'", WKScriptDialogKind::Alert, false, std::nullopt, "done" },
        { "confirm('hello') ? 'yes' : 'no'", WKScriptDialogKind::Confirm, true, std::nullopt, "yes" },
        { "confirm('hello') ? 'yes' : 'no'", WKScriptDialogKind::Confirm, false, std::nullopt, "no" },
        { "String(prompt('hello', 'name'))", WKScriptDialogKind::Prompt, true, "typed", "typed" },
        { "String(prompt('hello', 'name'))", WKScriptDialogKind::Prompt, false, std::nullopt, "null" },
    };
    for (const auto& c : cases) {
        std::vector<WKScriptDialog> shown;
        WKWebView::DialogCompletion answer;
        // Keeps the completion and returns without calling it. The dialog thus stays open after
        // the handler is done, as it would while a user is thinking.
        web->setScriptDialogHandler([&](const WKScriptDialog& d, WKWebView::DialogCompletion done) {
            shown.push_back(d);
            answer = std::move(done);
            return true;
        });
        std::optional<Result<Value>> result;
        web->evaluateJavaScript(c.script, [&](Result<Value> r) { result = std::move(r); });
        // The script is stopped inside its dialog, so the test waits for the dialog here and for
        // the script's result after answering.
        ASSERT_TRUE(waitFor([&] { return !shown.empty(); })) << c.script;
        EXPECT_EQ(shown.front().kind, c.kind);
        EXPECT_EQ(shown.front().message, "hello");
        if (c.kind == WKScriptDialogKind::Prompt) {
            EXPECT_EQ(shown.front().defaultText, "name");
        }
        EXPECT_FALSE(result.has_value()) << "the page waits for the answer";
        // The first call lets the script go on. The second gives the opposite answer; if it
        // counted, the result would differ from the row's.
        answer(c.confirmed, c.text);
        answer(!c.confirmed, std::string("again")); // a second answer changes nothing
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->stringValue(), c.result) << c.script;
    }
}

TEST_F(WebViewTest, TheViewDrawsThePagesPicture)
{
    // With no margin the blue block covers rows 0 to 99 over the full width and the red body the
    // rest. Row 50 is therefore blue and row 300 red.
    testsupport::writeFile(root / "red.html",
        "<html><body style='margin:0;background:#ff0000'><div style='height:100px;background:#0000ff'></div></body></html>");
    makeView();
    // White is neither of the page's colours, so the blue and red below must come from the page
    // and not from the view's own background.
    web->setBackgroundColor(UIColor::whiteColor());
    loadBundlePage("red.html");
    ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() != nullptr; }));
    auto picture = web->lastSnapshot();
    EXPECT_EQ(picture->pixelWidth(), 320);
    EXPECT_EQ(picture->pixelHeight(), 480);
    // Pixels read as alpha, red, green, blue: 0xFF0000FF is opaque blue and 0xFFFF0000 opaque red.
    EXPECT_EQ(picture->pixelAt(10, 50), 0xFF0000FFu);
    EXPECT_EQ(picture->pixelAt(10, 300), 0xFFFF0000u);

    // The same picture has to come out when the view is drawn through the renderer like other
    // views, here at scale 1, so the coordinates stay those of the page.
    auto drawn = ViewRenderer::snapshot(*web, 1);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->pixelAt(10, 50), 0xFF0000FFu);
    EXPECT_EQ(drawn->pixelAt(300, 400), 0xFFFF0000u);
}

// The views draw in software, so the app's own process maps no GL driver
// (Mesa's software rasteriser and libLLVM), while the page still draws.
TEST_F(WebViewTest, ThePageDrawsWithNoGraphicsDriverInTheAppsProcess)
{
    testsupport::writeFile(root / "green.html", "<html><body style='margin:0;background:#00ff00'></body></html>");
    makeView();
    loadBundlePage("green.html");
    // The list of mapped files is read after a picture exists: a driver loaded on first drawing
    // would be mapped by then.
    ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() != nullptr; }));
    EXPECT_EQ(web->lastSnapshot()->pixelAt(100, 100), 0xFF00FF00u);

    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::string> drivers;
    // Each line of the maps file ends with the path of the mapped file, so the text after the last
    // space is the library to report. One library can appear several times, once for each mapped
    // part.
    while (std::getline(maps, line))
        for (const char* driver : { "libLLVM", "_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium" })
            if (line.find(driver) != std::string::npos)
                drivers.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_TRUE(drivers.empty()) << drivers.front();
}

// GTK styles the hidden windows with a theme of no rules, so the default
// theme's parsed rules never stay in memory; the page still draws its own
// controls.
TEST_F(WebViewTest, TheHiddenWindowsCarryNoThemeAndThePageStillDrawsItsControls)
{
    // The button covers x 10 to 130 and y 10 to 50. The point (20, 30) lies on its face near the
    // left edge, away from the centred caption, and (200, 200) on the bare white page.
    testsupport::writeFile(root / "controls.html",
        "<html><body style='margin:0;background:#ffffff'>"
        "<button style='position:absolute;left:10px;top:10px;width:120px;height:40px'>Power</button>"
        "</body></html>");
    makeView();
    loadBundlePage("controls.html");
    ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() != nullptr; }));
    auto picture = web->lastSnapshot();
    EXPECT_EQ(picture->pixelAt(200, 200), 0xFFFFFFFFu);
    EXPECT_NE(picture->pixelAt(20, 30), 0xFFFFFFFFu) << "the button's face drew";

    // The default theme gives a window an opaque background; none here.
    GtkWidget* window = gtk_offscreen_window_new();
    GdkRGBA* background = nullptr;
    // GTK allocates the colour and hands it over, so it is freed below. The nullptr ends the list
    // of properties, which the call needs to know where to stop.
    gtk_style_context_get(gtk_widget_get_style_context(window), GTK_STATE_FLAG_NORMAL, "background-color", &background,
        nullptr);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->alpha, 0.0);
    gdk_rgba_free(background);
    gtk_widget_destroy(window);
}

// The engine's hidden window keeps its pixels in the process's own
// memory, at every size the view takes: an X pixmap behind it would bring
// cairo's shared-memory upload pool, kept once the panel is gone.
TEST_F(WebViewTest, ThePageDrawsWithNoSharedMemoryAtEverySize)
{
    testsupport::writeFile(root / "plain.html",
        "<html><body style='margin:0;background:#00ff00'><div style='height:50px;background:#0000ff'></div></body></html>");
    makeView();
    loadBundlePage("plain.html");
    // A parent view larger than the first frame, so that the web view is resized as part of a view
    // tree, the way a screen does it.
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    screen->addSubview(web);
    // The start size, then a larger and a smaller one, so both directions of a resize are covered.
    for (const CGRect& frame : { CGRectMake(0, 0, 320, 480), CGRectMake(0, 0, 375, 667), CGRectMake(0, 0, 160, 120) }) {
        web->setFrame(frame);
        web->layoutIfNeeded();
        // The picture of the old size stays until the engine has drawn the new one. Comparing the
        // sizes keeps the pixel checks from reading the old picture.
        ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() && web->lastSnapshot()->size() == frame.size; }))
            << frame.size.width << "x" << frame.size.height << " never drawn";
        EXPECT_EQ(web->lastSnapshot()->pixelAt(10, 20), 0xFF0000FFu);
        // Five pixels from the right edge and ten rows below the blue band, which ends at row 50.
        // For the width 320 that is (315, 60), green if the page filled the new width.
        EXPECT_EQ(web->lastSnapshot()->pixelAt(static_cast<int>(frame.size.width) - 5, 60), 0xFF00FF00u);
    }

    // Read after the last resize, so a segment created at one of the sizes and kept would still be
    // listed. The kernel shows System V segments under names that begin with /SYSV.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::vector<std::string> shared;
    while (std::getline(maps, line))
        if (line.find("/SYSV") != std::string::npos)
            shared.push_back(line);
    EXPECT_TRUE(shared.empty()) << shared.size() << " shared-memory segments, first: " << shared.front();
}

// A view that goes lets the engine finalize its own view: none outlives
// the screen that showed it.
TEST_F(WebViewTest, AViewThatGoesReleasesItsEngineView)
{
    // Reads the live count anew at each call, so the same lambda serves the starting value, the
    // check while the view exists and the wait at the end.
    auto engineViews = [] { return MemoryHolders::measure()["web engine views"].items; };
    auto before = engineViews();
    ASSERT_GE(before, 1u) << "the page process's hidden view";
    testsupport::writeFile(root / "page.html", "<html><body><p>Page</p></body></html>");
    makeView();
    // Watches the view without keeping it alive.
    std::weak_ptr<WKWebView> gone = web;
    loadBundlePage("page.html");
    ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() != nullptr; }));
    EXPECT_EQ(engineViews(), before + 1);

    // Gives up the fixture's reference. The view has to go at once, which shows that no handler or
    // pending work still holds it. The engine's own view may be finalized later, so its count is
    // waited for.
    web.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(waitFor([&] { return engineViews() == before; })) << engineViews() << " engine views, " << before << " before";
}

// A page that changes itself (its scripts, a message from the app) shows
// in the view without anyone asking for a picture, and its visible texts
// lie over the picture where it draws them, taking no touches.
TEST_F(WebViewTest, TheViewFollowsThePageAndCarriesItsVisibleTexts)
{
    testsupport::writeFile(root / "state.html",
        "<html><body style='margin:0;background:#ffffff'>"
        "<button id='power' style='position:absolute;left:10px;top:20px;width:100px;height:40px'>Power</button>"
        "<p id='state' style='position:absolute;left:10px;top:100px;margin:0'>Off</p>"
        "<p style='display:none'>Hidden</p>"
        "<div id='lamp' style='position:absolute;left:0;top:200px;width:50px;height:50px;background:#0000ff'></div>"
        "</body></html>");
    makeView();
    loadBundlePage("state.html");
    // Looks for a direct subview that shows exactly this text and gives nullptr if there is none,
    // which serves the checks for presence and for absence.
    auto textView = [&](const char* text) -> std::shared_ptr<UIView> {
        for (const auto& sub : web->subviews())
            if (sub->visibleText() == text)
                return sub;
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return textView("Off") != nullptr; }));
    auto power = textView("Power");
    ASSERT_TRUE(power);
    EXPECT_EQ(power->accessibilityIdentifier(), "power");
    // The frame is the button's box from the page's style: left 10, top 20, 100 wide and 40 high,
    // in the view's coordinates.
    EXPECT_EQ(power->frame(), CGRectMake(10, 20, 100, 40));
    EXPECT_FALSE(power->isUserInteractionEnabled());
    // The point (60, 40) is the middle of the Power text. The hit has to be the web view itself,
    // since the text view on top takes no touches.
    EXPECT_EQ(web->hitTest(CGPointMake(60, 40), nullptr), web) << "a touch on the text reaches the page";
    EXPECT_FALSE(textView("Hidden"));
    // The lamp covers x 0 to 50 and y 200 to 250, so (20, 220) shows its colour, now and after the
    // change.
    EXPECT_EQ(web->lastSnapshot()->pixelAt(20, 220), 0xFF0000FFu);

    // The page changes by itself: the picture and the texts follow.
    ASSERT_TRUE(evaluate("setTimeout(function () { document.getElementById('state').textContent = 'On';"
                         " document.getElementById('lamp').style.background = '#ff0000'; }, 10), 1"));
    // Text and picture may be renewed at different moments, so one wait asks for both before the
    // old text is checked to be gone.
    ASSERT_TRUE(waitFor([&] { return textView("On") != nullptr && web->lastSnapshot()->pixelAt(20, 220) == 0xFFFF0000u; }));
    EXPECT_FALSE(textView("Off"));
}

// A view that grows shows the page at its new size once the page has
// taken it, with nobody asking for a picture: the engine takes the size
// some time after the view asks, however long that is.
TEST_F(WebViewTest, TheViewsPictureFollowsItsNewSize)
{
    testsupport::writeFile(root / "plain.html",
        "<html><body style='margin:0;background:#00ff00'><div style='height:50px;background:#0000ff'></div></body></html>");
    makeView();
    loadBundlePage("plain.html");
    // Later waits read the size of the picture without a null check, so there has to be one before
    // the first resize.
    ASSERT_TRUE(waitFor([&] { return web->lastSnapshot() && web->lastSnapshot()->size() == CGSizeMake(320, 480); }));
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
    screen->addSubview(web);

    // Growing and shrinking both: a popup shown small after a large one.
    for (const CGRect& frame : { CGRectMake(0, 0, 340, 500), CGRectMake(0, 100, 375, 567), CGRectMake(0, 0, 375, 667),
             CGRectMake(0, 0, 200, 300), CGRectMake(0, 0, 375, 240), CGRectMake(10, 10, 120, 90) }) {
        web->setFrame(frame);
        web->layoutIfNeeded();
        ASSERT_TRUE(waitFor([&] { return web->lastSnapshot()->size() == frame.size; }))
            << frame.size.width << "x" << frame.size.height << " never drawn; last "
            << web->lastSnapshot()->size().width << "x" << web->lastSnapshot()->size().height;
        auto picture = web->lastSnapshot();
        EXPECT_EQ(picture->pixelAt(10, 20), 0xFF0000FFu);
        // A point five pixels in from the lower right corner. For 120 by 90 it is (115, 85), below
        // the blue band, so green there means the page was laid out to the new corner.
        EXPECT_EQ(picture->pixelAt(static_cast<int>(frame.size.width) - 5, static_cast<int>(frame.size.height) - 5),
            0xFF00FF00u);
    }
}

} // namespace

namespace {

// Views share one page process; their scripts and handlers stay their own.
TEST_F(WebViewTest, TwoViewsKeepTheirScriptsAndMessagesApart)
{
    testsupport::writeFile(root / "p.html", "<title>p</title>");
    WKWebViewConfiguration withScript;
    // Posts as soon as a document ends. If this script were shared between views, the second
    // view's handler would receive "first view" on loading the same page.
    withScript.userScripts.push_back({ "window.webkit.messageHandlers.bridge.postMessage('first view');" });
    makeView(withScript);
    loadBundlePage("p.html");
    // The first view's message has to be in before the second view is made, or it could arrive
    // later and blur which load caused it.
    ASSERT_TRUE(waitFor([&] { return messages.size() == 1; }));

    // Same bundle folder, but no user script. It is made directly and not with makeView(), which
    // would replace the fixture's view.
    auto second = WKWebView::make(CGRectMake(0, 0, 200, 200), WKWebViewConfiguration { {}, root });
    ASSERT_TRUE(second);
    std::vector<Value> secondMessages;
    (*second)->addScriptMessageHandler("bridge", [&](const Value& body) { secondMessages.push_back(body); });
    bool done = false;
    (*second)->setDidFinishHandler([&] { done = true; });
    (*second)->loadRequest(NSURLRequest(WKBundleScheme::urlForPath("p.html")));
    ASSERT_TRUE(waitFor([&] { return done; }));
    std::optional<Result<Value>> posted;
    (*second)->evaluateJavaScript("window.webkit.messageHandlers.bridge.postMessage('second view'), 1",
        [&](Result<Value> r) { posted = std::move(r); });
    // Waits for the message itself and not for the script's answer, as the two come by separate
    // ways.
    ASSERT_TRUE(waitFor([&] { return !secondMessages.empty(); }));
    // The whole list is compared, so an extra message fails the check just as a missing one does.
    EXPECT_EQ(secondMessages, std::vector<Value> { Value("second view") }) << "no script of the first view ran here";
    EXPECT_EQ(messages, std::vector<Value> { Value("first view") }) << "nothing of the second view arrived here";
}

} // namespace

namespace {

TEST_F(WebViewTest, AViewStartsOnTheAppearanceBackground)
{
    auto paper = UIColor::colorWithRed(0.9, 0.95, 1.0, 1.0);
    // The colour is a setting of the class that a view reads when it is made, so it is set before
    // make().
    WKWebView::appearanceBackgroundColor() = paper;
    auto tinted = WKWebView::make(CGRectMake(0, 0, 100, 100), WKWebViewConfiguration { {}, root });
    // Taken back right after the first view is made and before the first ASSERT, so that a failing
    // check cannot leave it behind for other tests. That tinted keeps its colour shows it was
    // taken at creation.
    WKWebView::appearanceBackgroundColor() = nullptr;
    auto plain = WKWebView::make(CGRectMake(0, 0, 100, 100), WKWebViewConfiguration { {}, root });
    ASSERT_TRUE(tinted);
    ASSERT_TRUE(plain);
    ASSERT_TRUE((*tinted)->backgroundColor());
    EXPECT_TRUE((*tinted)->backgroundColor()->isEqual(*paper));
    // The plain view may have no background or another one; the check just excludes the colour
    // that was taken back.
    EXPECT_FALSE((*plain)->backgroundColor() && (*plain)->backgroundColor()->isEqual(*paper));
}

} // namespace
