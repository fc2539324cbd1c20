#pragma once
// JVLoginModuleBiz: the account rules every login screen shares: the
// chosen login region and the privacy-notice flag in the key-value store,
// which texts are phone numbers, e-mail addresses and acceptable passwords,
// which social logins are offered, signing out, and announcing a finished
// login, registration or sign-out to the rest of the app (module notify
// and notification), after which the root screen is rebuilt.
//
//   if (JVLoginModuleBiz::isPasswordFormat(text)) ...
//   JVLoginModuleBiz::loginCompleted();   // the signed-in root replaces the login flow
//
// Thread-safety: main thread only.

#include <optional>
#include <string>

#include "uikit/country/JXCountryModel.h"

class JVLoginModuleBiz {
public:
    static constexpr const char* kUserRegionKey = "kLoginUserRegion";
    static constexpr const char* kUserRegionNameKey = "kLoginUserRegionName";
    static constexpr const char* kHadShowedUserPrivacyKey = "kLoginHadShowedUserPrivacy";

    static std::optional<std::string> getUserRegion();
    static std::optional<std::string> getUserRegionName();
    static void setUserRegion(const std::string& region);
    static void setUserRegionName(const std::string& name);
    static bool getHadShowedUserPrivacy();
    static void setHadShowedUserPrivacy();

    // 6 to 20 characters on one line, at least one ASCII letter and one digit.
    static bool isPasswordFormat(const std::string& text);
    // Decimal digits only.
    static bool isPhoneFormat(const std::string& text);
    // Holds an "@" and a ".", anywhere.
    static bool isEmailFormat(const std::string& text);

    // Social logins offered; this system has no social providers, so each
    // answers what the social service says and NO without one.
    static bool isQQValid();
    static bool isWXVaild();
    static bool isFBVaild();
    static bool isTWVaild();
    static bool _isCN();

    static void signOut();
    static void signOutCompleted();
    static void loginCompleted();
    static void registerCompleted();
    static void _loginCompletedWithRegister(bool isRegister);

    static std::optional<JXCountryModel> getCountryModelWithCountryCode(const std::string& code);
    static std::optional<JXCountryModel> getCountryModelWithAbb(const std::string& abb);
};
