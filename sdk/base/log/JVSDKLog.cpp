/*
 * Sends a log line out as a notification and, when the echo is on, to standard error. The
 * printf-style call renders its text first and then goes through the call that takes a finished
 * message.
 */
#include "sdk/base/log/JVSDKLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/foundation/NSNotificationCenter.h"

namespace {

std::atomic<bool> g_consoleEcho { false };

} // namespace

void JVSDKLogSetConsoleEcho(bool on)
{
    g_consoleEcho.store(on);
}

void JVSDKLogMessage(std::int64_t level, const char* module, const char* file, const char* function, unsigned line,
    const std::string& message)
{
    Value userInfo = Value::dict({ { "level", level }, { "module", module ? module : "" }, { "file", file ? file : "" },
        { "func", function ? function : "" }, { "line", std::int64_t(line) }, { "isSDK", true }, { "message", message } });
    // Observers run before this returns, so a lock the caller holds stays held through them.
    NSNotificationCenter::defaultCenter().post(JarvoSmartLogNotification, nullptr, userInfo);
    if (g_consoleEcho.load())
        std::fprintf(stderr, "[%s] %s\n", module ? module : "", message.c_str());
}

void JVSDKLog(std::int64_t level, const char* module, const char* file, const char* function, unsigned line,
    const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    // Formatting uses up an argument list, so the measuring pass works on a copy.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message;
    // An empty text or a formatting error leaves the message empty, and the line is still posted.
    if (length > 0) {
        // The length leaves out the closing zero: a text of 13 characters needs a buffer of 14.
        std::vector<char> buffer(std::size_t(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        message.assign(buffer.data(), std::size_t(length));
    }
    va_end(args);
    JVSDKLogMessage(level, module, file, function, line, message);
}
