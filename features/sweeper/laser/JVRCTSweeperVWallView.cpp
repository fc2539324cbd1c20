/*
 * Shows and edits one wall as a flat view turned about its start: the centre is the start point,
 * the bounds' width is the length and the transform is the angle. Gestures and setters change that
 * geometry, refreshHandleView redraws the line and read-out from it, and refresh undoes turn and
 * zoom on the handles and label. m_info is the record: setAreaInfo applies it to the view, and
 * storageWallInfo writes the geometry back when a drag ends, before the delegate hears of it.
 */
#include "features/sweeper/laser/JVRCTSweeperVWallView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/sweeper/laser/JVRCTSweeperFactorLabel.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTSweeperVWallView);

namespace {

// Screen points; setZoomScale divides them by the zoom so the dashes look the same at any scale.
constexpr double kDashOn = 5, kDashOff = 2;
// Screen points of the light edge on each side of the line.
constexpr double kCasing = 1;
// Least size of the read-out; longer text widens it.
constexpr CGSize kWallFactorBox { 50, 12 };
constexpr double kWallFactorGap = 3;

// Finds the wall from the recognizer's own view, or from that view's parent when the gesture sits
// on a handle. The targets therefore capture nothing and can't keep the wall alive. Gives null
// when the view is missing or is not a wall, so callers check.
JVRCTSweeperVWallView* wallOf(UIGestureRecognizer& g, bool onHandle)
{
    UIView* view = g.view();
    if (view && onHandle)
        view = view->superview().get();
    return dynamic_cast<JVRCTSweeperVWallView*>(view);
}

} // namespace

JVRCTSweeperVWallView::JVRCTSweeperVWallView(CGPoint start)
    : m_close(JVRCTMakeSweeperHandle("jv_panel_sweeper_laser_close", "sweeper_wall_close", "Remove wall", kScopeSize))
    , m_rotate(JVRCTMakeSweeperHandle("jv_panel_sweeper_laser_resize", "sweeper_wall_rotate", "Stretch wall", kScopeSize))
{
    setAccessibilityIdentifier("sweeper_wall");
    setUserInteractionEnabled(true);
    m_info.type = JVRCTSweeperAreaInfo::VirtualWall;
    m_line->setStrokeColor(UIColor::colorWithHex(0xE0533D));
    m_line->setFillColor(nullptr);
    m_line->setLineCap(CGLineCap::Round);
    m_line->setLineWidth(m_lineWidth);
    m_line->setLineDashPattern({ kDashOn, kDashOff });
    // A light edge under the line: a red line is about as bright as the
    // map's slate walls and would vanish along one.
    m_casing->setStrokeColor(UIColor::colorWithHex(0xFFFFFF));
    m_casing->setFillColor(nullptr);
    m_casing->setLineCap(CGLineCap::Round);
    m_casing->setLineWidth(m_lineWidth + 2 * kCasing);
    // The casing goes in first so that it lies beneath the line; it is wider by kCasing on each
    // side.
    layer()->addSublayer(m_casing);
    layer()->addSublayer(m_line);
    // The start is the anchor: moving sets it, turning spins about it.
    layer()->setAnchorPoint({ 0, 0.5 });
    // No length yet: the wall is a point at `start` until setEndPoint, setLength or setAreaInfo
    // gives it one.
    setBounds({ 0, 0, 0, kHeight });
    setCenter(start);

    auto drag = std::make_shared<UIPanGestureRecognizer>();
    drag->setMaximumNumberOfTouches(1);
    drag->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = wallOf(g, false))
            self->didPanView(static_cast<UIPanGestureRecognizer&>(g));
    });
    auto pick = std::make_shared<UITapGestureRecognizer>();
    pick->addTarget([](UIGestureRecognizer& g) {
        auto* self = wallOf(g, false);
        if (self)
            self->m_delegate.didBeginEditing(*self);
    });
    addGestureRecognizer(drag);
    addGestureRecognizer(pick);
    // Kept so that setViewUserEnabled can switch the body's drag and tap on and off together.
    m_bodyGestures = { drag, pick };

    auto close = std::make_shared<UITapGestureRecognizer>();
    close->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = wallOf(g, true))
            self->closeTapHandle();
    });
    m_close->addGestureRecognizer(close);
    addSubview(m_close);

    auto turn = std::make_shared<UIPanGestureRecognizer>();
    turn->setMaximumNumberOfTouches(1);
    turn->addTarget([](UIGestureRecognizer& g) {
        if (auto* self = wallOf(g, true))
            self->rotatePanHandle(static_cast<UIPanGestureRecognizer&>(g));
    });
    m_rotate->addGestureRecognizer(turn);
    addSubview(m_rotate);
    refreshHandleView();
    refresh();
}

