#pragma once
// JVHybridContainerImpl: the web container's module. It serves
// JVHybridContainerProtocol, drops and refetches the web token at every
// sign-in and sign-out (removing the trusted hosts' cookies at sign-out),
// lends its domain rules to the plain web screens (JXBaseWebViewController's
// remote page trust), and handles the route "jarvoweb":
//
//   "url"            the page (required, a string)
//   "_jv_navTitle"   bar title        } moved, percent-encoded, into the
//   "_jv_hideNav"    "true" hides it  } page address's query, where the
//   "_jv_navColor"   bar colour (hex) } container reads them (trusted pages only)
//   "jv_routeOrigin" set by the route framework: only "app" may be trusted
//
// Thread-safety: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "features/panel/web/JVHybridContainerProtocol.h"
#include "modulekit/JVModuleNotifyRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVHybridContainerImpl : public NSObject,
                              public JVHybridContainerProtocol,
                              public JVModuleServiceRegisterProtocol,
                              public JVModuleRouteRegisterProtocol,
                              public JVModuleNotifyRegisterProtocol {
    JV_CLASS(JVHybridContainerImpl, NSObject)
public:
    static constexpr const char* kWebRoute = "jarvoweb";

    JVHybridContainerImpl();

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<std::vector<std::string>> registRespondsNotifies() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

    void updateWhiteList() override;
    std::shared_ptr<UIViewController> hybridVCWithUrl(const std::string& url) override;

    void userDidLoginSuccess();
    void userDidAutoLoginSuccess();
    void userDidLogOut();
    void userDidForcedLogOut();

    // The page address with the route's control parameters in its query;
    // nothing without a string "url".
    static std::optional<std::string> pageURLForRoute(const Value& params);
};
