/*
 * Receives the push callbacks and decides, from the payload alone, whether a push opens a link,
 * rings the doorbell screen or shows a banner. The static helpers hold those decisions and keep no
 * state, so JVUserNotificationService can call linkToOpen itself when a banner is tapped. A
 * foreground push passes through kindOf and isDoorbell, then isFresh, before a banner is asked
 * for. An opened push skips these tests and goes straight to its link. Token results are handed on
 * to the SDK unchanged.
 */
#include "features/messages/push/JVSmartPushNotificationModuleImpl.h"

#include <charconv>

#include "features/messages/push/JVUserNotificationService.h"
#include "foundation/date/NSURLJVHelpers.h"
#include "foundation/log/JVLogger.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "modulekit/JVModule.h"
#include "modulekit/services/JVCameraProtocol.h"
#include "platform/uikit/app/UIApplication.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/push/JVSmartPushNotificationBaseService.h"
#include "uikit/core/JVImpactEngine.h"

JV_REGISTER_CLASS(JVSmartPushNotificationModuleImpl);

std::optional<std::vector<JVModuleServiceInfo>> JVSmartPushNotificationModuleImpl::registModuleServices()
{
    // The receipts protocol is bound to a separate class, so an object of this module never has to
    // answer for it.
    return std::vector { JVModuleServiceInfo::of<JVPushNotificationProtocol, JVSmartPushNotificationModuleImpl>(),
        JVModuleServiceInfo::of<JVSmartPushConfirmProtocol, JVSmartPushNotificationBaseService>() };
}

void JVSmartPushNotificationModuleImpl::didRegisterForRemoteNotificationsWithDeviceToken(const Bytes& token)
{
    JarvoSmartSDK::sharedInstance()->setDeviceToken(token);
}

void JVSmartPushNotificationModuleImpl::didFailToRegisterForRemoteNotificationsWithError(const NSError& error)
{
    // A failure travels the same way as a token: an empty one, with the error beside it.
    JarvoSmartSDK::sharedInstance()->setDeviceToken_withError(Bytes {}, error);
}

// Refuses first and builds the URL last. An empty signedInUid stands for signed out and yields
// nullopt even for a push that names no addressee.
std::optional<std::string> JVSmartPushNotificationModuleImpl::linkToOpen(const Value& payload,
    const std::string& signedInUid)
{
    const Value& link = payload["link"];
    if (!link.isString() || link.stringValue().empty() || signedInUid.empty())
        return std::nullopt;
    // Only a non-empty string uid that differs from the signed-in one blocks the link. A push with
    // no uid, or with an empty one, counts as meant for whoever is signed in.
    const Value& addressee = payload["uid"];
    if (addressee.isString() && !addressee.stringValue().empty() && addressee.stringValue() != signedInUid)
        return std::nullopt;
    std::string url = link.stringValue();
    const Value& ts = payload["ts"];
    // A link without the marker, or a push without a ts, leaves here unchanged. Otherwise the time
    // joins the query as one more pair, with the division dropping the milliseconds: ts
    // 1700000000999 adds "&time=1700000000".
    if (!ts.isNil() && url.find(kVideoCallMarker) != std::string::npos) {
        // The cloud's ts may be text or a number, and both forms have to end up as the same
        // integer.
        std::int64_t millis = ts.isString() ? std::strtoll(ts.stringValue().c_str(), nullptr, 10) : ts.intValue();
        url += "&time=" + std::to_string(millis / 1000);
    }
    return url;
}

// The type in the link wins over msgType: a link ending in "?type=doorbell" makes the push a
// doorbell whatever msgType says. An empty type counts as missing, so msgType is read then.
std::string JVSmartPushNotificationModuleImpl::kindOf(const Value& payload)
{
    Value query = jv_queryDictionary(payload["link"].stringValue());
    if (query["type"].isString() && !query["type"].stringValue().empty())
        return query["type"].stringValue();
    return payload["msgType"].stringValue();
}

