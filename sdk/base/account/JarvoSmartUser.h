#pragma once
// JarvoSmartUser: the public face of the signed-in account for the whole
// app. The login screens call it to send verification codes, sign in,
// register and reset passwords; every module reads the current account
// through its views; the account pages change the profile, the region,
// sign out and cancel the account here.
//
//   JarvoSmartUser::sharedInstance()->loginByEmail("49", "ann@example.com", password,
//       [] { /* signed in: JarvoUser::isLogin() */ }, [](const NSError& error) { ... });
//
// Each road is one or two account-service calls (JVUserService): the
// password roads first ask for a token and a public key, then send the
// password's MD5 encrypted under it (JVPasswordCipher); the plain password
// never travels and is never logged. The service stores the session before
// success; this object then announces it (kNotificationLoginSuccess, on a
// later turn of the main queue). Every end of a session (logout,
// cancellation, password reset) goes through JarvoUser::clearUserInfo,
// which posts kNotificationLogout.
//
// Thread-safety: call from the main thread; completions run there.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSObject.h"
#include "sdk/base/account/JVApplicationContextSession.h"
#include "sdk/base/account/JVRegionModel.h"
#include "sdk/base/account/JVSocialLoginService.h"
#include "sdk/base/account/JVUserService.h"
#include "sdk/base/api/JarvoApi.h"
#include "sdk/base/upload/JVUploadService.h"

class JarvoSmartUser : public NSObject {
    JV_CLASS(JarvoSmartUser, NSObject)
public:
    using Done = std::function<void()>;
    using Success = JarvoSmartRequest::Success;
    using Failure = JarvoSmartRequest::Failure;

    static constexpr const char* kWatchSessionKey = "JarvoSmartUserWCSessionKey";

    static std::shared_ptr<JarvoSmartUser> sharedInstance();

    // Services, each made on first use and kept.
    std::shared_ptr<JVUserService> userService();
    void setUserService(std::shared_ptr<JVUserService> service);
    std::shared_ptr<JVUserService> regionService();
    std::shared_ptr<JVSocialLoginService> socialLoginService();
    void setSocialLoginService(std::shared_ptr<JVSocialLoginService> service);
    std::shared_ptr<JVUploadService> uploadService();
    void setUploadService(std::shared_ptr<JVUploadService> service);

    // Sign-in.
    void login(const std::string& countryCode, const std::string& phoneNumber, const std::string& code, Done success,
        Failure failure);
    void loginWithMobile(const std::string& mobile, const std::string& countryCode, const std::string& code,
        Done success, Failure failure);
    void loginWithEmail(const std::string& email, const std::string& countryCode, const std::string& code,
        Done success, Failure failure);
    void loginByPhone(const std::string& countryCode, const std::string& phoneNumber, const std::string& password,
        Done success, Failure failure);
    void loginByEmail(const std::string& countryCode, const std::string& email, const std::string& password,
        Done success, Failure failure);
    void loginByUid(const std::string& uid, const std::string& password, const std::string& countryCode, Done success,
        Failure failure);
    void loginOrRegisterWithCountryCode_uid_password(const std::string& countryCode, const std::string& uid,
        const std::string& password, Done success, Failure failure);
    void loginOrRegisterWithCountryCode_uid_password_createHome(const std::string& countryCode, const std::string& uid,
        const std::string& password, bool createHome, Success success, Failure failure);
    void loginOrRegisterByPhone_uid_password(const std::string& countryCode, const std::string& uid,
        const std::string& password, Done success, Failure failure);
    void loginOrRegisterByPhone_uid_password_createHome(const std::string& countryCode, const std::string& uid,
        const std::string& password, bool createHome, Success success, Failure failure);

