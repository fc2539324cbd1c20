/*
 * Keeps a tree of layers, runs their animations and paints them through cairo. Changes to
 * animatable values go through `change`, which stamps the layer and its ancestors and hands the
 * old and new value to a surrounding view animation. When drawing, `presentationState` lays the
 * running animations over the model, and `render` paints backdrop blur, shadow, background,
 * content, sublayers and border in that order. Content is drawn into a cairo recording by
 * `ensureContent` and painted from it by `replayContent`, so moving a layer need not run its
 * drawing code again. A damage region, when given, limits which layers draw.
 */
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/layer/CALayerEffects.h"
#include "platform/uikit/layer/CAPathShadowLayer.h"
#include "platform/uikit/layer/CALayerActivity.h"
#include "platform/uikit/layer/CALayerKeptBitmap.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/layer/CAShapeLayer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CAAnimationGroup.h"
#include "platform/uikit/animation/CAPropertyAnimation.h"
#include "platform/uikit/animation/UIViewAnimationContext.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIGraphicsContextScope.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/graphics/CairoGeometry.h"
#include "platform/uikit/graphics/OpaqueFill.h"
#include "platform/uikit/graphics/PixelBlur.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/RecordingPixels.h"

namespace {

// The animations of every layer with an end still to come, by layer and
// serial. Layers are main-thread objects; the lock only keeps a reader on
// another thread safe.
std::mutex s_endingLock;
std::set<std::pair<const CALayer*, std::uint64_t>> s_ending;

void markEnding(const CALayer* layer, std::uint64_t serial)
{
    std::lock_guard lock(s_endingLock);
    // Each layer numbers its own animations, so equal serials are told apart by the layer in the
    // pair.
    s_ending.insert({ layer, serial });
}

// Erasing an absent pair does nothing, so endless animations, which are never entered, and ones
// that have already finished may be passed too.
void markEnded(const CALayer* layer, std::uint64_t serial)
{
    std::lock_guard lock(s_endingLock);
    s_ending.erase({ layer, serial });
}

} // namespace

std::size_t CAEndingAnimationCount()
{
    std::lock_guard lock(s_endingLock);
    return s_ending.size();
}

JV_REGISTER_CLASS(CALayer);

namespace {

// A transform split into scale and rotation (in radians), without its translation. Skew has no
// place here, so a skewed matrix comes back from `parts` and `rebuild` without it.
struct Decomposed {
    double sx, sy, angle;
};

// The x scale is a length and never negative, so a mirrored transform shows as a negative sy,
// through the determinant. For a = 0, b = 2, c = -3, d = 0: sx = 2, angle = pi/2 and sy = (0 + 6)
// / 2 = 3.
Decomposed parts(const CGAffineTransform& m)
{
    double sx = std::hypot(m.a, m.b);
    double angle = std::atan2(m.b, m.a);
    // With sx at 0 there is nothing to divide by, so the length of (c, d) stands in. The angle is
    // 0 in that case, so a transform collapsed in x reads back without its rotation.
    double sy = sx == 0 ? std::hypot(m.c, m.d) : (m.a * m.d - m.b * m.c) / sx;
    return { sx, sy, angle };
}

// Undoes `parts` for a matrix without skew: sx = 2, sy = 3 and an angle of pi/2 give a = 0, b = 2,
// c = -3, d = 0 again, up to rounding.
CGAffineTransform rebuild(double sx, double sy, double angle, double tx, double ty)
{
    double c = std::cos(angle), s = std::sin(angle);
    return { c * sx, s * sx, -s * sy, c * sy, tx, ty };
}

} // namespace

// Lays the size out around the anchor, transforms it there and only then moves it to `position`,
// so scale and rotation act about the anchor. A 100 by 40 layer with anchor (0.5, 0.5) at (200,
// 100) has a local box of (-50, -20, 100, 40) and a frame starting at (150, 80). The origin of the
// bounds plays no part.
CGRect CALayer::State::frame() const
{
    CGRect local = CGRect::make(-anchorPoint.x * bounds.size.width, -anchorPoint.y * bounds.size.height,
        bounds.size.width, bounds.size.height);
    CGRect r = transform.isIdentity() ? local : transform.apply(local);
    return r.offsetBy(position.x, position.y);
}

// The content as last drawn, together with what `ensureContent` compares to decide whether it
// still holds. It owns its three surfaces. `raster` and `kept` are made on demand from
// `recording`, so a new recording always comes with a new cache instead of being put into this
// one.
struct CALayer::ContentCache {
    cairo_surface_t* recording { nullptr };
    // The device matrix the content was recorded under.
    cairo_matrix_t matrix {};
    // Ink extents in that device space; empty when nothing was drawn.
    CGRect ink;
    // Where the recording is complete, in that device space, when the layer
    // recorded only its visible part; empty when it recorded everything.
    CGRect limit;
    // The recording drawn over `limit`, for frames in live motion.
    cairo_surface_t* raster { nullptr };
    // The recording drawn over its ink, kept for replays under a scale
    // while the layer animates.
    cairo_surface_t* kept { nullptr };
    // The layer's `m_contentVersion` when this was recorded; another value there now means that
    // the recording is out of date.
    std::uint64_t version { 0 };
    // Moves on only when a new recording paints other pixels than the one
    // before it: what the compositor damages for.
    std::uint64_t identity { 0 };
    // What subclasses draw from the presented state.
    CGRect bounds;
    // Kept for comparison like the bounds: an animation changes these in the presented state
    // without anyone asking for a redraw.
    double strokeStart { 0 };
    double strokeEnd { 1 };
    ~ContentCache()
    {
        if (recording)
            cairo_surface_destroy(recording);
        if (raster)
            cairo_surface_destroy(raster);
        if (kept)
            cairo_surface_destroy(kept);
    }
};

namespace {

// Ids start at 1 and aren't handed out again when a layer dies. The counter has no lock, so it
// relies on layers being created on one thread.
std::uint64_t nextLayerId()
{
    static std::uint64_t next = 0;
    return ++next;
}

// Starts at 1, which leaves 0 for `contentIdentity` to return when a layer has no recording.
std::uint64_t nextContentIdentity()
{
    static std::uint64_t next = 0;
    return ++next;
}

bool near(double a, double b) { return std::abs(a - b) < 1e-9; }
bool nearInteger(double v) { return std::abs(v - std::round(v)) < 1e-6; }

// Takes the six numbers in cairo's own order xx, yx, xy, yy, x0, y0, the way `render` packs them.
cairo_matrix_t toCairo(const double m[6])
{
    cairo_matrix_t c;
    cairo_matrix_init(&c, m[0], m[1], m[2], m[3], m[4], m[5]);
    return c;
}

// The transform from the recorded device space to the current one.
cairo_matrix_t replayMatrix(const cairo_matrix_t& recorded, const cairo_matrix_t& now)
{
    cairo_matrix_t inverse = recorded;
    cairo_matrix_t out;
    // Content recorded under a matrix that collapses an axis can't be mapped back; the identity
    // stands in, so callers always get a usable matrix.
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
        cairo_matrix_init_identity(&out);
        return out;
    }
    // cairo applies the first factor first: leave the recorded space, then enter the current one.
    // Recorded under a shift of (10, 20) and shown under (15, 20), the result is a shift of (5,
    // 0).
    cairo_matrix_multiply(&out, &inverse, &now);
    return out;
}

bool isIntegerShift(const cairo_matrix_t& m)
{
    return near(m.xx, 1) && near(m.yy, 1) && near(m.xy, 0) && near(m.yx, 0) && nearInteger(m.x0) && nearInteger(m.y0);
}

