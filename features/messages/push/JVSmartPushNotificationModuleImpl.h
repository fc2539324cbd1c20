#pragma once
// JVSmartPushNotificationModuleImpl: the push module. It registers itself as
// the service of JVPushNotificationProtocol, to which the application
// module forwards the push token and the pushes the user opens, and of
// JVSmartPushConfirmProtocol (the receipts, JVSmartPushNotificationBaseService).
// As the notification centre's delegate it decides how a push that arrives
// while the app is in the foreground is presented: with the app active,
// as the in-app banner (JVUserNotificationService), whose tap opens the
// push's link. Only a push made in the last 20 s gets a banner: older ones,
// such as missed pushes posted at sign-in, are listed without one.
//
// A push's link opens as a link from outside the app (through the app
// delegate's URL handling), and only when the push is addressed to the
// signed-in account: a push for another account that used this phone
// opens nothing. A video-call link gets the push time in seconds appended.
// Doorbell pushes ("doorbell", "ac_doorbell") go to the camera module's
// call screen (JVCameraProtocol) and are not presented; without that
// module they show nothing (a log line says why).
//
// Thread-safety: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "modulekit/JVModuleServiceRegisterProtocol.h"
#include "modulekit/services/JVPushNotificationProtocol.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/UNUserNotificationCenter.h"

class JVSmartPushNotificationModuleImpl : public NSObject,
                                          public JVModuleServiceRegisterProtocol,
                                          public JVPushNotificationProtocol,
                                          public UNUserNotificationCenterDelegate {
    JV_CLASS(JVSmartPushNotificationModuleImpl, NSObject)
public:
    static constexpr const char* kVideoCallMarker = "videoCall";
    static constexpr double kFreshnessSeconds = 20;

    std::optional<std::vector<JVModuleServiceInfo>> registModuleServices() override;

    void didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) override;
    void didFailToRegisterForRemoteNotificationsWithError(const NSError& error) override;
    void didReceiveRemoteNotification(const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion) override;
    void userNotificationCenter_willPresentNotification(const std::shared_ptr<UNUserNotificationCenter>& centre,
        const UNNotification& notification, std::function<void(unsigned options)> completionHandler) override;

    // The link a push opens, or nullopt: none, or not for the signed-in
    // account.
    static std::optional<std::string> linkToOpen(const Value& payload, const std::string& signedInUid);
    // The message kind: the link's "type", else "msgType".
    static std::string kindOf(const Value& payload);
    static bool isDoorbell(const std::string& kind);
    // Hands a doorbell push to the camera module; false without one.
    static bool showDoorbellCall(const Value& payload);
    // Whether the push's "ts" (milliseconds) is less than 20 s before `now`
    // (seconds, the cloud's clock: a phone whose clock runs ahead still
    // shows new pushes); a push without a time, or with one that is 0,
    // negative or not a number, counts as new.
    static bool isFresh(const Value& payload, double now);
};
