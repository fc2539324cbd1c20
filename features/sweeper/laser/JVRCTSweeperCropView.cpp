#include "features/sweeper/laser/JVRCTSweeperCropView.h"

#include <algorithm>

#include "features/sweeper/laser/JVRCTSweeperHandle.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITapGestureRecognizer.h"

JV_REGISTER_CLASS(JVRCTSweeperCropView);

JVRCTSweeperCropView::JVRCTSweeperCropView(const CGRect& frame, std::uint64_t type)
    : UIView(frame), m_type(type), m_close(JVRCTMakeSweeperHandle("×", "sweeper_zone_close")), m_resize(JVRCTMakeSweeperHandle("⤡", "sweeper_zone_resize"))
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
    CGRect f = frame();
    return { { f.origin.x, f.origin.y }, { f.origin.x + f.size.width, f.origin.y },
        { f.origin.x + f.size.width, f.origin.y + f.size.height }, { f.origin.x, f.origin.y + f.size.height } };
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
    m_close->setCenter({ 0, 0 });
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
    CGRect f = frame();
    double side = kMinimumSide / m_zoom;
    f.size.width = std::max(side, f.size.width + by.x);
    f.size.height = std::max(side, f.size.height + by.y);
    setFrame(f);
    setNeedsLayout();
    layoutIfNeeded();
}

bool JVRCTSweeperCropView::pointInside(CGPoint point, const UIEvent*) const
{
    double r = kHandle / 2 / m_zoom;
    CGRect b = bounds();
    return point.x >= -r && point.y >= -r && point.x <= b.size.width + r && point.y <= b.size.height + r;
}
