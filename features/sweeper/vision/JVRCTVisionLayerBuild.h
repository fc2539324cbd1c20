#pragma once
// The vision map's layer builds, as pure steps over a list of cell
// entries {"x", "y", "color"}: cell c of either axis is centred at
// r + (2r + s)·c in layer points.
//
//   auto fill = JVRCTVisionLayerBuild::cells(list, 3, 0);      // filled squares
//   auto edge = JVRCTVisionLayerBuild::outline(list, 3, 0);    // unshared edges
//   auto line = JVRCTVisionLayerBuild::polyline(list, 3, 0);   // through centres
//
// Each result's colour is the last entry's (an outline's: the last new
// cell's); null when that entry has none. An empty list gives no path.
//
// Thread-safety: pure; any thread.

#include <cstddef>
#include <memory>

#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIColor.h"

struct JVRCTVisionLayerBuild {
    std::shared_ptr<UIBezierPath> path;
    UIColorPtr color;
    std::size_t segments { 0 };

    // A cell coordinate: numbers and number texts, cut toward zero; else 0.
    static int cellCoordinate(const Value& v);
    static double centre(int c, double radius, double space) { return radius + (2 * radius + space) * c; }

    static JVRCTVisionLayerBuild cells(const Value& list, double radius, double space);
    static JVRCTVisionLayerBuild outline(const Value& list, double radius, double space);
    static JVRCTVisionLayerBuild polyline(const Value& list, double radius, double space);
};
