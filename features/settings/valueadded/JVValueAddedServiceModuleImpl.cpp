/*
 * Answers the module's routes by opening the matching screen, and registers the value-added
 * service for lookup by protocol. A route arrives in handleRouteWithScheme, which checks its
 * parameters and the sign-in state where needed, builds the screen and hands it to
 * pushViewController. Links returning from Alexa take a longer path through openAlexaLink, which
 * may reuse a screen already in the stack.
 */
#include "features/settings/valueadded/JVValueAddedServiceModuleImpl.h"

#include "features/settings/valueadded/JVAlexaLinkState.h"
#include "features/settings/valueadded/JVAlexaLinkViewController.h"
#include "features/settings/valueadded/JVGoogleFlipViewController.h"
#include "features/settings/valueadded/JVSettingMoreServiceViewController.h"
#include "features/settings/valueadded/JVValueAddedServiceProtocolImpl.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/log/JVLogger.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVValueAddedServiceModuleImpl);

std::optional<std::vector<std::string>> JVValueAddedServiceModuleImpl::registModuleRoutes()
{
    // Each name here has its own handling in handleRouteWithScheme; a new route needs both.
    return std::vector<std::string> { JV_URL_USERCENTER_SETTINGMORESERVICE, JV_URL_USERCENTER_JV_ALEXA_BINDING,
        JV_URL_USERCENTER_JV_GOOGLE_BINDING, JV_URL_USERCENTER_JV_ALEXA_LINK };
}

std::optional<std::vector<JVModuleServiceInfo>> JVValueAddedServiceModuleImpl::registModuleServices()
{
    // This entry ties the protocol to its implementation; the more-services screen asks for the
    // service by the protocol alone.
    return std::vector<JVModuleServiceInfo> {
        JVModuleServiceInfo::of<JVValueAddedServiceProtocol, JVValueAddedServiceProtocolImpl>()
    };
}

// The result says whether the route was accepted, not whether a screen opened: a host that matches
// no branch, or the Google route without a signed-in user, answers true and opens nothing.
std::optional<bool> JVValueAddedServiceModuleImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    if (host == JV_URL_USERCENTER_SETTINGMORESERVICE) {
        pushViewController(std::make_shared<JVSettingMoreServiceViewController>(), true);
        return true;
    }
    if (host == JV_URL_USERCENTER_JV_ALEXA_LINK) {
        auto page = std::make_shared<JVAlexaLinkViewController>();
        page->setTipURL(params["tipURL"].stringValue());
        // An account already linked opens on the linked state.
        if (params["linked"].boolValue())
            page->bindAlexaLinkType(1);
        pushViewController(page, true);
        return true;
    }
    // A "webUrl" that is not text is treated as an empty link, which carries no code and so only
    // asks for the linking screen.
    if (host == JV_URL_USERCENTER_JV_ALEXA_BINDING)
        return openAlexaLink(params["webUrl"].isString() ? params["webUrl"].stringValue() : std::string());
    if (host != JV_URL_USERCENTER_JV_GOOGLE_BINDING)
        return true;
    auto user = JarvoSmartUser::sharedInstance();
    if (!user || !user->isLogin())
        return true;
    std::string webUrl = params["webUrl"].isString() ? params["webUrl"].stringValue() : std::string();
    // The link is checked before the page is created, so a refused one leaves the screens as they
    // are; the log gets the result of checkLink as a number.
    if (!JVGoogleFlipViewController::canHandleClientIdWightURL(webUrl)) {
        JVLogger_impl(2, "JVValueAddedServiceModule", __FILE__, __func__, __LINE__, "app flip refused (%d)",
            int(JVGoogleFlipViewController::checkLink(webUrl)));
        return false;
    }
    auto page = std::make_shared<JVGoogleFlipViewController>();
    page->setWebURL(webUrl);
    // An accepted link that is empty puts the page in its bound state; one with content starts it
    // unbound.
    page->setUpViewWithBinded(webUrl.empty());
    pushViewController(page, true);
    return true;
}

// Works in three steps: check the sign-in and the code, find or push the linking screen, then hand
// over the code. A refusal happens in the first step, before navigation is touched.
bool JVValueAddedServiceModuleImpl::openAlexaLink(const std::string& webUrl)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user || !user->isLogin())
        return false;
    // Without a code the link only asks for the linking screen (the device
    // page's Alexa item sends nothing else).
    const auto given = jv_valueForQueryKey(webUrl, "code");
    std::optional<std::string> code;
    // An empty code is treated like a missing one and skips the state check; a code that is
    // present must be accepted for the current user's id or the whole link is refused.
    if (given && !given->empty()) {
        code = JVAlexaLinkState::shared().accept(webUrl, user->uid());
        if (!code) {
            JVLogger_impl(2, "JVValueAddedServiceModule", __FILE__, __func__, __LINE__, "Alexa link refused");
            return false;
        }
    }
    std::shared_ptr<JVAlexaLinkViewController> page;
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // The loop does not stop at the first match, so with several linking screens in the stack the
    // one nearest the top is used.
    if (nav)
        for (const auto& controller : nav->viewControllers())
            if (auto linking = std::dynamic_pointer_cast<JVAlexaLinkViewController>(controller))
                page = linking;
    // A linking screen in the stack takes the code where it stands: the
    // screens the user opened above it stay.
    if (!page) {
        page = std::make_shared<JVAlexaLinkViewController>();
        page->setTipURL("");
        pushViewController(page, true);
    }
    // UIKit loads a view lazily, and a page just pushed may not have one yet. Loading it here
    // makes viewDidLoad run before bindCode.
    page->loadViewIfNeeded();
    if (code)
        page->bindCode(*code);
    return true;
}

// Without a navigation controller to push on, the call does nothing and reports nothing.
void JVValueAddedServiceModuleImpl::pushViewController(const std::shared_ptr<UIViewController>& controller, bool animated)
{
    auto top = JV_TopViewController();
    auto nav = top ? top->navigationController() : nullptr;
    // When the top controller is itself a navigation controller it usually has no enclosing one,
    // so it is used directly.
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (nav)
        nav->pushViewController(controller, animated);
}

void JVValueAddedServiceModuleImpl::presentViewController(const std::shared_ptr<UIViewController>& controller, bool)
{
    // Always animated: the flag is the callers' habit, not a choice here.
    if (auto top = JV_TopViewController(); top && controller)
        top->presentViewController(controller, true, nullptr);
}
