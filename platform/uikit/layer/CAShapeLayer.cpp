#include "platform/uikit/layer/CAShapeLayer.h"

#include <cmath>

#include <cairo.h>

#include <algorithm>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CAPathShadowLayer.h"

JV_REGISTER_CLASS(CAShapeLayer);

void CAShapeLayer::drawContent(CGContext& ctx, const State& s)
{
    if (!m_path || m_path->isEmpty())
        return;
    const bool filled = m_fill && m_fill->alpha() > 0;
    // A filled shape casts its shadow from its outline; with a background,
    // the layer's bounds already cast one.
    if (filled && !(s.backgroundColor && s.backgroundColor->alpha() > 0))
        CAPathShadowLayer::drawShadowOfPath(ctx, *m_path, s);
    ctx.saveGState();
    if (filled) {
        ctx.beginPath();
        ctx.addPath(*m_path);
        ctx.setFillColor(m_fill);
        m_path->usesEvenOddFillRule() ? ctx.eoFillPath() : ctx.fillPath();
    }
    double start = std::clamp(s.strokeStart, 0.0, 1.0), end = std::clamp(s.strokeEnd, 0.0, 1.0);
    if (m_stroke && m_stroke->alpha() > 0 && m_lineWidth > 0 && end > start) {
        ctx.beginPath();
        ctx.addPath(*m_path);
        ctx.setLineWidth(m_lineWidth);
        ctx.setLineCap(m_cap);
        ctx.setLineJoin(m_join);
        ctx.setStrokeColor(m_stroke);
        std::vector<CGFloat> dash(m_dash.begin(), m_dash.end());
        if (start > 0 || end < 1) {
            // A partial stroke is a dash as long as the visible part.
            cairo_t* cr = ctx.cairo();
            cairo_path_t* flat = cairo_copy_path_flat(cr);
            double length = 0, lx = 0, ly = 0, mx = 0, my = 0;
            for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
                auto& h = flat->data[i].header;
                if (h.type == CAIRO_PATH_MOVE_TO) {
                    mx = lx = flat->data[i + 1].point.x;
                    my = ly = flat->data[i + 1].point.y;
                } else if (h.type == CAIRO_PATH_LINE_TO) {
                    double x = flat->data[i + 1].point.x, y = flat->data[i + 1].point.y;
                    length += std::hypot(x - lx, y - ly);
                    lx = x, ly = y;
                } else if (h.type == CAIRO_PATH_CLOSE_PATH) {
                    length += std::hypot(mx - lx, my - ly);
                    lx = mx, ly = my;
                }
            }
            cairo_path_destroy(flat);
            dash = { (end - start) * length, length + 1 };
            ctx.setLineDash(-start * length, dash);
        } else if (!dash.empty()) {
            ctx.setLineDash(0, dash);
        }
        ctx.strokePath();
    }
    ctx.restoreGState();
}