    // Registration.
    void registerByPhone(const std::string& countryCode, const std::string& phoneNumber, const std::string& password,
        const std::string& code, Done success, Failure failure);
    void registerByEmail_email_password_code(const std::string& countryCode, const std::string& email,
        const std::string& password, const std::string& code, Done success, Failure failure);
    void registerByEmail_email_password(const std::string& countryCode, const std::string& email,
        const std::string& password, Done success, Failure failure);
    void registerByUid(const std::string& uid, const std::string& password, const std::string& countryCode,
        Done success, Failure failure);
    void registerWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, const std::string& code, const std::string& password, Done success,
        Failure failure);

    // Verification codes.
    void sendVerifyCode(const std::string& countryCode, const std::string& phoneNumber, std::int64_t type,
        Done success, Failure failure);
    void sendVerifyCodeByEmail(const std::string& countryCode, const std::string& email, Done success, Failure failure);
    void sendVerifyCodeByRegisterEmail(const std::string& countryCode, const std::string& email, Done success,
        Failure failure);
    void sendVerifyCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, std::int64_t type, Success success, Failure failure);
    void checkCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, const std::string& code, std::int64_t type, JVUserService::BoolSuccess success,
        Failure failure);

    // Password reset; a success ends any current session.
    void resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber,
        const std::string& newPassword, const std::string& code, Done success, Failure failure);
    void resetPasswordByEmail(const std::string& countryCode, const std::string& email,
        const std::string& newPassword, const std::string& code, Done success, Failure failure);

    // Social sign-in, passed to the social login service unchanged.
    void loginByQQ(const std::string& countryCode, const std::string& userId, const std::string& accessToken,
        Done success, Failure failure);
    void loginByWechat(const std::string& countryCode, const std::string& code, Done success, Failure failure);
    void loginByFacebook(const std::string& countryCode, const std::string& token, Done success, Failure failure);
    void loginByTwitter(const std::string& countryCode, const std::string& key, const std::string& secret,
        Done success, Failure failure);
    void loginByAuth2WithType(const std::optional<std::string>& type, const std::optional<std::string>& countryCode,
        const std::optional<std::string>& accessToken, const Value& extraInfo, Done success, Failure failure);

    // Views of the stored session, read anew each time.
    std::string headIconUrl() const;
    std::string nickname() const;
    std::string userName() const;
    std::string phoneNumber() const;
    std::string email() const;
    std::string countryCode() const;
    std::string uid() const;
    std::string sid() const;
    bool isLogin() const;
    // The session's endpoint record's region; nullopt before sign-in.
    std::optional<std::string> regionCode() const;
    Value domain() const;
    std::string timezoneId() const;
    std::int64_t tempUnit() const;
    std::string partnerIdentity() const;
    std::string ecode() const;
    std::string snsNickname() const;
    // The stored origin when 0 to 7, 8 for 33, else 2.
    std::int64_t regFrom() const;
    std::int64_t port() const;
    std::string mbHost() const;
    std::string gwHost() const;
    bool useSSL() const;

    // Profile, region and account.
    void setTempUnit(std::int64_t unit);
    std::string getDefaultRegionWithCountryCode(const std::string& callingCode) const;
    Value getDefaultDomain() const;
    void regionListWithCountryCode(const std::string& countryCode, JVUserService::RegionSuccess success,
        Failure failure);
    void switchUserRegion(const std::string& regionCode, Done success, Failure failure);
    void updateUserInfo(Done success, Failure failure);
    void updateNickname(const std::string& nickname, Done success, Failure failure);
    // `pngData`: the picture already encoded as PNG (UIImagePNGRepresentation).
    void updateHeadIcon(const Bytes& pngData, Done success, Failure failure);
    void updateTimeZoneWithTimeZoneId(const std::string& timezoneId, Done success, Failure failure);
    void updateTempUnitWithTempUnit(std::int64_t tempUnit, Done success, Failure failure);
    void sendBindVerifyCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
        Failure failure);
    void mobileBinding(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
        Done success, Failure failure);
    void loginOut(Done success, Failure failure);
    void cancelAccount(Done success, Failure failure);
    // Cancels the account service's running calls (their failures run) and
    // drops it; the next use makes a new one.
    void cancelRequest();

    // Watch hand-over. Sending: host app only, to an object that is a
    // JVApplicationContextSession. Receiving: watch extension only.
    bool updateApplicationContext(const std::shared_ptr<NSObject>& session);
    void didReceiveApplicationContext(const Value& context);

private:
    // The two-step roads: token, then `next` with the service anew.
    using TokenNext = std::function<void(const std::shared_ptr<JVUserService>& service, const std::string& encrypted,
        const std::string& token)>;
    void withNameToken(const std::shared_ptr<JVUserService>& service, const std::string& name,
        const std::optional<std::string>& region, const std::string& countryCode, const std::string& password,
        TokenNext next, Failure failure, bool useRegionService = false);
    void withUidToken(const std::string& countryCode, const std::string& uid, const std::string& password,
        TokenNext next, Failure failure);

    mutable std::mutex m_lock;
    std::shared_ptr<JVUserService> m_userService;
    std::shared_ptr<JVUserService> m_regionService;
    std::shared_ptr<JVSocialLoginService> m_socialLoginService;
    std::shared_ptr<JVUploadService> m_uploadService;
};
