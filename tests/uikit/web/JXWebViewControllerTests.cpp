// The web screens on the real engine: the ready event, the theme item, the
// app calls of trusted pages through the action table and their refusal
// everywhere else, bundle paths, the time-out, back, and the network help.

#include <gtest/gtest.h>

#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVRouteURL.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/render/UINavigationControllerJVNaviItems.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controllers/UIAlertController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/webkit/WKWebView.h"
#include "tests/support/AppResources.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/web/JXWebHelpPages.h"
#include "uikit/web/JXWebViewController.h"

using namespace alert_test;
using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

namespace {

// Upper limit in seconds for waits on the web engine and the test server, which work in real time.
// The page time-out is different: the tests drive it by advancing `clock`.
constexpr double kWait = 30;

struct Call {
    std::string action;
    long number;
    Value parameters;
};

// A page controller that records what its page asks for.
class RecordingPage : public JXWebViewController {
public:
    using JXWebViewController::JXWebViewController;
    std::vector<std::string> requests;
    std::vector<Call> calls;
    // Adds openDeviceHelp to the action table, so the tests cover a registered action beside the
    // three overridden ones below. The cast relies on the controller handed to the action being a
    // RecordingPage.
    RecordingPage(std::string url)
        : JXWebViewController(std::move(url))
    {
        registerAction("openDeviceHelp", [](JXWebViewController& c, long n, const Value& p) {
            static_cast<RecordingPage&>(c).calls.push_back({ "openDeviceHelp", n, p });
        });
    }
    // Records the address first and then lets the base class dispatch it. An entry in `requests`
    // without one in `calls` therefore means the action was not found, while both lists empty
    // means the page was refused before it got here.
    void handleRequest(const JVRouteURL& url) override
    {
        requests.push_back(url.absoluteString());
        JXWebViewController::handleRequest(url);
    }
    // These overrides do not call the base class, so an app call leaves a record and pushes no
    // screen over the page under test.
    void pushActivatorEZModeView(long n, const Value& p) override { calls.push_back({ "ez", n, p }); }
    void pushActivatorAPModeView(long n, const Value& p) override { calls.push_back({ "ap", n, p }); }
    void pushBLEActivatorView(long n, const Value& p) override { calls.push_back({ "ble", n, p }); }
};

// Stands in for the page's side of the bridge. An event fired by the app is written into the
// document title, where the test can read it: JarvoWebViewReady with { lang: 'en' } gives the
// title JarvoWebViewReady {"lang":"en"}. call() makes the page navigate itself, which is how it
// asks the app for something.
constexpr const char* kPageScript =
    "<script>window.JarvoWebView = { fireEvent: function(name, data) {"
    "  document.title = name + ' ' + JSON.stringify(data); } };"
    "function call(u) { location.href = u; }</script>";

// Gives each test a small bundle in a temporary directory as the main bundle, a theme with a known
// colour and a window for its screens. `decided` collects the addresses the web view asked about,
// so a test can tell a refused navigation from one that never happened.
struct WebScreenTest : AlertTest {
    testsupport::TempDir dir;
    std::filesystem::path bundle;
    std::shared_ptr<NSBundle> previousBundle;
    std::shared_ptr<UINavigationController> nav;
    std::vector<std::string> decided;

