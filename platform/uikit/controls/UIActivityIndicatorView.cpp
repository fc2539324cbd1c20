#include "platform/uikit/controls/UIActivityIndicatorView.h"

#include <cmath>
#include <limits>

#include "platform/uikit/animation/CABasicAnimation.h"
#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UIActivityIndicatorView);

namespace {
constexpr const char* kSpinKey = "spin";
}

UIActivityIndicatorView::UIActivityIndicatorView()
{
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
    setFrame(CGRect { {}, intrinsicContentSize() });
}

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style) : UIActivityIndicatorView()
{
    setActivityIndicatorViewStyle(style);
}

void UIActivityIndicatorView::setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle s)
{
    m_style = s;
    if (s == UIActivityIndicatorViewStyle::White || s == UIActivityIndicatorViewStyle::WhiteLarge)
        m_color = UIColor::whiteColor();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void UIActivityIndicatorView::setHidesWhenStopped(bool v)
{
    m_hidesWhenStopped = v;
    if (!m_animating)
        setHidden(v);
}

CGSize UIActivityIndicatorView::intrinsicContentSize() const
{
    bool large = m_style == UIActivityIndicatorViewStyle::Large || m_style == UIActivityIndicatorViewStyle::WhiteLarge;
    return large ? CGSize { 37, 37 } : CGSize { 20, 20 };
}

void UIActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(0.0);
    spin->setToValue(2 * M_PI);
    spin->setDuration(1.0);
    spin->setRepeatCount(std::numeric_limits<float>::infinity());
    layer()->addAnimation(spin, kSpinKey);
}

void UIActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    layer()->removeAnimationForKey(kSpinKey);
    if (m_hidesWhenStopped)
        setHidden(true);
}

void UIActivityIndicatorView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    double r = std::min(b.size.width, b.size.height) / 2;
    CGPoint c = b.center();
    ctx->setLineWidth(r / 5);
    ctx->setLineCap(CGLineCap::Round);
    for (int i = 0; i < 8; ++i) {
        double a = -M_PI / 2 + i * M_PI / 4;
        ctx->setStrokeColor(m_color->colorWithAlphaComponent(m_color->alpha() * (1.0 - i * 0.1)));
        ctx->beginPath();
        ctx->moveToPoint({ c.x + std::cos(a) * r * 0.45, c.y + std::sin(a) * r * 0.45 });
        ctx->addLineToPoint({ c.x + std::cos(a) * r * 0.85, c.y + std::sin(a) * r * 0.85 });
        ctx->strokePath();
    }
}
