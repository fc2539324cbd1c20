#include "platform/uikit/layer/CAPathShadowLayer.h"

#include <cairo.h>

#include "platform/uikit/graphics/CGContext.h"

JV_REGISTER_CLASS(CAPathShadowLayer);

namespace {
// Copies of the shape widened step by step: enough for a smooth fall-off at
// the radii screens use.
constexpr int kSteps = 8;
}

void CAPathShadowLayer::drawContent(CGContext& ctx, const State& s)
{
    if (m_shadowPath)
        drawShadowOfPath(ctx, *m_shadowPath, s);
}

void CAPathShadowLayer::drawShadowOfPath(CGContext& ctx, const UIBezierPath& path, const State& s)
{
    if (path.isEmpty() || !s.shadowColor || s.shadowOpacity <= 0 || s.shadowColor->alpha() <= 0)
        return;
    UIBezierPath closed;
    closed.appendPath(path);
    closed.closePath();
    cairo_t* cr = ctx.cairo();
    ctx.saveGState();
    ctx.translateCTM(s.shadowOffset.width, s.shadowOffset.height);
    // Added copies count how many reach a point, so the shadow is full
    // inside the shape and fades to nothing a radius away from it.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    const UIColorPtr ink = s.shadowColor->colorWithAlphaComponent(1.0 / kSteps);
    const int steps = s.shadowRadius > 0 ? kSteps : 1;
    for (int i = 1; i <= steps; ++i) {
        ctx.beginPath();
        ctx.addPath(closed);
        ctx.setFillColor(steps == 1 ? s.shadowColor->colorWithAlphaComponent(1) : ink);
        ctx.fillPath();
        if (s.shadowRadius > 0) {
            ctx.beginPath();
            ctx.addPath(closed);
            ctx.setLineWidth(2 * s.shadowRadius * i / steps);
            ctx.setLineJoin(CGLineJoin::Round);
            ctx.setStrokeColor(ink);
            ctx.strokePath();
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Painted within the shadow's reach only: the recording is unbounded.
    const CGRect reach = closed.bounds().insetBy(-s.shadowRadius - 1, -s.shadowRadius - 1);
    cairo_rectangle(cr, reach.minX(), reach.minY(), reach.size.width, reach.size.height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, s.shadowColor->alpha() * s.shadowOpacity);
    ctx.restoreGState();
}
