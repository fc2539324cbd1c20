/*
 * Declares the string constants and the one sending function that the account pages share. A page
 * picks an event id, adds attributes if it has some, and calls jv_userCenterEvent; the
 * notification names stand apart from that path and are not event ids.
 */
#pragma once
// The "me" tab's analytics events and a sender that drops them when no
// analytics service runs.

#include <string>

#include "platform/foundation/Value.h"

// These ids are opaque keys: a changed character makes a different event, and the compiler can't
// notice.
inline constexpr const char* JV_EVENT_10000271 = "4ZQYrYdB3lxXsCuPYWpyg";
inline constexpr const char* JV_EVENT_10000272 = "12CcnbbvnPSaJjkkhgLba";
inline constexpr const char* JV_EVENT_10000273 = "4OvyEdiLK9KUNq1AQiHZM";
inline constexpr const char* JV_EVENT_10000274 = "4KsDmEnVaGVbQVgG2PLgR";
inline constexpr const char* JV_EVENT_10000275 = "48JH5WFm04GRTCYoGXgna";
inline constexpr const char* JV_EVENT_10000276 = "4VzodLLDpFRLVXFuMflAJ";
inline constexpr const char* JV_EVENT_10000277 = "4Hvstmb44rDapaK1nprXT";
inline constexpr const char* JV_EVENT_MY_HELPCENTER = "3d3afeb5377d0eb737f1bbb164f76ec4";
inline constexpr const char* JV_EVENT_MY_SCAN_CLICK = "5f41264617d4e0abbe955c91be405b15";
inline constexpr const char* JV_EVENT_MY_MODIFY_USERNAME_SUCCESS = "affdca716d8518f40e13874189dc5a4b";
inline constexpr const char* JV_EVENT_MY_MODIFY_PIC_CLICK = "3188fddfce75dc5f8d25caa71ac5cd9f";
inline constexpr const char* JV_EVENT_DEVICE_CHANGE_ICON_BY_LIBRARY = "59854d971407f10ebe5b80fc945cc33f";
inline constexpr const char* JV_EVENT_MY_MODIFY_PIC_SUCCESS = "a9de872a3abc1b8b325d93014dc5c3ad";

// Poster and observer must use the same string, so both should go through these constants.
inline constexpr const char* JXNotificationUpdateUserInfo = "JXNotificationUpdateUserInfo";
inline constexpr const char* kNotificationReloadDashboardTemperature = "kNotificationReloadDashboardTemperature";
inline constexpr const char* kJXNotificationAddGesture = "kJXNotificationAddGesture";

// Without attributes an empty dictionary goes out, not a null Value.
void jv_userCenterEvent(const std::string& eventId, const Value& attributes = Value::dict());
