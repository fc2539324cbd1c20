// The clipboard from real pages on the web engine under Xvfb: a trusted
// page reads what the user copied only after the user allowed its host in
// the native question, the one shared clipboard answers for the container
// whose page called (not the one opened last), and a page the app does not
// trust reaches no clipboard at all.

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVHybridClipboardPlugin.h"
#include "features/panel/web/JVHybridUtil.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/JVLanguageLoader.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/pasteboard/UIPasteboard.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/webkit/WKWebView.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudWebContainerCalls.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/alert/JVAlertViewWindow.h"

namespace clipboard_page_test {

// Opens pages from a loopback https server in real containers, lets their script call the
// clipboard plugin through the bridge, and reads back what each page collected in its own answers
// array. The plugin instance is shared and remembers the hosts the user answered for, so every
// test starts by clearing that memory and setting the pasteboard text. Page scripts, loads and
// alerts finish later than the call that starts them, so each step runs the main loop until a
// condition holds. When the page has no bridge, ask returns 'none' instead of sending.
constexpr const char* kPage = "<html><head><title>%TITLE%</title><script>"
                              "window.answers = [];"
                              "function ask(name, arg) { if (!window.JVBridge) return 'none';"
                              "  JVBridge.call(name, arg, function(a) { answers.push(a); }); return 'sent'; }"
                              "</script></head><body></body></html>";

std::string pageNamed(const std::string& title)
{
    std::string html = kPage;
    // The placeholder is 7 characters long. The title it becomes is what open() waits for, so it
    // has to equal the route's name.
    html.replace(html.find("%TITLE%"), 7, title);
    return html;
}

class ClipboardPageTest : public ApiCloudFixture {
protected:
    testsupport::TestCertificateAuthority ca;
    // Issued by the authority declared just above, which must stay first because members are
    // initialised in order of declaration. Both host names are covered, as the tests reach one
    // server under either name.
    testsupport::TestIdentity identity = ca.issueServerIdentity({ "127.0.0.1", "localhost" });
    std::unique_ptr<testsupport::HttpsTestServer> server;
    std::shared_ptr<UIWindow> window;

    void SetUp() override
    {
        // Comes first, because the cloud used below and the clock used in the tests belong to the
        // base fixture.
        ApiCloudFixture::SetUp();
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        ASSERT_TRUE(WKWebView::startEngine());
        auto bundle = NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string());
        JVLanguageLoader::sharedInstance().registerLocalizedBundle_defaultLangugae(bundle, "en");
        JVSLKVOperator::createKVInstance();
        // Both singletons may still hold rules from an earlier test, so they are emptied before
        // the new rules are set on the cloud.
        JVHybridDomainRulesManager::sharedInstance()->reset();
        JVHybridUtil::sharedInstance()->reset();
        CloudWebContainerCalls::setRules(*cloud, { { "localhost" }, {}, {} });
        server = std::make_unique<testsupport::HttpsTestServer>(identity);
        for (const char* name : { "first", "second" })
            server->route(std::string("/") + name,
                testsupport::HttpTestResponse::text(200, pageNamed(name), { { "Content-Type", "text/html" } }));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "127.0.0.1"));
        ASSERT_TRUE(WKWebView::allowCertificateForHost(identity.certificatePem, "localhost"));
        JVHybridContainerVC::environment().push = [](const std::shared_ptr<UIViewController>&) {};
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        signIn("uid-clip");
        UIPasteboard::generalPasteboard().setString("copied by the user");
        // The clipboard outlives pages: start each test with no host answered.
        auto shared = JVHybridPluginManager::sharedInstance()->getAllPluginInstances().at("plugin.clipboard");
        std::dynamic_pointer_cast<JVHybridClipboardPlugin>(shared)->resetAnswers();
    }
    void TearDown() override
    {
        // Any alert still open is removed, and the clock and the loop are moved on to let that
        // finish, before the window goes.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(1);
        NSRunLoop::runUntilIdle();
        window.reset();
        JVHybridContainerVC::resetEnvironment();
        server.reset();
        // The pasteboard is shared as well, so the copied text is taken out again.
        UIPasteboard::generalPasteboard().setString(std::nullopt);
        ApiCloudFixture::TearDown();
    }
    bool waitFor(const std::function<bool()>& done) { return NSRunLoop::runUntil(done, 30); }
    // Returns once the page has finished loading and its title equals the path without the slash:
    // "/first" waits for "first". A timeout is recorded with EXPECT, since ASSERT cannot be used
    // in a function that returns a value.
    std::shared_ptr<JVHybridContainerVC> open(const std::string& path, const std::string& host)
    {
        auto container = JVHybridContainerVC::hybridVCWithUrl(server->url(path, host), JVRouteOrigin::App);
        // Called for its effect: asking for the view makes the container build its web view and
        // start loading.
        container->view();
        EXPECT_TRUE(waitFor([&] {
            auto web = container->webView();
            return web && !web->isLoading() && web->title() == path.substr(1);
        })) << path;
        return container;
    }
    // Turns the asynchronous evaluation into a plain call by running the loop until the callback
    // has come. The optional tells "not answered yet" from an empty value, and a script that fails
    // also yields an empty value.
    Value run(JVHybridContainerVC& container, const std::string& script)
    {
        std::optional<Value> result;
        container.webView()->evaluateJavaScript(script, [&](Result<Value> r) { result = r.value_or(Value()); });
        EXPECT_TRUE(waitFor([&] { return result.has_value(); })) << script;
        return result.value_or(Value());
    }
    Value answers(JVHybridContainerVC& container) { return run(container, "answers"); }
};

} // namespace clipboard_page_test

