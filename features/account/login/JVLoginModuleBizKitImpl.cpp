/*
 * Ties the session observer to the login state: the two login events add it and the two log-out
 * events remove it. When the session ends, sessionInvalid triggers the forced log-out event, which
 * this class also answers, so the observer is removed by the same route as in a normal sign-out. A
 * new event needs both a selector registration and an entry in registRespondsNotifies.
 */
#include "features/account/login/JVLoginModuleBizKitImpl.h"

#include "features/account/login/JVLoginNotifications.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleApplicationBlueprint.h"
#include "modulekit/JVModuleLoginNotifyProtocol.h"
#include "modulekit/JVModuleNotifyBlueprint.h"
#include "foundation/runtime/JVSelectorTable.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

JV_REGISTER_CLASS(JVLoginModuleBizKitImpl);
JV_REGISTER_SELECTOR(JVLoginModuleBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
    &JVLoginModuleBizKitImpl::userDidLoginSuccess);
JV_REGISTER_SELECTOR(JVLoginModuleBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess,
    &JVLoginModuleBizKitImpl::userDidAutoLoginSuccess);
JV_REGISTER_SELECTOR(JVLoginModuleBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidLogOut,
    &JVLoginModuleBizKitImpl::userDidLogOut);
JV_REGISTER_SELECTOR(JVLoginModuleBizKitImpl, JVModuleLoginNotifyProtocol::kUserDidForcedLogOut,
    &JVLoginModuleBizKitImpl::userDidForcedLogOut);

std::optional<std::vector<std::string>> JVLoginModuleBizKitImpl::registRespondsNotifies()
{
    return std::vector<std::string> { JVModuleLoginNotifyProtocol::kUserDidLoginSuccess,
        JVModuleLoginNotifyProtocol::kUserDidAutoLoginSuccess, JVModuleLoginNotifyProtocol::kUserDidLogOut,
        JVModuleLoginNotifyProtocol::kUserDidForcedLogOut };
}

void JVLoginModuleBizKitImpl::registSessionNotification()
{
    // Removing first keeps a single observer when an automatic login is followed by another login;
    // with two, one ended session would run sessionInvalid twice.
    removeSessionNotification();
    auto self = sharedFromThis<JVLoginModuleBizKitImpl>();
    // The stored callback holds no owning reference. lock() keeps the object alive during the call
    // and skips the call once the object is gone.
    std::weak_ptr<JVLoginModuleBizKitImpl> weak = self;
    NSNotificationCenter::defaultCenter().addObserver(self, JarvoSmartUserNotificationUserSessionInvalid,
        [weak](const NSNotification& n) {
            if (auto me = weak.lock())
                me->sessionInvalid(n);
        });
}

void JVLoginModuleBizKitImpl::removeSessionNotification()
{
    NSNotificationCenter::defaultCenter().removeObserver(this, JarvoSmartUserNotificationUserSessionInvalid);
}

std::optional<std::string> JVLoginModuleBizKitImpl::reasonTextKey(const std::string& from)
{
    if (from == "modifyPwd")
        return "login_session_expired";
    if (from == "applyLogout")
        return "initializer_apply_logout_tip";
    if (from == "denyLoginWithMultipleDevice")
        return "initializer_multi_devices_apply_login_tip";
    return std::nullopt;
}

void JVLoginModuleBizKitImpl::sessionInvalid(const NSNotification& notification)
{
    // Alerts are told to close before the event and the root rebuild, and the reason is shown
    // last, after the old screens have been replaced.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    if (auto notify = JVModule::notifyService())
        notify->triggerNotify_withUserInfo_postNotification(JVModuleLoginNotifyProtocol::kUserDidForcedLogOut, Value(),
            JVUserDidForcedLogOutNotification);
    if (auto app = JVModule::applicationService())
        app->reloadRootViewController();
    // The MQTT road carries the reason as the object, the API road as user info.
    Value payload = JVNotificationPayload::valueOf(notification);
    if (!payload.isDictionary())
        payload = notification.userInfo;
    // Without a payload the logout has already been carried out; only the message is skipped.
    if (!payload.isDictionary() || payload.dictionaryValue().empty())
        return;
    // For example, {"from": "modifyPwd"} gives the key "login_session_expired", whose localized
    // text is shown. A reason that reasonTextKey does not know shows nothing.
    if (auto key = reasonTextKey(payload["from"].stringValue()))
        JXProgressUtils::showError(jv_localized(*key));
}
