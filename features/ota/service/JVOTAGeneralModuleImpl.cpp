/*
 * Pairs the upgrade protocol's name with its implementing class for the module registry; if no
 * entry can be made, the list is empty, not nullopt.
 */
#include "features/ota/service/JVOTAGeneralModuleImpl.h"

#include "features/ota/service/JVOTAGeneralProtocolImpl.h"

JV_REGISTER_CLASS(JVOTAGeneralModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVOTAGeneralModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVOTAGeneralProtocol::kProtocolName, JVOTAGeneralProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
