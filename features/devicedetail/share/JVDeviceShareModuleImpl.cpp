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

// The share pages come in a stack of their own. Only a top-most screen in a
// navigation controller shows them; the platform presents from the window's
// outermost controller either way.
void presentInNewStack(const std::shared_ptr<UIViewController>& page)
{
    if (topNavigation())
        JVDeviceShareModuleImpl::presentViewController(JVNavigationController::initWithRootViewController(page), true);
}

} // namespace

void JVDeviceShareModuleImpl::pushViewController(const std::shared_ptr<UIViewController>& page, bool animated)
{
    if (auto nav = topNavigation())
        nav->pushViewController(page, animated);
}

void JVDeviceShareModuleImpl::presentViewController(const std::shared_ptr<UIViewController>& page, bool)
{
    if (auto top = JV_TopViewController())
        top->presentViewController(page, true);
}

void JVDeviceShareProtocolImpl::gotoAddShareUserForHomeIndexShareWithDevIds(const std::vector<std::string>& devIds,
    std::int64_t homeId)
{
    auto add = std::make_shared<JVSHAddShareUserViewController>();
    add->setDevIds(devIds);
    add->setHomeId(homeId);
    add->setIsSingleDeviceShare(false);
    JVDeviceShareModuleImpl::pushViewController(add, true);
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
            presentInNewStack(page);
        }
    } else if (host == kReceiveShare) {
        pushViewController(std::make_shared<JVSHReceiveShareViewController>(), true);
    } else if (host == kShareHelp) {
        pushViewController(std::make_shared<JVJXShareHelpViewController>(), true);
    }
    return true;
}
