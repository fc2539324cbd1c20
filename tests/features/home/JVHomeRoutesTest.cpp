// The home routes through the route service: the sort page from inside the
// app and from outside (administrators only), bad home ids, the dashboard
// route while signed out, and the web page route's encoded address.
#include <gtest/gtest.h>

#include "features/home/JVHomeRoutes.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "features/home/sort/JVFamilyDevicesSortViewController.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Opens home routes by name through the shared route manager and then looks at which page the
// navigation controller presented, or which alert text is on screen. Set-up fills the shared home
// cache with home 7 (role 2) and home 8 (role 0), registers the home handler under the names it
// reports itself, and puts a navigation controller in the window. Cache and manager outlive a
// test, so tear-down unregisters the same names and resets the cache. The address encoding test
// uses none of this and works on plain strings.
struct HomeRoutesTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        auto cache = JVHomeCacheService::sharedInstance();
        cache->reset();
        cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 7 }, { "name", "Mine" }, { "role", 2 } })),
            JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 8 }, { "name", "Theirs" }, { "role", 0 } })) });
        // The cache's pending work is finished before a route is opened, so the administrator
        // check meets homes 7 and 8 and not a half-filled list.
        cache->drain();
        routes = JVModuleRouteManager::oneInstance();
        auto names = JVHomeRoutes::handler()->registModuleRoutes().value();
        for (const auto& name : names)
            routes->registRoute(name, JVHomeRoutes::handler());
        root = std::make_shared<UIViewController>();
        nav = JVNavigationController::initWithRootViewController(root);
        window->setRootViewController(nav);
        settle();
    }
    void TearDown() override
    {
        auto names = JVHomeRoutes::handler()->registModuleRoutes().value();
        for (const auto& name : names)
            routes->unregistRoute(name);
        JVHomeCacheService::sharedInstance()->reset();
        AlertTest::TearDown();
    }
    // The sort page comes up inside a navigation controller of its own, so the lookup unwraps that
    // first and then casts its first page. 0 means that no sort page is presented, which is why
    // the refused and invalid cases expect 0.
    std::int64_t presentedHome()
    {
        auto n = std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController());
        auto page = n ? std::dynamic_pointer_cast<JVFamilyDevicesSortViewController>(n->viewControllers().front()) : nullptr;
        return page ? page->homeId() : 0;
    }
    std::shared_ptr<JVModuleRouteManager> routes;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<JVNavigationController> nav;
};

TEST_F(HomeRoutesTest, TheSortPageOpensForAHomeIdAndFromOutsideOnlyForItsAdministrators)
{
    struct Case {
        const char* name;
        Value homeId;
        JVRouteOrigin origin;
        std::int64_t presented;
        bool refused;
    };
    // The id arrives as text in some rows and as a number in others, and both must work. Home 8
    // shows the effect of the origin alone: refused from outside, opened from the app. "7; drop"
    // must not be read as 7 by taking its leading digit.
    const Case cases[] {
        { "an administrator's link", Value("7"), JVRouteOrigin::External, 7, false },
        { "a member's link", Value(8), JVRouteOrigin::External, 0, true },
        { "an unknown home's link", Value(9), JVRouteOrigin::External, 0, true },
        { "the app for a member's home", Value(8), JVRouteOrigin::App, 8, false },
        { "home 0", Value(0), JVRouteOrigin::App, 0, false },
        { "no home", Value(), JVRouteOrigin::App, 0, false },
        { "not a number", Value("7; drop"), JVRouteOrigin::App, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A nil id leaves the key out altogether, so "no home" tests a missing parameter and not a
        // null one.
        Value params = c.homeId.isNil() ? Value::dict() : Value::dict({ { "homeId", c.homeId } });
        // False is expected even in the rows where the page opens, so the answer can't tell
        // success from refusal. The presented page and the alert text do that.
        EXPECT_FALSE(routes->openRoute("family_devices", params, c.origin)) << "the route answers false";
        settle();
        EXPECT_EQ(presentedHome(), c.presented);
        EXPECT_EQ(UITestDriver::findViewWithText("Only administrators can do this") != nullptr, c.refused);
        // The page and the alert of one row must be gone before the next. Otherwise home 7's page
        // would still be presented when the second row expects 0.
        if (auto shown = nav->presentedViewController())
            shown->dismissViewControllerAnimated(false);
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

// Answers "jumpHome" by counting it.
class JumpHomeRecorder : public NSObject, public JVModuleRouteRegisterProtocol {
public:
    std::optional<std::vector<std::string>> registModuleRoutes() override { return std::vector<std::string> { "jumpHome" }; }
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>&, const std::string& host, const std::string&,
        const Value&) override
    {
        // The comparison adds 1 for a match and 0 for another host.
        opened += host == "jumpHome";
        return true;
    }
    int opened { 0 };
};

TEST_F(HomeRoutesTest, OnlyAnAdministratorPassesTheHomeCheckAndAMemberIsToldWhy)
{
    auto jump = std::make_shared<JumpHomeRecorder>();
    routes->registRoute("jumpHome", jump);
    struct Case {
        const char* name;
        std::shared_ptr<JarvoSmartHomeModel> home;
        bool passes, refusalShown;
        int jumps;
    };
    // The models are handed in directly, so the check is tested on their own fields. Roles 1 and 2
    // pass when the admin flag is set. A null home also fails, but without an alert: it opens
    // "jumpHome" once instead.
    const Case cases[] {
        { "an administrator", JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 7 }, { "admin", true }, { "role", 1 } })), true, false, 0 },
        { "the owner", JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 7 }, { "admin", true }, { "role", 2 } })), true, false, 0 },
        { "a member", JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 8 }, { "admin", false }, { "role", 0 } })), false, true, 0 },
        { "no home", nullptr, false, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        jump->opened = 0;
        EXPECT_EQ(JarvoSmartHomeUtil::homeAdminValidation(c.home), c.passes);
        settle();
        EXPECT_EQ(UITestDriver::findViewWithText("Only administrators can do this") != nullptr, c.refusalShown);
        EXPECT_EQ(UITestDriver::findViewWithText("Please ask an administrator of the home.") != nullptr, c.refusalShown);
        EXPECT_EQ(jump->opened, c.jumps) << "only without a home does it go to the home tab";
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    // The manager is shared, so the recorder would stay registered for later tests if it were left
    // in place.
    routes->unregistRoute("jumpHome");
}

TEST_F(HomeRoutesTest, TheDashboardRoutePushesNothingWhileSignedOut)
{
    JarvoUser::clearUserInfo();
    EXPECT_FALSE(routes->openRoute("jv_family_dashboard", Value::dict()));
    settle();
    // One controller on the stack is the root from set-up, so nothing was pushed.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST(JVHomeRoutes, TheWebRouteCarriesTheWholeAddressEncoded)
{
    for (const std::string url : { "https://help.local/a?b=1&c=d", "https://x.local/p#frag", "https://x.local/a b" }) {
        std::string route = JVHomeRoutes::browserRoute(url);
        ASSERT_TRUE(route.starts_with("browser?url="));
        // 12 is the length of "browser?url=": seven letters, the question mark, three letters and
        // the equals sign.
        std::string encoded = route.substr(12);
        // A raw separator would cut the address short or split it. In the first address an
        // unencoded & would turn "c=d" into a second parameter of the route.
        EXPECT_EQ(encoded.find_first_of("?&#= /:"), std::string::npos) << encoded;
        EXPECT_EQ(jvtext::percentDecode(encoded), url);
    }
}

} // namespace
