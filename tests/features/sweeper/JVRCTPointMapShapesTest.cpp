/*
 * Checks the geometry behind the point map without any view. JVRCTPointMapCells gathers coloured
 * cells from lists, and JVRCTPointMapShapes::build turns them and the settings into paths: one for
 * each data colour, one for barrier cells, an outline and a fill for small gaps. The gap fill
 * rests on a bitmap with one pixel a cell, in which enclosed holes are searched. The last tests
 * cover the cell and edge records, the outline builder and the ordered dictionary.
 */
#include <gtest/gtest.h>

#include "features/sweeper/point/JVRCTPointMapShapes.h"
#include "features/sweeper/util/JVRCTSweeperCellOutline.h"
#include "features/sweeper/util/JVRCTSweeperLinePath.h"
#include "features/sweeper/util/JVSweeperMiniOpenCV.h"

namespace pointshapes {

Value cell(const Value& x, const Value& y, const char* colour)
{
    return Value::dict({ { "x", x }, { "y", y }, { "color", colour } });
}

// Cells given as "x,y" pairs of one colour.
Value cellsAt(std::initializer_list<std::pair<int, int>> at, const char* colour = "#FF3366CC")
{
    Value list = Value::array({});
    for (auto [x, y] : at)
        list.append(cell(x, y, colour));
    return list;
}

// These values give a pitch of 2·5 + 2 = 12, so cell (0, 0) is centred on (305, 205) and the next
// one to the right on (317, 205). The width and height double as the offset of the map. Tests of
// the gap fill set its limit and colour themselves.
JVRCTPointMapSettings settings()
{
    JVRCTPointMapSettings s;
    s.width = 300;
    s.height = 200;
    s.radius = 5;
    s.space = 2;
    s.strokeWidth = 2;
    s.pointType = 2;
    s.barrierColor = "#FF222222";
    s.strokeColor = "#FF000000";
    return s;
}

TEST(PointMapShapes, CellsSitOnTheirPitchFromTheMapOffset)
{
    auto s = settings();
    // (2·5 + 2)·a + increment + 5
    EXPECT_DOUBLE_EQ(s.convert(0, 300), 305);
    EXPECT_DOUBLE_EQ(s.convert(3, 300), 341);
    EXPECT_DOUBLE_EQ(s.convert(-1, 200), 193);
    EXPECT_DOUBLE_EQ(s.convert(2.5, 200), 235) << "positions may be fractions";
}

// Each cell brings four edges and each pair of neighbours takes two away, one from either side.
// The block of four has 16 − 4·2 = 8, the ring 32 − 8·2 = 16, that is 12 outside and 4 round the
// gap. Touching at a corner shares no edge. Barrier and data cells count as neighbours of each
// other.
TEST(PointMapShapes, TheOutlineHasOnlyTheEdgesNoNeighbourShares)
{
    struct Case {
        const char* what;
        Value cells;
        std::size_t segments;
    };
    Value mixed = cellsAt({ { 0, 0 } });
    mixed.append(cell(1, 0, "#FF222222"));
    const Case cases[] = {
        { "one cell", cellsAt({ { 0, 0 } }), 4 },
        { "two side by side", cellsAt({ { 0, 0 }, { 1, 0 } }), 6 },
        { "two stacked", cellsAt({ { 4, 4 }, { 4, 5 } }), 6 },
        { "a data cell beside a barrier cell", mixed, 6 },
        { "two touching only at a corner", cellsAt({ { 0, 0 }, { 1, 1 } }), 8 },
        { "a block of four", cellsAt({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }), 8 },
        { "a ring round a gap", cellsAt({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } }), 16 },
    };
    for (const auto& c : cases) {
        JVRCTPointMapCells cells;
        cells.parse(c.cells);
        auto shapes = JVRCTPointMapShapes::build(cells, settings());
        ASSERT_TRUE(shapes.borderPath) << c.what;
        EXPECT_EQ(shapes.borderSegments, c.segments) << c.what;
        // A segment is a move and a line.
        EXPECT_EQ(shapes.borderPath->elements().size(), 2 * c.segments) << c.what;
    }
}

