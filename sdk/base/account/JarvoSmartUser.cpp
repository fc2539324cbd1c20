// JarvoSmartUser, first half: services, sign-in, registration, codes,
// password reset and social sign-in.
#include "sdk/base/account/JarvoSmartUser.h"

#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/base/session/JarvoUser.h"

JV_REGISTER_CLASS(JarvoSmartUser);

namespace {

// Stores nothing itself: the service already stored the session.
void announce()
{
    JVSDKNotification::jvsdk_postNotificationName(kNotificationLoginSuccess);
}

JarvoSmartRequest::Success announceThen(JarvoSmartUser::Done success)
{
    return [success = std::move(success)](const Value&) {
        announce();
        if (success)
            success();
    };
}

JVUserService::Done announceThenDone(JarvoSmartUser::Done success)
{
    return [success = std::move(success)] {
        announce();
        if (success)
            success();
    };
}

JVUserService::Done clearThen(JarvoSmartUser::Done success)
{
    return [success = std::move(success)] {
        JarvoUser::clearUserInfo();
        if (success)
            success();
    };
}

} // namespace

std::shared_ptr<JarvoSmartUser> JarvoSmartUser::sharedInstance()
{
    static const auto& shared = *new auto(std::make_shared<JarvoSmartUser>());
    return shared;
}

std::shared_ptr<JVUserService> JarvoSmartUser::userService()
{
    std::lock_guard guard(m_lock);
    if (!m_userService)
        m_userService = std::make_shared<JVUserService>();
    return m_userService;
}

void JarvoSmartUser::setUserService(std::shared_ptr<JVUserService> service)
{
    std::lock_guard guard(m_lock);
    m_userService = std::move(service);
}

std::shared_ptr<JVUserService> JarvoSmartUser::regionService()
{
    std::lock_guard guard(m_lock);
    if (!m_regionService)
        m_regionService = std::make_shared<JVUserService>();
    return m_regionService;
}

std::shared_ptr<JVSocialLoginService> JarvoSmartUser::socialLoginService()
{
    std::lock_guard guard(m_lock);
    if (!m_socialLoginService)
        m_socialLoginService = std::make_shared<JVSocialLoginService>();
    return m_socialLoginService;
}

void JarvoSmartUser::setSocialLoginService(std::shared_ptr<JVSocialLoginService> service)
{
    std::lock_guard guard(m_lock);
    m_socialLoginService = std::move(service);
}

std::shared_ptr<JVUploadService> JarvoSmartUser::uploadService()
{
    std::lock_guard guard(m_lock);
    if (!m_uploadService)
        m_uploadService = std::make_shared<JVUploadService>();
    return m_uploadService;
}

void JarvoSmartUser::setUploadService(std::shared_ptr<JVUploadService> service)
{
    std::lock_guard guard(m_lock);
    m_uploadService = std::move(service);
}

void JarvoSmartUser::withNameToken(const std::shared_ptr<JVUserService>& service, const std::string& name,
    const std::optional<std::string>& region, const std::string& countryCode, const std::string& password,
    TokenNext next, Failure failure, bool useRegionService)
{
    std::weak_ptr<JarvoSmartUser> weak = sharedFromThis<JarvoSmartUser>();
    service->getUserNameToken(name, region, countryCode, password,
        [weak, next, useRegionService](const std::optional<std::string>& encrypted, const std::string&,
            const std::string& token) {
            auto self = weak.lock();
            if (!self)
                return;
            // A reply without a usable key gives no password; the cloud then
            // refuses the second call.
            next(useRegionService ? self->regionService() : self->userService(), encrypted.value_or(""), token);
        },
        failure);
}

void JarvoSmartUser::withUidToken(const std::string& countryCode, const std::string& uid, const std::string& password,
    TokenNext next, Failure failure)
{
    std::weak_ptr<JarvoSmartUser> weak = sharedFromThis<JarvoSmartUser>();
    userService()->getUidToken(countryCode, uid, password,
        [weak, next](const std::optional<std::string>& encrypted, const std::string&, const std::string& token) {
            if (auto self = weak.lock())
                next(self->userService(), encrypted.value_or(""), token);
        },
        failure);
}

void JarvoSmartUser::login(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
    Done success, Failure failure)
{
    userService()->signIn(countryCode, phoneNumber, code, announceThen(std::move(success)), std::move(failure));
}

void JarvoSmartUser::loginWithMobile(const std::string& mobile, const std::string& countryCode,
    const std::string& code, Done success, Failure failure)
{
    userService()->loginWithMobile(mobile, countryCode, code, announceThenDone(std::move(success)), std::move(failure));
}

void JarvoSmartUser::loginWithEmail(const std::string& email, const std::string& countryCode, const std::string& code,
    Done success, Failure failure)
{
    userService()->loginWithEmail(email, countryCode, code, announceThenDone(std::move(success)), std::move(failure));
}

