#pragma once
// JVModuleRouteManager: opens screens by route. A route names its target by
// host ("messageCenter", "jarvoSmart://messageCenter?title=News"); modules
// bind hosts at load, and deep links, pushes and in-app navigation all end
// in openRoute().
//
//   auto routes = JVModule::routeService();
//   routes->openRoute("jarvoSmart://deviceDetail?devId=42", Value::dict({{"animated", true}}));
//   routes->openRoute(url, {}, JVRouteOrigin::External);  // a deep link
//
// Opening a route asks the application module's veto, sends http and https
// addresses to the web route "jarvoweb" with "url" set to the whole address
// as given, and otherwise calls the handler of the module bound to the host
// (case-insensitively) with the query parameters and the caller's
// parameters merged (the caller's win). Every handler also receives
// kRouteOriginKey: "external" when the route, or any source of it, came
// from outside the app, else "app"; neither a query nor a caller can turn
// "external" back into "app". The web container trusts only "app" pages
// with its script bridge.
//
// Hosts are held with a weak link to their module: a module that goes away
// drops out by itself.
//
// Thread-safety: the table is locked; handlers run on the calling thread
// (the main thread, since they show screens) with no lock held.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/helpers/NSDataJVUtil.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVModuleRouteManager : public NSObject, public JVModuleRouteBlueprint {
    JV_CLASS(JVModuleRouteManager, NSObject)
public:
    static constexpr const char* kWebRoute = "jarvoweb";
    static constexpr const char* kWebURLKey = "url";
    static constexpr const char* kRouteOriginKey = "jv_routeOrigin";
    static constexpr const char* kRouteOriginApp = "app";
    static constexpr const char* kRouteOriginExternal = "external";

    static std::shared_ptr<JVModuleRouteManager> oneInstance();
    static void resetSharedInstance();

    void registRoute(const std::string& route, const std::shared_ptr<NSObject>& module) override;
    void unregistRoute(const std::string& route) override;
    std::shared_ptr<NSObject> moduleOfRoute(const std::string& route) const override;
    bool canOpenRoute(const std::string& route) const override;
    bool openRoute(const std::string& route, const Value& params, JVRouteOrigin origin = JVRouteOrigin::App) override;
    bool openRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host, const std::string& path,
        const Value& queryParams, const Value& params, JVRouteOrigin origin = JVRouteOrigin::App);

    static Value dictionaryFromQuery(const Value& query);
    static Value dictionaryFromQuery_usingEncoding(const Value& query, NSStringEncoding encoding);

private:
    static std::optional<std::string> hostKeyOfRoute(const std::string& route);

    mutable std::mutex m_lock;
    std::map<std::string, std::weak_ptr<NSObject>, std::less<>> m_routeMapping;
};
