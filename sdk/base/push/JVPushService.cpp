#include "sdk/base/push/JVPushService.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/base/account/JarvoSmartUser.h"

JV_REGISTER_CLASS(JVPushService);

namespace {

std::mutex gProviderLock;
std::function<bool()> gNotificationSettings;

bool systemPushEnabled()
{
    std::lock_guard guard(gProviderLock);
    return gNotificationSettings ? gNotificationSettings() : true;
}

} // namespace

void JVPushService::setNotificationSettingsProvider(std::function<bool()> provider)
{
    std::lock_guard guard(gProviderLock);
    gNotificationSettings = std::move(provider);
}

void JVPushService::registPushToken(const std::optional<std::string>& token, const std::optional<NSError>& error)
{
    if (!JVSDKUtil::jvsdk_isHostApp() || !JarvoSmartUser::sharedInstance()->isLogin())
        return;
    Value params = Value::dict({
        { "pushToken", token.value_or("") },
        { "isEnglish", 1 },
        { "model", JVSDKDevice::jvsdk_model() },
        { "dmToken", JVSDKDevice::jvsdk_UUID().value_or("") },
        { "pushVersion", "1.0" },
        { "pushProvider", "apns" },
        { "certEnv", pushEnvironment() == "development" ? "DEVELOP" : "PRODUCTION" },
        { "sys_push_enable", systemPushEnabled() },
        { "is_host_app", JVSDKUtil::jvsdk_isHostApp() },
        { "error_info", error ? error->description() : std::string() },
    });
    requestWithApiName("b.m.device.register", params, "5.0", nullptr, nullptr);
}

Value JVPushService::mobileProvisionInfo()
{
    auto path = NSBundle::mainBundle()->pathForResource("embedded", "mobileprovision");
    if (!path)
        return Value();
    FILE* file = std::fopen(path->c_str(), "rb");
    if (!file)
        return Value();
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    std::fclose(file);
    std::size_t start = text.find("<plist");
    std::size_t end = text.find("</plist>");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return Value();
    auto parsed = Value::fromPlist(bytesFromString(text.substr(start, end + 8 - start)));
    return parsed ? *parsed : Value();
}

std::string JVPushService::pushEnvironment()
{
    std::lock_guard guard(m_environmentLock);
    if (!m_pushEnvironment) {
        // Held by value: a reference into the temporary profile would dangle.
        const Value profile = mobileProvisionInfo();
        const Value& entitlements = profile["Entitlements"];
        const Value& aps = entitlements["aps-environment"];
        m_pushEnvironment = entitlements.isDictionary() && aps.isString() ? aps.stringValue() : "production";
    }
    return *m_pushEnvironment;
}

void JVPushService::setPushEnvironment(std::string environment)
{
    std::lock_guard guard(m_environmentLock);
    m_pushEnvironment = std::move(environment);
}

void JVPushService::getPushStatusWithSuccess(Success success, Failure failure)
{
    requestWithApiName("jarvo.m.device.push.status.get",
        Value::dict({ { "deviceId", JVSDKDevice::jvsdk_UUID().value_or("") } }), "1.0", std::move(success),
        std::move(failure));
}

void JVPushService::setPushStatusWithStatus(bool status, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.device.push.status.switch",
        Value::dict({ { "status", status ? 1 : 0 }, { "deviceId", JVSDKDevice::jvsdk_UUID().value_or("") } }), "1.0",
        [success = std::move(success)](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JVPushService::getSwitch(std::int64_t type, BoolSuccess success, Failure failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.msg.notice.switch.status", Value::dict({ { "type", type } }), "1.0",
        [request, success = std::move(success)](const Value& result) {
            if (success)
                success(jvsdk_toBool(result));
        },
        std::move(failure));
}

void JVPushService::setSwitch(std::int64_t type, bool status, Done success, Failure failure)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName("jarvo.m.msg.notice.switch.setting",
        Value::dict({ { "type", type }, { "close", !status } }), "1.0",
        [request, success = std::move(success)](const Value&) {
            if (success)
                success();
        },
        std::move(failure));
}

void JVPushService::getDevicePushStatusWithSuccess(BoolSuccess s, Failure f) { getSwitch(0, std::move(s), std::move(f)); }
void JVPushService::setDevicePushStatusWithStauts(bool v, Done s, Failure f) { setSwitch(0, v, std::move(s), std::move(f)); }
void JVPushService::getFamilyPushStatusWithSuccess(BoolSuccess s, Failure f) { getSwitch(1, std::move(s), std::move(f)); }
void JVPushService::setFamilyPushStatusWithStauts(bool v, Done s, Failure f) { setSwitch(1, v, std::move(s), std::move(f)); }
void JVPushService::getNoticePushStatusWithSuccess(BoolSuccess s, Failure f) { getSwitch(2, std::move(s), std::move(f)); }
void JVPushService::setNoticePushStatusWithStauts(bool v, Done s, Failure f) { setSwitch(2, v, std::move(s), std::move(f)); }
void JVPushService::getMarketingPushStatusWithSuccess(BoolSuccess s, Failure f) { getSwitch(4, std::move(s), std::move(f)); }
void JVPushService::setMarketingPushStatusWithStatus(bool v, Done s, Failure f) { setSwitch(4, v, std::move(s), std::move(f)); }
