#pragma once
// The notice that timers changed: posted on the main thread, no object,
// after every successful add, change, switch and delete of the cloud timer
// service and after each load, switch and delete of the category timer
// list; an open device panel listens and tells its page.

inline constexpr const char* KNotificationLinkageTimeUpdate = "KNotificationLinkageTimeUpdate";
