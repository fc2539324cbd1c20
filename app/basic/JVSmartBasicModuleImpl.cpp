#include "app/basic/JVSmartBasicModuleImpl.h"

#include "app/basic/JVSmartBasicTask.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JVSmartBasicModuleImpl);

[[gnu::used]] static void linkByName() { (void)std::make_shared<JVSmartBasicTask>(); }

std::optional<std::vector<std::string>> JVSmartBasicModuleImpl::registLaunchTasks()
{
    return std::vector<std::string> { JVSmartBasicTask::kClassName };
}

std::optional<std::vector<std::string>> JVSmartBasicModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kBrowserRoute };
}

std::optional<bool> JVSmartBasicModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host != kBrowserRoute || !JarvoUser::isLogin())
        return false;
    bool system = params["isSystem"].boolValue();
    std::string url = jv_urlDecode(params["url"].stringValue()).value_or("");
    if (url.empty())
        return true;
    if (system) {
        if (auto app = UIApplication::sharedApplication())
            app->openURL(url);
        return true;
    }
    // The page opens in the web container, keeping the route's origin.
    bool outside = params[JVModuleRouteManager::kRouteOriginKey].stringValue() == JVModuleRouteManager::kRouteOriginExternal;
    if (auto routes = JVModule::routeService())
        routes->openRoute(JVModuleRouteManager::kWebRoute, Value::dict({ { JVModuleRouteManager::kWebURLKey, url } }),
            outside ? JVRouteOrigin::External : JVRouteOrigin::App);
    return true;
}
