#include "platform/uikit/controls/UISwitch.h"

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UISwitch);

UISwitch::UISwitch() : UIControl(CGRectMake(0, 0, 51, 31)) { setOpaque(false); }

UISwitch::UISwitch(const CGRect& frame) : UISwitch()
{
    // The platform keeps its own size and takes only the origin.
    setFrame(CGRect { frame.origin, { 51, 31 } });
}

void UISwitch::setOn(bool on, bool animated)
{
    (void)animated;
    m_on = on;
    setNeedsDisplay();
}

void UISwitch::endTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    if (!isInsideForTracking(touch.locationInView(this)))
        return;
    m_on = !m_on;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    double r = b.size.height / 2;
    ctx->beginPath();
    ctx->addRoundedRect(b, r, r, r, r);
    auto back = backgroundColor();
    if (m_on || !back || back->alpha() == 0) {
        ctx->setFillColor(m_on ? m_onTint : UIColor::colorWithWhite(0.9));
        ctx->fillPath();
    } else {
        // Off with a background of its own: that colour is the track
        // (a dark page's switch), edged in the tint colour.
        ctx->setStrokeColor(tintColor());
        ctx->setLineWidth(1.5);
        ctx->strokePath();
    }
    double knob = b.size.height - 4;
    double x = m_on ? b.maxX() - knob - 2 : b.minX() + 2;
    ctx->setFillColor(isEnabled() ? m_thumbTint : UIColor::colorWithWhite(0.95));
    ctx->fillEllipseInRect(CGRect::make(x, b.minY() + 2, knob, knob));
}