    void SetUp() override
    {
        AlertTest::SetUp();
        // The display has to be up before the engine starts. A failed ASSERT here ends SetUp, and
        // the test body does not run.
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        bundle = dir / "App.bundle";
        testsupport::writeFile(bundle / "pages/ready.html",
            std::string("<html><head><title>Ready page</title>") + kPageScript + "</head><body>ready</body></html>");
        testsupport::writeFile(bundle / "pages/plain.html",
            "<html><head><title>Plain</title></head><body><a id='next' href='second.html'>next</a></body></html>");
        testsupport::writeFile(bundle / "pages/second.html", "<html><head><title>Second</title></head></html>");
        // This file really exists, one level above the bundle. When "../outside.html" is refused,
        // the reason is therefore its place and not a missing file.
        testsupport::writeFile(dir / "outside.html", "<title>Outside</title>");
        testsupport::writeFile(bundle / "en.lproj/Localizable.strings", "\"ok\" = \"OK\";\n");
        previousBundle = NSBundle::mainBundle();
        NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.string()));
        // Works on a copy of the current theme. The colour 0x1A2B3C is what the tests expect back
        // as 1a2b3c in the theme item of an address.
        auto theme = std::make_shared<JXKitTheme>(JXKitTheme::current());
        theme->primary_button_bg_color = UIColor::colorWithHex(0x1A2B3C);
        JXKitTheme::setCurrent(theme);
    }
    void TearDown() override
    {
        nav.reset();
        // The theme, the help presenter and the main bundle are shared by the whole process, so
        // they are put back here and do not leak into the next test.
        JXKitTheme::setCurrent(nullptr);
        JXProgressUtils::setHelpPagePresenter(nullptr);
        NSBundle::setMainBundle(previousBundle);
        AlertTest::TearDown();
    }

    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kWait); }

    // Makes the page the root of a new navigation controller, replacing the one before, so a loop
    // can show one page after another. Decisions made before settle() returns are not in
    // `decided`, because the recording handler is set after it.
    template<class Page>
    std::shared_ptr<Page> show(std::shared_ptr<Page> page)
    {
        nav = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(nav);
        settle();
        // Every decision the page's view makes, seen before the screen's own.
        if (auto web = page->webView()) {
            // The screen's own handler is kept and its answer returned unchanged, so recording
            // does not influence what loads. Without this call the screen would no longer hear of
            // app calls at all.
            auto screens = web->navigationDecisionHandler();
            web->setNavigationDecisionHandler([this, screens](const WKNavigationAction& action) {
                decided.push_back(action.url);
                return screens(action);
            });
        }
        return page;
    }

    // isLoading() alone is not enough, since it is also false before a load has begun; the address
    // must be set as well. A refused page keeps an empty address, so this must not be used to wait
    // for one.
    bool finishedLoading(JXBaseWebViewController& page)
    {
        return waitFor([&] { return page.webView() && !page.webView()->URL().empty() && !page.webView()->isLoading(); });
    }

    // Runs a script in the page and waits for its answer.
    void run(JXBaseWebViewController& page, const std::string& script)
    {
        // Any answer counts, a script error included, so this shows that the page replied and not
        // that the script worked.
        bool answered = false;
        page.webView()->evaluateJavaScript(script, [&](Result<Value>) { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; })) << script;
    }

    // The page navigates to `address` and the screen has decided on it.
    void ask(JXBaseWebViewController& page, const std::string& address)
    {
        // Clearing first matters when the same address is asked twice: an old entry would end the
        // wait below at once. The page must define call(), as kPageScript does, and the address
        // may not contain a single quote because it is pasted into a quoted string.
        decided.clear();
        run(page, "call('" + address + "'), 1");
        ASSERT_TRUE(waitFor([&] { return std::find(decided.begin(), decided.end(), address) != decided.end(); }))
            << address;
        // The address is recorded before the screen's handler runs, so the loop is emptied to let
        // the resulting call arrive before the test reads its records.
        NSRunLoop::runUntilIdle();
    }
};

