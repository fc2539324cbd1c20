/*
 * Plugs the "me" tab into the app's module system: it registers a service, a tab item and routes,
 * and answers the calls that follow from them. Registering the tab also makes this module the
 * badge listener of JVSmartUserCenterBiz and starts the app lock's watch, so those two begin with
 * the tab and not with the constructor. Sign-in and sign-out notifications, observed from
 * construction to destruction, fill and empty the cached "more services" list.
 */
#include "features/account/me/JVSmartUserCenterDefaultUISkinImpl.h"

#include "features/account/me/JVAccountInfoViewController.h"
#include "features/account/me/JVAccountSecurityViewController.h"
#include "features/account/me/JVDefaultUserCenterViewController.h"
#include "features/account/me/JVGestureLockGate.h"
#include "features/account/me/JVHelpcenterService.h"
#include "features/account/me/JVSmartUserCenterBiz.h"
#include "features/account/me/JVSmartUserCenterDefaultUISkinProtocolImpl.h"
#include "features/account/me/JVUserCenterMoreServices.h"
#include "features/account/me/JVUserCenterRedPointView.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleTabBarBlueprint.h"
#include "modulekit/JVTabItemAttribute.h"
#include "modulekit/services/JVIdentificationProtocol.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/graphics/UIImage.h"
#include "uikit/core/JVUIKitFunctions.h"

JV_REGISTER_CLASS(JVSmartUserCenterDefaultUISkinImpl);

JVSmartUserCenterDefaultUISkinImpl::JVSmartUserCenterDefaultUISkinImpl()
{
    auto& center = NSNotificationCenter::defaultCenter();
    // No weak handle exists yet while the module is made; the observers die
    // with the module's owner token instead, so none runs on a dead module.
    auto owner = m_observerOwner;
    // The raw pointer is valid only while the observers are registered, which is why the
    // destructor removes them. The token is made by its member initialiser, so it exists before
    // this body runs.
    auto self = this;
    for (const char* name : { "JVUserDidLoginSuccessNotification", "JVUserDidAutoLoginSuccessNotification" })
        center.addObserver(owner, name, [self](const NSNotification&) { self->handleMoreService(); });
    for (const char* name : { "JVUserDidLogOutNotification", "JVUserDidForcedLogOutNotification" })
        center.addObserver(owner, name, [self](const NSNotification&) { self->cleanMoreService(); });
}

JVSmartUserCenterDefaultUISkinImpl::~JVSmartUserCenterDefaultUISkinImpl()
{
    // Observers are identified by the token's address, so this must be the same token that the
    // constructor passed.
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::optional<std::vector<JVModuleServiceInfo>> JVSmartUserCenterDefaultUISkinImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVUserCenterProtocol, JVSmartUserCenterDefaultUISkinProtocolImpl>() };
}

void JVSmartUserCenterDefaultUISkinImpl::handleMoreService()
{
    // A list already kept is not fetched again. Sign-out clears it, so the next sign-in gets a
    // list for the new account.
    if (JVUserCenterMoreServices::cached().count() > 0)
        return;
    // A good answer is kept by the fetch itself; a failure leaves nothing to do.
    JVUserCenterMoreServices::fetch(nullptr, nullptr);
}

void JVSmartUserCenterDefaultUISkinImpl::cleanMoreService()
{
    JVUserCenterMoreServices::clear();
}

std::optional<std::vector<std::shared_ptr<JVTabItemAttribute>>> JVSmartUserCenterDefaultUISkinImpl::registModuleTabItems()
{
    // Possible here but not in the constructor, because a shared_ptr owns the module by now. The
    // biz keeps only a weak handle.
    JVSmartUserCenterBiz::sharedInstance()->setBadgeDelegate(weakFromThis<JVSmartUserCenterDefaultUISkinImpl>());
    // The tab watches foreground and background for the app lock from now
    // on; through the service, so the lock also has a way onto the screen
    // when it was off at launch.
    if (auto lock = JVModule::serviceOfProtocol<JVIdentificationProtocol>())
        lock->gesturePasswordWindowStart();
    else
        JVGestureLockGate::sharedInstance()->start();
    auto item = std::make_shared<JVTabItemAttribute>();
    item->setAccessibilityIdentifier("tab_me");
    item->setViewController(
        JVNavigationController::initWithRootViewController(std::make_shared<JVDefaultUserCenterViewController>()));
    item->setItemTitle(jv_localized("jv_home_nav_me"));
    // The resting picture keeps its own colours; the tab bar tints only the chosen one.
    auto normal = imageWithName("jv_tabbar_profile_normal");
    // The picture may be missing, so the rendering mode is set only on one that was found;
    // otherwise the tab has no resting image.
    item->setNormalImage(normal ? normal->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal) : nullptr);
    item->setSelectedImage(imageWithName("jv_tabbar_profile_select"));
    item->setCustomBadgeView(std::make_shared<JVUserCenterRedPointView>());
    return std::vector { item };
}

