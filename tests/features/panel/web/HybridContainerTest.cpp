// The web container on the real engine under Xvfb, against https pages of
// a loopback server: "localhost" is the trusted host, "127.0.0.1" not. The
// token and headers reach only trusted requests the app opened; the bridge
// answers only the trusted main frame, once per call; app routes open only
// from trusted pages; banned hosts and outside files never load.

#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "features/panel/web/JVHybridLoadViews.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationBar.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/navigation/render/UINavigationControllerJVNaviItems.h"
#include "features/diagnostics/netdiag/debug/JVDebugExecute.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UINavigationItem.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/foundation/BatteryGauge.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/alert/JVAlertAction.h"
#include "tests/features/panel/web/WebPageFixture.h"
#include "tests/support/AppResources.h"

namespace {

using HybridContainerTest = webtest::WebPageTest;
using webtest::page;
using webtest::shownAlert;

TEST_F(HybridContainerTest, ATrustedPageGetsTheTokenAndABridgeThatAnswersEachCallOnce)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    // Exactly one load, so the headers checked next belong to the first and only request and were
    // not added by a second try.
    ASSERT_EQ(server->requestCount("/trusted"), 1u);
    auto request = server->requests().back();
    EXPECT_EQ(request.header("jarvo-custom-header"), "appended");
    // The token is checked by asking the cloud whose it is, so the test does not depend on the
    // token's text.
    EXPECT_EQ(CloudWebContainerCalls::tokenOwner(*cloud, request.header("jarvo-token")), "uid-web");
    EXPECT_NE(request.target.find("_jv_themeColor="), std::string::npos);

    struct Case {
        const char* call;
        const char* answer;
    };
    // The order matters: "a" is stored before it is read, and the refused store of the number 1
    // comes after the read. The errors tell the cases apart: 1202 for a bad or missing parameter,
    // 1201 for an unknown plugin or method, with the message naming which.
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
    // Goes on through all the calls of this test, because each wait is for the page's running
    // total of answers. A call added in between must raise it too.
    std::size_t count = 0;
    for (const auto& c : cases)
        EXPECT_EQ(askAndWait(*container, c.call, ++count).toJSON(), c.answer) << c.call;
    EXPECT_EQ(container->title(), "Hello");
    // The stored key carries the user's id before the page's own key, so "a" of "uid-web" lies
    // under "hybrid_kv_uid-web_a".
    EXPECT_EQ(JVSLKVOperator::stringValueForKey("hybrid_kv_uid-web_a").stringValue(), "1");
    EXPECT_EQ(container->plugin_flag().stringValue(), "tag");

    // A made-up battery folder stands in for the machine's own, so the charge is known: a capacity
    // of 80 must come back as the text "80".
    testsupport::TempDir power;
    testsupport::writeFile(power.path() / "BAT0/type", "Battery\n");
    testsupport::writeFile(power.path() / "BAT0/capacity", "80\n");
    BatteryGauge::setRoot(power.path());
    Value info = askAndWait(*container, R"("plugin.app.getInfo")", ++count)["data"];
    // The root is shared by the whole process, so it is put back before the first check on the
    // answer.
    BatteryGauge::setRoot({});
    EXPECT_EQ(info.count(), 11u) << info.toJSON();
    EXPECT_EQ(info["service"].stringValue(), "EU");
    EXPECT_EQ(info["ttid"].stringValue(), "appstore");
    EXPECT_EQ(info["ele"].stringValue(), "80") << "the phone's charge in whole percent";

    // This older call answers with JSON text inside a string, so the answer is parsed a second
    // time before its fields can be read.
    auto old = Value::fromJSON(askAndWait(*container, R"("token.getToken")", ++count).stringValue());
    ASSERT_TRUE(old);
    EXPECT_EQ((*old)["data"]["token"].stringValue(), "") << "the token travels only in headers";
    EXPECT_EQ(answers(*container).count(), count) << "one answer per call";
    EXPECT_EQ(container->refusedBridgeMessages(), 0u);
}