TEST_F(WebScreenTest, TheThemeItemIsAddedUnlessThereIsOne)
{
    struct Case {
        const char* url;
        std::optional<std::string> result;
    };
    // A theme item with a value is kept as it is. One that is empty or has no "=" counts as
    // absent: it is taken out and the new item goes to the end of the query, ahead of any
    // fragment, so x=1&_jv_themeColor=&y=2 becomes x=1&y=2&_jv_themeColor=1a2b3c. An empty
    // address, or one with a space in its host, gives nothing.
    const Case cases[] = {
        { "https://a.test/p?_jv_themeColor=abc", "https://a.test/p?_jv_themeColor=abc" },
        { "https://a.test/p?x=1&_jv_themeColor=&y=2", "https://a.test/p?x=1&y=2&_jv_themeColor=1a2b3c" },
        { "https://a.test/p?_jv_themeColor&x=1", "https://a.test/p?x=1&_jv_themeColor=1a2b3c" },
        { "https://a.test/p", "https://a.test/p?_jv_themeColor=1a2b3c" },
        { "https://a.test/p?x=1#part", "https://a.test/p?x=1&_jv_themeColor=1a2b3c#part" },
        { "https://a.test/p?", "https://a.test/p?_jv_themeColor=1a2b3c" },
        { "", std::nullopt },
        { "https://a test/p", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JXBaseWebViewController::p_appendURLThemeParameterIfNeeded(std::string(c.url)), c.result) << c.url;
    EXPECT_EQ(JXBaseWebViewController::p_appendURLThemeParameterIfNeeded(std::nullopt), std::nullopt);

    // A theme without a primary button colour still yields an item, with the fallback ff5a28. It
    // also shows that a "?" is added when the address has no query.
    auto plain = std::make_shared<JXKitTheme>(JXKitTheme::current());
    plain->primary_button_bg_color = nullptr;
    JXKitTheme::setCurrent(plain);
    EXPECT_EQ(JXBaseWebViewController::p_appendURLThemeParameterIfNeeded(std::string("https://a.test/")),
        std::optional<std::string>("https://a.test/?_jv_themeColor=ff5a28"));
}

TEST_F(WebScreenTest, ABundlePageGetsTheReadyEventWithTheLanguageAndGivesItsTitle)
{
    // Three spellings of one file: relative to the bundle, absolute, and absolute with a ".." that
    // stays inside. All of them must end at the same jvbundle address.
    const std::string paths[] = { "pages/ready.html", (bundle / "pages/ready.html").string(),
        (bundle / "pages/../pages/ready.html").string() };
    for (const auto& path : paths) {
        auto page = show(JXWebViewController::initWithUrlString(path));
        // The page first has the title "Ready page"; the ready event then overwrites it through
        // fireEvent. Waiting for the prefix avoids checking the earlier title.
        ASSERT_TRUE(waitFor([&] { return page->title().starts_with("JarvoWebViewReady"); })) << path;
        EXPECT_EQ(page->title(), "JarvoWebViewReady {\"lang\":\"en\"}");
        EXPECT_EQ(page->webView()->URL(), "jvbundle://bundle/pages/ready.html") << "no theme item on a file";
        EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
    }

    auto titled = std::make_shared<JXWebViewController>("pages/ready.html");
    titled->setTitle("Given");
    show(titled);
    ASSERT_TRUE(finishedLoading(*titled));
    // One more round trip to the page after loading, so the title is checked later than the moment
    // the load ended.
    run(*titled, "document.title");
    EXPECT_EQ(titled->title(), "Given") << "a title from the caller stays";
}

TEST_F(WebScreenTest, TrustedPagesReachOnlyTheActionsOfTheTable)
{
    auto page = show(std::make_shared<RecordingPage>("pages/ready.html"));
    ASSERT_TRUE(finishedLoading(*page));
    struct Case {
        const char* address;
        std::optional<std::string> action; // nothing: ignored
        long number;
        Value parameters;
    };
    // The port and the query are read independently of each other. %7B%22ssid%22%3A%22home%22%7D
    // decodes to {"ssid":"home"} and is passed on, while text that is not JSON, or an array such
    // as [1,2], still makes the call but with a null Value. The name must match an entry of the
    // table exactly: handleRequest is a real method and still cannot be reached from a page.
    const Case cases[] = {
        { "hybrid://app:3/pushActivatorEZModeView?%7B%7D", "ez", 3, Value::dict() },
        { "hybrid://app/pushActivatorAPModeView?%7B%22ssid%22%3A%22home%22%7D", "ap", 0, Value::dict({ { "ssid", "home" } }) },
        { "hybrid://app:8/pushBLEActivatorView?not-json", "ble", 8, Value() },
        { "hybrid://app/pushBLEActivatorView?%5B1%2C2%5D", "ble", 0, Value() },
        { "hybrid://app/openDeviceHelp?%7B%22id%22%3A5%7D", "openDeviceHelp", 0, Value::dict({ { "id", 5 } }) },
        { "hybrid://app/unknownAction?%7B%7D", std::nullopt, 0, Value() },
        { "hybrid://app/handleRequest?%7B%7D", std::nullopt, 0, Value() },
        { "hybrid://app/pushActivatorEZModeView:parameters:", std::nullopt, 0, Value() },
    };
    for (const auto& c : cases) {
        page->calls.clear();
        page->requests.clear();
        ask(*page, c.address);
        // Ignored actions are also expected here. This proves that the address got as far as
        // dispatch and was dropped there for want of an action.
        ASSERT_EQ(page->requests, std::vector<std::string> { c.address });
        if (!c.action) {
            EXPECT_TRUE(page->calls.empty()) << c.address;
            continue;
        }
        ASSERT_EQ(page->calls.size(), 1u) << c.address;
        EXPECT_EQ(page->calls[0].action, *c.action);
        EXPECT_EQ(page->calls[0].number, c.number) << c.address;
        EXPECT_EQ(page->calls[0].parameters, c.parameters) << c.address;
    }
    run(*page, "1");
    EXPECT_EQ(page->webView()->URL(), "jvbundle://bundle/pages/ready.html") << "a hybrid address never loads";
    EXPECT_FALSE(page->webView()->canGoBack());
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
}

struct RemotePages : WebScreenTest {
    testsupport::TestCertificateAuthority ca;
    // Members are initialized in the order they are declared, so `ca` has to stay above this line,
    // which uses it.
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1", "localhost" });
    std::unique_ptr<HttpsTestServer> server;
    void SetUp() override
    {
        WebScreenTest::SetUp();
        server = std::make_unique<HttpsTestServer>(identity);
        auto html = std::string("<html><head><title>Remote</title>") + kPageScript + "</head><body>remote</body></html>";
        server->route("/page", HttpTestResponse::text(200, html, { { "Content-Type", "text/html" } }));
        // The server keeps this answer back until releaseHeld(), which leaves the page loading for
        // as long as a test needs.
        server->route("/slow", HttpTestResponse::held(HttpTestResponse::text(200, html, { { "Content-Type", "text/html" } })));
        // The certificate is allowed for both names. A refusal on localhost is then the doing of
        // the trust rule and not of a failed TLS connection.
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "localhost"));
        // The frame's document navigates itself to whatever address it is sent. It reports
        // 'listening' after adding its listener, so the parent knows when a message will be heard.
        server->route("/foreign", HttpTestResponse::text(200, "<script>addEventListener('message', function(e) {"
            " location.href = e.data; }); parent.postMessage('listening', '*');</script>", { { "Content-Type", "text/html" } }));
        // The domain rules, as the web container's module lends them: 127.0.0.1 only.
        JXBaseWebViewController::setRemotePageTrust([](const std::string& url) { return url.starts_with("https://127.0.0.1:"); });
    }
    void TearDown() override
    {
        // The trust rule is static and would outlive the test. Held answers are let go before the
        // base class tears the window down, so no request is still waiting then.
        JXBaseWebViewController::setRemotePageTrust(nullptr);
        server->releaseHeld();
        WebScreenTest::TearDown();
    }
};

