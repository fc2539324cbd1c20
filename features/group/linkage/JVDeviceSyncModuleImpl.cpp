/*
 * Two ways lead to the same two pages: the protocol's methods, which push on the top screen's
 * stack, and the settings rows, which push on the stack of the page that holds the row. Both build
 * their pages with syncList and bindPage, so a change there reaches both ways. The row actions are
 * set while the module's services are being registered.
 */
#include "features/group/linkage/JVDeviceSyncModuleImpl.h"

#include "features/devicedetail/model/JVDeviceDetailRowActions.h"
#include "features/group/linkage/bind/JVDeviceBindViewController.h"
#include "features/group/linkage/sync/JVDeviceSyncListViewController.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceSyncModuleImpl);
JV_REGISTER_CLASS(JVDeviceSyncProtocolImpl);

namespace {

std::shared_ptr<UIViewController> syncList(const std::string& devId)
{
    auto page = std::make_shared<JVDeviceSyncListViewController>();
    page->setDevId(devId);
    return page;
}

std::shared_ptr<UIViewController> bindPage(const std::string& devId)
{
    auto page = std::make_shared<JVDeviceBindViewController>();
    page->setDevId(devId);
    return page;
}

// Both the top screen and its navigation controller may be null; in either case nothing is pushed
// and the caller is not told.
void pushOnTop(const std::shared_ptr<UIViewController>& page)
{
    auto top = JV_TopViewController();
    if (auto nav = top ? top->navigationController() : nullptr)
        nav->pushViewController(page, true);
}

} // namespace

void JVDeviceSyncProtocolImpl::gotoDeviceSyncListViewControllerWithDevId(const std::string& devId)
{
    pushOnTop(syncList(devId));
}

void JVDeviceSyncProtocolImpl::gotoDeviceBindViewControllerWithDevId(const std::string& devId)
{
    pushOnTop(bindPage(devId));
}

void JVDeviceSyncModuleImpl::registerRowActions()
{
    // The action captures nothing and takes the page and device id from the context at the time of
    // the tap, so it keeps no page alive. It returns false when there is no stack or no device id,
    // and true once the page is pushed.
    JVDeviceDetailRowActions::set(JVDeviceDetailItemId::kLink, [](const JVDeviceDetailRowContext& context) {
        auto nav = context.page ? context.page->navigationController() : nullptr;
        if (!nav || context.devId.empty())
            return false;
        nav->pushViewController(syncList(context.devId), true);
        return true;
    });
    JVDeviceDetailRowActions::set(JVDeviceDetailItemId::kMultiControl, [](const JVDeviceDetailRowContext& context) {
        auto nav = context.page ? context.page->navigationController() : nullptr;
        if (!nav || context.devId.empty())
            return false;
        nav->pushViewController(bindPage(context.devId), true);
        return true;
    });
}

std::optional<std::vector<JVModuleServiceInfo>> JVDeviceSyncModuleImpl::registModuleServices()
{
    // Setting the row actions is a side effect of this call; the returned list covers the protocol
    // service alone. If no service info can be made, the list comes back empty rather than as
    // nullopt.
    registerRowActions();
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVDeviceSyncProtocol::kProtocolName, JVDeviceSyncProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}
