/*
 * Counts taps while staying Possible between them. touchesBegan stops the gap timer and tracks the
 * finger count, touchesMoved fails a tap that strays, and touchesEnded counts a tap when the last
 * finger lifts, then either ends the gesture or arms the timer that fails it. The tap count
 * carries over from one tap to the next until reset.
 */
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UITapGestureRecognizer);

UITapGestureRecognizer::~UITapGestureRecognizer() { stopTimer(); }

void UITapGestureRecognizer::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void UITapGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    UIGestureRecognizer::touchesBegan(touches, event);
    stopTimer();
    // Equal sizes mean no finger was down before, so this is the start of a new tap.
    if (m_touches.size() == touches.size())
        m_start = touches.front()->locationInWindow();
    // The peak is kept because m_touches is already empty when touchesEnded judges the tap.
    m_maxTouches = std::max(m_maxTouches, m_touches.size());
    if (int(m_touches.size()) > m_touchesRequired)
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    for (auto& t : touches)
        if (CGPointDistance(t->locationInWindow(), m_start) > kAllowableMovement) {
            stopTimer();
            setState(UIGestureRecognizerState::Failed);
            return;
        }
}

void UITapGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    UIGestureRecognizer::touchesEnded(touches, event);
    if (!m_touches.empty())
        return;
    if (int(m_maxTouches) != m_touchesRequired) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    m_maxTouches = 0;
    // With two taps required, the first lift makes this 1 and arms the timer; the second makes it
    // 2 and ends the gesture.
    if (++m_taps >= m_tapsRequired) {
        setState(UIGestureRecognizerState::Ended);
        return;
    }
    std::weak_ptr<UITapGestureRecognizer> weak = weakFromThis<UITapGestureRecognizer>();
    m_timer = NSTimer::scheduledTimer(kMaximumTapGap, false, [weak] {
        if (auto self = weak.lock(); self && self->state() == UIGestureRecognizerState::Possible && self->m_touches.empty())
            self->setState(UIGestureRecognizerState::Failed);
    });
}

void UITapGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    stopTimer();
    m_taps = 0;
    m_maxTouches = 0;
}
