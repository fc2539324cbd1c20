#pragma once
// The home module: puts the home tab (the home screen in a navigation
// controller) into the tab bar, answers the home routes and clears the
// stored current home and the folded tiles at logout.
//
//   "jv_family_dashboard"   the sensor dashboard page (signed in only)
//   "devList", "jumpHome"   select the home tab
//   "family_devices"        the device order page, for {"homeId"}
//   "jv_home_switcher"      the drop-down of the account's homes
//
// The dashboard and order pages are the home module's own (JVHomeRoutes,
// which checks the administrator role of a request from outside); a page
// factory replaces them. The module also connects the home tab to the tile
// actions and the no-home screen (JVHomeTabWiring).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/JVModuleTabRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class UIViewController;

inline constexpr const char* JV_URL_SMARTHOUSE_JV_FAMILY_DASHBOARD = "jv_family_dashboard";
inline constexpr const char* JV_URL_SMARTHOUSE_DEVLIST = "devList";
inline constexpr const char* JV_URL_SMARTHOUSE_JUMPHOME = "jumpHome";
inline constexpr const char* JV_URL_FAMILY_FAMILY_DEVICES = "family_devices";

class JVSmartHouseImpl : public NSObject,
                         public JVModuleTabRegisterProtocol,
                         public JVModuleRouteRegisterProtocol,
                         public JVModuleNotifyRegisterProtocol,
                         public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSmartHouseImpl, NSObject)
public:
    // A page the routes open: the dashboard, or the order page for a home.
    using DashboardFactory = std::function<std::shared_ptr<UIViewController>()>;
    using SortPageFactory = std::function<std::shared_ptr<UIViewController>(std::int64_t homeId)>;
    static void setDashboardFactory(DashboardFactory factory);
    static void setSortPageFactory(SortPageFactory factory);

    JVSmartHouseImpl();

    std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> registModuleTabItems() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;
    // JVSmartHouseIndexProtocol, for the modules that need the home screen.
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    void userDidLogOut();
    void userDidForcedLogOut() { userDidLogOut(); }
    void handleSortFamilyDevices(const Value& params);

private:
    // The home screen, or in store review a new panel of the review's kind.
    static std::shared_ptr<UIViewController> tabRootViewController();
};
