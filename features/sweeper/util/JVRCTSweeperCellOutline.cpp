#include "features/sweeper/util/JVRCTSweeperCellOutline.h"

std::array<JVRCTSweeperLinePath, 4> JVRCTSweeperCellOutline::generateLineWithPoint(std::int64_t x, std::int64_t y,
    CGPoint c, double r)
{
    double cx = double(x), cy = double(y);
    CGPoint tl { c.x - r, c.y - r }, tr { c.x + r, c.y - r }, br { c.x + r, c.y + r }, bl { c.x - r, c.y + r };
    return {
        JVRCTSweeperLinePath::linePathWithPoint_start_end({ cx, cy - 0.5 }, tl, tr),
        JVRCTSweeperLinePath::linePathWithPoint_start_end({ cx + 0.5, cy }, tr, br),
        JVRCTSweeperLinePath::linePathWithPoint_start_end({ cx, cy + 0.5 }, br, bl),
        JVRCTSweeperLinePath::linePathWithPoint_start_end({ cx - 0.5, cy }, bl, tl),
    };
}

void JVRCTSweeperCellOutline::addBorderLinePath(const JVRCTSweeperLinePath& edge)
{
    if (JVRCTSweeperLinePath* kept = m_edges.objectForKey(edge.key()))
        kept->setFlag(kept->flag() + 1);
    else
        m_edges.setObject_forKey(edge, edge.key());
}

void JVRCTSweeperCellOutline::addCell(std::int64_t x, std::int64_t y, CGPoint c, double r)
{
    for (const auto& edge : generateLineWithPoint(x, y, c, r))
        addBorderLinePath(edge);
}

std::shared_ptr<UIBezierPath> JVRCTSweeperCellOutline::path(std::size_t* segments) const
{
    auto out = UIBezierPath::bezierPath();
    std::size_t n = 0;
    for (const auto& [key, edge] : m_edges)
        if (edge.flag() == 0) {
            out->moveToPoint(edge.startPoint());
            out->addLineToPoint(edge.endPoint());
            ++n;
        }
    if (segments)
        *segments = n;
    return out;
}