// A replay that scales the recording a little, mostly smaller (a press
// spring): a bitmap of it resampled shows no pixels of its own.
bool isModestScale(const cairo_matrix_t& m)
{
    // A pure shift is no scale; `replayContent` has other branches for it.
    if (near(m.xx, 1) && near(m.yy, 1) && near(m.xy, 0) && near(m.yx, 0))
        return false;
    double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
    // These are lengths and ignore direction, so a pure rotation, with both at 1, passes as well.
    // A scale of 0.95 passes; 0.5 and 1.2 don't.
    return sx >= 0.75 && sx <= 1.1 && sy >= 0.75 && sy <= 1.1;
}

std::size_t s_keptBitmapsMade = 0;

// `surface`, whose pixel (0, 0) lies at `origin` of the recorded device
// space, filled over `ink` as `map` places that space now.
void fillFromSurface(cairo_t* cr, cairo_surface_t* surface, CGPoint origin, const cairo_matrix_t& map, const CGRect& ink,
    cairo_filter_t filter = CAIRO_FILTER_BILINEAR)
{
    // A cairo pattern matrix leads from the drawing to the surface, so the placement, first by
    // `origin` and then by `map`, has to be inverted. A `map` that flattens an axis has no
    // inverse, and nothing is drawn.
    cairo_matrix_t shift, placed;
    cairo_matrix_init_translate(&shift, origin.x, origin.y);
    cairo_matrix_multiply(&placed, &shift, &map);
    if (cairo_matrix_invert(&placed) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_matrix(pattern, &placed);
    cairo_pattern_set_filter(pattern, filter);
    // Has to come before the transform below: cairo ties a source to the matrix in force at this
    // call, so setting it later would apply `map` twice.
    cairo_set_source(cr, pattern);
    cairo_transform(cr, &map);
    cairo_rectangle(cr, ink.minX(), ink.minY(), ink.size.width, ink.size.height);
    // cairo has already stored the path in device space, so this doesn't move it; it puts back the
    // identity matrix the callers had set.
    cairo_identity_matrix(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// Device pixels recorded beyond the visible area, so that small pans by
// whole pixels can replay the recording; in live motion, a share of the
// view on each side, so that a pinch out keeps replaying for a while.
constexpr double kRecordingMargin = 32;
// A context 800 device pixels wide gets 200 more on each side; `ensureContent` uses whichever of
// the two margins is larger.
constexpr double kLiveMotionMargin = 0.25;

// Only the address matters, as the key of a value attached to a layer.
const char kLiveMotionKey = 0;
// Layers in live motion being rendered, counting nesting.
int s_liveRenders = 0;

// The slack of a millionth of a pixel keeps rounding in inverted and multiplied matrices from
// failing a box that just fits.
bool contains(const CGRect& outer, const CGRect& inner)
{
    return inner.minX() >= outer.minX() - 1e-6 && inner.minY() >= outer.minY() - 1e-6
        && inner.maxX() <= outer.maxX() + 1e-6 && inner.maxY() <= outer.maxY() + 1e-6;
}

// Boxes that merely touch give an empty result: (0, 0, 10, 10) and (10, 0, 5, 5) have x0 = x1 =
// 10.
CGRect intersection(const CGRect& a, const CGRect& b)
{
    double x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    double x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0)
        return {};
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

// Whether what the context shows, mapped back to where the content was
// recorded, lies where the recording is complete.
bool recordingCovers(const CGRect& limit, const cairo_matrix_t& replay, CGSize contextSize, double contextScale)
{
    if (limit.size.width <= 0 || limit.size.height <= 0)
        return true;
    cairo_matrix_t back = replay;
    if (cairo_matrix_invert(&back) != CAIRO_STATUS_SUCCESS)
        return false;
    // With a margin of 32, content moved right by 20 maps this area back to start at -20, which is
    // still recorded; moved by 40 it starts at -40, outside the limit, and has to be drawn again.
    CGRect shown = CGRect::make(0, 0, contextSize.width * contextScale, contextSize.height * contextScale);
    return contains(limit, mapBox(back, shown));
}

} // namespace

std::uint64_t& CALayer::passCounter()
{
    // From 1, so that a layer never stamped reads as older than any pass.
    static std::uint64_t passes = 1;
    return passes;
}

// Stamps the whole chain up to the root, so the top of a subtree tells whether anything below it
// changed. The walk stops at the first layer stamped in this pass, which is right only as long as
// code that links a child also marks the new parent.
void CALayer::markChanged()
{
    const std::uint64_t now = passCounter();
    // Ancestors of a layer stamped in this pass are stamped already.
    for (CALayer* l = this; l && l->m_changed != now; l = l->m_superlayer)
        l->m_changed = now;
}

// While this is on, `render` treats the layer and all below it as animating, and shapes that
// record only their visible part use the wider margin and move as a bitmap.
void CALayerSetLiveMotion(CALayer& layer, bool on)
{
    layer.markChanged();
    if (on)
        layer.setAttached(&kLiveMotionKey, true);
    else
        layer.setAttached(&kLiveMotionKey, std::any());
}

bool CALayerIsInLiveMotion(const CALayer& layer) { return layer.attached<bool>(&kLiveMotionKey).value_or(false); }

// Edges that only touch don't count: a box ending at x = 10 doesn't meet a rectangle starting
// there.
bool CALayer::DamageRegion::intersects(const CGRect& box) const
{
    if (box.size.width <= 0 || box.size.height <= 0)
        return false;
    for (const auto& r : rects)
        if (box.minX() < r.maxX() && r.minX() < box.maxX() && box.minY() < r.maxY() && r.minY() < box.maxY())
            return true;
    return false;
}

CALayer::CALayer() : m_id(nextLayerId()) {}

CALayer::~CALayer()
{
    // Other owners may keep the children alive after this layer, so their raw back pointers have
    // to be cleared.
    for (auto& child : m_sublayers)
        child->m_superlayer = nullptr;
    // Callbacks may touch other objects; they must not find this layer's
    // animations half torn down.
    auto running = std::move(m_animations);
    // A separate loop before the callbacks, so one that asks for `CAEndingAnimationCount` finds
    // none of this layer's animations in it.
    for (auto& a : running)
        markEnded(this, a.serial);
    for (auto& a : running)
        a.animation->notifyStop(false);
}

std::shared_ptr<CALayer> CALayer::layer() { return std::make_shared<CALayer>(); }

// Writes one model value and spreads the news. The old value is read before the write because a
// view animation needs both ends, and `layerDidChange` runs last, when the model already holds the
// new value. Nothing here checks whether the value differs; callers that want an equal value
// ignored compare first, as `setBounds` does.
void CALayer::change(std::string_view keyPath, const AnimatableValue& newValue)
{
    AnimatableValue old = readKeyPath(m_model, keyPath);
    // Only a new size asks for a redraw here. A moved bounds origin is noticed later by
    // `ensureContent`, which compares the whole rectangle.
    CGSize oldSize = m_model.bounds.size;
    writeKeyPath(m_model, keyPath, newValue);
    markChanged();
    // Content is drawn for a size.
    if (m_model.bounds.size != oldSize)
        setNeedsDisplay();
    // Layers that cast their shadow from their own drawing draw it again.
    if (keyPath.starts_with("shadow"))
        setNeedsDisplay();
    if (m_animatesWithViews)
        if (auto* ctx = UIViewAnimationContext::current())
            ctx->layerChanged(*this, keyPath, old, newValue);
    layerDidChange(keyPath);
}

void CALayer::setBounds(const CGRect& b)
{
    if (b != m_model.bounds)
        change("bounds", b);
}

void CALayer::setPosition(CGPoint p)
{
    if (p != m_model.position)
        change("position", p);
}

// Written straight to the model, so view animations don't see it. `position` stays, which means
// the frame moves: for a layer 100 wide, going from 0.5 to 0 in x shifts the frame 50 to the
// right.
void CALayer::setAnchorPoint(CGPoint p)
{
    m_model.anchorPoint = p;
    markChanged();
    layerDidChange("anchorPoint");
}

void CALayer::setAffineTransform(const CGAffineTransform& t)
{
    if (t != m_model.transform)
        change("transform", t);
}

// Finds the position that puts the anchor at its place in the new frame: (10, 20, 100, 40) with
// anchor (0.5, 0.5) gives (60, 40). The transform isn't considered, so `frame()` is sure to return
// the same rectangle only while it is the identity. The origin of the bounds is kept, and with it
// any scroll offset.
void CALayer::setFrame(const CGRect& frame)
{
    auto f = frame.standardized();
    setPosition({ f.origin.x + m_model.anchorPoint.x * f.size.width, f.origin.y + m_model.anchorPoint.y * f.size.height });
    setBounds(CGRect { m_model.bounds.origin, f.size });
}

void CALayer::setOpacity(float o)
{
    // Clamped before the comparison, so setting 1.5 on a fully opaque layer changes nothing.
    double v = std::clamp(double(o), 0.0, 1.0);
    if (v != m_model.opacity)
        change("opacity", v);
}

// Only a real change stamps the layer, but `layerDidChange` is called either way;
// `setMasksToBounds` does the same.
void CALayer::setHidden(bool hidden)
{
    if (hidden != m_hidden)
        markChanged();
    m_hidden = hidden;
    layerDidChange("hidden");
}

void CALayer::setMasksToBounds(bool v)
{
    if (v != m_masksToBounds)
        markChanged();
    m_masksToBounds = v;
    layerDidChange("masksToBounds");
}

void CALayer::setBackgroundColor(UIColorPtr c)
{
    if (c != m_model.backgroundColor)
        change("backgroundColor", c);
}

// These six don't compare with the current value, so setting the same one again still counts as a
// change and reaches a running view animation.
void CALayer::setCornerRadius(double r) { change("cornerRadius", std::max(0.0, r)); }
void CALayer::setBorderWidth(double w) { change("borderWidth", std::max(0.0, w)); }
void CALayer::setBorderColor(UIColorPtr c) { change("borderColor", std::move(c)); }
void CALayer::setShadowColor(UIColorPtr c) { change("shadowColor", std::move(c)); }
void CALayer::setShadowOpacity(float v) { change("shadowOpacity", std::clamp(double(v), 0.0, 1.0)); }
void CALayer::setShadowOffset(CGSize s) { change("shadowOffset", s); }
void CALayer::setShadowRadius(double r) { change("shadowRadius", std::max(0.0, r)); }

void CALayer::setValueForKeyPath(std::string_view keyPath, const AnimatableValue& value) { change(keyPath, value); }

AnimatableValue CALayer::readKeyPath(const State& s, std::string_view k)
{
    if (k == "position") return s.position;
    if (k == "position.x") return s.position.x;
    if (k == "position.y") return s.position.y;
    if (k == "bounds") return s.bounds;
    if (k == "bounds.size") return s.bounds.size;
    if (k == "bounds.size.width") return s.bounds.size.width;
    if (k == "bounds.size.height") return s.bounds.size.height;
    if (k == "bounds.origin") return s.bounds.origin;
    if (k == "anchorPoint") return s.anchorPoint;
    if (k == "transform") return s.transform;
    if (k == "opacity") return s.opacity;
    if (k == "backgroundColor") return s.backgroundColor;
    if (k == "cornerRadius") return s.cornerRadius;
    if (k == "borderWidth") return s.borderWidth;
    if (k == "borderColor") return s.borderColor;
    if (k == "shadowColor") return s.shadowColor;
    if (k == "shadowOpacity") return s.shadowOpacity;
    if (k == "shadowOffset") return s.shadowOffset;
    if (k == "shadowRadius") return s.shadowRadius;
    if (k == "strokeStart") return s.strokeStart;
    if (k == "strokeEnd") return s.strokeEnd;
    // The remaining paths name parts of the transform, which have to be worked out from the
    // matrix.
    auto d = parts(s.transform);
    if (k == "transform.scale" || k == "transform.scale.x") return d.sx;
    if (k == "transform.scale.y") return d.sy;
    if (k == "transform.rotation" || k == "transform.rotation.z") return d.angle;
    if (k == "transform.translation.x") return s.transform.tx;
    if (k == "transform.translation.y") return s.transform.ty;
    if (k == "transform.translation") return CGPoint { s.transform.tx, s.transform.ty };
    // An unknown path reads as 0.0 instead of failing.
    return 0.0;
}

// A value of the wrong type leaves the field as it was: `num` and `color` fall back to the current
// value and the other branches skip the write.
void CALayer::writeKeyPath(State& s, std::string_view k, const AnimatableValue& v)
{
    auto num = [&v](double fallback) {
        auto* d = std::get_if<double>(&v);
        return d ? *d : fallback;
    };
    auto color = [&v](const UIColorPtr& fallback) {
        auto* c = std::get_if<UIColorPtr>(&v);
        return c ? *c : fallback;
    };
    if (k == "position") { if (auto* p = std::get_if<CGPoint>(&v)) s.position = *p; }
    else if (k == "position.x") s.position.x = num(s.position.x);
    else if (k == "position.y") s.position.y = num(s.position.y);
    else if (k == "bounds") { if (auto* r = std::get_if<CGRect>(&v)) s.bounds = *r; }
    else if (k == "bounds.size") { if (auto* z = std::get_if<CGSize>(&v)) s.bounds.size = *z; }
    else if (k == "bounds.size.width") s.bounds.size.width = num(s.bounds.size.width);
    else if (k == "bounds.size.height") s.bounds.size.height = num(s.bounds.size.height);
    else if (k == "bounds.origin") { if (auto* p = std::get_if<CGPoint>(&v)) s.bounds.origin = *p; }
    else if (k == "anchorPoint") { if (auto* p = std::get_if<CGPoint>(&v)) s.anchorPoint = *p; }
    else if (k == "transform") { if (auto* t = std::get_if<CGAffineTransform>(&v)) s.transform = *t; }
    // No clamping here: additive animations pass through out-of-range sums.
    else if (k == "opacity") s.opacity = num(s.opacity);
    else if (k == "backgroundColor") s.backgroundColor = color(s.backgroundColor);
    else if (k == "cornerRadius") s.cornerRadius = num(s.cornerRadius);
    else if (k == "borderWidth") s.borderWidth = num(s.borderWidth);
    else if (k == "borderColor") s.borderColor = color(s.borderColor);
    else if (k == "shadowColor") s.shadowColor = color(s.shadowColor);
    else if (k == "shadowOpacity") s.shadowOpacity = num(s.shadowOpacity);
    else if (k == "shadowOffset") { if (auto* z = std::get_if<CGSize>(&v)) s.shadowOffset = *z; }
    else if (k == "shadowRadius") s.shadowRadius = std::max(0.0, num(s.shadowRadius));
    else if (k == "strokeStart") s.strokeStart = num(s.strokeStart);
    else if (k == "strokeEnd") s.strokeEnd = num(s.strokeEnd);
    else if (k.starts_with("transform.")) {
        // Splits the matrix, replaces one part and rebuilds it, so the other parts keep their
        // values. Writing 0.5 to `transform.scale` on a layer turned by pi/2 at scale 1 gives a =
        // 0, b = 0.5, c = -0.5, d = 0.
        auto d = parts(s.transform);
        double tx = s.transform.tx, ty = s.transform.ty;
        if (k == "transform.scale") d.sx = d.sy = num(d.sx);
        else if (k == "transform.scale.x") d.sx = num(d.sx);
        else if (k == "transform.scale.y") d.sy = num(d.sy);
        else if (k == "transform.rotation" || k == "transform.rotation.z") d.angle = num(d.angle);
        else if (k == "transform.translation.x") tx = num(tx);
        else if (k == "transform.translation.y") ty = num(ty);
        else if (k == "transform.translation") { if (auto* p = std::get_if<CGPoint>(&v)) { tx = p->x; ty = p->y; } }
        s.transform = rebuild(d.sx, d.sy, d.angle, tx, ty);
    }
}

// Tree.

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayerAtIndex(layer, m_sublayers.size()); }

// A layer that already has a parent is taken out of it first, so it sits in one place at a time.
// The index is applied after that removal: in [A, B, C], inserting A at 2 gives [B, C, A]. An
// index past the end appends.
void CALayer::insertSublayerAtIndex(const std::shared_ptr<CALayer>& layer, std::size_t index)
{
    if (!layer || layer.get() == this)
        return;
    // `layer` may refer to an entry of the very list the removal erases from; this copy keeps the
    // object alive and the pointer steady.
    auto keep = layer;
    if (layer->m_superlayer)
        layer->removeFromSuperlayer();
    index = std::min(index, m_sublayers.size());
    m_sublayers.insert(m_sublayers.begin() + std::ptrdiff_t(index), keep);
    keep->m_superlayer = this;
    // Moves on whenever the children or their order change.
    ++m_treeVersion;
    // Marks the parent, not the child: a child already stamped in this pass would end the walk at
    // once and leave its new ancestors unstamped.
    markChanged();
}

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling)
{
    auto keep = layer;
    if (keep && keep->m_superlayer == this)
        keep->removeFromSuperlayer();
    // Looked up after the removal above, so the index already allows for the gap. A sibling that
    // isn't found puts the layer at the very back; so does passing the layer as its own sibling.
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](auto& l) { return l.get() == sibling; });
    insertSublayerAtIndex(keep, it == m_sublayers.end() ? 0 : std::size_t(it - m_sublayers.begin()));
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling)
{
    auto keep = layer;
    if (keep && keep->m_superlayer == this)
        keep->removeFromSuperlayer();
    // Here an unknown sibling means the front. Moving A above B in [A, B, C] first leaves [B, C],
    // finds B at 0 and inserts at 1, giving [B, A, C].
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(), [&](auto& l) { return l.get() == sibling; });
    insertSublayerAtIndex(keep, it == m_sublayers.end() ? m_sublayers.size() : std::size_t(it - m_sublayers.begin()) + 1);
}

