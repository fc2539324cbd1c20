/*
 * Computes a layer's path and colour from plain values and keeps no state between calls. The three
 * builders share cellOf, which reads an entry's integer cell, and centre, which places it in layer
 * points; they differ in joining the results as squares, edges or one line. A value that is not an
 * array gives the same null path as an empty list.
 */
#include "features/sweeper/vision/JVRCTVisionLayerBuild.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "features/sweeper/util/JVRCTSweeperCellOutline.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperPath.h"

int JVRCTVisionLayerBuild::cellCoordinate(const Value& v) { return JVRCTSweeperPath::truncatedInt(v); }

namespace {

std::pair<int, int> cellOf(const Value& entry)
{
    JVRCTSweeperPath cell;
    cell.setupParams(entry);
    return { cell.x(), cell.y() };
}

} // namespace

JVRCTVisionLayerBuild JVRCTVisionLayerBuild::cells(const Value& list, double r, double s)
{
    JVRCTVisionLayerBuild out;
    if (!list.isArray() || list.count() == 0)
        return out;
    out.path = UIBezierPath::bezierPath();
    for (const Value& entry : list.arrayValue()) {
        auto [x, y] = cellOf(entry);
        // With r 3 and s 1, column 2 is centred at 3 + 7 * 2 = 17 and its square runs from 14 to
        // 20; the next starts at 21.
        double cx = centre(x, r, s), cy = centre(y, r, s);
        out.path->moveToPoint({ cx - r, cy - r });
        out.path->addLineToPoint({ cx + r, cy - r });
        out.path->addLineToPoint({ cx + r, cy + r });
        out.path->addLineToPoint({ cx - r, cy + r });
        out.path->closePath();
        out.color = JVRCTColorWithHex(entry["color"]);
    }
    return out;
}

JVRCTVisionLayerBuild JVRCTVisionLayerBuild::outline(const Value& list, double r, double s)
{
    JVRCTVisionLayerBuild out;
    if (!list.isArray() || list.count() == 0)
        return out;
    JVRCTSweeperCellOutline edges;
    std::set<std::pair<int, int>> seen;
    for (const Value& entry : list.arrayValue()) {
        auto cell = cellOf(entry);
        // Cells are compared after conversion to integers; a repeat adds no edges and its colour
        // is ignored.
        if (!seen.insert(cell).second)
            continue;
        out.color = JVRCTColorWithHex(entry["color"]);
        edges.addCell(cell.first, cell.second, { centre(cell.first, r, s), centre(cell.second, r, s) }, r);
    }
    out.path = edges.path(&out.segments);
    return out;
}

JVRCTVisionLayerBuild JVRCTVisionLayerBuild::polyline(const Value& list, double r, double s)
{
    JVRCTVisionLayerBuild out;
    if (!list.isArray() || list.count() == 0)
        return out;
    out.path = UIBezierPath::bezierPath();
    bool first = true;
    for (const Value& entry : list.arrayValue()) {
        auto [x, y] = cellOf(entry);
        CGPoint c { centre(x, r, s), centre(y, r, s) };
        // Only the first centre moves the pen, so the line is one unbroken stroke in list order.
        first ? out.path->moveToPoint(c) : out.path->addLineToPoint(c);
        first = false;
        out.color = JVRCTColorWithHex(entry["color"]);
    }
    return out;
}
