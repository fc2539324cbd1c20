/*
 * Lets a test drive a web page step by step from C++ although the engine answers asynchronously.
 * SetUp prepares the display, engine, rules, server and signed-in user in that order; then a
 * container loads a served page, run evaluates a script in it, and askAndWait sends a bridge call
 * and polls the page's answers. These helpers turn the run loop until a condition holds or a limit
 * passes. The container's environment is shared by all containers and its recorders point into the
 * fixture, so TearDown must reset it. ShownPageTest adds a window, a fixed screen and control of
 * the manual clock.
 */
#pragma once
// Web container pages on the real engine under Xvfb, against https pages
// of a loopback server: "localhost" is the trusted host, "127.0.0.1" not.
// Every page has ask(name, arg), which sends a bridge call and keeps the
// answers in window.answers. Routes, outside addresses and pushed screens
// the container asks for are recorded instead of opened.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "tests/support/TestSupport.h"
#include "platform/webkit/WKWebView.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace webtest {

// The limit handed to the run loop by waitFor. It is an upper bound for slow engine work, not a
// delay.
constexpr double kWait = 30;

// Title and body go into the markup unescaped, so callers must pass valid html. The title is also
// what loaded waits for, so pages a test moves between need different ones. ask returns 'none' on
// a page without the bridge, which lets a test tell a page that was given no bridge from one whose
// call went out.
inline std::string page(const std::string& title, const std::string& body = "")
{
    return "<html><head><title>" + title
        + "</title><script>"
          "window.answers = [];"
          "function ask(name, arg) { if (!window.JVBridge) return 'none';"
          "  JVBridge.call(name, arg, function(a) { answers.push(a); }); return 'sent'; }"
          "</script></head><body><a id='app' href='jarvoSmart://panel?devId=1'>app</a>"
        + body + "</body></html>";
}

// The shown alert, once its window is up.
inline std::shared_ptr<JVAlertView> shownAlert()
{
    // An alert counts only if its window is visible and its controller already holds the alert
    // view; a hidden or half-built one is passed over. The first match in window order wins, and
    // null means none is shown.
    for (auto& window : UIWindow::windows())
        if (std::dynamic_pointer_cast<JVAlertViewWindow>(window) && !window->isHidden())
            if (auto controller = std::dynamic_pointer_cast<JVAlertViewController>(window->rootViewController()))
                if (controller->alertView())
                    return controller->alertView();
    return nullptr;
}