// Works out the age in seconds and compares it strictly. With ts 1700000000000, a now of
// 1700000019.5 gives 19.5 and true, while 1700000020 gives 20 and false. A ts later than now gives
// a negative age, which is fresh too.
bool JVSmartPushNotificationModuleImpl::isFresh(const Value& payload, double now)
{
    const Value& ts = payload["ts"];
    double millis = 0;
    if (ts.isString()) {
        const std::string& text = ts.stringValue();
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
        // The whole text must be a number. Without the end check "12abc" would pass as 12, a time
        // long past, and the push would lose its banner; set to 0 it counts as having no time.
        if (error != std::errc() || end != text.data() + text.size())
            millis = 0;
    } else if (ts.isInteger() || ts.isDouble()) {
        millis = ts.doubleValue();
    }
    // No time, or none that can be read, tells no age: the push is shown.
    if (!(millis > 0))
        return true;
    return now - millis / 1000.0 < kFreshnessSeconds;
}

bool JVSmartPushNotificationModuleImpl::isDoorbell(const std::string& kind)
{
    return kind == "doorbell" || kind == "ac_doorbell";
}

// Takes devId from the link's query and the kind from kindOf, so the call screen gets the same
// kind that made the caller treat the push as a doorbell.
bool JVSmartPushNotificationModuleImpl::showDoorbellCall(const Value& payload)
{
    std::string kind = kindOf(payload);
    std::string devId = jv_queryDictionary(payload["link"].stringValue())["devId"].stringValue();
    if (auto camera = JVModule::serviceOfProtocol<JVCameraProtocol>()) {
        camera->showCameraCallViewWithDevId(devId, kind);
        return true;
    }
    // Without a camera module a doorbell shows nothing at all; the log keeps why.
    JVLOG(2, "Push", "doorbell push (%s) not shown: no camera module for its call screen", kind.c_str());
    return false;
}

void JVSmartPushNotificationModuleImpl::didReceiveRemoteNotification(const Value& payload,
    std::function<void(UIBackgroundFetchResult)> completion)
{
    // A tapped push opens its link, a doorbell's too: its video-call link
    // carries the ring's time, so the call screen opens only while the ring
    // is still answerable.
    JVUserNotificationService::openLinkOfPush(payload);
    // An empty std::function throws when called, hence the test. The result is NoData whether or
    // not a link was opened.
    if (completion)
        completion(UIBackgroundFetchResult::NoData);
}

void JVSmartPushNotificationModuleImpl::userNotificationCenter_willPresentNotification(
    const std::shared_ptr<UNUserNotificationCenter>&, const UNNotification& notification,
    std::function<void(unsigned options)> completionHandler)
{
    // The doorbell call screen belongs to the camera module.
    bool doorbell = isDoorbell(kindOf(notification.request.content.userInfo));
    if (doorbell)
        showDoorbellCall(notification.request.content.userInfo);
    // A doorbell asks for no presentation even when showDoorbellCall found no camera module,
    // because the choice rests on the kind and not on that call's result.
    unsigned options = doorbell
        ? UNNotificationPresentationOptionNone
        : UNNotificationPresentationOptionBadge | UNNotificationPresentationOptionSound | UNNotificationPresentationOptionAlert;
    // A desktop's notification centre draws nothing over the app: the
    // alert it is asked for is the app's own banner.
    auto app = UIApplication::sharedApplication();
    // The options above do not depend on this test: a stale push, or one that comes while the app
    // is not active, still gets badge, sound and alert and only misses the banner. Age is measured
    // against the server's time, since ts is not the phone's own.
    if (!doorbell && app && app->applicationState() == UIApplicationState::Active
        && isFresh(notification.request.content.userInfo, jvsdk_serverTimeIntervalSince1970())) {
        const auto& content = notification.request.content;
        JVImpactEngine::impactWithStyle(1);
        // The payload goes along with the texts because a tap on the banner needs its uid and ts
        // as well as its link.
        JVUserNotificationService::sharedInstance()->showNotificationView(content.title, content.body,
            content.userInfo["link"].stringValue(), content.userInfo);
    }
    // The handler is called on both paths, after the banner or call screen has been asked for.
    if (completionHandler)
        completionHandler(options);
}
