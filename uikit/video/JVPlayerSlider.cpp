#include "uikit/video/JVPlayerSlider.h"

#include <algorithm>

#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/view/UIScreen.h"
#include "uikit/video/JVPlayerProgressView.h"

JV_REGISTER_CLASS(JVPlayerSlider);

JVPlayerSlider::JVPlayerSlider() : JVPlayerSlider(CGRect::make(0, 0, 0, 0)) { }

JVPlayerSlider::JVPlayerSlider(const CGRect& frame) : UIControl(frame) { build(); }

void JVPlayerSlider::build()
{
    m_trackColor = UIColor::blueColor();
    m_bufferColor = UIColor::darkGrayColor();
    m_progressColor = UIColor::lightGrayColor();
    m_thumbColor = UIColor::whiteColor();
    m_progress = std::make_shared<JVPlayerProgressView>();
    m_progress->setUserInteractionEnabled(false);
    // The bar takes the colours once; later changes stay with the slider.
    m_progress->setTrackColor(m_trackColor);
    m_progress->setBufferColor(m_bufferColor);
    m_progress->setProgressColor(m_progressColor);
    addSubview(m_progress);
    m_thumb = std::make_shared<UIImageView>();
    addSubview(m_thumb);
}

float JVPlayerSlider::share(float value) const { return std::min(std::max(value / m_maximumValue, 0.0f), 1.0f); }

void JVPlayerSlider::setValue(float value)
{
    m_value = value;
    float r = share(value);
    m_progress->setValue(r);
    double w = bounds().width(), h = bounds().height();
    m_thumb->setFrame(CGRect::make(r * (w - h), 0, h, h));
}

void JVPlayerSlider::setBufferValue(float value)
{
    m_bufferValue = value;
    m_progress->setBufferValue(share(value));
}

UIImagePtr JVPlayerSlider::imageWithColor(const UIColorPtr& color, CGSize size, double cornerRadius)
{
    UIGraphicsBeginImageContextWithOptions(size, false, UIScreen::mainScreen()->scale());
    if (auto* ctx = UIGraphicsGetCurrentContext()) {
        ctx->setFillColor(color);
        ctx->addRoundedRect(CGRect::make(0, 0, size.width, size.height), cornerRadius, cornerRadius, cornerRadius, cornerRadius);
        ctx->fillPath();
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

void JVPlayerSlider::layoutSubviews()
{
    UIControl::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    m_progress->setFrame(CGRect::make(0, (h - 2) / 2, w, 2));
    double d = h / 2;
    if (m_thumb->frame().width() != d && d > 0)
        m_thumb->setImage(imageWithColor(m_thumbColor, CGSize { d, d }, d / 2));
    m_thumb->setFrame(CGRect::make((m_value / m_maximumValue) * (w - d), (h - d) / 2, d, d));
}

void JVPlayerSlider::follow(double touchX)
{
    double room = bounds().width() - m_thumb->frame().width();
    double p = std::max(std::min(touchX - m_trackingOffset, room), 0.0);
    float s = room > 0 ? float(p / room) : 0.0f;
    m_value = s * m_maximumValue;
    m_progress->setValue(s);
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void JVPlayerSlider::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (!isEnabled() || touches.empty())
        return;
    double x = touches.front()->locationInView(m_thumb.get()).x;
    if (x < 0 || x > m_thumb->frame().width())
        return;
    m_dragging = true;
    m_trackingOffset = touches.front()->locationInView(this).x - m_thumb->frame().minX();
    sendActionsForControlEvents(UIControlEventTouchDown);
}

void JVPlayerSlider::touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (m_dragging && !touches.empty())
        follow(touches.front()->locationInView(this).x);
}

void JVPlayerSlider::touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches, const UIEvent*)
{
    if (!m_dragging || touches.empty())
        return;
    CGPoint at = touches.front()->locationInView(this);
    follow(at.x);
    m_dragging = false;
    m_trackingOffset = 0;
    sendActionsForControlEvents(bounds().contains(at) ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

void JVPlayerSlider::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&, const UIEvent*)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_trackingOffset = 0;
    sendActionsForControlEvents(UIControlEventTouchCancel);
}
