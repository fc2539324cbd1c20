/*
 * Building a path only appends elements to one ordered list, and the factories go through the same
 * add methods. The geometry is worked out when the path is used: drawing and clipping replay the
 * list into the current graphics context and do nothing if there is none. Hit testing and bounds
 * replay it into a throwaway cairo surface, so they need no current context.
 */
#include "platform/uikit/graphics/UIBezierPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

JV_REGISTER_CLASS(UIBezierPath);

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPath() { return std::make_shared<UIBezierPath>(); }

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRect(const CGRect& r)
{
    auto p = bezierPath();
    auto s = r.standardized();
    p->moveToPoint(s.origin);
    p->addLineToPoint({ s.maxX(), s.minY() });
    p->addLineToPoint({ s.maxX(), s.maxY() });
    p->addLineToPoint({ s.minX(), s.maxY() });
    p->closePath();
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithOvalInRect(const CGRect& r)
{
    // Four cubic quarter arcs: exact enough and scales per axis.
    auto p = bezierPath();
    auto s = r.standardized();
    // Each control point lies this fraction of the radius along the tangent from its end of the
    // arc. With rx 10, the first curve's second control point is about 5.52 right of the centre.
    const double k = 0.5522847498;
    double cx = s.midX(), cy = s.midY(), rx = s.size.width / 2, ry = s.size.height / 2;
    p->moveToPoint({ cx + rx, cy });
    p->addCurveToPoint({ cx, cy + ry }, { cx + rx, cy + k * ry }, { cx + k * rx, cy + ry });
    p->addCurveToPoint({ cx - rx, cy }, { cx - k * rx, cy + ry }, { cx - rx, cy + k * ry });
    p->addCurveToPoint({ cx, cy - ry }, { cx - rx, cy - k * ry }, { cx - k * rx, cy - ry });
    p->addCurveToPoint({ cx + rx, cy }, { cx + k * rx, cy - ry }, { cx + rx, cy - k * ry });
    p->closePath();
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, CGFloat radius)
{
    return bezierPathWithRoundedRect(rect, UIRectCornerAllCorners, { radius, radius });
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithRoundedRect(const CGRect& rect, unsigned corners, CGSize radii)
{
    auto p = bezierPath();
    auto s = rect.standardized();
    // One radius serves all chosen corners: the larger of the two given, kept between 0 and half
    // the shorter side so that neighbouring arcs cannot overlap. A 100 by 40 rectangle asked for
    // 30 gets 20.
    double r = std::clamp(std::max(radii.width, radii.height), 0.0, std::min(s.size.width, s.size.height) / 2);
    auto rr = [&](unsigned bit) { return (corners & bit) ? r : 0.0; };
    double tl = rr(UIRectCornerTopLeft), tr = rr(UIRectCornerTopRight), br = rr(UIRectCornerBottomRight),
           bl = rr(UIRectCornerBottomLeft);
    // The outline runs along the top edge, then right, bottom and left. Each line stops where the
    // next arc begins; at a corner with radius 0 it runs right into the corner and the arc is left
    // out.
    p->moveToPoint({ s.minX() + tl, s.minY() });
    p->addLineToPoint({ s.maxX() - tr, s.minY() });
    if (tr > 0)
        p->addArcWithCenter({ s.maxX() - tr, s.minY() + tr }, tr, -M_PI / 2, 0, true);
    p->addLineToPoint({ s.maxX(), s.maxY() - br });
    if (br > 0)
        p->addArcWithCenter({ s.maxX() - br, s.maxY() - br }, br, 0, M_PI / 2, true);
    p->addLineToPoint({ s.minX() + bl, s.maxY() });
    if (bl > 0)
        p->addArcWithCenter({ s.minX() + bl, s.maxY() - bl }, bl, M_PI / 2, M_PI, true);
    p->addLineToPoint({ s.minX(), s.minY() + tl });
    if (tl > 0)
        p->addArcWithCenter({ s.minX() + tl, s.minY() + tl }, tl, M_PI, 3 * M_PI / 2, true);
    p->closePath();
    return p;
}

std::shared_ptr<UIBezierPath> UIBezierPath::bezierPathWithArcCenter(CGPoint c, CGFloat r, CGFloat a0, CGFloat a1, bool cw)
{
    auto p = bezierPath();
    p->addArcWithCenter(c, r, a0, a1, cw);
    return p;
}

void UIBezierPath::moveToPoint(CGPoint p) { m_elements.push_back({ Element::Kind::Move, p }); }
void UIBezierPath::addLineToPoint(CGPoint p) { m_elements.push_back({ Element::Kind::Line, p }); }
// The end point goes into p1, ahead of the control points, so p1 is the end for lines, quads and
// curves alike.
void UIBezierPath::addCurveToPoint(CGPoint end, CGPoint c1, CGPoint c2) { m_elements.push_back({ Element::Kind::Curve, end, c1, c2 }); }
void UIBezierPath::addQuadCurveToPoint(CGPoint end, CGPoint c) { m_elements.push_back({ Element::Kind::Quad, end, c }); }
void UIBezierPath::closePath() { m_elements.push_back({ Element::Kind::Close }); }

void UIBezierPath::addArcWithCenter(CGPoint center, CGFloat radius, CGFloat a0, CGFloat a1, bool clockwise)
{
    // Here p1 holds the centre, which is not a point on the path, so code that tracks the pen
    // position must treat arcs separately.
    Element e { Element::Kind::Arc, center };
    e.radius = radius;
    e.start = a0;
    e.end = a1;
    e.clockwise = clockwise;
    m_elements.push_back(e);
}

void UIBezierPath::appendPath(const UIBezierPath& other)
{
    // Only the elements are taken over; this path keeps its own line width, cap, join and fill
    // rule.
    m_elements.insert(m_elements.end(), other.m_elements.begin(), other.m_elements.end());
}

namespace {

void configure(CGContext& ctx, const UIBezierPath& path)
{
    ctx.setLineWidth(path.lineWidth());
    ctx.setLineCap(path.lineCapStyle());
    ctx.setLineJoin(path.lineJoinStyle());
}

} // namespace

void UIBezierPath::fill() const
{
    if (auto* ctx = UIGraphicsGetCurrentContext()) {
        ctx->beginPath();
        ctx->addPath(*this);
        m_evenOdd ? ctx->eoFillPath() : ctx->fillPath();
    }
}

void UIBezierPath::stroke() const
{
    if (auto* ctx = UIGraphicsGetCurrentContext()) {
        // The state is saved because configure changes the context's line settings, which would
        // otherwise carry over into later drawing.
        ctx->saveGState();
        configure(*ctx, *this);
        ctx->beginPath();
        ctx->addPath(*this);
        ctx->strokePath();
        ctx->restoreGState();
    }
}

void UIBezierPath::addClip() const
{
    // Unlike stroke, this does not save and restore the state, since the clip has to outlast the
    // call. A caller who wants it gone again must bracket the call with its own save and restore.
    if (auto* ctx = UIGraphicsGetCurrentContext()) {
        ctx->beginPath();
        ctx->addPath(*this);
        if (m_evenOdd)
            ctx->eoClip();
        else
            ctx->clip();
    }
}

bool UIBezierPath::containsPoint(CGPoint p) const
{
    // cairo's fill test ignores the surface's size, so one pixel is enough for a path of any
    // extent.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    {
        CGContext ctx(cr);
        ctx.addPath(*this);
    }
    // The rule decides the answer inside overlaps and holes, so it must be set before the test.
    // Line width plays no part: a point on the outer half of a thick stroke is not contained.
    cairo_set_fill_rule(cr, m_evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    bool inside = cairo_in_fill(cr, p.x, p.y);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return inside;
}

CGRect UIBezierPath::bounds() const
{
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    {
        CGContext ctx(cr);
        ctx.addPath(*this);
    }
    double x0, y0, x1, y1;
    // These are the extents of the path alone, without stroke width: a horizontal line has height
    // 0 however thick it is drawn.
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}
