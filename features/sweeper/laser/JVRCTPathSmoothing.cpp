/*
 * Copies paths and rounds their corners. Smoothing flattens a path to a list of knots, doubles the
 * two end knots and replaces each piece between neighbours with short straight lines along a
 * Catmull-Rom curve. The results are new paths with the source's drawing settings; the source is
 * left alone.
 */
#include "features/sweeper/laser/JVRCTPathSmoothing.h"

#include <algorithm>

namespace {

std::shared_ptr<UIBezierPath> emptyPathLike(const UIBezierPath& path)
{
    auto copy = UIBezierPath::bezierPath();
    copy->setLineWidth(path.lineWidth());
    copy->setLineCapStyle(path.lineCapStyle());
    copy->setLineJoinStyle(path.lineJoinStyle());
    copy->setUsesEvenOddFillRule(path.usesEvenOddFillRule());
    return copy;
}

} // namespace

std::shared_ptr<UIBezierPath> JVRCTCopyPath(const UIBezierPath& path)
{
    auto copy = emptyPathLike(path);
    copy->appendPath(path);
    return copy;
}

std::vector<CGPoint> JVRCTGetPointsFromBezier(const UIBezierPath& path)
{
    std::vector<CGPoint> points;
    for (const auto& e : path.elements()) {
        using Kind = UIBezierPath::Element::Kind;
        switch (e.kind) {
        case Kind::Move:
        case Kind::Line: points.push_back(e.p1); break;
        // p1 is the end point for each kind; control points go before it to keep the order along
        // the curve.
        case Kind::Quad: points.insert(points.end(), { e.p2, e.p1 }); break;
        case Kind::Curve: points.insert(points.end(), { e.p2, e.p3, e.p1 }); break;
        default: break;
        }
    }
    return points;
}

std::shared_ptr<UIBezierPath> smoothedPathWithGranularity(const UIBezierPath& path, int g)
{
    std::vector<CGPoint> p = JVRCTGetPointsFromBezier(path);
    if (p.size() <= 3)
        return JVRCTCopyPath(path);
    auto out = emptyPathLike(path);
    // A piece needs a knot on either side of it, so the ends are doubled to serve the first and
    // last pieces.
    p.insert(p.begin(), p.front());
    p.push_back(p.back());
    std::size_t n = p.size();
    // The move, g points for each of the n − 3 pieces, the last point.
    out->reserve(2 + (n - 3) * std::size_t(std::max(g, 1)));
    out->moveToPoint(p[0]);
    // Four points become n = 6 and give three pieces; with g = 10 that makes 2 + 3 * 10 = 32
    // elements.
    for (std::size_t i = 1; i + 3 <= n; ++i) {
        const CGPoint &p0 = p[i - 1], &p1 = p[i], &p2 = p[i + 1], &p3 = p[i + 2];
        for (int j = 1; j < g; ++j) {
            // t runs strictly between 0 and 1, as the knots are added exactly. For 0, 0, 10, 20
            // and t = 0.5 the result is 4.375.
            float t = float(j) * (1.0f / float(g));
            float tt = t * t, ttt = tt * t;
            auto at = [&](double a0, double a1, double a2, double a3) {
                return 0.5 * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * tt + (3 * a1 - a0 - 3 * a2 + a3) * ttt);
            };
            out->addLineToPoint({ at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y) });
        }
        out->addLineToPoint(p2);
    }
    out->addLineToPoint(p[n - 1]);
    return out;
}
