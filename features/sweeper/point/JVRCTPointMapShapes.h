#pragma once
// The point map's drawing, as pure steps: the cell list read into an
// ordered table, and that table turned into shapes for one set of props.
// A cell (x, y) is centred at ((2r + space)·x + width + r, (2r + space)·y +
// height + r) in content points.
//
//   JVRCTPointMapCells cells;
//   cells.parse(list);                                   // later keys replace colours
//   auto shapes = JVRCTPointMapShapes::build(cells, settings);
//
// Data cells are drawn in their own colours (one path per colour, in
// first-appearance order); cells of the barrier colour in the barrier's.
// The outline is every cell edge no neighbour shares. Small enclosed gaps
// of the map (holes of the one-pixel-per-cell bitmap with no island in them
// and an area of at most twice limitPointNum) are filled from cell centre
// to cell centre.
//
// Thread-safety: values; build runs on any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/sweeper/util/JVRCTMutableOrderedDictionary.h"
#include "features/sweeper/util/JVRCTSweeperPath.h"
#include "platform/foundation/Value.h"
#include "platform/uikit/graphics/UIBezierPath.h"
#include "platform/uikit/graphics/UIColor.h"
#include "platform/uikit/graphics/UIImage.h"

// The props a rendering reads, copied when it is scheduled.
struct JVRCTPointMapSettings {
    double width { 0 }, height { 0 }, radius { 0 }, space { 0 }, strokeWidth { 0 };
    int pointType { 0 }; // 0 not set, 1 circle, 2 square
    std::string barrierColor, strokeColor;
    std::optional<std::string> pointColor;
    std::int64_t limitPointNum { 0 };

    double convert(double a, double increment) const { return (2 * radius + space) * a + increment + radius; }
    CGPoint center(double x, double y) const { return { convert(x, width), convert(y, height) }; }
    bool canRender() const { return width > 0 && height > 0 && radius > 0 && pointType != 0; }
    bool canRenderBorder() const { return width > 0 && height > 0 && radius > 0 && strokeWidth > 0 && !strokeColor.empty(); }
};

class JVRCTPointMapCells {
public:
    // Cells whose colour does not parse or has no alpha are skipped and do
    // not widen the bounds.
    void parse(const Value& list);
    // One cell of the list; a cell without a visible colour is skipped.
    void setupMapDataForDic(const Value& cell);
    void clear();
    // Cell key to cell, in the order the keys first came.
    const JVRCTMutableOrderedDictionary<std::string, JVRCTSweeperPath>& cells() const { return m_dataPointMapping; }
    // minX, minY, maxX, maxY; −1 while unset.
    int minX() const { return m_minX; }
    int minY() const { return m_minY; }
    int maxX() const { return m_maxX; }
    int maxY() const { return m_maxY; }
    // "3mapkey5": the coordinates as they stand in the dictionary.
    static std::string keyOf(const Value& cell);

private:
    JVRCTMutableOrderedDictionary<std::string, JVRCTSweeperPath> m_dataPointMapping;
    int m_minX { -1 }, m_minY { -1 }, m_maxX { -1 }, m_maxY { -1 };
};

struct JVRCTPointMapShapes {
    std::vector<std::pair<std::string, std::shared_ptr<UIBezierPath>>> dataPaths;
    std::shared_ptr<UIBezierPath> barrierPath;
    std::shared_ptr<UIBezierPath> borderPath; // null when no outline can be drawn
    std::shared_ptr<UIBezierPath> supplyPath; // null when there is no gap fill
    UIColorPtr fillColor;
    std::size_t borderSegments { 0 };
    std::size_t supplyRects { 0 };

    static JVRCTPointMapShapes build(const JVRCTPointMapCells& cells, const JVRCTPointMapSettings& settings);
    // The rectangles of the small gaps, or null when the bitmap has fewer
    // than two contours (nothing to learn from it).
    static std::shared_ptr<UIBezierPath> supplyPathFor(const JVRCTPointMapCells& cells,
        const JVRCTPointMapSettings& settings, const UIColorPtr& fill, std::size_t* rects = nullptr);
    // The cells as one pixel each in `fill`, ceil(width / 2r) by
    // ceil(height / 2r); null without a colour or a size.
    static UIImagePtr renderBitmapWithPath_color(const JVRCTPointMapCells& cells, const JVRCTPointMapSettings& settings,
        const UIColorPtr& fill);
    // The boxes of the bitmap's innermost holes no larger than the limit
    // of points times getPixelNum(), in view points.
    static std::shared_ptr<UIBezierPath> findSupplyPathWithBitmap_scale(const UIImagePtr& bitmap,
        const JVRCTPointMapSettings& settings, std::size_t* rects = nullptr);
    // The pixel factor of the gap limit.
    static constexpr int getPixelNum() { return 2; }
};
