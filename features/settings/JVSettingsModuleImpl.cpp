#include "features/settings/JVSettingsModuleImpl.h"

#include "features/settings/JVAppCommentUtil.h"
#include "features/settings/JVJXAboutViewController.h"
#include "features/settings/JVSettingViewController.h"
#include "features/settings/JVSettingsKeys.h"
#include "features/settings/JVSettingsProtocolImpl.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSettingsModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSettingsModuleImpl::registModuleServices()
{
    // The rating prompt counts activations from the start.
    JVAppCommentUtil::sharedInstance();
    return std::vector<JVModuleServiceInfo> { JVModuleServiceInfo::of<JVSettingsProtocol, JVSettingsProtocolImpl>() };
}

std::optional<std::vector<std::string>> JVSettingsModuleImpl::registModuleRoutes()
{
    return std::vector<std::string> { JVSettingsKeys::JV_URL_USERCENTER_ABOUT, JVSettingsKeys::JV_URL_USERCENTER_JV_USER_SETTING };
}

std::optional<bool> JVSettingsModuleImpl::handleRouteWithScheme(const std::optional<std::string>&, const std::string& host,
    const std::string&, const Value&)
{
    if (host == JVSettingsKeys::JV_URL_USERCENTER_JV_USER_SETTING)
        pushViewController(std::make_shared<JVSettingViewController>(), true);
    else if (host == JVSettingsKeys::JV_URL_USERCENTER_ABOUT)
        pushViewController(std::make_shared<JVJXAboutViewController>(), true);
    return true;
}

void JVSettingsModuleImpl::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    if (nav)
        nav->pushViewController(controller, animated);
}

void JVSettingsModuleImpl::presentViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    if (auto top = JV_TopViewController())
        top->presentViewController(controller, animated);
}
