/*
 * Keeps a fraction from 0 to 1 and draws it as a filled bar over a full-width track, redrawing at
 * each new value.
 */
#include "platform/uikit/controls/UIProgressView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(UIProgressView);

UIProgressView::UIProgressView() { setOpaque(false); }
UIProgressView::UIProgressView(const CGRect& frame) : UIProgressView() { setFrame(frame); }

void UIProgressView::setProgress(float progress, bool)
{
    // NaN is caught first because std::clamp would let it through into the bar's width.
    m_progress = std::isnan(progress) ? 0.f : std::clamp(progress, 0.f, 1.f);
    setNeedsDisplay();
}

void UIProgressView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    ctx->setFillColor(m_trackTint);
    ctx->fillRect(b);
    // Without a colour of its own the bar takes the view's tint. At 0.25 in a 200 wide view it
    // covers the left 50 points.
    ctx->setFillColor(m_progressTint ? m_progressTint : tintColor());
    ctx->fillRect(CGRect::make(b.minX(), b.minY(), b.size.width * m_progress, b.size.height));
}
