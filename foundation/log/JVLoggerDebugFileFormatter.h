#pragma once
// JVLoggerDebugFileFormatter: the console line, unfiltered, for a plain-text
// debug log file.

#include "foundation/log/JVLogFormatter.h"

class JVLoggerDebugFileFormatter : public JVLogFormatter {
public:
    std::optional<std::string> formatLogMessage(const JVLogRecord& record) override;
};
