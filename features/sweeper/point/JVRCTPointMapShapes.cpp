/*
 * Turns a list of map cells into vector shapes in two stages. Parsing fills an ordered table in
 * which a later record for a coordinate overwrites the earlier one; build then walks that table
 * once, sending each cell's shape to the barrier path or to a path for its colour, and feeding the
 * outline. The gap fill goes by way of pixels: the cells become a small bitmap, contour tracing
 * finds its holes, and the holes' boxes are mapped back with the formula that places the cells.
 * Parsing adds to what the table already holds, so a fresh map needs clear first.
 */
#include "features/sweeper/point/JVRCTPointMapShapes.h"

#include <algorithm>
#include <cmath>

#include "features/sweeper/util/JVRCTSweeperCellOutline.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVSweeperMiniOpenCV.h"
#include "platform/uikit/graphics/UIImage.h"

namespace {

// A gap bitmap larger than this is not analysed (a cell list that large is
// not a map this view can show anyway).
constexpr double kMaxBitmapPixels = 4096.0 * 4096.0;

} // namespace

std::string JVRCTPointMapCells::keyOf(const Value& cell)
{
    return cell["x"].stringValue() + "mapkey" + cell["y"].stringValue();
}

void JVRCTPointMapCells::clear()
{
    m_dataPointMapping.removeAllObjects();
    m_minX = m_minY = m_maxX = m_maxY = -1;
}

void JVRCTPointMapCells::parse(const Value& list)
{
    if (!list.isArray())
        return;
    for (std::size_t i = 0; i < list.count(); ++i)
        setupMapDataForDic(list[i]);
}

void JVRCTPointMapCells::setupMapDataForDic(const Value& cell)
{
    if (!cell.isDictionary() || !JVRCTColorHasAlpha(cell["color"]))
        return;
    // The subscript adds an entry or returns the one already under this key, so a repeated
    // coordinate is refilled in place and keeps its drawing position.
    JVRCTSweeperPath& path = m_dataPointMapping[keyOf(cell)];
    path.setupParams(cell);
    int x = path.x(), y = path.y();
    path.setOriginPath(UIBezierPath::bezierPathWithRect({ double(x), double(y), 1, 1 }));
    // An unset bound must take this cell's coordinate before the min and max below run; otherwise
    // min(-1, 3) would hold minX at -1.
    for (int* bound : { &m_minX, &m_minY, &m_maxX, &m_maxY })
        if (*bound == -1)
            *bound = (bound == &m_minX || bound == &m_maxX) ? x : y;
    m_maxX = std::max(m_maxX, x);
    m_maxY = std::max(m_maxY, y);
    m_minX = std::min(m_minX, x);
    m_minY = std::min(m_minY, y);
}

JVRCTPointMapShapes JVRCTPointMapShapes::build(const JVRCTPointMapCells& cells, const JVRCTPointMapSettings& settings)
{
    JVRCTPointMapShapes shapes;
    shapes.barrierPath = UIBezierPath::bezierPath();
    const double r = settings.radius;
    const bool border = settings.canRenderBorder();
    JVRCTSweeperCellOutline outline;
    std::map<std::string, std::size_t> colourIndex;
    std::string lastDataColour;
    for (const auto& [key, cell] : cells.cells()) {
        const std::string colour = cell.color().value_or("");
        CGPoint c = settings.center(cell.x(), cell.y());
        CGRect square { c.x - r, c.y - r, 2 * r, 2 * r };
        // A corner radius of half the side makes a circle: r = 5 gives a 10 by 10 square with
        // corners of 5.
        auto shape = UIBezierPath::bezierPathWithRoundedRect(square, settings.pointType == 1 ? r : 0);
        // The match is on exact text, so the same colour spelled another way goes to a data path.
        if (colour == settings.barrierColor) {
            shapes.barrierPath->appendPath(*shape);
        } else {
            // The map only finds a colour's slot; the vector keeps the order. Cells coloured A, B,
            // A use slots 0, 1, 0.
            auto [it, added] = colourIndex.emplace(colour, shapes.dataPaths.size());
            if (added)
                shapes.dataPaths.emplace_back(colour, UIBezierPath::bezierPath());
            shapes.dataPaths[it->second].second->appendPath(*shape);
            lastDataColour = colour;
        }
        if (!border)
            continue;
        outline.addCell(cell.x(), cell.y(), c, r);
    }
    if (border)
        shapes.borderPath = outline.path(&shapes.borderSegments);
    // This is the colour of the last non-barrier cell in table order, or the barrier's when there
    // is no such cell.
    shapes.fillColor = !lastDataColour.empty() ? JVRCTColorWithHex(lastDataColour) : JVRCTColorWithHex(settings.barrierColor);
    // An absent pointColor turns the gap fill off. An empty one leaves it on and draws the bitmap
    // in fillColor, as does one that gives no colour.
    if (settings.pointColor && settings.limitPointNum != 0) {
        UIColorPtr bitmapColour = shapes.fillColor;
        if (!settings.pointColor->empty())
            if (auto own = JVRCTColorWithHex(*settings.pointColor))
                bitmapColour = own;
        shapes.supplyPath = supplyPathFor(cells, settings, bitmapColour, &shapes.supplyRects);
    }
    return shapes;
}

