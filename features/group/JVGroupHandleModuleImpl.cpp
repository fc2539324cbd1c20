/*
 * Registers the group service and opens the Zigbee pairing page for its one route. The route's
 * parameters go unread to the page as its query.
 */
#include "features/group/JVGroupHandleModuleImpl.h"

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/zigbee/JVZigbeePairController.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVGroupHandleModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVGroupHandleModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    // The info is looked up by the two names and may be missing; the list is then empty, but still
    // returned.
    if (auto info = JVModuleServiceInfoMake(JVGroupHandleProtocol::kProtocolName, JVGroupHandleProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVGroupHandleModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_GROUPHANDLE_ZIGBEE_PAIR };
}

std::optional<bool> JVGroupHandleModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host != JV_URL_GROUPHANDLE_ZIGBEE_PAIR)
        return true;
    // With no controller on top nothing is presented, and the route still counts as handled.
    if (auto top = JV_TopViewController())
        top->presentViewController(
            JVNavigationController::initWithRootViewController(JVZigbeePairController::initWithQuery(params)), true, nullptr);
    return true;
}
