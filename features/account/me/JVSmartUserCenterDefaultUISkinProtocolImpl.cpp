/*
 * Stands between callers of JVUserCenterProtocol and the services that do the work. Apart from
 * opening the user centre screen, each method looks its service up at the time of the call, so a
 * service registered later is still found.
 */
#include "features/account/me/JVSmartUserCenterDefaultUISkinProtocolImpl.h"

#include "features/account/me/JVDefaultUserCenterViewController.h"
#include "features/account/me/JVSmartUserCenterDefaultUISkinImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVFeedBackProtocol.h"
#include "modulekit/services/JVIdentificationProtocol.h"
#include "modulekit/services/JVSettingsProtocol.h"

JV_REGISTER_CLASS(JVSmartUserCenterDefaultUISkinProtocolImpl);

void JVSmartUserCenterDefaultUISkinProtocolImpl::gotoFeedBackViewControllerWithKey(const std::string& key,
    bool withoutRefresh)
{
    if (auto feedback = JVModule::serviceOfProtocol<JVFeedBackProtocol>())
        feedback->gotoFeedBackViewControllerWithKey(key, withoutRefresh);
}

void JVSmartUserCenterDefaultUISkinProtocolImpl::gotoUserCenterViewController()
{
    // Pushes a new screen each time on the current stack; the tab's own screen is neither reused
    // nor selected. The "jv_user_center" route is the way to select the tab.
    JVSmartUserCenterDefaultUISkinImpl::pushViewController(std::make_shared<JVDefaultUserCenterViewController>(), true);
}

void JVSmartUserCenterDefaultUISkinProtocolImpl::gesturePasswordWindowStart()
{
    if (auto lock = JVModule::serviceOfProtocol<JVIdentificationProtocol>())
        lock->gesturePasswordWindowStart();
}

void JVSmartUserCenterDefaultUISkinProtocolImpl::appUpgradeViewCheckVersion()
{
    if (auto settings = JVModule::serviceOfProtocol<JVSettingsProtocol>())
        settings->appUpgradeViewCheckVersion();
}
