#include "features/camera/cloud/views/JVPlaybackVideoZoom.h"

#include <cmath>

#include <algorithm>

#include "uikit/core/JVUIKitFunctions.h"

double JVPlaybackVideoZoom::placeAxis(double area, double content, double& pan)
{
    double centred = (area - content) * 0.5;
    if (content <= area) {
        pan = 0;
        return centred;
    }
    pan = std::clamp(pan, area - content - centred, -centred);
    return centred + pan;
}

std::shared_ptr<JVPlaybackVideoZoom> JVPlaybackVideoZoom::attach(UIView& area, std::function<void()> moved)
{
    auto zoom = std::make_shared<JVPlaybackVideoZoom>();
    zoom->m_area = area.weakFromThis<UIView>();
    zoom->m_moved = std::move(moved);
    zoom->m_view = std::make_shared<JVCameraVideoGestureView>(area.bounds());
    zoom->m_view->setBackgroundColor(UIColor::blackColor());
    zoom->m_view->setDelegate(zoom);
    area.addSubview(zoom->m_view);
    zoom->m_portraitScale = fitScale(JV_ScreenWidth());
    return zoom;
}

CGSize JVPlaybackVideoZoom::portraitHost(double w)
{
    double h = w * 9 / 16 + 44 + 46;
    return { h * 16 / 9, h };
}

double JVPlaybackVideoZoom::fitScale(double w)
{
    return (w * 9 / 16) / portraitHost(w).height;
}

CGSize JVPlaybackVideoZoom::host() const
{
    if (m_portrait)
        return portraitHost(JV_ScreenWidth());
    auto area = m_area.lock();
    return area ? area->bounds().size : CGSize {};
}

double JVPlaybackVideoZoom::minimum() const
{
    return m_portrait ? fitScale(JV_ScreenWidth()) : 1.0;
}

void JVPlaybackVideoZoom::layout(bool portrait)
{
    if (!portrait && m_portrait) {
        m_landscapeScale = 1;
        m_landscapePan = {};
    }
    m_portrait = portrait;
    place();
}

void JVPlaybackVideoZoom::zoomToFit()
{
    double& scale = m_portrait ? m_portraitScale : m_landscapeScale;
    CGPoint& pan = m_portrait ? m_portraitPan : m_landscapePan;
    if (std::abs(scale - minimum()) < 1e-9 && pan.x == 0 && pan.y == 0)
        return;
    scale = minimum();
    pan = {};
    std::weak_ptr<JVPlaybackVideoZoom> weak = weak_from_this();
    UIView::animateWithDuration_animations(0.3, [weak] {
        if (auto self = weak.lock())
            self->place();
    });
}

void JVPlaybackVideoZoom::place()
{
    auto area = m_area.lock();
    if (!area)
        return;
    CGSize size = area->bounds().size;
    CGSize base = host();
    double& scale = m_portrait ? m_portraitScale : m_landscapeScale;
    CGPoint& pan = m_portrait ? m_portraitPan : m_landscapePan;
    scale = std::clamp(scale, minimum(), kMaxZoom);
    double w = base.width * scale, h = base.height * scale;
    double x = placeAxis(size.width, w, pan.x);
    double y = placeAxis(size.height, h, pan.y);
    m_view->setFrame({ x, y, w, h });
    if (m_moved)
        m_moved();
}

void JVPlaybackVideoZoom::gestureView_didRecognizedPinchGesture_scaled_centerPoint(JVCameraVideoGestureView&,
    UIGestureRecognizer& pinch, double scaled, CGPoint)
{
    double& scale = m_portrait ? m_portraitScale : m_landscapeScale;
    if (pinch.state() == UIGestureRecognizerState::Began) {
        m_pinchBase = scale;
        m_pinchTotal = 1;
    }
    // Each report is the change since the one before.
    m_pinchTotal = std::max(0.0, m_pinchTotal + scaled - 1);
    scale = std::clamp(m_pinchBase * m_pinchTotal, minimum(), kMaxZoom);
    place();
}

void JVPlaybackVideoZoom::gestureView_didRecognizedPanGesture_offset(JVCameraVideoGestureView&, UIGestureRecognizer&,
    CGPoint offset)
{
    CGPoint& pan = m_portrait ? m_portraitPan : m_landscapePan;
    pan.x += offset.x;
    pan.y += offset.y;
    place();
}

void JVPlaybackVideoZoom::gestureView_didRecognizedDoubleTapGesture(JVCameraVideoGestureView& view, UIGestureRecognizer& tap)
{
    auto area = m_area.lock();
    if (!area)
        return;
    double& scale = m_portrait ? m_portraitScale : m_landscapeScale;
    CGPoint& pan = m_portrait ? m_portraitPan : m_landscapePan;
    double low = minimum(), high = m_portrait ? 1.0 : kMaxZoom;
    if (scale > low + 1e-9) {
        scale = low;
        pan = {};
        place();
        return;
    }
    // The tapped point comes to the area's centre at the new scale.
    CGPoint p = tap.locationInView(&view);
    double grown = high / scale;
    CGSize size = area->bounds().size;
    CGSize base = host();
    double w = base.width * high, h = base.height * high;
    pan.x = size.width * 0.5 - p.x * grown - (size.width - w) * 0.5;
    pan.y = size.height * 0.5 - p.y * grown - (size.height - h) * 0.5;
    scale = high;
    place();
}

void JVPlaybackVideoZoom::gestureView_didRecognizedTapGesture(JVCameraVideoGestureView&, UIGestureRecognizer&)
{
    if (m_onTap)
        m_onTap();
}
