#pragma once
// JVLogFormatter: turns a record into the text a logger writes, or nothing
// to keep the record out of that logger.
//
// Thread-safety: formatters run on the logging queue, one record at a time.

#include <optional>
#include <string>

#include "foundation/log/JVLogRecord.h"

class JVLogFormatter {
public:
    virtual ~JVLogFormatter() = default;
    virtual std::optional<std::string> formatLogMessage(const JVLogRecord& record) = 0;
};