class WebPageTest : public ApiCloudFixture {
protected:
    // Must stay above identity: members are initialised in declaration order, and identity is
    // issued by this authority.
    testsupport::TestCertificateAuthority ca;
    // One certificate names both hosts, so the same server can be reached as the trusted host and
    // as the untrusted one.
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1", "localhost" });
    std::unique_ptr<testsupport::HttpsTestServer> server;
    std::vector<std::pair<std::string, JVRouteOrigin>> routes;
    std::vector<std::string> external;
    std::vector<std::shared_ptr<UIViewController>> pushed;

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        JVSLKVOperator::createKVInstance();
        // These shared objects outlive a test. Without the resets, rules state or a web token from
        // an earlier test would carry over into this one.
        JVHybridDomainRulesManager::sharedInstance()->reset();
        JVHybridUtil::sharedInstance()->reset();
        // The lists are include, exclude and banned. A pattern also matches subdomains, so
        // banned.localhost would count as included through "localhost" if the banned list did not
        // win.
        CloudWebContainerCalls::setRules(*cloud, { { "localhost" }, {}, { "banned\\.localhost" } });
        server = std::make_unique<testsupport::HttpsTestServer>(identity);
        for (const char* name : { "trusted", "second" })
            serve(std::string("/") + name, page(name));
        // The certificate comes from the test's own authority, so the engine has to be told to
        // accept it, once for each host name.
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "localhost"));
        auto& env = JVHybridContainerVC::environment();
        // Returning true tells the container that the route was opened, so it carries on as in the
        // app while the test reads routes.
        env.openRoute = [this](const std::string& route, JVRouteOrigin origin) {
            routes.push_back({ route, origin });
            return true;
        };
        env.openExternalURL = [this](const std::string& url) { external.push_back(url); };
        env.push = [this](const std::shared_ptr<UIViewController>& screen) { pushed.push_back(screen); };
        signIn("uid-web");
    }

    void TearDown() override
    {
        // The recorders capture this fixture, so they are removed first, before the members they
        // write to go away.
        JVHybridContainerVC::resetEnvironment();
        server.reset();
        ApiCloudFixture::TearDown();
    }

    // Needs the server made in SetUp, so a test adds its own pages after that.
    void serve(const std::string& path, const std::string& html)
    {
        server->route(path, testsupport::HttpTestResponse::text(200, html, { { "Content-Type", "text/html" } }));
    }

    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kWait); }

    // Asking for view makes the controller build it, as in UIKit, without putting it in a window.
    // ShownPageTest covers the case where the page must be on screen.
    std::shared_ptr<JVHybridContainerVC> open(const std::string& url, JVRouteOrigin origin = JVRouteOrigin::App)
    {
        auto container = JVHybridContainerVC::hybridVCWithUrl(url, origin);
        container->view();
        return container;
    }

    // Both conditions matter: a view that has not started its navigation is not loading either,
    // and the title shows that the expected page is the one that arrived.
    bool loaded(WKWebView& web, const std::string& title)
    {
        return waitFor([&] { return !web.isLoading() && web.title() == title; });
    }

    bool loaded(JVHybridContainerVC& container, const std::string& title)
    {
        return waitFor([&] {
            // Fetched again on each turn, since the container may have no web view yet when the
            // wait begins.
            auto web = container.webView();
            return web && !web->isLoading() && web->title() == title;
        });
    }

    // Makes an asynchronous evaluation look like a plain call. A script error becomes an empty
    // Value and does not fail the test here; only a missing reply does. Callers that care must
    // check what they get.
    Value run(WKWebView& web, const std::string& script)
    {
        std::optional<Value> result;
        web.evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value()); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script;
        return result.value_or(Value());
    }

    Value run(JVHybridContainerVC& container, const std::string& script) { return run(*container.webView(), script); }

    // Every answer the page has received.
    Value answers(WKWebView& web) { return run(web, "answers"); }
    Value answers(JVHybridContainerVC& container) { return answers(*container.webView()); }

    // count is the total the page should have received, earlier answers included, and the answer
    // returned is the one at count - 1. Passing 3 waits for three entries and returns index 2. Too
    // small a count would return an older answer at once.
    Value askAndWait(WKWebView& web, const std::string& call, std::size_t count)
    {
        EXPECT_EQ(run(web, "ask(" + call + ")").stringValue(), "sent") << call;
        // Read once: a call that moves the page would leave a second read
        // to the next page, which has no answers yet.
        Value seen;
        EXPECT_TRUE(waitFor([&] {
            seen = answers(web);
            return seen.count() >= count;
        })) << call;
        // After a timeout the index would be out of range, so the caller gets an empty Value and
        // its own comparison fails as well.
        return seen.count() >= count ? seen[count - 1] : Value();
    }

    Value askAndWait(JVHybridContainerVC& container, const std::string& call, std::size_t count)
    {
        return askAndWait(*container.webView(), call, count);
    }
};

// A trusted page ("/trusted" on the trusted host) shown in a key window
// of 375 x 667 points.
class ShownPageTest : public WebPageTest {
protected:
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVHybridContainerVC> container;

    void SetUp() override
    {
        WebPageTest::SetUp();
        // Size, insets and scale are fixed before the window and container exist, so that layout
        // and snapshots are the same on each run and fit the reference images.
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setSafeAreaInsets({});
        UIScreen::mainScreen()->setScale(1);
        // The app's strings, as the running app has them.
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        window = std::make_shared<UIWindow>();
        window->setFrame(CGRect::make(0, 0, 375, 667));
        window->makeKeyAndVisible();
        container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
        window->setRootViewController(container);
        settle();
        ASSERT_TRUE(loaded(*container, "trusted"));
    }

    void TearDown() override
    {
        // Alerts live in windows of their own: none may outlast its test.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        // The container is taken out of the window and released while the clock and run loop still
        // work, so its closing steps can run in settle. The window and then the base fixture
        // follow.
        window->setRootViewController(nullptr);
        container.reset();
        settle();
        window.reset();
        WebPageTest::TearDown();
    }

    // Lets animations and queued steps finish.
    void settle(double seconds = 1)
    {
        // The manual clock makes timers due and the run loop then carries them out. This does not
        // wait for a condition, so an engine reply still needs waitFor.
        clock->advance(seconds);
        NSRunLoop::runUntilIdle();
    }
};

} // namespace webtest
