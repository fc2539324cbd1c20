/*
 * Holds a network state set by hand and tells the registered callback when it is set; one mutex
 * guards both.
 */
#include "platform/foundation/ManualReachabilitySource.h"

void ManualReachabilitySource::setState(NetworkState state)
{
    std::function<void()> notify;
    {
        std::lock_guard lock(m_lock);
        m_state = std::move(state);
        // Copied so the call below runs unlocked and the callback may use currentState() or
        // stopMonitoring().
        notify = m_onChange;
    }
    if (notify)
        notify();
}

bool ManualReachabilitySource::isMonitoring() const
{
    std::lock_guard lock(m_lock);
    return bool(m_onChange);
}

NetworkState ManualReachabilitySource::currentState()
{
    std::lock_guard lock(m_lock);
    return m_state;
}

void ManualReachabilitySource::startMonitoring(std::function<void()> onChange)
{
    std::lock_guard lock(m_lock);
    m_onChange = std::move(onChange);
}

void ManualReachabilitySource::stopMonitoring()
{
    std::lock_guard lock(m_lock);
    m_onChange = nullptr;
}
