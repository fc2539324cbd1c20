/*
 * Recognizes a press held in place by running a one-shot timer against finger movement and
 * lifting. touchesBegan records the start point and arms the timer; if it fires while the state is
 * still Possible and a touch remains, the gesture becomes Began. Before that, too much movement or
 * a lift makes it Failed; afterwards moves report Changed and a lift reports Ended.
 */
#include "platform/uikit/gestures/UILongPressGestureRecognizer.h"

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UILongPressGestureRecognizer);

UILongPressGestureRecognizer::~UILongPressGestureRecognizer()
{
    if (m_timer)
        m_timer->invalidate();
}

void UILongPressGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    UIGestureRecognizer::touchesBegan(touches, event);
    m_start = touches.front()->locationInWindow();
    // The recognizer owns the timer, so the block holds it weakly: a pending timer must not keep
    // it alive, and finds nothing to do once it is gone.
    std::weak_ptr<UILongPressGestureRecognizer> weak = weakFromThis<UILongPressGestureRecognizer>();
    m_timer = NSTimer::scheduledTimer(m_duration, false, [weak] {
        if (auto self = weak.lock(); self && self->state() == UIGestureRecognizerState::Possible && !self->m_touches.empty())
            self->setState(UIGestureRecognizerState::Began);
    });
}

void UILongPressGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    if (state() == UIGestureRecognizerState::Possible) {
        // Measured from the start point, not the previous move, so slow drift counts too. A
        // distance of exactly m_movement still passes.
        for (auto& t : touches)
            if (CGPointDistance(t->locationInWindow(), m_start) > m_movement) {
                if (m_timer)
                    m_timer->invalidate();
                setState(UIGestureRecognizerState::Failed);
                return;
            }
    } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UILongPressGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    // Stopped before the state changes, so a lifted press cannot begin later.
    if (m_timer)
        m_timer->invalidate();
    if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
    else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    UIGestureRecognizer::touchesEnded(touches, event);
}

void UILongPressGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}
