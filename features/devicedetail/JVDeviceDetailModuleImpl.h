#pragma once
// JVDeviceDetailModuleImpl: the device-detail module. It serves
// JVDeviceDetailProtocol (JVDeviceDetailProtocolImpl), through which panels
// open the settings page, and the route "device_detail" {"devId"} or
// {"groupId"}, which opens the same page. Ids the home cache does not know
// are not handled.
//
// Thread-safety: main queue only.

#include "modulekit/JVModuleRouteRegisterProtocol.h"
#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "platform/foundation/NSObject.h"

class JVDeviceDetailModuleImpl : public NSObject,
                                 public JVModuleServiceRegisterProtocol,
                                 public JVModuleRouteRegisterProtocol {
    JV_CLASS(JVDeviceDetailModuleImpl, NSObject)
public:
    static constexpr const char* kDeviceDetailRoute = "device_detail";

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;
    std::optional<std::vector<std::string>> registModuleRoutes() override;
    std::optional<bool> handleRouteWithScheme(const std::optional<std::string>& scheme, const std::string& host,
        const std::string& path, const Value& params) override;
};
