#pragma once
// JVBezierPathCreater (spelt so): the smooth curve of the curve chart. Each
// pair of neighbouring points is joined by one cubic segment whose control
// points pull towards the middle of the pair, with a smoothness of 0.86;
// the first point is repeated once in front and the last twice behind, so
// the ends need no special case.
//
//   auto path = JVBezierPathCreater::pathWithPoints({ { 30, 80 }, { 60, 40 }, { 90, 60 } });
//
// Thread-safety: stateless; any thread.
#include <memory>
#include <vector>

#include "platform/uikit/geometry/CGPoint.h"

class UIBezierPath;

// The two control points of one cubic segment.
struct PathControl {
    CGPoint c1;
    CGPoint c2;
};

class JVBezierPathCreater {
public:
    // nullptr for no points; one point gives a path of its start alone.
    static std::shared_ptr<UIBezierPath> pathWithPoints(const std::vector<CGPoint>& points);
    // The segment from p2 to p3 with its neighbours p1 and p4. Equal
    // neighbouring points (a zero length) weigh as half, never 0 / 0.
    static PathControl calControlPointsByP1(CGPoint p1, CGPoint p2, CGPoint p3, CGPoint p4);
};