UIImagePtr JVRCTPointMapShapes::renderBitmapWithPath_color(const JVRCTPointMapCells& cells,
    const JVRCTPointMapSettings& settings, const UIColorPtr& fill)
{
    if (!fill || settings.radius <= 0)
        return nullptr;
    double w = std::ceil(settings.width / (2 * settings.radius)), h = std::ceil(settings.height / (2 * settings.radius));
    // Written so that NaN fails too. Testing in double before the casts keeps both sides within
    // int: each is at least 1, so neither can exceed the cap on their product.
    if (!(w >= 1 && h >= 1) || w * h > kMaxBitmapPixels)
        return nullptr;
    int bw = int(w), bh = int(h);
    double red = fill->red(), green = fill->green(), blue = fill->blue(), alpha = fill->alpha();
    auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    std::uint32_t a = byte(alpha);
    // Premultiplies a channel by alpha, with 127 added for rounding. Full red at alpha 0.5 has a =
    // 128, and (255 * 128 + 127) / 255 gives 128.
    auto pre = [&](double v) { return (byte(v) * a + 127) / 255; };
    std::uint32_t pixel = a << 24 | pre(red) << 16 | pre(green) << 8 | pre(blue);
    // One pixel a cell; cells past the bitmap's size are cut off.
    std::vector<std::uint32_t> argb(std::size_t(bw) * std::size_t(bh), 0);
    // Negative coordinates must be refused before the casts to an unsigned index. Rows follow one
    // another: with bw = 30, cell (3, 5) is pixel 5 * 30 + 3 = 153.
    for (const auto& [key, cell] : cells.cells())
        if (cell.x() >= 0 && cell.y() >= 0 && cell.x() < bw && cell.y() < bh)
            argb[std::size_t(cell.y()) * std::size_t(bw) + std::size_t(cell.x())] = pixel;
    return UIImage::imageWithPixels(bw, bh, argb);
}

std::shared_ptr<UIBezierPath> JVRCTPointMapShapes::findSupplyPathWithBitmap_scale(const UIImagePtr& bitmap,
    const JVRCTPointMapSettings& settings, std::size_t* rects)
{
    if (!bitmap || settings.limitPointNum < 1)
        return nullptr;
    auto found = JVSweeperMiniOpenCV::findContoursFromImage(bitmap);
    if (!found.getContoursList || !found.getHierarchyList || !found.getAreasList)
        return nullptr;
    const auto& contours = *found.getContoursList;
    const auto& hierarchy = *found.getHierarchyList;
    const auto& areas = *found.getAreasList;
    // The three lists are read by one shared index, so their lengths must agree. A hole needs an
    // outer contour around it, so a single contour cannot hold one.
    if (contours.size() != hierarchy.size() || contours.size() != areas.size() || contours.size() < 2)
        return nullptr;
    // Holes sit at odd depths of the tree; islands inside them at even ones.
    // A hole with an island in it is a room, not a gap.
    auto depthOf = [&](std::size_t i) {
        // Follows the parent links, entry 3, up to a root. The cap on depth ends the walk even if
        // the links form a loop.
        int depth = 0;
        for (int p = hierarchy[i][3]; p >= 0 && std::size_t(p) < hierarchy.size() && depth <= int(hierarchy.size());
             p = hierarchy[std::size_t(p)][3])
            ++depth;
        return depth;
    };
    const double limit = double(settings.limitPointNum) * getPixelNum();
    auto path = UIBezierPath::bezierPath();
    std::size_t count = 0;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (depthOf(i) % 2 == 0 || hierarchy[i][2] != -1 || contours[i].empty())
            continue;
        // The area loses its fraction before the comparison: with limitPointNum 10 the limit is
        // 20, so 20.5 is kept and 21 is skipped.
        if (limit < std::trunc(double(areas[i])))
            continue;
        int minX = contours[i][0].x, maxX = minX, minY = contours[i][0].y, maxY = minY;
        for (const auto& p : contours[i]) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Pixel indices are cell coordinates, so the cell formula puts the corners on cell
        // centres. With radius 5, space 2 and width 300, pixel 3 lands at 12 * 3 + 300 + 5 = 341.
        double x0 = settings.convert(minX, settings.width), x1 = settings.convert(maxX, settings.width);
        double y0 = settings.convert(minY, settings.height), y1 = settings.convert(maxY, settings.height);
        path->moveToPoint({ x0, y0 });
        path->addLineToPoint({ x1, y0 });
        path->addLineToPoint({ x1, y1 });
        path->addLineToPoint({ x0, y1 });
        path->closePath();
        ++count;
    }
    // Written only when the search ran to its end; the early null returns leave the caller's value
    // alone. A path with no rectangles is still returned, with a count of 0.
    if (rects)
        *rects = count;
    return path;
}

std::shared_ptr<UIBezierPath> JVRCTPointMapShapes::supplyPathFor(const JVRCTPointMapCells& cells,
    const JVRCTPointMapSettings& settings, const UIColorPtr& fill, std::size_t* rects)
{
    if (settings.limitPointNum < 1)
        return nullptr;
    return findSupplyPathWithBitmap_scale(renderBitmapWithPath_color(cells, settings, fill), settings, rects);
}