CGPoint JVRCTSweeperVWallView::startPoint() const
{
    return center();
}

CGPoint JVRCTSweeperVWallView::endPoint() const
{
    CGPoint c = center();
    double w = bounds().size.width;
    // For a pure rotation a and b are the cosine and sine of the angle. A wall from (10, 20) of
    // length 5, turned a quarter, ends at (10, 25).
    return { c.x + w * transform().a, c.y + w * transform().b };
}

void JVRCTSweeperVWallView::setEndPoint(CGPoint end)
{
    CGPoint start = startPoint();
    double d = jvrct_CGPointGetDistance(start, end);
    if (!std::isfinite(d))
        return;
    // With both points equal there is no direction, and atan2(0, 0) would lay the wall flat, so
    // the old angle stays. An end 3 across and 4 down from the start gives length 5.
    if (d > 0)
        setAngle(std::atan2(end.y - start.y, end.x - start.x));
    setLength(d);
}

void JVRCTSweeperVWallView::setLength(double length)
{
    if (!std::isfinite(length) || length < 0)
        return;
    // Growing the bounds leaves the start in place, because the anchor is the left end.
    setBounds({ 0, 0, length, kHeight });
    refreshHandleView();
}

void JVRCTSweeperVWallView::setAngle(double radians)
{
    if (!std::isfinite(radians))
        return;
    m_angle = radians;
    setTransform(CGAffineTransform::makeRotation(radians));
    refreshHandleView();
    refresh();
}

// Takes over colour, line width, read-out, angle and length from the record. The origin is not
// applied: the start stays where the constructor, a drag or setCenter put it.
void JVRCTSweeperVWallView::setAreaInfo(const JVRCTSweeperAreaInfo& info)
{
    m_info = info;
    updateWallInfo();
}

void JVRCTSweeperVWallView::updateWallInfo()
{
    if (auto colour = m_info.lineColor())
        setColor(colour);
    if (m_info.line && m_info.line->lineWidth > 0) {
        m_lineWidth = m_info.line->lineWidth;
        // m_lineWidth stays in screen points and is divided only when drawn: a width of 2 at zoom
        // 4 gives a line of 0.5 and a casing of 1.
        m_line->setLineWidth(m_lineWidth / m_zoom);
        m_casing->setLineWidth((m_lineWidth + 2 * kCasing) / m_zoom);
    }
    setFactor(m_info.factor);
    setAngle(m_info.angle);
    setLength(m_info.width);
}

void JVRCTSweeperVWallView::storageWallInfo()
{
    // The start, not the turned band's box, so the record places the wall again.
    m_info.origin = startPoint();
    m_info.width = bounds().size.width;
    m_info.angle = jvrct_CGAffineTransformGetAngle(transform());
}

void JVRCTSweeperVWallView::setColor(const UIColorPtr& color)
{
    if (!color)
        return;
    m_line->setStrokeColor(color);
    m_line->setFillColor(color);
}

std::string JVRCTSweeperVWallView::factorText(double length, float factor)
{
    char text[32];
    // Map length times metres per point: 40 points at 0.05 read "2.0m".
    std::snprintf(text, sizeof text, "%.1fm", double(float(length) * factor));
    return text;
}

void JVRCTSweeperVWallView::setFactor(const std::optional<JVRCTSweeperAreaFactor>& factor)
{
    // updateWallInfo passes m_info.factor itself, so this may be a self-assignment, which leaves
    // the value as it was.
    m_info.factor = factor;
    if (!factor) {
        if (m_factorLabel)
            m_factorLabel->removeFromSuperview();
        m_factorLabel.reset();
        return;
    }
    if (!m_factorLabel) {
        m_factorLabel = std::make_shared<UILabel>();
        m_factorLabel->setTextAlignment(NSTextAlignment::Center);
        m_factorLabel->setUserInteractionEnabled(false);
        m_factorLabel->setAccessibilityIdentifier("sweeper_wall_size");
        // A read-out made while the wall is not editable starts hidden, matching what
        // setViewUserEnabled does to an existing one.
        m_factorLabel->setHidden(!isUserInteractionEnabled());
        addSubview(m_factorLabel);
    }
    m_factor = factor->factor;
    JVRCTStyleFactorLabel(*m_factorLabel, *factor, kWallFactorBox);
    refreshHandleView();
    // A new label has no counter transform yet; without this it would turn and scale with the
    // wall.
    refresh();
}