void CALayer::setZPosition(double z)
{
    if (z == m_zPosition)
        return;
    m_zPosition = z;
    // Drawn again where it lies, in its new place among its siblings.
    if (m_superlayer)
        ++m_superlayer->m_treeVersion;
    setNeedsDisplay();
}

// Returns the stored list itself while no child has a z position, and fills `buffer` only when it
// must sort. The result may therefore refer to either one: the buffer has to outlive its use, and
// the children mustn't change meanwhile.
const std::vector<std::shared_ptr<CALayer>>& CALayer::sublayersInDrawOrder(
    std::vector<std::shared_ptr<CALayer>>& buffer) const
{
    if (std::none_of(m_sublayers.begin(), m_sublayers.end(), [](const auto& l) { return l && l->m_zPosition != 0; }))
        return m_sublayers;
    buffer = m_sublayers;
    // Stable, so siblings with equal z keep their list order: A, B, C with z 0, 1, 0 are drawn as
    // A, C, B, with B on top.
    std::stable_sort(buffer.begin(), buffer.end(),
        [](const auto& a, const auto& b) { return (a ? a->m_zPosition : 0) < (b ? b->m_zPosition : 0); });
    return buffer;
}

// Returns a copy that shares ownership of the children, so `render` can walk it even if drawing
// code changes the tree.
std::vector<std::shared_ptr<CALayer>> CALayer::sublayersInDrawOrder() const
{
    std::vector<std::shared_ptr<CALayer>> buffer;
    return sublayersInDrawOrder(buffer);
}

