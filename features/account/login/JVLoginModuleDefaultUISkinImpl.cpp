/*
 * Links the login screens to the module framework through services, a root screen and routes. A
 * route is matched by host in handleRouteWithScheme, which builds the screen, copies in the
 * optional text parameters and pushes it on the controller from jv_loginTopNavigation(). Sign-out
 * opens no login screen itself but goes through JVLoginModuleBiz, and registration may replace
 * part of the stack instead of pushing. The hosts handled there and the list in registModuleRoutes
 * have to be kept in step.
 */
#include "features/account/login/JVLoginModuleDefaultUISkinImpl.h"

#include "features/account/login/JVAuthCodeLoginViewController.h"
#include "features/account/login/JVChangePwdGuideViewController.h"
#include "features/account/login/JVFgtPwdViewController.h"
#include "features/account/login/JVForeignRegisterViewController.h"
#include "features/account/login/JVGuideViewController.h"
#include "features/account/login/JVLoginAlert.h"
#include "features/account/login/JVLoginConsentService.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginProtocolImpl.h"
#include "features/account/login/JVLoginRoutes.h"
#include "features/account/login/JVLoginTopNavigation.h"
#include "features/account/login/JVLoginViewController.h"
#include "features/account/login/JVQRLoginViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVLoginModuleDefaultUISkinImpl);

namespace {

// The origin is read from the route's own parameters, and only the external marker counts as
// outside. Whoever dispatches a route has to set it for the sign-out question and the QR refusal
// to apply.
bool fromOutside(const Value& params)
{
    return params[JVModuleRouteManager::kRouteOriginKey].stringValue() == JVModuleRouteManager::kRouteOriginExternal;
}

// Numbers are not converted: an "account" given as a number yields nullopt, and the screen's
// setter is then not called. An empty string is passed on.
std::optional<std::string> textParam(const Value& params, const char* key)
{
    if (!params[key].isString())
        return std::nullopt;
    return params[key].stringValue();
}

} // namespace

std::optional<std::vector<JVModuleServiceInfo>> JVLoginModuleDefaultUISkinImpl::registModuleServices()
{
    std::vector<JVModuleServiceInfo> services { JVModuleServiceInfo::of<JVLoginProtocol, JVLoginProtocolImpl>(),
        JVModuleServiceInfo::of<JVModuleMainLoginProtocol, JVLoginModuleDefaultUISkinImpl>() };
    // The lookup happens when this method runs, so another provider of the protocol must be
    // registered by then for the consent service to be left out.
    if (!JVModule::serviceOfProtocol<JVPrivacyAndServiceModuleProtocol>())
        services.push_back(JVModuleServiceInfo::of<JVPrivacyAndServiceModuleProtocol, JVLoginConsentService>());
    return services;
}

JVModuleMainLoginProtocol::Screen JVLoginModuleDefaultUISkinImpl::mainLoginViewController()
{
    // Without a configuration object the guide is shown, the same as when the brand does not hide
    // it.
    auto config = JVCustomConfig::sharedInstance();
    if (config && config->hideLoginGuidePage())
        return Screen { std::make_shared<JVLoginViewController>(), {} };
    return Screen { std::make_shared<JVGuideViewController>(), {} };
}

std::optional<std::vector<std::string>> JVLoginModuleDefaultUISkinImpl::registModuleRoutes()
{
    return std::vector<std::string> { JV_URL_LOGIN_REGISTERNEW, JV_URL_LOGIN_JX_LOGIN, JV_URL_LOGIN_JV_AUTH_CODE_LOGIN,
        JV_URL_LOGIN_MODIFYPASSWORD, JV_URL_LOGIN_JV_FORGET_PASSWORD, JV_URL_LOGIN_JV_SIGNOUT,
        JV_URL_USERCENTER_JV_MOBILE_BIND, JV_URL_LOGIN_QRLOGIN };
}

void JVLoginModuleDefaultUISkinImpl::push(const std::shared_ptr<UIViewController>& screen)
{
    // Without a navigation controller the screen is dropped, though the route is still reported as
    // handled.
    if (auto nav = jv_loginTopNavigation())
        nav->pushViewController(screen, true);
}

