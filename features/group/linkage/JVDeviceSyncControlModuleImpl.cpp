#include "features/group/linkage/JVDeviceSyncControlModuleImpl.h"

#include "features/group/linkage/chooser/JVDeviceSyncControlListController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncControlModuleImpl);

std::optional<std::vector<std::string>> JVDeviceSyncControlModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kSyncControl };
}

std::optional<bool> JVDeviceSyncControlModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host != kSyncControl)
        return true;
    auto page = std::make_shared<JVDeviceSyncControlListController>();
    if (params.isDictionary() && params.contains("devId"))
        page->setDevId(jv_string(params["devId"]).value_or(""));
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
    return true;
}
