#pragma once
// JVLoggerConsoleFormatter: the readable one-line form of a record,
// "<date> [<LEVEL>] <<module>> <message>", for the console.
//
// A record whose "consoleLog" parameter is false, or that is less severe
// than the formatter's console level, stays off the console. A new
// formatter takes its level from the user default "kJVLogCustomLevel"
// (a log level, 0 when absent: everything is shown).
//
// Thread-safety: the console level may be changed from any thread.

#include <atomic>
#include <optional>
#include <string>

#include "foundation/log/JVLogFormatter.h"

inline constexpr const char* kJVLogCustomLevel = "kJVLogCustomLevel";

class JVLoggerConsoleFormatter : public JVLogFormatter {
public:
    JVLoggerConsoleFormatter();

    std::optional<std::string> formatLogMessage(const JVLogRecord& record) override;

    JVLogFlag consoleLevel() const { return m_consoleLevel.load(); }
    void setConsoleLevel(JVLogFlag level) { m_consoleLevel = level; }
    // A level of JVLogger_impl (0 debug ... 3 error), kept as its severity.
    void setConsoleJVLoggerLevel(long level);

    static std::string getFormatLogMessage(const JVLogRecord& record);
    // "%d-%02d-%02d %02d:%02d:%02d" in local time, whole seconds.
    static std::string getDateStringWithMessage(const JVLogRecord& record);
    // "DEBUG", "INFO", "WARN", "ERROR", or "OTHER".
    static std::string getFlagStringWithMessage(const JVLogRecord& record);
    // The record's module, or "OtherModule" when it has none.
    static std::string getModuleStringWithMessage(const JVLogRecord& record);

private:
    std::atomic<JVLogFlag> m_consoleLevel { JVLogFlagDebug };
};
