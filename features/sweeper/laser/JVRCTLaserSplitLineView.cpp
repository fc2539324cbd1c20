/*
 * Shows a dashed line as a thin rotated view and lets the user move it. The start point, length
 * and angle are the state; relayout derives bounds, centre, rotation and the drawn path from them,
 * so a change to one of the three has to end there. A drag moves only the start, after which the
 * delegate is told. Colour, line width and dashes go straight to the shape layer and need no
 * relayout.
 */
#include "features/sweeper/laser/JVRCTLaserSplitLineView.h"

#include <cmath>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTLaserSplitLineView);

JVRCTLaserSplitLineView::JVRCTLaserSplitLineView(CGPoint start) : m_start(start)
{
    setAccessibilityIdentifier("sweeper_split_line");
    setUserInteractionEnabled(true);
    layer()->addSublayer(m_frameLayer);
    m_frameLayer->setLineDashPattern({ 5, 2 });
    setupConfig();
    auto drag = std::make_shared<UIPanGestureRecognizer>();
    drag->setMaximumNumberOfTouches(1);
    // The handler captures nothing and finds the view through the recognizer, so the view does not
    // end up owning itself.
    drag->addTarget([](UIGestureRecognizer& g) {
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        auto* self = dynamic_cast<JVRCTLaserSplitLineView*>(g.view());
        if (!self || !self->superview())
            return;
        // Measured in the superview, where m_start lies too; the line's own axes turn with its
        // angle.
        CGPoint t = pan.translationInView(self->superview().get());
        // The translation counts from the start of the drag, so it is added to the start point
        // saved here, not to the current one.
        if (pan.state() == UIGestureRecognizerState::Began)
            self->m_dragFrom = self->m_start;
        if (pan.state() == UIGestureRecognizerState::Began || pan.state() == UIGestureRecognizerState::Changed
            || pan.state() == UIGestureRecognizerState::Ended) {
            self->m_start = { self->m_dragFrom.x + t.x, self->m_dragFrom.y + t.y };
            self->relayout();
        }
        // Holds the view while the delegate runs, in case the delegate drops the last other
        // reference.
        auto keep = self->sharedFromThis<UIView>();
        if (pan.state() == UIGestureRecognizerState::Began)
            self->m_delegate.didBeginEditing(*self);
        else if (pan.state() == UIGestureRecognizerState::Changed)
            self->m_delegate.didChangeEditing(*self);
        else if (pan.state() == UIGestureRecognizerState::Ended)
            self->m_delegate.didEndEditing(*self);
    });
    addGestureRecognizer(drag);
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = dynamic_cast<JVRCTLaserSplitLineView*>(g.view()))
            self->m_delegate.didBeginEditing(*self);
    });
    addGestureRecognizer(tap);
    relayout();
}

void JVRCTLaserSplitLineView::setupConfig()
{
    UIColorPtr c = m_lineColor.isNil() ? UIColor::redColor() : JVRCTColorWithHex(m_lineColor);
    m_frameLayer->setFillColor(c);
    m_frameLayer->setStrokeColor(c);
    if (m_lineWidth > 0)
        m_frameLayer->setLineWidth(m_lineWidth / m_zoom);
}

void JVRCTLaserSplitLineView::setWidth(double width)
{
    // Bad lengths become 0, whereas setAngle keeps the old angle when given a bad one.
    m_width = std::isfinite(width) && width > 0 ? width : 0;
    relayout();
}

void JVRCTLaserSplitLineView::setAngle(double radians)
{
    if (std::isfinite(radians))
        m_angle = radians;
    relayout();
}

void JVRCTLaserSplitLineView::setZoomScale(double zoom)
{
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(zoom >= 1))
        return;
    m_zoom = zoom;
    if (m_lineWidth > 0)
        m_frameLayer->setLineWidth(m_lineWidth / zoom);
    // Dividing by the zoom cancels the magnification: at zoom 2 the dashes are 2.5 and 1 long, and
    // a line width of 2 becomes 1.
    m_frameLayer->setLineDashPattern({ 5 / zoom, 2 / zoom });
}

CGPoint JVRCTLaserSplitLineView::endPoint() const
{
    return { m_start.x + m_width * std::cos(m_angle), m_start.y + m_width * std::sin(m_angle) };
}

void JVRCTLaserSplitLineView::relayout()
{
    // The band turns about its start: its middle lies half a length along the line.
    setTransform({});
    setBounds({ 0, 0, m_width, kBand });
    // The view turns about its centre, so the centre is worked out from the fixed start. Start
    // (100, 100), length 80 and a quarter turn give centre (100, 140) and end point (100, 180).
    setCenter({ m_start.x + m_width / 2 * std::cos(m_angle), m_start.y + m_width / 2 * std::sin(m_angle) });
    setTransform(CGAffineTransform::makeRotation(m_angle));
    m_frameLayer->setFrame(bounds());
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ 0, kBand / 2 });
    path->addLineToPoint({ m_width, kBand / 2 });
    m_frameLayer->setPath(path);
}
