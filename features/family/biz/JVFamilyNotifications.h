#pragma once
// The notification and key-value names the home and room screens share
// with the home screen and the panels. Their names and payloads are the
// home screen's contract: do not rename.

namespace JVFamilyNotifications {

// Observed: the home cache and the home screen's invitation keeper.
inline constexpr const char* kHomeAdded = "kNotificationHomeAdded";
inline constexpr const char* kHomeRemoved = "kNotificationHomeRemoved";
inline constexpr const char* kHomeAcceptAdd = "kNotificationHomeAcceptAdd";

// Posted; no object but the facade where noted, no user info.
inline constexpr const char* kAcceptFamily = "kAcceptFamilyNotification";
inline constexpr const char* kUpdateDefaultHome = "kJVJXNotificationUpdateDefaultHome";
inline constexpr const char* kSmartHomeNeedRefresh = "kJVJXNotificationSmartHomeNeedRefresh";
inline constexpr const char* kReloadDashboardTemperature = "kNotificationReloadDashboardTemperature";
inline constexpr const char* kFinishAddHomeDismiss = "kJVJXNotificationFinishAddHomeDismiss";
inline constexpr const char* kFinishRemoveHomeDismiss = "kJVJXNotificationFinishRemoveHomeDismiss";

// Key-value entries the home screen reads.
inline constexpr const char* kDefaultHomeRemove = "kDefaultHomeRemove";
inline constexpr const char* kIsPositiveRemove = "isPositiveRemove";

} // namespace JVFamilyNotifications
