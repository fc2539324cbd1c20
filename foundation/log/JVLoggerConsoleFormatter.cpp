#include "foundation/log/JVLoggerConsoleFormatter.h"

#include <cmath>
#include <cstdio>

#include "foundation/log/JVLoggerImpl.h"
#include "platform/foundation/NSCalendar.h"
#include "platform/foundation/NSDate.h"
#include "platform/foundation/NSUserDefaults.h"

JVLoggerConsoleFormatter::JVLoggerConsoleFormatter()
{
    setConsoleJVLoggerLevel(NSUserDefaults::standardUserDefaults()->objectForKey(kJVLogCustomLevel).intValue());
}

void JVLoggerConsoleFormatter::setConsoleJVLoggerLevel(long level)
{
    m_consoleLevel = JVLoggerImpl::flagWithJVLoggerLevel(level);
}

std::optional<std::string> JVLoggerConsoleFormatter::formatLogMessage(const JVLogRecord& record)
{
    const Value& console = record.params[kJVLogParamConsoleLog];
    if (!console.isNil() && !console.boolValue())
        return std::nullopt;
    if (jvLogFlagIsLessSevere(record.flag, consoleLevel()))
        return std::nullopt;
    return getFormatLogMessage(record);
}

std::string JVLoggerConsoleFormatter::getFormatLogMessage(const JVLogRecord& record)
{
    return getDateStringWithMessage(record) + " [" + getFlagStringWithMessage(record) + "] <"
        + getModuleStringWithMessage(record) + "> " + record.message;
}

std::string JVLoggerConsoleFormatter::getDateStringWithMessage(const JVLogRecord& record)
{
    auto date = NSDate::dateWithTimeIntervalSince1970(std::floor(record.timestamp));
    auto c = NSCalendar::currentCalendar().components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay
            | NSCalendarUnitHour | NSCalendarUnitMinute | NSCalendarUnitSecond,
        date);
    char text[64];
    std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d", int(c.year.value_or(0)), int(c.month.value_or(0)),
        int(c.day.value_or(0)), int(c.hour.value_or(0)), int(c.minute.value_or(0)), int(c.second.value_or(0)));
    return text;
}

std::string JVLoggerConsoleFormatter::getFlagStringWithMessage(const JVLogRecord& record)
{
    switch (record.flag) {
    case JVLogFlagDebug:
        return "DEBUG";
    case JVLogFlagInfo:
        return "INFO";
    case JVLogFlagWarning:
        return "WARN";
    case JVLogFlagError:
        return "ERROR";
    default:
        return "OTHER";
    }
}

std::string JVLoggerConsoleFormatter::getModuleStringWithMessage(const JVLogRecord& record)
{
    const Value& module = record.params[kJVLogParamModule];
    if (auto* text = module.asString(); text && !text->empty())
        return *text;
    return "OtherModule";
}