void CALayer::removeFromSuperlayer()
{
    CALayer* parent = m_superlayer;
    if (!parent)
        return;
    // The parent's list may hold the last reference, and the erase below would then destroy this
    // layer while its method still runs.
    auto keep = sharedFromThis<CALayer>();
    auto& list = parent->m_sublayers;
    list.erase(std::remove_if(list.begin(), list.end(), [this](auto& l) { return l.get() == this; }), list.end());
    m_superlayer = nullptr;
    ++parent->m_treeVersion;
    // The link upwards is already cut, so marking this layer instead wouldn't reach the former
    // ancestors.
    parent->markChanged();
}

// Animations.

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key)
{
    if (!animation)
        return;
    // A key names one animation at a time: the earlier one is stopped and told that it didn't
    // finish. An empty key is matched like any other.
    removeAnimationForKey(key);
    const double now = CACurrentMediaTime();
    RunningAnimation run;
    run.key = key;
    run.animation = animation;
    // A begin time of 0 or less means now. One in the past makes the animation join partway
    // through, since elapsed time is counted from here.
    run.start = animation->beginTime() > 0 ? animation->beginTime() : now;
    run.serial = m_nextSerial++;
    markChanged();
    if (std::isfinite(animation->activeDuration()))
        markEnding(this, run.serial);
    // Read before the new animation joins the list, so it can start from what the layer shows at
    // this moment, with the other animations applied but without the one just replaced.
    const State presented = presentationState();
    prepareAnimation(*animation, presented);

    // The timer holds the layer weakly, so a pending end doesn't keep it alive. A layer not owned
    // by a shared pointer gets an empty pointer, and its timer then does nothing.
    std::weak_ptr<CALayer> weak = weak_from_this().expired() ? std::weak_ptr<CALayer>() : weakFromThis<CALayer>();
    // The timer goes by serial, not by key, so it can't end a later animation that reuses the key.
    std::uint64_t serial = run.serial;
    double untilEnd = std::max(0.0, run.start + animation->activeDuration() - now);
    run.endTimer = NSTimer::scheduledTimer(untilEnd, false, [weak, serial] {
        if (auto self = weak.lock())
            self->finishAnimation(serial);
    });
    if (run.start <= now) {
        animation->notifyStart();
    } else {
        std::weak_ptr<CAAnimation> weakAnimation = animation;
        run.startTimer = NSTimer::scheduledTimer(run.start - now, false, [weakAnimation] {
            if (auto a = weakAnimation.lock())
                a->notifyStart();
        });
    }
    m_animations.push_back(std::move(run));
}

// Runs from the end timer; an animation removed in the meantime isn't found. One that isn't
// removed on completion stays in the list and is still consulted by `presentationState`. The
// callback comes last, through a local reference, because it may change the list and because the
// erase may have dropped the list's hold on the animation.
void CALayer::finishAnimation(std::uint64_t serial)
{
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [serial](auto& a) { return a.serial == serial; });
    if (it == m_animations.end())
        return;
    auto animation = it->animation;
    markEnded(this, serial);
    markChanged();
    if (animation->isRemovedOnCompletion())
        m_animations.erase(it);
    animation->notifyStop(true);
}

void CALayer::removeAnimationForKey(const std::string& key)
{
    auto it = std::find_if(m_animations.begin(), m_animations.end(), [&](auto& a) { return a.key == key; });
    if (it == m_animations.end())
        return;
    auto animation = it->animation;
    // Both timers are stopped, so neither reports a start or an end for an animation that is gone.
    if (it->endTimer)
        it->endTimer->invalidate();
    if (it->startTimer)
        it->startTimer->invalidate();
    markEnded(this, it->serial);
    m_animations.erase(it);
    markChanged();
    animation->notifyStop(false);
}

