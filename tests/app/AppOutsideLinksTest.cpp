// Addresses the app is asked to open that are not its own: a web address
// opens in the app's web page as a page from outside (no script bridge),
// anything else is refused; and the beta invitation's "Join" against the
// local cloud opens the cloud's join page there.

#include <gtest/gtest.h>

#include "app/AppOutsideLinks.h"
#include "app/basic/JVSmartBasicModuleImpl.h"
#include "features/diagnostics/netdiag/beta/JVTestFlightImpl.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/foundation/NSBundle.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/webkit/WKWebView.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tests/support/AppResources.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VirtualDisplay.h"
#include "tools/cloud/CloudTestFlightCalls.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/web/JXWebViewController.h"

namespace {

// Joins a local cloud, the shipped bundle and a real web engine on a virtual display, with a
// navigation controller as the window's root so that opened pages can be counted on its stack.
class AppOutsideLinksTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so it is asked for here
        // before anything is built on top of it.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(testsupport::startVirtualDisplay()) << "Xvfb must be installed";
        // The engine keeps the data folders of the root it starts under for
        // the whole program: the program's, not this test's.
        ASSERT_TRUE(WKWebView::startEngine());
        previousRoot = ProcessInfo::processInfo()->dataRoot();
        ProcessInfo::processInfo()->setDataRoot((dir.path() / "root").string());
        JVSLKVOperator::createKVInstance();
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        JVCustomConfig::resetSharedInstance();
        JVModuleManager::resetFramework();
        // Registered after the framework reset, which would otherwise drop the route. Web
        // addresses then reach this module, which puts the page on the stack.
        JVModule::routeService()->registRoute(JVModuleRouteManager::kWebRoute, module);
        resources.emplace();
        UIScreen::mainScreen()->reset();
        UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
        UIScreen::mainScreen()->setScale(1);
        UIApplication::setSharedApplication(nullptr);
        // The opener is attached to the application found after the reset, the same one that
        // openThroughTheApp later asks.
        AppOutsideLinks::attach(UIApplication::sharedApplication());
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        nav = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        // An alert left open by a failed test is closed first, and settle lets its exit run while
        // the window still exists.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
        beta.reset();
        // Clears what the invitation remembers about being shown or cancelled, so that it does not
        // keep the dialog back in a later run.
        JVSLKVOperator::removeValueForKeys({ JVTestFlightImpl::kCountKey, JVTestFlightImpl::kTimeKey, JVTestFlightImpl::kCancelKey });
        // The window is missing when SetUp stopped early, and TearDown still runs then.
        if (window)
            window->setRootViewController(nullptr);
        nav.reset();
        window.reset();
        NSRunLoop::runUntilIdle();
        UIApplication::setSharedApplication(nullptr);
        UIScreen::mainScreen()->reset();
        resources.reset();
        JVModuleManager::resetFramework();
        NSBundle::setMainBundle(nullptr);
        JVCustomConfig::resetSharedInstance();
        ProcessInfo::processInfo()->setDataRoot(previousRoot);
        ApiCloudFixture::TearDown();
    }
    // Pushes and the alert's entrance and exit, on the test's clock.
    void settle()
    {
        // Four steps of 0.2 seconds make 0.8 in all. Pending work runs after each step, so
        // something that an animation's end starts gets time of its own.
        for (int i = 0; i < 4; ++i) {
            clock->advance(0.2);
            NSRunLoop::runUntilIdle();
        }
    }
    std::optional<bool> openThroughTheApp(const std::string& url)
    {
        // Stays empty when no answer comes within five seconds, so a test can tell a refusal,
        // which is false, from silence.
        std::optional<bool> opened;
        UIApplication::sharedApplication()->openURL(url, Value::dict(), [&](bool ok) { opened = ok; });
        NSRunLoop::runUntil([&] { return opened.has_value(); }, 5);
        settle();
        return opened;
    }
    std::shared_ptr<JXWebViewController> webPageOnTop()
    {
        // Gives null when the top controller is not a web page, which is how the tests see that
        // nothing was opened.
        return std::dynamic_pointer_cast<JXWebViewController>(nav->topViewController());
    }

    testsupport::TempDir dir;
    std::string previousRoot;
    std::shared_ptr<JVSmartBasicModuleImpl> module = std::make_shared<JVSmartBasicModuleImpl>();
    std::optional<testsupport::ScopedAppResources> resources;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> nav;
    std::shared_ptr<JVTestFlightImpl> beta;
};

} // namespace

