#pragma once
// JVConsoleLogSink: the logger that prints formatted lines to the standard
// error stream.
//
// Thread-safety: safe from any thread.

#include "foundation/log/JVLogSink.h"

class JVConsoleLogSink : public JVLogSink {
public:
    void logMessage(const JVLogRecord& record) override;
    void flush() override;
};