void JVRCTSweeperVWallView::setZoomScale(double zoom)
{
    // Written as a negated comparison so that NaN is refused too; infinity would pass it and needs
    // its own test. Zooms below 1 leave the last value standing.
    if (!(zoom >= 1) || !std::isfinite(zoom))
        return;
    m_zoom = zoom;
    m_line->setLineWidth(m_lineWidth / zoom);
    m_line->setLineDashPattern({ kDashOn / zoom, kDashOff / zoom });
    m_casing->setLineWidth((m_lineWidth + 2 * kCasing) / zoom);
    refresh();
}

// Switches the whole wall between editable and passive. Switching off goes through
// hideEditingHandles and so tells the delegate; switching on tells it nothing, which is why
// showEditingHandles does so itself.
void JVRCTSweeperVWallView::setViewUserEnabled(bool on)
{
    setUserInteractionEnabled(on);
    for (const auto& g : m_bodyGestures)
        g->setEnabled(on);
    if (m_factorLabel)
        m_factorLabel->setHidden(!on);
    if (on)
        setHandlesEnabled(true);
    else
        hideEditingHandles();
}

void JVRCTSweeperVWallView::showEditingHandles()
{
    setViewUserEnabled(true);
    refreshHandleView();
    refresh();
    m_delegate.didShowEditingHandles(*this);
}

// Hides only the handles: the body's gestures and the read-out keep their state, so an enabled
// wall can still be dragged.
void JVRCTSweeperVWallView::hideEditingHandles()
{
    setHandlesEnabled(false);
    refreshHandleView();
    refresh();
    m_delegate.didHideEditingHandles(*this);
}

void JVRCTSweeperVWallView::setHandlesEnabled(bool on)
{
    for (const auto& handle : { m_close, m_rotate }) {
        handle->setHidden(!on);
        handle->setUserInteractionEnabled(on);
    }
}

double JVRCTSweeperVWallView::screenScale() const
{
    // The superview is the zooming content: its scale is the map's zoom.
    if (auto parent = superview()) {
        CGSize k = jvrct_CGAffineTransformGetScale(parent->transform());
        if (k.width > 0 && std::isfinite(k.width))
            return k.width;
    }
    // Used while the wall has no superview, or one without a usable scale.
    return m_zoom;
}

void JVRCTSweeperVWallView::refresh()
{
    // Upright and at their screen size whatever the wall's turn and the
    // zoom: a turned close mark would read as a plus.
    double s = screenScale();
    // A wall turned by 90 degrees at zoom 2 gives its handles a turn of -90 degrees and a scale of
    // 0.5, so on screen they are upright and full size.
    CGAffineTransform counter = CGAffineTransform::makeRotation(-m_angle).concat(CGAffineTransform::makeScale(1 / s, 1 / s));
    m_close->setTransform(counter);
    m_rotate->setTransform(counter);
    if (m_factorLabel)
        m_factorLabel->setTransform(counter);
    // The gap past the ends depends on the zoom, so the handles move whenever the scale may have
    // changed.
    placeHandles();
}

void JVRCTSweeperVWallView::placeHandles()
{
    // Just past the wall's ends, so however short the wall its whole line
    // shows between them.
    double h = bounds().size.height, past = kScopeSize / 2 / screenScale();
    m_close->setCenter({ -past, h / 2 });
    m_rotate->setCenter({ bounds().size.width + past, h / 2 });
}

// Has to follow each change of length: it redraws line and casing along the middle of the band,
// moves the handles and rewrites the read-out.
void JVRCTSweeperVWallView::refreshHandleView()
{
    double w = bounds().size.width, h = bounds().size.height;
    placeHandles();
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ 0, h / 2 });
    path->addLineToPoint({ w, h / 2 });
    m_line->setFrame(bounds());
    m_line->setPath(path);
    m_casing->setFrame(bounds());
    m_casing->setPath(path);
    if (m_factorLabel) {
        m_factorLabel->setText(factorText(m_line->frame().size.width, m_factor));
        // The text is set first because the box is measured from it; the centre below then uses
        // the fitted height.
        JVRCTFitFactorLabel(*m_factorLabel, kWallFactorBox);
        // Centred over the wall's middle, above the band: with a height of 12 and a gap of 3 the
        // centre lies at -9.
        m_factorLabel->setCenter({ w / 2, -kWallFactorGap - m_factorLabel->bounds().size.height / 2 });
    }
}

