/*
 * Turns a repeating timer into frame callbacks. Unpausing or changing the rate goes through
 * schedule(), which replaces the timer, and each firing reaches tick(), which stamps the time
 * before calling out. Once invalidated, a link cannot be started again.
 */
#include "platform/uikit/animation/CADisplayLink.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CAAnimation.h"

std::shared_ptr<CADisplayLink> CADisplayLink::displayLink(Callback callback)
{
    return std::shared_ptr<CADisplayLink>(new CADisplayLink(std::move(callback)));
}

CADisplayLink::~CADisplayLink()
{
    if (m_timer)
        m_timer->invalidate();
}

void CADisplayLink::setPaused(bool paused)
{
    if (paused == m_paused || !m_valid)
        return;
    m_paused = paused;
    if (paused) {
        if (m_timer)
            m_timer->invalidate();
        m_timer.reset();
    } else {
        schedule();
    }
}

void CADisplayLink::setPreferredFramesPerSecond(int fps)
{
    m_fps = fps > 0 ? fps : 60;
    // A paused link only remembers the rate; the next unpause uses it.
    if (!m_paused)
        schedule();
}

// An estimate from the rate: a frame stamped 2.0 at 50 per second gives 2.02.
double CADisplayLink::targetTimestamp() const { return m_timestamp + 1.0 / m_fps; }

void CADisplayLink::invalidate()
{
    m_valid = false;
    m_paused = true;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void CADisplayLink::schedule()
{
    if (m_timer)
        m_timer->invalidate();
    // The link owns the timer, so a strong capture here would keep the link alive for good.
    std::weak_ptr<CADisplayLink> weak = weak_from_this();
    m_timer = NSTimer::scheduledTimer(1.0 / m_fps, true, [weak] {
        if (auto self = weak.lock())
            self->tick();
    });
}

void CADisplayLink::tick()
{
    if (m_paused || !m_valid)
        return;
    m_timestamp = CACurrentMediaTime();
    auto keep = shared_from_this();
    if (m_callback)
        m_callback(*this);
}