TEST_F(HybridContainerTest, TheContainerWaitsForRulesAndTokenUnderALoadingHudAsAPortraitFullScreenPage)
{
    // Both a trusted and an untrusted host are tried, because the wait for the rules comes before
    // it is known which of the two a page is.
    struct Case {
        const char* host;
        const char* title;
    };
    for (const Case& c : { Case { "localhost", "trusted" }, Case { "127.0.0.1", "second" } }) {
        // A fresh launch: the rules are asked for before anything loads.
        JVHybridDomainRulesManager::sharedInstance()->reset();
        auto container = open(server->url(std::string("/") + c.title, c.host));
        EXPECT_EQ(container->supportedInterfaceOrientations(), UIInterfaceOrientationMaskPortrait);
        EXPECT_EQ(container->modalPresentationStyle(), UIModalPresentationStyle::FullScreen)
            << "presented in a navigation controller, the page still covers the screen";
        // The HUD and the missing web view have to be looked at before loaded(), since by the time
        // the page is shown the HUD is gone and the web view exists.
        auto huds = JVProgressHUD::allHUDForView(container->view());
        ASSERT_EQ(huds.size(), 1u) << c.host;
        EXPECT_EQ(huds.front()->type(), JVProgressHUDTypeLoadingDefault) << c.host;
        EXPECT_EQ(container->webView(), nullptr) << "no page before the rules are known";
        ASSERT_TRUE(loaded(*container, c.title)) << c.host;
        EXPECT_TRUE(JVProgressHUD::allHUDForView(container->view()).empty()) << c.host;
    }
}

TEST_F(HybridContainerTest, EveryContainerAsksForTheRulesAndLaterOnesGoOnWithTheStoredOnes)
{
    // Counts from the cloud's log of received calls, by api name, so each use gives the total so
    // far: 1 after the first container and 2 after the second.
    auto rulesCalls = [&] {
        auto calls = cloud->received();
        return std::count_if(calls.begin(), calls.end(),
            [](const auto& call) { return call.apiName == JVHybridDomainRulesManager::kRulesApi; });
    };
    auto first = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*first, "trusted"));
    // The page can be up before the answer for the rules is in, so the count and the list are read
    // only after the calls are answered.
    ASSERT_TRUE(callsAnswered());
    ASSERT_EQ(rulesCalls(), 1);

    // The cloud trusts one more host; the next container asks and learns it.
    CloudWebContainerCalls::setRules(*cloud, { { "localhost", "more\\.kalvor\\.test" }, {}, {} });
    // "localhost" is in the old rules and in the new, so this page loads with either. The proof
    // that the second container asked again is the call count of 2 and the longer list.
    auto second = open(server->url("/second", "localhost"));
    ASSERT_TRUE(loaded(*second, "second")) << "trusted by the stored rules meanwhile";
    ASSERT_TRUE(callsAnswered());
    EXPECT_EQ(rulesCalls(), 2);
    EXPECT_EQ(JVHybridDomainRulesManager::includeList(), (std::vector<std::string> { "localhost", "more\\.kalvor\\.test" }));
}

