/*
 * Carries out CoreGraphics-style drawing by forwarding to one cairo context. Path calls build
 * cairo's current path, which drawPath or a clip call then uses up. The transform, clip, line
 * style and blend operator live in cairo, while alpha and the fill and stroke colours are kept
 * here and applied at drawing time, so saveGState and restoreGState must move both halves
 * together. A bitmap context owns its surface and can hand it on as a UIImage; one wrapped around
 * a given cairo_t cannot. The UIGraphics functions work on a per-thread stack whose last entry is
 * the current context.
 */
#include "platform/uikit/graphics/CGContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/view/UIScreen.h"

namespace {

// The context's alpha multiplies the colour's own: a colour of alpha 0.5 drawn at alpha 0.5 lands
// at 0.25. A null colour becomes transparent black, which leaves the canvas as it was under the
// Normal blend mode.
void setSource(cairo_t* cr, const UIColorPtr& c, double alpha)
{
    if (c)
        cairo_set_source_rgba(cr, c->red(), c->green(), c->blue(), c->alpha() * alpha);
    else
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
}

// cairo's IN and DEST_IN are not bounded by the shape drawn: they also clear what lies outside it,
// up to the clip. Callers of SourceIn and DestinationIn should clip to the area they mean to
// change.
cairo_operator_t toCairo(CGBlendMode m)
{
    switch (m) {
    case CGBlendMode::Normal: return CAIRO_OPERATOR_OVER;
    case CGBlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case CGBlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case CGBlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case CGBlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
    case CGBlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
    case CGBlendMode::SourceIn: return CAIRO_OPERATOR_IN;
    case CGBlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case CGBlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    }
    return CAIRO_OPERATOR_OVER;
}

// Alpha is multiplied into the stops because the gradients are laid down with a plain cairo_paint,
// which takes no alpha of its own.
void addStops(cairo_pattern_t* p, const std::vector<UIColorPtr>& colors, const std::vector<CGFloat>& locations, double alpha)
{
    const std::size_t n = colors.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Locations count only when there is one for each colour; otherwise the stops are spread
        // evenly, so three colours sit at 0, 0.5 and 1. A single colour goes to 0, which also
        // avoids dividing by n - 1 = 0.
        double at = locations.size() == n ? locations[i] : (n == 1 ? 0 : double(i) / double(n - 1));
        const auto& c = colors[i];
        if (c)
            cairo_pattern_add_color_stop_rgba(p, at, c->red(), c->green(), c->blue(), c->alpha() * alpha);
        else
            cairo_pattern_add_color_stop_rgba(p, at, 0, 0, 0, 0);
    }
}

} // namespace

std::unique_ptr<CGContext> CGContext::bitmap(CGSize size, double scale, bool opaque)
{
    if (scale <= 0)
        scale = 1;
    // Rounds up so a partly covered pixel still gets room: 10.2 points at scale 2 is 20.4, hence
    // 21 pixels. The 1e-9 absorbs floating-point noise, so 20.0000000001 gives 20 and not 21.
    double pw = std::ceil(size.width * scale - 1e-9), ph = std::ceil(size.height * scale - 1e-9);
    // Written as a negated "at least 1" so that a NaN size fails here too, before the conversion
    // to int below.
    if (!(pw >= 1 && ph >= 1) || pw > 16384 || ph > 16384)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(pw), int(ph));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    // From here on user space is in points; the pixel scale is part of the transform that later
    // translate, scale and rotate calls build on.
    cairo_scale(cr, scale, scale);
    auto ctx = std::make_unique<CGContext>(cr, size, scale);
    ctx->m_surface = surface;
    ctx->m_owned = true;
    // A new image surface starts out fully transparent, so only the opaque case needs painting.
    // The format stays ARGB32 either way.
    if (opaque) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    return ctx;
}

// Leaves m_surface null and m_owned false, which marks the cairo_t as borrowed: the destructor
// will not touch it and makeImage returns null. Only bitmap() fills in both afterwards.
CGContext::CGContext(cairo_t* cr, CGSize size, double scale) : m_cr(cr), m_size(size), m_scale(scale) {}

