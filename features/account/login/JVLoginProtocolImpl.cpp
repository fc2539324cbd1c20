#include "features/account/login/JVLoginProtocolImpl.h"

#include "features/account/login/JVAuthCodeLoginViewController.h"
#include "features/account/login/JVLoginModuleBiz.h"
#include "features/account/login/JVLoginModuleRequestBiz.h"
#include "features/account/login/JVLoginNotifications.h"
#include "features/account/login/JVLoginTopNavigation.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/view/UIWindow.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVLoginProtocolImpl);

JVLoginProtocolImpl::JVLoginProtocolImpl() = default;

std::shared_ptr<JVLoginModuleRequestBiz> JVLoginProtocolImpl::service()
{
    observeBinding();
    if (!m_service)
        m_service = std::make_shared<JVLoginModuleRequestBiz>();
    return m_service;
}

// Observed from first use: the object is made by name, before it is shared.
void JVLoginProtocolImpl::observeBinding()
{
    if (m_observing)
        return;
    m_observing = true;
    auto self = sharedFromThis<JVLoginProtocolImpl>();
    std::weak_ptr<JVLoginProtocolImpl> weak = self;
    NSNotificationCenter::defaultCenter().addObserver(self, JVLoginMobildBindSuccess, [weak](const NSNotification&) {
        if (auto me = weak.lock())
            me->mobileBindingSuccess();
    });
}

void JVLoginProtocolImpl::signOut() { JVLoginModuleBiz::signOut(); }

void JVLoginProtocolImpl::resetLoginViewController() { JVLoginModuleBiz::signOutCompleted(); }

void JVLoginProtocolImpl::gotoMobileBindingViewController(std::function<void()> bindingSuccess, const std::string& title)
{
    observeBinding();
    m_bindingSuccess = std::move(bindingSuccess);
    auto screen = std::make_shared<JVAuthCodeLoginViewController>(JVAuthCodeLoginTypeBindPhone);
    screen->setPageTitle(title);
    if (auto nav = jv_loginTopNavigation())
        nav->pushViewController(screen, true);
}

void JVLoginProtocolImpl::gotoSwitchRegionViewController()
{
    auto user = JarvoSmartUser::sharedInstance();
    auto screen = std::make_shared<JVLoginSelectRegionViewController>(user->countryCode(), user->regionCode().value_or(""));
    screen->setIsRegister(false);
    screen->setDelegate(std::static_pointer_cast<JVLoginSelectRegionDelegate>(sharedFromThis<JVLoginProtocolImpl>()));
    if (auto nav = jv_loginTopNavigation())
        nav->pushViewController(screen, true);
}

void JVLoginProtocolImpl::localizedRegionOfCurrentUser(std::function<void(const std::string&)> success,
    std::function<void(const NSError&)> failure)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (!user->isLogin()) {
        if (success)
            success("");
        return;
    }
    std::string regionCode = user->regionCode().value_or("");
    service()->regionListWithCountryCode(user->countryCode(),
        [success, regionCode](const std::vector<JVRegionModel>& regions) {
            std::string name;
            for (const auto& region : regions)
                if (region.region == regionCode) {
                    name = region.name;
                    break;
                }
            if (success)
                success(name);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVLoginProtocolImpl::regionDidChanged(const JVRegionModel& model)
{
    JXProgressUtils::showMessag("", JV_TopView());
    service()->switchUserRegion(model.region,
        [] {
            JXProgressUtils::hideHUDForView(JV_TopView(), true);
            // Modules drop the old region's data, then the signed-in state starts again.
            if (auto notify = JVModule::notifyService())
                notify->triggerNotify_withUserInfo(JVModuleLoginNotifyProtocol::kUserDidLogOut, Value());
            JVLoginModuleBiz::loginCompleted();
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(JV_TopView(), true);
            JXProgressUtils::showError(error);
        });
}

void JVLoginProtocolImpl::mobileBindingSuccess()
{
    if (auto nav = jv_loginTopNavigation()) {
        auto stack = nav->viewControllers();
        if (stack.size() >= 3)
            nav->popToViewController(stack[stack.size() - 3], true);
    }
    JXProgressUtils::showSuccess_toView(jv_localized("login_bind_phone_success"), JXProgressUtils::getKeyWindow());
    if (m_bindingSuccess)
        m_bindingSuccess();
}
