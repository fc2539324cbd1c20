#pragma once
// The names the login feature announces and listens to on the default
// notification centre. Each life-cycle event also goes out as the module
// notify of the same meaning (JVModuleLoginNotifyProtocol), without user
// info.
//
// Thread-safety: constants only.

inline constexpr const char* JVUserDidRegisterSuccessNotification = "JVUserDidRegisterSuccessNotification";
inline constexpr const char* JVUserDidLoginSuccessNotification = "JVUserDidLoginSuccessNotification";
inline constexpr const char* JVUserDidLogOutNotification = "JVUserDidLogOutNotification";
inline constexpr const char* JVUserDidForcedLogOutNotification = "JVUserDidForcedLogOutNotification";
// Posted without object by the code screen once a mobile number is bound.
inline constexpr const char* JVLoginMobildBindSuccess = "JVLoginMobildBindSuccess";
