#pragma once
// Log lines of the SDK's base kit (module "JarvoSmartBaseKit") through the
// SDK log, with the caller's source position.
//
//   JV_BASE_LOG_INFO("fetch hosts " + hosts + " ip with server ip " + ip);
//
// Never pass a session id, encryption code, signature, local key or
// password.

#include "sdk/base/log/JVSDKLog.h"

#define JV_BASE_LOG_AT(level, message) \
    JVSDKLogMessage((level), JVSDKLogModuleBaseKit, __FILE__, __func__, __LINE__, (message))
#define JV_BASE_LOG_INFO(message) JV_BASE_LOG_AT(1, message)
#define JV_BASE_LOG_WARN(message) JV_BASE_LOG_AT(2, message)
#define JV_BASE_LOG_ERROR(message) JV_BASE_LOG_AT(3, message)
