#include "foundation/log/JVLoggerDebugFileFormatter.h"

#include "foundation/log/JVLoggerConsoleFormatter.h"

std::optional<std::string> JVLoggerDebugFileFormatter::formatLogMessage(const JVLogRecord& record)
{
    return JVLoggerConsoleFormatter::getFormatLogMessage(record);
}