void JarvoSmartUser::loginByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& password, Done success, Failure failure)
{
    withNameToken(userService(), phoneNumber, std::nullopt, countryCode, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->signInByPasswd(countryCode, phoneNumber, encrypted, token, announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::loginByEmail(const std::string& countryCode, const std::string& email, const std::string& password,
    Done success, Failure failure)
{
    withNameToken(userService(), email, std::nullopt, countryCode, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->signInEmailByEmail(countryCode, email, encrypted, token, announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::loginByUid(const std::string& uid, const std::string& password, const std::string& countryCode,
    Done success, Failure failure)
{
    withUidToken(countryCode, uid, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->signInByUid(uid, encrypted, countryCode, token, announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::loginOrRegisterWithCountryCode_uid_password(const std::string& countryCode, const std::string& uid,
    const std::string& password, Done success, Failure failure)
{
    withUidToken(countryCode, uid, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->loginRegisterByPhone(countryCode, uid, encrypted, token, false, announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::loginOrRegisterWithCountryCode_uid_password_createHome(const std::string& countryCode,
    const std::string& uid, const std::string& password, bool createHome, Success success, Failure failure)
{
    withUidToken(countryCode, uid, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->loginRegisterByPhone(countryCode, uid, encrypted, token, createHome,
                [success](const Value& result) {
                    announce();
                    if (success)
                        success(result);
                },
                failure);
        },
        failure);
}

void JarvoSmartUser::loginOrRegisterByPhone_uid_password(const std::string& countryCode, const std::string& uid,
    const std::string& password, Done success, Failure failure)
{
    loginOrRegisterWithCountryCode_uid_password(countryCode, uid, password, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginOrRegisterByPhone_uid_password_createHome(const std::string& countryCode,
    const std::string& uid, const std::string& password, bool createHome, Success success, Failure failure)
{
    loginOrRegisterWithCountryCode_uid_password_createHome(countryCode, uid, password, createHome, std::move(success),
        std::move(failure));
}

void JarvoSmartUser::registerByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& password, const std::string& code, Done success, Failure failure)
{
    userService()->registerByPhone(countryCode, phoneNumber, password, code, announceThen(std::move(success)),
        std::move(failure));
}

void JarvoSmartUser::registerByEmail_email_password_code(const std::string& countryCode, const std::string& email,
    const std::string& password, const std::string& code, Done success, Failure failure)
{
    withNameToken(userService(), email, std::nullopt, countryCode, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->registerByEmail_email_password_code_token(countryCode, email, encrypted, code, token,
                announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::registerByEmail_email_password(const std::string& countryCode, const std::string& email,
    const std::string& password, Done success, Failure failure)
{
    withNameToken(userService(), email, std::nullopt, countryCode, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->registerByEmail_email_password_token(countryCode, email, encrypted, token, announceThen(success),
                failure);
        },
        failure);
}

void JarvoSmartUser::registerByUid(const std::string& uid, const std::string& password, const std::string& countryCode,
    Done success, Failure failure)
{
    withUidToken(countryCode, uid, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->registerByUid(uid, encrypted, countryCode, token, announceThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::registerWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, const std::string& code, const std::string& password, Done success,
    Failure failure)
{
    withNameToken(regionService(), userName, region, countryCode, password,
        [=](const auto& service, const std::string& encrypted, const std::string& token) {
            service->registerWithUserName(userName, region, countryCode, code, encrypted, token, announceThen(success),
                failure);
        },
        failure, true);
}

void JarvoSmartUser::sendVerifyCode(const std::string& countryCode, const std::string& phoneNumber, std::int64_t,
    Done success, Failure failure)
{
    userService()->getUserPhoneCode(countryCode, phoneNumber, std::move(success), std::move(failure));
}

void JarvoSmartUser::sendVerifyCodeByEmail(const std::string& countryCode, const std::string& email, Done success,
    Failure failure)
{
    userService()->getUserCodeByEmail(countryCode, email, std::move(success), std::move(failure));
}

void JarvoSmartUser::sendVerifyCodeByRegisterEmail(const std::string& countryCode, const std::string& email,
    Done success, Failure failure)
{
    userService()->getUserAuthCodeByEmail(countryCode, email, std::move(success), std::move(failure));
}

void JarvoSmartUser::sendVerifyCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, std::int64_t type, Success success, Failure failure)
{
    regionService()->sendVerifyCodeWithUserName(userName, region, countryCode, type, std::move(success),
        std::move(failure));
}

void JarvoSmartUser::checkCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
    const std::string& countryCode, const std::string& code, std::int64_t type, JVUserService::BoolSuccess success,
    Failure failure)
{
    regionService()->checkCodeWithUserName(userName, region, countryCode, code, type, std::move(success),
        std::move(failure));
}

void JarvoSmartUser::resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber,
    const std::string& newPassword, const std::string& code, Done success, Failure failure)
{
    userService()->resetPasswordByPhone(countryCode, phoneNumber, code, newPassword, clearThen(std::move(success)),
        std::move(failure));
}

void JarvoSmartUser::resetPasswordByEmail(const std::string& countryCode, const std::string& email,
    const std::string& newPassword, const std::string& code, Done success, Failure failure)
{
    // The token step's answer is not used; a failed one still stops the road.
    withNameToken(userService(), email, std::nullopt, countryCode, newPassword,
        [=](const auto& service, const std::string&, const std::string&) {
            service->resetPasswordByEmail(countryCode, email, code, newPassword, clearThen(success), failure);
        },
        failure);
}

void JarvoSmartUser::loginByQQ(const std::string& countryCode, const std::string& userId,
    const std::string& accessToken, Done success, Failure failure)
{
    socialLoginService()->loginByQQ(countryCode, userId, accessToken, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginByWechat(const std::string& countryCode, const std::string& code, Done success,
    Failure failure)
{
    socialLoginService()->loginByWechat(countryCode, code, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginByFacebook(const std::string& countryCode, const std::string& token, Done success,
    Failure failure)
{
    socialLoginService()->loginByFacebook(countryCode, token, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginByTwitter(const std::string& countryCode, const std::string& key, const std::string& secret,
    Done success, Failure failure)
{
    socialLoginService()->loginByTwitter(countryCode, key, secret, std::move(success), std::move(failure));
}

void JarvoSmartUser::loginByAuth2WithType(const std::optional<std::string>& type,
    const std::optional<std::string>& countryCode, const std::optional<std::string>& accessToken,
    const Value& extraInfo, Done success, Failure failure)
{
    socialLoginService()->loginByAuth2WithType(type, countryCode, accessToken, extraInfo, std::move(success),
        std::move(failure));
}