// Drops this context's references only. A UIImage made by imageByFinishing has its own reference
// to the surface, so the pixels outlive the context.
CGContext::~CGContext()
{
    if (m_owned) {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
}

// The two vectors grow and shrink together, one entry for each cairo_save. cairo does not save the
// current path, so a path begun before this call is still being built after it.
void CGContext::saveGState()
{
    cairo_save(m_cr);
    m_alphaStack.push_back(m_alpha);
    m_colorStack.emplace_back(m_fill, m_stroke);
}

void CGContext::restoreGState()
{
    // A restore without a matching save is ignored; passing it on would put the cairo context into
    // an error state, after which it draws nothing more.
    if (m_alphaStack.empty())
        return;
    cairo_restore(m_cr);
    m_alpha = m_alphaStack.back();
    m_alphaStack.pop_back();
    std::tie(m_fill, m_stroke) = m_colorStack.back();
    m_colorStack.pop_back();
}

void CGContext::translateCTM(CGFloat tx, CGFloat ty) { cairo_translate(m_cr, tx, ty); }
void CGContext::scaleCTM(CGFloat sx, CGFloat sy) { cairo_scale(m_cr, sx, sy); }
void CGContext::rotateCTM(CGFloat radians) { cairo_rotate(m_cr, radians); }

// cairo's matrix takes its six numbers in the same order as CGAffineTransform. cairo_transform
// applies t to a point first and the existing transform after it, so t works in the current user
// space.
void CGContext::concatCTM(const CGAffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &m);
}

void CGContext::setFillColor(const UIColorPtr& color) { m_fill = color; }
void CGContext::setStrokeColor(const UIColorPtr& color) { m_stroke = color; }
void CGContext::setLineWidth(CGFloat width) { cairo_set_line_width(m_cr, std::max(0.0, width)); }

void CGContext::setLineCap(CGLineCap cap)
{
    cairo_set_line_cap(m_cr, cap == CGLineCap::Round ? CAIRO_LINE_CAP_ROUND : cap == CGLineCap::Square ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
}

void CGContext::setLineJoin(CGLineJoin join)
{
    cairo_set_line_join(m_cr, join == CGLineJoin::Round ? CAIRO_LINE_JOIN_ROUND : join == CGLineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_MITER);
}

// An empty list turns dashing off. Lengths must not be negative or all zero, since cairo answers
// either with an error state on the context.
void CGContext::setLineDash(CGFloat phase, const std::vector<CGFloat>& lengths)
{
    cairo_set_dash(m_cr, lengths.data(), int(lengths.size()), phase);
}

// Kept here and not in cairo, so it affects only what is drawn afterwards, where setSource,
// addStops and the image painting read it.
void CGContext::setAlpha(CGFloat alpha) { m_alpha = std::clamp(alpha, 0.0, 1.0); }
CGFloat CGContext::alpha() const { return m_alpha; }
void CGContext::setBlendMode(CGBlendMode mode) { cairo_set_operator(m_cr, toCairo(mode)); }
void CGContext::setShouldAntialias(bool on) { cairo_set_antialias(m_cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE); }

void CGContext::setInterpolationQuality(bool smooth) { m_smoothImages = smooth; }

void CGContext::beginPath() { cairo_new_path(m_cr); }
void CGContext::moveToPoint(CGPoint p) { cairo_move_to(m_cr, p.x, p.y); }

void CGContext::addLineToPoint(CGPoint p)
{
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, p.x, p.y);
    else
        cairo_line_to(m_cr, p.x, p.y);
}

void CGContext::addCurveToPoint(CGPoint c1, CGPoint c2, CGPoint p)
{
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, c1.x, c1.y);
    cairo_curve_to(m_cr, c1.x, c1.y, c2.x, c2.y, p.x, p.y);
}

// cairo has only cubic curves, so the quadratic is raised to an equal cubic: each control point
// lies two thirds of the way from an end point to c. From (0,0) with c (30,0) to (30,30) the
// controls are (20,0) and (30,10). Without a current point the curve starts at c.
void CGContext::addQuadCurveToPoint(CGPoint c, CGPoint p)
{
    double x0, y0;
    if (!cairo_has_current_point(m_cr))
        cairo_move_to(m_cr, c.x, c.y);
    cairo_get_current_point(m_cr, &x0, &y0);
    cairo_curve_to(m_cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), p.x + 2.0 / 3 * (c.x - p.x),
        p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
}

// An existing current point is joined to the arc's start by a straight line. cairo adds or
// subtracts full turns until the end angle lies in the drawing direction, so clockwise from 0 to
// -π/2 covers three quarters of a circle.
void CGContext::addArc(CGPoint c, CGFloat r, CGFloat a0, CGFloat a1, bool clockwise)
{
    // With y down, the platform's "clockwise" is cairo's increasing angle.
    if (clockwise)
        cairo_arc(m_cr, c.x, c.y, r, a0, a1);
    else
        cairo_arc_negative(m_cr, c.x, c.y, r, a0, a1);
}