TEST(PointMapShapes, NoOutlineWithoutAStroke)
{
    JVRCTPointMapCells cells;
    cells.parse(cellsAt({ { 0, 0 } }));
    // The unary plus turns both lambdas into plain function pointers, which gives the list one
    // element type. Each change starts from fresh settings, so width and colour are tried apart.
    for (auto change : { +[](JVRCTPointMapSettings& s) { s.strokeWidth = 0; },
             +[](JVRCTPointMapSettings& s) { s.strokeColor.clear(); } }) {
        auto s = settings();
        change(s);
        auto shapes = JVRCTPointMapShapes::build(cells, s);
        EXPECT_FALSE(shapes.borderPath);
        EXPECT_EQ(shapes.dataPaths.size(), 1u) << "the cells are drawn all the same";
    }
}

// A cell is known by the text of its x and y as sent, before they are cut to whole numbers: "3"
// and 3 meet in one key, while 2.9 makes a key of its own although it is stored as 2. Cells that
// are refused do not widen the bounds, so neither −2 nor 20 shows up in them.
TEST(PointMapShapes, KeysColoursAndBounds)
{
    JVRCTPointMapCells cells;
    Value list = Value::array({});
    list.append(cell(3, 5, "#FFFF0000"));
    list.append(cell(7, 1, "#FF00FF00"));
    list.append(cell(-2, 9, "#00FFFFFF")); // fully transparent: not a cell
    list.append(cell(20, 20, "crimson"));  // no colour: not a cell
    list.append(cell("3", "5", "#FF0000FF")); // same key as the first
    list.append(cell(2.9, 4.2, "#FF00FF00")); // a new key, truncated to (2, 4)
    cells.parse(list);
    ASSERT_EQ(cells.cells().count(), 3u);
    EXPECT_EQ(cells.cells().entryAtIndex(0).second.color(), "#FF0000FF") << "the later colour at the first place";
    EXPECT_EQ(cells.cells().entryAtIndex(0).second.x(), 3);
    EXPECT_EQ(cells.cells().entryAtIndex(2).second.x(), 2);
    EXPECT_EQ(cells.cells().entryAtIndex(2).second.y(), 4);
    EXPECT_EQ(JVRCTPointMapCells::keyOf(cell(3, 5, "")), "3mapkey5");
    EXPECT_EQ(JVRCTPointMapCells::keyOf(cell(2.5, "x", "")), "2.5mapkeyx");
    EXPECT_EQ(cells.minX(), 2);
    EXPECT_EQ(cells.maxX(), 7);
    EXPECT_EQ(cells.minY(), 1);
    EXPECT_EQ(cells.maxY(), 5);
    // A second list adds to the first.
    cells.parse(cellsAt({ { 9, 9 } }));
    EXPECT_EQ(cells.cells().count(), 4u);
    EXPECT_EQ(cells.maxY(), 9);
}

