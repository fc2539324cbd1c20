/*
 * Offers the module framework one service entry that pairs the protocol's name with the
 * implementing class's name; if no entry can be made, the returned list is empty, not unset.
 */
#include "features/home/JVSmartHomeDataCenterImpl.h"

#include "features/home/JVSmartHomeDataProtocol.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "modulekit/JVModuleServiceInfo.h"

JV_REGISTER_CLASS(JVSmartHomeDataCenterImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartHomeDataCenterImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVSmartHomeDataProtocol::kProtocolName, JVSmartHomeDataProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
