#include "features/sweeper/util/JVRCTSweeperCellOutline.h"

void JVRCTSweeperCellOutline::addCell(std::int64_t x, std::int64_t y, CGPoint c, double r)
{
    std::int64_t x2 = 2 * x, y2 = 2 * y;
    CGPoint tl { c.x - r, c.y - r }, tr { c.x + r, c.y - r }, br { c.x + r, c.y + r }, bl { c.x - r, c.y + r };
    const std::pair<std::pair<std::int64_t, std::int64_t>, Edge> four[] = {
        { { x2, y2 - 1 }, { tl, tr } },
        { { x2 + 1, y2 }, { tr, br } },
        { { x2, y2 + 1 }, { br, bl } },
        { { x2 - 1, y2 }, { bl, tl } },
    };
    for (const auto& [key, edge] : four) {
        auto [it, added] = m_edges.emplace(key, edge);
        if (!added)
            ++it->second.count;
    }
}

std::shared_ptr<UIBezierPath> JVRCTSweeperCellOutline::path(std::size_t* segments) const
{
    auto out = UIBezierPath::bezierPath();
    std::size_t n = 0;
    for (const auto& [key, edge] : m_edges)
        if (edge.count == 0) {
            out->moveToPoint(edge.start);
            out->addLineToPoint(edge.end);
            ++n;
        }
    if (segments)
        *segments = n;
    return out;
}