TEST_F(RemotePages, OnlyAnHttpsPageOfTheHostTheAppOpenedMayCallTheApp)
{
    struct Case {
        const char* name;
        JVRouteOrigin origin;
        std::string opened;
        std::optional<std::string> movedTo; // a link the page followed
        bool trusted;
    };
    // Each refused case differs from the first in one point: the host, the route's origin, or the
    // host a link led to later. The last one shows that the page now on screen counts, not the one
    // that was opened.
    const Case cases[] = {
        { "the app's own https page", JVRouteOrigin::App, server->url("/page"), std::nullopt, true },
        { "the app's own page on a host the rules do not trust", JVRouteOrigin::App, server->url("/page", "localhost"),
            std::nullopt, false },
        { "the same page from a deep link", JVRouteOrigin::External, server->url("/page"), std::nullopt, false },
        { "a page a link led to on another host", JVRouteOrigin::App, server->url("/page"), server->url("/page", "localhost"), false },
    };
    for (const auto& c : cases) {
        auto page = std::make_shared<RecordingPage>(c.opened);
        // Set before show(), which starts the load, so the origin is already in place when the
        // page is opened.
        page->setRouteOrigin(c.origin);
        show(page);
        ASSERT_TRUE(finishedLoading(*page)) << c.name;
        EXPECT_NE(page->webView()->URL().find("_jv_themeColor=1a2b3c"), std::string::npos) << c.name;
        if (c.movedTo) {
            ask(*page, *c.movedTo);
            // The address is compared by its beginning, so a query item added on the way does not
            // matter.
            ASSERT_TRUE(waitFor([&] { return page->webView()->URL().starts_with(*c.movedTo) && !page->webView()->isLoading(); }));
        }
        ask(*page, "hybrid://app:2/pushActivatorEZModeView?%7B%7D");
        EXPECT_EQ(page->calls.size(), c.trusted ? 1u : 0u) << c.name;
        EXPECT_EQ(page->requests.size(), c.trusted ? 1u : 0u) << c.name;
    }
    // Four cases with at least one request each: the refused pages really were loaded, so their
    // silence is not that of a failed load.
    EXPECT_GE(server->requestCount("/page"), 4u);
}

