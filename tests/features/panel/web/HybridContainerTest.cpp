// The web container on the real engine under Xvfb, against https pages of
// a loopback server: "localhost" is the trusted host, "127.0.0.1" not. The
// token and headers reach only trusted requests the app opened; the bridge
// answers only the trusted main frame, once per call; app routes open only
// from trusted pages; banned hosts and outside files never load.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridLoadViews.h"
#include "features/panel/web/JVHybridUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "platform/webkit/WKWebView.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

using testsupport::HttpsTestServer;
using testsupport::HttpTestResponse;

namespace {

constexpr double kWait = 30;

constexpr const char* kPage = "<html><head><title>%TITLE%</title><script>"
                              "window.answers = [];"
                              "function ask(name, arg) { if (!window.JVBridge) return 'none';"
                              "  JVBridge.call(name, arg, function(a) { answers.push(a); }); return 'sent'; }"
                              "</script></head><body><a id='app' href='jarvoSmart://panel?devId=1'>app</a></body></html>";

std::string page(const std::string& title)
{
    std::string html = kPage;
    html.replace(html.find("%TITLE%"), 7, title);
    return html;
}

class HybridContainerTest : public ApiCloudFixture {
protected:
    testsupport::TestCertificateAuthority ca;
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1", "localhost" });
    std::unique_ptr<HttpsTestServer> server;
    std::vector<std::pair<std::string, JVRouteOrigin>> routes;
    std::vector<std::string> external;
    std::vector<std::shared_ptr<UIViewController>> pushed;

    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        JVSLKVOperator::createKVInstance();
        JVHybridDomainRulesManager::sharedInstance()->reset();
        JVHybridUtil::sharedInstance()->reset();
        CloudWebContainerCalls::setRules(*cloud, { { "localhost" }, {}, { "banned\\.localhost" } });
        server = std::make_unique<HttpsTestServer>(identity);
        for (const char* name : { "trusted", "second" })
            server->route(std::string("/") + name,
                HttpTestResponse::text(200, page(name), { { "Content-Type", "text/html" } }));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "localhost"));
        auto& env = JVHybridContainerVC::environment();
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
        JVHybridContainerVC::resetEnvironment();
        server.reset();
        ApiCloudFixture::TearDown();
    }

    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, kWait); }

    std::shared_ptr<JVHybridContainerVC> open(const std::string& url, JVRouteOrigin origin = JVRouteOrigin::App)
    {
        auto container = JVHybridContainerVC::hybridVCWithUrl(url, origin);
        container->view();
        return container;
    }

    bool loaded(JVHybridContainerVC& container, const std::string& title)
    {
        return waitFor([&] {
            auto web = container.webView();
            return web && !web->isLoading() && web->title() == title;
        });
    }

    Value run(JVHybridContainerVC& container, const std::string& script)
    {
        std::optional<Value> result;
        container.webView()->evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value()); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script;
        return result.value_or(Value());
    }

    // Every answer the page has received.
    Value answers(JVHybridContainerVC& container) { return run(container, "answers"); }

    Value askAndWait(JVHybridContainerVC& container, const std::string& call, std::size_t count)
    {
        EXPECT_EQ(run(container, "ask(" + call + ")").stringValue(), "sent") << call;
        EXPECT_TRUE(waitFor([&] { return answers(container).count() >= count; })) << call;
        return answers(container)[count - 1];
    }
};