TEST_F(HybridContainerTest, OnlyADeveloperBuildWithTheSwitchOnTrustsAPageOfAnyHost)
{
    struct Case {
        bool developerBuild;
        bool switchOn;
        bool trusted;
    };
    // The page is on the untrusted host in every row, so trust can only come from the two
    // settings. Either one alone leaves the page without token, header and bridge.
    const Case cases[] = { { false, true, false }, { true, false, false }, { true, true, true } };
    auto defaults = NSUserDefaults::standardUserDefaults();
    for (const Case& c : cases) {
        // These modes and the stored switch are shared by the whole process. Both are set before
        // the container opens.
        JVDebugUtil::sharedInstance().setModesForTesting(c.developerBuild, false);
        if (c.switchOn)
            defaults->setObject(Value(1), "DEBUG_HYBRID_OPEN");
        else
            defaults->removeObjectForKey("DEBUG_HYBRID_OPEN");
        auto container = open(server->url("/second", "127.0.0.1"));
        bool opened = loaded(*container, "second");
        auto request = server->requests().back();
        // The script is run only if the page did load; otherwise the row fails on opened below.
        bool bridged = opened && run(*container, "typeof JVBridge").stringValue() == "object";
        // All findings are copied out by now, so the container is dropped and the settings are put
        // back before the first ASSERT. A failing ASSERT leaves the test at once and would hand
        // the switch on to the tests after it.
        container.reset();
        JVDebugUtil::sharedInstance().setModesForTesting(JVDebugUtil::fetchDebugMode(), JVDebugUtil::isSimulator());
        defaults->removeObjectForKey("DEBUG_HYBRID_OPEN");
        ASSERT_TRUE(opened) << c.developerBuild << c.switchOn;
        EXPECT_EQ(request.hasHeader("jarvo-token"), c.trusted) << c.developerBuild << c.switchOn;
        EXPECT_EQ(request.header("jarvo-custom-header") == "appended", c.trusted) << c.developerBuild << c.switchOn;
        EXPECT_EQ(bridged, c.trusted) << c.developerBuild << c.switchOn;
    }
}

TEST_F(HybridContainerTest, ATrustedPagesOwnNavigationsToItsHostCarryTheToken)
{
    // Each way to leave the page puts its own value in "via", so the request that lands can be
    // told from those of the other rows.
    std::string away = server->url("/second?via=away", "127.0.0.1");
    serve("/links",
        page("links",
            "<a id='same' href='/second?via=link'>same</a>"
            "<form id='get' action='/second' method='get'><input name='via' value='form'></form>"
            "<form id='post' action='/second?via=post' method='post'><input name='n' value='1'></form>"
            "<a id='away' href=" + Value(away).toJSON() + ">away</a>"));
    struct Case {
        const char* script;
        const char* target;
        bool carries;
    };
    // Link, get form and script to the page's own host must carry the token. The post and the link
    // to the other host must still load, but without it.
    const Case cases[] = {
        { "document.getElementById('same').click()", "/second?via=link", true },
        { "document.getElementById('get').submit()", "/second?via=form", true },
        { "location.href = '/second?via=script'", "/second?via=script", true },
        // The engine cannot send a form's body again: a post goes as it is.
        { "document.getElementById('post').submit()", "/second?via=post", false },
        { "document.getElementById('away').click()", "/second?via=away", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new container for each row, so each navigation starts from the links page with a
        // history of its own.
        auto container = open(server->url("/links", "localhost"));
        ASSERT_TRUE(loaded(*container, "links"));
        std::string token = server->requests().back().header("jarvo-token");
        ASSERT_FALSE(token.empty());
        // The server keeps counting across the rows, so only the difference counts. If the
        // engine's own load and a repeated one with headers both went out, the total would rise by
        // two.
        std::size_t before = server->requestCount("/second");
        run(*container, std::string(c.script) + ", 1");
        ASSERT_TRUE(loaded(*container, "second"));
        auto requests = server->requests();
        ASSERT_EQ(server->requestCount("/second"), before + 1) << "one load, not the engine's and the view's";
        // Searched from the newest request backwards, because earlier rows have left requests for
        // the same path in the list.
        const auto& landed = *std::find_if(requests.rbegin(), requests.rend(), [](const auto& r) { return r.path == "/second"; });
        EXPECT_EQ(landed.target, c.target);
        EXPECT_EQ(landed.hasHeader("jarvo-token"), c.carries);
        if (c.carries) {
            EXPECT_TRUE(landed.header("jarvo-token") == token) << "the token of the page's own load";
        }
        EXPECT_EQ(landed.hasHeader("jarvo-custom-header"), c.carries);
        // The view's address is waited for apart from the page's title, because the history is
        // read only after the view stands on the new page.
        ASSERT_TRUE(waitFor([&] { return container->webView()->URL().find(c.target) != std::string::npos; }));
        if (c.carries) {
            EXPECT_TRUE(container->webView()->canGoBack()) << "the page it left stays in the history";
        }
    }

    // A frame's own load stays in its frame and takes nothing.
    serve("/framing", page("framing", "<iframe src='/second?via=frame'></iframe>"));
    auto framing = open(server->url("/framing", "localhost"));
    ASSERT_TRUE(loaded(*framing, "framing"));
    // Looks for the full target with its query, since "/second" alone would also match the loads
    // of the rows above.
    auto frameLoad = [&]() -> std::optional<testsupport::HttpTestRequest> {
        for (const auto& r : server->requests())
            if (r.target == "/second?via=frame")
                return r;
        return std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return frameLoad().has_value(); }));
    EXPECT_FALSE(frameLoad()->hasHeader("jarvo-token"));
    // The page and its frame share one host, so the page's script may read the frame's title. It
    // shows that the document landed in the frame, while the view still carries the outer page's
    // title.
    ASSERT_TRUE(waitFor([&] { return run(*framing, "frames.length === 1 && frames[0].document.title === 'second'").boolValue(); }));
    EXPECT_EQ(framing->webView()->title(), "framing");
}

