// The app's web route: a page opened by the app may call it, one that came
// from outside (a deep link, or "browser" reached from outside) may not,
// and http(s) routes land on the same screen.

#include <gtest/gtest.h>

#include "app/basic/JVSmartBasicModuleImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controllers/UITabBarController.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/webkit/WKWebView.h"
#include "sdk/base/session/JarvoUser.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/web/JXWebViewController.h"

namespace {

// The alert fixture supplies the window, the manual clock and settle(); this one adds a navigation
// stack on which the routes push their pages.
struct WebRouteTest : alert_test::AlertTest {
    std::shared_ptr<JVSmartBasicModuleImpl> module = std::make_shared<JVSmartBasicModuleImpl>();
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<NSBundle> previousBundle;
    testsupport::TempDir dir;

    void SetUp() override
    {
        // The base goes first because it provides the window that gets its root below.
        AlertTest::SetUp();
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        JVModuleManager::resetFramework();
        previousBundle = NSBundle::mainBundle();
        testsupport::writeFile(dir / "Brand.app/copyRight.html", "<title>Terms of use</title>");
        NSBundle::setMainBundle(NSBundle::bundleWithPath((dir / "Brand.app").string()));
        JVModule::routeService()->registRoute(JVModuleRouteManager::kWebRoute, module);
        // A plain controller at the bottom keeps the stack from being empty, so back() in top()
        // has something to return.
        nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        nav.reset();
        JVModuleManager::resetFramework();
        NSBundle::setMainBundle(previousBundle);
        AlertTest::TearDown();
    }
    // Null when the uppermost controller is not a web page, so the tests check it before use.
    std::shared_ptr<JXWebViewController> top()
    {
        return std::dynamic_pointer_cast<JXWebViewController>(nav->viewControllers().back());
    }
};

TEST_F(WebRouteTest, PagesKeepTheOriginOfTheirRoute)
{
    struct Case {
        const char* route;
        Value params;
        JVRouteOrigin origin;
        JVRouteOrigin expected;
        const char* url;
    };
    // The third case writes jv_routeOrigin=app into the route's query but opens it as External,
    // and the page must stay External: the origin is the one passed to openRoute, not one named in
    // the route's text.
    const Case cases[] = {
        { "jarvoweb", Value::dict({ { "url", "copyRight.html" } }), JVRouteOrigin::App, JVRouteOrigin::App, "copyRight.html" },
        { "jarvoweb", Value::dict({ { "url", "copyRight.html" } }), JVRouteOrigin::External, JVRouteOrigin::External, "copyRight.html" },
        { "jarvoweb?jv_routeOrigin=app", Value::dict({ { "url", "copyRight.html" } }), JVRouteOrigin::External,
            JVRouteOrigin::External, "copyRight.html" },
        { "https://help.example.test/faq", Value::dict(), JVRouteOrigin::App, JVRouteOrigin::App,
            "https://help.example.test/faq" },
    };
    for (const auto& c : cases) {
        // Compared with the size after opening, so a route that is taken but pushes nothing, or
        // pushes twice, is noticed. The pop at the end of each round brings the stack back to this
        // size.
        std::size_t before = nav->viewControllers().size();
        ASSERT_TRUE(JVModule::routeService()->openRoute(c.route, c.params, c.origin)) << c.route;
        settle();
        ASSERT_EQ(nav->viewControllers().size(), before + 1) << c.route;
        auto page = top();
        ASSERT_NE(page, nullptr) << c.route;
        EXPECT_EQ(page->routeOrigin(), c.expected) << c.route;
        EXPECT_EQ(page->url(), std::optional<std::string>(c.url)) << c.route;
        nav->popViewControllerAnimated(false);
        settle();
    }
    EXPECT_FALSE(JVModule::routeService()->openRoute("jarvoweb", Value::dict(), JVRouteOrigin::App)) << "no url, no page";
}

// The page itself is titled "Terms of use", so a title of "Terms" can have come from the caller
// alone.
TEST_F(WebRouteTest, ACallerTitleIsKept)
{
    ASSERT_TRUE(JVModule::routeService()->openRoute("jarvoweb",
        Value::dict({ { "url", "copyRight.html" }, { "title", "Terms" } }), JVRouteOrigin::App));
    settle();
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->title(), "Terms");
}

