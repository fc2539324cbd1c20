#include "features/pairing/flow/JVACircularProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIFont.h"
#include "uikit/core/UIColorJVHex.h"

JV_REGISTER_CLASS(JVACircularProgressView);

JVACircularProgressView::JVACircularProgressView()
    : m_track(JV_HexColor(0xDFDFDF)), m_tint(JV_HexColor(0x1E6FFF)), m_inner(UIColor::whiteColor())
{
    setOpaque(false);
    m_label = std::make_shared<UILabel>();
    m_label->setTextAlignment(NSTextAlignment::Center);
    m_label->setText(percentText(0));
    m_label->setAccessibilityIdentifier("activator_search_progress");
    addSubview(m_label);
}

JVACircularProgressView::JVACircularProgressView(const CGRect& frame) : JVACircularProgressView() { setFrame(frame); }

std::string JVACircularProgressView::percentText(double progress)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", std::clamp(progress, 0.0, 1.0) * 100);
    return text;
}

void JVACircularProgressView::setProgress(double progress)
{
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    m_label->setText(percentText(m_progress));
    setNeedsDisplay();
}

void JVACircularProgressView::setTrackTintColor(UIColorPtr color)
{
    m_track = std::move(color);
    setNeedsDisplay();
}

void JVACircularProgressView::setProgressTintColor(UIColorPtr color)
{
    m_tint = std::move(color);
    setNeedsDisplay();
}

void JVACircularProgressView::setInnerTintColor(UIColorPtr color)
{
    m_inner = std::move(color);
    setNeedsDisplay();
}

void JVACircularProgressView::setThicknessRatio(double ratio)
{
    m_thickness = std::clamp(ratio, 0.0, 0.5);
    setNeedsDisplay();
}

void JVACircularProgressView::layoutSubviews()
{
    UIView::layoutSubviews();
    m_label->setFrame(bounds());
}

void JVACircularProgressView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    double side = std::min(b.size.width, b.size.height);
    double line = side * m_thickness;
    double radius = side / 2 - line / 2;
    if (radius <= 0)
        return;
    CGPoint centre { b.minX() + b.size.width / 2, b.minY() + b.size.height / 2 };
    ctx->saveGState();
    if (m_inner) {
        ctx->beginPath();
        ctx->addArc(centre, radius, 0, 2 * std::numbers::pi, true);
        ctx->setFillColor(m_inner);
        ctx->fillPath();
    }
    ctx->setLineWidth(line);
    ctx->beginPath();
    ctx->addArc(centre, radius, 0, 2 * std::numbers::pi, true);
    ctx->setStrokeColor(m_track);
    ctx->strokePath();
    if (m_progress > 0) {
        double start = -std::numbers::pi / 2;
        ctx->setLineCap(CGLineCap::Round);
        ctx->beginPath();
        ctx->addArc(centre, radius, start, start + 2 * std::numbers::pi * m_progress, true);
        ctx->setStrokeColor(m_tint);
        ctx->strokePath();
    }
    ctx->restoreGState();
}
