/*
 * Supplies the geometry for editing views that may be turned: corner positions, anchor changes,
 * rounded outlines and label placement. The corner functions share one helper, which takes the
 * untransformed frame and applies the view's transform to it by hand. The path builder shrinks
 * radii before it draws, and the label search scores a grid of candidate centres. Nothing is kept
 * between calls, and only the anchor function changes a view.
 */
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/uikit/layer/CALayer.h"

CGRect jvrct_frame(const UIView& view)
{
    // What the frame reads with the identity transform, without setting it
    // (a layer told of a transform would redraw).
    auto layer = view.layer();
    CGSize size = view.bounds().size;
    CGPoint at = layer->position(), anchor = layer->anchorPoint();
    // The position is where the anchor sits, so stepping back by the anchor's share of the size
    // gives the origin: position (50, 20), anchor (0.5, 0.5) and size 100 × 40 give (0, 0).
    return { at.x - anchor.x * size.width, at.y - anchor.y * size.height, size.width, size.height };
}

namespace {

// u and v pick a point of the frame as fractions of its size. Its offset from the centre goes
// through the transform's linear part, then the translation is added. For a 100 × 40 view centred
// on (50, 20) with a 0, b 1, c -1, d 0 (a quarter turn), the top-left offset (-50, -20) lands on
// (70, -30).
CGPoint vertex(const UIView& view, double u, double v)
{
    CGRect f = jvrct_frame(view);
    CGPoint m = view.center();
    CGAffineTransform t = view.transform();
    double dx = f.origin.x + u * f.size.width - m.x, dy = f.origin.y + v * f.size.height - m.y;
    return { m.x + t.a * dx + t.c * dy + t.tx, m.y + t.b * dx + t.d * dy + t.ty };
}

} // namespace

CGPoint jvrct_topLeftVertex(const UIView& view) { return vertex(view, 0, 0); }
CGPoint jvrct_topRightVertex(const UIView& view) { return vertex(view, 1, 0); }
CGPoint jvrct_bottomRightVertex(const UIView& view) { return vertex(view, 1, 1); }
CGPoint jvrct_bottomLeftVertex(const UIView& view) { return vertex(view, 0, 1); }

void jvrct_setAnchorPoint(UIView& view, CGPoint anchor)
{
    auto layer = view.layer();
    CGSize size = view.bounds().size;
    CGAffineTransform t = view.transform();
    CGPoint was = layer->anchorPoint();
    CGPoint n = t.apply(CGPoint { anchor.x * size.width, anchor.y * size.height });
    CGPoint o = t.apply(CGPoint { was.x * size.width, was.y * size.height });
    CGPoint at = layer->position();
    // Both anchors went through the same transform, so its translation cancels and the position
    // moves by just the transformed distance between them. The old anchor has to be read before
    // the new one is set.
    layer->setPosition({ n.x + at.x - o.x, n.y + at.y - o.y });
    layer->setAnchorPoint(anchor);
}

CGPoint jvrct_centerFromBounds(const UIView& view)
{
    CGSize size = view.bounds().size;
    return { size.width * 0.5, size.height * 0.5 };
}

