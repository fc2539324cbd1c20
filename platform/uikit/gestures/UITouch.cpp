/*
 * Keeps a touch's current and previous positions in window coordinates and converts them to a
 * view's only when asked.
 */
#include "platform/uikit/gestures/UITouch.h"

#include "platform/uikit/view/UIWindow.h"

JV_REGISTER_CLASS(UITouch);

CGPoint UITouch::locationInView(const UIView* view) const
{
    auto window = m_window.lock();
    if (!view || !window)
        return m_location;
    return view->convertPoint_fromView(m_location, window.get());
}

CGPoint UITouch::previousLocationInView(const UIView* view) const
{
    auto window = m_window.lock();
    if (!view || !window)
        return m_previous;
    return view->convertPoint_fromView(m_previous, window.get());
}

void UITouch::update(UITouchPhase phase, CGPoint windowLocation, double timestamp)
{
    // Uses m_phase and m_location before they are overwritten. A touch's first Began has no
    // earlier position, so both points are set equal.
    m_previous = m_phase == UITouchPhase::Began && phase == UITouchPhase::Began ? windowLocation : m_location;
    m_location = windowLocation;
    m_phase = phase;
    m_timestamp = timestamp;
}
