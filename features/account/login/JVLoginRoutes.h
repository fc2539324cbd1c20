#pragma once
// The login module's route hosts. Parameters: "countryAbb" and "account"
// (code login, registration, forgotten password), "resetVC" (registration:
// how many top screens it replaces), "token" (QR confirmation).
//
// Thread-safety: constants only.

inline constexpr const char* JV_URL_LOGIN_JX_LOGIN = "jx_login";
inline constexpr const char* JV_URL_LOGIN_JV_AUTH_CODE_LOGIN = "jv_auth_code_login";
inline constexpr const char* JV_URL_LOGIN_JV_SIGNOUT = "jv_signout";
inline constexpr const char* JV_URL_LOGIN_REGISTERNEW = "registernew";
inline constexpr const char* JV_URL_LOGIN_JV_FORGET_PASSWORD = "jv_forget_password";
inline constexpr const char* JV_URL_LOGIN_MODIFYPASSWORD = "modifyPassword";
inline constexpr const char* JV_URL_USERCENTER_JV_MOBILE_BIND = "jv_mobile_bind";
inline constexpr const char* JV_URL_LOGIN_QRLOGIN = "qrLogin";