// Adds the turn about `c` from one finger position to the next. From (10, 0) to (0, 10) about the
// origin, a is a quarter turn and b is 0, so the angle grows by 90 degrees, clockwise on screen.
// Crossing straight above the centre shifts the result by a full turn, which draws the same.
double JVRCTSweeperVWallView::turnedAngle(CGPoint c, CGPoint from, CGPoint to, double startAngle)
{
    // x first: angles from the y axis, so the difference runs the screen's way round.
    double a = std::atan2(from.x - c.x, from.y - c.y);
    double b = std::atan2(to.x - c.x, to.y - c.y);
    return startAngle + a - b;
}

void JVRCTSweeperVWallView::didPanView(UIPanGestureRecognizer& pan)
{
    auto parent = superview();
    if (!parent)
        return;
    // Measured in the parent, as the wall's own axes are turned. The translation is never reset
    // here, so it is the whole way from the centre saved at the start.
    CGPoint t = pan.translationInView(parent.get());
    switch (pan.state()) {
    case UIGestureRecognizerState::Began:
        m_initialPoint = center();
        m_delegate.didBeginEditing(*this);
        break;
    case UIGestureRecognizerState::Changed:
        setCenter({ m_initialPoint.x + t.x, m_initialPoint.y + t.y });
        refreshHandleView();
        m_delegate.didChangeEditing(*this);
        break;
    case UIGestureRecognizerState::Ended:
        setCenter({ m_initialPoint.x + t.x, m_initialPoint.y + t.y });
        refreshHandleView();
        // Stored before the delegate is told, so m_info already holds the new place when
        // didEndEditing runs.
        storageWallInfo();
        m_delegate.didEndEditing(*this);
        break;
    default: break;
    }
}

void JVRCTSweeperVWallView::rotatePanHandle(UIPanGestureRecognizer& pan)
{
    auto parent = superview();
    if (!parent)
        return;
    switch (pan.state()) {
    case UIGestureRecognizerState::Began:
        // Starting from the wall's end and not from the finger makes the line aim at the finger
        // from the first change on.
        m_initialPoint = endPoint();
        m_initialAngle = m_angle;
        m_delegate.didBeginEditing(*this);
        break;
    case UIGestureRecognizerState::Changed: {
        // In the wall's own axes x runs along the line, so it is the stretch. It is read before
        // setAngle turns those axes.
        CGPoint t = pan.translationInView(this);
        CGPoint finger = pan.locationInView(parent.get());
        // At least 1 point long, so pulling the handle past the start can't give a negative width.
        setBounds({ 0, 0, std::max(bounds().size.width + t.x, 1.0), kHeight });
        m_initialAngle = turnedAngle(center(), m_initialPoint, finger, m_initialAngle);
        m_initialPoint = finger;
        setAngle(m_initialAngle);
        refreshHandleView();
        m_delegate.didChangeEditing(*this);
        break;
    }
    case UIGestureRecognizerState::Ended:
        refreshHandleView();
        storageWallInfo();
        m_delegate.didEndEditing(*this);
        break;
    default: break;
    }
    // Each change carries only the movement since the last one.
    pan.setTranslation({}, this);
}

void JVRCTSweeperVWallView::closeTapHandle()
{
    // The superview may hold the last reference; this one keeps the wall alive until the delegate
    // call returns.
    auto keep = sharedFromThis<JVRCTSweeperVWallView>();
    removeFromSuperview();
    m_delegate.didClose(*this);
}

// The handles sit outside the wall's bounds, where the normal hit test finds nothing, so they are
// tried separately. m_rotate comes first and wins a point that both cover. Hidden or disabled
// handles are passed over.
std::shared_ptr<UIView> JVRCTSweeperVWallView::hitTest(CGPoint point, const UIEvent* event)
{
    if (auto hit = UIView::hitTest(point, event))
        return hit;
    if (isHidden() || !isUserInteractionEnabled())
        return nullptr;
    for (const auto& handle : { m_rotate, m_close })
        if (handle->isUserInteractionEnabled() && !handle->isHidden()) {
            CGPoint local = handle->convertPoint_fromView(point, this);
            if (handle->pointInside(local, event))
                return handle;
        }
    return nullptr;
}
