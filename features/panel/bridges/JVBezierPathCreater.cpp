/*
 * Builds a curve that passes through every given point. pathWithPoints pads the list and slides a
 * window of four points along it, and calControlPointsByP1 turns each window into the control
 * points of its middle pair.
 */
#include "features/panel/bridges/JVBezierPathCreater.h"

#include <cmath>

#include "platform/uikit/graphics/UIBezierPath.h"

namespace {

constexpr double kSmoothness = 0.86;

// l1 / (l1 + l2), a half when both are 0 (two equal neighbours).
double weight(double l1, double l2)
{
    return l1 + l2 > 0 ? l1 / (l1 + l2) : 0.5;
}

} // namespace

PathControl JVBezierPathCreater::calControlPointsByP1(CGPoint p1, CGPoint p2, CGPoint p3, CGPoint p4)
{
    CGPoint m1 { (p1.x + p2.x) / 2, (p1.y + p2.y) / 2 };
    CGPoint m2 { (p2.x + p3.x) / 2, (p2.y + p3.y) / 2 };
    CGPoint m3 { (p3.x + p4.x) / 2, (p3.y + p4.y) / 2 };
    double l1 = std::hypot(p2.x - p1.x, p2.y - p1.y);
    double l2 = std::hypot(p3.x - p2.x, p3.y - p2.y);
    double l3 = std::hypot(p4.x - p3.x, p4.y - p3.y);
    double k1 = weight(l1, l2);
    double k2 = weight(l2, l3);
    // b1 splits the line between the midpoints m1 and m2 in the ratio of the neighbouring lengths,
    // so the shorter side gets the shorter handle.
    CGPoint b1 { m1.x + (m2.x - m1.x) * k1, m1.y + (m2.y - m1.y) * k1 };
    CGPoint b2 { m2.x + (m3.x - m2.x) * k2, m2.y + (m3.y - m2.y) * k2 };
    PathControl control;
    // b1 partly cancels, leaving p2 + 0.86 * (m2 - b1), rounded up. For x = 0, 10, 30 on a level
    // line, m2 is 20 and b1 is 10, so c1.x = ceil(18.6) = 19.
    control.c1 = { std::ceil(b1.x + (m2.x - b1.x) * kSmoothness + p2.x - b1.x),
        std::ceil(b1.y + (m2.y - b1.y) * kSmoothness + p2.y - b1.y) };
    control.c2 = { std::ceil(b2.x + (m2.x - b2.x) * kSmoothness + p3.x - b2.x),
        std::ceil(b2.y + (m2.y - b2.y) * kSmoothness + p3.y - b2.y) };
    return control;
}

std::shared_ptr<UIBezierPath> JVBezierPathCreater::pathWithPoints(const std::vector<CGPoint>& points)
{
    if (points.empty())
        return nullptr;
    std::vector<CGPoint> list;
    list.reserve(points.size() + 3);
    // A, B, C becomes A, A, B, C, C, C: the windows AABC and ABCC draw A to B and B to C.
    list.push_back(points.front());
    list.insert(list.end(), points.begin(), points.end());
    list.push_back(points.back());
    list.push_back(points.back());
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        auto control = calControlPointsByP1(list[i], list[i + 1], list[i + 2], list[i + 3]);
        path->addCurveToPoint(list[i + 2], control.c1, control.c2);
    }
    return path;
}
