/*
 * Connects the push service to the notification centre and reposts missed pushes as notification
 * requests. The two entry points are independent and keep no state; each does nothing when the
 * service it needs is absent. fetchMissedPushes asks for a signed-in user and shown notifications
 * first, then checks the user again when the answer arrives.
 */
#include "app/application/JVPushCatchUp.h"

#include "modulekit/JVModule.h"
#include "modulekit/services/JVPushNotificationProtocol.h"
#include "platform/foundation/UNUserNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/push/JVSmartPushConfirmProtocol.h"

void JVPushCatchUp::installPresentationDelegate()
{
    auto push = JVModule::serviceOfProtocol<JVPushNotificationProtocol>();
    // The push service becomes the delegate only if its object also implements the centre's
    // delegate interface; otherwise the cast gives null and the present delegate stays.
    if (auto delegate = std::dynamic_pointer_cast<UNUserNotificationCenterDelegate>(push))
        UNUserNotificationCenter::currentNotificationCenter()->setDelegate(delegate);
}

namespace {

// The permission of an earlier run is this machine's setting until the
// app asks again (the registration comes a little after the first screen).
bool notificationsShown()
{
    switch (UNUserNotificationCenter::authorizationStatus()) {
    case UNAuthorizationStatus::Authorized:
        // Authorized with no option granted counts as not shown.
        return UNUserNotificationCenter::authorizedOptions() != 0;
    case UNAuthorizationStatus::NotDetermined:
        return UNUserNotificationCenter::authorizationAnswer();
    case UNAuthorizationStatus::Denied:
        break;
    }
    return false;
}

} // namespace

void JVPushCatchUp::fetchMissedPushes()
{
    auto receipts = JVModule::serviceOfProtocol<JVSmartPushConfirmProtocol>();
    auto user = JarvoSmartUser::sharedInstance();
    if (!receipts || !user->isLogin() || !notificationsShown())
        return;
    // Copied before the request, so the answer is compared with the user who asked: fetched for
    // "A" and answered under "B", the whole batch is dropped.
    std::string uid = user->uid();
    receipts->fetchUnconfirmedRemoteNotificationWithReceived(Value(), jv_pushTimePrefix,
        [uid](std::vector<UNNotificationRequest> requests) {
            // Another account's pushes never reach this one's list.
            if (JarvoSmartUser::sharedInstance()->uid() != uid)
                return;
            auto centre = UNUserNotificationCenter::currentNotificationCenter();
            for (auto& request : requests)
                centre->addNotificationRequest(std::move(request), nullptr);
        },
        nullptr);
}
