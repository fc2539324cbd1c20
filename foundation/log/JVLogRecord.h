#pragma once
// JVLogRecord: one message on its way to the installed loggers, with its
// severity, source position, time and parameters.
//
// Severities are bit flags, most severe first, so a logger's level is a
// mask of the severities it takes.

#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

enum JVLogFlag : unsigned {
    JVLogFlagError = 1 << 0,
    JVLogFlagWarning = 1 << 1,
    JVLogFlagInfo = 1 << 2,
    JVLogFlagDebug = 1 << 3,
    JVLogFlagVerbose = 1 << 4,
};

inline constexpr unsigned JVLogLevelError = JVLogFlagError;
inline constexpr unsigned JVLogLevelWarning = JVLogLevelError | JVLogFlagWarning;
inline constexpr unsigned JVLogLevelInfo = JVLogLevelWarning | JVLogFlagInfo;
inline constexpr unsigned JVLogLevelDebug = JVLogLevelInfo | JVLogFlagDebug;
inline constexpr unsigned JVLogLevelAll = JVLogLevelDebug | JVLogFlagVerbose;

// Keys of JVLogRecord::params.
inline constexpr const char* kJVLogParamModule = "module";
inline constexpr const char* kJVLogParamIsSDK = "isSDK";
inline constexpr const char* kJVLogParamConsoleLog = "consoleLog";

struct JVLogRecord {
    std::string message;
    JVLogFlag flag { JVLogFlagDebug };
    std::string file;
    std::string function;
    unsigned long line { 0 };
    // Seconds since 1970.
    double timestamp { 0 };
    // "module" (text), "isSDK" and "consoleLog" (booleans).
    Value params;
};

// True when `flag` is less severe than `level` (a single flag).
inline bool jvLogFlagIsLessSevere(JVLogFlag flag, JVLogFlag level)
{
    return unsigned(flag) > unsigned(level);
}
