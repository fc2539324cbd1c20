/*
 * Exposes sharing and social sign-in as two module services, both thin fronts for the one shared
 * JVSocialShareService. Creating either front loads the platform services, so callers may start
 * with sharing or sign-in. Opened links and continued activities are passed to that same shared
 * object.
 */
#include "features/account/me/JVSocialModuleImpl.h"

#include "features/account/me/JVShareAlertController.h"
#include "features/account/me/JVSocialShareService.h"
#include "platform/uikit/app/UIApplication.h"

JV_REGISTER_CLASS(JVSocialModuleImpl);
JV_REGISTER_CLASS(JVSocialModuleProtocolImpl);
JV_REGISTER_CLASS(JVSocialLoginServiceImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSocialModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVSocialProtocol, JVSocialModuleProtocolImpl>(),
        JVModuleServiceInfo::of<JVSocialLoginProtocol, JVSocialLoginServiceImpl>() };
}

JVSocialModuleProtocolImpl::JVSocialModuleProtocolImpl()
{
    JVSocialShareService::shared().loadAllServices();
}

void JVSocialModuleProtocolImpl::registerWithType(int type, const std::string& appKey, const std::string& appSecret)
{
    // The check must precede the cast: -1 would turn into 18446744073709551615 as an unsigned
    // 64-bit number. A negative type is ignored without a report.
    if (type >= 0)
        JVSocialShareService::shared().registerWithType(static_cast<std::uint64_t>(type), appKey, appSecret);
}

bool JVSocialModuleProtocolImpl::application_openURL_options(const std::string& url, const Value& options)
{
    return JVSocialShareService::shared().openURL(url, options);
}

std::optional<bool> JVSocialModuleProtocolImpl::application_continueUserActivity(const NSUserActivity& activity)
{
    return JVSocialShareService::shared().continueUserActivity(activity);
}

std::optional<bool> JVSocialModuleProtocolImpl::application_didFinishLaunchingWithOptions(const std::shared_ptr<UIApplication>&,
    const Value& launchOptions)
{
    // When a link launched the app, it is handed on here with the launch options. The result of
    // opening it is not used: the launch is answered with true either way.
    std::string url = launchOptions[UIApplicationLaunchOptionsURLKey].stringValue();
    if (!url.empty())
        JVSocialShareService::shared().openURL(url, launchOptions);
    return true;
}

std::shared_ptr<UIViewController> JVSocialModuleProtocolImpl::shareViewControllerWith(
    const std::shared_ptr<JVSocialShareModel>& model)
{
    return std::make_shared<JVShareAlertController>(model);
}

JVSocialLoginServiceImpl::JVSocialLoginServiceImpl()
{
    JVSocialShareService::shared().loadAllServices();
}

// Two conditions must hold: the type has a platform service of its own, not the base one, and that
// service reports itself available.
bool JVSocialLoginServiceImpl::avaliableForType(unsigned type)
{
    // The desktop's own hand-overs (e-mail, text, sheet) share but never sign in.
    if (JVSocialShareService::socialNameWithType(type) == JVSocialShareService::kBaseServiceName)
        return false;
    return JVSocialShareService::shared().avaliableForType(type);
}

void JVSocialLoginServiceImpl::loginAction(unsigned type, std::function<void(const JXSocialLoginModel&)> success,
    std::function<void(const NSError&)> failure)
{
    // Both callbacks are moved on, so the shared service alone decides when they run.
    JVSocialShareService::shared().loginAction(type, std::move(success), std::move(failure));
}
