#include "features/group/JVGroupHandleModuleImpl.h"

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVGroupHandleModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVGroupHandleModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVGroupHandleProtocol::kProtocolName, JVGroupHandleProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVGroupHandleModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_GROUPHANDLE_ZIGBEE_PAIR };
}

std::optional<bool> JVGroupHandleModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value&)
{
    if (host == JV_URL_GROUPHANDLE_ZIGBEE_PAIR)
        JXProgressUtils::showError(
            jvsdk_errorWithErrorCode(JVSDKErrorCommon, "Zigbee local groups are not available yet"));
    return true;
}