TEST_F(RemotePages, PlainHttpAndOtherHostsAreNeverTrusted)
{
    auto page = show(std::make_shared<RecordingPage>(server->url("/page")));
    ASSERT_TRUE(finishedLoading(*page));
    std::string https = server->url("/page");
    std::string http = "http" + https.substr(5);
    struct Case {
        std::string url;
        bool trusted;
    };
    const Case cases[] = {
        { https, true },
        { https + "?other=1", true },
        { http, false },
        { server->url("/page", "localhost"), false },
        { "https://127.0.0.1/page", false },               // another port
        { "jvbundle://bundle/pages/ready.html", true },
        { "about:blank", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(page->isTrustedPage(c.url), c.trusted) << c.url;
    // With the rule taken away remote pages lose their trust, while the app's bundle does not
    // depend on the rule. The host part matters there too: "bundle" is accepted and "dev-1" is
    // not.
    JXBaseWebViewController::setRemotePageTrust(nullptr);
    EXPECT_FALSE(page->isTrustedPage(https)) << "no rules, no remote page";
    EXPECT_TRUE(page->isTrustedPage("jvbundle://bundle/pages/ready.html"));
    EXPECT_FALSE(page->isTrustedPage("jvbundle://dev-1/index.html")) << "a panel's bundle is not the app's";
}

TEST_F(RemotePages, AFrameOfAnotherOriginInATrustedPageCallsNothing)
{
    auto page = show(std::make_shared<RecordingPage>("pages/ready.html"));
    ASSERT_TRUE(finishedLoading(*page));
    // The listener is added before the frame is attached, so the frame's 'listening' message
    // cannot be missed. The title serves as the signal the test waits for.
    run(*page, "addEventListener('message', function(e) { if (e.data === 'listening') document.title = 'listening'; });"
               "var f = document.createElement('iframe'); f.id = 'foreign'; f.src = '" + server->url("/foreign") + "';"
               "document.body.appendChild(f), 1");
    ASSERT_TRUE(waitFor([&] { return page->webView()->title() == "listening"; }));
    std::string address = "hybrid://app:2/pushActivatorEZModeView?%7B%7D";
    // ask() does not fit here, because the navigation has to start inside the frame and not in the
    // page. Its steps are therefore repeated by hand: clear, send, wait for the decision, empty
    // the loop.
    decided.clear();
    run(*page, "document.getElementById('foreign').contentWindow.postMessage('" + address + "', '*'), 1");
    ASSERT_TRUE(waitFor([&] { return std::find(decided.begin(), decided.end(), address) != decided.end(); }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(page->calls.empty());

    // The same address, now sent by the page itself, gives exactly one call. The refusal above was
    // therefore not caused by the address.
    run(*page, "document.getElementById('foreign').remove(), 1");
    ask(*page, address);
    EXPECT_EQ(page->calls.size(), 1u) << "the page itself is heard again";
}

TEST_F(RemotePages, APageThatDoesNotAnswerFailsAfterTheTimeOut)
{
    auto page = show(std::make_shared<RecordingPage>(server->url("/slow")));
    // The request must have reached the server before the clock moves, so that the time-out is
    // measured on a load that is under way.
    ASSERT_TRUE(waitFor([&] { return server->heldCount() == 1; }));
    clock->advance(JXBaseWebViewController::kLoadTimeout - 1);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "");
    // The two steps add up to half a second past kLoadTimeout: one second short of the limit
    // nothing is shown, and beyond it the error is.
    clock->advance(1.5);
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "The page could not be loaded.");
}

TEST_F(RemotePages, APageLeftWhileItLoadsFailsWithoutAWord)
{
    nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    window->setRootViewController(nav);
    // Held here, as whatever still refers to a page the user has left.
    auto page = std::make_shared<RecordingPage>(server->url("/slow"));
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(waitFor([&] { return server->heldCount() == 1; }));
    nav->popViewControllerAnimated(false);
    settle();
    // The same total time that produces the error for a page still on screen, so the empty text
    // below comes from having left the page.
    clock->advance(JXBaseWebViewController::kLoadTimeout + 0.5);
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "") << "the error would cover the screen the user went back to";
}

TEST_F(WebScreenTest, AddressesOutsideTheBundleAndOtherSchemesLoadNothing)
{
    // The first two exist outside the bundle, the third lies inside but is absent, and the fourth
    // is a system path. The file: address names a bundle page that does load when given as a plain
    // path, so there it is the scheme that is refused.
    const std::string refused[] = {
        "../outside.html",
        (dir / "outside.html").string(),
        "pages/missing.html",
        "/etc/hostname",
        "file://" + (bundle / "pages/ready.html").string(),
        "javascript:alert(1)",
    };
    for (const auto& url : refused) {
        // Takes down the alert of the previous round, so the error text read below belongs to this
        // address.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        auto page = show(JXWebViewController::initWithUrlString(url));
        EXPECT_EQ(JXProgressUtils::shownErrorText(), "The page could not be loaded.") << url;
        EXPECT_EQ(page->webView()->URL(), "") << url;
    }
}

TEST_F(WebScreenTest, BackFollowsThePagesHistoryThenLeaves)
{
    auto root = std::make_shared<UIViewController>();
    nav = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    auto page = std::make_shared<JXWebViewController>("pages/plain.html");
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(finishedLoading(*page));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    page->jv_naviBackItemAction(nullptr);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u) << "no history: the screen leaves";

    // A fresh page is needed because the first one has left the stack. This time a followed link
    // gives it a history, and back must use that before it leaves the screen.
    page = std::make_shared<JXWebViewController>("pages/plain.html");
    nav->pushViewController(page, false);
    settle();
    ASSERT_TRUE(finishedLoading(*page));
    run(*page, "document.getElementById('next').click(), 1");
    ASSERT_TRUE(waitFor([&] { return page->title() == "Second" && !page->webView()->isLoading(); }));
    page->jv_naviBackItemAction(nullptr);
    ASSERT_TRUE(waitFor([&] { return page->webView()->URL() == "jvbundle://bundle/pages/plain.html" && !page->webView()->isLoading(); }));
    // Gives a pop, had one been started, the time to finish and show in the count.
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "back went back in the page";
}

