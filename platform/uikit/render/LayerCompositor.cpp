/*
 * Turns layer trees into one bitmap in two phases, a walk that decides what changed and a paint
 * clipped to that damage. compose sends visit down from each root; visit compares each layer it
 * walks with its stored record, adds old and new boxes to m_damage, and hands matrix, clip and
 * group state down while boxes and liveness come back up. Blur widening and then the cover search
 * read the finished damage, so both run after the walk and before the paint. The pass number,
 * stamped on records and layers alike, is how later steps tell what this frame has reached.
 */
#include "platform/uikit/render/LayerCompositor.h"

#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/uikit/animation/CAFrameTime.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/CairoGeometry.h"
#include "platform/uikit/graphics/OpaqueFill.h"
#include "platform/uikit/graphics/PixelBlur.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/layer/CALayerEffects.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/layer/CAShapeLayer.h"

namespace {

// Damage beyond this many rectangles collapses into their bounding box.
constexpr std::size_t kMaxDamageRects = 24;

// Order matters in this running hash: the same values added in another order give another result.
// Flags are cast before they go in, as a bare bool would convert equally well to the integer and
// the double overload.
struct Hash {
    std::uint64_t h { 1469598103934665603ull };
    Hash& add(std::uint64_t v)
    {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return *this;
    }
    // Negative zero compares equal to zero but has other bits, so it is folded to 0.0; otherwise a
    // layer could count as changed without any visible difference.
    Hash& add(double v) { return add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    Hash& add(const CGRect& r) { return add(r.origin.x).add(r.origin.y).add(r.size.width).add(r.size.height); }
    Hash& add(const UIColorPtr& c)
    {
        // A missing colour adds one zero where a colour adds four components, so no colour and
        // transparent black take different paths through the hash.
        if (!c)
            return add(std::uint64_t(0));
        return add(c->red()).add(c->green()).add(c->blue()).add(c->alpha());
    }
};

CGRect unite(const CGRect& a, const CGRect& b)
{
    // An empty rectangle adds nothing, whatever its origin. Uniting an empty one at 0,0 with a 5
    // by 5 box at 10,10 gives that box, not one stretched back to the corner.
    if (a.size.width <= 0 || a.size.height <= 0)
        return b;
    if (b.size.width <= 0 || b.size.height <= 0)
        return a;
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

// Whole pixels, with two to spare for antialiasing and for the filter of
// content replayed under a transform.
CGRect pixelBox(const CGRect& r)
{
    // Empty stays empty: with the margin added, a layer that paints nothing would still damage a
    // few pixels.
    if (r.size.width <= 0 || r.size.height <= 0)
        return {};
    // A span from 10.3 to 20.6 becomes 8 to 23.
    double x0 = std::floor(r.minX()) - 2, y0 = std::floor(r.minY()) - 2;
    double x1 = std::ceil(r.maxX()) + 2, y1 = std::ceil(r.maxY()) + 2;
    return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}

// Clips that only touch share nothing: the empty rect, not an edge.
// A layer far outside what its ancestors let show (a long list's rows
// below the fold) records its drawing once it comes near, not on every walk.
// A shape or an empty box may draw anywhere, and a layer's drawing may spill
// a little past its box, so only a box more than a view's size away counts.
bool farOutside(const CALayer& layer, const cairo_matrix_t& m, const CGRect& bounds, const CGRect& shown)
{
    if (bounds.isEmpty() || dynamic_cast<const CAShapeLayer*>(&layer))
        return false;
    const CGRect near = shown.insetBy(-shown.size.width, -shown.size.height);
    const CGRect box = mapBox(m, bounds);
    return box.maxX() < near.minX() || box.minX() > near.maxX() || box.maxY() < near.minY()
        || box.minY() > near.maxY();
}

CGRect intersect(const CGRect& a, const CGRect& b)
{
    // Every empty overlap becomes the same default rectangle, so two covers that both let nothing
    // show compare equal when visit tests whether a subtree can be kept.
    CGRect shared = a.intersection(b);
    return shared.isEmpty() ? CGRect {} : shared;
}

} // namespace

LayerCompositor::~LayerCompositor()
{
    // Surfaces are reference counted, so this gives up the compositor's own reference and not one
    // held elsewhere.
    if (m_surface)
        cairo_surface_destroy(m_surface);
}

void LayerCompositor::addDamage(const CGRect& box)
{
    if (box.size.width <= 0 || box.size.height <= 0)
        return;
    // The small subtraction absorbs rounding: 100 points at scale 1.1 multiply to slightly over
    // 110, which would otherwise round up to 111. compose sizes the bitmap by the same formula, so
    // the clamp matches its edges.
    double w = std::ceil(m_size.width * m_scale - 1e-9), h = std::ceil(m_size.height * m_scale - 1e-9);
    double x0 = std::max(0.0, box.minX()), y0 = std::max(0.0, box.minY());
    double x1 = std::min(w, box.maxX()), y1 = std::min(h, box.maxY());
    if (x1 <= x0 || y1 <= y0)
        return;
    CGRect r = CGRect::make(x0, y0, x1 - x0, y1 - y0);
    // Listeners hear the rectangle before the containment test below. Damage already covered here
    // may still move a shadow that falls somewhere else.
    for (auto* listener : m_damageListeners)
        listener->push_back(r);
    for (auto& d : m_damage.rects)
        if (d.minX() <= r.minX() && d.minY() <= r.minY() && d.maxX() >= r.maxX() && d.maxY() >= r.maxY())
            return;
    m_damage.rects.push_back(r);
    // The 25th rectangle triggers the collapse, leaving one box, and later additions start
    // counting from there.
    if (m_damage.rects.size() > kMaxDamageRects) {
        CGRect all;
        for (auto& d : m_damage.rects)
            all = unite(all, d);
        m_damage.rects = { all };
    }
}

// Damages where the layer and its shadow last showed, then does the same for its recorded
// children. The recursion stops at a layer already walked in this pass, which keeps its record
// under its new parent.
void LayerCompositor::forget(std::uint64_t layerId)
{
    auto it = m_records.find(layerId);
    // Walked this frame: the layer moved elsewhere in the picture.
    if (it == m_records.end() || it->second.pass == m_pass)
        return;
    addDamage(it->second.box);
    addDamage(it->second.shadowBox);
    // The list is moved out first because erasing the record destroys it.
    auto children = std::move(it->second.children);
    m_records.erase(it);
    for (auto id : children)
        forget(id);
}

// Gathers fills in paint order by adding a layer before its sublayers. A kept subtree is stamped
// only at its top, so the layers inside still carry an older pass; `trusted` passes down that
// their boxes and fills hold anyway. The pointers lead into m_records, so no record may be erased
// while the list is in use.
void LayerCompositor::collectFills(CALayer& layer, bool trusted,
    std::vector<std::pair<const CALayer*, const OpaqueFill*>>& out) const
{
    if (layer.isHidden() || !(trusted || layer.m_pass == m_pass) || !m_damage.intersects(layer.m_passTreeBox))
        return;
    double opacity = layer.hasAnimations() ? layer.presentationState().opacity : layer.modelState().opacity;
    if (opacity <= 0.001)
        return;
    auto it = m_records.find(layer.layerId());
    if (it != m_records.end() && it->second.hasFill)
        out.emplace_back(&layer, &it->second.fill);
    const bool trustChildren = trusted || layer.m_skipPass == m_pass;
    std::vector<std::shared_ptr<CALayer>> sorted;
    for (const auto& child : layer.sublayersInDrawOrder(sorted))
        collectFills(*child, trustChildren, out);
}

const CALayer* LayerCompositor::coverFloor() const
{
    if (m_damage.rects.empty())
        return nullptr;
    std::vector<std::pair<const CALayer*, const OpaqueFill*>> fills;
    for (const auto& root : m_roots)
        collectFills(*root.layer, false, fills);
    // Positions count from one, leaving zero for "nothing hides this rectangle". With fills A, B,
    // C, if C is the topmost to hide one rectangle and B the topmost to hide another, the floor is
    // min(3, 2) = 2, or B: whatever lies below B is hidden in both places.
    std::size_t floor = fills.size();
    for (const auto& d : m_damage.rects) {
        std::size_t top = 0;
        for (std::size_t i = fills.size(); i > 0; --i)
            if (fills[i - 1].second->hides(d)) {
                top = i;
                break;
            }
        floor = std::min(floor, top);
        if (floor == 0)
            return nullptr;
    }
    return floor > 0 ? fills[floor - 1].first : nullptr;
}

// Walks one layer and its subtree, updating records and damage, and returns the device box of all
// it paints. A hidden or fully faded layer comes back unrecorded, so the caller leaves it out of
// its children and forgets its old record, which clears its pixels.
LayerCompositor::Visit LayerCompositor::visit(CALayer& layer, const double parent[6], std::uint64_t inherited,
    bool animating, const Cover& cover)
{
    if (layer.isHidden())
        return {};
    auto found = m_records.find(layer.layerId());
    if (found != m_records.end()) {
        Record& kept = found->second;
        // Unchanged since this compositor last walked it, nobody else has
        // walked it since, and it sits where it sat.
        if (!kept.live && kept.pass == layer.m_pass && layer.m_changed < kept.pass && kept.animatingIn == animating
            && kept.inherited == inherited && kept.cover == cover
            && std::equal(parent, parent + 6, kept.parent)) {
            // Both stamps move together, since the next frame's test needs them equal. The skip
            // stamp lets collectFills trust the descendants, which are not visited or stamped
            // here.
            kept.pass = m_pass;
            layer.m_pass = m_pass;
            layer.m_skipPass = m_pass;
            return { kept.treeBox, true, false };
        }
    }
    CALayer::State s = layer.presentationState();
    if (s.opacity <= 0.001)
        return {};
    ++m_lastWalked;
    // Boxes another compositor left here: this one's other frames must not
    // keep the subtree on trust.
    const bool elsewhere = found != m_records.end() ? found->second.pass != layer.m_pass : layer.m_pass != 0;
    // A walk leaves the same pass on the record and on the layer, so a mismatch means someone else
    // walked it in between. With no record, any earlier pass on the layer counts the same way.
    if (elsewhere)
        layer.markChanged();
    // The value from above is saved before this layer's own motion is mixed in, because the keep
    // test compares what the parent passes down.
    const bool animatingIn = animating;
    const bool moving = layer.hasAnimations() || CALayerIsInLiveMotion(layer);
    animating = animating || moving;
    // The same steps, in the same order, as CALayer::render takes on the
    // context, so the matrices agree to the bit.
    cairo_matrix_t m;
    cairo_matrix_init(&m, parent[0], parent[1], parent[2], parent[3], parent[4], parent[5]);
    cairo_matrix_translate(&m, s.position.x, s.position.y);
    if (!s.transform.isIdentity()) {
        cairo_matrix_t t;
        cairo_matrix_init(&t, s.transform.a, s.transform.b, s.transform.c, s.transform.d, s.transform.tx, s.transform.ty);
        cairo_matrix_multiply(&m, &t, &m);
    }
    // Places the anchor point at the position. With position 50,50, anchor 0.5,0.5 and bounds of
    // 100 by 40 at the origin, the top left corner lands at 0,30. A bounds origin shifts the
    // content the opposite way.
    cairo_matrix_translate(&m, -s.anchorPoint.x * s.bounds.size.width - s.bounds.origin.x,
        -s.anchorPoint.y * s.bounds.size.height - s.bounds.origin.y);
    const double matrix[6] = { m.xx, m.yx, m.xy, m.yy, m.x0, m.y0 };

    // Comes before the content box and content identity are read below, so both describe this
    // frame's recording.
    if (!farOutside(layer, m, s.bounds, cover.shown))
        layer.ensureContent(matrix, s, animating, m_size, m_scale);

    // What the layer paints itself: background and border inside its
    // bounds, the shadow around them, and its content wherever it drew.
    CGRect shape = s.bounds;
    // In points, before the matrix applies. Bounds of 100 by 40 with a shadow 4 down and radius 6
    // grow to -4..104 across and 0..48 down.
    if (s.shadowOpacity > 0 && s.shadowColor && s.backgroundColor && s.backgroundColor->alpha() > 0)
        shape = unite(shape, s.bounds.offsetBy(s.shadowOffset.width, s.shadowOffset.height)
                                 .insetBy(-s.shadowRadius / 2 - 1, -s.shadowRadius / 2 - 1));
    bool paintsShape = (s.backgroundColor && s.backgroundColor->alpha() > 0)
        || (s.borderWidth > 0 && s.borderColor && s.borderColor->alpha() > 0);
    CGRect box = paintsShape ? mapBox(m, shape) : CGRect {};
    // The square root of the area factor: a plain scale of 2 has determinant 4 and gives 2, and
    // rotation leaves it unchanged. Uneven scales give their geometric mean.
    const double pixelsPerPoint = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    const double backdropReach = 3 * pixelBlurBoxFor(CALayerBackdropBlurRadius(layer) * pixelsPerPoint);
    const auto shadowPath = s.shadowOpacity > 0 ? CALayerShadowPath(layer) : nullptr;
    if (backdropReach > 0)
        box = unite(box, mapBox(m, s.bounds));
    box = pixelBox(unite(box, layer.contentBox(matrix)));
    // The list is emptied every frame, so a blurring layer has to be walked every frame to be in
    // it. Marking it live below, and passing that up, keeps its ancestors from being skipped as
    // well.
    if (backdropReach > 0)
        m_backdrops.push_back(box);

    Hash f;
    f.add(inherited);
    for (double v : matrix)
        f.add(v);
    f.add(s.bounds).add(s.opacity).add(s.backgroundColor).add(s.cornerRadius).add(s.borderWidth).add(s.borderColor);
    f.add(s.shadowColor).add(s.shadowOpacity).add(s.shadowOffset.width).add(s.shadowOffset.height).add(s.shadowRadius);
    f.add(s.strokeStart).add(s.strokeEnd);
    f.add(std::uint64_t(layer.masksToBounds())).add(std::uint64_t(layer.maskedCorners()));
    f.add(layer.contentIdentity());
    f.add(std::uint64_t(reinterpret_cast<std::uintptr_t>(shadowPath.get()))).add(backdropReach);
    // The mask is not walked as a sublayer, so its state has to count in the fingerprint of the
    // layer it masks.
    if (auto mask = layer.mask()) {
        CALayer::State ms = mask->presentationState();
        f.add(mask->layerId()).add(mask->contentVersion()).add(mask->m_treeVersion).add(ms.bounds).add(ms.position.x)
            .add(ms.position.y).add(ms.opacity).add(ms.backgroundColor);
    }

    // This reference stays valid while child visits insert records, as the map does not move its
    // elements. Setting the pass before those visits also keeps forget from erasing this record
    // under it.
    Record& record = found != m_records.end() ? found->second : m_records[layer.layerId()];
    const bool selfChanged = record.pass == 0 || record.fingerprint != f.h || record.box != box;
    if (record.pass == 0) {
        addDamage(box);
    } else if (record.fingerprint != f.h || record.box != box) {
        // The old box clears what was there and the new one paints what is there now; a move from
        // 0..10 to 30..40 needs both.
        addDamage(record.box);
        addDamage(box);
    }
    record.box = box;
    record.fingerprint = f.h;
    record.pass = m_pass;
    std::copy(parent, parent + 6, record.parent);
    record.inherited = inherited;
    record.cover = cover;
    record.animatingIn = animatingIn;

    // What the sublayers inherit: the group and clip they are painted in.
    Hash inherit;
    // A group change has to damage the descendants too, since their blended pixels change even
    // when their own state does not. The matrix is added only for a clipping layer, whose clip
    // moves with it; sublayers hash their own matrix in any case.
    inherit.add(inherited).add(layer.layerId()).add(s.opacity).add(std::uint64_t(layer.masksToBounds()));
    if (layer.masksToBounds())
        for (double v : matrix)
            inherit.add(v);
    if (layer.masksToBounds())
        inherit.add(s.bounds).add(s.cornerRadius).add(std::uint64_t(layer.maskedCorners()));
    if (layer.mask())
        inherit.add(f.h);
    // Only an unblended fill paints every pixel it covers exactly.
    record.hasFill = false;
    if (cover.opaque && s.opacity >= 0.999 && !layer.mask() && s.backgroundColor && s.backgroundColor->alpha() >= 1) {
        record.fill = OpaqueFill::of(m, s.bounds, s.cornerRadius, cover.clip);
        record.hasFill = !OpaqueFill::isEmpty(record.fill.inner);
    }
    Cover inner = cover;
    inner.opaque = cover.opaque && s.opacity >= 0.999 && !layer.mask();
    if (layer.masksToBounds()) {
        inner.shown = intersect(inner.shown, mapBox(m, s.bounds));
        // A turned or skewed clip is no upright rectangle, so fills beneath it are not used as
        // covers. `shown` is still narrowed, to the box around the clip.
        if (matrix[1] != 0 || matrix[2] != 0) {
            inner.opaque = false;
        } else {
            // Round corners clip inside a smaller upright rectangle.
            double r = s.cornerRadius;
            // Bounds of 100 by 40 with radius 8 keep 84 by 24, which the corners cannot cut into.
            CGRect kept = mapBox(m, r > 0 ? s.bounds.insetBy(r, r) : s.bounds);
            inner.clip = intersect(inner.clip, kept);
        }
    }
    CGRect tree = box;
    // A blur changes with what lies below it, so it is walked every frame.
    bool live = moving || layer.mask() || backdropReach > 0;
    std::vector<std::uint64_t> children;
    children.reserve(layer.sublayers().size());
    std::uint64_t index = 0;
    // What the subtree damages, as it is added, for the shadow it casts.
    std::vector<CGRect> heard;
    const bool listens = CALayerCastsCompositeShadow(layer, s);
    // Starts after the layer's own damage is added, so it hears the subtree only; the layer's own
    // change is handled through selfChanged.
    if (listens)
        m_damageListeners.push_back(&heard);
    std::vector<std::shared_ptr<CALayer>> sorted;
    for (const auto& child : layer.sublayersInDrawOrder(sorted)) {
        // The index puts stacking order into the child's hash, so reordered siblings are damaged
        // even where nothing else about them changed. Hidden siblings are counted too, so hiding
        // one does not disturb the rest.
        Visit v = visit(*child, matrix, Hash(inherit).add(++index).h, animating, inner);
        tree = unite(tree, v.tree);
        live = live || v.live;
        if (v.recorded)
            children.push_back(child->layerId());
    }
    if (children != record.children) {
        auto before = std::move(record.children);
        record.children = std::move(children);
        for (auto id : before)
            if (std::find(record.children.begin(), record.children.end(), id) == record.children.end())
                forget(id);
    }
    // Removed only after dropped children are forgotten, so the shadow also hears the damage they
    // leave. The list is local, so its pointer must be gone before this call returns.
    if (listens)
        m_damageListeners.pop_back();
    // A shadow cast from the subtree changes where any of it changed, moved
    // by the offset and spread by the blur.
    CGRect shadow;
    const bool casts = CALayerCastsCompositeShadow(layer, s) && (tree.size.width > 0 || shadowPath);
    if (casts) {
        // The offset takes the matrix without its translation: 4 points down at scale 2 becomes 8
        // pixels.
        const double dx = m.xx * s.shadowOffset.width + m.xy * s.shadowOffset.height;
        const double dy = m.yx * s.shadowOffset.width + m.yy * s.shadowOffset.height;
        const double reach = 3 * pixelBlurBoxFor(std::max(0.0, s.shadowRadius) * pixelsPerPoint) + 1;
        // A shadow path casts in place of the content.
        const CGRect cast = shadowPath ? mapBox(m, shadowPath->bounds()) : tree;
        shadow = pixelBox(unite(tree, cast.offsetBy(dx, dy).insetBy(-reach, -reach)));
        // With a shadow path and an unchanged shadow, damage from the subtree is not carried over,
        // because the path sets the shadow's form and not the content.
        if (selfChanged || shadow != record.shadowBox || shadowPath) {
            if (selfChanged || shadow != record.shadowBox) {
                addDamage(record.shadowBox);
                addDamage(shadow);
            }
        } else {
            // Each changed rectangle is moved and widened as the shadow is, then cut to it, so a
            // small change repaints only part of a large shadow. Enclosing shadow casters hear
            // this damage in turn.
            for (const auto& r : heard)
                addDamage(pixelBox(r.offsetBy(dx, dy).insetBy(-reach, -reach)).intersection(shadow));
        }
    } else if (record.shadowBox.size.width > 0) {
        addDamage(record.shadowBox);
    }
    record.shadowBox = shadow;
    // The shadow joins the box passed up, so a parent's own box and shadow take it in.
    tree = unite(tree, shadow);
    record.treeBox = tree;
    record.live = live;
    layer.m_passBox = box;
    layer.m_passTreeBox = tree;
    layer.m_pass = m_pass;
    return { tree, true, live };
}

void LayerCompositor::widenDamageForBackdrops()
{
    std::vector<bool> widened(m_backdrops.size(), false);
    // Repeats until a round adds nothing, since widening for one blur can reach another: if damage
    // touches B and B overlaps A, A is caught on the next round. Each box is widened at most once,
    // so the loop ends.
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < m_backdrops.size(); ++i) {
            const CGRect& box = m_backdrops[i];
            if (widened[i] || !m_damage.intersects(box))
                continue;
            widened[i] = true;
            more = true;
            addDamage(box);
        }
    }
}