using namespace clipboard_page_test;

TEST_F(ClipboardPageTest, ATrustedPageReadsOnlyAfterTheUserAllowedItsHost)
{
    // The order matters: the page opened last is the one the shared plugin points to, so a call
    // from the first page shows whether the plugin switches to its caller.
    auto first = open("/first", "localhost");
    auto second = open("/second", "localhost");
    auto clipboard = second->plugins().at("plugin.clipboard");
    ASSERT_EQ(first->plugins().at("plugin.clipboard"), clipboard) << "one clipboard for every page";
    EXPECT_EQ(clipboard->hybridContainerVC(), second) << "installed last";

    // The page opened first asks: the question names its host and the
    // clipboard now works for its container.
    EXPECT_EQ(run(*first, R"(ask("plugin.clipboard.read"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return webtest::shownAlert() != nullptr; }));
    clock->advance(1);
    EXPECT_EQ(clipboard->hybridContainerVC(), first);
    auto alert = webtest::shownAlert();
    EXPECT_NE(alert->message().find("localhost"), std::string::npos) << alert->message();
    EXPECT_EQ(answers(*first).count(), 0u) << "nothing before the user answers";
    ASSERT_EQ(alert->alertBtns().size(), 2u);
    // The second button is the one that allows reading; the answer holding the copied text
    // confirms it.
    alert->alertBtns()[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return answers(*first).count() == 1; }));
    EXPECT_EQ(answers(*first)[0].toJSON(), R"({"data":"copied by the user","success":true})");
    // Lets the answered alert go away, so that an alert found after the next read could only be a
    // new question.
    clock->advance(1);
    NSRunLoop::runUntilIdle();

    // The host is allowed now: the other page of it reads without a question.
    EXPECT_EQ(run(*second, R"(ask("plugin.clipboard.read"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return answers(*second).count() == 1; }));
    EXPECT_EQ(answers(*second)[0].toJSON(), R"({"data":"copied by the user","success":true})");
    EXPECT_EQ(webtest::shownAlert(), nullptr);
    EXPECT_EQ(answers(*first).count(), 1u) << "each page hears only its own calls";
}

TEST_F(ClipboardPageTest, AnUntrustedPageReachesNoClipboard)
{
    auto untrusted = open("/first", "127.0.0.1");
    // Without trust the container gets no plugins and the page no bridge, which is why ask returns
    // 'none' below and no question is shown.
    EXPECT_TRUE(untrusted->plugins().empty());
    EXPECT_EQ(run(*untrusted, R"(ask("plugin.clipboard.read"))").stringValue(), "none");
    EXPECT_EQ(webtest::shownAlert(), nullptr);
}
