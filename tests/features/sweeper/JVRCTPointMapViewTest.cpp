/*
 * Runs the whole point map in a window: properties go in, rendering happens later, and the tests
 * look at layers, pixels, zoom and scroll offsets. A test must call settle after changing what is
 * drawn, and advance the manual clock before it reads a zoom or a glide that takes time. Map cells
 * pass through convertMapPoint into content coordinates, and from there through the scroll view's
 * zoom and offset to the screen. Content three times the size of the view, with the map's origin
 * at its middle third, explains the 300 and 200 in the sums.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include "features/sweeper/point/JVRCTPointMap.h"
#include "features/sweeper/vision/JVRCTVisionMap.h"
#include "platform/foundation/Dispatch.h"
#include "platform/script/ScriptHostViews.h"
#include "platform/script/ScriptViewManager.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/sweeper/SweeperPngPixels.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace pointmapview {

constexpr std::uint32_t kFloor = 0xFFE2E8F0, kRoom = 0xFF9AE6B4, kWall = 0xFF4A5568, kGap = 0xFFBEE3F8;

// Eight digits with leading zeros keep the alpha pair in front even when it is small.
std::string hexText(std::uint32_t argb)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%08X", argb);
    return text;
}

// A 12 × 7 floor with a room in its right part, a wall along its top row,
// a one-cell gap at (2, 2) and a 3 × 3 gap at (6...8, 2...4).
Value floorCells(std::uint32_t floor = kFloor)
{
    Value list = Value::array({});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 12; ++x) {
            bool small = x == 2 && y == 2;
            bool large = x >= 6 && x <= 8 && y >= 2 && y <= 4;
            // Of the 84 places 1 + 9 stay empty, so 74 cells are sent.
            if (small || large)
                continue;
            // The wall is tested first, so the top row is wall across the room's columns too.
            std::uint32_t colour = y == 0 ? kWall : x >= 10 ? kRoom : floor;
            list.append(Value::dict({ { "x", x }, { "y", y }, { "color", hexText(colour) } }));
        }
    return list;
}

// Reads the colours back from the written file, a separate path from the in-memory snapshot.
// Fractions of a pixel are cut off, as in pixelAtCell.
std::string pngPixels(const std::filesystem::path& png, const std::vector<CGPoint>& at)
{
    std::vector<std::pair<int, int>> pixels;
    for (CGPoint p : at)
        pixels.emplace_back(int(p.x), int(p.y));
    return sweepertest::pilPixels(png, pixels);
}

using sweepertest::rgba;

struct PointMapViewFixture : ::testing::Test {
    // Members are built in the order they stand, so the manual clock is installed before the map
    // exists.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTPointMap> map = std::make_shared<JVRCTPointMap>();
    testsupport::TempDir dir;

    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        map->setWidthProperty(300);
        map->setHeightProperty(200);
        map->setFrame({ 0, 0, 300, 200 });
        window->addSubview(map);
        // The opening offset and zoom are set during layout, and tests read them straight away.
        map->layoutIfNeeded();
    }
    std::shared_ptr<JVRCTPointMapContentView> content() { return map->contentView(); }
    // Waits until no rendering is under way. With nothing started it returns at once, so it must
    // come after the change it is meant to wait for.
    void settle()
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return content()->renderingsInFlight() == 0; }));
    }
    // Draws the floor at radius 5 with no space, so the pitch is 10 and cell (x, y) is centred on
    // content point (10·x + 305, 10·y + 205). Later sums rest on these numbers. The limit of 1
    // fills the one-cell gap and leaves the 3 × 3 one open.
    void showFloor(const char* pointType = "square")
    {
        map->setRadius(5);
        map->setSpace(0);
        map->setStrokeWidth(2);
        map->setStrokeColor("#FF1B2430");
        map->setBarrierColor(hexText(kWall));
        map->setPointColor(hexText(kGap));
        map->setLimitPointNum(1);
        map->setPointType(pointType);
        map->setData(floorCells());
        settle();
    }
    // Where a map cell's centre shows in the map view.
    CGPoint cellOnScreen(double x, double y)
    {
        CGPoint c { map->convertMapPoint(x, 300), map->convertMapPoint(y, 200) };
        // A null view means window coordinates. The map sits at the window's origin, so these are
        // also the pixels of a snapshot of the map at scale 1.
        return content()->convertPoint_toView(c, nullptr);
    }
    std::uint32_t pixelAtCell(const UIImagePtr& image, double x, double y)
    {
        CGPoint p = cellOnScreen(x, y);
        return image->pixelAt(int(p.x), int(p.y));
    }
};

TEST_F(PointMapViewFixture, OpensOnTheMiddleThirdJustAboveZoomOne)
{
    // Three times 300 by 200. The opening offset is one view's width and height, which is also
    // what convertMapPoint adds to place the map.
    EXPECT_EQ(content()->bounds().size, (CGSize { 900, 600 }));
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 200 }));
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1.01);
    EXPECT_DOUBLE_EQ(map->minimumZoomScale(), 1.01);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4.0);
    // (2·5 + 2)·3 + 300 + 5
    map->setRadius(5);
    map->setSpace(2);
    EXPECT_DOUBLE_EQ(map->convertMapPoint(3, 300), 341);
    EXPECT_EQ(map->convertPosition(Value::dict({ { "x", 1 } })), (CGPoint {})) << "a position needs x and y";
    // A removed maximum keeps the default limit.
    map->setMaxZoomScaleProperty(6);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 6);
    map->setMaxZoomScaleProperty(0);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4.0);
}

// A map that places cells by its own conversion and counts the renders.
struct RenderWatch : JVRCTPointMapContentViewDelegate {
    // Atomic, so it can be raised on whatever thread the first callback arrives; the count after
    // rendering is a plain number.
    std::atomic<int> will { 0 };
    int did = 0;
    bool respondsTo_convertMapPoint_increment() const override { return true; }
    // Stands for radius 4 and space 2, a pitch of 10, on purpose unlike the radius set on the
    // content view in the test.
    double convertMapPoint_increment(double a, double increment) const override { return (2 * 4 + 2) * a + increment + 4; }
    bool respondsTo_pointMapContentViewWillRendering() const override { return true; }
    void pointMapContentViewWillRendering(JVRCTPointMapContentView&) override { ++will; }
    bool respondsTo_pointMapContentViewDidRendering() const override { return true; }
    void pointMapContentViewDidRendering(JVRCTPointMapContentView&) override { ++did; }
};

TEST_F(PointMapViewFixture, TheContentViewDrawsByItsDelegatesConversionAndTellsItEachRender)
{
    auto alone = std::make_shared<JVRCTPointMapContentView>();
    alone->setFrame({ 0, 0, 300, 200 });
    auto watch = std::make_shared<RenderWatch>();
    alone->setDelegate(watch);
    alone->setRn_width(100);
    alone->setRn_height(50);
    alone->setRn_radius(1);
    alone->setRn_pointType(2);
    alone->setRn_data(Value::array({ Value::dict({ { "x", 3 }, { "y", 2 }, { "color", hexText(kFloor) } }) }));
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return alone->renderingsInFlight() == 0; }));
    EXPECT_GE(watch->will.load(), 1);
    // Compared once nothing is in flight, when every announced rendering must also have been
    // reported as finished.
    EXPECT_EQ(watch->did, watch->will.load()) << "each render told before and after";
    ASSERT_EQ(alone->dataLayer()->sublayers().size(), 1u);
    auto cell = std::static_pointer_cast<CAShapeLayer>(alone->dataLayer()->sublayers()[0]);
    ASSERT_TRUE(cell->path());
    // Radius 4 and space 2 of the delegate, not the content's own radius 1.
    CGRect box = cell->path()->bounds();
    // The width of 8 is twice the delegate's radius; the view's own radius would give 2. The
    // centre comes to (134, 74), with the view's width and height of 100 and 50 as the offsets.
    EXPECT_NEAR(box.size.width, 8, 1e-6);
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 10 * 3 + 100 + 4, 1e-6);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, 10 * 2 + 50 + 4, 1e-6);
}

TEST_F(PointMapViewFixture, NothingIsDrawnUntilSizeRadiusTypeAndDataAreThere)
{
    map->setRadius(5);
    map->setData(floorCells());
    settle();
    EXPECT_TRUE(content()->dataLayer()->sublayers().empty()) << "no point type yet";
    // Setting an absent type still counts as setting it, and the cells sent earlier are drawn
    // without being sent again.
    map->setPointType(Value());
    settle();
    // Three sublayers for floor, room and wall: no barrier colour is set here, so the wall is an
    // ordinary data colour. After showFloor there are two.
    EXPECT_EQ(content()->dataLayer()->sublayers().size(), 3u) << "an absent type means squares";
}

TEST_F(PointMapViewFixture, SquaresOutlineAndASmallGapFilled)
{
    showFloor();
    EXPECT_EQ(content()->minX(), 0);
    EXPECT_EQ(content()->maxX(), 11);
    EXPECT_EQ(content()->maxY(), 6);
    // 12 × 7 block: 38 outer edges, 4 round the small gap, 12 round the large one.
    EXPECT_EQ(content()->borderSegments(), 38u + 4 + 12);
    EXPECT_EQ(content()->supplyRects(), 1u);
    EXPECT_DOUBLE_EQ(content()->borderLayer()->lineWidth(), 1) << "half the stroke width";
    auto image = ViewRenderer::snapshot(*map, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAtCell(image, 4, 4), kFloor);
    EXPECT_EQ(pixelAtCell(image, 11, 3), kRoom) << "each colour stays its own";
    EXPECT_EQ(pixelAtCell(image, 5, 0), kWall) << "barrier cells";
    EXPECT_EQ(pixelAtCell(image, 2, 2), kGap) << "the small gap is filled";
    // The snapshot takes in the map alone and not the white window behind it, so an empty place
    // reads as 0.
    EXPECT_EQ(pixelAtCell(image, 7, 3), 0u) << "the large one is not";
    EXPECT_EQ(pixelAtCell(image, 14, 3), 0u) << "outside the map";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "point_map_squares"));
    auto png = dir / "squares.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    EXPECT_EQ(pngPixels(png, { cellOnScreen(4, 4), cellOnScreen(2, 2), cellOnScreen(11, 3) }),
        rgba(kFloor) + " " + rgba(kGap) + " " + rgba(kRoom));
}

TEST_F(PointMapViewFixture, CirclesLeaveTheCellCornersOpen)
{
    showFloor("circle");
    auto image = ViewRenderer::snapshot(*map, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAtCell(image, 4, 4), kFloor);
    // A corner of a cell: between four circles, only the outline's colour or nothing.
    EXPECT_NE(pixelAtCell(image, 4.45, 4.45), kFloor);
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "point_map_circles"));
    auto png = dir / "circles.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    EXPECT_EQ(pngPixels(png, { cellOnScreen(4, 4) }), rgba(kFloor));
}

TEST_F(PointMapViewFixture, LaterListsAndRadiiAreDrawnInTheOrderTheyCame)
{
    showFloor();
    // Two lists in a row over the same cells: the second's colour shows.
    map->setData(floorCells(0xFFFFE0B2));
    // No settle stands between the two lists or before the new radius, so their renderings may
    // overlap. Whichever ends last, the picture must show the newest cells and radius.
    map->setData(floorCells(0xFFFED7D7));
    map->setRadius(4);
    settle();
    auto image = ViewRenderer::snapshot(*map, 1);
    EXPECT_EQ(pixelAtCell(image, 4, 4), 0xFFFED7D7u);
    // Cells already parsed follow the new radius: at pitch 8 the map ends
    // at content x 396, where cell (11, 3) used to be centred (415) is empty.
    CGPoint oldPlace = content()->convertPoint_toView({ 415, 235 }, nullptr);
    EXPECT_EQ(image->pixelAt(int(oldPlace.x), int(oldPlace.y)), 0u);
    // pixelAtCell converts with the radius now in force, so this looks at the cell's new centre,
    // content (392, 228).
    EXPECT_EQ(pixelAtCell(image, 11, 3), kRoom);
}

TEST_F(PointMapViewFixture, ClearingForgetsTheCellsUntilNewOnesArrive)
{
    showFloor();
    map->setCurrentPos(Value::dict({ { "x", 3 }, { "y", 3 } }));
    EXPECT_FALSE(content()->markerImage()->isHidden());
    map->setClearData(true);
    // The marker goes at once, while the cleared layers are looked at after a rendering.
    EXPECT_TRUE(content()->markerImage()->isHidden());
    // A new radius draws again from the remembered cells, so any that outlived the clearing would
    // come back here.
    map->setRadius(6);
    settle();
    EXPECT_TRUE(content()->dataLayer()->sublayers().empty());
    // Either no path or an empty one will do, as both show nothing.
    EXPECT_FALSE(content()->barrierLayer()->path() && !content()->barrierLayer()->path()->isEmpty());
    map->setData(Value::array({}));
    settle();
    EXPECT_TRUE(content()->dataLayer()->sublayers().empty()) << "an empty list is ignored";
    map->setData(floorCells());
    settle();
    // Two and not three: the barrier colour set before the clearing still holds, so the wall stays
    // out of the data layers.
    EXPECT_EQ(content()->dataLayer()->sublayers().size(), 2u);
}

// The component's props by name: its nineteen, numbers as 32-bit floats
// (numeric text read as its number, other text as 0), an empty list
// leaving the cells, a removed maximum zoom the default one.
TEST_F(PointMapViewFixture, ThePanelsPropsByNameReachTheMap)
{
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTPointMap");
    ASSERT_TRUE(manager);
    // The comparison includes the order of the names, so a property added elsewhere than at the
    // end shifts the list.
    EXPECT_EQ(manager->propertyNames(),
        (std::vector<std::string> { "width", "height", "radius", "space", "maxZoomScale", "clearData", "pointType", "scale",
            "data", "currentPos", "markerIcon", "pilePosition", "pileIcon", "barrierColor", "strokeWidth", "strokeColor",
            "limitPointNum", "pointColor", "isExit" }));
    EXPECT_TRUE(std::dynamic_pointer_cast<JVRCTPointMap>(ScriptHostViews::makeView("JVRCTPointMap")));
    struct Case {
        const char* prop;
        Value value;
        double radius, space;
    };
    // The rows build on each other: a row sets one property and the other keeps its value from the
    // rows above, which is why radius 4.5 is still expected in the second. The 0.1 is compared as
    // double(0.1f), since going through a 32-bit float changes its last digits.
    const Case cases[] = {
        { "radius", Value("4.5"), 4.5, 0 },
        { "space", Value("1"), 4.5, 1 },
        { "radius", Value("abc"), 0, 1 },
        { "radius", Value(0.1), double(0.1f), 1 },
        { "space", Value::null(), double(0.1f), 0 },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(manager->setProperty(*map, c.prop, c.value)) << c.prop;
        // Cell 1's centre: (2·radius + space) + radius.
        EXPECT_DOUBLE_EQ(map->convertMapPoint(1, 0), 3 * c.radius + c.space) << c.prop << " " << c.value.toJSON();
    }
    ASSERT_TRUE(manager->setProperty(*map, "maxZoomScale", Value("3")));
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 3);
    ASSERT_TRUE(manager->setProperty(*map, "maxZoomScale", Value::null()));
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4);
    showFloor();
    ASSERT_EQ(content()->dataLayer()->sublayers().size(), 2u);
    ASSERT_TRUE(manager->setProperty(*map, "data", Value::array({})));
    settle();
    EXPECT_EQ(content()->dataLayer()->sublayers().size(), 2u) << "an empty list leaves the map as it was";
}

TEST_F(PointMapViewFixture, RobotAndChargerSitOnTheirCells)
{
    showFloor();
    auto& marker = content()->markerImage();
    map->setCurrentPos(Value::dict({ { "x", 3 } }));
    EXPECT_TRUE(marker->isHidden()) << "no y: not shown";
    // Fractions of a cell are kept and numeric text is read as a number: (3.5, "4") lands on (340,
    // 245).
    map->setCurrentPos(Value::dict({ { "x", 3.5 }, { "y", "4" } }));
    EXPECT_FALSE(marker->isHidden());
    EXPECT_EQ(marker->center(), (CGPoint { 10 * 3.5 + 305, 10 * 4 + 205 }));
    map->setCurrentPos(Value::dict({ { "x", 9 } }));
    EXPECT_EQ(marker->center(), (CGPoint { 10 * 3.5 + 305, 10 * 4 + 205 })) << "stays where it was";
    map->setPilePosition(Value::dict({ { "x", 0 }, { "y", 6 } }));
    EXPECT_EQ(content()->pileImage()->center(), (CGPoint { 305, 265 }));
    // The robot is above the charger.
    auto& views = content()->subviews();
    // Later subviews are drawn over earlier ones, so the marker must stay last even though the
    // charger's position was set after it.
    EXPECT_EQ(views.back().get(), marker.get());
    // Both grow with the cells under a zoom.
    marker->setBounds({ 0, 0, 20, 20 });
    for (double zoom : { 2.0, 4.0 }) {
        map->setZoomScale(zoom);
        CGSize shown = marker->convertRect_toView(marker->bounds(), map.get()).size;
        EXPECT_NEAR(shown.width, 20 * zoom, 1e-6) << zoom;
        // The growth must come from the content's zoom alone; a transform on the image would scale
        // it a second time.
        EXPECT_TRUE(marker->transform().isIdentity()) << zoom;
        EXPECT_TRUE(content()->pileImage()->transform().isIdentity()) << zoom;
    }
}

TEST_F(PointMapViewFixture, AZoomRequestIsAppliedOnceAfterTheNextRendering)
{
    // Asked for before there is anything to show, so the request has to wait. firstFlag is 1 while
    // it is pending and 2 once it has been carried out.
    map->setScaleProperty(Value::dict({ { "scale", 10 }, { "x", 5 }, { "y", 5 } }));
    EXPECT_EQ(map->firstFlag(), 1);
    showFloor();
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 4.0) << "held to the maximum";
    EXPECT_EQ(map->firstFlag(), 2);
    // The view's middle is cell (5, 5)'s centre, content (355, 255).
    CGPoint middle = map->contentOffset() + CGPoint { 150, 100 };
    EXPECT_NEAR(middle.x / 4, 355, 1e-6);
    EXPECT_NEAR(middle.y / 4, 255, 1e-6);
    map->setZoomScale(1.01);
    // The new stroke width is there to cause another rendering; a request that was still alive
    // would take the zoom back to 4.
    map->setStrokeWidth(4);
    settle();
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1.01) << "only once";
    map->setScaleProperty(Value(Value::Dictionary {}));
    EXPECT_EQ(map->firstFlag(), 2) << "an empty request is ignored";
    // No other property changes after this, so the request by itself must lead to the new zoom.
    map->setScaleProperty(Value::dict({ { "scale", 2 }, { "x", 0 }, { "y", 0 } }));
    settle();
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 2.0) << "a new request zooms again";
}

// A double tap enlarges from the least zoom. From the maximum, and from a zoom left by a pinch, it
// goes back to the least.
TEST_F(PointMapViewFixture, DoubleTapsGoToTheMaximumAndBack)
{
    showFloor();
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 60 }, 2));
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 4.0);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 60 }, 2));
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1.01);
    ASSERT_TRUE(UITestDriver::pinch({ 150, 100 }, 40, 80));
    EXPECT_GT(map->zoomScale(), 1.5);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 60 }, 2));
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1.01) << "from any other zoom back to the least";
}

// The map's extent is counted from the first to the last cell centre: 11 pitches make 110 across
// and 6 make 60 down. A fifth of that, 22 and 12, has to remain in view. The limits for x are
// therefore 3 + 22.22 = 25.22 and 1.01·388 = 391.88, and for y 14.12 and 250.48.
TEST_F(PointMapViewFixture, ScrollingStopsWhereAFifthOfTheMapStaysInView)
{
    showFloor();
    // Pitch 10, 30 × 20 cells across the view, cells 0...11 × 0...6, zoom 1.01:
    // x within 0.01·300 + 1.01·0.2·10·11 ... 1.01·(300 + 110 − 22).
    map->setContentOffset({ 0, 0 });
    EXPECT_NEAR(map->contentOffset().x, 3 + 1.01 * 22, 1e-9);
    EXPECT_NEAR(map->contentOffset().y, 2 + 1.01 * 12, 1e-9);
    map->setContentOffset({ 5000, 5000 });
    EXPECT_NEAR(map->contentOffset().x, 1.01 * 388, 1e-9);
    EXPECT_NEAR(map->contentOffset().y, 1.01 * (200 + 60 - 12), 1e-9);
    // A drag far to the left stops at the same place.
    ASSERT_TRUE(UITestDriver::drag({ 50, 100 }, { 290, 100 }, 10, 0.2));
    // One drag covers 240 points, which from 391.88 does not reach the lower limit; the second
    // would pass it and is held there.
    ASSERT_TRUE(UITestDriver::drag({ 50, 100 }, { 290, 100 }, 10, 0.2));
    EXPECT_NEAR(map->contentOffset().x, 3 + 1.01 * 22, 1e-9);
}

// The point and vision maps fill their holder as it changes size, and open
// again on the middle third of the new size.
TEST(RobotMapsInAHolder, AMapGrowsWithItsHolder)
{
    std::vector<std::pair<const char*, std::shared_ptr<UIScrollView>>> maps {
        { "point", std::make_shared<JVRCTPointMap>() },
        { "vision", std::make_shared<JVRCTVisionMap>() },
    };
    for (auto& [what, map] : maps) {
        auto holder = std::make_shared<UIView>(CGRect { 0, 0, 300, 200 });
        map->setFrame(holder->bounds());
        holder->addSubview(map);
        holder->layoutIfNeeded();
        // Only the holder is resized; the map must follow by itself. Its width and height
        // properties are never set here, so the new offset, one view's size, comes from the frame.
        holder->setFrame({ 0, 0, 360, 240 });
        holder->layoutIfNeeded();
        EXPECT_EQ(map->frame(), (CGRect { 0, 0, 360, 240 })) << what;
        EXPECT_EQ(map->contentOffset(), (CGPoint { 360, 240 })) << what;
    }
}

TEST_F(PointMapViewFixture, AFlickGlidesOnAndStillStopsWithTheMapInView)
{
    showFloor();
    map->setContentOffset({ 200, 100 });
    // Forty points in 0.04 seconds is fast enough for the map to keep moving after the lift.
    ASSERT_TRUE(UITestDriver::drag({ 200, 100 }, { 160, 100 }, 4, 0.04));
    CGPoint lifted = map->contentOffset();
    clock->advance(2.0);
    EXPECT_GT(map->contentOffset().x, lifted.x + 1) << "the map goes on after the finger lifts";
    // The glide has to obey the same upper limit as a set offset; the small allowance covers
    // rounding.
    EXPECT_LE(map->contentOffset().x, 1.01 * 388 + 1e-9) << "and stops with a fifth of the map in view";
}

} // namespace pointmapview
