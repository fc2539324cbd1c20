#pragma once
// The home module's routes that stand beside the home tab: the sensor
// dashboard page ("jv_family_dashboard") and the device sort page
// ("family_devices" with "homeId"), and the in-app web page route built
// from an address. The home module registers this handler for the routes
// it lists.
//
//   JVModule::routeService()->registRoute("family_devices", JVHomeRoutes::handler());
//   JVHomeRoutes::browserRoute("https://help.local/a?b=1")   // "browser?url=https%3A%2F%2F..."
//
// "family_devices" changes the home's order, so a request from outside the
// app (a deep link, a push) opens the page only for an administrator of
// that home, who is told why not otherwise. Inside the app the caller has
// checked already.
//
// Thread-safety: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

class JVHomeRoutes : public NSObject, public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVHomeRoutes, NSObject)
public:
    static constexpr const char* JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD = "jv_family_dashboard";
    static constexpr const char* JV_URL_FAMILY_FAMILY_DEVICES = "family_devices";

    static std::shared_ptr<JVHomeRoutes> handler();
    // The route of the in-app web page for an address; the address is
    // percent-encoded whole, so its own query stays its own.
    static std::string browserRoute(const std::string& url);
    // A home id given as a number or as a text of digits only; else 0.
    static std::int64_t homeIdOf(const Value& value);

    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    // What the routes do; true when the dashboard page was pushed.
    static bool openFamilyDashboard();
    // Presents the sort page for a home id above 0; false always, as the
    // route answers.
    static bool handleSortFamilyDevices(const Value& params);
};