void CGContext::addRect(const CGRect& rect)
{
    auto r = rect.standardized();
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
}

void CGContext::addEllipseInRect(const CGRect& rect) { addPath(*UIBezierPath::bezierPathWithOvalInRect(rect)); }

void CGContext::addRoundedRect(const CGRect& rect, CGFloat tl, CGFloat tr, CGFloat br, CGFloat bl)
{
    auto r = rect.standardized();
    // No radius may exceed half the shorter side, so that two corners on one side cannot overlap:
    // in a 100 × 40 rectangle a radius of 30 becomes 20. The rectangle is standardized first
    // because std::clamp needs a limit that is not below 0.
    double limit = std::min(r.size.width, r.size.height) / 2;
    tl = std::clamp(tl, 0.0, limit);
    tr = std::clamp(tr, 0.0, limit);
    br = std::clamp(br, 0.0, limit);
    bl = std::clamp(bl, 0.0, limit);
    cairo_new_sub_path(m_cr);
    // Runs from the top edge round by the right, bottom and left. Each line ends where the next
    // arc begins; a corner with radius 0 skips its arc and stays square.
    cairo_move_to(m_cr, r.minX() + tl, r.minY());
    cairo_line_to(m_cr, r.maxX() - tr, r.minY());
    if (tr > 0)
        cairo_arc(m_cr, r.maxX() - tr, r.minY() + tr, tr, -M_PI / 2, 0);
    cairo_line_to(m_cr, r.maxX(), r.maxY() - br);
    if (br > 0)
        cairo_arc(m_cr, r.maxX() - br, r.maxY() - br, br, 0, M_PI / 2);
    cairo_line_to(m_cr, r.minX() + bl, r.maxY());
    if (bl > 0)
        cairo_arc(m_cr, r.minX() + bl, r.maxY() - bl, bl, M_PI / 2, M_PI);
    cairo_line_to(m_cr, r.minX(), r.minY() + tl);
    if (tl > 0)
        cairo_arc(m_cr, r.minX() + tl, r.minY() + tl, tl, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

// In an element p1 is the point it ends at, with p2 and p3 the control points; for an arc p1 is
// the centre. Elements are appended to the current path, so call beginPath first for a fresh one.
void CGContext::addPath(const UIBezierPath& path)
{
    using K = UIBezierPath::Element::Kind;
    for (const auto& e : path.elements()) {
        switch (e.kind) {
        case K::Move: moveToPoint(e.p1); break;
        case K::Line: addLineToPoint(e.p1); break;
        case K::Curve: addCurveToPoint(e.p2, e.p3, e.p1); break;
        case K::Quad: addQuadCurveToPoint(e.p2, e.p1); break;
        case K::Arc: addArc(e.p1, e.radius, e.start, e.end, e.clockwise); break;
        case K::Close: closePath(); break;
        }
    }
}

void CGContext::closePath()
{
    if (cairo_has_current_point(m_cr))
        cairo_close_path(m_cr);
}

// Both tests are needed: a lone moveToPoint has zero extents but does leave a current point, and
// so counts as not empty.
bool CGContext::isPathEmpty() const
{
    double x0, y0, x1, y1;
    cairo_path_extents(m_cr, &x0, &y0, &x1, &y1);
    return !cairo_has_current_point(m_cr) && x0 == x1 && y0 == y1;
}

void CGContext::drawPath(CGPathDrawingMode mode)
{
    switch (mode) {
    case CGPathDrawingMode::Fill:
    case CGPathDrawingMode::EOFill:
        cairo_set_fill_rule(m_cr, mode == CGPathDrawingMode::EOFill ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSource(m_cr, m_fill, m_alpha);
        cairo_fill(m_cr);
        // The winding rule is put back because clip() sets none of its own and relies on it, as
        // eoClip does after its own change.
        cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
        break;
    case CGPathDrawingMode::Stroke:
        setSource(m_cr, m_stroke, m_alpha);
        cairo_stroke(m_cr);
        break;
    case CGPathDrawingMode::FillStroke:
        setSource(m_cr, m_fill, m_alpha);
        // Keeps the path for the stroke, which cairo_fill would have used up. The stroke comes
        // second so that the fill does not cover the inner half of the line.
        cairo_fill_preserve(m_cr);
        setSource(m_cr, m_stroke, m_alpha);
        cairo_stroke(m_cr);
        break;
    }
}

void CGContext::fillRect(const CGRect& rect)
{
    beginPath();
    addRect(rect);
    fillPath();
}

void CGContext::strokeRect(const CGRect& rect)
{
    beginPath();
    addRect(rect);
    strokePath();
}

void CGContext::fillEllipseInRect(const CGRect& rect)
{
    beginPath();
    addEllipseInRect(rect);
    fillPath();
}

void CGContext::strokeEllipseInRect(const CGRect& rect)
{
    beginPath();
    addEllipseInRect(rect);
    strokePath();
}

// The operator change is undone by the restore, but the current path is not part of cairo's saved
// state, so a path under construction is lost. The current clip still limits what is cleared.
void CGContext::clearRect(const CGRect& rect)
{
    cairo_save(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(m_cr);
    addRect(rect);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

// Intersects with the clip already set, so clipping can only narrow the area. Wrap it in
// saveGState and restoreGState to get the wider clip back.
void CGContext::clip() { cairo_clip(m_cr); }

void CGContext::eoClip()
{
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(m_cr);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
}

void CGContext::clipToRect(const CGRect& rect)
{
    cairo_new_path(m_cr);
    addRect(rect);
    cairo_clip(m_cr);
}

// The box is in current user space, so the same clip gives other numbers after a transform: at an
// added scale of 2 its width reads half as large.
CGRect CGContext::clipBoundingBox() const
{
    double x0, y0, x1, y1;
    cairo_clip_extents(m_cr, &x0, &y0, &x1, &y1);
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

void CGContext::drawLinearGradient(const std::vector<UIColorPtr>& colors, const std::vector<CGFloat>& locations,
    CGPoint start, CGPoint end, bool extendBefore, bool extendAfter)
{
    if (colors.empty())
        return;
    cairo_pattern_t* p = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    addStops(p, colors, locations, m_alpha);
    cairo_pattern_set_extend(p, extendBefore || extendAfter ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_set_source(m_cr, p);
    // Paints the whole current clip and not a path, so a caller who wants the gradient inside a
    // shape clips to that shape first.
    cairo_paint(m_cr);
    cairo_pattern_destroy(p);
}

void CGContext::drawRadialGradient(const std::vector<UIColorPtr>& colors, const std::vector<CGFloat>& locations,
    CGPoint c0, CGFloat r0, CGPoint c1, CGFloat r1)
{
    if (colors.empty())
        return;
    cairo_pattern_t* p = cairo_pattern_create_radial(c0.x, c0.y, r0, c1.x, c1.y, r1);
    addStops(p, colors, locations, m_alpha);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    cairo_set_source(m_cr, p);
    cairo_paint(m_cr);
    cairo_pattern_destroy(p);
}

namespace {

void drawNinePieces(cairo_t* cr, const CGRect& r, const UIImage& image, cairo_filter_t filter, double alpha)
{
    // Nine pieces: the corners keep their size, the edges stretch along
    // one side, the middle along both. Caps are points; where the rectangle
    // is smaller than two caps, they shrink in proportion.
    const double scale = image.scale() > 0 ? image.scale() : 1;
    const UIEdgeInsets caps = image.capInsets();
    auto fit = [](double a, double b, double room) {
        double sum = a + b;
        return sum > room && sum > 0 ? std::pair { a * room / sum, b * room / sum } : std::pair { a, b };
    };
    auto [left, right] = fit(caps.left, caps.right, r.size.width);
    auto [top, bottom] = fit(caps.top, caps.bottom, r.size.height);
    const double pw = image.pixelWidth(), ph = image.pixelHeight();
    auto px = [](double v, double limit) { return std::clamp(std::round(v), 0.0, limit); };
    // Source cuts are in image pixels and use the full caps; target cuts are in points and use the
    // fitted ones. A 40-pixel-wide image at scale 2 with caps of 8 points is cut at 0, 16, 24, 40,
    // and in a 100-point-wide rectangle at x 0 these land on 0, 8, 92, 100. Rounding keeps the
    // cuts on whole pixels.
    const double sx[4] = { 0, px(caps.left * scale, pw), px(pw - caps.right * scale, pw), pw };
    const double sy[4] = { 0, px(caps.top * scale, ph), px(ph - caps.bottom * scale, ph), ph };
    const double dx[4] = { r.origin.x, r.origin.x + left, r.maxX() - right, r.maxX() };
    const double dy[4] = { r.origin.y, r.origin.y + top, r.maxY() - bottom, r.maxY() };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // A piece with no extent is skipped, for example the middle when the caps take up the
            // whole image. This also keeps the divisions by sw and sh below from dividing by zero.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
                continue;
            cairo_save(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, dx[col], dy[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            cairo_scale(cr, dw / sw, dh / sh);
            // Each piece its own surface, so smoothing pads with its own
            // edge rather than blending in the next piece.
            cairo_surface_t* piece = cairo_surface_create_for_rectangle(image.surface(), sx[col], sy[row], sw, sh);
            cairo_set_source_surface(cr, piece, 0, 0);
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_pattern_set_filter(cairo_get_source(cr), filter);
            cairo_paint_with_alpha(cr, alpha);
            cairo_restore(cr);
            cairo_surface_destroy(piece);
        }
}

} // namespace

void CGContext::drawImage(const CGRect& rect, const UIImage& image, bool nearest)
{
    auto r = rect.standardized();
    if (!image.surface() || r.size.width <= 0 || r.size.height <= 0)
        return;
    if (image.isResizable()) {
        drawNinePieces(m_cr, r, image, nearest || !m_smoothImages ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD, m_alpha);
        return;
    }
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
    // The clip is what ends the picture at the rectangle: with PAD the edge pixels go on for ever,
    // and the paint below would fill everything around. PAD itself keeps smoothing from fading the
    // borders into transparency.
    cairo_clip(m_cr);
    cairo_translate(m_cr, r.origin.x, r.origin.y);
    // Maps image pixels straight to the rectangle, so the image's own scale plays no part: 100
    // pixels into 50 points gives a factor of 0.5.
    cairo_scale(m_cr, r.size.width / image.pixelWidth(), r.size.height / image.pixelHeight());
    cairo_set_source_surface(m_cr, image.surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(m_cr), nearest || !m_smoothImages ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(m_cr, m_alpha);
    cairo_restore(m_cr);
}

std::shared_ptr<UIImage> CGContext::makeImage() const
{
    if (!m_surface)
        return nullptr;
    cairo_surface_flush(m_surface);
    // Copy so later drawing does not change the image.
    int w = cairo_image_surface_get_width(m_surface), h = cairo_image_surface_get_height(m_surface);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    // SOURCE replaces the pixels, alpha included, instead of blending them onto the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, m_surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    auto image = std::make_shared<UIImage>(copy, m_scale);
    cairo_surface_destroy(copy);
    return image;
}

// Takes the context by value, so it is destroyed when the call ends and nobody can draw on the
// shared bitmap through it afterwards.
std::shared_ptr<UIImage> CGContext::imageByFinishing(std::unique_ptr<CGContext> context)
{
    if (!context || !context->m_surface)
        return nullptr;
    if (!context->m_owned)
        return context->makeImage();
    cairo_surface_flush(context->m_surface);
    // The image holds its own reference; the context's goes with it.
    return std::make_shared<UIImage>(context->m_surface, context->m_scale);
}

namespace {

// `owned` is set only for contexts begun here; a pushed one is borrowed and must outlive its
// entry. `imageContext` records which of the two end calls may remove the entry.
struct ContextEntry {
    CGContext* context;
    std::unique_ptr<CGContext> owned;
    bool imageContext;
};

std::vector<ContextEntry>& contextStack()
{
    thread_local std::vector<ContextEntry> stack;
    return stack;
}

} // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale)
{
    if (scale <= 0)
        scale = UIScreen::mainScreen()->scale();
    auto ctx = CGContext::bitmap(size, scale, opaque);
    CGContext* raw = ctx.get();
    // The entry is pushed even when bitmap() returned null. The current context is then null, but
    // the matching UIGraphicsEndImageContext removes this entry and not an outer one.
    contextStack().push_back({ raw, std::move(ctx), true });
}

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1.0); }

CGContext* UIGraphicsGetCurrentContext()
{
    auto& s = contextStack();
    return s.empty() ? nullptr : s.back().context;
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    auto* ctx = UIGraphicsGetCurrentContext();
    return ctx ? ctx->makeImage() : nullptr;
}

void UIGraphicsEndImageContext()
{
    auto& s = contextStack();
    if (!s.empty() && s.back().imageContext)
        s.pop_back();
}

void UIGraphicsPushContext(CGContext* context) { contextStack().push_back({ context, nullptr, false }); }

// Removes only an entry made by UIGraphicsPushContext. With an image context on top it does
// nothing, just as UIGraphicsEndImageContext leaves a pushed one alone.
void UIGraphicsPopContext()
{
    auto& s = contextStack();
    if (!s.empty() && !s.back().imageContext)
        s.pop_back();
}
