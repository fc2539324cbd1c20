// JarvoSmartUser, second half: views, region, profile, logout,
// cancellation and the watch hand-over.
#include "sdk/base/account/JarvoSmartUser.h"

#include "foundation/helpers/JVDispatch.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "foundation/sdk/JVSDKUtil.h"
#include "platform/foundation/NSUserDefaults.h"
#include "sdk/base/env/JVEnvConfig.h"
#include "sdk/base/log/JVSDKLog.h"
#include "sdk/base/session/JarvoUser.h"

namespace {

#define USER_LOG(level, ...) JVSDKLog(level, JVSDKLogModuleBaseKit, __FILE__, __func__, __LINE__, __VA_ARGS__)

template<class T> T read(T (JarvoUser::*field)() const)
{
    auto user = JarvoUser::sharedInstance();
    return user ? ((*user).*field)() : T {};
}

// Completes on the main thread: at once when already there.
void onMain(JarvoSmartUser::Done block)
{
    if (block)
        jvsdk_dispatch_async_on_main_thread(std::move(block));
}

} // namespace

std::string JarvoSmartUser::headIconUrl() const { return read(&JarvoUser::headPic); }
std::string JarvoSmartUser::nickname() const { return read(&JarvoUser::nickname); }
std::string JarvoSmartUser::userName() const { return read(&JarvoUser::username); }
std::string JarvoSmartUser::phoneNumber() const { return read(&JarvoUser::mobile); }
std::string JarvoSmartUser::email() const { return read(&JarvoUser::email); }
std::string JarvoSmartUser::countryCode() const { return read(&JarvoUser::phoneCode); }
std::string JarvoSmartUser::uid() const { return read(&JarvoUser::uid); }
std::string JarvoSmartUser::sid() const { return read(&JarvoUser::sid); }
bool JarvoSmartUser::isLogin() const { return JarvoUser::isLogin(); }
std::string JarvoSmartUser::timezoneId() const { return read(&JarvoUser::timezoneId); }
std::int64_t JarvoSmartUser::tempUnit() const { return read(&JarvoUser::tempUnit); }
std::string JarvoSmartUser::partnerIdentity() const { return read(&JarvoUser::partnerIdentity); }
std::string JarvoSmartUser::ecode() const { return read(&JarvoUser::ecode); }
std::string JarvoSmartUser::snsNickname() const { return read(&JarvoUser::snsNickname); }

std::optional<std::string> JarvoSmartUser::regionCode() const
{
    auto domain = read(&JarvoUser::domain);
    if (!domain)
        return std::nullopt;
    return domain->regionCode;
}

Value JarvoSmartUser::domain() const
{
    auto domain = read(&JarvoUser::domain);
    return domain ? domain->toValue() : Value();
}

std::int64_t JarvoSmartUser::regFrom() const
{
    std::int64_t stored = read(&JarvoUser::regFrom);
    if (stored >= 0 && stored <= 7)
        return stored;
    return stored == 33 ? 8 : 2;
}

std::int64_t JarvoSmartUser::port() const { return JVEnvConfig::mqttConfig().port; }
std::string JarvoSmartUser::mbHost() const { return JVEnvConfig::mqttConfig().mbHost; }
std::string JarvoSmartUser::gwHost() const { return JVEnvConfig::mqttConfig().gwHost; }
bool JarvoSmartUser::useSSL() const { return JVEnvConfig::mqttConfig().useSSL; }

void JarvoSmartUser::setTempUnit(std::int64_t unit)
{
    if (auto user = JarvoUser::sharedInstance()) {
        user->setTempUnit(unit);
        JarvoUser::synchronize();
    }
}

std::string JarvoSmartUser::getDefaultRegionWithCountryCode(const std::string& callingCode) const
{
    return JVEnvConfig::getCountryNumWithCountryCode(callingCode);
}

Value JarvoSmartUser::getDefaultDomain() const
{
    Value out(Value::Dictionary {});
    std::string api = JVEnvConfig::apiConfig().mbUrl;
    std::string mqtt = JVEnvConfig::mqttConfig().mbHost;
    if (!api.empty())
        out.set("mobileApiUrl", api);
    if (!mqtt.empty())
        out.set("mobileMqttsUrl", mqtt);
    return out;
}

void JarvoSmartUser::regionListWithCountryCode(const std::string& countryCode, JVUserService::RegionSuccess success,
    Failure failure)
{
    regionService()->regionListWithCountryCode(countryCode, std::move(success), std::move(failure));
}