void CALayer::removeAllAnimations()
{
    // Moved out first, so that callbacks which add or remove animations work on the layer's own
    // list and not on the one being walked.
    auto running = std::move(m_animations);
    m_animations.clear();
    if (!running.empty())
        markChanged();
    for (auto& a : running) {
        if (a.endTimer)
            a.endTimer->invalidate();
        if (a.startTimer)
            a.startTimer->invalidate();
        markEnded(this, a.serial);
        a.animation->notifyStop(false);
    }
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const
{
    for (auto& a : m_animations)
        if (a.key == key)
            return a.animation;
    return nullptr;
}

// True while some animation lasting at most `longest` seconds in all has yet to end, including one
// still waiting to start. Longer and endless ones don't count, nor do those kept after their end.
bool CALayer::hasPassingAnimation(double longest) const
{
    double now = CACurrentMediaTime();
    for (auto& a : m_animations) {
        double total = a.animation->activeDuration();
        if (total <= longest && now < a.start + total)
            return true;
    }
    return false;
}

std::vector<std::string> CALayer::animationKeys() const
{
    std::vector<std::string> keys;
    for (auto& a : m_animations)
        keys.push_back(a.key);
    return keys;
}

// Hands each property animation, also inside nested groups, the presented value of its key path.
// Animations of other kinds are left alone.
void CALayer::prepareAnimation(CAAnimation& animation, const State& presented)
{
    if (auto* group = dynamic_cast<CAAnimationGroup*>(&animation)) {
        for (const auto& member : group->animations())
            if (member)
                prepareAnimation(*member, presented);
    } else if (auto* property = dynamic_cast<CAPropertyAnimation*>(&animation)) {
        property->prepare(readKeyPath(presented, property->keyPath()));
    }
}

void CALayer::applyAnimation(const CAAnimation& animation, double elapsed, const State& model, State& s)
{
    if (auto* group = dynamic_cast<const CAAnimationGroup*>(&animation)) {
        group->forEachShown(
            elapsed, [&](const CAAnimation& member, double at) { applyAnimation(member, at, model, s); });
        return;
    }
    auto* property = dynamic_cast<const CAPropertyAnimation*>(&animation);
    if (!property)
        return;
    // Without a progress value the animation has no say at this moment, and the state stays as it
    // is.
    auto p = property->progressAt(elapsed);
    if (!p)
        return;
    const std::string& path = property->keyPath();
    // The base comes from the model, so it doesn't depend on what other animations do. The result
    // replaces what earlier ones left in `s`, unless the animation is additive and blends with it;
    // the order in the list therefore matters.
    AnimatableValue under = readKeyPath(model, path);
    AnimatableValue value = property->valueAt(*p, under);
    if (property->isAdditive())
        value = blendAdditive(readKeyPath(s, path), value, property->additiveReference(under));
    writeKeyPath(s, path, value);
}

CALayer::State CALayer::presentationState() const
{
    if (m_animations.empty())
        return m_model;
    // Applied once, after all animations. With opacity 1 and additive offsets of +0.5 and -0.5,
    // clamping after each step would give 0.5 where the sum is 1.
    auto settle = [](State& s) {
        s.opacity = std::clamp(s.opacity, 0.0, 1.0);
        s.shadowOpacity = std::clamp(s.shadowOpacity, 0.0, 1.0);
        s.cornerRadius = std::max(0.0, s.cornerRadius);
        s.borderWidth = std::max(0.0, s.borderWidth);
    };
    State s = m_model;
    const double now = CACurrentMediaTime();
    for (const auto& run : m_animations)
        applyAnimation(*run.animation, now - run.start, m_model, s);
    settle(s);
    return s;
}

// Drawing.

void CALayer::drawInContext(CGContext& context)
{
    // Paints from bottom to top: the contents image, the subclass's drawing, then the delegate's.
    // Clearing `m_needsDisplay` at the end is what lets `ensureContent` go on using the recording
    // made from this.
    State s = presentationState();
    if (m_contents)
        context.drawImage(s.bounds, *m_contents, m_magnification == Filter::Nearest);
    drawContent(context, s);
    if (auto d = m_delegate.lock()) {
        UIGraphicsContextScope scope(&context);
        d->drawLayerInContext(*this, context);
    }
    m_needsDisplay = false;
}

namespace {

// Told apart by address alone, like the live-motion key, so these have to stay separate objects.
const char kShadowPathKey = 0;
const char kBackdropBlurKey = 0;

// The square root of the area scale, one factor for a matrix that may stretch its axes
// differently: 2 by 8 gives 4. Rotation doesn't change it.
double pixelsPerPoint(const cairo_matrix_t& m) { return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx)); }

// Paints the shadow of what `paintCast` paints (by its alpha), blurred, in
// the shadow's colour, within the context's clip. `castBox` bounds what
// can cast, in device pixels, when known.
void drawCastShadow(CGContext& ctx, const CALayer::State& s, const CGRect* castBox,
    const std::function<void(CGContext&)>& paintCast)
{
    cairo_t* cr = ctx.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Offset and radius are the layer's points, carried to device pixels.
    const double dx = m.xx * s.shadowOffset.width + m.xy * s.shadowOffset.height;
    const double dy = m.yx * s.shadowOffset.width + m.yy * s.shadowOffset.height;
    // The blur works on device pixels: a radius of 4 points at 2 pixels per point goes in as 8.
    const int box = pixelBlurBoxFor(std::max(0.0, s.shadowRadius) * pixelsPerPoint(m));
    double x0, y0, x1, y1;
    cairo_save(cr);
    // Under the identity matrix the clip extents come back in device pixels.
    cairo_identity_matrix(cr);
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_restore(cr);
    // What casts onto the clip: the clip moved back by the offset and grown
    // by the blur's reach.
    CGRect source = CGRect::make(x0 - dx, y0 - dy, x1 - x0, y1 - y0).insetBy(-3 * box - 1, -3 * box - 1);
    // For a clip of (0, 0, 100, 100), an offset of (0, 4) and a box of 2, the source is (-7, -11,
    // 114, 114) at this point; the cast box can only make it smaller.
    if (castBox)
        source = source.intersection(*castBox);
    if (source.isEmpty() || source.size.width < 1 || source.size.height < 1)
        return;
    // Widened to whole pixels, so that partly covered edge pixels stay in the mask.
    const int sx = int(std::floor(source.minX())), sy = int(std::floor(source.minY()));
    const int w = int(std::ceil(source.maxX())) - sx, h = int(std::ceil(source.maxY())) - sy;
    // A mask of more than 16384 pixels on a side isn't made, and the shadow is left out.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
        return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    // Makes the mask stand for the device pixels from (sx, sy) on, so the cast can be painted
    // under the layer's own matrix.
    cairo_surface_set_device_offset(mask, -sx, -sy);
    {
        cairo_t* cast = cairo_create(mask);
        cairo_set_matrix(cast, &m);
        CGContext castCtx(cast, ctx.size(), ctx.scale());
        paintCast(castCtx);
        cairo_destroy(cast);
    }
    // cairo has to finish its drawing before the pixels are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(mask);
    blurAlphaPlane(cairo_image_surface_get_data(mask), w, h, cairo_image_surface_get_stride(mask), box);
    cairo_surface_mark_dirty(mask);
    // Taken off again because the mask is placed by its own corner below; otherwise it would be
    // shifted twice.
    cairo_surface_set_device_offset(mask, 0, 0);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Needs a colour: the caller has asked `CALayerCastsCompositeShadow`, which is false without
    // one.
    const auto& c = *s.shadowColor;
    // The factors multiply: a colour alpha of 0.5, a shadow opacity of 0.4 and a context alpha of
    // 1 give 0.2.
    cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), c.alpha() * s.shadowOpacity * ctx.alpha());
    cairo_mask_surface(cr, mask, sx + dx, sy + dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// Blurs the pixels already painted under the shape `addShape` adds (the
// layer's bounds).
void blurBackdropUnder(CGContext& ctx, const CALayer::State& s, double radius,
    const std::function<void(CGContext&)>& addShape)
{
    cairo_t* cr = ctx.cairo();
    // The surface being painted right now, which is a group's own while an ancestor is translucent
    // or masked. Pixels can only be read from an image surface; on any other the backdrop stays
    // sharp.
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    const auto format = cairo_image_surface_get_format(target);
    // Both accepted formats take four bytes a pixel, which the row copy below counts on.
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const int box = pixelBlurBoxFor(radius * pixelsPerPoint(m));
    if (box <= 0)
        return;
    double ox = 0, oy = 0;
    // A group's surface may start away from the device origin; adding this offset turns device
    // coordinates into its own pixels.
    cairo_surface_get_device_offset(target, &ox, &oy);
    const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
    // Only the backdrop under the bounds, in the target's pixels: what lies
    // beside the layer does not bleed into its edges.
    CGRect shown = mapBox(m, s.bounds).offsetBy(ox, oy);
    shown = shown.intersection(CGRect::make(0, 0, tw, th));
    if (shown.isEmpty())
        return;
    const int px = int(std::floor(shown.minX())), py = int(std::floor(shown.minY()));
    const int pw = std::min(tw, int(std::ceil(shown.maxX()))) - px, ph = std::min(th, int(std::ceil(shown.maxY()))) - py;
    if (pw <= 0 || ph <= 0)
        return;
    cairo_surface_t* copy = cairo_image_surface_create(format, pw, ph);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return;
    }
    cairo_surface_flush(target);
    const int ts = cairo_image_surface_get_stride(target), cs = cairo_image_surface_get_stride(copy);
    const std::uint8_t* from = cairo_image_surface_get_data(target);
    std::uint8_t* to = cairo_image_surface_get_data(copy);
    // Copied row by row, since the two surfaces may have different strides.
    for (int y = 0; y < ph; ++y)
        std::memcpy(to + std::ptrdiff_t(y) * cs, from + std::ptrdiff_t(py + y) * ts + std::ptrdiff_t(px) * 4,
            std::size_t(pw) * 4);
    blurColourPixels(to, pw, ph, cs, box);
    cairo_surface_mark_dirty(copy);
    // Back over the bounds' shape only, in place of what was there.
    cairo_save(cr);
    ctx.beginPath();
    addShape(ctx);
    cairo_identity_matrix(cr);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Subtracting the offset turns the target's pixel position back into a device coordinate.
    cairo_set_source_surface(cr, copy, px - ox, py - oy);
    // A layer fading in or out blurs its backdrop as far as it shows.
    cairo_paint_with_alpha(cr, std::clamp(s.opacity, 0.0, 1.0));
    cairo_restore(cr);
    cairo_surface_destroy(copy);
}

} // namespace

