#pragma once
// JVSDKLog: the SDK's log call. Every line goes to the log module as the
// notification "JarvoSmartLogNotification", posted synchronously on the
// caller's thread, and, while the console echo is on, to the console too.
// The log reads nothing of the SDK: the SDK's entry object turns the echo on
// and off with its debug mode.
//
//   JVSDKLog(1, "JarvoSmartBaseKit", __FILE__, __func__, __LINE__, "connect to %s", host.c_str());
//
// Levels: 1 information, 2 warning, 3 error (the log module reads any other
// value as debug). Callers never pass a session id, encryption code,
// signature, local key or password.
//
// Thread-safety: any thread; observers run on the caller's thread.

#include <cstdint>
#include <string>

// JarvoSmartLogNotification, the log module's notification.
#include "foundation/log/JVLogger.h"
inline constexpr const char* JVSDKLogModuleBaseKit = "JarvoSmartBaseKit";

// A null format posts nothing. A null module travels as the empty text.
void JVSDKLog(std::int64_t level, const char* module, const char* file, const char* function, unsigned line,
    const char* format, ...) __attribute__((format(printf, 6, 7)));

// The same with a message that is already made.
void JVSDKLogMessage(std::int64_t level, const char* module, const char* file, const char* function, unsigned line,
    const std::string& message);

// Also writes every line to standard error; off at start.
void JVSDKLogSetConsoleEcho(bool on);