TEST_F(WebScreenTest, APagePushedOverADarkBarGetsTheKitsBarAndBackItem)
{
    // The kit's back arrow is a picture of the app's bundle.
    testsupport::ScopedAppResources resources;
    // A settings page that darkens its bar, as the camera settings do.
    auto settings = std::make_shared<UIViewController>();
    setJv_topBarBackgroundColor(*settings, UIColor::blackColor());
    auto kitNav = JVNavigationController::initWithRootViewController(settings);
    nav = kitNav;
    window->setRootViewController(nav);
    settle();
    // Confirms that the bar is dark to begin with; otherwise finding it white later would prove
    // nothing.
    ASSERT_TRUE(kitNav->jvNavigationBar()->naviBackgroundColor()->isEqual(*UIColor::blackColor()));

    // One page with an address and one without, since both must get the kit's bar. Popping at the
    // end of each round brings the dark bar back for the next.
    for (auto page : { std::make_shared<JXWebViewController>("pages/plain.html"), std::make_shared<JXWebViewController>() }) {
        EXPECT_TRUE(jv_enableJVNaviRender(*page)) << "the kit draws the page's bar from the push on";
        nav->pushViewController(page, false);
        settle();
        auto background = kitNav->jvNavigationBar()->naviBackgroundColor();
        ASSERT_TRUE(background);
        EXPECT_TRUE(background->isEqual(*UIColor::whiteColor())) << "not the settings' dark bar";
        const auto& left = page->navigationItem()->leftBarButtonItems();
        ASSERT_FALSE(left.empty()) << "the kit's back item, not the platform's";
        EXPECT_TRUE(jv_isNaviItemFromJVNavi(*left.front()));
        nav->popViewControllerAnimated(false);
        settle();
    }
    // The window lets go of the screens while `resources` is still in scope.
    window->setRootViewController(nullptr);
    settle();
}

