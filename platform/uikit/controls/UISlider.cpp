/*
 * Maps between a value and a thumb position, in both directions, and turns touches into value
 * changes. Each tracking step goes through track(), which reads the value under the finger, stores
 * it and decides whether to send ValueChanged. Setters in code clamp and redraw but send no event.
 */
#include "platform/uikit/controls/UISlider.h"

#include <algorithm>

#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UISlider);

UISlider::UISlider() { setOpaque(false); }
UISlider::UISlider(const CGRect& frame) : UISlider() { setFrame(frame); }

void UISlider::setValue(float v, bool)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // doesn't allow.
    m_value = std::clamp(v, m_min, std::max(m_min, m_max));
    setNeedsDisplay();
}

void UISlider::setMinimumValue(float v)
{
    m_min = v;
    // The limit just set wins and drags the other along: with a range of 0 to 1, a minimum of 2
    // makes both limits 2, and the value is then clamped to 2.
    if (m_max < m_min)
        m_max = m_min;
    setValue(m_value);
}

void UISlider::setMaximumValue(float v)
{
    m_max = v;
    if (m_min > m_max)
        m_min = m_max;
    setValue(m_value);
}

CGRect UISlider::thumbRect() const
{
    CGRect b = bounds();
    double span = std::max(0.0, b.size.width - kThumb);
    // An empty range would divide by zero, so the thumb rests at the left end.
    double t = m_max > m_min ? double(m_value - m_min) / double(m_max - m_min) : 0;
    return CGRect::make(b.minX() + span * t, b.midY() - kThumb / 2, kThumb, kThumb);
}

float UISlider::valueAt(CGPoint p) const
{
    CGRect b = bounds();
    double span = std::max(1e-9, b.size.width - kThumb);
    // The inverse of thumbRect(), measured to the thumb's centre. At width 228 the span is 200, so
    // a touch at x 114 gives (114 - 14) / 200 = 0.5.
    double t = std::clamp((p.x - b.minX() - kThumb / 2) / span, 0.0, 1.0);
    return float(m_min + (m_max - m_min) * t);
}

void UISlider::track(UITouch& touch, bool final)
{
    float v = valueAt(touch.locationInView(this));
    bool changed = v != m_value;
    setValue(v);
    if (changed)
        m_moved = true;
    // While not continuous, the value still follows the finger and only the event waits for
    // release. m_moved remembers any change since the touch began, as the last step alone may
    // change nothing.
    if ((m_continuous && changed) || (final && !m_continuous && m_moved))
        sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UISlider::beginTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    m_moved = false;
    track(touch, false);
    return true;
}

bool UISlider::continueTrackingWithTouch(UITouch& touch, const UIEvent*)
{
    track(touch, false);
    return true;
}

void UISlider::endTrackingWithTouch(UITouch& touch, const UIEvent*) { track(touch, true); }

CGRect UISlider::trackRectForBounds(const CGRect& bounds) const
{
    return CGRect::make(bounds.minX(), bounds.midY() - 1, bounds.size.width, 2);
}

void UISlider::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    CGRect thumb = thumbRect();
    CGRect track = trackRectForBounds(b);
    double r = track.size.height / 2;
    ctx->setFillColor(m_maxTint);
    ctx->beginPath();
    ctx->addRoundedRect(track, r, r, r, r);
    ctx->fillPath();
    ctx->setFillColor(m_minTint ? m_minTint : tintColor());
    // Painted over the full-length track up to the thumb's centre, so the thumb, drawn last,
    // covers the join.
    ctx->fillRect(CGRect::make(track.minX(), track.minY(), thumb.midX() - track.minX(), track.size.height));
    if (m_thumbImage) {
        CGSize size = m_thumbImage->size();
        ctx->drawImage(CGRect::make(thumb.midX() - size.width / 2, thumb.midY() - size.height / 2, size.width, size.height),
            *m_thumbImage);
        return;
    }
    ctx->setFillColor(UIColor::whiteColor());
    ctx->setStrokeColor(UIColor::colorWithWhite(0.8));
    ctx->beginPath();
    ctx->addEllipseInRect(thumb.insetBy(0.5, 0.5));
    ctx->drawPath(CGPathDrawingMode::FillStroke);
}
