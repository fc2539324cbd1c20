#pragma once
// Catmull-Rom smoothing of a drawn line: every point of the path (control
// points of curves included) becomes a knot the curve passes through, with
// `granularity` − 1 points between knots; separate pieces join into one
// line. Paths of three points or fewer come back unchanged.
//
// Thread-safety: pure; any thread.

#include <memory>
#include <vector>

#include "platform/uikit/graphics/UIBezierPath.h"

// A separate copy, drawing settings included.
std::shared_ptr<UIBezierPath> JVRCTCopyPath(const UIBezierPath& path);
std::vector<CGPoint> JVRCTGetPointsFromBezier(const UIBezierPath& path);
std::shared_ptr<UIBezierPath> smoothedPathWithGranularity(const UIBezierPath& path, int granularity);
