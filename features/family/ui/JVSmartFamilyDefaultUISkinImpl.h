#pragma once
// JVSmartFamilyDefaultUISkinImpl: the home module. It serves the routes of
// the home screens (JVFamilyRoutes): "jvsh_house_manage" pushes the home
// list, "jvsh_family_add" presents the add-home page (with "homeId": the
// home to complete), "jvsh_family_setting" pushes a home's settings. A
// route it cannot open (unknown host, missing or zero id) is not handled.
// Its services (JVFamilyProtocolImpl) hand the map screens to other modules.
//
// Thread-safety: main thread only.

#include <optional>

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVSmartFamilyDefaultUISkinImpl : public NSObject,
                                       public JVModuleRouteRegisterProtocol,
                                       public JVModuleServiceRegisterProtocol {
    JV_CLASS(JVSmartFamilyDefaultUISkinImpl, NSObject)
public:
    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;

private:
    static bool openRoute(const std::string& host, const Value& params);
};