TEST_F(HybridContainerTest, APageThatLeavesTheTrustedHostLosesItsBridge)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    run(*container, "location.href = " + Value(server->url("/second", "127.0.0.1")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "second"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-token"));

    // "sent" only means that the message left the page, which still has its script. Whether it is
    // heard is decided on the native side.
    EXPECT_EQ(run(*container, R"(ask("plugin.nav.setTitle", "Stolen"))").stringValue(), "sent");
    // The refusal is waited for first. Only then do the unchanged title and the empty list of
    // answers show that the call was turned down and is not just still on its way.
    ASSERT_TRUE(waitFor([&] { return container->refusedBridgeMessages() == 1; }));
    EXPECT_NE(container->title(), "Stolen");
    EXPECT_EQ(answers(*container).count(), 0u);

    // Outside schemes go to the system; what the page makes itself does not.
    run(*container, "location.href = 'tel:12345', 1");
    ASSERT_TRUE(waitFor([&] { return !external.empty(); }));
    EXPECT_EQ(external, std::vector<std::string> { "tel:12345" });
    // The data frame is made between two addresses that do go out. If it were handed out as well,
    // it would stand second in the list; with "mailto:" in that place the size of 2 is reached
    // without it.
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
    // The same trusted address as in the tests above; only the origin of the opening differs, and
    // that alone must take away the headers, the bridge and the plugins.
    auto outside = open(server->url("/trusted", "localhost"), JVRouteOrigin::External);
    ASSERT_TRUE(loaded(*outside, "trusted"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-token"));
    EXPECT_FALSE(server->requests().back().hasHeader("jarvo-custom-header"));
    EXPECT_EQ(run(*outside, "typeof JVBridge").stringValue(), "undefined");
    EXPECT_TRUE(outside->plugins().empty());

    auto untrusted = open(server->url("/second", "127.0.0.1"));
    ASSERT_TRUE(loaded(*untrusted, "second"));
    EXPECT_EQ(run(*untrusted, "typeof JVBridge").stringValue(), "undefined");
    // The theme colour parameter is added to the address for a trusted page only, so it must be
    // missing here.
    EXPECT_EQ(server->requests().back().target.find("_jv_themeColor"), std::string::npos);
}

TEST_F(HybridContainerTest, BarParametersCountOnlyFromTrustedPages)
{
    struct Case {
        std::string url;
        JVRouteOrigin origin;
        const char* title;
    };
    // The first row is trusted on both counts and takes the title from the address, with "%20"
    // read as a space. The second fails by its host and the third by its origin, and both fall
    // back to the document's own title.
    const Case cases[] = {
        { server->url("/trusted?_jv_navTitle=Help%20desk", "localhost"), JVRouteOrigin::App, "Help desk" },
        { server->url("/second?_jv_navTitle=Evil", "127.0.0.1"), JVRouteOrigin::App, "second" },
        { server->url("/trusted?_jv_navTitle=Evil", "localhost"), JVRouteOrigin::External, "trusted" },
    };
    for (const auto& c : cases) {
        auto container = open(c.url, c.origin);
        // Waits for the container's title as well as the page's, because the container's is the
        // one compared and an empty one would only mean that it is not set yet.
        ASSERT_TRUE(waitFor([&] { return container->webView() && !container->webView()->isLoading()
            && container->webView()->title().has_value() && !container->title().empty(); })) << c.url;
        EXPECT_EQ(container->title(), c.title) << c.url;
    }
}

TEST_F(HybridContainerTest, ABarePathLoadsThatPageOfTheAppsBundle)
{
    testsupport::TempDir bundle;
    testsupport::writeFile(bundle.path() / "help" / "page.html", page("local"));
    auto previous = NSBundle::mainBundle();
    // The main bundle is shared by the whole process and must be swapped before the container
    // looks for the bare path in it.
    NSBundle::setMainBundle(NSBundle::bundleWithPath(bundle.path().string()));
    auto container = open("help/page.html");
    bool shown = loaded(*container, "local");
    // The address is copied while the container is alive, so the container can go and the real
    // bundle come back before a check can end the test.
    std::string address = container->webView() ? container->webView()->URL() : std::string();
    container.reset();
    NSBundle::setMainBundle(previous);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(address.ends_with("/help/page.html")) << address;
    EXPECT_FALSE(address.starts_with("https:")) << address;
}

TEST_F(HybridContainerTest, BannedHostsAndFilesOutsideTheBundleShowTheLoadFailedView)
{
    // Four ways to be turned away: a banned host, an absolute path, the same file as a file
    // address, and a scheme the container does not load.
    for (std::string url : { server->url("/trusted", "banned.localhost"), std::string("/etc/passwd"),
             std::string("file:///etc/passwd"), std::string("ftp://localhost/x") }) {
        auto container = open(url);
        ASSERT_TRUE(waitFor([&] { return container->loadFailedView()->superview() != nullptr; })) << url;
        EXPECT_EQ(container->loadFailedView()->superview(), container->view()) << url;
    }
    // Together with the failed view this shows that the page of the banned host was never asked
    // for, rather than loaded and then hidden.
    EXPECT_EQ(server->requestCount("/trusted"), 0u);
}

TEST_F(HybridContainerTest, LogoutCancelsTheAccountOnlyAfterTheUserConfirms)
{
    // The sheet is found and tapped on screen, so a key window has to be there before the page
    // asks for it.
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    const char* cancelApi = "jarvo.m.user.apply.logout";

    EXPECT_EQ(run(*container, R"(ask("plugin.user.logout"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    // Time moves on before the count is read, so a cancellation sent without waiting for the user
    // would be seen.
    clock->advance(1);
    EXPECT_EQ(cloud->receivedCount(cancelApi), 0u) << "nothing before the user answers";
    auto alert = shownAlert();
    // A sheet: the confirmation the tests can find, a plain cancel apart below it.
    EXPECT_EQ(alert->style(), JVAlertViewStyle::ActionSheet);
    // The list of actions holds the confirmation alone; the cancel is kept apart and has to be
    // fetched by cancelAction().
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->accessibilityIdentifier(), "dialog_confirm");
    EXPECT_TRUE(alert->actions()[0]->titleColor()->isEqual(*UIColor::colorWithHex(0x495054)));
    EXPECT_EQ(alert->actions()[0]->titleFont()->pointSize(), 16);
    auto cancel = alert->cancelAction();
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(cancel->titleColor()->isEqual(*UIColor::colorWithHex(0x22242C)));
    ASSERT_TRUE(UITestDriver::tapViewWithText(cancel->title()));
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));
    EXPECT_EQ(answers(*container)[0]["errorCode"].intValue(), 2003);
    EXPECT_EQ(cloud->receivedCount(cancelApi), 0u) << "cancelled: the account stays";
    // Runs the clock and the loop on before asking again, so that the next wait for a shown alert
    // finds the new sheet and not the one that is leaving.
    clock->advance(1);
    NSRunLoop::runUntilIdle();

    // Leaving the sheet by its cover answers as a cancel does, once.
    EXPECT_EQ(run(*container, R"(ask("plugin.user.logout"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    // A point near the top of the screen, on the cover and away from the sheet. It must give the
    // same error 2003 as the cancel button.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 40 }));
    // Answers add up over the three rounds, so 2 here means one answer for the button and one for
    // the cover.
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1]["errorCode"].intValue(), 2003);
    clock->advance(1);
    NSRunLoop::runUntilIdle();

    EXPECT_EQ(run(*container, R"(ask("plugin.user.logout"))").stringValue(), "sent");
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    clock->advance(1);
    ASSERT_EQ(shownAlert()->alertBtns().size(), 1u);
    // The confirmation is triggered at its button directly. It is the only path that sends the
    // cancelling call, so the cloud's count reaches exactly 1 after three sheets.
    shownAlert()->alertBtns()[0]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 3; }));
    EXPECT_EQ(answers(*container)[2].toJSON(), R"({"success":true})");
    EXPECT_EQ(cloud->receivedCount(cancelApi), 1u);
    ASSERT_FALSE(routes.empty());
    // With the account gone the app is sent on to the sign-out route, so the last route opened is
    // looked at.
    EXPECT_EQ(routes.back().first, "jv_signout");
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

