#pragma once
// JVLoggerImpl: the log library's start and its way into the logging
// framework (JVLogDispatcher).
//
// startLog() installs the one logger of the app, a file logger with the
// encrypted line format (JVLoggerFileFormatter) taking error, warning and
// info records, and listens for "JarvoSmartLogNotification", which
// JVLogger_impl and the SDK's logging function post. Messages logged before
// the start reach no logger.
//
//   JVLoggerImpl::startLog();                       // the log library's launch task
//   JVLOG(1, "Home", "ready");                      // one encrypted line in the log file
//   JVLoggerImpl::getJarvoFileLog()->logFileManager()->sortedLogFilePaths();
//
// Error records are handed to the loggers asynchronously, all others
// synchronously (the call returns once they are written).
//
// Thread-safety: every call may be made from any thread.

#include <memory>
#include <string>

#include "foundation/log/JVConsoleLogSink.h"
#include "foundation/log/JVFileLogSink.h"
#include "foundation/log/JVLogFileManager.h"
#include "foundation/log/JVLogRecord.h"
#include "platform/foundation/NSNotificationCenter.h"

class JVLoggerImpl {
public:
    // Once per process; later calls do nothing until stopLog().
    static void startLog();
    // The same with the log files kept by `manager`.
    static void startLogWithFileManager(std::shared_ptr<JVLogFileManager> manager);
    // Removes the logger and the observer that startLog() installed.
    static void stopLog();

    static void logWithFlag(JVLogFlag flag, const char* file, const char* function, unsigned long line,
        const Value& params, std::string message);

    // Among the installed loggers, the first file logger with the encrypted
    // formatter, console logger with the console formatter, and file logger
    // with the debug-file formatter; null when there is none.
    static std::shared_ptr<JVFileLogSink> getJarvoFileLog();
    static std::shared_ptr<JVConsoleLogSink> getJarvoConsoleLog();
    static std::shared_ptr<JVFileLogSink> getDebugFileLog();

    // 0 debug, 1 info, 2 warning, 3 error; any other value debug.
    static JVLogFlag flagWithJVLoggerLevel(long level);

private:
    static void _logFromNotification(const NSNotification& notification);
};
