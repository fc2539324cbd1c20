#include "features/group/JVGroupHandleModuleImpl.h"

#include "features/group/JVGroupHandleProtocolImpl.h"

JV_REGISTER_CLASS(JVGroupHandleModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVGroupHandleModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVGroupHandleProtocol::kProtocolName, JVGroupHandleProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
