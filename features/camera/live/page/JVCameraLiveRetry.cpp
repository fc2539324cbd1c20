/*
 * A one-shot timer carries the wait, and the pointer to it doubles as the armed flag.
 */
#include "features/camera/live/page/JVCameraLiveRetry.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"

JVCameraLiveRetry::JVCameraLiveRetry(std::function<void()> retry)
    : m_retry(std::move(retry))
{
}

JVCameraLiveRetry::~JVCameraLiveRetry()
{
    stop();
}

void JVCameraLiveRetry::failed()
{
    if (m_timer)
        return;
    double delay = m_delay;
    // The waits run 10, 20, 40, then 60, since 80 is capped.
    m_delay = std::min(m_delay * 2, kLongestDelay);
    std::weak_ptr<bool> alive = m_alive;
    m_timer = NSTimer::scheduledTimer(delay, false, [this, alive] {
        if (alive.expired())
            return;
        // Cleared before the call, so a retry that fails at once can arm again.
        m_timer.reset();
        if (m_retry)
            m_retry();
    });
}

void JVCameraLiveRetry::succeeded()
{
    stop();
    m_delay = kFirstDelay;
}

void JVCameraLiveRetry::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}
