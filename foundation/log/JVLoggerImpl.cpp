#include "foundation/log/JVLoggerImpl.h"

#include <mutex>

#include "foundation/log/JVLogDispatcher.h"
#include "foundation/log/JVLogger.h"
#include "foundation/log/JVLoggerDebugFileFormatter.h"
#include "foundation/log/JVLoggerConsoleFormatter.h"
#include "foundation/log/JVLoggerFileFormatter.h"

namespace {

struct Installed {
    std::mutex lock;
    std::shared_ptr<JVFileLogSink> fileLogger;
    // Owns the notification observer.
    std::shared_ptr<int> observer;
};

Installed& installed()
{
    static auto* state = new Installed;
    return *state;
}

template<class Sink, class Formatter> std::shared_ptr<Sink> firstLogger()
{
    for (const auto& logger : JVLogDispatcher::shared().allLoggers()) {
        auto sink = std::dynamic_pointer_cast<Sink>(logger);
        if (sink && std::dynamic_pointer_cast<Formatter>(sink->logFormatter()))
            return sink;
    }
    return nullptr;
}

} // namespace

void JVLoggerImpl::startLog()
{
    startLogWithFileManager(JVLogFileManager::defaultManager());
}

void JVLoggerImpl::startLogWithFileManager(std::shared_ptr<JVLogFileManager> manager)
{
    auto& state = installed();
    {
        std::lock_guard lock(state.lock);
        if (state.observer)
            return;
        state.fileLogger = std::make_shared<JVFileLogSink>(manager);
        state.fileLogger->setLogFormatter(std::make_shared<JVLoggerFileFormatter>());
        JVLogDispatcher::shared().addLogger(state.fileLogger, JVLogFlagError | JVLogFlagWarning | JVLogFlagInfo);
        state.observer = std::make_shared<int>(0);
        NSNotificationCenter::defaultCenter().addObserver(state.observer, JarvoSmartLogNotification,
            &JVLoggerImpl::_logFromNotification);
    }
    JVLogger_impl(0, "JVLogLibrary", __FILE__, __func__, __LINE__, "logsDirectory: %s", manager->logsDirectory().c_str());
}

void JVLoggerImpl::stopLog()
{
    auto& state = installed();
    std::shared_ptr<JVFileLogSink> logger;
    std::shared_ptr<int> observer;
    {
        std::lock_guard lock(state.lock);
        logger = std::move(state.fileLogger);
        observer = std::move(state.observer);
    }
    if (observer)
        NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    if (logger) {
        JVLogDispatcher::shared().flush();
        JVLogDispatcher::shared().removeLogger(logger);
    }
}

void JVLoggerImpl::logWithFlag(JVLogFlag flag, const char* file, const char* function, unsigned long line,
    const Value& params, std::string message)
{
    JVLogRecord record;
    record.message = std::move(message);
    record.flag = flag;
    record.file = file ? file : "";
    record.function = function ? function : "";
    record.line = line;
    record.timestamp = Clock::current().wallNow();
    record.params = params;
    JVLogDispatcher::shared().log(flag == JVLogFlagError, std::move(record));
}

std::shared_ptr<JVFileLogSink> JVLoggerImpl::getJarvoFileLog()
{
    return firstLogger<JVFileLogSink, JVLoggerFileFormatter>();
}

std::shared_ptr<JVConsoleLogSink> JVLoggerImpl::getJarvoConsoleLog()
{
    return firstLogger<JVConsoleLogSink, JVLoggerConsoleFormatter>();
}

std::shared_ptr<JVFileLogSink> JVLoggerImpl::getDebugFileLog()
{
    return firstLogger<JVFileLogSink, JVLoggerDebugFileFormatter>();
}

JVLogFlag JVLoggerImpl::flagWithJVLoggerLevel(long level)
{
    switch (level) {
    case 1:
        return JVLogFlagInfo;
    case 2:
        return JVLogFlagWarning;
    case 3:
        return JVLogFlagError;
    default:
        return JVLogFlagDebug;
    }
}

void JVLoggerImpl::_logFromNotification(const NSNotification& notification)
{
    const Value& info = notification.userInfo;
    const Value& consoleLog = info["consoleLog"];
    Value params = Value::dict({
        { kJVLogParamModule, Value(info["module"].stringValue()) },
        { kJVLogParamIsSDK, Value(info["isSDK"].boolValue()) },
        { kJVLogParamConsoleLog, Value(consoleLog.isNil() ? true : consoleLog.boolValue()) },
    });
    logWithFlag(flagWithJVLoggerLevel(long(info["level"].intValue())), info["file"].stringValue().c_str(),
        info["func"].stringValue().c_str(), (unsigned long)info["line"].intValue(), params, info["message"].stringValue());
}
