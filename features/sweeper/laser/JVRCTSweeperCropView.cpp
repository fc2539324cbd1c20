#include "features/sweeper/laser/JVRCTSweeperCropView.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTSweeperCropView);

JVRCTSweeperCropView::JVRCTSweeperCropView(const CGRect& frame, std::uint64_t type)
    : UIView(frame)
    , m_type(type)
    , m_rotate(JVRCTMakeSweeperHandle("⟳", "sweeper_zone_rotate"))
    , m_close(JVRCTMakeSweeperHandle("×", "sweeper_zone_close"))
    , m_resize(JVRCTMakeSweeperHandle("⤡", "sweeper_zone_resize"))
{
    setAccessibilityIdentifier("sweeper_zone");
    setColor(UIColor::colorWithHex(0xE0533D));
    addSubview(m_close);
    addSubview(m_resize);
    auto drag = std::make_shared<UIPanGestureRecognizer>();
    drag->setMaximumNumberOfTouches(1);
    drag->addTarget([](UIGestureRecognizer& g) {
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view());
        if (!self || !self->superview())
            return;
        if (pan.state() == UIGestureRecognizerState::Began || pan.state() == UIGestureRecognizerState::Changed) {
            self->move(pan.translationInView(self->superview().get()));
            pan.setTranslation({}, self->superview().get());
        } else if (pan.state() == UIGestureRecognizerState::Ended && self->didEndEditing) {
            self->didEndEditing(*self);
        }
    });
    addGestureRecognizer(drag);
    auto stretch = std::make_shared<UIPanGestureRecognizer>();
    stretch->setMaximumNumberOfTouches(1);
    stretch->addTarget([](UIGestureRecognizer& g) {
        auto& pan = static_cast<UIPanGestureRecognizer&>(g);
        auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view() ? g.view()->superview().get() : nullptr);
        if (!self || !self->superview())
            return;
        if (pan.state() == UIGestureRecognizerState::Began || pan.state() == UIGestureRecognizerState::Changed) {
            self->resize(pan.translationInView(self->superview().get()));
            pan.setTranslation({}, self->superview().get());
        } else if (pan.state() == UIGestureRecognizerState::Ended && self->didEndEditing) {
            self->didEndEditing(*self);
        }
    });
    m_resize->addGestureRecognizer(stretch);
    auto close = std::make_shared<UITapGestureRecognizer>();
    close->addTarget([](UIGestureRecognizer& g) {
        auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view() ? g.view()->superview().get() : nullptr);
        if (!self)
            return;
        auto keep = self->template sharedFromThis<JVRCTSweeperCropView>();
        self->removeFromSuperview();
        if (self->didClose)
            self->didClose(*self);
    });
    m_close->addGestureRecognizer(close);
    auto turn = std::make_shared<UIPanGestureRecognizer>();
    turn->setMaximumNumberOfTouches(1);
    turn->addTarget([](UIGestureRecognizer& g) {
        auto* self = dynamic_cast<JVRCTSweeperCropView*>(g.view() ? g.view()->superview().get() : nullptr);
        if (!self || !self->superview())
            return;
        CGPoint finger = g.locationInView(self->superview().get());
        if (g.state() == UIGestureRecognizerState::Began) {
            // From where the finger came down, not where the pan was recognised.
            CGPoint moved = static_cast<UIPanGestureRecognizer&>(g).translationInView(self->superview().get());
            self->m_turnFrom = { finger.x - moved.x, finger.y - moved.y };
            self->m_turnStart = self->angle();
        } else if (g.state() == UIGestureRecognizerState::Changed) {
            self->setAngle(turnedAngle(self->center(), self->m_turnFrom, finger, self->m_turnStart));
        } else if (g.state() == UIGestureRecognizerState::Ended && self->didEndEditing) {
            self->didEndEditing(*self);
        }
    });
    m_rotate->addGestureRecognizer(turn);
    m_rotate->setHidden(true);
    addSubview(m_rotate);
}

double JVRCTSweeperCropView::angle() const
{
    CGAffineTransform t = transform();
    return std::atan2(t.b, t.a);
}

void JVRCTSweeperCropView::setAngle(double radians)
{
    if (std::isfinite(radians))
        setTransform(CGAffineTransform::makeRotation(radians));
}

void JVRCTSweeperCropView::setRotateEnabled(bool on)
{
    m_rotate->setHidden(!on);
    m_rotate->setUserInteractionEnabled(on);
}

double JVRCTSweeperCropView::turnedAngle(CGPoint center, CGPoint start, CGPoint finger, double startAngle)
{
    double from = std::atan2(start.y - center.y, start.x - center.x);
    double to = std::atan2(finger.y - center.y, finger.x - center.x);
    return startAngle + (double(float(to)) - from);
}

void JVRCTSweeperCropView::setColor(UIColorPtr color)
{
    if (!color)
        return;
    setBackgroundColor(color->colorWithAlphaComponent(0.25));
    layer()->setBorderColor(color);
    layer()->setBorderWidth(1.5 / m_zoom);
}

std::vector<CGPoint> JVRCTSweeperCropView::corners() const
{
    CGSize s = bounds().size;
    CGPoint c = center();
    double a = angle(), cs = std::cos(a), sn = std::sin(a);
    auto at = [&](double x, double y) { return CGPoint { c.x + x * cs - y * sn, c.y + x * sn + y * cs }; };
    double w = s.width / 2, h = s.height / 2;
    return { at(-w, -h), at(w, -h), at(w, h), at(-w, h) };
}

void JVRCTSweeperCropView::setZoomScale(double zoom)
{
    m_zoom = zoom > 0 ? zoom : 1;
    layer()->setBorderWidth(1.5 / m_zoom);
    setNeedsLayout();
    layoutIfNeeded();
}

void JVRCTSweeperCropView::layoutSubviews()
{
    UIView::layoutSubviews();
    CGAffineTransform counter = CGAffineTransform::makeScale(1 / m_zoom, 1 / m_zoom);
    CGSize size = bounds().size;
    m_close->setTransform(counter);
    m_close->setCenter({ size.width, 0 });
    m_rotate->setTransform(counter);
    m_rotate->setCenter({ 0, 0 });
    m_resize->setTransform(counter);
    m_resize->setCenter({ size.width, size.height });
}

void JVRCTSweeperCropView::move(CGPoint by)
{
    CGPoint c = center();
    setCenter({ c.x + by.x, c.y + by.y });
}

void JVRCTSweeperCropView::resize(CGPoint by)
{
    // The finger's step in the zone's own turned axes; the top-left corner stays.
    double a = angle(), cs = std::cos(a), sn = std::sin(a);
    CGPoint local { by.x * cs + by.y * sn, -by.x * sn + by.y * cs };
    CGPoint topLeft = corners()[0];
    double side = kMinimumSide / m_zoom;
    CGSize s = bounds().size;
    s.width = std::max(side, s.width + local.x);
    s.height = std::max(side, s.height + local.y);
    setBounds({ 0, 0, s.width, s.height });
    double w = s.width / 2, h = s.height / 2;
    setCenter({ topLeft.x + w * cs - h * sn, topLeft.y + w * sn + h * cs });
    setNeedsLayout();
    layoutIfNeeded();
}

bool JVRCTSweeperCropView::pointInside(CGPoint point, const UIEvent*) const
{
    double r = kHandle / 2 / m_zoom;
    CGRect b = bounds();
    return point.x >= -r && point.y >= -r && point.x <= b.size.width + r && point.y <= b.size.height + r;
}
