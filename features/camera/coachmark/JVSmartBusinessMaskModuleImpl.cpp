#include "features/camera/coachmark/JVSmartBusinessMaskModuleImpl.h"

#include "features/camera/coachmark/JVSmartBussniessMaskProtocolImpl.h"
#include "modulekit/JVModuleServiceInfo.h"

JV_REGISTER_CLASS(JVSmartBusinessMaskModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartBusinessMaskModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> {
        JVModuleServiceInfo::of<JVSmartBusinessMaskModuleProtocol, JVSmartBussniessMaskProtocolImpl>()
    };
}

std::optional<std::vector<std::string>> JVSmartBusinessMaskModuleImpl::registLaunchTasks()
{
    return std::vector<std::string> { JVSmartBussniessMaskProtocolImpl::kClassName };
}