void CALayerSetShadowPath(CALayer& layer, std::shared_ptr<UIBezierPath> path)
{
    // A null path clears the entry, and the shadow follows the layer's own drawing again. Marking
    // is enough, because `render` looks the path up each time and doesn't record it.
    layer.setAttached(&kShadowPathKey, path ? std::any(std::move(path)) : std::any());
    layer.markChanged();
}

std::shared_ptr<UIBezierPath> CALayerShadowPath(const CALayer& layer)
{
    return layer.attached<std::shared_ptr<UIBezierPath>>(&kShadowPathKey).value_or(nullptr);
}

void CALayerSetBackdropBlurRadius(CALayer& layer, double radius)
{
    // A radius of 0 or less clears the entry; the getter then gives 0, and `render` leaves the
    // backdrop alone.
    layer.setAttached(&kBackdropBlurKey, radius > 0 ? std::any(radius) : std::any());
    layer.markChanged();
}

double CALayerBackdropBlurRadius(const CALayer& layer) { return layer.attached<double>(&kBackdropBlurKey).value_or(0); }

// Chooses between the two kinds of shadow in `render`. True means one cast from a shadow path or
// from the alpha of the whole subtree. An opaque background without a path gives false, as its
// shape is known and a few plain fills will do.
bool CALayerCastsCompositeShadow(const CALayer& layer, const CALayer::State& s)
{
    if (s.shadowOpacity <= 0 || !s.shadowColor || s.shadowColor->alpha() <= 0)
        return false;
    // These draw their shadow with their own drawing.
    if (dynamic_cast<const CAPathShadowLayer*>(&layer))
        return false;
    if (auto* shape = dynamic_cast<const CAShapeLayer*>(&layer)) {
        const bool filled = shape->path() && !shape->path()->isEmpty() && shape->fillColor()
            && shape->fillColor()->alpha() > 0;
        // With a visible background the outline is more than the shape, so such a layer goes on to
        // the general test.
        if (filled && !(s.backgroundColor && s.backgroundColor->alpha() > 0))
            return false;
    }
    return CALayerShadowPath(layer) || !(s.backgroundColor && s.backgroundColor->alpha() >= 1);
}

// Adds to the context's current path, so callers have to begin a new one. Corners missing from
// `m_maskedCorners` stay square whatever the radius.
void CALayer::roundedPath(CGContext& ctx, const State& s, CGRect rect, double radius) const
{
    auto r = [&](unsigned bit) { return (m_maskedCorners & bit) ? radius : 0.0; };
    if (radius <= 0)
        ctx.addRect(rect);
    else
        ctx.addRoundedRect(rect, r(kCALayerMinXMinYCorner), r(kCALayerMaxXMinYCorner), r(kCALayerMaxXMaxYCorner),
            r(kCALayerMinXMaxYCorner));
    (void)s;
}

// Called once for the background and once for the border, because the content and sublayers are
// painted in between.
void CALayer::drawBackgroundAndBorder(CGContext& ctx, const State& s, bool border)
{
    if (!border) {
        if (s.backgroundColor && s.backgroundColor->alpha() > 0) {
            ctx.beginPath();
            roundedPath(ctx, s, s.bounds, s.cornerRadius);
            ctx.setFillColor(s.backgroundColor);
            ctx.fillPath();
        }
        return;
    }
    if (s.borderWidth > 0 && s.borderColor && s.borderColor->alpha() > 0) {
        // The border lies inside the bounds.
        double w = std::min(s.borderWidth, std::min(s.bounds.size.width, s.bounds.size.height) / 2);
        ctx.saveGState();
        // A stroke is centred on its path, so the path is pulled in by half the width: on a layer
        // 100 wide, a border of 10 runs along 5 and 95 and covers 0 to 10 and 90 to 100. The
        // radius shrinks by the same half, so the outer curve keeps the layer's own.
        ctx.beginPath();
        roundedPath(ctx, s, s.bounds.insetBy(w / 2, w / 2), std::max(0.0, s.cornerRadius - w / 2));
        ctx.setLineWidth(w);
        ctx.setStrokeColor(s.borderColor);
        ctx.strokePath();
        ctx.restoreGState();
    }
}

