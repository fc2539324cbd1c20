/*
 * Recognizes a stroke the moment it qualifies, while the finger is still down. touchesBegan
 * records place and time, and touchesMoved checks the time limit and then the allowed directions.
 * A stroke still Possible when the last finger lifts fails.
 */
#include "platform/uikit/gestures/UISwipeGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UISwipeGestureRecognizer);

void UISwipeGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    if (state() != UIGestureRecognizerState::Possible)
        return;
    UIGestureRecognizer::touchesBegan(touches, event);
    m_start = touches.front()->locationInWindow();
    m_startTime = touches.front()->timestamp();
}

void UISwipeGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    if (state() != UIGestureRecognizerState::Possible || touches.empty())
        return;
    const auto& t = touches.front();
    // Checked before the distance, so a stroke that gets far enough too late still fails.
    if (t->timestamp() - m_startTime > kMaximumDuration) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    CGPoint d = t->locationInWindow() - m_start;
    // Each row turns the displacement so that along is positive in its own direction and across is
    // the sideways part.
    struct Way {
        unsigned bit;
        double along, across;
    } ways[] = {
        { UISwipeGestureRecognizerDirectionRight, d.x, d.y },
        { UISwipeGestureRecognizerDirectionLeft, -d.x, d.y },
        { UISwipeGestureRecognizerDirectionDown, d.y, d.x },
        { UISwipeGestureRecognizerDirectionUp, -d.y, d.x },
    };
    // A displacement of (60, 20) passes for right, since 20 is within 30. (60, 40) does not, but
    // stays Possible for a later move.
    for (const auto& w : ways)
        if ((m_direction & w.bit) && w.along >= kMinimumDistance && std::abs(w.across) <= w.along / 2) {
            setState(UIGestureRecognizerState::Ended);
            return;
        }
}

void UISwipeGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    if (state() == UIGestureRecognizerState::Possible && m_touches.empty())
        setState(UIGestureRecognizerState::Failed);
}
