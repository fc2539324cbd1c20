/*
 * Draws a freshly generated square gradient image through the current context on each redraw. The
 * clip for the hole is set in view coordinates before the context is moved and turned, so the
 * rotation affects the image and not the hole. The saved state is restored at the end, which drops
 * both.
 */
#include "features/panel/bridges/JVRCTConicGradientView.h"

#include <cmath>

#include "features/panel/bridges/JVRCTConicGradientLayer.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIBezierPath.h"

JVRCTConicGradientView::JVRCTConicGradientView()
{
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void JVRCTConicGradientView::drawRect(const CGRect&)
{
    auto* ctx = UIGraphicsGetCurrentContext();
    CGRect b = bounds();
    if (!ctx || m_innerRadius > 1 || b.size.width <= 0 || b.size.height <= 0)
        return;
    // A square over the diagonal covers the view at any turn.
    double side = std::ceil(std::hypot(b.size.width, b.size.height));
    auto image = JVRCTConicGradientLayer::newImageGradient(int(side), int(side), m_colors, m_stops);
    if (!image)
        return;
    ctx->saveGState();
    if (m_innerRadius > 0) {
        // A 200 by 100 view with an inner radius of 0.5 gets a centred hole 100 across.
        double d = std::max(b.size.width, b.size.height) * m_innerRadius;
        auto hole = UIBezierPath::bezierPathWithRect(b);
        hole->appendPath(*UIBezierPath::bezierPathWithOvalInRect(CGRect::make(b.midX() - d / 2, b.midY() - d / 2, d, d)));
        hole->setUsesEvenOddFillRule(true);
        hole->addClip();
    }
    ctx->translateCTM(b.midX(), b.midY());
    ctx->rotateCTM(m_fromDegree);
    ctx->drawImage(CGRect::make(-side / 2, -side / 2, side, side), *image);
    ctx->restoreGState();
}