TEST_F(AppOutsideLinksTest, WebAddressesOpenInTheAppsWebPageAndOthersAreRefused)
{
    struct Case {
        const char* url;
        bool opens;
    };
    // The accepted rows show that the scheme may be in capitals, and that a port, a query, a
    // fragment and a bracketed IPv6 host are fine. The refused ones cover other schemes, a missing
    // host with or without a port, a name before "@" (the host there is elsewhere.test), a space,
    // a line break and an empty string.
    const Case cases[] = {
        { "https://beta.kalvor.test/join/kalvorsmart", true },
        { "HTTP://help.kalvor.test:8443/faq?from=app#top", true },
        { "https://[::1]:8443/pages/help", true },
        { "mailto:support@kalvor.test", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "rtsp://camera.kalvor.test/live", false },
        { "https://", false },
        { "https://:8443/no-host", false },
        { "https://trusted.kalvor.test@elsewhere.test/", false },
        { "https://help.kalvor.test/a b", false },
        { "https://help.kalvor.test/\n", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::size_t before = nav->viewControllers().size();
        EXPECT_EQ(openThroughTheApp(c.url), std::optional<bool>(c.opens));
        if (!c.opens) {
            EXPECT_EQ(nav->viewControllers().size(), before) << "nothing opened";
            continue;
        }
        auto page = webPageOnTop();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url(), std::optional<std::string>(c.url));
        EXPECT_EQ(page->routeOrigin(), JVRouteOrigin::External) << "a page from outside gets no bridge";
        // Takes the page off again, so that the next row starts from the root controller alone.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(AppOutsideLinksTest, WithoutAnOpenerTheAddressIsRefused)
{
    // With the opener gone the completion must still run and say false, even for an address that
    // the test above opens.
    UIApplication::sharedApplication()->setURLOpener(nullptr);
    EXPECT_EQ(openThroughTheApp("https://beta.kalvor.test/join/kalvorsmart"), std::optional<bool>(false));
    EXPECT_FALSE(webPageOnTop());
}

TEST_F(AppOutsideLinksTest, TheBetaInvitationsJoinOpensTheCloudsJoinPage)
{
    auto config = JVCustomConfig::sharedInstance();
    ASSERT_TRUE(config);
    // Taken from the bundle itself, so the beta that the cloud offers is for the same app and
    // version that the app asks about.
    const std::string version = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
    const std::string joinPage = cloud->url("/pages/beta-join");
    cloud->testFlight().openBeta(config->appId(), version, joinPage);
    beta = std::make_shared<JVTestFlightImpl>();
    bool answered = false;
    // Both callbacks set the flag, so a failed request ends the wait at once instead of using up
    // the 30 seconds.
    beta->requestNeedShowTestFlightWithCallback([&](bool, const std::string&) { answered = true; },
        [&](const NSError& e) {
            ADD_FAILURE() << e.description();
            answered = true;
        });
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return answered; }, 30));
    // The dialog's button opens this address, so it is checked before the dialog is shown.
    ASSERT_EQ(beta->address(), joinPage);

    beta->showTestFlightDialog();
    settle();
    // The button is found by its localized text; if it is not there, the message prints the views
    // that are.
    ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized("jv_testflight_join"))) << UITestDriver::viewDump();
    settle();
    auto page = webPageOnTop();
    ASSERT_TRUE(page) << "the join page opens in the app";
    EXPECT_EQ(page->url(), std::optional<std::string>(joinPage));
    // The join page lies on the local cloud but was opened as an address, so it counts as a page
    // from outside as well.
    EXPECT_EQ(page->routeOrigin(), JVRouteOrigin::External);
}
