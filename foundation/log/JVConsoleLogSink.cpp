/*
 * Writes each record to standard error as one line; a formatter that returns nullopt drops the
 * record, and without a formatter the bare message is printed.
 */
#include "foundation/log/JVConsoleLogSink.h"

#include <cstdio>

void JVConsoleLogSink::logMessage(const JVLogRecord& record)
{
    auto formatter = logFormatter();
    auto line = formatter ? formatter->formatLogMessage(record) : std::optional<std::string>(record.message);
    if (!line)
        return;
    line->push_back('\n');
    std::fwrite(line->data(), 1, line->size(), stderr);
}

void JVConsoleLogSink::flush()
{
    std::fflush(stderr);
}