TEST_F(HybridContainerTest, LifecycleEventsFollowTheContainerOnAndOffScreenAndLeaveTheCallbackRegistered)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    // The container sits in a navigation controller inside a window, because pushing and popping
    // another screen is what makes it disappear and appear.
    auto nav = UINavigationController::initWithRootViewController(container);
    window->setRootViewController(nav);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(loaded(*container, "trusted"));
    ASSERT_TRUE(container->isViewAppearing());

    // Both callbacks write into the one list of answers, tagged "show" or "hide", so the order of
    // the events can be checked too. The page is on screen already, so onShow answers at once with
    // initial true, while onHide stays silent; hence the wait for 1.
    run(*container, R"(JVBridge.call("plugin.lifecycle.onShow", null, function(a) { answers.push(["show", a]); }),
        JVBridge.call("plugin.lifecycle.onHide", null, function(a) { answers.push(["hide", a]); }), 1)");
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));
    EXPECT_EQ(answers(*container)[0].toJSON(), R"(["show",{"data":{"initial":true},"success":true}])");

    // Covered by another screen, the page hears "hide" once. Coming back gives a "show" with
    // initial false through the callback registered at the start, without a new call from the
    // page.
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1].toJSON(), R"(["hide",{"success":true}])");

    nav->popViewControllerAnimated(false);
    clock->advance(1);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 3; }));
    EXPECT_EQ(answers(*container)[2].toJSON(), R"(["show",{"data":{"initial":false},"success":true}])")
        << "an event leaves the page's callback registered";
    // The screen is taken out of the window and the remaining work is run off before the test's
    // objects go.
    window->setRootViewController(nullptr);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

} // namespace

