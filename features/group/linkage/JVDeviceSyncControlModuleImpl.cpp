/*
 * The module answers two hosts, and the host alone picks the page; scheme and path are not read.
 * The status page is checked first and goes through openStatus, while the chooser is built and
 * presented in the handler itself. Both take their device id from the same optional parameter.
 */
#include "features/group/linkage/JVDeviceSyncControlModuleImpl.h"

#include "features/group/linkage/chooser/JVDeviceSyncControlListController.h"
#include "features/group/linkage/status/JVDeviceSyncControlController.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncControlModuleImpl);

// Keep this list in step with the hosts that handleRouteWithScheme compares against.
std::optional<std::vector<std::string>> JVDeviceSyncControlModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kSyncControl, kSyncControlStatus };
}

std::optional<bool> JVDeviceSyncControlModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host == kSyncControlStatus) {
        // Parameters that are no dictionary, a missing "devId" or one that gives no string all end
        // as an empty id, and the page is still opened with it.
        openStatus(params.isDictionary() && params.contains("devId") ? jv_string(params["devId"]).value_or("") : "");
        return true;
    }
    if (host != kSyncControl)
        return true;
    auto page = std::make_shared<JVDeviceSyncControlListController>();
    if (params.isDictionary() && params.contains("devId"))
        page->setDevId(jv_string(params["devId"]).value_or(""));
    if (auto top = JV_TopViewController())
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
    return true;
}

void JVDeviceSyncControlModuleImpl::openStatus(const std::string& devId)
{
    auto page = std::make_shared<JVDeviceSyncControlController>();
    page->setDevId(devId);
    auto top = JV_TopViewController();
    // Without a top screen the new page is dropped, yet the route has still been answered as
    // handled.
    if (!top)
        return;
    // On the caller's stack when it has one (a panel, the settings page).
    if (auto nav = top->navigationController())
        nav->pushViewController(page, true);
    else
        top->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}
