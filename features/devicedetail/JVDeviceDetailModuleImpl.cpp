#include "features/devicedetail/JVDeviceDetailModuleImpl.h"

#include "features/devicedetail/JVDeviceDetailProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleServiceInfo.h"

JV_REGISTER_CLASS(JVDeviceDetailModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVDeviceDetailModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVDeviceDetailProtocol::kProtocolName, JVDeviceDetailProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVDeviceDetailModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kDeviceDetailRoute };
}

std::optional<bool> JVDeviceDetailModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host != kDeviceDetailRoute)
        return false;
    auto service = JVModule::serviceOfProtocol<JVDeviceDetailProtocol>();
    return service && service->handleDeviceDetail(params);
}