// Keeps the present recording if it fits the presented state and the place it will be shown, and
// otherwise records afresh. The old cache stays until the end because the new drawing is compared
// with it.
void CALayer::ensureContent(const double matrix[6], const State& s, bool animating, CGSize contextSize,
    double contextScale)
{
    cairo_matrix_t now = toCairo(matrix);
    if (m_content && !m_needsDisplay && m_content->version == m_contentVersion && m_content->bounds == s.bounds
        && m_content->strokeStart == s.strokeStart && m_content->strokeEnd == s.strokeEnd) {
        // While it moves, the recording follows; at rest it must land on
        // whole device pixels under the same scale and rotation, so that it
        // shows exactly as a fresh drawing would.
        cairo_matrix_t replay = replayMatrix(m_content->matrix, now);
        // At rest, a move by 3 pixels replays the recording, while a move by 3.5 draws again.
        if ((animating || isIntegerShift(replay))
            && recordingCovers(m_content->limit, replay, contextSize, contextScale))
            return;
    }
    auto cache = std::make_unique<ContentCache>();
    // Without extents the recording is unbounded, so drawing outside the layer's bounds is kept
    // too.
    cache->recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cache->matrix = now;
    cache->version = m_contentVersion;
    cache->bounds = s.bounds;
    cache->strokeStart = s.strokeStart;
    cache->strokeEnd = s.strokeEnd;
    cairo_t* cr = cairo_create(cache->recording);
    // A shape layer knows what its content covers; long strokes record only
    // what shows.
    const auto* shape = !m_contents && !m_delegate.lock() ? dynamic_cast<const CAShapeLayer*>(this) : nullptr;
    // `shape` is null when an image or a delegate takes part, since the shape can't speak for
    // their extent. For a context of 800 by 600 device pixels the limit is (-32, -32, 864, 664),
    // or (-200, -150, 1200, 900) in live motion.
    if (shape && shape->drawsOnlyInsideClip() && contextSize.width > 0 && contextSize.height > 0) {
        double w = contextSize.width * contextScale, h = contextSize.height * contextScale;
        double mx = kRecordingMargin, my = kRecordingMargin;
        if (s_liveRenders > 0)
            mx = std::max(mx, w * kLiveMotionMargin), my = std::max(my, h * kLiveMotionMargin);
        cache->limit = CGRect::make(-mx, -my, w + 2 * mx, h + 2 * my);
        // The limit is in device pixels, so the clip is set before the layer's matrix is.
        cairo_rectangle(cr, cache->limit.minX(), cache->limit.minY(), cache->limit.size.width, cache->limit.size.height);
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &now);
    {
        CGContext recorder(cr, contextSize, contextScale);
        drawInContext(recorder);
    }
    cairo_destroy(cr);
    std::optional<CGRect> extent = shape ? std::optional(shape->drawnExtent(s)) : std::nullopt;
    if (extent) {
        // Whole device pixels around the box, one to spare for antialiasing.
        CGRect box = extent->size.width > 0 && extent->size.height > 0 ? mapBox(now, *extent) : CGRect {};
        if (box.size.width > 0 && box.size.height > 0) {
            // An extent from 10.4 to 20.2 becomes 9 to 22.
            double x0 = std::floor(box.minX()) - 1, y0 = std::floor(box.minY()) - 1;
            box = CGRect::make(x0, y0, std::ceil(box.maxX()) + 1 - x0, std::ceil(box.maxY()) + 1 - y0);
            if (cache->limit.size.width > 0)
                box = intersection(box, cache->limit);
        }
        cache->ink = box;
    } else {
        double x = 0, y = 0, w = 0, h = 0;
        cairo_recording_surface_ink_extents(cache->recording, &x, &y, &w, &h);
        cache->ink = CGRect::make(x, y, w, h);
    }
    // Setters often ask for a redraw that draws the same again.
    const bool same = m_content && m_content->ink == cache->ink
        && std::memcmp(&m_content->matrix, &cache->matrix, sizeof(cairo_matrix_t)) == 0
        && (cache->ink.size.width <= 0 || cache->ink.size.height <= 0
            || recordingpixels::samePixels(m_content->recording, cache->recording, cache->ink));
    // An unchanged identity tells the compositor that nothing looks different. The cheap
    // comparisons of ink and matrix come first, and two drawings without ink match without a look
    // at their pixels.
    cache->identity = same ? m_content->identity : nextContentIdentity();
    // Frees the old cache along with its bitmaps, which showed the old recording.
    m_content = std::move(cache);
}

std::size_t CALayerKeptBitmapsMade() { return s_keptBitmapsMade; }

// Paints what `ensureContent` left, in one of four ways: a bitmap of the visible part in live
// motion, a bitmap of the ink under a modest scale while animating, a copy shifted by whole
// pixels, or the recording resampled.
void CALayer::replayContent(CGContext& ctx, bool animating) const
{
    if (!m_content || m_content->ink.size.width <= 0 || m_content->ink.size.height <= 0)
        return;
    cairo_t* cr = ctx.cairo();
    cairo_matrix_t now;
    cairo_get_matrix(cr, &now);
    cairo_matrix_t map = replayMatrix(m_content->matrix, now);
    // This bitmap only serves motion, so it is dropped at rest and made anew when next needed.
    if (!animating && m_content->kept) {
        cairo_surface_destroy(m_content->kept);
        m_content->kept = nullptr;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const CGRect& ink = m_content->ink;
    if (s_liveRenders > 0 && m_content->limit.size.width > 0) {
        // In live motion the last drawing moves as a bitmap.
        const CGRect& limit = m_content->limit;
        if (!m_content->raster) {
            m_content->raster = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(limit.size.width)),
                int(std::ceil(limit.size.height)));
            cairo_t* r = cairo_create(m_content->raster);
            cairo_set_source_surface(r, m_content->recording, -limit.minX(), -limit.minY());
            cairo_paint(r);
            cairo_destroy(r);
        }
        fillFromSurface(cr, m_content->raster, limit.origin, map, ink);
    } else if (animating && isModestScale(map)) {
        // A spring or a fade-in scale: drawn once at rest size, then only
        // resampled until the motion ends and the content is drawn afresh.
        const double x0 = std::floor(ink.minX()), y0 = std::floor(ink.minY());
        if (!m_content->kept) {
            // Measured from the floored corner: ink from 10.5 to 20.2 starts at 10 and gets 11
            // pixels.
            const int w = int(std::ceil(ink.maxX()) - x0), h = int(std::ceil(ink.maxY()) - y0);
            m_content->kept = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
            cairo_t* r = cairo_create(m_content->kept);
            cairo_set_source_surface(r, m_content->recording, -x0, -y0);
            cairo_paint(r);
            cairo_destroy(r);
            ++s_keptBitmapsMade;
        }
        fillFromSurface(cr, m_content->kept, CGPoint { x0, y0 }, map, ink);
    } else if (isIntegerShift(map)) {
        double dx = std::round(map.x0), dy = std::round(map.y0);
        // Each recorded pixel lands on one device pixel, so nothing is resampled. Rounding drops
        // the tiny error that `isIntegerShift` lets through.
        cairo_set_source_surface(cr, m_content->recording, dx, dy);
        cairo_rectangle(cr, std::floor(ink.minX()) + dx, std::floor(ink.minY()) + dy,
            std::ceil(ink.maxX()) - std::floor(ink.minX()), std::ceil(ink.maxY()) - std::floor(ink.minY()));
        cairo_fill(cr);
    } else {
        // The recording already uses the recorded device space, hence the zero origin.
        fillFromSurface(cr, m_content->recording, CGPoint { 0, 0 }, map, ink, CAIRO_FILTER_GOOD);
    }
    cairo_restore(cr);
}

std::uint64_t CALayer::contentIdentity() const { return m_content ? m_content->identity : 0; }

// Carries the ink box from where it was recorded to `matrix` without drawing anything; empty when
// there is no recording or no ink.
CGRect CALayer::contentBox(const double matrix[6]) const
{
    if (!m_content || m_content->ink.size.width <= 0 || m_content->ink.size.height <= 0)
        return {};
    return mapBox(replayMatrix(m_content->matrix, toCairo(matrix)), m_content->ink);
}

void CALayer::renderInContext(CGContext& ctx) { render(ctx, nullptr, false); }

