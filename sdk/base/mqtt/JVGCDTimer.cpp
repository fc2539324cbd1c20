/*
 * Ties a platform timer to an owner object, so that destroying the owner cancels the timer.
 */
#include "sdk/base/mqtt/JVGCDTimer.h"

std::unique_ptr<JVGCDTimer> JVGCDTimer::scheduledTimerWithTimeInterval(TimeInterval interval, bool repeats,
    std::shared_ptr<DispatchQueue> queue, Task block)
{
    return std::make_unique<JVGCDTimer>(interval, repeats, std::move(queue), std::move(block));
}

JVGCDTimer::JVGCDTimer(TimeInterval interval, bool repeats, std::shared_ptr<DispatchQueue> queue, Task block)
    : m_timer(NSTimer::scheduledTimer(interval, repeats, std::move(queue), std::move(block)))
{
}

JVGCDTimer::~JVGCDTimer()
{
    // The platform timer is shared, so dropping this pointer alone need not stop it if something
    // else still holds it.
    invalidate();
}

void JVGCDTimer::invalidate()
{
    if (m_timer)
        m_timer->invalidate();
}

bool JVGCDTimer::isValid() const
{
    return m_timer && m_timer->isValid();
}
