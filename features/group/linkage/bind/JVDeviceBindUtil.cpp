/*
 * Moves between the multi-control pages on whatever navigation stack the top view controller sits
 * in, so callers pass ids and need no controller of their own. Going back hands the choice over by
 * notification instead of calling the group page directly.
 */
#include "features/group/linkage/bind/JVDeviceBindUtil.h"

#include "features/group/linkage/bind/JVDeviceBindCells.h"
#include "features/group/linkage/bind/JVDeviceBindSelectKeyViewController.h"
#include "features/group/linkage/bind/JVDeviceBindViewController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace JVDeviceBindUtil {

void gotoDeviceBindKeyListViewController(const std::string& devId)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return;
    auto keys = std::make_shared<JVDeviceBindSelectKeyViewController>();
    keys->setDevId(devId);
    nav->pushViewController(keys, true);
}

bool backDeviceBindController(const std::string& devId, const std::string& dpId)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        return false;
    // The cast passes over pages of other types, and the return inside the loop means at most one
    // notification goes out per call. If no page matches, nothing is posted or popped.
    for (const auto& page : nav->viewControllers()) {
        if (!std::dynamic_pointer_cast<JVDeviceBindViewController>(page))
            continue;
        NSNotificationCenter::defaultCenter().post(kJVDeviceBindSelectDeviceNotificationName,
            JVNotificationPayload::make(Value::dict({ { "devId", devId }, { "dpId", dpId } })));
        nav->popToViewController(page, true);
        return true;
    }
    return false;
}

} // namespace JVDeviceBindUtil
