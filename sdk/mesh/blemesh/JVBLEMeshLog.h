#pragma once
// The proprietary mesh's log lines, under the module name
// "JarvoSmartBLEMeshKit". Never pass a mesh password, key, session key or
// auth key: the line is written to the app's log files.
//
//   JV_BLEMESH_LOG_INFO("Login mesh successed. ");

#include "sdk/base/log/JVSDKLog.h"

inline constexpr const char* JVSDKLogModuleBLEMesh = "JarvoSmartBLEMeshKit";

#define JV_BLEMESH_LOG_AT(level, message) \
    JVSDKLogMessage((level), JVSDKLogModuleBLEMesh, __FILE__, __func__, __LINE__, (message))
#define JV_BLEMESH_LOG_DEBUG(message) JV_BLEMESH_LOG_AT(0, message)
#define JV_BLEMESH_LOG_INFO(message) JV_BLEMESH_LOG_AT(1, message)
#define JV_BLEMESH_LOG_ERROR(message) JV_BLEMESH_LOG_AT(2, message)
