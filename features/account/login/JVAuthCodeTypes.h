#pragma once
// The flows of the verification code screens.
//
// Thread-safety: constants and pure functions.

enum JVAuthCodeType : long {
    JVAuthCodeTypeEmailLogin = 0,
    JVAuthCodeTypePhoneLogin = 1,
    JVAuthCodeTypeEmailRegister = 2,
    JVAuthCodeTypePhoneRegister = 3,
    JVAuthCodeTypeEmailReset = 4,
    JVAuthCodeTypePhoneReset = 5,
    JVAuthCodeTypeBindPhone = 6,
};

inline bool isEmailType(long type) { return type == 0 || type == 2 || type == 4; }
inline bool isLoginType(long type) { return type == 0 || type == 1; }
inline bool isRegisterType(long type) { return type == 2 || type == 3; }
inline bool isForgetType(long type) { return type == 4 || type == 5; }

enum JVAuthCodeLoginType : long {
    JVAuthCodeLoginTypeLogin = 0,
    JVAuthCodeLoginTypeBindPhone = 1,
};

// The cloud's code kinds.
inline constexpr long kCodeKindRegister = 1;
inline constexpr long kCodeKindLogin = 2;
inline constexpr long kCodeKindReset = 3;