std::shared_ptr<UIBezierPath> jvrct_roundRectPathWithWidth_height_topLeftRadius_topRightRadius_bottomLeftRadius_bottomRightRadius(
    double w, double h, double topLeft, double topRight, double bottomLeft, double bottomRight)
{
    const JVRCTCornerRadii r { topLeft, topRight, bottomLeft, bottomRight };
    // Each edge fits its two radii; a corner takes the smaller of its edges'.
    auto fit = [](double a, double b, double side) {
        // Radii 30 and 10 on a side of 20 become 15 and 5, keeping their ratio. The test for a
        // positive sum keeps a negative side with zero radii from dividing by zero.
        double sum = a + b;
        return sum > side && sum > 0 ? std::pair { a * side / sum, b * side / sum } : std::pair { a, b };
    };
    auto [topL, topR] = fit(r.topLeft, r.topRight, w);
    auto [bottomL, bottomR] = fit(r.bottomLeft, r.bottomRight, w);
    auto [leftT, leftB] = fit(r.topLeft, r.bottomLeft, h);
    auto [rightT, rightB] = fit(r.topRight, r.bottomRight, h);
    double tl = std::min(topL, leftT), tr = std::min(topR, rightT), bl = std::min(bottomL, leftB),
           br = std::min(bottomR, rightB);
    constexpr double pi = std::numbers::pi;
    auto path = UIBezierPath::bezierPath();
    // Runs clockwise from the top edge. Each line ends where the next arc starts, so lines and
    // arcs must use the same shrunken radii.
    path->moveToPoint({ tl, 0 });
    path->addLineToPoint({ w - tr, 0 });
    if (tr > 0)
        path->addArcWithCenter({ w - tr, tr }, tr, -pi / 2, 0, true);
    path->addLineToPoint({ w, h - br });
    if (br > 0)
        path->addArcWithCenter({ w - br, h - br }, br, 0, pi / 2, true);
    path->addLineToPoint({ bl, h });
    if (bl > 0)
        path->addArcWithCenter({ bl, h - bl }, bl, pi / 2, pi, true);
    path->addLineToPoint({ 0, tl });
    if (tl > 0)
        path->addArcWithCenter({ tl, tl }, tl, pi, 3 * pi / 2, true);
    path->closePath();
    return path;
}

std::shared_ptr<UIBezierPath> jvrct_pointPathWithRect(const CGRect& rect, const JVRCTCornerRadii& r)
{
    if (r.topLeft <= 0 && r.topRight <= 0 && r.bottomLeft <= 0 && r.bottomRight <= 0)
        return UIBezierPath::bezierPathWithRect(rect);
    if (r.topLeft == r.topRight && r.topLeft == r.bottomLeft && r.topLeft == r.bottomRight)
        return UIBezierPath::bezierPathWithRoundedRect(rect, r.topLeft);
    return jvrct_roundRectPathWithWidth_height_topLeftRadius_topRightRadius_bottomLeftRadius_bottomRightRadius(
        rect.size.width, rect.size.height, r.topLeft, r.topRight, r.bottomLeft, r.bottomRight);
}

CGPoint jvrct_clearLabelCenter(const CGRect& area, CGSize label, const std::vector<CGRect>& covers)
{
    CGRect box = area.standardized();
    double halfW = label.width / 2, halfH = label.height / 2;
    // Placed against each cover's sides, the area's sides, or the middle.
    std::vector<double> xs { box.midX(), box.minX() + halfW, box.maxX() - halfW };
    std::vector<double> ys { box.midY(), box.minY() + halfH, box.maxY() - halfH };
    for (const CGRect& raw : covers) {
        CGRect cover = raw.standardized();
        xs.insert(xs.end(), { cover.minX() - halfW, cover.maxX() + halfW });
        ys.insert(ys.end(), { cover.minY() - halfH, cover.maxY() + halfH });
    }
    // A label larger than the area makes lo exceed hi, which std::clamp does not allow; the middle
    // is used on that axis instead.
    auto clamp = [](double v, double lo, double hi, double mid) { return lo > hi ? mid : std::clamp(v, lo, hi); };
    CGPoint best = box.center();
    double bestHidden = -1, bestDistance = 0;
    for (double x : xs) {
        for (double y : ys) {
            CGPoint c { clamp(x, box.minX() + halfW, box.maxX() - halfW, box.midX()),
                clamp(y, box.minY() + halfH, box.maxY() - halfH, box.midY()) };
            CGRect at { { c.x - halfW, c.y - halfH }, label };
            double hidden = 0;
            for (const CGRect& cover : covers) {
                CGRect part = at.intersection(cover.standardized());
                hidden += part.width() * part.height();
            }
            double distance = std::hypot(c.x - box.midX(), c.y - box.midY());
            // Less hidden area wins, then the shorter distance; the tolerance keeps rounding noise
            // from overruling distance, and a full tie keeps the earlier candidate. With a 100 ×
            // 100 area at the origin, a 20 × 10 label and a cover at (40, 40) of 20 × 20, the
            // middle hides 200, while (50, 35) hides nothing at distance 15 and is returned.
            if (bestHidden < 0 || hidden < bestHidden - 1e-9 || (std::abs(hidden - bestHidden) <= 1e-9 && distance < bestDistance)) {
                best = c;
                bestHidden = hidden;
                bestDistance = distance;
            }
        }
    }
    return best;
}
