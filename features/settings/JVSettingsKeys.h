#pragma once
// The settings module's stored keys and shared names. The key texts are
// what earlier releases stored, so upgrades keep the user's choices.

namespace JVSettingsKeys {

// Boolean: app sounds on. Absent reads as off.
inline constexpr const char* kSoundSwitch = "kSettingSoundSwitch";
// Text: the offered version of the last optional or recommended prompt.
inline constexpr const char* kLastVersion = "jarvo_lastVersionKey";
// The rating prompt's counters (numbers).
inline constexpr const char* kCommentLastAlertDate = "kDefaultAppCommentLastAlertDateKey";
inline constexpr const char* kCommentLastOpenedDate = "kDefaultAppCommentLastAppOpenedDateKey";
inline constexpr const char* kCommentContinuous = "kDefaultAppCommentContinousKey";

// Posted once caches were cleared (no object).
inline constexpr const char* kNotificationClearCache = "kNotificationClearCache";
// Posted by other modules at good moments for a rating prompt.
inline constexpr const char* kAppCommentCheckNotification = "JVAPPCommentCheckNotification";

// Route hosts.
inline constexpr const char* JV_URL_USERCENTER_ABOUT = "about";
inline constexpr const char* JV_URL_USERCENTER_JV_USER_SETTING = "jv_user_setting";

// The brand's custom.json keys of the app store stand-ins.
inline constexpr const char* kStoreLookupConfigKey = "app_store_lookup_url";
inline constexpr const char* kStorePageConfigKey = "app_store_page_url";

} // namespace JVSettingsKeys
