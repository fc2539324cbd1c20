#pragma once
// JVSmartBasicModuleImpl: the basic module. It contributes the SDK start-up
// task (JVSmartBasicTask), the "browser" route, which opens a web page in
// the system browser ("isSystem") or in the app's web route, and that web
// route ("jarvoweb": "url", optional "title"), which shows the page in a
// JXWebViewController carrying the route's origin.

#include "modulekit/JVModuleLaunchTaskRegisterProtocol.h"
#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartBasicModuleImpl : public NSObject,
                               public JVModuleLaunchTaskRegisterProtocol,
                               public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVSmartBasicModuleImpl, NSObject)
public:
    static constexpr const char* kBrowserRoute = "browser";

    std::optional<std::vector<std::string>> registLaunchTasks() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    // Signed out: no. Otherwise opens "url" (percent-decoded) when it is
    // not empty and answers yes.
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

private:
    bool openWebPage(const Value& params);
};
