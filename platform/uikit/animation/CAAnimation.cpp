/*
 * Turns the time since an animation's start into eased progress, and reports its start and stop
 * once each. It also pins the media time per thread, so that all readings within one frame scope
 * agree.
 */
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CAFrameTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/foundation/Dispatch.h"

JV_REGISTER_CLASS(CAAnimation);

namespace {

// The pinned frame time; NaN when none.
thread_local double t_frameTime = std::numeric_limits<double>::quiet_NaN();

} // namespace

double CACurrentMediaTime() { return std::isnan(t_frameTime) ? Clock::current().monotonicNow() : t_frameTime; }

// Only the outermost scope pins and releases the time; a nested one keeps the reading already in
// force.
CAFrameTimeScope::CAFrameTimeScope() : m_outermost(std::isnan(t_frameTime))
{
    if (m_outermost)
        t_frameTime = Clock::current().monotonicNow();
}

CAFrameTimeScope::~CAFrameTimeScope()
{
    if (m_outermost)
        t_frameTime = std::numeric_limits<double>::quiet_NaN();
}

double CAAnimation::activeDuration() const
{
    // A count as large as the largest 64-bit integer (as float) is how
    // callers say "for ever"; no clock would see it end.
    constexpr double kForever = 1e15;
    // A repeat count of 0 still means one cycle; 0.25 s with count 3 and reversing lasts 1.5 s.
    double cycles = std::max(1.0f, m_repeatCount);
    double total = m_duration * cycles * (m_autoreverses ? 2 : 1);
    return total >= kForever ? std::numeric_limits<double>::infinity() : total;
}

double CAAnimation::curveValue(double t) const
{
    if (m_curve)
        return m_curve(t);
    return m_timing ? m_timing->evaluate(t) : t;
}

std::optional<double> CAAnimation::progressAt(double elapsed) const
{
    double total = activeDuration();
    if (elapsed < 0) {
        if (m_fillMode == FillMode::Backwards || m_fillMode == FillMode::Both)
            return curveValue(0);
        return std::nullopt;
    }
    if (elapsed >= total) {
        // Turning off removal holds the end value whatever the fill mode. A reversing animation
        // ends where it began, hence 0.
        if (m_fillMode == FillMode::Forwards || m_fillMode == FillMode::Both || !m_removedOnCompletion)
            return curveValue(m_autoreverses ? 0 : 1);
        return std::nullopt;
    }
    double cycle = m_duration * (m_autoreverses ? 2 : 1);
    // With duration 2 and reversing, 3 s elapsed gives 1.5, which folds back to 0.5.
    double within = std::fmod(elapsed, cycle) / m_duration;
    if (within > 1)
        within = 2 - within;
    return curveValue(std::clamp(within, 0.0, 1.0));
}

void CAAnimation::notifyStart()
{
    if (m_started)
        return;
    m_started = true;
    if (m_didStart)
        m_didStart();
}

void CAAnimation::notifyStop(bool finished)
{
    if (m_stopped)
        return;
    // Set before the callback, so a stop raised from inside it does nothing.
    m_stopped = true;
    if (m_didStop)
        m_didStop(finished);
}