TEST(PointMapShapes, EachDataColourKeepsItsOwnPathAndBarriersTheirs)
{
    // The four cells are centred on x = 305, 317, 329 and 341. The second has the barrier colour
    // of the settings, which is all that sends it to the barrier path.
    JVRCTPointMapCells cells;
    Value list = Value::array({});
    list.append(cell(0, 0, "#FFFF0000"));
    list.append(cell(1, 0, "#FF222222"));
    list.append(cell(2, 0, "#FF00FF00"));
    list.append(cell(3, 0, "#FFFF0000"));
    cells.parse(list);
    auto shapes = JVRCTPointMapShapes::build(cells, settings());
    ASSERT_EQ(shapes.dataPaths.size(), 2u);
    // The colour paths stand in the order in which their colours first appear, and the fourth cell
    // joins the path of the first.
    EXPECT_EQ(shapes.dataPaths[0].first, "#FFFF0000");
    EXPECT_EQ(shapes.dataPaths[1].first, "#FF00FF00");
    EXPECT_TRUE(shapes.dataPaths[0].second->containsPoint({ 305, 205 }));
    EXPECT_TRUE(shapes.dataPaths[0].second->containsPoint({ 341, 205 }));
    EXPECT_FALSE(shapes.dataPaths[0].second->containsPoint({ 329, 205 }));
    EXPECT_TRUE(shapes.barrierPath->containsPoint({ 317, 205 }));
    EXPECT_FALSE(shapes.barrierPath->containsPoint({ 305, 205 }));
    EXPECT_EQ(shapes.fillColor->argb(), 0xFFFF0000u) << "the last data cell's colour fills the gaps";
    // Between cells (space 2) nothing is drawn.
    EXPECT_FALSE(shapes.dataPaths[0].second->containsPoint({ 311, 205 }));
}

TEST(PointMapShapes, CirclesAreRoundAndSquaresAreNot)
{
    JVRCTPointMapCells cells;
    cells.parse(cellsAt({ { 0, 0 } }));
    auto s = settings();
    // Both offsets are 4.5, within the square's half side of 5, but the distance is 4.5·√2 ≈ 6.4,
    // outside a circle of radius 5.
    CGPoint corner { 305 - 4.5, 205 - 4.5 };
    EXPECT_TRUE(JVRCTPointMapShapes::build(cells, s).dataPaths[0].second->containsPoint(corner));
    s.pointType = 1;
    auto round = JVRCTPointMapShapes::build(cells, s).dataPaths[0].second;
    EXPECT_FALSE(round->containsPoint(corner));
    EXPECT_TRUE(round->containsPoint({ 305 + 4.5, 205 }));
}

// A filled 12 × 7 block with a one-cell gap at (2, 2) and a 3 × 3 gap at
// (6...8, 2...4).
Value gappyMap()
{
    Value list = Value::array({});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            bool small = x == 2 && y == 2;
            bool large = x >= 6 && x <= 8 && y >= 2 && y <= 4;
            if (!small && !large)
                list.append(cell(x, y, "#FFE2E8F0"));
        }
    return list;
}

// The gap search reads a bitmap of one pixel a cell: as wide as the map
// holds cells, cells past it cut off; no colour or size, no bitmap.
TEST(PointMapShapes, TheGapBitmapHasOnePixelACellCutAtTheMapsSize)
{
    // The space of 2 plays no part in the bitmap's size: 300 / (2·5) = 30 pixels, not 300 / 12 =
    // 25.
    auto s = settings(); // 300 by 200 at radius 5: 30 by 20 cells
    JVRCTPointMapCells cells;
    // (29, 19) is the last pixel that fits; (30, 5) is one too far right and (3, 20) one too far
    // down.
    cells.parse(cellsAt({ { 0, 0 }, { 29, 19 }, { 30, 5 }, { 3, 20 } }));
    auto red = UIColor::colorWithHex(0xFF0000);
    auto bitmap = JVRCTPointMapShapes::renderBitmapWithPath_color(cells, s, red);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixelWidth(), 30);
    EXPECT_EQ(bitmap->pixelHeight(), 20);
    EXPECT_EQ(bitmap->pixelAt(0, 0), 0xFFFF0000u);
    EXPECT_EQ(bitmap->pixelAt(29, 19), 0xFFFF0000u);
    EXPECT_EQ(bitmap->pixelAt(1, 0), 0u);
    EXPECT_FALSE(JVRCTPointMapShapes::renderBitmapWithPath_color(cells, s, nullptr));
    // The cell count comes from dividing by the radius, so a radius of 0 must end in no bitmap.
    s.radius = 0;
    EXPECT_FALSE(JVRCTPointMapShapes::renderBitmapWithPath_color(cells, s, red));
}

