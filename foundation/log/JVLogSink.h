#pragma once
// JVLogSink: a logger installed in JVLogDispatcher; writes what its
// formatter makes of each record it is given.
//
// Thread-safety: the dispatcher calls logMessage() on its logging queue,
// one record at a time; the formatter may be swapped from any thread.

#include <memory>
#include <mutex>

#include "foundation/log/JVLogFormatter.h"

class JVLogSink {
public:
    virtual ~JVLogSink() = default;

    std::shared_ptr<JVLogFormatter> logFormatter() const
    {
        std::lock_guard lock(m_formatterLock);
        return m_formatter;
    }
    void setLogFormatter(std::shared_ptr<JVLogFormatter> formatter)
    {
        std::lock_guard lock(m_formatterLock);
        m_formatter = std::move(formatter);
    }

    virtual void logMessage(const JVLogRecord& record) = 0;
    virtual void flush() { }

private:
    mutable std::mutex m_formatterLock;
    std::shared_ptr<JVLogFormatter> m_formatter;
};
