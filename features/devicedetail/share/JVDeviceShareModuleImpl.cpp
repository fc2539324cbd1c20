#include "features/devicedetail/share/JVDeviceShareModuleImpl.h"

#include "features/devicedetail/share/JVDeviceShareScreens.h"
#include "modulekit/JVModuleServiceInfo.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVDeviceShareModuleImpl);
JV_REGISTER_CLASS(JVDeviceShareProtocolImpl);

namespace {

std::shared_ptr<UINavigationController> topNavigation()
{
    auto top = JV_TopViewController();
    return top ? top->navigationController() : nullptr;
}

void push(const std::shared_ptr<UIViewController>& page)
{
    if (auto nav = topNavigation())
        nav->pushViewController(page, true);
}

void present(const std::shared_ptr<UIViewController>& page)
{
    if (auto nav = topNavigation())
        nav->presentViewController(JVNavigationController::initWithRootViewController(page), true);
}

} // namespace

void JVDeviceShareProtocolImpl::gotoAddShareUserForHomeIndexShareWithDevIds(const std::vector<std::string>& devIds,
    std::int64_t homeId)
{
    auto add = std::make_shared<JVSHAddShareUserViewController>();
    add->setDevIds(devIds);
    add->setHomeId(homeId);
    add->setIsSingleDeviceShare(false);
    push(add);
}

std::optional<std::vector<JVModuleServiceInfo>> JVDeviceShareModuleImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services;
    if (auto info = JVModuleServiceInfoMake(JVDeviceShareProtocol::kProtocolName, JVDeviceShareProtocolImpl::kClassName))
        services.push_back(*info);
    return services;
}

std::optional<std::vector<std::string>> JVDeviceShareModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { kDeviceShare, kReceiveShare, kShareHelp, kGroupShare };
}

std::optional<bool> JVDeviceShareModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host == kDeviceShare || host == kGroupShare) {
        const bool group = host == kGroupShare;
        std::string id = params[group ? "groupId" : "devId"].stringValue();
        if (!id.empty()) {
            std::shared_ptr<JVSingleDeviceShareViewController> page;
            if (group) {
                page = std::make_shared<JVGroupShareViewController>(id);
            } else {
                page = std::make_shared<JVSingleDeviceShareViewController>();
                page->setDevId(id);
            }
            present(page);
        }
    } else if (host == kReceiveShare) {
        push(std::make_shared<JVSHReceiveShareViewController>());
    } else if (host == kShareHelp) {
        push(std::make_shared<JVJXShareHelpViewController>());
    }
    return true;
}
