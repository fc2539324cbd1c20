/*
 * Connects the pairing pages to the rest of the app in three ways: protocol methods, selector
 * names and routes. The methods that open a page find the top screen's navigation controller, set
 * up the page and push it, returning false when there is nowhere to push. Other methods only pass
 * their arguments to a helper such as the discovery manager or the lead gate. Routes arrive at
 * handleRouteWithScheme, which applies its own checks and then ends in those same methods or in
 * JVActivatorRoutes.
 */
#include "features/pairing/JVActivatorModuleImpl.h"

#include <algorithm>

#include "features/pairing/JVActivatorRoutes.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/guide/JVActivatorLeadGate.h"
#include "features/pairing/discovery/JVActivatorSubDeviceRadarVC.h"
#include "features/pairing/discovery/JVNearbySearchEnvironment.h"
#include "foundation/runtime/JVSelectorTable.h"

#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/gateway/JVActivatorSubDeviceContext.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "features/home/JarvoSmartHomeUtil.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVActivatorProtocolImpl);
// Each string is the name by which callers reach the method without this header, so renaming the
// C++ method leaves them working while editing the string does not.
JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "startScanVCName:completion:", &JVActivatorProtocolImpl::startScanVCName);

JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "gotoSearchSubDeviceVC:", &JVActivatorProtocolImpl::gotoSearchSubDeviceVC);
JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "showUserGuideInVC:completion:", &JVActivatorProtocolImpl::showUserGuideInVC);
JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "goActivatorRootView:selectSection:", &JVActivatorProtocolImpl::goActivatorRootView);
JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "subDevicePrepareViewWithGatewayId:subProductId:",
    &JVActivatorProtocolImpl::subDevicePrepareViewWithGatewayId);
JV_REGISTER_SELECTOR(JVActivatorProtocolImpl, "gotoSubDeviceCategoriesWithGatewayId:",
    &JVActivatorProtocolImpl::gotoSubDeviceCategoriesWithGatewayId);

bool JVActivatorProtocolImpl::goActivatorRootView(const std::string& parentPid, long section)
{
    // Without a signed-in user nothing is opened, and the caller learns of it only through the
    // false result.
    if (!JarvoUser::isLogin())
        return false;
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    auto page = std::make_shared<JVActivatorRootViewController>();
    page->setParentPid(parentPid);
    page->selectSection(section);
    nav->pushViewController(page, true);
    return true;
}

void JVActivatorProtocolImpl::subDevicePrepareViewWithGatewayId(const std::string& gwId, const std::string& subProductId)
{
    // Only this temporary owns the context here, so work that outlasts the call must hold its own
    // reference to it. The same goes for openCategories below.
    std::make_shared<JVActivatorSubDeviceContext>()->prepareSubDevice(gwId, subProductId);
}

void JVActivatorProtocolImpl::gotoSubDeviceCategoriesWithGatewayId(const std::string& gwId)
{
    std::make_shared<JVActivatorSubDeviceContext>()->openCategories(gwId, false);
}

void JVActivatorProtocolImpl::showUserGuideInVC(const std::string& vcName, std::function<void(bool shown)> completion)
{
    JVActivatorLeadGate::offer(vcName, std::move(completion));
}

bool JVActivatorProtocolImpl::gotoSearchSubDeviceVC(const std::string& gwDevId)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // An empty id is refused before a page is made, as the radar needs a gateway to work for.
    // Sign-in is not checked here, unlike in the methods that open the root page.
    if (!nav || gwDevId.empty())
        return false;
    auto page = std::make_shared<JVActivatorSubDeviceRadarVC>();
    page->setGwDevId(gwDevId);
    nav->pushViewController(page, true);
    return true;
}

void JVActivatorProtocolImpl::startScanVCName(const std::string& vcName, std::function<void()> completion)
{
    JVADiscoveryManager::sharedInstance()->startScanVCName(vcName, std::move(completion));
}
JV_REGISTER_CLASS(JVActivatorModuleImpl);

bool JVActivatorProtocolImpl::gotoCategoryViewController()
{
    if (!JarvoUser::isLogin())
        return false;
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    // Pushes the root page with its defaults; goActivatorRootView is the variant that presets a
    // parent and a section.
    nav->pushViewController(std::make_shared<JVActivatorRootViewController>(), true);
    return true;
}

// Only builds the page and hands it over: the caller decides where to show it, and no sign-in or
// navigation check is made.
std::shared_ptr<UIViewController> JVActivatorProtocolImpl::manualActivatorViewController(const std::string& parentPid)
{
    auto page = std::make_shared<JVActivatorManualViewController>();
    page->setParentPid(parentPid);
    page->setBottomOffset(JV_NaviBarHeight());
    return page;
}

std::optional<std::vector<JVModuleServiceInfo>> JVActivatorModuleImpl::registModuleServices()
{
    // Installed before the service entry is returned, so the nearby search has its environment by
    // the time the registry can hand the service out.
    JVNearbySearchEnvironment::install();
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVActivatorProtocol::kProtocolName, JVActivatorProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVActivatorModuleImpl::registModuleRoutes()
{
    // These names and the branches of handleRouteWithScheme must be kept in step: a name added
    // here without a branch there is answered with false.
    return std::vector<std::string> { kCategoryRoute, JVActivatorRoutes::kDeviceNetConn, JVActivatorRoutes::kBindNB,
        JVActivatorRoutes::kCaptureDevice, kSubDeviceSearchRoute };
}

// Tries JVActivatorRoutes first, then the sub-device search, then the category page. An unknown
// host gets false; nullopt is not used.
std::optional<bool> JVActivatorModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (JVActivatorRoutes::handles(host))
        return JVActivatorRoutes::open(host, params);
    if (host == kSubDeviceSearchRoute) {
        // The radar opens the gateway to new devices at once: only the
        // app's own pages may ask, for a gateway of the current home.
        if (params[JVModuleRouteManager::kRouteOriginKey].stringValue() != JVModuleRouteManager::kRouteOriginApp)
            return false;
        std::string gwId = params["gwId"].stringValue();
        auto devices = JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(
            JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId());
        // The empty id is rejected first, so it cannot match a record whose own id is empty, and
        // null entries are passed over. With devices "a1" and "b2" at home, "b2" goes on and "c3"
        // is refused.
        if (gwId.empty() || std::none_of(devices.begin(), devices.end(), [&](const auto& d) { return d && d->devId() == gwId; }))
            return false;
        // Only a home's administrators pair; a member is told so.
        if (!JarvoSmartHomeUtil::homeAdminValidation())
            return true;
        // gotoSearchSubDeviceVC is declared on the implementation and not as an override, so a
        // lookup by protocol would not offer it. A temporary object will do, because the method
        // uses no members.
        return JVActivatorProtocolImpl().gotoSearchSubDeviceVC(gwId);
    }
    if (host != kCategoryRoute)
        return false;
    // Goes through the registered service, whose method also checks sign-in; if no service is
    // found the route returns false.
    auto service = JVModule::serviceOfProtocol<JVActivatorProtocol>();
    return service && service->gotoCategoryViewController();
}
