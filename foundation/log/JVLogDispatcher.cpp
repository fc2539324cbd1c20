/*
 * Passes log records to the installed loggers through one serial queue. Synchronous and
 * asynchronous calls share that queue, so both keep their place in it. The lock guards just the
 * logger list, not the writing.
 */
#include "foundation/log/JVLogDispatcher.h"

#include <algorithm>

JVLogDispatcher& JVLogDispatcher::shared()
{
    // Never destroyed: records may still be logged while statics go away.
    static auto* dispatcher = new JVLogDispatcher;
    return *dispatcher;
}

void JVLogDispatcher::addLogger(std::shared_ptr<JVLogSink> logger, unsigned level)
{
    if (!logger)
        return;
    std::lock_guard lock(m_lock);
    // Nothing checks for duplicates: a logger added twice gets a matching record twice, and
    // removeLogger drops both entries.
    m_loggers.push_back({ std::move(logger), level });
}

void JVLogDispatcher::removeLogger(const std::shared_ptr<JVLogSink>& logger)
{
    std::lock_guard lock(m_lock);
    std::erase_if(m_loggers, [&](const Entry& e) { return e.logger == logger; });
}

void JVLogDispatcher::removeAllLoggers()
{
    std::lock_guard lock(m_lock);
    m_loggers.clear();
}

std::vector<std::shared_ptr<JVLogSink>> JVLogDispatcher::allLoggers() const
{
    std::lock_guard lock(m_lock);
    std::vector<std::shared_ptr<JVLogSink>> out;
    out.reserve(m_loggers.size());
    for (const auto& e : m_loggers)
        out.push_back(e.logger);
    return out;
}

void JVLogDispatcher::deliver(const JVLogRecord& record)
{
    // The matching loggers are copied under the lock and called after it is released, so a logger
    // may add or remove loggers from logMessage without deadlock. The shared pointers keep a
    // logger alive if it is removed meanwhile.
    std::vector<std::shared_ptr<JVLogSink>> targets;
    {
        std::lock_guard lock(m_lock);
        for (const auto& e : m_loggers)
            if (e.level & record.flag)
                targets.push_back(e.logger);
    }
    for (const auto& logger : targets)
        logger->logMessage(record);
}

void JVLogDispatcher::log(bool asynchronous, JVLogRecord record)
{
    if (asynchronous) {
        m_queue->async([this, record = std::move(record)] { deliver(record); });
        return;
    }
    m_queue->sync([&] { deliver(record); });
}

void JVLogDispatcher::flush()
{
    // Queued behind the records logged earlier, so the loggers are flushed after receiving them.
    m_queue->sync([this] {
        for (const auto& logger : allLoggers())
            logger->flush();
    });
}
