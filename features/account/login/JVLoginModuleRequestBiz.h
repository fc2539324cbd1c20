#pragma once
// JVLoginModuleRequestBiz: the one object through which the login screens
// reach the cloud. Most operations hand their arguments unchanged to the
// signed-in user object (JarvoSmartUser), which keeps the session; the QR
// confirmation of another client is its own pair of calls; the social
// login picks Sign in with Apple or the app's social service and turns the
// provider's answer into a cloud login.
//
//   service->getAuthCodeWithUserName(account, std::nullopt, "49", 2, done, failed);
//   service->loginPadByQRcode(token, [](const Value&) { ... }, failed);
//
// Every operation ends in exactly one of its two blocks, on the main queue
// (the social roads end in none when the provider never answers).
//
// Thread-safety: main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/account/JVRegionModel.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVLoginModuleRequestBiz : public JarvoSmartRequest {
    JV_CLASS(JVLoginModuleRequestBiz, JarvoSmartRequest)
public:
    static constexpr const char* kQRLoginApi = "jarvo.m.user.qr.token.login";
    static constexpr const char* kQRInfoApi = "jarvo.m.user.qr.token.info";

    using Done = std::function<void()>;
    using Regions = std::function<void(const std::vector<JVRegionModel>&)>;
    using Valid = std::function<void(bool)>;
    using Region = std::optional<std::string>;

    void regionListWithCountryCode(const std::string& countryCode, Regions success, Failure failure);
    void getAuthCodeWithUserName(const std::string& userName, const Region& region, const std::string& countryCode,
        long type, Done success, Failure failure);
    void verifyAuthCodeWithUserName(const std::string& userName, const Region& region, const std::string& countryCode,
        const std::string& code, long type, Valid success, Failure failure);
    void loginWithEmail(const std::string& email, const std::string& countryCode, const std::string& code, Done success,
        Failure failure);
    void loginWithMobile(const std::string& mobile, const std::string& countryCode, const std::string& code,
        Done success, Failure failure);
    void loginByEmail(const std::string& countryCode, const std::string& email, const std::string& password,
        Done success, Failure failure);
    void loginByPhone(const std::string& countryCode, const std::string& phoneNumber, const std::string& password,
        Done success, Failure failure);
    void sendBindVerifyCode(const std::string& countryCode, const std::string& phoneNumber, Done success,
        Failure failure);
    void mobileBinding(const std::string& countryCode, const std::string& phoneNumber, const std::string& code,
        Done success, Failure failure);
    void registerWithUserName(const std::string& userName, const Region& region, const std::string& countryCode,
        const std::string& code, const std::string& password, Done success, Failure failure);
    void resetPasswordByEmail(const std::string& countryCode, const std::string& email, const std::string& newPassword,
        const std::string& code, Done success, Failure failure);
    void resetPasswordByPhone(const std::string& countryCode, const std::string& phoneNumber,
        const std::string& newPassword, const std::string& code, Done success, Failure failure);
    void switchUserRegion(const std::string& region, Done success, Failure failure);
    void loginPadByQRcode(const std::string& token, Success success, Failure failure);
    void userInfoByToken(const std::string& token, Success success, Failure failure);

    // Type 9: Sign in with Apple (its failure may carry no error); others:
    // the social service, 0 WeChat, 2 QQ, 5 Facebook, 6 Twitter.
    void loginWithSocialType(unsigned type, Done getTokenSuccess, Done loginSuccess,
        std::function<void(const std::optional<NSError>&)> failure);

    // The extra information of an Apple login: "userIdentifier", "email",
    // "nickname" and "snsNickname" (family name, a blank, given name; a
    // missing part is left out), each only when present.
    static Value appleExtraInfo(const struct JVAppleIdAuthorizationModel& model);
};