namespace {

TEST_F(HybridContainerTest, ThePageMovesThroughItsHistoryAndOpensRoutesAndOutsideLinks)
{
    // Records each route and reports "nowhere" as not found, which is what turns into error 2001
    // for the page. It is set before the container opens.
    JVHybridContainerVC::environment().openRoute = [this](const std::string& route, JVRouteOrigin origin) {
        routes.push_back({ route, origin });
        return route != "nowhere";
    };
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    struct Case {
        const char* call;
        const char* answer;
    };
    // Types are checked strictly: the number 5 is no route and the text "1" is no distance. On the
    // first page -1 fails with 2011 for want of history, while 0 needs none and succeeds.
    const Case cases[] = {
        { R"("plugin.page.openRouter", "messageCenter")", R"({"success":true})" },
        { R"("plugin.page.openRouter", "nowhere")", R"({"errorCode":2001,"errorMsg":"router not found.","success":false})" },
        { R"("plugin.page.openRouter", 5)", R"({"errorCode":1202,"errorMsg":"param is not a string.","success":false})" },
        { R"("plugin.page.openExternalLink", "tel:12345")", R"({"success":true})" },
        { R"("plugin.page.openExternalLink")", R"({"errorCode":1202,"errorMsg":"param url is not a string.","success":false})" },
        { R"("plugin.page.goBackOrForward", "1")", R"({"errorCode":1202,"errorMsg":"param is not a number.","success":false})" },
        { R"("plugin.page.goBackOrForward", -1)", R"({"errorCode":2011,"errorMsg":"","success":false})" },
        { R"("plugin.page.goBackOrForward", 0)", R"({"success":true})" },
    };
    std::size_t count = 0;
    for (const auto& c : cases)
        EXPECT_EQ(askAndWait(*container, c.call, ++count).toJSON(), c.answer) << c.call;
    // Two entries only: the call with the number 5 was refused before it got as far as opening a
    // route.
    EXPECT_EQ(routes, (std::vector<std::pair<std::string, JVRouteOrigin>> { { "messageCenter", JVRouteOrigin::App },
                          { "nowhere", JVRouteOrigin::App } }));
    EXPECT_EQ(external, std::vector<std::string> { "tel:12345" });

    run(*container, "location.href = " + Value(server->url("/second", "localhost")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "second"));
    // The count starts at 1 again because the new document has its own list of answers. The -1
    // that failed on the first page succeeds now that there is a page to go back to.
    EXPECT_EQ(askAndWait(*container, R"("plugin.page.goBackOrForward", -1)", 1).toJSON(), R"({"success":true})");
    ASSERT_TRUE(loaded(*container, "trusted"));
}

} // namespace

