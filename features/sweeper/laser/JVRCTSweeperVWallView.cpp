#include "features/sweeper/laser/JVRCTSweeperVWallView.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTSweeperVWallView);

JVRCTSweeperVWallView::JVRCTSweeperVWallView(CGPoint start) : m_start(start), m_end(start)
{
    setAccessibilityIdentifier("sweeper_wall");
    m_line->setStrokeColor(UIColor::colorWithHex(0xE0533D));
    m_line->setFillColor(nullptr);
    m_line->setLineCap(CGLineCap::Round);
    layer()->addSublayer(m_line);
    auto close = JVRCTMakeSweeperHandle("×", "sweeper_wall_close");
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([](UIGestureRecognizer& g) {
        auto* self = dynamic_cast<JVRCTSweeperVWallView*>(g.view() ? g.view()->superview().get() : nullptr);
        if (!self)
            return;
        auto keep = self->template sharedFromThis<JVRCTSweeperVWallView>();
        self->removeFromSuperview();
        if (self->didClose)
            self->didClose(*self);
    });
    close->addGestureRecognizer(tap);
    m_close = close;
    addSubview(m_close);
    relayout();
}

void JVRCTSweeperVWallView::setEndPoint(CGPoint end)
{
    m_end = end;
    relayout();
}

double JVRCTSweeperVWallView::length() const { return jvrct_CGPointGetDistance(m_start, m_end); }

double JVRCTSweeperVWallView::angle() const { return jvrct_CGPointGetAngle(m_start, m_end); }

void JVRCTSweeperVWallView::setZoomScale(double zoom)
{
    m_zoom = zoom > 0 ? zoom : 1;
    relayout();
}

void JVRCTSweeperVWallView::setColor(const UIColorPtr& color)
{
    if (color)
        m_line->setStrokeColor(color);
}

void JVRCTSweeperVWallView::relayout()
{
    // The frame is the line's box with room for the handle; the line is
    // drawn in the view's own space.
    double pad = kHandle / m_zoom;
    CGRect box { std::min(m_start.x, m_end.x) - pad, std::min(m_start.y, m_end.y) - pad,
        std::abs(m_end.x - m_start.x) + 2 * pad, std::abs(m_end.y - m_start.y) + 2 * pad };
    setFrame(box);
    m_line->setFrame(bounds());
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ m_start.x - box.origin.x, m_start.y - box.origin.y });
    path->addLineToPoint({ m_end.x - box.origin.x, m_end.y - box.origin.y });
    m_line->setPath(path);
    m_line->setLineWidth(3 / m_zoom);
    m_close->setTransform(CGAffineTransform::makeScale(1 / m_zoom, 1 / m_zoom));
    m_close->setCenter({ m_end.x - box.origin.x, m_end.y - box.origin.y });
}

void JVRCTSweeperVWallView::setViewUserEnabled(bool on)
{
    setUserInteractionEnabled(on);
    m_close->setHidden(!on);
}

bool JVRCTSweeperVWallView::pointInside(CGPoint point, const UIEvent*) const
{
    return !m_close->isHidden() && m_close->frame().contains(point);
}
