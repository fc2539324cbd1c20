#pragma once
// The feedback screens' shared notification: posted by the compose screen
// once the cloud accepted a message; the thread list reloads, the talk list
// reloads and shows its waiting tip once.

inline constexpr const char* kNotificationShowFeedbackTip = "kNotificationShowFeedbackTip";
