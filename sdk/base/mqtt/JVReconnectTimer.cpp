/*
 * Runs a reconnect block after a delay that grows from attempt to attempt. schedule() arms a
 * one-shot timer, whose firing calls reconnect(); that grows the delay and runs the block, and
 * another attempt needs a new schedule(). One lock guards the timer and the delays.
 */
#include "sdk/base/mqtt/JVReconnectTimer.h"

#include <algorithm>

JVReconnectTimer::JVReconnectTimer(TimeInterval retryInterval, TimeInterval maxRetryInterval,
    std::shared_ptr<DispatchQueue> queue, Task reconnectBlock)
    : m_retryInterval(retryInterval)
    , m_currentRetryInterval(retryInterval)
    , m_maxRetryInterval(maxRetryInterval)
    , m_queue(std::move(queue))
    , m_reconnectBlock(std::move(reconnectBlock))
{
}

void JVReconnectTimer::schedule()
{
    std::weak_ptr<JVReconnectTimer> weak = weak_from_this();
    std::unique_ptr<JVGCDTimer> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::move(m_timer);
        m_scheduledDelay = m_currentRetryInterval;
        // A delay of 6 s with fraction 0.5 and a draw of 0.4 waits 6 + 6 * 0.5 * 0.4 = 7.2 s. The
        // growing delay itself is not changed.
        if (m_jitterFraction > 0 && m_unitRandom)
            m_scheduledDelay += m_currentRetryInterval * m_jitterFraction * std::clamp(m_unitRandom(), 0.0, 1.0);
        m_timer = JVGCDTimer::scheduledTimerWithTimeInterval(m_scheduledDelay, false, m_queue, [weak] {
            if (auto self = weak.lock())
                self->reconnect();
        });
    }
    // Invalidated outside the lock: the platform timer may take its own.
    previous.reset();
}

void JVReconnectTimer::stop()
{
    // Declared outside the locked scope, so the old timer is destroyed after the lock is released.
    std::unique_ptr<JVGCDTimer> previous;
    {
        std::lock_guard lock(m_lock);
        previous = std::move(m_timer);
    }
}

void JVReconnectTimer::resetRetryInterval()
{
    std::lock_guard lock(m_lock);
    m_currentRetryInterval = m_retryInterval;
}

void JVReconnectTimer::reconnect()
{
    // A direct call may come while a timer is pending; stopping it prevents a second attempt.
    stop();
    Task block;
    {
        std::lock_guard lock(m_lock);
        // Grown before the block runs, so a schedule() from within the block already waits the
        // longer delay.
        if (m_currentRetryInterval < m_maxRetryInterval)
            m_currentRetryInterval *= 2;
        // Copied so that it runs unlocked: the block may call schedule() or stop(), which take
        // this lock.
        block = m_reconnectBlock;
    }
    if (block)
        block();
}

void JVReconnectTimer::setJitter(double fraction, std::function<double()> unitRandom)
{
    std::lock_guard lock(m_lock);
    // A negative fraction becomes 0, which turns the jitter off.
    m_jitterFraction = std::max(0.0, fraction);
    m_unitRandom = std::move(unitRandom);
}

TimeInterval JVReconnectTimer::scheduledDelay() const
{
    std::lock_guard lock(m_lock);
    return m_scheduledDelay;
}

bool JVReconnectTimer::isScheduled() const
{
    std::lock_guard lock(m_lock);
    return m_timer && m_timer->isValid();
}

TimeInterval JVReconnectTimer::retryInterval() const
{
    std::lock_guard lock(m_lock);
    return m_retryInterval;
}

TimeInterval JVReconnectTimer::currentRetryInterval() const
{
    std::lock_guard lock(m_lock);
    return m_currentRetryInterval;
}

TimeInterval JVReconnectTimer::maxRetryInterval() const
{
    std::lock_guard lock(m_lock);
    return m_maxRetryInterval;
}
