/*
 * Turns the distance between the first two touches into a scale factor. touchesBegan takes the
 * starting spread when the second finger lands, touchesMoved multiplies m_base by the current
 * spread over the starting one, and touchesEnded finishes once fewer than two fingers remain. A
 * starting spread of zero leaves nothing to divide by, so moves are then ignored.
 */
#include "platform/uikit/gestures/UIPinchGestureRecognizer.h"

#include <cmath>

#include "platform/uikit/gestures/UITouch.h"

JV_REGISTER_CLASS(UIPinchGestureRecognizer);

double UIPinchGestureRecognizer::spread() const
{
    if (m_touches.size() < 2)
        return 0;
    return CGPointDistance(m_touches[0]->locationInWindow(), m_touches[1]->locationInWindow());
}

void UIPinchGestureRecognizer::setScale(double s)
{
    // Later moves scale from here.
    m_base = s;
    // Base and spread must change together: after setScale(2) at a spread of 150, moving to 300
    // gives 4.
    m_startSpread = spread();
    m_scale = s;
}

void UIPinchGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    if (m_touches.size() == 2 && state() == UIGestureRecognizerState::Possible) {
        m_startSpread = spread();
        m_base = m_scale = 1;
        m_lastTime = touches.front()->timestamp();
    }
    if (m_touches.size() > 2 && state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    if (m_touches.size() < 2 || m_startSpread <= 0 || isFinished())
        return;
    // From 100 points apart, 104 gives 1.04 and stays Possible, while 106 gives 1.06 and begins.
    double scale = m_base * spread() / m_startSpread;
    double t = touches.front()->timestamp();
    if (t > m_lastTime)
        m_velocity = (scale - m_scale) / (t - m_lastTime);
    m_lastTime = t;
    m_scale = scale;
    if (state() == UIGestureRecognizerState::Possible) {
        if (std::abs(scale - 1) >= 0.05)
            setState(UIGestureRecognizerState::Began);
    } else {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPinchGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    if (m_touches.size() >= 2)
        return;
    // One remaining finger ends a running pinch, but an unstarted one stays Possible so a second
    // finger can still join.
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible && m_touches.empty())
        setState(UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    m_startSpread = 0;
    m_base = m_scale = 1;
    m_velocity = 0;
}
