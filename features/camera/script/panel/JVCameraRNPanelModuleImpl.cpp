/*
 * Announces a single service, the script camera panel protocol with its implementing class, and
 * returns an empty list when the service info cannot be made.
 */
#include "features/camera/script/panel/JVCameraRNPanelModuleImpl.h"

#include "features/camera/script/panel/JVCameraRNPanelProtocolImpl.h"

JV_REGISTER_CLASS(JVCameraRNPanelModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVCameraRNPanelModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVRNCameraProtocol::kProtocolName, JVCameraRNPanelProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