TEST(PointMapShapes, SmallGapsAreFilledFromCellCentreToCellCentre)
{
    JVRCTPointMapCells cells;
    cells.parse(gappyMap());
    auto s = settings();
    s.pointColor = "#FFBEE3F8";
    struct Case {
        std::int64_t limit;
        std::size_t rects;
    };
    // The small gap's outline runs through its four neighbours' centres
    // (area 2); the large one's through twelve (area 16 − 2 corners = 14).
    for (auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 6, 1 }, Case { 7, 2 } }) {
        s.limitPointNum = c.limit;
        auto shapes = JVRCTPointMapShapes::build(cells, s);
        if (c.limit == 0) {
            EXPECT_FALSE(shapes.supplyPath) << "0 switches the fill off";
            continue;
        }
        ASSERT_TRUE(shapes.supplyPath) << c.limit;
        EXPECT_EQ(shapes.supplyRects, c.rects) << c.limit;
        // The small gap's rectangle spans cells (1...3, 1...3) centre to centre.
        EXPECT_TRUE(shapes.supplyPath->containsPoint({ s.convert(2, 300), s.convert(2, 200) }));
        // 0.9 lies just left of the centre of cell 1, where the rectangle starts. The next check
        // uses the middle of the large gap, which must be covered only once two rectangles are
        // made.
        EXPECT_FALSE(shapes.supplyPath->containsPoint({ s.convert(0.9, 300), s.convert(2, 200) }));
        EXPECT_EQ(shapes.supplyPath->containsPoint({ s.convert(7, 300), s.convert(3, 200) }), c.rects == 2);
    }
    s.pointColor.reset();
    s.limitPointNum = 7;
    EXPECT_FALSE(JVRCTPointMapShapes::build(cells, s).supplyPath) << "no fill colour, no gap fill";
}

TEST(PointMapShapes, AGapWithAnIslandInItIsNoGap)
{
    // A 7 × 7 block with a 3 × 3 hole; then the same with a cell in the hole's middle.
    auto block = [](bool island) {
        Value list = Value::array({});
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                bool hole = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                if (!hole || (island && x == 3 && y == 3))
                    list.append(cell(x, y, "#FFE2E8F0"));
            }
        return list;
    };
    auto s = settings();
    s.pointColor = "";
    // The limit is far above the gap's size, so the cell in the middle is the only thing that can
    // stop the fill.
    s.limitPointNum = 50;
    for (bool island : { false, true }) {
        JVRCTPointMapCells cells;
        cells.parse(block(island));
        auto shapes = JVRCTPointMapShapes::build(cells, s);
        // A path without rectangles is not the same as no path: the analysis ran and found nothing
        // to fill.
        ASSERT_TRUE(shapes.supplyPath) << island;
        EXPECT_EQ(shapes.supplyRects, island ? 0u : 1u) << island;
    }
}

TEST(PointMapShapes, AMapWithoutHolesOrTooDarkGivesNoGapFill)
{
    auto s = settings();
    s.pointColor = "";
    s.limitPointNum = 50;
    JVRCTPointMapCells solid;
    solid.parse(cellsAt({ { 1, 1 }, { 2, 1 }, { 1, 2 }, { 2, 2 } }));
    EXPECT_FALSE(JVRCTPointMapShapes::build(solid, s).supplyPath) << "one contour: nothing to learn";
    // Cells darker than half grey do not take part in the gap analysis.
    JVRCTPointMapCells dark;
    Value list = gappyMap();
    // Every cell is recoloured in place, so the gaps stay where they were and brightness is the
    // only change from the map that does get filled.
    for (std::size_t i = 0; i < list.count(); ++i)
        (*list.asArray())[i].set("color", "#FF303030");
    dark.parse(list);
    EXPECT_FALSE(JVRCTPointMapShapes::build(dark, s).supplyPath);
    // A map far larger than a screen's cells is not analysed.
    s.width = s.height = 5000 * 10;
    JVRCTPointMapCells many;
    many.parse(gappyMap());
    EXPECT_FALSE(JVRCTPointMapShapes::build(many, s).supplyPath);
}

} // namespace pointshapes

