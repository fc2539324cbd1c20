/*
 * Answers two routes that end in a web page or the system browser. A browser request is decoded
 * first, then either handed to the system or sent back through the route service as a web request,
 * which openWebPage turns into a page. The origin travels with the request at each hop, because it
 * decides what the page may do.
 */
#include "app/basic/JVSmartBasicModuleImpl.h"

#include "app/basic/JVSmartBasicTask.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/session/JarvoUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/web/JXWebViewController.h"

JV_REGISTER_CLASS(JVSmartBasicModuleImpl);

// The launch task is referred to by class name alone, so this reference makes the linker keep its
// object file and the registration in it. The attribute keeps the compiler from dropping a
// function nobody calls.
[[gnu::used]] static void linkByName() { (void)std::make_shared<JVSmartBasicTask>(); }

std::optional<std::vector<std::string>> JVSmartBasicModuleImpl::registLaunchTasks()
{
    return std::vector<std::string> { JVSmartBasicTask::kClassName };
}

std::optional<std::vector<std::string>> JVSmartBasicModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kBrowserRoute, JVModuleRouteManager::kWebRoute };
}

std::optional<bool> JVSmartBasicModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    // Checked ahead of the sign-in test, so a web page can open while signed out.
    if (host == JVModuleRouteManager::kWebRoute)
        return openWebPage(params);
    if (host != kBrowserRoute || !JarvoUser::isLogin())
        return false;
    bool system = params["isSystem"].boolValue();
    // "a%20b" becomes "a b"; text that cannot be decoded counts as empty. The route then still
    // answers yes, though nothing opens.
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
    // The new parameters hold just the address, so the origin has to be passed on as an argument
    // of its own.
    if (auto routes = JVModule::routeService())
        routes->openRoute(JVModuleRouteManager::kWebRoute, Value::dict({ { JVModuleRouteManager::kWebURLKey, url } }),
            outside ? JVRouteOrigin::External : JVRouteOrigin::App);
    return true;
}

bool JVSmartBasicModuleImpl::openWebPage(const Value& params)
{
    std::string url = params[JVModuleRouteManager::kWebURLKey].stringValue();
    auto top = JV_TopViewController();
    // Unlike the browser route, an empty address answers no here, as does having no controller to
    // show the page from.
    if (url.empty() || !top)
        return false;
    auto page = JXWebViewController::initWithUrlString(url);
    // Only pages the app itself opened may call it.
    bool outside = params[JVModuleRouteManager::kRouteOriginKey].stringValue() != JVModuleRouteManager::kRouteOriginApp;
    // A request that carries no origin counts as outside.
    page->setRouteOrigin(outside ? JVRouteOrigin::External : JVRouteOrigin::App);
    if (params["title"].isString())
        page->setTitle(params["title"].stringValue());
    // Without a navigation stack to push onto, the page is presented inside a new one of its own.
    if (auto nav = top->navigationController())
        nav->pushViewController(page, true);
    else
        top->presentViewController(UINavigationController::initWithRootViewController(page), true, nullptr);
    return true;
}
