#pragma once
// platform/vision: the one door to OpenCV (core and imgproc, Debian's 4.6).
// Small, general image steps on plain buffers, for the robot maps' contours
// and whatever else needs image processing; nothing above includes OpenCV.
//
//   VisionImage argb { w, h, 4, bytes };                 // rows top first, packed
//   auto grey = visionToGrey(argb);                       // channels 0-2 read as B, G, R
//   auto mask = visionThreshold(*grey, 127, 255);         // > 127 -> 255, else 0
//   auto found = visionFindContoursTree(*mask, true);     // outer and hole borders, nested
//
// OpenCV's exceptions never leave: every step answers an error instead.
//
// Thread-safety: pure functions; any thread.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"

inline constexpr const char* kVisionErrorDomain = "VisionErrorDomain";

struct VisionImage {
    int width { 0 };
    int height { 0 };
    // 1, 3 or 4 bytes per pixel.
    int channels { 1 };
    Bytes data;
};

struct VisionPoint {
    int x { 0 };
    int y { 0 };
    bool operator==(const VisionPoint&) const = default;
};

struct VisionContours {
    std::vector<std::vector<VisionPoint>> contours;
    // Per contour: next sibling, previous sibling, first child, parent; -1 for none.
    std::vector<std::array<int, 4>> hierarchy;
};

// One grey channel from three or four (the fourth ignored):
// (1868·c0 + 9617·c1 + 4899·c2 + 8192) >> 14.
Result<VisionImage> visionToGrey(const VisionImage& image);
// 255 where a one-channel pixel is above `threshold`, else 0.
Result<VisionImage> visionThreshold(const VisionImage& grey, double threshold, double maxValue);
// Borders of the non-zero regions of a one-channel image with their full
// nesting, runs reduced to their end points. With `clearBorder` the
// outermost rows and columns count as 0 first, so a region touching the
// edge is outlined one pixel inside it (as older contour finders did).
Result<VisionContours> visionFindContoursTree(const VisionImage& mask, bool clearBorder);
// The absolute area of the polygon through the points.
double visionContourArea(const std::vector<VisionPoint>& contour);