TEST_F(HybridContainerTest, ATrustedPageGetsTheTokenAndABridgeThatAnswersEachCallOnce)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    ASSERT_EQ(server->requestCount("/trusted"), 1u);
    auto request = server->requests().back();
    EXPECT_EQ(request.header("jarvo-custom-header"), "appended");
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(*cloud, request.header("jarvo-token")), "uid-web");
    EXPECT_NE(request.target.find("_jv_themeColor="), std::string::npos);

    struct Case {
        const char* call;
        const char* answer;
    };
    const Case cases[] = {
        { R"("plugin.nav.setTitle", "Hello")", R"({"success":true})" },
        { R"("plugin.kv.set", {"k": "a", "v": "1"})", R"({"success":true})" },
        { R"("plugin.kv.get", "a")", R"({"data":"1","success":true})" },
        { R"("plugin.kv.set", {"k": "a", "v": 1})", R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { R"("plugin.kv.get")", R"({"errorCode":1202,"errorMsg":"","success":false})" },
        { R"("plugin.nope.x", 1)", R"({"errorCode":1201,"errorMsg":"plugin.nope plugin not exist","success":false})" },
        { R"("plugin.page.nothing")", R"({"errorCode":1201,"errorMsg":"nothing method not exist","success":false})" },
        { R"("plugin.page.setFlag", "tag")", R"({"data":true,"success":true})" },
    };
    std::size_t count = 0;
    for (const auto& c : cases)
        EXPECT_EQ(askAndWait(*container, c.call, ++count).toJSON(), c.answer) << c.call;
    EXPECT_EQ(container->title(), "Hello");
    EXPECT_EQ(JVSLKVOperator::stringValueForKey("hybrid_kv_uid-web_a").stringValue(), "1");
    EXPECT_EQ(container->plugin_flag().stringValue(), "tag");

    Value info = askAndWait(*container, R"("plugin.app.getInfo")", ++count)["data"];
    EXPECT_EQ(info.count(), 11u) << info.toJSON();
    EXPECT_EQ(info["service"].stringValue(), "EU");
    EXPECT_EQ(info["ttid"].stringValue(), "appstore");
    EXPECT_EQ(info["ele"].stringValue(), "-100");

    auto old = Value::fromJSON(askAndWait(*container, R"("token.getToken")", ++count).stringValue());
    ASSERT_TRUE(old);
    EXPECT_EQ((*old)["data"]["token"].stringValue(), "") << "the token travels only in headers";
    EXPECT_EQ(answers(*container).count(), count) << "one answer per call";
    EXPECT_EQ(container->refusedBridgeMessages(), 0u);
}

