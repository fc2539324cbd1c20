#include "features/panel/web/JVHybridContainerImpl.h"


#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridUtil.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleRouteManager.h"
#include "modulekit/JVRouteURL.h"
#include "uikit/web/JXBaseWebViewController.h"

JV_REGISTER_CLASS(JVHybridContainerImpl);
JV_REGISTER_SELECTOR(JVHybridContainerImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVHybridContainerImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVHybridContainerImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVHybridContainerImpl::userDidAutoLoginSuccess);
JV_REGISTER_SELECTOR(JVHybridContainerImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVHybridContainerImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVHybridContainerImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVHybridContainerImpl::userDidForcedLogOut);

JVHybridContainerImpl::JVHybridContainerImpl()
{
    JXBaseWebViewController::setRemotePageTrust(
        [](const std::string& pageURL) { return JVHybridDomainRulesManager::pageIsTrusted(pageURL); });
}

std::optional<std::vector<JVModuleServiceInfo>> JVHybridContainerImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVHybridContainerProtocol::kProtocolName, kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVHybridContainerImpl::registModuleRoutes()
{
    return std::vector<std::string> { kWebRoute };
}

std::optional<std::vector<std::string>> JVHybridContainerImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess, JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

std::optional<std::string> JVHybridContainerImpl::pageURLForRoute(const Value& params)
{
    if (!params["url"].isString())
        return std::nullopt;
    std::string url = params["url"].stringValue();
    std::string suffix;
    const std::pair<const char*, const char*> keys[] = {
        { "_jv_navTitle", "_jv_navTitle=" },
        { "_jv_hideNav", "&_jv_hideNav=" },
        { "_jv_navColor", "&_jv_navColor=" },
    };
    for (const auto& [key, format] : keys)
        if (!params[key].isNilOrNull())
            suffix += format + jv_urlEncode(params[key].stringValue());
    auto parsed = JVRouteURL::URLWithString(url);
    bool hasQuery = parsed && parsed->query() && !parsed->query()->empty();
    return url + (hasQuery ? "&" : "?") + suffix;
}

std::optional<bool> JVHybridContainerImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host != kWebRoute)
        return false;
    auto url = pageURLForRoute(params);
    if (!url)
        return false;
    bool fromApp = params[JVModuleRouteManager::kRouteOriginKey].stringValue() == JVModuleRouteManager::kRouteOriginApp;
    JVHybridContainerVC::pushHybridVCWithUrl(*url, fromApp ? JVRouteOrigin::App : JVRouteOrigin::External);
    return true;
}

void JVHybridContainerImpl::updateWhiteList() { JVHybridDomainRulesManager::sharedInstance()->updateDomainRules(); }

std::shared_ptr<UIViewController> JVHybridContainerImpl::hybridVCWithUrl(const std::string& url)
{
    return JVHybridContainerVC::hybridVCWithUrl(url, JVRouteOrigin::App);
}

void JVHybridContainerImpl::userDidLoginSuccess() { JVHybridUtil::forceRefreshUserToken(); }
void JVHybridContainerImpl::userDidAutoLoginSuccess() { JVHybridUtil::forceRefreshUserToken(); }
void JVHybridContainerImpl::userDidLogOut()
{
    JVHybridUtil::forceRefreshUserToken();
    JVHybridUtil::removeTrustedCookies();
}

void JVHybridContainerImpl::userDidForcedLogOut()
{
    JVHybridUtil::forceRefreshUserToken();
    JVHybridUtil::removeTrustedCookies();
}
