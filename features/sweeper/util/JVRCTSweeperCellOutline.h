#pragma once
// JVRCTSweeperCellOutline: the outline of a set of square cells: every
// cell edge that no other cell of the set shares. Edges are known by their
// midpoint in half cells, so two neighbours meet on one key whatever the
// spacing between their squares.
//
//   JVRCTSweeperCellOutline outline;
//   outline.addCell(3, 5, centre, radius);      // once per cell
//   auto path = outline.path();                 // one segment per open edge
//
// Thread-safety: a value; any thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/uikit/graphics/UIBezierPath.h"

class JVRCTSweeperCellOutline {
public:
    // The cell (x, y) whose square of side 2r is centred on `center`.
    void addCell(std::int64_t x, std::int64_t y, CGPoint center, double r);
    std::shared_ptr<UIBezierPath> path(std::size_t* segments = nullptr) const;

private:
    struct Edge {
        CGPoint start, end;
        int count { 0 };
    };
    std::map<std::pair<std::int64_t, std::int64_t>, Edge> m_edges;
};
