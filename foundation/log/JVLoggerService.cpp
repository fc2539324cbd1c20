#include "foundation/log/JVLoggerService.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/log/JVLoggerImpl.h"
#include "foundation/log/JVLoggerUploadService.h"

JV_REGISTER_CLASS(JVLoggerService);

void JVLoggerService::logWithLevel(long level, std::string_view module, const char* file, const char* function,
    unsigned long line, const char* format, ...)
{
    if (!format)
        return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string message(n > 0 ? std::size_t(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(message.data(), message.size() + 1, format, args);
    va_end(args);
    Value params = Value::dict({
        { kJVLogParamModule, Value(module) },
        { kJVLogParamIsSDK, Value(false) },
        { kJVLogParamConsoleLog, Value(true) },
    });
    JVLoggerImpl::logWithFlag(JVLoggerImpl::flagWithJVLoggerLevel(level), file, function, line, params,
        std::move(message));
}

void JVLoggerService::uploadLogWithSuccess(std::function<void(const std::vector<std::string>&)> success,
    std::function<void(const NSError&)> failure)
{
    JVLoggerUploadService::create()->uploadLogWithSuccess(std::move(success), std::move(failure));
}
