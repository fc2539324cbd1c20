/*
 * Offers one service, the timer protocol's name paired with its implementing class; the list stays
 * empty if no pairing can be made.
 */
#include "features/timer/JVTimerModuleImpl.h"

#include "features/timer/JVTimerProtocolImpl.h"

JV_REGISTER_CLASS(JVTimerModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVTimerModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVTimerProtocol::kProtocolName, JVTimerProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
