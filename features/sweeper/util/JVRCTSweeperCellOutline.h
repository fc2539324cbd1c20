#pragma once
// JVRCTSweeperCellOutline: the outline of a set of square cells: every
// cell edge that no other cell of the set shares. Each edge is a
// JVRCTSweeperLinePath known by its middle in map units, so two neighbours
// meet on one key whatever the spacing between their squares.
//
//   JVRCTSweeperCellOutline outline;
//   outline.addCell(3, 5, centre, radius);      // once per cell
//   auto path = outline.path();                 // one segment per open edge
//
// Thread-safety: a value; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "features/sweeper/util/JVRCTMutableOrderedDictionary.h"
#include "features/sweeper/util/JVRCTSweeperLinePath.h"
#include "platform/uikit/graphics/UIBezierPath.h"

class JVRCTSweeperCellOutline {
public:
    // The cell (x, y) whose square of side 2r is centred on `center`.
    void addCell(std::int64_t x, std::int64_t y, CGPoint center, double r);
    // An edge another cell already has counts up its flag; a new one is kept.
    void addBorderLinePath(const JVRCTSweeperLinePath& edge);
    std::shared_ptr<UIBezierPath> path(std::size_t* segments = nullptr) const;

    // The four edges of the cell (x, y): top, right, bottom, left.
    static std::array<JVRCTSweeperLinePath, 4> generateLineWithPoint(std::int64_t x, std::int64_t y, CGPoint center, double r);

private:
    JVRCTMutableOrderedDictionary<std::string, JVRCTSweeperLinePath> m_edges;
};
