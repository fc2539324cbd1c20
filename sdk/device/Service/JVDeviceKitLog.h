#pragma once
// The device kit's log lines, under the module name "JarvoSmartDeviceKit".
// Never pass a local key, session id or other secret.
//
//   JV_DEVICE_LOG_INFO("filter dps from mqtt");

#include "sdk/base/log/JVSDKLog.h"

inline constexpr const char* JVSDKLogModuleDeviceKit = "JarvoSmartDeviceKit";

#define JV_DEVICE_LOG_AT(level, message) \
    JVSDKLogMessage((level), JVSDKLogModuleDeviceKit, __FILE__, __func__, __LINE__, (message))
#define JV_DEVICE_LOG_DEBUG(message) JV_DEVICE_LOG_AT(0, message)
#define JV_DEVICE_LOG_INFO(message) JV_DEVICE_LOG_AT(1, message)
#define JV_DEVICE_LOG_WARN(message) JV_DEVICE_LOG_AT(2, message)
#define JV_DEVICE_LOG_ERROR(message) JV_DEVICE_LOG_AT(3, message)
