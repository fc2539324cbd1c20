#pragma once
// The one logging call of the app and the SDK.
//
// JVLogger_impl formats its message printf-style and posts it as the
// notification "JarvoSmartLogNotification"; the log library (JVLoggerImpl)
// listens and writes records of level info and above to the encrypted log
// file. Levels: 0 debug, 1 info, 2 warning, 3 error; any other value counts
// as debug.
//
//   JVLOG(1, "Home", "loaded %zu homes", homes.size());
//   JVLogger_impl(3, "Login", __FILE__, __func__, __LINE__, "login failed: %s", err.description().c_str());
//
// Logging is on exactly when the log library (the class JVLoggerService) is
// part of the program, settled at the first call. Never log secrets (keys,
// passwords, tokens, session ids): the log files leave the phone.
//
// Thread-safety: callable from any thread; the notification is delivered
// synchronously on the calling thread.

#include <optional>
#include <string>
#include <string_view>

inline constexpr const char* JarvoSmartLogNotification = "JarvoSmartLogNotification";

void JVLogger_impl(long level, std::string_view module, const char* file, const char* function, unsigned long line,
    const char* format, ...) __attribute__((format(printf, 6, 7)));

// Posts an already formatted message ("isSDK" false). Without `consoleLog`
// the line goes to the console as well; a relayed engine's own lines pass
// false, so they reach the log files only.
void JVLogger_notification(long level, std::string_view module, const char* file, const char* function,
    unsigned long line, std::string_view message, std::optional<bool> consoleLog = std::nullopt);

// printf-style formatting into a string.
std::string jvLogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

#define JVLOG(level, module, ...) JVLogger_impl((level), (module), __FILE__, __func__, __LINE__, __VA_ARGS__)
