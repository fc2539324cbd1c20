/*
 * Paints a soft shadow as stacked translucent rounded rectangles and then erases the card's shape
 * from the middle. The view's bounds must be larger than the card by m_shadowBlur on each side,
 * because the card is found by insetting the bounds by that amount.
 */
#include "uikit/core/alert/JVAlertShadowView.h"

#include <algorithm>
#include <cmath>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(JVAlertShadowView);

JVAlertShadowView::JVAlertShadowView()
{
    setBackgroundColor(UIColor::clearColor());
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void JVAlertShadowView::drawRect(const CGRect& rect)
{
    (void)rect;
    if (!(m_strokeColor || m_shadowColor) || !(m_strokeWidth != 0 || m_shadowBlur != 0))
        return;
    auto* ctx = UIGraphicsGetCurrentContext();
    if (!ctx)
        return;
    CGRect b = bounds();
    CGRect card = CGRect::make(b.minX() + m_shadowBlur, b.minY() + m_shadowBlur, b.width() - 2 * m_shadowBlur,
        b.height() - 2 * m_shadowBlur);
    if (m_shadowBlur > 0 && m_shadowColor) {
        // The blur as rings of falling alpha around the card.
        int steps = std::max(1, int(std::ceil(m_shadowBlur)));
        // The rings overlap, so alpha builds up towards the card. Blur 4 with alpha 0.4 gives 4
        // rings grown by 4, 3, 2 and 1 points, each filled at 0.4 / 4 * 0.5 = 0.05.
        double base = m_shadowColor->alpha() / steps;
        for (int i = steps; i >= 1; --i) {
            double grow = m_shadowBlur * i / steps;
            CGRect r = CGRect::make(card.minX() - grow, card.minY() - grow, card.width() + 2 * grow, card.height() + 2 * grow);
            double radius = m_cornerRadius + grow;
            ctx->setFillColor(m_shadowColor->colorWithAlphaComponent(base * 0.5));
            ctx->beginPath();
            ctx->addRoundedRect(r, radius, radius, radius, radius);
            ctx->fillPath();
        }
    }
    // Clear the card itself so only the shadow around it stays.
    ctx->saveGState();
    // Clear erases what is already drawn, so this has to follow the rings.
    ctx->setBlendMode(CGBlendMode::Clear);
    ctx->beginPath();
    ctx->addRoundedRect(card, m_cornerRadius, m_cornerRadius, m_cornerRadius, m_cornerRadius);
    ctx->fillPath();
    ctx->restoreGState();
}
