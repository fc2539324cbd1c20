#include "foundation/log/JVLogger.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSObject.h"

namespace {

std::string vformat(const char* format, va_list args)
{
    char small[256];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (std::size_t(n) < sizeof small)
        return std::string(small, std::size_t(n));
    std::string out(std::size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(std::size_t(n));
    return out;
}

bool loggingIsOn()
{
    static std::once_flag once;
    static bool on = false;
    std::call_once(once, [] { on = ClassRegistry::shared().hasClass("JVLoggerService"); });
    return on;
}

} // namespace

std::string jvLogFormat(const char* format, ...)
{
    if (!format)
        return {};
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

void JVLogger_impl(long level, std::string_view module, const char* file, const char* function, unsigned long line,
    const char* format, ...)
{
    if (!format || !loggingIsOn())
        return;
    va_list args;
    va_start(args, format);
    std::string message = vformat(format, args);
    va_end(args);
    JVLogger_notification(level, module, file, function, line, message);
}

void JVLogger_notification(long level, std::string_view module, const char* file, const char* function,
    unsigned long line, std::string_view message, std::optional<bool> consoleLog)
{
    Value info = Value::dict({
        { "level", Value(level) },
        { "module", Value(module) },
        { "file", Value(file ? file : "") },
        { "func", Value(function ? function : "") },
        { "line", Value(line) },
        { "isSDK", Value(false) },
        { "message", Value(message) },
    });
    if (consoleLog)
        info.set("consoleLog", Value(*consoleLog));
    NSNotificationCenter::defaultCenter().post(JarvoSmartLogNotification, nullptr, info);
}
