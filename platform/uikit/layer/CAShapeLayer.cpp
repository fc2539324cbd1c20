#include "platform/uikit/layer/CAShapeLayer.h"

#include <cmath>

#include <cairo.h>

#include <algorithm>

#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CAPathShadowLayer.h"

JV_REGISTER_CLASS(CAShapeLayer);

namespace {

// Below this many elements culling saves less than the recordings it costs.
constexpr std::size_t kCullingElements = 256;
// cairo's default, which strokes here keep.
constexpr double kMiterLimit = 10;

// A box holding every point of the path: control points for curves, the
// whole circle for arcs.
CGRect looseBounds(const UIBezierPath& path)
{
    using K = UIBezierPath::Element::Kind;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    auto add = [&](CGPoint p, double r = 0) {
        x0 = std::min(x0, p.x - r), y0 = std::min(y0, p.y - r);
        x1 = std::max(x1, p.x + r), y1 = std::max(y1, p.y + r);
    };
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case K::Move:
        case K::Line: add(e.p1); break;
        case K::Curve: add(e.p1), add(e.p2), add(e.p3); break;
        case K::Quad: add(e.p1), add(e.p2); break;
        case K::Arc: add(e.p1, std::abs(e.radius)); break;
        case K::Close: break;
        }
    }
    if (x1 < x0)
        return {};
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

// A filled shape casts its shadow from its outline; with a background,
// the layer's bounds already cast one.
bool castsPathShadow(const CALayer::State& s)
{
    return !(s.backgroundColor && s.backgroundColor->alpha() > 0) && s.shadowColor && s.shadowOpacity > 0
        && s.shadowColor->alpha() > 0;
}

CGRect unionOf(const CGRect& a, const CGRect& b)
{
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return CGRect::make(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

bool meets(const CGRect& box, double ax, double ay, double bx, double by)
{
    return std::max(ax, bx) >= box.minX() && std::min(ax, bx) <= box.maxX() && std::max(ay, by) >= box.minY()
        && std::min(ay, by) <= box.maxY();
}

} // namespace

bool CAShapeLayer::strokes(const State& s) const
{
    double start = std::clamp(s.strokeStart, 0.0, 1.0), end = std::clamp(s.strokeEnd, 0.0, 1.0);
    return m_stroke && m_stroke->alpha() > 0 && m_lineWidth > 0 && end > start;
}

bool CAShapeLayer::cullable() const
{
    if (!m_path || m_path->elements().size() < kCullingElements || fills() || !m_dash.empty())
        return false;
    const State& s = modelState();
    if (s.strokeStart > 0 || s.strokeEnd < 1)
        return false;
    using K = UIBezierPath::Element::Kind;
    for (const auto& e : m_path->elements())
        if (e.kind != K::Move && e.kind != K::Line)
            return false;
    return true;
}

bool CAShapeLayer::drawsOnlyInsideClip() const { return cullable(); }

CGRect CAShapeLayer::drawnExtent(const State& s) const
{
    if (!m_path || m_path->isEmpty())
        return CGRect {};
    CGRect box = looseBounds(*m_path);
    CGRect shadow {};
    if (fills() && castsPathShadow(s)) {
        // The outline's shadow, moved by its offset and grown by its radius.
        double r = std::max(0.0, s.shadowRadius);
        shadow = box.insetBy(-r, -r);
        shadow.origin.x += s.shadowOffset.width;
        shadow.origin.y += s.shadowOffset.height;
    }
    auto withShadow = [&](CGRect drawn) { return shadow.size.width > 0 ? unionOf(drawn, shadow) : drawn; };
    if (strokes(s)) {
        // How far a stroke reaches past its path: half the width, times the
        // miter limit for miter joins, times √2 for square caps.
        double reach = m_lineWidth / 2;
        if (m_join == CGLineJoin::Miter)
            reach *= kMiterLimit;
        else if (m_cap == CGLineCap::Square)
            reach *= M_SQRT2;
        return withShadow(box.insetBy(-reach, -reach));
    }
    return fills() ? withShadow(box) : CGRect {};
}

void CAShapeLayer::addVisibleLines(CGContext& ctx, const CGRect& visible) const
{
    using K = UIBezierPath::Element::Kind;
    // Joins and caps at a left-out vertex lie wholly outside `visible`: the
    // box is grown by the farthest they reach.
    double reach = m_lineWidth / 2 * (m_join == CGLineJoin::Miter ? kMiterLimit : M_SQRT2);
    CGRect box = visible.insetBy(-reach, -reach);
    // A line drawn is held back while the next one goes on straight ahead
    // from it, so a straight run strokes as one line, which covers the same.
    CGPoint at {}, from {}, held {};
    bool drawing = false, holding = false;
    auto flush = [&] {
        if (holding)
            ctx.addLineToPoint(held);
        holding = false;
    };
    for (const auto& e : m_path->elements()) {
        CGPoint p = e.p1;
        if (e.kind == K::Move) {
            flush();
            at = p;
            drawing = false;
            continue;
        }
        if (!meets(box, at.x, at.y, p.x, p.y)) {
            flush();
            drawing = false;
            at = p;
            continue;
        }
        if (!drawing) {
            ctx.moveToPoint(at);
            from = at, held = p, holding = drawing = true;
        } else if (p.x == held.x && p.y == held.y) {
            // Nothing to add: a line of no length inside a stroke.
        } else {
            double ux = held.x - from.x, uy = held.y - from.y, vx = p.x - held.x, vy = p.y - held.y;
            if (!(ux * vy - uy * vx == 0 && ux * vx + uy * vy > 0)) {
                flush();
                from = held;
            }
            held = p, holding = true;
        }
        at = p;
    }
    flush();
}

void CAShapeLayer::drawContent(CGContext& ctx, const State& s)
{
    if (!m_path || m_path->isEmpty())
        return;
    const bool filled = m_fill && m_fill->alpha() > 0;
    if (filled && castsPathShadow(s))
        CAPathShadowLayer::drawShadowOfPath(ctx, *m_path, s);
    ctx.saveGState();
    if (filled) {
        ctx.beginPath();
        ctx.addPath(*m_path);
        ctx.setFillColor(m_fill);
        m_path->usesEvenOddFillRule() ? ctx.eoFillPath() : ctx.fillPath();
    }
    double start = std::clamp(s.strokeStart, 0.0, 1.0), end = std::clamp(s.strokeEnd, 0.0, 1.0);
    if (strokes(s)) {
        ctx.beginPath();
        double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        cairo_clip_extents(ctx.cairo(), &cx0, &cy0, &cx1, &cy1);
        // A device pixel in user space, so antialiased edges stay whole.
        double px = 1, py = 1;
        cairo_device_to_user_distance(ctx.cairo(), &px, &py);
        double pixel = std::max(std::abs(px), std::abs(py));
        if (cullable() && start <= 0 && end >= 1 && cx1 > cx0 && cy1 > cy0)
            addVisibleLines(ctx, CGRect::make(cx0, cy0, cx1 - cx0, cy1 - cy0).insetBy(-2 * pixel, -2 * pixel));
        else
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
