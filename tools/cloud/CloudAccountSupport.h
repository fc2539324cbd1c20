#pragma once
// What the local cloud's account calls share: the answer that opens a
// session, the region an account gets for its country code, ending every
// session of an account, and the error symbols of docs/protocols.md,
// section 14.
//
// Thread-safety: stateless; safe from any thread.

#include <string>

#include "tools/cloud/CloudApi.h"
#include "tools/cloud/CloudRecords.h"
#include "tools/cloud/CloudVerificationCodes.h"

class CloudStore;

namespace cloudaccount {

inline constexpr const char* kPasswordWrong = "USER_PASSWD_WRONG";
inline constexpr const char* kPhoneCodeWrong = "USER_REG_PHONE_CODE_ERROR";
inline constexpr const char* kEmailCodeWrong = "EMAIL_CODE_WRONG";
inline constexpr const char* kCodeExpired = "USER_CODE_EXPIRED";
inline constexpr const char* kNotExists = "NOT_EXISTS";
inline constexpr const char* kIsExists = "IS_EXISTS";
inline constexpr const char* kParamError = "PARAM_ERROR";
inline constexpr const char* kMobileIllegal = "USER_MOBILE_ILLEGAL";
inline constexpr const char* kEmailIllegal = "USER_EMAIL_ILLEGAL";
inline constexpr const char* kCodeTooOften = "USER_CODE_FREQUENTLY";

// A new session for the account; the login result (session record) or
// SYSTEM_ERROR.
CloudReply openSession(CloudCallContext& call, const CloudAccount& account);
// "86" -> "AY", "1" -> "AZ", every other country "EU".
std::string regionForCountry(const std::string& countryCode);
// Ends every live session of the account (password change "modifyPwd",
// cancellation "applyLogout"); their later calls say why.
void endSessionsOf(LocalCloud& cloud, const std::string& uid, const std::string& reason);
// The name rules of the code calls: a mobile number is digits only; an
// e-mail address has one "@" with text before it and a "." after it.
bool isMobileName(const std::string& name);
bool isEmailName(const std::string& name);
// The answer to a code check that did not pass; nullopt when it passed.
std::optional<CloudReply> codeFailure(CloudVerificationCodes::Check check, const std::string& name);
// A new account with this password digest, or IS_EXISTS when the name is
// taken in the country.
Result<CloudAccount> createAccount(LocalCloud& cloud, CloudAccount account, const std::string& passwordMd5);

} // namespace cloudaccount
