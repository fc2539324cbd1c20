/*
 * Builds the home tab from the skin's configuration, opens pages for the home routes and drops
 * stored home state at logout. The constructor binds the default skin and installs the tab's
 * hooks, so both are in place before an instance is asked for its tab item. Two replaceable page
 * factories are shared by the setters and the route code under one lock. Route code copies a
 * factory under that lock and calls the copy after releasing it.
 */
#include "features/home/skin/JVSHUIBinder.h"
#include "features/home/tab/JVSmartHouseImpl.h"

#include <any>
#include <mutex>

#include "features/home/JVHomeRoutes.h"
#include "features/home/JVSmartHouseIndexProtocolImpl.h"
#include "features/home/JVJXHomeDeviceTempDataUtil.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/skeleton/JVTSUISkinManager.h"
#include "features/home/skin/JVSmartHouseDefaultUISkinImpl.h"
#include "features/home/switcher/JVHomeDataManager.h"
#include "features/home/tab/JVHomeIndexViewController.h"
#include "features/home/tab/JVHomeTabWiring.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "modulekit/services/JVAppleReviewProtocol.h"
#include "platform/uikit/graphics/UIImage.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartHouseImpl);
// These two selectors match the names that registRespondsNotifies() returns; keep both lists in
// step when adding a notification.
JV_REGISTER_SELECTOR(JVSmartHouseImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut, &JVSmartHouseImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVSmartHouseImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVSmartHouseImpl::userDidForcedLogOut);

namespace {

// Guards both factories. It is not recursive, so a factory must not run while it is held: one that
// called a setter would deadlock.
std::mutex g_pageLock;
JVSmartHouseImpl::DashboardFactory g_dashboardFactory;
JVSmartHouseImpl::SortPageFactory g_sortPageFactory;

// Gives an empty string for a missing key and for a value of another type, since the pointer form
// of any_cast returns null instead of throwing. The type must match exactly: a stored const char*
// is ignored, while a std::string is used.
std::string skinText(const std::map<std::string, std::any>& configs, const char* key)
{
    auto it = configs.find(key);
    if (it == configs.end())
        return "";
    const auto* text = std::any_cast<std::string>(&it->second);
    return text ? *text : "";
}

} // namespace

// An empty factory gives the route back to the module's own page.
void JVSmartHouseImpl::setDashboardFactory(DashboardFactory factory)
{
    std::lock_guard lock(g_pageLock);
    g_dashboardFactory = std::move(factory);
}

void JVSmartHouseImpl::setSortPageFactory(SortPageFactory factory)
{
    std::lock_guard lock(g_pageLock);
    g_sortPageFactory = std::move(factory);
}

JVSmartHouseImpl::JVSmartHouseImpl()
{
    // The default skin binds with the module, before any home view is made.
    JVSmartHouseDefaultUISkinImpl::bindDefaultSkin();
    JVHomeTabWiring::install();
}

// The skin can replace the whole tab item through a builder. If the builder is absent, empty or
// returns null, the default item below is built, and there the skin can still override the title
// and each image separately. An empty text counts as not set.
std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> JVSmartHouseImpl::registModuleTabItems()
{
    auto configs = JVTSUISkinManager::sharedInstance()->skinUIConfigs();
    if (auto it = configs.find(JVSHUIConfigContentTabBarAttributesBuilderKey); it != configs.end()) {
        if (const auto* builder = std::any_cast<JVSHTabBarAttributesBuilder>(&it->second); builder && *builder)
            if (auto item = (*builder)())
                return std::vector { item };
    }
    auto item = std::make_shared<JVTabItemAttribute>();
    item->setViewController(JVNavigationController::initWithRootViewController(tabRootViewController()));
    item->setAccessibilityIdentifier("tab_home");
    std::string title = skinText(configs, JVSHUIConfigContentTabBarTitleKey);
    item->setItemTitle(title.empty() ? jv_localized("jv_home_nav_family") : title);
    std::string normal = skinText(configs, JVSHUIConfigContentTabBarNormalImageKey);
    auto normalImage = UIImage::imageNamed(normal.empty() ? "jv_tabbar_house_normal" : normal);
    // AlwaysOriginal keeps the image's own colours where the tab bar would otherwise tint it. The
    // image is checked first because imageNamed gives null for a name it cannot find.
    item->setNormalImage(normalImage ? normalImage->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr);
    std::string selected = skinText(configs, JVSHUIConfigContentTabBarSelectedImageKey);
    item->setSelectedImage(UIImage::imageNamed(selected.empty() ? "jv_tabbar_house_select" : selected));
    return std::vector { item };
}

