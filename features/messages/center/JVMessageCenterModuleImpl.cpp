/*
 * Connects the message centre to the module system: it names the service class and the routes, and
 * opens a route by building its page and pushing it. A route counts as handled only once its page
 * has been pushed.
 */
#include "features/messages/center/JVMessageCenterModuleImpl.h"

#include "features/messages/center/JVMessageCenterProtocolImpl.h"
#include "features/messages/center/JVMessageCenterViewController.h"
#include "features/messages/center/JVMessageSettingViewController.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVMessageCenterModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVMessageCenterModuleImpl::registModuleServices()
{
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVMessageCenterProtocol, JVMessageCenterProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVMessageCenterModuleImpl::registModuleRoutes()
{
    // Each host listed here needs its branch in handleRouteWithScheme, which answers false for a
    // host it doesn't know.
    return std::vector<std::string> { JV_URL_MESSAGECENTER_MESSAGECENTER, JV_URL_MESSAGECENTER_PUSH_SETTING };
}

std::optional<bool> JVMessageCenterModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    std::shared_ptr<UIViewController> page;
    if (host == JV_URL_MESSAGECENTER_MESSAGECENTER) {
        const Value& category = params["category"];
        // Only a non-empty text names a tab; anything else lets the page choose.
        int tab = category.isString() && !category.stringValue().empty() ? std::atoi(category.stringValue().c_str()) : -1;
        // A category of "2" opens tab 2. With -1, or a number outside 0 to 2, the page picks the
        // tab by its red points.
        page = std::make_shared<JVMessageCenterViewController>(tab);
    } else if (host == JV_URL_MESSAGECENTER_PUSH_SETTING) {
        page = std::make_shared<JVMessageSettingViewController>();
    } else {
        return false;
    }
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // The top controller may be a navigation controller itself rather than sit inside one. With no
    // top controller the cast gives null as well, and the route is refused.
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (!nav)
        return false;
    nav->pushViewController(page, true);
    return true;
}
