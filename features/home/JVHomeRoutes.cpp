/*
 * Answers two module routes: the family dashboard, pushed onto the current navigation stack, and
 * the device sorting page, presented modally. The handler compares the host with the same two
 * constants that it registers, so a new route must be added in both places. Sorting needs a usable
 * home id, and a call from outside the app also needs a sufficient role in that home.
 */
#include "features/home/JVHomeRoutes.h"

#include "features/home/dashboard/JVFamilyDashboardViewController.h"
#include "features/home/sort/JVFamilyDevicesSortViewController.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVHomeRoutes);

namespace {

bool fromOutside(const Value& params)
{
    // Only the app's own origin value counts as inside; a route with any other value is treated as
    // coming from outside.
    return params[JVModuleRouteManager::kRouteOriginKey].stringValue() != JVModuleRouteManager::kRouteOriginApp;
}

} // namespace

// Gives 0 for whatever cannot be read as an id, and callers take 0 as no home. Booleans are
// excluded explicitly so that true does not become home 1.
std::int64_t JVHomeRoutes::homeIdOf(const Value& v)
{
    if (v.isNumber() && !v.isBool())
        return v.intValue();
    if (!v.isString())
        return 0;
    const std::string& text = v.stringValue();
    // Only digits pass, so "-5" and "12a" give 0. The limit of 18 digits keeps std::stoll within
    // 64 bits, as its largest input is then just under 10 to the 18th, and it cannot throw.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18)
        return 0;
    return std::stoll(text);
}

std::shared_ptr<JVHomeRoutes> JVHomeRoutes::handler()
{
    // The shared pointer is allocated once and never deleted, so the handler outlives the
    // destruction of other statics at exit.
    static auto& instance = *new auto(std::make_shared<JVHomeRoutes>());
    return instance;
}

std::string JVHomeRoutes::browserRoute(const std::string& url) { return "browser?url=" + jv_urlEncode(url); }

std::optional<std::vector<std::string>> JVHomeRoutes::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD, JV_URL_FAMILY_FAMILY_DEVICES };
}

std::optional<bool> JVHomeRoutes::handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
    const std::string&, const Value& params)
{
    if (host == JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD)
        return openFamilyDashboard();
    if (host == JV_URL_FAMILY_FAMILY_DEVICES) {
        std::int64_t homeId = JVHomeRoutes::homeIdOf(params["homeId"]);
        if (homeId == 0)
            return false;
        // Outside calls must name a home with a loaded model and a role of at least 1; otherwise
        // the user is told to contact the manager and no page opens.
        if (fromOutside(params)) {
            auto home = JarvoSmartHome::homeWithHomeId(homeId)->homeModel();
            if (!home || home->role() < 1) {
                JVAlertView::simpleAlertWithTitle(jv_localized("jv_member_not_operate"), jv_localized("jv_contact_manager"),
                    jv_localized("got_it"));
                return false;
            }
        }
        return handleSortFamilyDevices(params);
    }
    // No value, as opposed to false, marks a host that is neither of the two.
    return std::nullopt;
}

// Opens nothing unless the user is logged in and the top controller sits in a navigation stack.
bool JVHomeRoutes::openFamilyDashboard()
{
    if (!JarvoSmartUser::sharedInstance()->isLogin())
        return false;
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    nav->pushViewController(std::make_shared<JVFamilyDashboardViewController>(), true);
    return true;
}

bool JVHomeRoutes::handleSortFamilyDevices(const Value& params)
{
    std::int64_t homeId = JVHomeRoutes::homeIdOf(params["homeId"]);
    if (homeId == 0)
        return false;
    auto page = std::make_shared<JVFamilyDevicesSortViewController>();
    // The page gets its home before it is presented, within a navigation controller of its own.
    page->setHomeId(homeId);
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true, nullptr);
    return false;
}