std::vector<std::shared_ptr<UIViewController>> JVLoginModuleDefaultUISkinImpl::stackReplacingTop(
    const std::vector<std::shared_ptr<UIViewController>>& stack, long resetVC,
    const std::shared_ptr<UIViewController>& screen)
{
    long count = long(stack.size());
    // Clamping keeps the iterator arithmetic below inside the stack. With three screens, a resetVC
    // of 2 keeps one and gives two in all; 5 becomes 3 and leaves only the new screen; -1 becomes
    // 0 and gives four.
    long replaced = std::clamp(resetVC, 0L, count);
    std::vector<std::shared_ptr<UIViewController>> result(stack.begin(), stack.begin() + (count - replaced));
    result.push_back(screen);
    return result;
}

void JVLoginModuleDefaultUISkinImpl::handleRegister(const Value& params)
{
    auto screen = std::make_shared<JVForeignRegisterViewController>();
    if (auto abb = textParam(params, "countryAbb"))
        screen->setCountryAbb(*abb);
    if (auto account = textParam(params, "account"))
        screen->setAccount(*account);
    long resetVC = params["resetVC"].isNil() ? 0 : long(params["resetVC"].intValue());
    auto nav = jv_loginTopNavigation();
    if (!nav)
        return;
    // Only zero, or a missing value, takes the animated push. Any other number, negative ones
    // included, sets the whole stack without animation.
    if (resetVC == 0) {
        nav->pushViewController(screen, true);
        return;
    }
    nav->setViewControllers(stackReplacingTop(nav->viewControllers(), resetVC, screen), false);
}

// Scheme and path are ignored. Every branch ends in true, also for a host that matches none of
// them and for a refused QR login.
std::optional<bool> JVLoginModuleDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host == JV_URL_LOGIN_JX_LOGIN) {
        push(std::make_shared<JVLoginViewController>());
    } else if (host == JV_URL_LOGIN_JV_AUTH_CODE_LOGIN) {
        // The same controller class serves code login and phone binding; the type passed to the
        // constructor tells them apart.
        auto screen = std::make_shared<JVAuthCodeLoginViewController>(JVAuthCodeLoginTypeLogin);
        if (auto abb = textParam(params, "countryAbb"))
            screen->setCountryAbb(*abb);
        if (auto account = textParam(params, "account"))
            screen->setAccount(*account);
        push(screen);
    } else if (host == JV_URL_LOGIN_JV_SIGNOUT) {
        // The cancel button carries a null action, so from outside only the confirm button leads
        // to signOut().
        if (fromOutside(params))
            JVLoginAlert::show(jv_localized("login_signout_confirm"), "",
                { { jv_localized("action_cancel"), "signout_cancel", nullptr },
                    { jv_localized("jv_alert_confirm"), "signout_confirm", [] { JVLoginModuleBiz::signOut(); } } });
        else
            JVLoginModuleBiz::signOut();
    } else if (host == JV_URL_LOGIN_REGISTERNEW) {
        handleRegister(params);
    } else if (host == JV_URL_LOGIN_JV_FORGET_PASSWORD) {
        auto screen = std::make_shared<JVFgtPwdViewController>();
        if (auto abb = textParam(params, "countryAbb"))
            screen->setCountryAbb(*abb);
        if (auto account = textParam(params, "account"))
            screen->setAccount(*account);
        push(screen);
    } else if (host == JV_URL_LOGIN_MODIFYPASSWORD) {
        push(std::make_shared<JVChangePwdGuideViewController>());
    } else if (host == JV_URL_USERCENTER_JV_MOBILE_BIND) {
        // The registered service may be another implementation of the protocol; the cast then
        // gives null and only observeBinding() is skipped. The call comes before the screen is
        // pushed, so it precedes any binding made there.
        if (auto impl = std::dynamic_pointer_cast<JVLoginProtocolImpl>(JVModule::serviceOfProtocol(JVLoginProtocol::kProtocolName)))
            impl->observeBinding();
        auto screen = std::make_shared<JVAuthCodeLoginViewController>(JVAuthCodeLoginTypeBindPhone);
        screen->setPageTitle(jv_localized("mobile_binding"));
        push(screen);
    } else if (host == JV_URL_LOGIN_QRLOGIN) {
        // Handing the account to another device needs the user's own scan.
        if (fromOutside(params))
            return true;
        auto screen = std::make_shared<JVQRLoginViewController>();
        // Without a text token the screen still opens, with its token unset by this route.
        if (auto token = textParam(params, "token"))
            screen->setToken(*token);
        push(screen);
    }
    return true;
}
