/*
 * Turns display-link frames into progress, elapsed time over duration, and offers linear blends
 * for numbers and colours. Restarting drops the old link without its complete callback. At the end
 * the link is cleared before that callback runs, so it may call start() again.
 */
#include "uikit/segment/JVSegmentAnimator.h"

#include <algorithm>

JVSegmentAnimator::~JVSegmentAnimator()
{
    if (m_link)
        m_link->invalidate();
}

void JVSegmentAnimator::start()
{
    if (m_link)
        m_link->invalidate();
    m_firstTimestamp = 0;
    std::weak_ptr<JVSegmentAnimator> weak = weak_from_this();
    m_link = CADisplayLink::displayLink([weak](CADisplayLink& link) {
        if (auto self = weak.lock())
            self->processDisplayLink(link);
    });
    m_link->setPaused(false);
}

void JVSegmentAnimator::stop()
{
    if (m_link)
        m_link->invalidate();
    m_link = nullptr;
    if (auto complete = m_complete)
        complete();
}

void JVSegmentAnimator::processDisplayLink(CADisplayLink& link)
{
    // Time counts from the first frame, not from start().
    if (m_firstTimestamp == 0)
        m_firstTimestamp = link.timestamp();
    // A frame 0.1 s into 0.25 s gives 0.4; a duration of zero finishes on the first frame.
    const double progress = m_duration > 0 ? (link.timestamp() - m_firstTimestamp) / m_duration : 1;
    if (m_progress)
        m_progress(progress);
    if (progress < 1)
        return;
    if (m_link)
        m_link->invalidate();
    m_link = nullptr;
    if (auto complete = m_complete)
        complete();
}

double JVSegmentAnimator::interpolationFrom_to_percent(double from, double to, double percent)
{
    percent = std::clamp(percent, 0.0, 1.0);
    return from + (to - from) * percent;
}

UIColorPtr JVSegmentAnimator::interpolationColorFrom_to_percent(const UIColorPtr& from, const UIColorPtr& to, double percent)
{
    // A missing colour can't be blended, so the result switches at the halfway point.
    if (!from || !to)
        return percent >= 0.5 ? to : from;
    return UIColor::colorWithRed(interpolationFrom_to_percent(from->red(), to->red(), percent),
        interpolationFrom_to_percent(from->green(), to->green(), percent), interpolationFrom_to_percent(from->blue(), to->blue(), percent),
        interpolationFrom_to_percent(from->alpha(), to->alpha(), percent));
}
