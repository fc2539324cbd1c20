// The two ends of the dispatcher that are not dispatch: the MQTT session
// with the signed-in account's credentials, and publishes to devices.

#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/sdk/NSDateJVSDK.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "sdk/base/core/JarvoSmartCore.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "sdk/base/session/JarvoUser.h"
#include "sdk/base/settings/JVSDKSettings.h"
#include "sdk/device/Service/JVAntiReplayService.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceKitLog.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVMessageHandleService.h"

namespace {

NSError systemError()
{
    return jvsdk_errorWithErrorCode(JVSDKErrorCommon, "system_error");
}

} // namespace

void JVMessageHandleService::registerForLogin()
{
    auto service = sharedInstance();
    auto& center = NSNotificationCenter::defaultCenter();
    center.removeObserver(service.get());
    std::weak_ptr<JVMessageHandleService> weak = service;
    center.addObserver(service, kNotificationLoginSuccess, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->loginAction();
    });
    center.addObserver(service, kNotificationLogout, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->logoutAction();
    });
}

void JVMessageHandleService::loginAction()
{
    if (!JarvoUser::isLogin())
        return;
    auto user = JarvoUser::sharedInstance();
    auto settings = JVSDKSettings::sharedInstance();
    std::string sid = user->sid();
    std::string salted = sid + kClientIdSalt;
    std::string uuid = JarvoSmartSDK::sharedInstance()->uuid().value_or("");
    JarvoSmartMQTTConfigModel config;
    config.setClientId("iOS_" + uuid + "_" + jvsdk_md5String(Bytes(salted.begin(), salted.end())));
    config.setUserName(JarvoSmartCore::mqttUserName(settings->appKey(), settings->secretKey(), user->ecode(),
        user->partnerIdentity(), sid));
    config.setPassword(JarvoSmartCore::mqttPassword(settings->appKey(), settings->secretKey(), user->ecode(),
        user->partnerIdentity(), sid));
    // The signed-in user's broker: the session's endpoint record over the
    // environment's table.
    auto account = JarvoSmartUser::sharedInstance();
    config.setMbHost(account->mbHost());
    config.setPort(std::int32_t(account->port()));
    config.setUseSSL(account->useSSL());
    auto channel = jvDeviceKitChannel();
    channel->startConnectToHostWithMqttConfig(config);
    channel->addDelegate(shared_from_this());
}

void JVMessageHandleService::logoutAction()
{
    std::weak_ptr<JVMessageHandleService> weak = weak_from_this();
    DispatchQueue::global()->async([weak] {
        auto channel = jvDeviceKitChannel();
        if (auto self = weak.lock())
            channel->removeDelegate(self);
        channel->close();
    });
}

void JVMessageHandleService::publishMessage(const Value& body, const std::string& devId, std::int64_t protocol,
    SuccessBlock success, FailureBlock failure)
{
    if (body.isNil() || devId.empty()) {
        if (failure)
            failure(systemError());
        return;
    }
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
    std::string localKey = device ? device->localKey() : std::string();
    double pv = device ? device->pv() : 0;
    if (localKey.empty()) {
        if (failure)
            failure(systemError());
        return;
    }
    char line[128];
    std::snprintf(line, sizeof line, "use mqtt publish dp message devId : %s, protocol : %lld, pv : %.1f",
        devId.c_str(), static_cast<long long>(protocol), pv);
    JV_DEVICE_LOG_INFO(std::string(line));
    auto counters = JVAntiReplayService::sharedInstance()->takePublishCounters(devId, pv >= 2.2);
    JarvoSmartPublishMessageModel model;
    model.setBody(body);
    model.setDevId(devId);
    model.setLocalKey(localKey);
    model.setTime(double(std::int64_t(jvsdk_serverTimeIntervalSince1970())));
    model.setProtocol(protocol);
    model.setPv(pv);
    model.setPublishR(counters.r);
    model.setPublishS(counters.s);
    jvDeviceKitChannel()->publishMessageWithMessageModel(model, "smart/mb/out/" + devId, std::move(success),
        std::move(failure));
}