bool LayerCompositor::prepareSurface(int width, int height)
{
    // More than one reference means someone else holds these pixels. They are copied, not started
    // blank, because the coming paint touches only the damage and relies on the rest.
    if (m_surface && cairo_surface_get_reference_count(m_surface) > 1) {
        // An image made from the last frame still shows these pixels.
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(copy);
            return false;
        }
        // Cairo needs a flush before its pixels are read directly and a dirty mark after they are
        // written. Equal width and format give both surfaces the same stride, so one block copy is
        // enough.
        cairo_surface_flush(m_surface);
        std::memcpy(cairo_image_surface_get_data(copy), cairo_image_surface_get_data(m_surface),
            std::size_t(cairo_image_surface_get_stride(m_surface)) * std::size_t(height));
        cairo_surface_mark_dirty(copy);
        cairo_surface_destroy(m_surface);
        m_surface = copy;
    }
    return true;
}

UIImagePtr LayerCompositor::compose(const std::vector<Root>& roots, CGSize size, double scale)
{
    if (scale <= 0)
        scale = 1;
    double pw = std::ceil(size.width * scale - 1e-9), ph = std::ceil(size.height * scale - 1e-9);
    // Written as a negation so that a size that is not a number fails as well. Returning here
    // leaves the previous picture and its records untouched.
    if (!(pw >= 1 && ph >= 1) || pw > 16384 || ph > 16384)
        return nullptr;
    const int width = int(pw), height = int(ph);

    bool sameRoots = roots.size() == m_roots.size();
    for (std::size_t i = 0; sameRoots && i < roots.size(); ++i)
        sameRoots = roots[i].layer == m_roots[i].layer && roots[i].matrix == m_roots[i].matrix;
    // Records describe pixels in one bitmap under one set of roots, so a change to size, scale,
    // roots or root matrices starts everything over.
    bool fresh = !m_surface || size != m_size || scale != m_scale || !sameRoots;
    if (fresh) {
        if (m_surface)
            cairo_surface_destroy(m_surface);
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(m_surface);
            m_surface = nullptr;
            return nullptr;
        }
        m_records.clear();
        m_size = size;
        m_scale = scale;
        m_roots = roots;
    }

    // Animations are read at one time for the walk and the paint.
    CAFrameTimeScope frameTime;
    // Pass numbers are unique across compositors: a layer may sit in more
    // than one picture.
    m_pass = ++CALayer::passCounter();
    m_damage.rects.clear();
    m_damage.pass = m_pass;
    if (fresh)
        m_damage.rects.push_back(CGRect::make(0, 0, pw, ph));
    std::uint64_t index = 0;
    m_lastWalked = 0;
    m_backdrops.clear();
    const Cover whole { CGRect::make(0, 0, pw, ph), true, CGRect::make(0, 0, pw, ph) };
    for (const auto& root : roots) {
        const auto& t = root.matrix;
        const double matrix[6] = { t.a, t.b, t.c, t.d, t.tx, t.ty };
        // A root has no parent record to notice that it went away, so its old pixels are cleared
        // from here.
        if (!visit(*root.layer, matrix, Hash().add(++index).h, false, whole).recorded)
            forget(root.layer->layerId());
    }

    widenDamageForBackdrops();
    m_lastDamagedArea = 0;
    for (const auto& r : m_damage.rects)
        m_lastDamagedArea += r.size.width * r.size.height;
    // Needs the boxes and fills of the finished walk and the damage after widening, as a larger
    // rectangle may no longer be hidden by the same fill.
    m_damage.floor = coverFloor();
    m_damage.floorReached = false;
    m_damage.covered = 0;
    if (!m_damage.rects.empty()) {
        if (!prepareSurface(width, height))
            return nullptr;
        cairo_t* cr = cairo_create(m_surface);
        // Added under the identity matrix, so these are device pixels. Overlapping rectangles run
        // the same way round and join under Cairo's default winding rule.
        for (const auto& r : m_damage.rects)
            cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_clip(cr);
        // Old pixels are removed first, because painting over them would blend translucent content
        // with its own earlier frame.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        {
            // The inner scope ends the context's life before the Cairo handle it draws through is
            // destroyed.
            CGContext ctx(cr, size, scale);
            for (const auto& root : roots) {
                const auto& t = root.matrix;
                cairo_matrix_t m;
                cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
                // Replaces the matrix left by the previous root, while the damage clip stays where
                // it was on the device.
                cairo_set_matrix(cr, &m);
                root.layer->render(ctx, &m_damage, false);
            }
        }
        cairo_destroy(cr);
        cairo_surface_flush(m_surface);
    }
    m_lastCoveredLayers = m_damage.covered;
    return std::make_shared<UIImage>(m_surface, scale);
}
