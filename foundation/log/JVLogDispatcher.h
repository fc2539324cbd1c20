#pragma once
// JVLogDispatcher: the logging framework's hub. It keeps the installed
// loggers, each with the severities it takes, and hands every record to
// them on one logging queue, so lines never interleave and keep the order
// in which they were logged.
//
//   auto file = std::make_shared<JVFileLogSink>(manager);
//   file->setLogFormatter(std::make_shared<JVLoggerFileFormatter>());
//   JVLogDispatcher::shared().addLogger(file, JVLogLevelInfo);
//   JVLogDispatcher::shared().log(false, record);   // returns once written
//
// Thread-safety: every method may be called from any thread. A logger that
// logs from inside logMessage() is served at once, on the same queue.

#include <memory>
#include <mutex>
#include <vector>

#include "foundation/log/JVLogRecord.h"
#include "foundation/log/JVLogSink.h"
#include "platform/foundation/Dispatch.h"

class JVLogDispatcher {
public:
    static JVLogDispatcher& shared();

    // `level` is a mask of JVLogFlag values (JVLogLevelInfo and the like).
    void addLogger(std::shared_ptr<JVLogSink> logger, unsigned level);
    void removeLogger(const std::shared_ptr<JVLogSink>& logger);
    void removeAllLoggers();
    // In the order they were added.
    std::vector<std::shared_ptr<JVLogSink>> allLoggers() const;

    // A synchronous call returns after every logger has the record; an
    // asynchronous one returns at once.
    void log(bool asynchronous, JVLogRecord record);
    // Waits until every record logged before has been written, then flushes
    // the loggers.
    void flush();

private:
    struct Entry {
        std::shared_ptr<JVLogSink> logger;
        unsigned level;
    };
    void deliver(const JVLogRecord& record);

    std::shared_ptr<DispatchQueue> m_queue { DispatchQueue::serial("jv.log") };
    mutable std::mutex m_lock;
    std::vector<Entry> m_loggers;
};