namespace {

// Once the page has history a "×" item closes the whole screen; on the
// first page there is none and the back item leaves.
TEST_F(HybridContainerTest, AClosingItemComesWithPageHistoryAndLeavesAtOnce)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // A plain screen below the container, so that closing the container has somewhere to land.
    auto root = std::make_shared<UIViewController>();
    auto nav = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(nav);
    auto container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    nav->pushViewController(container, false);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(loaded(*container, "trusted"));
    EXPECT_FALSE(jv_topBarLeftItem(*container)) << "no history yet";

    run(*container, "location.href = " + Value(server->url("/second", "localhost")).toJSON() + ", 1");
    ASSERT_TRUE(loaded(*container, "second"));
    // The item is waited for apart from the load, since the page can be shown before the bar has
    // taken note of its history.
    ASSERT_TRUE(waitFor([&] { return jv_topBarLeftItem(*container) != nullptr; }));
    EXPECT_EQ(jv_topBarLeftItem(*container)->normalTitle(), std::optional<std::string>("×"));

    // The web history has one page to go back to at this point. An item that only stepped back
    // would leave the container on top, so finding the root on top tells the two apart.
    container->jv_naviLeftItemAction(jv_topBarLeftItem(*container));
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(nav->topViewController(), root) << "the screen closed, not one page back";
    window->setRootViewController(nullptr);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

TEST_F(HybridContainerTest, APagePushedOverADarkBarGetsTheKitsBarAndBackItem)
{
    // The kit's back arrow is a picture of the app's bundle.
    testsupport::ScopedAppResources resources;
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    // A settings page that darkens its bar, as the camera settings do.
    auto settings = std::make_shared<UIViewController>();
    setJv_topBarBackgroundColor(*settings, UIColor::blackColor());
    auto nav = JVNavigationController::initWithRootViewController(settings);
    window->setRootViewController(nav);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    // Makes sure that the bar really is dark before the push; otherwise the white bar found later
    // would prove nothing.
    ASSERT_TRUE(nav->jvNavigationBar()->naviBackgroundColor()->isEqual(*UIColor::blackColor()));

    auto container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    // Read before the push, because the kit has to know at that moment that it draws this page's
    // bar.
    EXPECT_TRUE(jv_enableJVNaviRender(*container)) << "the kit draws the page's bar from the push on";
    nav->pushViewController(container, false);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(loaded(*container, "trusted"));
    // Run once more after the load, so that changes to the bar that come with the page are
    // finished before its colour and items are read.
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    auto background = nav->jvNavigationBar()->naviBackgroundColor();
    ASSERT_TRUE(background);
    EXPECT_TRUE(background->isEqual(*UIColor::whiteColor())) << "not the settings' dark bar";
    // Being there is not enough: the back item and the title view are each asked whether they come
    // from the kit, since the platform's own would look the same to a mere check for presence.
    const auto& left = container->navigationItem()->leftBarButtonItems();
    ASSERT_FALSE(left.empty()) << "the kit's back item, not the platform's";
    EXPECT_TRUE(jv_isNaviItemFromJVNavi(*left.front()));
    auto titleView = container->navigationItem()->titleView();
    ASSERT_TRUE(titleView) << "the kit draws the page's title";
    EXPECT_TRUE(jv_isNaviItemFromJVNavi(*titleView));
    window->setRootViewController(nullptr);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

TEST_F(HybridContainerTest, APageWhoseProcessDiedIsLoadedAgain)
{
    auto container = open(server->url("/trusted", "localhost"));
    ASSERT_TRUE(loaded(*container, "trusted"));
    // A mark kept only in the page's memory. It lasts as long as this document, so its absence
    // later shows that a new document was loaded.
    EXPECT_EQ(run(*container, "window.marker = 5"), Value(5));
    // The same view is kept and asked again after its process has ended, so the page has to come
    // back in this view and not in another.
    auto web = container->webView();
    container->webView()->terminateWebContentProcess();
    // A fresh document in a new process: the old page's state is gone.
    ASSERT_TRUE(waitFor([&] {
        std::optional<Value> marker;
        // While the process is gone the script can fail or bring no answer within 2 seconds.
        // Neither equals "undefined", so the outer wait asks again until a live page without the
        // mark replies.
        web->evaluateJavaScript("typeof window.marker", [&](Result<Value> r) { marker = r ? *r : Value("failed"); });
        NSRunLoop::runUntil([&] { return marker.has_value(); }, 2.0);
        return marker == Value("undefined");
    })) << "the page was loaded again";
    EXPECT_TRUE(loaded(*container, "trusted"));
}

TEST_F(HybridContainerTest, TheTopPageHearsTheAppGoToTheBackgroundAndComeBack)
{
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();
    auto container = JVHybridContainerVC::hybridVCWithUrl(server->url("/trusted", "localhost"));
    auto nav = UINavigationController::initWithRootViewController(container);
    window->setRootViewController(nav);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(loaded(*container, "trusted"));
    run(*container, R"(JVBridge.call("plugin.lifecycle.onShow", null, function(a) { answers.push(["show", a]); }),
        JVBridge.call("plugin.lifecycle.onHide", null, function(a) { answers.push(["hide", a]); }), 1)");
    // One answer, the first "show", must be in before the notifications are posted, so that the
    // next two entries are surely those of the background and the return.
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 1; }));

    // The notification is posted directly, with no screen pushed or popped, so the container hears
    // "hide" although it is still the top one.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidEnterBackgroundNotification);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 2; }));
    EXPECT_EQ(answers(*container)[1].toJSON(), R"(["hide",{"success":true}])");
    // The flag follows the app as well as the navigation: off in the background, on again once the
    // app is about to return.
    EXPECT_FALSE(container->isViewAppearing());
    NSNotificationCenter::defaultCenter().post(UIApplicationWillEnterForegroundNotification);
    ASSERT_TRUE(waitFor([&] { return answers(*container).count() == 3; }));
    EXPECT_EQ(answers(*container)[2].toJSON(), R"(["show",{"data":{"initial":false},"success":true}])");
    EXPECT_TRUE(container->isViewAppearing());
    window->setRootViewController(nullptr);
    clock->advance(1);
    NSRunLoop::runUntilIdle();
}

} // namespace