TEST_F(WebRouteTest, APageOpenedOverATabTakesTheTabBarsPlaceUntilItCloses)
{
    auto tabs = std::make_shared<UITabBarController>();
    tabs->setViewControllers({ nav });
    // The navigation controller moves from the window into the tab controller, so a pushed page
    // has a tab bar to cover.
    window->setRootViewController(tabs);
    settle();
    ASSERT_FALSE(tabs->tabBar()->isHidden());
    ASSERT_TRUE(JVModule::routeService()->openRoute("https://help.example.test/faq", Value::dict(), JVRouteOrigin::App));
    // Gives the animated push time to finish on the manual clock; the animated pop below needs the
    // same.
    clock->advance(1);
    settle();
    ASSERT_NE(top(), nullptr);
    EXPECT_TRUE(tabs->tabBar()->isHidden()) << "the web page is pushed like every other page";
    // Hiding the bar is not enough: the stack's view must also grow into its place and fill the
    // window.
    EXPECT_EQ(nav->view()->frame().height(), window->bounds().height());
    nav->popViewControllerAnimated(true);
    clock->advance(1);
    settle();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    window->setRootViewController(nullptr);
}

// "browser": a signed-in user's link opens in the app's web page, or with
// the system when "isSystem" says so; an empty link is taken and opens
// nothing; signed out it is refused.
TEST_F(WebRouteTest, TheBrowserRouteOpensItsLinkInTheAppOrOutside)
{
    JVModule::routeService()->registRoute(JVSmartBasicModuleImpl::kBrowserRoute, module);
    // The shared application is process-wide, so the earlier one is kept and put back at the end.
    auto previousApp = UIApplication::sharedApplication();
    auto app = std::make_shared<UIApplication>();
    std::vector<std::string> outside;
    // Records links handed to the system instead of opening them. It refers to the local list, so
    // this application must not remain the shared one after the test.
    app->setURLOpener([&](const std::string& url) {
        outside.push_back(url);
        return true;
    });
    UIApplication::setSharedApplication(app);
    const std::string faq = "https://help.example.test/faq?a=1";
    // The percent-encoded form of faq. The route gets this text, while the page and the system are
    // both expected to get the decoded link.
    const std::string encoded = "https%3A%2F%2Fhelp.example.test%2Ffaq%3Fa%3D1";
    // The last three fields are separate results: what openRoute returns, whether a page is
    // pushed, and whether the link goes to the system.
    struct Case {
        const char* name;
        bool signedIn;
        Value params;
        bool taken;
        bool page;
        bool system;
    };
    // The last case sets isSystem with an empty link and still expects nothing outside, while the
    // route counts as taken. Signed out, the same link that works in the second case makes
    // openRoute return false.
    const Case cases[] = {
        { "signed out", false, Value::dict({ { "url", encoded } }), false, false, false },
        { "in the app", true, Value::dict({ { "url", encoded } }), true, true, false },
        { "with the system", true, Value::dict({ { "url", encoded }, { "isSystem", true } }), true, false, true },
        { "no link", true, Value::dict({ { "url", "" }, { "isSystem", true } }), true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.signedIn)
            JarvoUser::resetWithUserInfo(Value::dict({ { "sid", "s-1" }, { "uid", "u-1" } }), 0);
        else
            JarvoUser::clearUserInfo();
        outside.clear();
        std::size_t before = nav->viewControllers().size();
        EXPECT_EQ(JVModule::routeService()->openRoute(JVSmartBasicModuleImpl::kBrowserRoute, c.params, JVRouteOrigin::App),
            c.taken);
        settle();
        EXPECT_EQ(nav->viewControllers().size(), before + (c.page ? 1 : 0));
        if (c.page) {
            ASSERT_NE(top(), nullptr);
            EXPECT_EQ(top()->url(), std::optional<std::string>(faq));
            nav->popViewControllerAnimated(false);
            settle();
        }
        // Compares the whole list, so a link opened in the app must not also go to the system, and
        // one sent there must go once.
        EXPECT_EQ(outside, c.system ? std::vector<std::string> { faq } : std::vector<std::string> {});
    }
    JarvoUser::clearUserInfo();
    UIApplication::setSharedApplication(previousApp);
}

} // namespace