TEST_F(WebScreenTest, TheNetworkAlertsHelpOpensTheBundlesCheckPage)
{
    // Replaces the fixture's small bundle with the app's own, which holds the help page. TearDown
    // puts the earlier main bundle back.
    NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
    auto root = std::make_shared<UIViewController>();
    nav = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    settle();
    // Connects the alert's help button to the web pages. It must come before the error is shown
    // and tapped, and TearDown removes the presenter again.
    JXWebHelpPages::install();
    JXProgressUtils::showError(NSError("JarvoSmartErrorDomain", kJXProgressNetworkErrorCode, "The network is unavailable"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithText("Help"));
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<JXWebViewController>(nav->viewControllers().back());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(finishedLoading(*page));
    EXPECT_EQ(page->webView()->URL(), "jvbundle://bundle/JXViews.bundle/AppH5/check_network_en.html");
    ASSERT_TRUE(waitFor([&] { return page->title() == "Check the network"; }));
}

// The page's alert, confirm and prompt come up as the app's alerts in the
// user's words, and the page gets the answer of the button tapped.
TEST_F(WebScreenTest, ThePagesPanelsAskInTheAppsWordsAndAnswerThePage)
{
    testsupport::ScopedAppTexts texts;
    auto page = show(std::make_shared<JXWebViewController>("pages/plain.html"));
    ASSERT_TRUE(finishedLoading(*page));
    struct Case {
        const char* script;
        const char* title;
        std::string message;
        std::vector<std::string> buttons;
        std::optional<std::string> placeholder;
        const char* typed;
        const char* tap;
        const char* answer;
    };
    // alert() returns no value, so ", 'done'" gives the script one to report. For prompt('Name?',
    // 'Lamp'), typing Desk and confirming returns "Desk", confirming an untouched field returns ""
    // and not "Lamp", and cancelling returns null, which String() turns into "null".
    const Case cases[] = {
        { "alert('Saved'), 'done'", "", "Saved", { "OK" }, std::nullopt, "", "OK", "done" },
        { "confirm('Delete it?') ? 'yes' : 'no'", "", "Delete it?", { "Cancel", "Confirm" }, std::nullopt, "",
            "Confirm", "yes" },
        { "confirm('Delete it?') ? 'yes' : 'no'", "", "Delete it?", { "Cancel", "Confirm" }, std::nullopt, "",
            "Cancel", "no" },
        { "String(prompt('Name?', 'Lamp'))", "Name?", "", { "Cancel", "Confirm" }, "Lamp", "Desk", "Confirm", "Desk" },
        { "String(prompt('Name?', 'Lamp'))", "Name?", "", { "Cancel", "Confirm" }, "Lamp", "", "Confirm", "" },
        { "String(prompt('Name?', 'Lamp'))", "Name?", "", { "Cancel", "Confirm" }, "Lamp", "Desk", "Cancel", "null" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.script) + " / " + c.tap);
        std::optional<Result<Value>> result;
        // run() cannot be used here: it waits for the script's answer, and the script stands still
        // inside the panel until a button is tapped further down.
        page->webView()->evaluateJavaScript(c.script, [&](Result<Value> r) { result = std::move(r); });
        std::shared_ptr<UIAlertController> alert;
        ASSERT_TRUE(waitFor([&] {
            alert = std::dynamic_pointer_cast<UIAlertController>(nav->presentedViewController());
            return alert != nullptr;
        }));
        settle();
        EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::Alert);
        if (*c.title) {
            EXPECT_NE(UITestDriver::findViewWithText(c.title), nullptr) << "the prompt is the alert's title";
        }
        EXPECT_EQ(alert->message().value_or(""), c.message);
        std::vector<std::string> buttons;
        for (const auto& action : alert->actions())
            buttons.push_back(action->title().value_or(""));
        EXPECT_EQ(buttons, c.buttons);
        if (buttons.size() == 2) {
            EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::Cancel);
        }
        ASSERT_EQ(alert->textFields().size(), c.placeholder ? 1u : 0u);
        if (c.placeholder) {
            EXPECT_EQ(alert->textFields()[0]->placeholder(), *c.placeholder) << "the page's default text is only a hint";
            EXPECT_EQ(alert->textFields()[0]->text(), "");
            if (*c.typed) {
                // Typed text goes to the first responder, so the field has to take that role
                // before typeText().
                ASSERT_TRUE(alert->textFields()[0]->becomeFirstResponder());
                ASSERT_TRUE(UITestDriver::typeText(c.typed));
            }
        }
        EXPECT_FALSE(result.has_value()) << "the page waits for the user";
        ASSERT_TRUE(UITestDriver::tapViewWithText(c.tap));
        settle();
        ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
        ASSERT_TRUE(*result);
        EXPECT_EQ((*result)->stringValue(), c.answer);
        // Lets the alert finish closing. Otherwise the next round could take this one for its own,
        // since it looks for any alert presented by `nav`.
        settle();
        EXPECT_EQ(nav->presentedViewController(), nullptr);
    }
}

} // namespace
