#include "features/messages/push/JVSmartPushNotificationModuleImpl.h"

#include "foundation/date/NSURLJVHelpers.h"
#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/push/JVSmartPushNotificationBaseService.h"

JV_REGISTER_CLASS(JVSmartPushNotificationModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartPushNotificationModuleImpl::registModuleServices()
{
    return std::vector { JVModuleServiceInfo::of<JVPushNotificationProtocol, JVSmartPushNotificationModuleImpl>(),
        JVModuleServiceInfo::of<JVSmartPushConfirmProtocol, JVSmartPushNotificationBaseService>() };
}

void JVSmartPushNotificationModuleImpl::didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token)
{
    JarvoSmartSDK::sharedInstance()->setDeviceToken(token);
}

void JVSmartPushNotificationModuleImpl::didFailToRegisterForRemoteNotificationsWithError(const NSError& error)
{
    JarvoSmartSDK::sharedInstance()->setDeviceToken_withError(Bytes {}, error);
}

std::optional<std::string> JVSmartPushNotificationModuleImpl::linkToOpen(const Value& payload,
    const std::string& signedInUid)
{
    const Value& link = payload["link"];
    if (!link.isString() || link.stringValue().empty() || signedInUid.empty())
        return std::nullopt;
    const Value& addressee = payload["uid"];
    if (addressee.isString() && !addressee.stringValue().empty() && addressee.stringValue() != signedInUid)
        return std::nullopt;
    std::string url = link.stringValue();
    const Value& ts = payload["ts"];
    if (!ts.isNil() && url.find(kVideoCallMarker) != std::string::npos) {
        std::int64_t millis = ts.isString() ? std::strtoll(ts.stringValue().c_str(), nullptr, 10) : ts.intValue();
        url += "&time=" + std::to_string(millis / 1000);
    }
    return url;
}

std::string JVSmartPushNotificationModuleImpl::kindOf(const Value& payload)
{
    Value query = jv_queryDictionary(payload["link"].stringValue());
    if (query["type"].isString() && !query["type"].stringValue().empty())
        return query["type"].stringValue();
    return payload["msgType"].stringValue();
}

bool JVSmartPushNotificationModuleImpl::isDoorbell(const std::string& kind)
{
    return kind == "doorbell" || kind == "ac_doorbell";
}

void JVSmartPushNotificationModuleImpl::didReceiveRemoteNotification(const Value& payload,
    std::function<void(UIBackgroundFetchResult)> completion)
{
    auto user = JarvoSmartUser::sharedInstance();
    if (auto url = linkToOpen(payload, user->isLogin() ? user->uid() : std::string())) {
        auto app = UIApplication::sharedApplication();
        auto bundle = NSBundle::mainBundle();
        if (auto delegate = app ? app->delegate() : nullptr)
            delegate->application_openURL_options(app, *url,
                Value::dict({ { "UIApplicationOpenURLOptionsSourceApplicationKey",
                    bundle ? bundle->bundleIdentifier() : std::string() } }));
    }
    if (completion)
        completion(UIBackgroundFetchResult::NoData);
}

void JVSmartPushNotificationModuleImpl::userNotificationCenter_willPresentNotification(
    const std::shared_ptr<UNUserNotificationCenter>&, const UNNotification& notification,
    std::function<void(unsigned options)> completionHandler)
{
    // The doorbell call screen belongs to the camera module, not built yet.
    unsigned options = isDoorbell(kindOf(notification.request.content.userInfo))
        ? UNNotificationPresentationOptionNone
        : UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound | UNNotificationPresentationOptionAlert;
    if (completionHandler)
        completionHandler(options);
}