std::shared_ptr<UIImage> JVSmartUserCenterDefaultUISkinImpl::imageWithName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    return UIImage::imageNamed("JVUserCenterModule.bundle/tabbar/" + name);
}

void JVSmartUserCenterDefaultUISkinImpl::tabBarWillAdd_withItemAttribute(const Controller&, const Item&)
{
    // The passing screen names itself the list's delegate; a tab screen
    // already loaded stays the one told to refresh.
    auto biz = JVSmartUserCenterBiz::sharedInstance();
    // A copy, not a reference: the getter returns a reference to the member, which the screen
    // loaded on the next line overwrites.
    auto kept = biz->userCenterDelegate();
    // The temporary screen is released at the end of this statement unless its loading hands out
    // an owner. loadViewIfNeeded is what triggers its set-up.
    std::make_shared<JVDefaultUserCenterViewController>()->loadViewIfNeeded();
    // Restores the earlier listener only if it is still alive; an expired one would gain nothing.
    if (!kept.expired())
        biz->setUserCenterDelegate(kept);
}

std::optional<std::vector<std::string>> JVSmartUserCenterDefaultUISkinImpl::registModuleRoutes()
{
    // Each name needs a branch in handleRouteWithScheme, and a new branch needs its name here.
    return std::vector<std::string> { "user", "profiles", "account_and_safety", "jv_user_center", "helpCenter" };
}

std::optional<bool> JVSmartUserCenterDefaultUISkinImpl::handleRouteWithScheme(const std::optional<std::string>&,
    const std::string& host, const std::string&, const Value& params)
{
    // The tab is selected, whereas the account pages are pushed on whatever navigation stack is on
    // top. Only the help centre uses the route's parameters.
    if (host == "jv_user_center") {
        if (auto tabs = JVModule::tabService())
            tabs->showTabWithModule(kClassName);
    } else if (host == "user" || host == "profiles") {
        pushViewController(std::make_shared<JVAccountInfoViewController>(), true);
    } else if (host == "account_and_safety") {
        pushViewController(std::make_shared<JVAccountSecurityViewController>(), true);
    } else if (host == "helpCenter") {
        JVHelpcenterService().gotoHelpCenterVC(params);
    }
    // Returned for each host, also when there was no tab service or navigation controller to show
    // the page.
    return true;
}

void JVSmartUserCenterDefaultUISkinImpl::didNotifyTabBarBadgeRefresh(bool show)
{
    // The badge travels as a word, "show" or "hidden", addressed to this module's tab by class
    // name.
    if (auto tabs = JVModule::tabService())
        tabs->setBadgeForModule_badge(kClassName, show ? "show" : "hidden");
}

void JVSmartUserCenterDefaultUISkinImpl::pushViewController(const std::shared_ptr<UIViewController>& controller,
    bool animated)
{
    auto top = JV_TopViewController();
    // The top screen is usually inside a navigation controller, but it can be one itself, and then
    // the cast finds it. With neither, the controller is dropped without being shown.
    auto nav = top ? top->navigationController() : nullptr;
    if (!nav)
        nav = std::dynamic_pointer_cast<UINavigationController>(top);
    if (nav)
        nav->pushViewController(controller, animated);
}

void JVSmartUserCenterDefaultUISkinImpl::presentViewController(const std::shared_ptr<UIViewController>& controller, bool)
{
    if (auto top = JV_TopViewController(); top && controller)
        top->presentViewController(controller, true);
}