TEST_F(HybridContainerTest, APageThatLeavesTheTrustedHostLosesItsBridge)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    run(*container, "location.href = " + Value(server->url("/second", "127.0.0.1")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "second"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-token"));

    EXPECT_EQ(run(*container, R"(ask("plugin.nav.setTitle", "Stolen"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return container->refusedBridgeMessages() == 1; }));
    EXPECT_NE(container->title(), "Stolen");
    EXPECT_EQ(answers(*container).count(), 0u);

    // Outside schemes go to the system; what the page makes itself does not.
    run(*container, "location.href = 'tel:12345', 1");
    ASSERT_TRUE(waitFor([&] { return !external.empty(); }));
    EXPECT_EQ(external, std::vector<std::string> { "tel:12345" });
    run(*container, "var f = document.createElement('iframe'); f.src = 'data:text/html,x'; document.body.appendChild(f), 1");
    run(*container, "location.href = 'mailto:a@b.test', 1");
    ASSERT_TRUE(waitFor([&] { return external.size() == 2; }));
    EXPECT_EQ(external.back(), "mailto:a@b.test") << "the data frame was not handed out";

    // A link of the untrusted page opens no app route; the same link on a trusted page does.
    run(*container, "document.getElementById('app').click(), 1");
    run(*container, "location.href = " + Value(server->url("/trusted", "localhost")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "trusted"));
    EXPECT_TRUE(routes.empty());
    run(*container, "document.getElementById('app').click(), 1");
    ASSERT_TRUE(waitFor([&] { return !routes.empty(); }));
    EXPECT_EQ(routes.front().first, "jarvosmart://panel?devId=1") << "the engine writes schemes in lower case";
    EXPECT_EQ(routes.front().second, JVRouteOrigin::App);
}

TEST_F(HybridContainerTest, APageOpenedFromOutsideOrOverHttpGetsNeitherTokenNorBridge)
{
    auto outside = open(server->url("/trusted", "localhost"), JVRouteOrigin::External);
    ASSERT_TRUE(loaded(*outside, "trusted"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-token"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-custom-header"));
    EXPECT_EQ(run(*outside, "typeof JVBridge").stringValue(), "undefined");
    EXPECT_TRUE(outside->plugins().empty());

    auto untrusted = open(server->url("/second", "127.0.0.1"));
    ASSERT_TRUE(loaded(*untrusted, "second"));
    EXPECT_EQ(run(*untrusted, "typeof JVBridge").stringValue(), "undefined");
    EXPECT_EQ(server->requests().back().target.find("_jv_themeColor"), std::string::npos);
}

TEST_F(HybridContainerTest, BarParametersCountOnlyFromTrustedPages)
{
    struct Case {
        std::string url;
        JVRouteOrigin origin;
        const char* title;
    };
    const Case cases[] = {
        { server->url("/trusted?_jv_navTitle=Help%20desk", "localhost"), JVRouteOrigin::App, "Help desk" },
        { server->url("/second?_jv_navTitle=Evil", "127.0.0.1"), JVRouteOrigin::App, "second" },
        { server->url("/trusted?_jv_navTitle=Evil", "localhost"), JVRouteOrigin::External, "trusted" },
    };
    for (const auto& c : cases) {
        auto container = open(c.url, c.origin);
        ASSERT_TRUE(waitFor([&] { return container->webView() && !container->webView()->isLoading()
            && container->webView()->title().has_value() && !container->title().empty(); })) << c.url;
        EXPECT_EQ(container->title(), c.title) << c.url;
    }
}

TEST_F(HybridContainerTest, BannedHostsAndFilesOutsideTheBundleShowTheLoadFailedView)
{
    for (std::string url : { server->url("/trusted", "banned.localhost"), std::string("/etc/passwd"),
             std::string("file:///etc/passwd"), std::string("ftp://localhost/x") }) {
        auto container = open(url);
        ASSERT_TRUE(waitFor([&] { return container->loadFailedView()->superview() != nullptr; })) << url;
        EXPECT_EQ(container->loadFailedView()->superview(), container->view()) << url;
    }
    EXPECT_EQ(server->requestCount("/trusted"), 0u);
}

// The shown alert, once its window is up.
std::shared_ptr<JVAlertView> shownAlert()
{
    for (auto& window : UIWindow::windows())
        if (std::dynamic_pointer_cast<JVAlertViewWindow>(window) && !window->isHidden())
            if (auto controller = std::dynamic_pointer_cast<JVAlertViewController>(window->rootViewController()))
                if (controller->alertView())
                    return controller->alertView();
    return nullptr;
}

TEST_F(HybridContainerTest, LogoutCancelsTheAccountOnlyAfterTheUserConfirms)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    const char* cancelApi = "jarvo.m.user.apply.logout";

    EXPECT_EQ(run(*container, R"(ask("plugin.user.logout"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    clock->advance(1);
    EXPECT_EQ(cloud->receivedCount(cancelApi), 0u) << "nothing before the user answers";
    auto alert = shownAlert();
    ASSERT_EQ(alert->alertBtns().size(), 2u);
    alert->alertBtns()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));
    EXPECT_EQ(answers(*container)[0]["errorCode"].intValue(), 2003);
    EXPECT_EQ(cloud->receivedCount(cancelApi), 0u) << "cancelled: the account stays";
    clock->advance(1);
    NSRunLoop::runUntilIdle();

    EXPECT_EQ(run(*container, R"(ask("plugin.user.logout"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    clock->advance(1);
    shownAlert()->alertBtns()[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1].toJSON(), R"({"success":true})");
    EXPECT_EQ(cloud->receivedCount(cancelApi), 1u);
    ASSERT_FALSE(routes.empty());
    EXPECT_EQ(routes.back().first, "jv_signout");
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

TEST_F(HybridContainerTest, LifecycleEventsFollowTheContainerOnAndOffScreenAndLeaveTheCallbackRegistered)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    auto nav = UINavigationController::initWithRootViewController(container);
    window->setRootViewController(nav);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(loaded(*container, "trusted"));
    ASSERT_TRUE(container->isViewAppearing());

    run(*container, R"(JVBridge.call("plugin.lifecycle.onShow", null, function(a) { answers.push(["show", a]); }),
        JVBridge.call("plugin.lifecycle.onHide", null, function(a) { answers.push(["hide", a]); }), 1)");
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));
    EXPECT_EQ(answers(*container)[0].toJSON(), R"(["show",{"data":{"initial":true},"success":true}])");

    nav->pushViewController(std::make_shared<UIViewController>(), false);
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1].toJSON(), R"(["hide",{"success":true}])");

    nav->popViewControllerAnimated(false);
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 3; }));
    EXPECT_EQ(answers(*container)[2].toJSON(), R"(["show",{"data":{"initial":false},"success":true}])")
        << "an event leaves the page's callback registered";
    window->setRootViewController(nullptr);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

} // namespace
