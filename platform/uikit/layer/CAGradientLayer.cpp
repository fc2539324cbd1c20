/*
 * Paints the layer's gradient across its bounds, mapping unit-square points into layer coordinates
 * and clipping to that rectangle.
 */
#include "platform/uikit/layer/CAGradientLayer.h"

#include <cmath>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(CAGradientLayer);

void CAGradientLayer::drawContent(CGContext& ctx, const State& s)
{
    if (m_colors.empty())
        return;
    CGRect b = s.bounds;
    auto at = [&](CGPoint unit) { return CGPoint { b.minX() + unit.x * b.size.width, b.minY() + unit.y * b.size.height }; };
    std::vector<CGFloat> stops(m_locations.begin(), m_locations.end());
    ctx.saveGState();
    ctx.clipToRect(b);
    if (m_type == Type::Radial) {
        CGPoint c = at(m_start), e = at(m_end);
        // The end point only sets the radius: in a 100 by 100 box, (0.5, 0.5) to (1, 0.5) gives
        // 50.
        ctx.drawRadialGradient(m_colors, stops, c, 0, c, std::hypot(e.x - c.x, e.y - c.y));
    } else {
        ctx.drawLinearGradient(m_colors, stops, at(m_start), at(m_end));
    }
    ctx.restoreGState();
}