void JarvoSmartUser::switchUserRegion(const std::string& regionCode, Done success, Failure failure)
{
    regionService()->switchUserRegion(regionCode,
        [success = std::move(success)] {
            JVSDKNotification::jvsdk_postNotificationName(kNotificationLoginSuccess);
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartUser::updateUserInfo(Done success, Failure failure)
{
    userService()->updateUserInfo(std::move(success), std::move(failure));
}

void JarvoSmartUser::updateNickname(const std::string& nickname, Done success, Failure failure)
{
    userService()->userUpdate(nickname, std::move(success), std::move(failure));
}

void JarvoSmartUser::updateHeadIcon(const Bytes& pngData, Done success, Failure failure)
{
    std::weak_ptr<JarvoSmartUser> weak = sharedFromThis<JarvoSmartUser>();
    uploadService()->uploadToServe(JVSDKDevice::jvsdk_generateUUID() + ".png", "avatar", "image", pngData,
        [weak, success, failure](const std::string& storedPath) {
            if (auto self = weak.lock())
                self->userService()->updateHeadIcon(storedPath, success, failure);
        },
        failure);
}

void JarvoSmartUser::updateTimeZoneWithTimeZoneId(const std::string& timezoneId, Done success, Failure failure)
{
    userService()->requestWithApiName("jarvo.m.user.timezone.update", Value::dict({ { "timezoneId", timezoneId } }),
        "1.0",
        [timezoneId, success = std::move(success)](const Value&) {
            if (auto user = JarvoUser::sharedInstance()) {
                user->setTimezoneId(timezoneId);
                JarvoUser::synchronize();
            }
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartUser::updateTempUnitWithTempUnit(std::int64_t tempUnit, Done success, Failure failure)
{
    userService()->requestWithApiName("jarvo.m.user.unit.temp.update", Value::dict({ { "tempUnit", tempUnit } }), "2.0",
        [this, tempUnit, success = std::move(success)](const Value&) {
            setTempUnit(tempUnit);
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartUser::sendBindVerifyCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
    Failure failure)
{
    userService()->getBindUserPhoneCode(countryCode, phoneNumber, std::move(success), std::move(failure));
}

void JarvoSmartUser::mobileBinding(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& code, Done success, Failure failure)
{
    userService()->mobileBinding(countryCode, phoneNumber, code, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginOut(Done success, Failure failure)
{
    if (!isLogin()) {
        JarvoUser::clearUserInfo();
        onMain(std::move(success));
        return;
    }
    userService()->signOut(
        [success = std::move(success)] {
            JarvoUser::clearUserInfo();
            if (success)
                success();
        },
        std::move(failure));
}

void JarvoSmartUser::cancelAccount(Done success, Failure failure)
{
    if (!isLogin()) {
        JarvoUser::clearUserInfo();
        onMain(std::move(success));
        return;
    }
    userService()->disableUser(
        [success = std::move(success)] {
            JarvoUser::clearUserInfo();
            if (success)
                success();
        },
        [failure = std::move(failure)](const NSError& error) {
            // A half-done cancellation must not leave a session behind.
            JarvoUser::clearUserInfo();
            if (failure)
                failure(error);
        });
}

void JarvoSmartUser::cancelRequest()
{
    std::shared_ptr<JVUserService> service;
    {
        std::lock_guard guard(m_lock);
        service = std::move(m_userService);
    }
    if (service)
        service->cancel();
}

bool JarvoSmartUser::updateApplicationContext(const std::shared_ptr<NSObject>& session)
{
    auto target = std::dynamic_pointer_cast<JVApplicationContextSession>(session);
    if (!JVSDKUtil::jvsdk_isHostApp() || !target)
        return false;
    Value stored = NSUserDefaults::standardUserDefaults()->objectForKey(JarvoUser::kStoreKeyV4);
    Value context = Value::dict({ { kWatchSessionKey, stored.isNil() ? Value::null() : stored } });
    // The value is the encrypted session: it never goes to the log.
    USER_LOG(1, "-[JarvoSmartUser.sharedInstance updateApplicationContext:] %s: %s", kWatchSessionKey,
        stored.isNil() ? "none" : "a stored session");
    return target->updateApplicationContext(context);
}

void JarvoSmartUser::didReceiveApplicationContext(const Value& context)
{
    if (!JVSDKUtil::jvsdk_isWatchKitExtension() || !context.contains(kWatchSessionKey))
        return;
    const Value& value = context[kWatchSessionKey];
    USER_LOG(1, "-[JarvoSmartUser.sharedInstance didReceiveUserInfo:] %s", value.isNull() ? "signed out" : "a session");
    auto suite = NSUserDefaults::initWithSuiteName(JVEnvConfig::sharedInstance()->appGroupName());
    if (value.isNull())
        suite->removeObjectForKey(JarvoUser::kStoreKeyV4);
    else
        suite->setObject(value, JarvoUser::kStoreKeyV4);
    JarvoUser::resetInstance();
}
