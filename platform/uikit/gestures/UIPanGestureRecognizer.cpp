/*
 * Follows a drag as the centroid of its touches in window space. touchesBegan fixes the origin,
 * touchesMoved updates the last point and velocity and takes the state from Possible to Began and
 * Changed, and touchesEnded finishes once too few touches remain. Translation is not stored but
 * read as m_last minus m_origin, which is why setTranslation moves the origin.
 */
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"

#include "platform/uikit/gestures/UITouch.h"
#include <cmath>

#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UIPanGestureRecognizer);

namespace {

// A window-space vector expressed in `view`'s coordinates.
CGPoint vectorInView(CGPoint v, const UIView* view, const UIView* window)
{
    if (!view || !window)
        return v;
    // Converting two points and subtracting cancels the view's offset, leaving rotation and scale.
    // For a view at (100, 50) drawn at double size, the window vector (20, 0) becomes (-40, -25)
    // minus (-50, -25), which is (10, 0).
    CGPoint a = view->convertPoint_fromView({ 0, 0 }, window);
    CGPoint b = view->convertPoint_fromView(v, window);
    return b - a;
}

} // namespace

CGPoint UIPanGestureRecognizer::centroidInWindow() const
{
    CGPoint sum;
    for (auto& t : m_touches)
        sum = sum + t->locationInWindow();
    // With no touches the last point stands in, which avoids dividing by zero.
    return m_touches.empty() ? m_last : sum * (1.0 / double(m_touches.size()));
}

bool UIPanGestureRecognizer::shouldBegin(CGPoint t) const { return std::hypot(t.x, t.y) >= kHysteresis; }

void UIPanGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    // Read before the base call, after which m_touches includes the new touches.
    bool first = m_touches.empty();
    UIGestureRecognizer::touchesBegan(touches, event);
    if (first && state() == UIGestureRecognizerState::Possible) {
        m_origin = m_last = centroidInWindow();
        m_lastTime = touches.front()->timestamp();
        m_velocity = {};
    }
    // Extra fingers fail the pan only before it begins; one under way carries on.
    if (m_touches.size() > m_maxTouches && state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent&)
{
    if (isFinished() || touches.empty())
        return;
    CGPoint now = centroidInWindow();
    double t = touches.front()->timestamp();
    // Moves with equal timestamps keep the previous velocity instead of dividing by zero. Five
    // points in 0.01 s give 500 points per second.
    if (t > m_lastTime)
        m_velocity = (now - m_last) * (1.0 / (t - m_lastTime));
    m_last = now;
    m_lastTime = t;
    if (state() == UIGestureRecognizerState::Possible) {
        if (m_touches.size() >= m_minTouches && shouldBegin(now - m_origin))
            setState(UIGestureRecognizerState::Began);
    } else {
        setState(UIGestureRecognizerState::Changed);
    }
}

void UIPanGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent& event)
{
    // Called first, so the count below covers only the fingers still down.
    UIGestureRecognizer::touchesEnded(touches, event);
    if (!m_touches.empty() && m_touches.size() >= m_minTouches)
        return;
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const
{
    return vectorInView(m_last - m_origin, view, view ? view->window() : nullptr);
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view)
{
    // Keep the origin so that the current point reads as `translation`.
    CGPoint inWindow = translation;
    if (view && view->window()) {
        const UIView* w = view->window();
        inWindow = view->convertPoint_toView(translation, w) - view->convertPoint_toView({ 0, 0 }, w);
    }
    // With m_last at (120, 40), a translation of zero puts the origin there too, and later moves
    // count from that point.
    m_origin = m_last - inWindow;
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const
{
    return vectorInView(m_velocity, view, view ? view->window() : nullptr);
}

void UIPanGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    m_velocity = {};
}