void CALayer::render(CGContext& ctx, const DamageRegion* damage, bool animating, bool trusted)
{
    if (m_hidden)
        return;
    State s = presentationState();
    // The sublayers go with it, because opacity applies to the subtree as a whole.
    if (s.opacity <= 0.001)
        return;
    const bool live = CALayerIsInLiveMotion(*this);
    // Passed down to the sublayers, whose recordings may then follow an ancestor's motion instead
    // of being drawn again at every step.
    animating = animating || !m_animations.empty() || live;
    // Adds 0 or 1 to the count and takes it off again on every way out, early returns included.
    struct LiveScope {
        bool on;
        explicit LiveScope(bool live) : on(live) { s_liveRenders += on; }
        ~LiveScope() { s_liveRenders -= on; }
    } liveScope(live);
    // Boxes from the compositor's walk, when this layer was part of it.
    const bool culled = damage && (trusted || m_pass == damage->pass);
    if (culled && !damage->intersects(m_passTreeBox))
        return;
    // The tree box above spans the sublayers too, this one the layer's own drawing. When only the
    // first meets the damage, the layer skips itself but still walks its children.
    bool drawSelf = !culled || damage->intersects(m_passBox);
    bool coveredByFloor = false;
    // Layers painted before the floor are hidden by it within the damage, so they skip their own
    // drawing and only walk their children. The flag lives in the damage region, so layers visited
    // later see that the floor has been reached.
    if (culled && damage->floor && !damage->floorReached) {
        // A border is painted after the sublayers, so it may lie over the
        // floor; such a layer paints as usual.
        if (damage->floor == this) {
            damage->floorReached = true;
        } else if (drawSelf && !(s.borderWidth > 0 && s.borderColor && s.borderColor->alpha() > 0)) {
            drawSelf = false;
            coveredByFloor = true;
            ++damage->covered;
        }
    }
    // Once a layer's `m_skipPass` matches the pass, its whole subtree goes by its stored boxes,
    // even where the layers' own `m_pass` is older.
    const bool trustChildren = culled && (trusted || m_skipPass == damage->pass);
    cairo_t* cr = ctx.cairo();
    ctx.saveGState();
    // The last step acts on points first: the anchor moves to the origin, the transform acts about
    // it, and `position` puts it in place, as in `State::frame`. Taking off the bounds origin is
    // what scrolls: an origin of (0, 50) moves content and sublayers up by 50.
    ctx.translateCTM(s.position.x, s.position.y);
    if (!s.transform.isIdentity())
        ctx.concatCTM(s.transform);
    ctx.translateCTM(-s.anchorPoint.x * s.bounds.size.width - s.bounds.origin.x,
        -s.anchorPoint.y * s.bounds.size.height - s.bounds.origin.y);

    // Before any group of its own: the backdrop is what lies below.
    if (drawSelf)
        if (double blur = CALayerBackdropBlurRadius(*this); blur > 0)
            blurBackdropUnder(ctx, s, blur, [&](CGContext& c) { roundedPath(c, s, s.bounds, s.cornerRadius); });
    // Opacity and mask have to act on the finished subtree as one picture, or overlapping
    // sublayers would show through each other.
    const bool group = s.opacity < 0.999 || m_mask;
    if (group)
        cairo_push_group(cr);

    // An opaque background that fills all the damage paints it as plain
    // rectangles, the same pixels its shape would give there; the shadow
    // under it would not show at all.
    const bool fillsDamage = [&] {
        if (!drawSelf || !culled || !s.backgroundColor || s.backgroundColor->alpha() < 1 || ctx.alpha() < 1)
            return false;
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        OpaqueFill fill = OpaqueFill::of(m, s.bounds, s.cornerRadius, mapBox(m, s.bounds));
        // One rectangle that the fill doesn't hide completely is enough to go back to drawing the
        // shape.
        return std::all_of(damage->rects.begin(), damage->rects.end(), [&](const CGRect& r) { return fill.hides(r); });
    }();
    if (!coveredByFloor && CALayerCastsCompositeShadow(*this, s)) {
        // Cast from the whole subtree, not just what the damage lets draw.
        auto path = CALayerShadowPath(*this);
        // The stored box is up to date only for a culled layer, and it says nothing about a shadow
        // path, which may reach beyond it.
        const CGRect* castBox = culled && !path ? &m_passTreeBox : nullptr;
        drawCastShadow(ctx, s, castBox, [&](CGContext& c) {
            if (path) {
                if (!path->isEmpty()) {
                    c.beginPath();
                    c.addPath(*path);
                    // Any opaque colour would do, as the mask keeps only alpha.
                    c.setFillColor(UIColor::blackColor());
                    c.fillPath();
                }
                return;
            }
            // Repeats the normal painting order, including the clip, so the shadow takes the
            // outline of what is shown.
            drawBackgroundAndBorder(c, s, false);
            c.saveGState();
            if (m_masksToBounds) {
                c.beginPath();
                roundedPath(c, s, s.bounds, s.cornerRadius);
                c.clip();
            }
            cairo_matrix_t cm;
            cairo_get_matrix(c.cairo(), &cm);
            const double castMatrix[6] = { cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0 };
            // The cast is painted under the layer's own matrix, so a recording made here can serve
            // the visible drawing below as well.
            ensureContent(castMatrix, s, animating, c.size(), c.scale());
            replayContent(c, animating);
            for (const auto& child : sublayersInDrawOrder())
                child->render(c, nullptr, animating);
            c.restoreGState();
            drawBackgroundAndBorder(c, s, true);
        });
    } else if (drawSelf && s.shadowOpacity > 0 && s.shadowColor && s.backgroundColor && s.backgroundColor->alpha() > 0
        && !fillsDamage) {
        // A soft shadow from a few widening, fading copies of the shape.
        const int steps = s.shadowRadius > 0 ? 4 : 1;
        // Widest first: a radius of 8 gives copies 8, 6, 4 and 2 wider than the shape, each with a
        // quarter of the shadow's alpha, so they add up towards the middle. A radius of 0 gives
        // one copy of the shape's size.
        for (int i = steps; i >= 1; --i) {
            double grow = s.shadowRadius * i / steps;
            ctx.beginPath();
            roundedPath(ctx, s, s.bounds.offsetBy(s.shadowOffset.width, s.shadowOffset.height).insetBy(-grow / 2, -grow / 2),
                s.cornerRadius + grow / 2);
            ctx.setFillColor(s.shadowColor->colorWithAlphaComponent(s.shadowColor->alpha() * s.shadowOpacity / steps));
            ctx.fillPath();
        }
    }
    if (fillsDamage) {
        cairo_save(cr);
        // Damage rectangles are in device pixels, so the layer's matrix must not apply to them.
        cairo_identity_matrix(cr);
        for (const auto& r : damage->rects)
            cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        const auto& c = *s.backgroundColor;
        cairo_set_source_rgba(cr, c.red(), c.green(), c.blue(), 1);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (drawSelf) {
        drawBackgroundAndBorder(ctx, s, false);
    }
    // Saved separately so that the clip ends before the border, which goes over the sublayers.
    ctx.saveGState();
    if (m_masksToBounds) {
        ctx.beginPath();
        roundedPath(ctx, s, s.bounds, s.cornerRadius);
        ctx.clip();
    }
    if (drawSelf) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const double matrix[6] = { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 };
        ensureContent(matrix, s, animating, ctx.size(), ctx.scale());
        replayContent(ctx, animating);
    }
    for (const auto& child : sublayersInDrawOrder())
        child->render(ctx, damage, animating, trustChildren);
    ctx.restoreGState();
    if (drawSelf)
        drawBackgroundAndBorder(ctx, s, true);

    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (m_mask) {
            // The mask is drawn under the layer's own matrix, then its alpha cuts the content. The
            // result goes into another group, so the opacity is applied just once, at the end.
            cairo_push_group(cr);
            m_mask->render(ctx, nullptr, animating);
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(maskPattern);
            // Released before the name is reused; the context holds its own reference for as long
            // as the pattern is its source.
            cairo_pattern_destroy(content);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, s.opacity);
        cairo_pattern_destroy(content);
    }
    ctx.restoreGState();
}
