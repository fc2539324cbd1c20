#pragma once
// JVUserService: the account API. Each operation sends one named cloud call
// (sign-up, sign-in, verification codes, password reset, region, profile,
// sign-out, account deletion, data upgrade, server time) through the
// request facade and, for the calls that open a session, stores the
// returned account (JarvoUser::resetWithUserInfo) before its success runs.
// A reply that names no session (no sid or no uid) is a failure (1501
// "system_error") and leaves the stored session as it was.
// Names, versions, parameters and errors: docs/protocols.md, section 14.
//
//   auto service = std::make_shared<JVUserService>();
//   service->getUserNameToken("ann@example.com", std::nullopt, "49", password,
//       [=](auto encrypted, auto, auto token) {
//           service->signInEmailByEmail("49", "ann@example.com", encrypted.value_or(""), token, done, failed);
//       }, failed);
//
// Operations that name a country code store it in JVEnvConfig before the
// call (even when the call then fails). Announcing a new session
// (kNotificationLoginSuccess) is the caller's (JarvoSmartUser), not this
// service's. Plain passwords are hashed or encrypted here and never logged.
//
// Thread-safety: start calls on the main thread; completions run there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/account/JVRegionModel.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVUserService : public JarvoSmartRequest {
    JV_CLASS(JVUserService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using BoolSuccess = std::function<void(bool)>;
    // The encrypted password (nullopt when the reply had no usable key), the
    // public key text and the token.
    using TokenSuccess = std::function<void(const std::optional<std::string>& encryptedPassword,
        const std::string& publicKey, const std::string& token)>;
    using RegionSuccess = std::function<void(const std::vector<JVRegionModel>&)>;

    // Login sources kept with the session.
    static constexpr std::uint64_t kSourceMobile = 6;
    static constexpr std::uint64_t kSourceEmail = 7;
    static constexpr std::uint64_t kSourceUid = 8;

    // Verification codes, sign-in and sign-up.
    void sendVerifyCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, std::int64_t type, Success success, Failure failure);
    void checkCodeWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, const std::string& code, std::int64_t type, BoolSuccess success, Failure failure);
    void loginWithEmail(const std::string& email, const std::string& countryCode, const std::string& code,
        Done success, Failure failure);
    void loginWithMobile(const std::string& mobile, const std::string& countryCode, const std::string& code,
        Done success, Failure failure);
    void registerWithUserName(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, const std::string& code, const std::string& encryptedPassword,
        const std::string& token, Success success, Failure failure);
    void getUserPhoneCode(const std::string& countryCode, const std::string& phoneNumber, Done success, Failure failure);
    void getBindUserPhoneCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
        Failure failure);
    void signIn(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
        Success success, Failure failure);
    void mobileBinding(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
        Done success, Failure failure);
    // `password` is the plain password; its MD5 text travels.
    void registerByPhone(const std::string& countryCode, const std::string& phoneNumber, const std::string& password,
        const std::string& code, Success success, Failure failure);
    void resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
        const std::string& newPassword, Done success, Failure failure);
    void registerByEmail_email_password_code_token(const std::string& countryCode, const std::string& email,
        const std::string& encryptedPassword, const std::string& code, const std::string& token, Success success,
        Failure failure);
    void registerByEmail_email_password_token(const std::string& countryCode, const std::string& email,
        const std::string& encryptedPassword, const std::string& token, Success success, Failure failure);
    void getUserCodeByEmail(const std::string& countryCode, const std::string& email, Done success, Failure failure);
    void getUserAuthCodeByEmail(const std::string& countryCode, const std::string& email, Done success,
        Failure failure);
    void resetPasswordByEmail(const std::string& countryCode, const std::string& email, const std::string& code,
        const std::string& newPassword, Done success, Failure failure);

    // The token step and the calls that carry its encrypted password.
    void getUserNameToken(const std::string& userName, const std::optional<std::string>& region,
        const std::string& countryCode, const std::string& password, TokenSuccess success, Failure failure);
    void getUidToken(const std::string& countryCode, const std::string& uid, const std::string& password,
        TokenSuccess success, Failure failure);
    void registerByUid(const std::string& uid, const std::string& encryptedPassword, const std::string& countryCode,
        const std::string& token, Success success, Failure failure);
    void signInByUid(const std::string& uid, const std::string& encryptedPassword, const std::string& countryCode,
        const std::string& token, Success success, Failure failure);
    void resetPasswordByUid(const std::string& uid, const std::string& encryptedPassword,
        const std::string& countryCode, const std::string& token, Done success, Failure failure);
    void loginRegisterByPhone(const std::string& countryCode, const std::string& uid,
        const std::string& encryptedPassword, const std::string& token, bool createHome, Success success,
        Failure failure);
    void signInByPasswd(const std::string& countryCode, const std::string& account,
        const std::string& encryptedPassword, const std::string& token, Success success, Failure failure);
    void signInEmailByEmail(const std::string& countryCode, const std::string& email,
        const std::string& encryptedPassword, const std::string& token, Success success, Failure failure);

    // Region, profile and account.
    void regionListWithCountryCode(const std::string& countryCode, RegionSuccess success, Failure failure);
    void switchUserRegion(const std::string& regionCode, Done success, Failure failure);
    void userUpdate(const std::string& nickname, Done success, Failure failure);
    // `storedPath` is what the upload answered; its last component travels.
    void updateHeadIcon(const std::string& storedPath, Done success, Failure failure);
    void updateUserInfo(Done success, Failure failure);
    void signOut(Done success, Failure failure);
    void disableUser(Done success, Failure failure);
    bool checkVersionUpgrade() const;
    void upgradeVersion(Done success, Failure failure);
    // Failure gets no error, as the clock correction needs none.
    void getServiceTimerWithSuccess(Success success, std::function<void()> failure);

    static Value options();
    // The reply of a session-opening call names a session: a session id and
    // the account's uid.
    static bool replyHoldsSession(const Value& result);

private:
    // A reply handler that ignores the result and calls `success`.
    static std::function<void(const Value&)> done(Done success);
    // Sends the call; `then` runs on success before nothing else.
    void send(const std::string& api, const std::string& version, const Value& params,
        std::function<void(const Value&)> then, Failure failure);
    // A call that opens a session under `source`.
    void openSession(const std::string& api, const std::string& version, const Value& params, std::uint64_t source,
        Success success, Failure failure);
};