namespace {

TEST(SweeperCellRecords, ACellReadsWholeNumbersAndAnEdgeIsKnownByItsMiddle)
{
    JVRCTSweeperPath cell;
    cell.setupParams(Value::fromJSON(R"({"x":3.7,"y":"-2","color":"#FF4A5568"})").value());
    EXPECT_EQ(cell.point(), (CGPoint { 3, -2 }));
    EXPECT_EQ(cell.color(), "#FF4A5568");
    // The record is used again on purpose: y goes back to 0 and the colour is dropped, so nothing
    // of the earlier cell survives a second setup.
    cell.setupParams(Value::fromJSON(R"({"x":1})").value());
    EXPECT_EQ(cell.point(), (CGPoint { 1, 0 }));
    EXPECT_FALSE(cell.color()) << "no colour text";
    EXPECT_NE(cell.description().find("{1, 0} (null)"), std::string::npos) << cell.description();

    struct Case {
        CGPoint identity;
        const char* key;
    } keys[] = { { { 3, 4.5 }, "3_4.5" }, { { -0.5, 0 }, "-0.5_0" }, { { 0.1, 12 }, "0.1_12" } };
    // The start and end points are left empty because the key is made from the middle point alone.
    for (const auto& c : keys)
        EXPECT_EQ(JVRCTSweeperLinePath::linePathWithPoint_start_end(c.identity, {}, {}).key(), c.key);
    // Equality and hash follow the key, which lets the same edge be recognised when it is reached
    // from either of two cells, whatever end points it carries.
    auto a = JVRCTSweeperLinePath::linePathWithPoint_start_end({ 3, 4.5 }, { 0, 0 }, { 1, 0 });
    auto b = JVRCTSweeperLinePath::linePathWithPoint_start_end({ 3, 4.5 }, { 5, 5 }, { 6, 5 });
    EXPECT_TRUE(a == b) << "one key, one edge";
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_EQ(a.flag(), 0u);

    // Two neighbours share one edge: it is counted, not drawn.
    JVRCTSweeperCellOutline outline;
    // The arguments are the cell, its centre and its radius. With centres at 5 and 15 the common
    // edge lies at x = 10, and 8 edges less 2 leave 6.
    outline.addCell(0, 0, { 5, 5 }, 5);
    outline.addCell(1, 0, { 15, 5 }, 5);
    std::size_t segments = 0;
    outline.path(&segments);
    EXPECT_EQ(segments, 6u);
    auto edges = JVRCTSweeperCellOutline::generateLineWithPoint(1, 0, { 15, 5 }, 5);
    // The middle is taken in cell units, 1 − 0.5 = 0.5, and not from the drawn centre at 15, so
    // matching edges does not depend on where the cells are drawn.
    EXPECT_EQ(edges[3].key(), "0.5_0") << "the left edge of (1, 0) is the right one of (0, 0)";
}

// Setting "b" again changes its value without moving it behind "a", and the index operator adds a
// missing key at the end. A lookup of an unknown key gives a null result to be tested before use.
TEST(SweeperOrderedDictionary, KeysKeepTheirFirstPlaceAndTakeTheNewValue)
{
    JVRCTMutableOrderedDictionary<std::string, int> d;
    d.setObject_forKey(1, "b");
    d.setObject_forKey(2, "a");
    d.setObject_forKey(3, "b");
    d["c"] = 4;
    std::vector<std::pair<std::string, int>> seen(d.begin(), d.end());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>> { { "b", 3 }, { "a", 2 }, { "c", 4 } }));
    ASSERT_TRUE(d.objectForKey("a"));
    EXPECT_EQ(*d.objectForKey("a"), 2);
    EXPECT_FALSE(d.objectForKey("z"));
    d.removeAllObjects();
    EXPECT_EQ(d.count(), 0u);
}

} // namespace
