#pragma once
// JVPushNotificationProtocol: the push module's service, to which the
// application module forwards the push token and received notifications.

#include <functional>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/app/UIApplicationDelegate.h"

class JVPushNotificationProtocol {
public:
    static constexpr const char* kProtocolName = "JVPushNotificationProtocol";
    virtual ~JVPushNotificationProtocol() = default;

    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token) = 0;
    virtual void didFailToRegisterForRemoteNotificationsWithError(const NSError& error) = 0;
    // `completion` may be null (a local notification).
    virtual void didReceiveRemoteNotification(const Value& payload,
        std::function<void(UIBackgroundFetchResult)> completion) = 0;
};