std::shared_ptr<UIViewController> JVSmartHouseImpl::tabRootViewController()
{
    // In store review the tab shows a panel of the review's own kind, made
    // afresh: the review service's one panel may be shown elsewhere.
    std::string name = JVHomeIndexViewController::kClassName;
    if (auto review = JVModule::serviceOfProtocol<JVAppleReviewProtocol>(); review && review->inAppleReviewMode())
        if (auto panel = review->singlePanelViewController())
            name = panel->className();
    // The review's panel contributed only its class name; the instance comes from the registry. A
    // name the registry cannot turn into a view controller ends in the home screen below.
    if (auto root = ClassRegistry::shared().createAs<UIViewController>(name))
        return root;
    return std::make_shared<JVHomeIndexViewController>();
}

// Each host listed here has its branch in handleRouteWithScheme; a new route needs both.
std::optional<std::vector<std::string>> JVSmartHouseImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD, JV_URL_SMARTHOUSE_DEVLIST,
        JV_URL_SMARTHOUSE_JUMPHOME, JV_URL_FAMILY_FAMILY_DEVICES, JVHomeIndexViewController::kHomeSwitcherRoute };
}

// True means the switcher was asked to show or the dashboard was pushed, unless JVHomeRoutes gave
// the answer. The tab routes and the factory's order page return false even after acting, so false
// alone does not tell a caller that nothing happened.
std::optional<bool> JVSmartHouseImpl::handleRouteWithScheme(const std::optional<std::string>& scheme,
    const std::string& host, const std::string& path, const Value& params)
{
    if (host == JVHomeIndexViewController::kHomeSwitcherRoute) {
        if (!JarvoSmartUser::sharedInstance()->isLogin())
            return false;
        JVHomeDataManager::sharedInstance()->showHomeManageView();
        return true;
    }
    // Only the factory belonging to the requested host counts: with just a sort page factory set,
    // "family_devices" is replaced while "jv_family_dashboard" still goes to JVHomeRoutes. Other
    // hosts leave this false. The answer may be outdated once the lock is released, so the later
    // branches copy the factory again and check the copy.
    bool replaced = false;
    {
        std::lock_guard lock(g_pageLock);
        replaced = host == JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD ? bool(g_dashboardFactory)
                                                                 : host == JV_URL_FAMILY_FAMILY_DEVICES && g_sortPageFactory;
    }
    // The module's own pages, with the administrator check of a request
    // from outside, unless a factory replaces them.
    if (!replaced && (host == JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD || host == JV_URL_FAMILY_FAMILY_DEVICES))
        return JVHomeRoutes::handler()->handleRouteWithScheme(scheme, host, path, params);
    if (host == JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD) {
        if (!JarvoSmartUser::sharedInstance()->isLogin())
            return false;
        DashboardFactory factory;
        {
            std::lock_guard lock(g_pageLock);
            factory = g_dashboardFactory;
        }
        auto page = factory ? factory() : nullptr;
        auto top = JV_TopViewController();
        auto nav = top ? top->navigationController() : nullptr;
        // The dashboard is pushed, so it needs a navigation controller around the top view
        // controller; without one the new page is dropped and the route reports false.
        if (!page || !nav)
            return false;
        nav->pushViewController(page, true);
        return true;
    }
    if (host == JV_URL_SMARTHOUSE_DEVLIST || host == JV_URL_SMARTHOUSE_JUMPHOME) {
        if (auto tabs = JVModule::tabService())
            tabs->showTabWithModule(kClassName);
        return false;
    }
    if (host == JV_URL_FAMILY_FAMILY_DEVICES)
        handleSortFamilyDevices(params);
    return false;
}

// Reached from the route only when a sort page factory was set, since otherwise JVHomeRoutes has
// already answered. A home id of 0 counts as no home and opens nothing.
void JVSmartHouseImpl::handleSortFamilyDevices(const Value& params)
{
    std::int64_t homeId = JVHomeRoutes::homeIdOf(params["homeId"]);
    if (homeId == 0)
        return;
    SortPageFactory factory;
    {
        std::lock_guard lock(g_pageLock);
        factory = g_sortPageFactory;
    }
    auto page = factory ? factory(homeId) : nullptr;
    auto top = JV_TopViewController();
    if (!page || !top)
        return;
    // Presented in a navigation controller of its own, so unlike the dashboard it does not depend
    // on the top view controller having one.
    top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}

std::optional<std::vector<JVModuleServiceInfo>> JVSmartHouseImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVSmartHouseIndexProtocol, JVSmartHouseIndexProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVSmartHouseImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

// Both kinds of logout end here, the forced one through its forwarder in the header. Without this,
// the next account to sign in could start with the previous one's current home and folded tiles.
void JVSmartHouseImpl::userDidLogOut()
{
    JVSmartHouseHomeBiz::clearCacheHome();
    JVJXHomeDeviceTempDataUtil::sharedInstance()->removeAllStatus();
}
