/*
 * Drives a laser map view inside a window, with a manual clock and simulated touches, and checks
 * its geometry, zoom, editing reports and pixels. Three fixtures build on one another: the first
 * hosts a 300 × 300 map, the second fills the screen and turns editing on, the third also draws
 * one wall. Positions pass through three spaces: map points counted from the origin, content
 * points in the zoomable view, and screen points. A bitmap has to be rendered before paths and
 * marks can be placed, so tests that need them call showMap first and showPaths after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "foundation/log/JVLogger.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/script/ScriptHostViews.h"
#include "platform/script/ScriptViewManager.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/features/sweeper/SweeperPngPixels.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/LogLinesCapture.h"

namespace {

// Opaque colours packed as alpha, red, green, blue from the top byte down. The same numbers serve
// twice: written in decimal into the map's data, and compared with the pixels read back from a
// picture.
constexpr std::uint32_t kFloor = 0xFFE4E9F0, kWall = 0xFF30343A, kRoom = 0xFFB8D4F5;

// A 200 × 150 map: floor with a wall round it, a room in its upper left
// quarter, nothing outside; the origin in its middle.
Value mapDictionary()
{
    // The cells are written as the text of a JSON array, row by row from the top left, so cell (c,
    // r) is entry r × 200 + c of 30000.
    std::string data = "[";
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 200; ++c) {
            std::uint32_t v = 0;
            // These comparisons also hold along the extensions of the wall's lines, outside its
            // corners, which is why the branch below bounds both row and column. Cell (5, 10) lies
            // on row 10, so edge is true, but column 5 is left of 10 and the value stays 0.
            bool edge = r == 10 || r == 139 || c == 10 || c == 189;
            bool inside = r > 10 && r < 139 && c > 10 && c < 189;
            if (edge && r >= 10 && r <= 139 && c >= 10 && c <= 189)
                v = kWall;
            else if (inside)
                v = (r < 70 && c < 100) ? kRoom : kFloor;
            // The comma goes before each value except the one at row 0, column 0, so the array has
            // neither a leading nor a trailing comma.
            data += (r || c ? "," : "") + std::to_string(v);
        }
    data += "]";
    Value d = Value::dict({ { "width", 200 }, { "height", 150 }, { "data", data } });
    // The origin is given in cells of the bitmap. A map point is found by adding it: map point
    // (-50, -30) is cell (50, 45), and map point (0, 0) is cell (100, 75).
    d.set("origin", Value::dict({ { "x", 100 }, { "y", 75 } }));
    return d;
}

using sweepertest::pilPixels;
using sweepertest::rgba;

// Hosts one map view in a key window and hands tests a rendered bitmap, drawn paths and a picture.
// Tests rely on its numbers: a 300 × 300 view has 900 × 900 of content, and at rest shows the
// middle third of it.
struct LaserMapViewFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so the manual clock is in place
    // before the map below is constructed. Time then passes for the tests through clock->advance
    // and the durations given to simulated drags.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTLaserMap> map = std::make_shared<JVRCTLaserMap>();
    testsupport::TempDir dir;

    void SetUp() override
    {
        // The screen comes from a static call and is not owned by the fixture, so it is reset
        // before this test's window is made and shown.
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        map->setFrame({ 0, 0, 300, 300 });
        window->addSubview(map);
        map->layoutIfNeeded();
        // The bitmap is 200 cells wide, less than this width, so it is drawn at scale 1 and one
        // cell covers one content point. The pixel positions in the tests below depend on that.
        map->setWidthProperty(300);
    }

    // The default argument is built anew for each call that leaves it out. A failed ASSERT in here
    // only returns from this helper; a caller that must stop as well wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void showMap(const Value& dictionary = mapDictionary())
    {
        map->setMapData(dictionary);
        // Rendering finishes through the run loop, so the helper waits for it. Both conditions
        // matter when a test shows a map twice: rendered() could still hold from the bitmap
        // before, while the count in flight reaches 0 only when the new one is done.
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            return map->contentView()->mapLayer()->rendered() && map->contentView()->mapLayer()->renderingsInFlight() == 0;
        }));
    }
    // Sets the cleaned path, the planned path and the charger. Needs a rendered map with an
    // origin, since path data given without one draws nothing. The widths and colours are set
    // before the points they apply to.
    void showPaths()
    {
        map->setPathWidth(3);
        map->setPathColor("#E0533D");
        // The last point, (-40, 50), is where the robot's mark goes. Its extra keys belong to that
        // mark: "hidden": false makes it breathe. The three points before it carry coordinates
        // only.
        map->setPathData(R"([{"x":-80,"y":-50},{"x":80,"y":-50},{"x":80,"y":50},{"x":-40,"y":50,"bgColor":"#402F7BEA","hidden":false,"rate":1.5,"duration":2}])");
        map->setPlanPathWidth(2);
        map->setPlanPathColor("#2F7BEA");
        map->setPlanPathData(R"([{"x":-40,"y":50},{"x":-40,"y":0},{"x":40,"y":0}])");
        map->setPilePosition(Value::dict({ { "x", -80 }, { "y", 60 }, { "hidden", false }, { "radius", 10 },
            { "bgColor", "#202BB673" }, { "borderColor", "#2BB673" } }));
        // Holds the caller back until appointLayer has a shape, so a picture taken straight
        // afterwards does not miss it.
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return map->contentView()->appointLayer()->shapeLayer()->path() != nullptr; }));
    }
    // The map view as a picture at 1 pixel per point.
    UIImagePtr picture() { return ViewRenderer::snapshot(*map, 1); }
};

// The content is three times the view in each direction: 3 × 300 = 900. An offset of 300 puts its
// middle third on view, and the content's middle, (450, 450), at the view's middle, where the
// map's origin is placed.
TEST_F(LaserMapViewFixture, OpensOnTheMiddleThirdWithTheOriginInTheMiddle)
{
    auto content = map->contentView();
    EXPECT_EQ(content->frame(), (CGRect { 0, 0, 900, 900 }));
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 300 }));
    EXPECT_DOUBLE_EQ(map->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4);
    EXPECT_EQ(map->autoresizingMask(), unsigned(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
    EXPECT_FALSE(map->showsHorizontalScrollIndicator() || map->showsVerticalScrollIndicator() || map->scrollsToTop());
    showMap();
    EXPECT_EQ(content->mapLayerOrigin(), (CGPoint { 450 - 100, 450 - 75 }));
    EXPECT_EQ(content->mapLayer()->frame(), (CGRect { 350, 375, 200, 150 }));
    // In from the origin, out from the bitmap's corner: the model's origin apart.
    EXPECT_EQ(content->mapPointScaleWithPoint({ 10, 20 }), (CGPoint { 460, 470 }));
    // Going out subtracts the bitmap's corner: 460 − 350 = 110 and 470 − 375 = 95. The two
    // conversions are therefore not inverses; a round trip adds the origin, (100, 75), to the
    // point it began with.
    EXPECT_EQ(content->mapPointReScaleWithPoint({ 460, 470 }), (CGPoint { 110, 95 }));
    // The main map is placed by its origin, another one by the middle of its bitmap. Here the
    // origin (100, 75) is the middle of 200 × 150, so both rules lead to the corner (350, 375).
    content->setMainMap(false);
    EXPECT_EQ(content->mapLayerOrigin(), (CGPoint { 350, 375 })) << "other maps centre the bitmap";
}

TEST_F(LaserMapViewFixture, WideMapsShrinkToTheWidthAndNoneAreEnlarged)
{
    // The first argument is the bitmap's width, the second the width at hand; the scale is their
    // quotient capped at 1. 200 / 400 gives 0.5, while 200 / 150 would enlarge the map and is held
    // at 1.
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(400, 200), 0.5);
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(150, 200), 1);
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(150, 0), 0) << "no width yet: the map waits";
    // With 100 points for 200 cells the scale is 0.5, so the 200 × 150 bitmap takes 100 × 75
    // content points.
    map->setWidthProperty(100);
    showMap();
    EXPECT_DOUBLE_EQ(map->contentView()->mapLayer()->mapScale(), 0.5);
    EXPECT_EQ(map->contentView()->mapLayer()->frame().size, (CGSize { 100, 75 }));
}

// The charger's radius is in the content's points: a map shrunk to fit
// its width draws the same ring as one at its own size.
TEST_F(LaserMapViewFixture, TheChargersRingKeepsItsRadiusWhateverTheMapsScale)
{
    // Width 300 leaves the bitmap at scale 1, width 100 halves it. A radius of 10 has to give a
    // ring 20 across in both passes; multiplied by the map's scale it would come out as 10 in the
    // second.
    for (double width : { 300.0, 100.0 }) {
        SCOPED_TRACE(width);
        map->setWidthProperty(width);
        showMap();
        map->setPilePosition(Value::dict({ { "x", -80 }, { "y", 60 }, { "hidden", false }, { "radius", 10 },
            { "bgColor", "#202BB673" }, { "borderColor", "#2BB673" } }));
        auto ring = map->contentView()->pileImage()->ringLayer();
        EXPECT_EQ(ring->bounds().size, (CGSize { 20, 20 })) << "scale " << map->contentView()->mapLayer()->mapScale();
        EXPECT_FALSE(ring->isHidden());
    }
}

TEST_F(LaserMapViewFixture, PathsMarksAndPixelsAtZoomOne)
{
    // The bitmap goes first because the marks are placed from its origin; the centres checked
    // below are the map points (-40, 50) and (-80, 60) taken through mapPointScaleWithPoint.
    showMap();
    showPaths();
    auto content = map->contentView();
    EXPECT_FALSE(content->markerImage()->isHidden());
    EXPECT_EQ(content->markerImage()->center(), content->mapPointScaleWithPoint({ -40, 50 })) << "the path's last point";
    EXPECT_TRUE(content->markerImage()->isBreathing());
    EXPECT_EQ(content->pileImage()->center(), content->mapPointScaleWithPoint({ -80, 60 }));
    auto image = picture();
    ASSERT_TRUE(image);
    // Screen = content − (300, 300); the map's cell (c, r) is at (50 + c, 75 + r).
    EXPECT_EQ(image->pixelAt(50 + 150, 75 + 120), kFloor);
    // Cell (30, 30) is above row 70 and left of column 100, so it belongs to the room. Cell (10,
    // 100) on the next line is on the wall's left side, and cell (150, 120) before it is plain
    // floor.
    EXPECT_EQ(image->pixelAt(50 + 30, 75 + 30), kRoom);
    EXPECT_EQ(image->pixelAt(50 + 10, 75 + 100), kWall);
    // Screen point (20, 20) would be cell (-30, -55), outside the bitmap. The picture is taken of
    // the map view alone, so the window's white is not in it and the pixel stays fully
    // transparent, 0.
    EXPECT_EQ(image->pixelAt(20, 20), 0u) << "outside the map nothing is drawn";
    // The cleaned path's top stretch at y = −50: screen y 150 − 50.
    EXPECT_EQ(image->pixelAt(150, 100), 0xFFE0533Du);
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "laser_map_zoom1"));

    // Read back by another decoder from the PNG file.
    auto png = dir / "zoom1.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    // The same spots as above, now as picture coordinates: (200, 195) is the floor cell (150,
    // 120), (80, 105) the room cell (30, 30), and (150, 100) lies on the path. The expected text
    // joins the three colours with spaces in that order.
    EXPECT_EQ(pilPixels(png, { { 200, 195 }, { 80, 105 }, { 150, 100 } }),
        rgba(kFloor) + " " + rgba(kRoom) + " " + rgba(0xFFE0533D));
}

// What a panel sets by name reaches the map as its manager converts it:
// the zoom limits, a removed limit back to its default, and a robot
// position of its own that moves nothing.
TEST_F(LaserMapViewFixture, ThePanelsPropertiesByNameReachTheMap)
{
    // Properties are set through the registered manager, not through the map's own setters, so the
    // conversion from script values is covered too: numbers, a number written as text, null and a
    // dictionary.
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTLaserMap");
    ASSERT_TRUE(manager);
    showMap();
    showPaths();
    auto content = map->contentView();
    CGPoint robot = content->mapPointScaleWithPoint({ -40, 50 });
    // One property to set, with both zoom limits as they must stand afterwards. Both are checked
    // in each row, so a setter that disturbs the other limit shows up.
    struct Case {
        const char* name;
        Value value;
        double minimum, maximum;
    };
    // The rows run in order on one map and build on each other. The minimum of 0.5 from the first
    // row still holds in the third, where null puts the maximum back to 4; the text "2" then
    // raises the minimum to 2, which the position in the next row leaves alone.
    const Case cases[] = {
        { "minZoomScale", Value(0.5), 0.5, 4 },
        { "maxZoomScale", Value(6), 0.5, 6 },
        { "maxZoomScale", Value::null(), 0.5, 4 },
        { "minZoomScale", Value("2"), 2, 4 },
        { "currentPos", Value::dict({ { "x", 80 }, { "y", -50 } }), 2, 4 },
        // Numbers are taken as 32-bit floats.
        { "minZoomScale", Value(0.3), double(0.3f), 4 },
        { "maxZoomScale", Value(5.1), double(0.3f), double(5.1f) },
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(manager->setProperty(*map, c.name, c.value)) << c.name;
        EXPECT_DOUBLE_EQ(map->minimumZoomScale(), c.minimum) << c.name << " " << c.value.toJSON();
        EXPECT_DOUBLE_EQ(map->maximumZoomScale(), c.maximum) << c.name << " " << c.value.toJSON();
        EXPECT_EQ(content->markerImage()->center(), robot) << c.name << ": the robot stays at the path's last point";
    }
}

// The panel hears its map's id after each size change and the zone held,
// through the component's events; an id there is none of arrives as null,
// and a panel that does not listen is sent nothing.
TEST_F(LaserMapViewFixture, ThePanelsEventsCarryTheIdOrNull)
{
    // Collects what the panel would receive, as pairs of handler number and body, in the order
    // sent. The sink below appends to it by reference.
    std::vector<std::pair<std::int64_t, Value>> heard;
    auto sink = [&](std::int64_t handler, const Value& body) { heard.emplace_back(handler, body); };
    auto made = ScriptHostViews::makeView("JVRCTLaserMap");
    auto panelMap = std::dynamic_pointer_cast<JVRCTLaserMap>(made);
    ASSERT_TRUE(panelMap);
    // A listener is passed as a dictionary holding a handler number. The numbers 1 and 2 come back
    // with each event and tell the two kinds apart in heard.
    ScriptHostViews::applyProps(*panelMap, "JVRCTLaserMap",
        Value::dict({ { "onMapId", Value::dict({ { "__jvHandler", 1 } }) },
            { "onLongPressInAreaView", Value::dict({ { "__jvHandler", 2 } }) } }),
        sink);
    window->addSubview(panelMap);
    // Setting the frame is not enough by itself: the event is sent from the layout that finds the
    // new size, so the layout is forced at once.
    auto resize = [&](double height) {
        panelMap->setFrame({ 0, 0, 300, height });
        panelMap->layoutIfNeeded();
    };
    resize(200);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 1);
    EXPECT_EQ(heard[0].second["mapId"], Value(panelMap->contentView()->mapId()));
    EXPECT_TRUE(panelMap->contentView()->mapId().starts_with("laser_")) << panelMap->contentView()->mapId();
    panelMap->contentView()->setMapId("");
    resize(240);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].second["mapId"].isNull()) << heard[1].second.toJSON();
    EXPECT_TRUE(heard[1].second.contains("mapId")) << "the key is there, null";
    panelMap->contentView()->didLongPressInAreaView("");
    panelMap->contentView()->didLongPressInAreaView("rug");
    // Two events from the two size changes and two from the presses make four. The later check
    // expects the same four, once the listeners have been taken away.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2].first, 2);
    EXPECT_TRUE(heard[2].second["id"].isNull() && heard[2].second.contains("id")) << heard[2].second.toJSON();
    EXPECT_EQ(heard[3].second["id"], Value("rug"));
    // Not listened for: nothing goes out.
    ScriptHostViews::applyProps(*panelMap, "JVRCTLaserMap", Value::dict(), sink);
    resize(260);
    panelMap->contentView()->didLongPressInAreaView("rug");
    EXPECT_EQ(heard.size(), 4u);
    // The window belongs to the fixture and outlives this body, while the sink refers to the local
    // list heard. Taking the view out keeps it from staying in the window after that list is gone.
    panelMap->removeFromSuperview();
}

TEST_F(LaserMapViewFixture, AtZoomThreeCellsStaySquareAndMarksKeepTheirSize)
{
    showMap();
    showPaths();
    auto content = map->contentView();
    // Converting to nullptr gives the size as seen on screen, with the zoom included. It is
    // measured before and after the zoom because the mark must cancel the factor of 3 itself.
    CGSize markAtOne = content->markerImage()->convertRect_toView(content->markerImage()->bounds(), nullptr).size;
    map->setZoomScale(3);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 3);
    CGSize markAtThree = content->markerImage()->convertRect_toView(content->markerImage()->bounds(), nullptr).size;
    EXPECT_NEAR(markAtThree.width, markAtOne.width, 1e-9);
    auto image = picture();
    // The view's middle stays on content (450, 450), the map's origin.
    EXPECT_EQ(map->contentOffset(), (CGPoint { 3 * 450 - 150, 3 * 450 - 150 }));
    // The room's corner cell (99, 69) ends at map (−1, −6) from the origin:
    // it fills screen x 147...150 and y 132...135; its neighbour is floor.
    for (int x : { 147, 148, 149 })
        EXPECT_EQ(image->pixelAt(x, 133), kRoom) << x;
    // Column 150 is the first screen column of cell (100, 69): the origin shows at 150 and each
    // cell is 3 points wide. An interpolated bitmap would give a mixture of the two colours here.
    EXPECT_EQ(image->pixelAt(150, 133), kFloor) << "a sharp edge, not a blend";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "laser_map_zoom3"));
    auto png = dir / "zoom3.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    EXPECT_EQ(pilPixels(png, { { 149, 133 }, { 150, 133 } }), rgba(kRoom) + " " + rgba(kFloor));
}

TEST_F(LaserMapViewFixture, PinchZoomsAndADoubleTapReturnsToTheMiddle)
{
    showMap();
    // The fingers go from 40 to 120 points apart, a factor of 3. The tolerance leaves room for the
    // movement used up before the pinch is recognised.
    ASSERT_TRUE(UITestDriver::pinch({ 100, 100 }, 40, 120));
    EXPECT_NEAR(map->zoomScale(), 3, 0.05);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 250 }, 2));
    // Lets the return to zoom 1 finish before the scale and the offset are read.
    clock->advance(0.5);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1);
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 300 })) << "centred on the content's middle, not the tap";
    // A drag ends where the finger lifts: no glide.
    ASSERT_TRUE(UITestDriver::drag({ 200, 150 }, { 100, 150 }, 5, 0.05));
    CGPoint lifted = map->contentOffset();
    clock->advance(1.0);
    EXPECT_EQ(map->contentOffset(), lifted);
}

// However far the finger drags, at any zoom, a fifth of the map's width
// and height stays in view.
TEST_F(LaserMapViewFixture, AFifthOfTheMapStaysInViewInEveryDirection)
{
    showMap();
    auto content = map->contentView();
    // The part of the bitmap the map view shows, in screen points.
    auto shown = [&] {
        CGRect bitmap = content->convertRect_toView(content->mapLayer()->frame(), nullptr);
        CGRect view = map->convertRect_toView(map->bounds(), nullptr);
        // Width shared by the bitmap and the view: the smaller right edge less the larger left
        // edge. It is divided by the bitmap's own width, so 0.2 means a fifth at any zoom. At zoom
        // 1 that is 40 points of 200, at zoom 3 it is 120 of 600.
        double w = std::min(bitmap.origin.x + bitmap.size.width, view.origin.x + view.size.width)
            - std::max(bitmap.origin.x, view.origin.x);
        double h = std::min(bitmap.origin.y + bitmap.size.height, view.origin.y + view.size.height)
            - std::max(bitmap.origin.y, view.origin.y);
        return std::pair { w / bitmap.size.width, h / bitmap.size.height };
    };
    // A drag and the axis it pushes along. For acrossX the width has to stop at a fifth; for the
    // vertical drags it is the height.
    struct Case {
        const char* name;
        CGPoint from, to;
        bool acrossX;
    };
    const Case cases[] = {
        { "left", { 290, 150 }, { 10, 150 }, true },
        { "right", { 10, 150 }, { 290, 150 }, true },
        { "up", { 150, 290 }, { 150, 10 }, false },
        { "down", { 150, 10 }, { 150, 290 }, false },
    };
    // The second pass starts where the first left off, with the map pushed against its lower
    // limit, so the pinch also has to bring the map within the limits for the new scale.
    for (double zoom : { 1.0, 3.0 }) {
        if (zoom > 1) {
            ASSERT_TRUE(UITestDriver::pinch({ 150, 150 }, 40, 120));
            ASSERT_NEAR(map->zoomScale(), zoom, 0.05);
            auto [w, h] = shown();
            EXPECT_GE(w, 0.2 - 1e-6) << "a zoom keeps the map in view";
            EXPECT_GE(h, 0.2 - 1e-6);
        }
        // Each stroke covers 280 points, so eight ask for 2240. That is well beyond the way from
        // one limit to the other, which is 420 points across at zoom 1 and 660 at zoom 3.
        for (const Case& c : cases) {
            // Far beyond where the map ends, in several strokes.
            for (int stroke = 0; stroke < 8; ++stroke)
                ASSERT_TRUE(UITestDriver::drag(c.from, c.to, 10, 0.2));
            clock->advance(0.5);
            auto [w, h] = shown();
            // Across is the direction dragged in, which has to end at the limit itself. Along is
            // the other one, where at least a fifth must remain, whatever the earlier drags left
            // there.
            double across = c.acrossX ? w : h, along = c.acrossX ? h : w;
            EXPECT_NEAR(across, 0.2, 0.01) << c.name << " at zoom " << zoom << ": stopped with a fifth in view";
            EXPECT_GE(along, 0.2 - 1e-6) << c.name << " at zoom " << zoom;
        }
    }
}

// A panel may send the map before the view has its size: the view still
// opens on the map's middle.
TEST_F(LaserMapViewFixture, AMapSentBeforeTheFirstLayoutOpensInView)
{
    // Runs once as the main map, placed by its origin, and once as another map, placed by its
    // bitmap's middle. Both have to open on the same spot.
    for (bool main : { true, false }) {
        auto early = std::make_shared<JVRCTLaserMap>();
        early->setWidthProperty(300);
        early->contentView()->setMainMap(main);
        // The view still has no frame here. Because the width was given as a property the bitmap
        // can be rendered already, and the first layout has to place a bitmap that is there before
        // it.
        early->setMapData(mapDictionary());
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return early->contentView()->mapLayer()->rendered(); }));
        early->setFrame({ 0, 0, 300, 180 });
        window->addSubview(early);
        early->layoutIfNeeded();
        NSRunLoop::runUntilIdle();
        // The content becomes 900 × 540 for a 300 × 180 view, and its middle third starts at (300,
        // 180).
        EXPECT_EQ(early->contentOffset(), (CGPoint { 300, 180 })) << (main ? "main" : "other");
        CGRect bitmap = early->contentView()->convertRect_toView(early->contentView()->mapLayer()->frame(), early.get());
        // The scroll view's own coordinates start at its content offset. A bitmap whose middle is
        // 150 points from the left edge of the view therefore has it at 300 + 150 = 450.
        EXPECT_NEAR(bitmap.origin.x + bitmap.size.width / 2, 300 + 150, 1) << "the map's middle in the view's";
        early->removeFromSuperview();
    }
}

TEST_F(LaserMapViewFixture, TheMapIdIsToldAfterEveryChangeOfSize)
{
    std::vector<std::string> told;
    // Records each call with the id it carried. The count tells whether a layout sent the event,
    // the text whether the current id was used.
    map->onMapId = [&](const std::string& id) { told.push_back(id); };
    map->contentView()->setMapId("7");
    map->setFrame({ 0, 0, 300, 200 });
    map->layoutIfNeeded();
    // The new height of 200 gives content 600 high and an offset of 200, again the middle third.
    // The second layout below finds the same size and must stay silent; only the width of 320
    // brings the next event.
    EXPECT_EQ(map->contentSize(), (CGSize { 900, 600 }));
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 200 }));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "7");
    map->layoutIfNeeded();
    EXPECT_EQ(told.size(), 1u) << "no change, no event";
    map->setFrame({ 0, 0, 320, 200 });
    map->layoutIfNeeded();
    EXPECT_EQ(told.size(), 2u);
}

// At zoom 3 the offset starts at (1200, 1200) and is moved to (1320, 1260). The view's middle is
// then at (1320 + 150) / 3 − 450 = 40 across and (1260 + 150) / 3 − 450 = 20 down from the map's
// origin.
TEST_F(LaserMapViewFixture, ANewSizeKeepsTheUsersZoomAndThePointTheyLookedAt)
{
    showMap();
    map->setZoomScale(3);
    // The user looks 40 points right of and 20 below the map's origin.
    map->setContentOffset(map->contentOffset() + CGPoint { 120, 60 });
    // The point of the map under the view's middle, in unzoomed points from the content's middle.
    // The content view's bounds leave out the zoom, so the offset has to be divided by the scale
    // before the two are compared.
    auto middleOnContent = [&] {
        CGSize size = map->bounds().size;
        CGPoint o = map->contentOffset();
        CGSize content = map->contentView()->bounds().size;
        return CGPoint { (o.x + size.width / 2) / map->zoomScale() - content.width / 2,
            (o.y + size.height / 2) / map->zoomScale() - content.height / 2 };
    };
    ASSERT_EQ(middleOnContent(), (CGPoint { 40, 20 }));
    // The content grows to 960 × 720, so its middle moves to (480, 360). Keeping the old offset
    // would show another place; to keep (40, 20) in the middle it has to become (520 × 3 − 160,
    // 380 × 3 − 120) = (1400, 1020).
    map->setFrame({ 0, 0, 320, 240 });
    map->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(map->zoomScale(), 3);
    EXPECT_EQ(map->contentSize(), (CGSize { 3 * 960, 3 * 720 }));
    CGPoint kept = middleOnContent();
    EXPECT_NEAR(kept.x, 40, 1e-9);
    EXPECT_NEAR(kept.y, 20, 1e-9);
    // At the smallest zoom a new size still centres the map.
    map->setZoomScale(1);
    map->setFrame({ 0, 0, 300, 300 });
    map->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1);
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 300 }));
}

TEST_F(LaserMapViewFixture, AnInitialZoomWaitsForTheFirstBitmap)
{
    // A scale given before there is a bitmap is held back: the zoom stays 1 until showMap delivers
    // the first one. It is then used up, so a later bitmap does not override a zoom set in the
    // meantime.
    map->setScaleProperty(Value::dict({ { "scale", 2 } }));
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1);
    showMap();
    EXPECT_DOUBLE_EQ(map->zoomScale(), 2);
    map->setZoomScale(1);
    showMap();
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1) << "only once";
    map->setScaleProperty(Value(Value::Dictionary {}));
    showMap();
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1) << "an empty dictionary does nothing";
}

// The robot's position says whether it breathes only when it has the key
// "hidden"; a position without it leaves the breathing as it was.
TEST_F(LaserMapViewFixture, TheRobotBreathesAsItsLastPositionSays)
{
    showMap();
    showPaths();
    auto robot = map->contentView()->markerImage();
    ASSERT_TRUE(robot->isBreathing());
    // A path to send and the state the robot must be in after it. The steps share one robot, so a
    // row without "hidden" expects the state of the row before it.
    struct Step {
        const char* path;
        bool breathing;
    };
    const Step steps[] = {
        { R"([{"x":0,"y":0},{"x":10,"y":5,"hidden":true}])", false },
        { R"([{"x":0,"y":0},{"x":12,"y":5}])", false },
        { R"([{"x":0,"y":0},{"x":14,"y":5,"hidden":false,"rate":1.5,"duration":2}])", true },
        { R"([{"x":0,"y":0},{"x":16,"y":5,"bgColor":"#FF0000"}])", true },
    };
    for (const auto& step : steps) {
        map->setPathData(step.path);
        EXPECT_EQ(robot->isBreathing(), step.breathing) << step.path;
        // The pulsing disc follows the same state: it must be hidden whenever the robot does not
        // breathe, and not just stand still.
        EXPECT_EQ(robot->discLayer()->isHidden(), !step.breathing) << step.path;
    }
    // The loop checks the breathing alone, so this makes sure that the positions were taken too.
    // The last step ends at (16, 5).
    EXPECT_EQ(robot->center(), map->contentView()->mapPointScaleWithPoint({ 16, 5 }));
}

TEST_F(LaserMapViewFixture, NoMapMeansNothingDrawnOrPlaced)
{
    // An otherwise complete map with its origin set to null. Without an origin map points cannot
    // be placed, so neither the bitmap nor a path given later may appear.
    Value noOrigin = mapDictionary();
    noOrigin.set("origin", Value());
    map->setMapData(noOrigin);
    // There is no rendering to wait for here, so the run loop is run until it has nothing left,
    // and the checks below find that no bitmap came of it.
    NSRunLoop::runUntilIdle();
    map->setPathWidth(2);
    map->setPathColor("#FF0000");
    map->setPathData(R"([{"x":0,"y":0},{"x":10,"y":0}])");
    EXPECT_TRUE(map->contentView()->markerImage()->isHidden());
    EXPECT_FALSE(map->contentView()->mapLayer()->rendered());
    EXPECT_TRUE(map->contentView()->pathLayer()->usedKeys().empty());
    // A robot at exactly (0, 0) shows, but stays where it was.
    showMap();
    // Noted after a map has been shown and before the path that ends at (0, 0). Such a position
    // makes the mark visible but is not used to move it.
    CGPoint before = map->contentView()->markerImage()->center();
    map->setPathData(R"([{"x":5,"y":5},{"x":0,"y":0}])");
    EXPECT_FALSE(map->contentView()->markerImage()->isHidden());
    EXPECT_EQ(map->contentView()->markerImage()->center(), before);
}

} // namespace

namespace {

// The map filling the screen, editing allowed, in a given map state.
// Relative luminance contrast of two colours (1 to 21).
double contrast(std::uint32_t a, std::uint32_t b)
{
    // Luminance of an sRGB colour: each channel is made linear, then the three are weighted by how
    // bright they look. The alpha byte is left out, so the result holds for opaque pixels.
    auto luminance = [](std::uint32_t c) {
        auto channel = [](std::uint32_t v) {
            double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c >> 16 & 0xFF) + 0.7152 * channel(c >> 8 & 0xFF) + 0.0722 * channel(c & 0xFF);
    };
    double la = luminance(a), lb = luminance(b);
    // Taking the larger value on top makes the order of the arguments irrelevant. White against
    // black gives (1 + 0.05) / (0 + 0.05) = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(LaserMapViewFixture, AVirtualWallAlongARealWallStandsOutFromIt)
{
    // The panel's colours: slate walls and a red virtual wall, whose
    // brightness is close to the slate's.
    constexpr std::uint32_t kSlate = 0xFF4A5568;
    // Floor everywhere except rows 58 to 67, a slate band ten cells high across the whole width.
    // The virtual wall at y = −12 falls on row 75 − 12 = 63, inside it.
    std::string data = "[";
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 200; ++c)
            data += std::string(r || c ? "," : "") + std::to_string(r >= 58 && r < 68 ? kSlate : kFloor);
    data += "]";
    Value d = Value::dict({ { "width", 200 }, { "height", 150 }, { "data", data } });
    d.set("origin", Value::dict({ { "x", 100 }, { "y", 75 } }));
    // The map is needed for the rest of the test, and a failed ASSERT inside showMap would only
    // leave showMap, so its failure is passed on here.
    ASSERT_NO_FATAL_FAILURE(showMap(d));
    map->contentView()->setAreaColor(4, Value("#FFC53030"));
    // Along the middle of the slate band (rows 58 to 67).
    map->contentView()->setAreaList(4, Value::fromJSON(R"([[{"x":-60,"y":-12},{"x":90,"y":-12}]])").value());
    ASSERT_EQ(map->contentView()->walls().size(), 1u);
    auto image = picture();
    ASSERT_TRUE(image);
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "laser_map_wall_on_wall"));
    // Screen = the map's cell (c, r) at (50 + c, 75 + r): the wall runs
    // along y = 138. Across it, every column of the line over the slate
    // shows something a reader tells from the slate.
    int seen = 0;
    // The wall starts at x = −60, which is cell 40 and screen column 90. The count begins five
    // columns further in, clear of the rounded or marked end.
    for (int x = 95; x < 150; ++x) {
        // Rows 133 to 142 are the slate band on screen, 75 + 58 to 75 + 67. A column counts once
        // if its best pixel reaches a contrast of 3, so the line may stand out by its middle or by
        // its rim.
        double best = 1;
        for (int y = 133; y <= 142; ++y)
            best = std::max(best, contrast(image->pixelAt(x, y), kSlate));
        seen += best >= 3;
    }
    EXPECT_EQ(seen, 150 - 95) << "columns of the line that stand out from the slate";
}

// Stretches the map over the whole screen, allows editing and collects the shapes the map reports.
// With the map filling the screen, the map's origin shows at the screen's middle while nothing has
// been moved, and points of a picture equal screen points.
struct LaserMapEditingFixture : LaserMapViewFixture {
    CGRect screen;
    std::vector<Value> reports;

    void SetUp() override
    {
        // The base has to run first: it makes the window and puts the map in it, and the frame set
        // below replaces the 300 × 300 it gives.
        LaserMapViewFixture::SetUp();
        // The handles are the kit's pictures.
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        screen = UIScreen::mainScreen()->bounds();
        map->setFrame(screen);
        map->layoutIfNeeded();
        // Each report is kept whole. Adding a no-go zone already sends one, so tests that look at
        // later edits clear the list first.
        map->onLaserMapPoints = [this](const Value& body) { reports.push_back(body); };
        // A panel sets its kinds' colours before it hands over shapes.
        content()->setAreaColor(2, Value("#3DFFFFFF"));
        content()->setAreaColor(3, Value("#80F5A623"));
        content()->setAreaColor(4, Value("#80F5A623"));
        showMap();
        map->setEdit(true);
    }
    std::shared_ptr<JVRCTLaserMapContentView> content() { return map->contentView(); }
    CGPoint screenMiddle() const { return { screen.size.width / 2, screen.size.height / 2 }; }
    // A content point where it shows on screen.
    CGPoint onScreen(CGPoint p) { return content()->convertPoint_toView(p, nullptr); }
};

// The first new zone lands on the screen's middle and each further one 8 points lower and to the
// right, so the three sit at 0, 8 and 16 and do not hide one another completely.
TEST_F(LaserMapEditingFixture, NewZonesStartAtTheScreensMiddleStaggeredAtScreenSize)
{
    content()->setMapState(3);
    for (int i = 0; i < 3; ++i)
        content()->setContentViewRectType(3);
    ASSERT_EQ(content()->zones().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        CGPoint c = onScreen(content()->zones()[i]->center());
        EXPECT_NEAR(c.x, screenMiddle().x + 8 * i, 1e-9) << i;
        EXPECT_NEAR(c.y, screenMiddle().y + 8 * i, 1e-9) << i;
        EXPECT_EQ(content()->zones()[i]->bounds().size, (CGSize { 120, 120 }));
    }
    // Each new zone was reported at once, with its four corners.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]["type"].intValue(), 3);
    // The outer list in "data" has one entry for each shape and each entry is a list of points:
    // four corners for a zone, two ends for a wall.
    EXPECT_EQ(reports[0]["data"][0].count(), 4u);
    // At zoom 3 a new zone is still 120 screen points: 40 in the content.
    map->setZoomScale(3);
    // The size is divided by the zoom when the zone is made: 120 / 3 = 40 content points, which
    // show as 120 on screen again.
    content()->setContentViewRectType(3);
    EXPECT_NEAR(content()->zones().back()->bounds().size.width, 40, 1e-9);
    CGRect shown = content()->zones().back()->convertRect_toView(content()->zones().back()->bounds(), nullptr);
    EXPECT_NEAR(shown.size.width, 120, 1e-9);
    // Without editing, or in another state, nothing is added.
    content()->setEditMap(false);
    content()->setContentViewRectType(3);
    EXPECT_EQ(content()->zones().size(), 4u);
}

// A reset data source shows nothing of the last map: no bitmap, no marks,
// no paths; the next new zone starts at the screen's middle again.
TEST_F(LaserMapEditingFixture, AResetDataSourceEmptiesTheMapAndStartsZonesAtTheMiddle)
{
    ASSERT_NO_FATAL_FAILURE(showPaths());
    content()->setMapState(3);
    // Two zones move the stagger on by two steps. Without the reset below the next zone would land
    // 16 points away from the middle.
    for (int i = 0; i < 2; ++i)
        content()->setContentViewRectType(3);
    ASSERT_TRUE(content()->mapLayer()->contents());
    ASSERT_FALSE(content()->markerImage()->isHidden());
    ASSERT_FALSE(content()->pileImage()->isHidden());
    ASSERT_FALSE(content()->pathLayer()->usedKeys().empty());
    content()->initDataSource();
    EXPECT_FALSE(content()->mapLayer()->contents());
    for (const auto& mark : { content()->markerImage(), content()->pileImage() }) {
        EXPECT_TRUE(mark->isHidden());
        EXPECT_FALSE(mark->imageView()->image());
    }
    EXPECT_TRUE(content()->pathLayer()->usedKeys().empty());
    EXPECT_FALSE(content()->appointLayer()->shapeLayer()->path());
    content()->setContentViewRectType(3);
    // The two zones added before are still there after the reset, so the new one makes three. What
    // starts again is the stagger, not the list of zones.
    ASSERT_EQ(content()->zones().size(), 3u);
    CGPoint c = onScreen(content()->zones().back()->center());
    EXPECT_NEAR(c.x, screenMiddle().x, 1e-9) << "not staggered after the two before";
    EXPECT_NEAR(c.y, screenMiddle().y, 1e-9);
}

TEST_F(LaserMapEditingFixture, ZonesMoveResizeAndCloseByTouchAndReportMapPoints)
{
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    // Holding the zone here keeps it alive after it is closed, so the test can still check at the
    // end that it has left its superview.
    auto zone = content()->zones()[0];
    CGRect before = zone->frame();
    reports.clear();
    // Drag the zone 30 points right and 20 down.
    CGPoint middle = onScreen(zone->center());
    // At zoom 1 a screen point is a content point, so the zone's frame has to move by the same 30
    // and 20.
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 30, middle.y + 20 }, 10, 0.3));
    EXPECT_NEAR(zone->frame().origin.x, before.origin.x + 30, 1.0);
    EXPECT_NEAR(zone->frame().origin.y, before.origin.y + 20, 1.0);
    ASSERT_FALSE(reports.empty());
    Value corners = reports.back()["data"][0];
    ASSERT_EQ(corners.count(), 4u);
    // Reported from the bitmap's top-left pixel: top-left, top-right, bottom-right, bottom-left.
    CGPoint topLeft = content()->mapPointReScaleWithPoint(zone->frame().origin);
    // Points are reported with float coordinates, so the expected corner is rounded to float as
    // well before the two are compared for equality.
    EXPECT_EQ(JVRCTConvertPointFromDic(corners[0]), (CGPoint { float(topLeft.x), float(topLeft.y) }));
    EXPECT_NEAR(JVRCTConvertPointFromDic(corners[2]).x - JVRCTConvertPointFromDic(corners[0]).x, 120, 1e-3);
    // Stretch it by its corner handle.
    CGPoint handle = onScreen(zone->frame().origin + CGPoint { zone->frame().size.width, zone->frame().size.height });
    // The handle at the lower right corner stretches both sides by the way the finger goes: 120 +
    // 40 = 160 wide and 120 + 10 = 130 high.
    ASSERT_TRUE(UITestDriver::drag(handle, { handle.x + 40, handle.y + 10 }, 10, 0.3));
    EXPECT_NEAR(zone->frame().size.width, 160, 1.0);
    EXPECT_NEAR(zone->frame().size.height, 130, 1.0);
    // userInfo gives the same shapes.
    Value info = content()->userInfo();
    EXPECT_EQ(info["type"].intValue(), 3);
    EXPECT_EQ(info["data"].count(), 1u);
    // Close it: removed and reported empty.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(zone->corners()[1])));
    // The second of the zone's corners, the upper right one, carries the close handle. Time is
    // moved on so that the tap and the removal are finished before the checks.
    clock->advance(0.5);
    EXPECT_TRUE(content()->zones().empty());
    EXPECT_FALSE(zone->superview());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()["data"].count(), 0u);
}

// While cleaning zones are edited the panel reads them when it needs
// them (the map's points); only no-go zones are told as they are added,
// moved and closed.
TEST_F(LaserMapEditingFixture, CleaningZonesAreReadNotToldAsTheyChange)
{
    content()->setMapState(2);
    content()->setContentViewRectType(2);
    ASSERT_EQ(content()->zones().size(), 1u);
    auto zone = content()->zones()[0];
    CGPoint middle = onScreen(zone->center());
    // This drag would bring reports for a no-go zone. For a cleaning zone the list has to stay
    // empty, while userInfo still gives the new position when asked.
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 30, middle.y + 20 }, 10, 0.3));
    EXPECT_NEAR(onScreen(zone->center()).x, middle.x + 30, 1.0) << "the drag moved it";
    EXPECT_TRUE(reports.empty()) << reports.size() << " reports of a cleaning zone";
    Value info = content()->userInfo();
    EXPECT_EQ(info["type"].intValue(), 2);
    ASSERT_EQ(info["data"].count(), 1u) << "the panel reads it where the user left it";
    EXPECT_EQ(info["data"][0].count(), 4u);

    // The same map then takes a no-go zone, which shows that the silence before came from the kind
    // of zone and not from a callback that does not work.
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    ASSERT_EQ(reports.size(), 1u) << "a new no-go zone at once";
    EXPECT_EQ(reports[0]["type"].intValue(), 3);
}

// A panel's map lies below the screen's middle: new zones and a wall's
// ends stay whole on the map view, their handles inside its edges.
TEST_F(LaserMapEditingFixture, ZonesAndWallEndsStayOnAMapBelowTheScreensMiddle)
{
    CGRect frame { 0, screen.size.height - 220, screen.size.width, 220 };
    map->setFrame(frame);
    map->layoutIfNeeded();
    ASSERT_NO_FATAL_FAILURE(showMap());
    // A handle is centred on a corner or an end, so half of it reaches beyond. A point inside this
    // smaller rectangle has its whole handle on the map.
    CGRect inside = frame.insetBy(JVRCTSweeperVWallView::kScopeSize / 2, JVRCTSweeperVWallView::kScopeSize / 2);
    auto within = [&](CGPoint p) {
        return p.x >= inside.minX() - 1e-6 && p.x <= inside.maxX() + 1e-6 && p.y >= inside.minY() - 1e-6
            && p.y <= inside.maxY() + 1e-6;
    };
    content()->setMapState(3);
    for (int i = 0; i < 3; ++i)
        content()->setContentViewRectType(3);
    ASSERT_EQ(content()->zones().size(), 3u);
    // The zones are upright rectangles, so if the upper left and lower right corners are inside,
    // the other two are as well.
    for (const auto& zone : content()->zones()) {
        CGRect f = zone->frame();
        for (CGPoint corner : { CGPoint { f.minX(), f.minY() }, CGPoint { f.maxX(), f.maxY() } })
            EXPECT_TRUE(within(onScreen(corner))) << onScreen(corner).x << "," << onScreen(corner).y;
    }
    // A stroke that runs off the map's bottom edge ends inside it.
    content()->setMapState(4);
    content()->setSweeperViewEnabled();
    content()->setContentViewRectType(4);
    // The stroke begins on the map and ends 60 points below its edge. The wall's end has to stop
    // at the lowest allowed line, maxY of the inset frame, and not follow the finger out.
    CGPoint from { frame.minX() + 40, frame.midY() }, to { frame.minX() + 80, frame.maxY() + 60 };
    ASSERT_TRUE(UITestDriver::drag(from, to, 10, 0.3));
    ASSERT_EQ(content()->walls().size(), 1u);
    CGPoint end = onScreen(content()->walls()[0]->endPoint());
    EXPECT_TRUE(within(end)) << end.x << "," << end.y;
    EXPECT_NEAR(end.y, inside.maxY(), 1e-6) << "as far as the finger went, on the map";
}

TEST_F(LaserMapEditingFixture, OneStrokeDrawsOneWallAndThenTheMapPansAgain)
{
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    // Choosing the wall kind arms one stroke. Scrolling is switched off for it, otherwise the same
    // drag would pan the map; it comes back when the stroke has ended.
    EXPECT_FALSE(map->isScrollEnabled());
    CGPoint from = screenMiddle(), to { from.x + 60, from.y + 80 };
    CGPoint offset = map->contentOffset();
    ASSERT_TRUE(UITestDriver::drag(from, to, 10, 0.3));
    EXPECT_EQ(map->contentOffset(), offset) << "the stroke draws, it does not move the map";
    ASSERT_EQ(content()->walls().size(), 1u);
    auto wall = content()->walls()[0];
    // It starts where the stroke was recognised, a few points along, and
    // ends under the finger.
    CGPoint end = onScreen(wall->endPoint());
    EXPECT_NEAR(end.x, to.x, 1e-6);
    EXPECT_NEAR(end.y, to.y, 1e-6);
    // From start to end the finger goes √(60² + 80²) = 100 points. The wall is shorter by the
    // piece travelled before the pan was recognised, so the test asks for more than 80.
    EXPECT_GT(wall->length(), 80);
    EXPECT_NEAR(wall->angle(), std::atan2(80.0, 60.0), 0.05);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["type"].intValue(), 4);
    Value ends = reports[0]["data"][0];
    ASSERT_EQ(ends.count(), 2u);
    CGPoint start = content()->mapPointReScaleWithPoint(wall->startPoint());
    EXPECT_NEAR(JVRCTConvertPointFromDic(ends[0]).x, start.x, 1e-3);
    EXPECT_TRUE(map->isScrollEnabled());
    // Arming the next stroke hides the walls' handles until it ends.
    content()->setContentViewRectType(4);
    EXPECT_TRUE(wall->closeHandle()->isHidden());
    // A second stroke to the left of the first wall, running downwards. When it ends the first
    // wall's handles may show again, which is checked right after it.
    ASSERT_TRUE(UITestDriver::drag({ from.x - 40, from.y - 60 }, { from.x - 40, from.y + 40 }, 10, 0.3));
    ASSERT_EQ(content()->walls().size(), 2u);
    EXPECT_FALSE(wall->closeHandle()->isHidden());
    auto second = content()->walls()[1];
    // The handle's centre is in the wall's own coordinates, and the wall is turned. It therefore
    // goes through the wall's conversion to the content and from there to the screen; adding the
    // frame's corner would miss it.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(second->convertPoint_toView(second->closeHandle()->center(), content().get()))));
    clock->advance(0.5);
    ASSERT_EQ(content()->walls().size(), 1u);
    // The next drag moves the map again and draws nothing (away from the
    // wall, which a drag on it would move).
    ASSERT_TRUE(UITestDriver::drag({ from.x - 120, from.y - 120 }, { from.x - 170, from.y - 120 }, 10, 0.3));
    EXPECT_EQ(content()->walls().size(), 1u);
    EXPECT_NE(map->contentOffset(), offset);
    EXPECT_EQ(content()->userInfo()["data"].count(), 1u);
    // Its handle removes it.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(wall->convertPoint_toView(wall->closeHandle()->center(), content().get()))));
    clock->advance(0.5);
    EXPECT_TRUE(content()->walls().empty());
}

TEST_F(LaserMapEditingFixture, AStrokeTakenAwayMidwayDrawsAndReportsNoWall)
{
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    CGPoint from = screenMiddle();
    // The touch is driven by hand instead of by drag(), which would also lift the finger. That
    // leaves the test in the middle of the stroke.
    auto touch = UITestDriver::touchDown(from);
    ASSERT_TRUE(touch);
    for (int step = 1; step <= 6; ++step)
        UITestDriver::touchMove(*touch, { from.x + 10 * step, from.y + 10 * step });
    // The wall is already among the walls while the finger is still down. Taking the stroke away
    // must therefore remove it again, not merely leave it out.
    ASSERT_EQ(content()->walls().size(), 1u) << "the stroke is under way";
    std::shared_ptr<UIGestureRecognizer> stroke;
    // The pan that is under way is recognised by its state. Changed tells it apart from other
    // recognisers on the content, which have not begun.
    for (const auto& g : content()->gestureRecognizers())
        if (std::dynamic_pointer_cast<UIPanGestureRecognizer>(g) && g->state() == UIGestureRecognizerState::Changed)
            stroke = g;
    ASSERT_TRUE(stroke);
    // Disabling a recogniser in mid-gesture cancels it. The lift that follows must not finish the
    // wall or report it.
    stroke->setEnabled(false);
    UITestDriver::touchUp(*touch);
    EXPECT_TRUE(content()->walls().empty());
    EXPECT_TRUE(reports.empty()) << reports.size() << " reports";
    EXPECT_EQ(content()->userInfo()["data"].count(), 0u);
    EXPECT_TRUE(map->isScrollEnabled()) << "the map pans again";
}

// A zoom closes the handles of every zone and wall, and keeps the pin's
// picture at its screen size.
TEST_F(LaserMapEditingFixture, AZoomClosesEveryShapesHandles)
{
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    CGPoint from = screenMiddle();
    // The stroke runs 90 points above the screen's middle. The zone reaches 60 points up from
    // there, so the finger does not land on it.
    ASSERT_TRUE(UITestDriver::drag({ from.x - 100, from.y - 90 }, { from.x + 40, from.y - 90 }, 10, 0.3));
    ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(R"({"id":"a1","type":1,"points":[{"x":10,"y":10}]})").value()));
    ASSERT_EQ(content()->zones().size(), 1u);
    ASSERT_EQ(content()->walls().size(), 1u);
    auto zone = content()->zones()[0];
    auto wall = content()->walls()[0];
    // Both sets of handles are opened directly. Editing by touch leaves the handles of one shape
    // showing, and the zoom has to close them on a zone and a wall alike.
    zone->showEditingHandles();
    wall->showEditingHandles();
    ASSERT_FALSE(zone->closeHandle()->isHidden());
    ASSERT_FALSE(wall->closeHandle()->isHidden());
    map->setZoomScale(2);
    EXPECT_TRUE(zone->closeHandle()->isHidden() && zone->resizeHandle()->isHidden()) << "the zone's";
    EXPECT_TRUE(wall->closeHandle()->isHidden() && wall->rotateHandle()->isHidden()) << "the wall's";
    auto pin = content()->appointPin();
    ASSERT_TRUE(pin);
    // The content is drawn at twice its size, so the pin is scaled by 1 / 2 and looks as large as
    // before.
    EXPECT_EQ(pin->transform(), CGAffineTransform::makeScale(0.5, 0.5));
}

TEST_F(LaserMapEditingFixture, ZonesAndWallsAtZoomOneAndThree)
{
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    CGPoint from = screenMiddle();
    // Draws the wall 90 points above the zone, so that both shapes are apart in the two pictures.
    // The same shapes are then compared at both zooms.
    ASSERT_TRUE(UITestDriver::drag({ from.x - 100, from.y - 90 }, { from.x + 40, from.y - 90 }, 10, 0.3));
    UIImagePtr one = ViewRenderer::snapshot(*map, 1);
    EXPECT_TRUE(testsupport::matchesReference(one, "tests/features/sweeper/reference", "laser_map_editing_zoom1"));
    map->setZoomScale(3);
    UIImagePtr three = ViewRenderer::snapshot(*map, 1);
    EXPECT_TRUE(testsupport::matchesReference(three, "tests/features/sweeper/reference", "laser_map_editing_zoom3"));
}

} // namespace

namespace {

TEST_F(LaserMapEditingFixture, ALabelledZoneWithItsSizeAtZoomOneAndThree)
{
    // The factor turns map points into metres for the read-out: 100 × 0.02 = 2.0 and 60 × 0.02 =
    // 1.2, each written with one decimal.
    map->setFactorInfo(Value::fromJSON(R"({"factor":0.02,"color":"#FF1B2430","font":11})").value());
    content()->setAreaColor(3, Value(""));
    content()->setMapState(3);
    // A 100 × 60 no-go zone round the map's origin, labelled "Rug".
    ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(R"({"id":"rug","type":3,
        "content":{"text":"Rug","textSize":14,"textColor":"#FFFFFFFF"},
        "points":[{"x":-50,"y":-30},{"x":50,"y":-30},{"x":50,"y":30},{"x":-50,"y":30}]})").value()));
    auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("rug"));
    ASSERT_TRUE(zone && zone->factorLabel());
    EXPECT_EQ(zone->factorLabel()->text(), "2.0m x 1.2m");
    UIImagePtr one = ViewRenderer::snapshot(*map, 1);
    EXPECT_TRUE(testsupport::matchesReference(one, "tests/features/sweeper/reference", "laser_map_zone_label_zoom1"));
    map->setZoomScale(3);
    UIImagePtr three = ViewRenderer::snapshot(*map, 1);
    EXPECT_TRUE(testsupport::matchesReference(three, "tests/features/sweeper/reference", "laser_map_zone_label_zoom3"));
    // The label and read-out keep their screen size: the same text box at both zooms.
    CGRect label = zone->contentLabel()->convertRect_toView(zone->contentLabel()->bounds(), nullptr);
    // The left side is the label's width on screen with the zoom of 3 included, the right side its
    // own width. They are equal only if the label's scale cancels the zoom.
    EXPECT_NEAR(label.size.width, zone->contentLabel()->bounds().size.width, 1e-6);
    // A fill pixel inside the zone away from its texts, read back by another decoder.
    auto png = dir / "zone_zoom3.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    // Map point (-40, -20) is 10 points in from the zone's left and top edges, 30 on screen at
    // zoom 3. The map fills the screen, so the screen position can be used as a pixel position in
    // both pictures.
    CGPoint inside = content()->convertPoint_toView(content()->mapPointScaleWithPoint({ -40, -20 }), nullptr);
    std::uint32_t fill = three->pixelAt(int(inside.x), int(inside.y));
    EXPECT_EQ(pilPixels(png, { { int(inside.x), int(inside.y) } }), rgba(fill));
}

} // namespace

namespace {

// Zones too small for their size read-outs show them underneath; side by
// side, those move apart instead of touching, each still under its zone.
TEST_F(LaserMapEditingFixture, SizeReadOutsOfZonesSideBySideKeepApart)
{
    map->setFactorInfo(Value::fromJSON(R"({"factor":0.02,"color":"#FF1B2430","font":11})").value());
    content()->setAreaColor(3, Value(""));
    content()->setMapState(3);
    // Three 1 m no-go zones in a row, 10 map points apart.
    for (int i = 0; i < 3; ++i) {
        // The zones' left edges are at −85, −25 and 35. Each is 50 wide, so they end at −35, 25
        // and 85, and the middle one is centred on the origin.
        double left = -85 + 60 * i;
        char json[256];
        std::snprintf(json, sizeof json,
            R"({"id":"zone%d","type":3,"points":[{"x":%g,"y":-25},{"x":%g,"y":-25},{"x":%g,"y":25},{"x":%g,"y":25}]})", i, left,
            left + 50, left + 50, left);
        ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(json).value()));
    }
    std::vector<std::shared_ptr<JVRCTSweeperCropView>> zones;
    for (const char* id : { "zone0", "zone1", "zone2" }) {
        zones.push_back(std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId(id)));
        ASSERT_TRUE(zones.back() && zones.back()->factorLabel()) << id;
        // With the handles hidden the read-outs have only one another to avoid, so the shifts
        // checked here come from the neighbours alone.
        zones.back()->hideEditingHandles();
        ASSERT_EQ(zones.back()->factorLabel()->text(), "1.0m x 1.0m");
    }
    auto onScreenBox = [](const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); };
    // Compares the boxes as they show on screen: each read-out has to overlap its own zone from
    // side to side, and each pair of read-outs has to keep its distance. The text says at which
    // step a check failed.
    auto check = [&](const char* when) {
        for (std::size_t i = 0; i < zones.size(); ++i) {
            CGRect size = onScreenBox(*zones[i]->factorLabel());
            CGRect zone = onScreenBox(*zones[i]);
            EXPECT_TRUE(size.minX() < zone.maxX() && zone.minX() < size.maxX()) << when << ": read-out " << i << " under its zone";
            for (std::size_t j = i + 1; j < zones.size(); ++j) {
                CGRect other = onScreenBox(*zones[j]->factorLabel());
                // Both boxes are grown by 2.5 on each side before they are compared. They stay
                // apart only if there are at least 5 screen points between them, across or down.
                EXPECT_FALSE(size.insetBy(-2.5, -2.5).intersects(other.insetBy(-2.5, -2.5)))
                    << when << ": " << i << " " << size.description() << " and " << j << " " << other.description();
            }
        }
    };
    check("at zoom one");
    CGRect middle = onScreenBox(*zones[1]->factorLabel());
    CGRect middleZone = onScreenBox(*zones[1]);
    EXPECT_NEAR(middle.midX(), middleZone.midX(), 1e-6) << "the row stays centred on its middle zone";
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*map, 1), "tests/features/sweeper/reference", "laser_map_zone_sizes_apart"));
    // Large enough on screen, each read-out sits inside its zone, where it stood.
    map->setZoomScale(3);
    check("at zoom three");
    for (const auto& zone : zones)
        EXPECT_EQ(zone->factorLabelShift(), (CGPoint {}));
    // A zone moved away lets its neighbour's read-out back under its middle.
    map->setZoomScale(1);
    ASSERT_TRUE(content()->removeAreaListWithJSON(Value::array({ Value("zone1"), Value("zone2") })));
    EXPECT_EQ(zones[0]->factorLabelShift(), (CGPoint {}));
}

// While a zone's handles show, its size read-out lies over none of them,
// inside the zone or under it, at any zoom.
TEST_F(LaserMapEditingFixture, ASizeReadOutKeepsClearOfTheHandlesThatShow)
{
    map->setFactorInfo(Value::fromJSON(R"({"factor":0.02,"color":"#FF1B2430","font":11})").value());
    content()->setAreaColor(3, Value(""));
    content()->setMapState(3);
    // A zone's size in map points, the zoom to show it at and the text expected in its read-out.
    // The size stays in map points, so the text does not change with the zoom: 50 × 0.02 is 1.0m
    // at zoom 1 and at zoom 3.
    struct Case {
        const char* name;
        double width, height;
        double zoom;
        const char* reads;
    };
    const Case cases[] = {
        { "a 1 m square: the read-out is wider than the zone", 50, 50, 1, "1.0m x 1.0m" },
        { "a low strip the read-out would just fit in", 100, 30, 1, "2.0m x 0.6m" },
        { "a 1 m square zoomed in", 50, 50, 3, "1.0m x 1.0m" },
        { "a large zone: the read-out stays inside", 200, 120, 1, "4.0m x 2.4m" },
    };
    auto onScreenBox = [](const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); };
    // The same id is used in each pass, so the zone is removed at the end of one before the next
    // is added.
    for (const auto& c : cases) {
        map->setZoomScale(c.zoom);
        char json[256];
        std::snprintf(json, sizeof json,
            R"({"id":"zone","type":3,"points":[{"x":%g,"y":%g},{"x":%g,"y":%g},{"x":%g,"y":%g},{"x":%g,"y":%g}]})", -c.width / 2,
            -c.height / 2, c.width / 2, -c.height / 2, c.width / 2, c.height / 2, -c.width / 2, c.height / 2);
        ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(json).value())) << c.name;
        auto zone = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("zone"));
        ASSERT_TRUE(zone && zone->factorLabel()) << c.name;
        // Turning is enabled so that the turn handle shows as well. The loop below requires all
        // three handles to be visible before it compares the boxes.
        zone->setRotateEnabled(true);
        zone->showEditingHandles();
        EXPECT_EQ(zone->factorLabel()->text(), c.reads) << c.name;
        CGRect size = onScreenBox(*zone->factorLabel());
        CGRect box = onScreenBox(*zone);
        EXPECT_TRUE(size.minX() < box.maxX() && box.minX() < size.maxX()) << c.name << ": in or under its zone";
        for (const auto& handle : { zone->closeHandle(), zone->resizeHandle(), zone->rotateHandle() }) {
            ASSERT_FALSE(handle->isHidden()) << c.name;
            CGRect reach = onScreenBox(*handle);
            EXPECT_FALSE(size.intersects(reach))
                << c.name << ": " << handle->accessibilityLabel() << " " << reach.description() << ", read-out " << size.description();
        }
        // True for the first case alone, the other 50-wide one being at zoom 3, so there is one
        // reference picture.
        if (c.zoom == 1 && c.width == 50) {
            EXPECT_TRUE(testsupport::matchesReference(
                ViewRenderer::snapshot(*map, 1), "tests/features/sweeper/reference", "laser_map_zone_size_clear_of_handles"));
        }
        // Hidden again, the handles give the read-out its place back by the zone.
        zone->hideEditingHandles();
        // The zone does not move when its handles are hidden, so its box from before still holds.
        // The read-out may start up to 3.5 points below the zone's lower edge, or anywhere higher.
        EXPECT_LE(onScreenBox(*zone->factorLabel()).minY(), box.maxY() + 3.5) << c.name;
        ASSERT_TRUE(content()->removeAreaListWithJSON(Value::array({ Value("zone") }))) << c.name;
    }
}

// A small zone's read-out under it lies where a zone close below has its
// turn or close handle: while those handles show, the read-out moves off
// them, still by its zone and clear of the other read-out; hidden, it
// comes back.
TEST_F(LaserMapEditingFixture, ASizeReadOutKeepsClearOfANeighbouringZonesHandles)
{
    map->setFactorInfo(Value::fromJSON(R"({"factor":0.02,"color":"#FF1B2430","font":11})").value());
    content()->setAreaColor(3, Value(""));
    content()->setMapState(3);
    struct Case {
        const char* name;
        double side; // of the small zone, whose bottom edge is at y = -10
        double left, top; // the neighbour's top-left corner
        double zoom;
    };
    // Each row puts one corner of the 100 × 60 neighbour just below the small zone's bottom edge
    // at y = −10: (5, −4), (−5, −4), (−25, 0) and (5, −6). That is where the read-out would lie,
    // and the handle on that corner takes the place.
    const Case cases[] = {
        { "its turn handle under the read-out", 50, 5, -4, 1 },
        { "its close handle under the read-out", 50, -105, -4, 1 },
        { "its resize handle under the read-out, the zones side by side", 50, -125, -60, 1 },
        { "its turn handle under the read-out, zoomed in", 10, 5, -6, 3 },
    };
    auto onScreenBox = [](const UIView& view) { return view.convertRect_toView(view.bounds(), nullptr); };
    for (const auto& c : cases) {
        map->setZoomScale(c.zoom);
        char json[256];
        // The small zone is centred on x = 0. A side of 50 gives −25 to 25 across and −60 to −10
        // down; a side of 10 gives −5 to 5 and −20 to −10.
        double half = c.side / 2, top = -10 - c.side;
        std::snprintf(json, sizeof json,
            R"({"id":"small","type":3,"points":[{"x":%g,"y":%g},{"x":%g,"y":%g},{"x":%g,"y":-10},{"x":%g,"y":-10}]})", -half, top,
            half, top, half, -half);
        ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(json).value())) << c.name;
        std::snprintf(json, sizeof json,
            R"({"id":"near","type":3,"points":[{"x":%g,"y":%g},{"x":%g,"y":%g},{"x":%g,"y":%g},{"x":%g,"y":%g}]})", c.left, c.top,
            c.left + 100, c.top, c.left + 100, c.top + 60, c.left, c.top + 60);
        ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(json).value())) << c.name;
        auto small = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("small"));
        auto near = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("near"));
        ASSERT_TRUE(small && small->factorLabel() && near && near->factorLabel()) << c.name;
        // The small zone's own handles are hidden and the neighbour's are shown, so it is another
        // zone's handles that push the read-out away.
        small->hideEditingHandles();
        near->setRotateEnabled(true);
        near->showEditingHandles();
        CGRect size = onScreenBox(*small->factorLabel());
        CGRect zone = onScreenBox(*small);
        EXPECT_TRUE(size.minX() < zone.maxX() && zone.minX() < size.maxX()) << c.name << ": in or under its zone";
        EXPECT_FALSE(size.intersects(onScreenBox(*near->factorLabel()))) << c.name << ": clear of the other read-out";
        for (const auto& handle : { near->closeHandle(), near->resizeHandle(), near->rotateHandle() }) {
            ASSERT_FALSE(handle->isHidden()) << c.name;
            CGRect reach = onScreenBox(*handle);
            EXPECT_FALSE(size.intersects(reach))
                << c.name << ": " << handle->accessibilityLabel() << " " << reach.description() << ", read-out " << size.description();
        }
        if (c.zoom == 1 && c.left > 0) {
            EXPECT_TRUE(testsupport::matchesReference(
                ViewRenderer::snapshot(*map, 1), "tests/features/sweeper/reference", "laser_map_zone_size_clear_of_neighbour"));
        }
        // With the neighbour's handles gone, the read-out sits under its zone again.
        near->hideEditingHandles();
        // The shift has to be exactly zero, not just small: once the handles are gone the read-out
        // is placed afresh and keeps nothing of the earlier move.
        EXPECT_EQ(small->factorLabelShift(), (CGPoint {})) << c.name;
        ASSERT_TRUE(content()->removeAreaListWithJSON(Value::array({ Value("small"), Value("near") }))) << c.name;
    }
}

TEST_F(LaserMapEditingFixture, ARoomsNameMovesOffTheNoGoZoneOverItsMiddle)
{
    content()->setMapState(2);
    // A 120 x 80 room round the origin; a no-go zone over its middle.
    ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(R"({"id":"living","type":2,
        "content":{"text":"Living room","textSize":12,"textColor":"#FF1B2430"},
        "box":{"bgColor":"#222B6CB0","borderColor":"#2B6CB0"},
        "points":[{"x":-60,"y":-40},{"x":60,"y":-40},{"x":60,"y":40},{"x":-60,"y":40}]})").value()));
    ASSERT_TRUE(content()->addAreaWithJSON(Value::fromJSON(R"({"id":"rug","type":3,
        "box":{"bgColor":"#40C05621","borderColor":"#C05621"},
        "points":[{"x":-30,"y":-15},{"x":30,"y":-15},{"x":30,"y":15},{"x":-30,"y":15}]})").value()));
    auto room = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("living"));
    auto rug = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("rug"));
    ASSERT_TRUE(room && room->contentLabel() && rug);
    auto check = [&](const char* when) {
        // The label is converted to the content's coordinates, the ones in which the frames of the
        // room and the no-go zone are given.
        CGRect label = room->contentLabel()->convertRect_toView(room->contentLabel()->bounds(), content().get());
        EXPECT_FALSE(label.intersects(rug->frame())) << when << ": " << label.description() << " under " << rug->frame().description();
        CGRect inRoom = room->frame();
        EXPECT_TRUE(label.minX() >= inRoom.minX() - 1e-6 && label.maxX() <= inRoom.maxX() + 1e-6 && label.minY() >= inRoom.minY() - 1e-6
            && label.maxY() <= inRoom.maxY() + 1e-6)
            << when << ": inside the room";
    };
    check("drawn");
    // As the panel shows rooms: no handles.
    room->hideEditingHandles();
    rug->hideEditingHandles();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*map, 1), "tests/features/sweeper/reference", "laser_map_room_name_clear"));
    // The label keeps its screen size at any zoom, so it finds a new place.
    map->setZoomScale(3);
    // The label keeps its screen size, so at zoom 3 it covers a third as much of the content in
    // each direction. Above the no-go zone the room has a strip of 40 − 15 = 25 content points for
    // it.
    check("at zoom three");
    // A longer name is a wider label: still clear of the zone.
    ASSERT_TRUE(content()->updateAreaInfoWithJSON(Value::fromJSON(
        R"({"id":"living","content":{"text":"Living and dining room","textSize":12,"textColor":"#FF1B2430"}})").value()));
    // The room is looked up by its id again after the update, so the checks use the view and label
    // that now stand for it. The variable is captured by reference, and check() follows it.
    room = std::dynamic_pointer_cast<JVRCTSweeperCropView>(content()->areaViewWithId("living"));
    ASSERT_TRUE(room && room->contentLabel());
    ASSERT_EQ(room->contentLabel()->text(), "Living and dining room");
    check("renamed");
    // With the zone gone the name goes back to the middle.
    ASSERT_TRUE(content()->removeAreaListWithJSON(Value::array({ Value("rug") })));
    // The label's centre is in the room's own coordinates, so the middle is half of the room's
    // bounds and does not depend on where the room lies.
    CGSize size = room->bounds().size;
    EXPECT_EQ(room->contentLabel()->center(), (CGPoint { size.width / 2, size.height / 2 }));
}

TEST_F(LaserMapEditingFixture, OnlyTheZoneBeingEditedShowsItsHandles)
{
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    auto first = content()->zones()[0];
    // Moved aside, clear of the next one.
    first->setCenter(first->center() + CGPoint { -90, -130 });
    // The next zone lands 8 points lower right of the middle and starts at −52 from it. The first
    // one, moved by (−90, −130), now ends at −30 across and −70 down, so the two leave 18 points
    // between them.
    content()->setContentViewRectType(3);
    auto second = content()->zones()[1];
    EXPECT_FALSE(first->handlesShown());
    EXPECT_TRUE(second->handlesShown()) << "the newest zone is the one edited";
    EXPECT_FALSE(first->closeHandle()->isHidden() && second->closeHandle()->isHidden());
    // A tap on the first zone picks it.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(first->center())));
    clock->advance(0.5);
    EXPECT_TRUE(first->handlesShown());
    EXPECT_FALSE(second->handlesShown());
    EXPECT_TRUE(second->closeHandle()->isHidden());
    // A tap on the map away from both ends the editing.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 20 }));
    // Time is moved on after a tap so that its handling is complete before the handles are looked
    // at.
    clock->advance(0.5);
    EXPECT_FALSE(first->handlesShown());
    // A zoom closes them too.
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(first->center())));
    clock->advance(0.5);
    ASSERT_TRUE(first->handlesShown());
    map->setZoomScale(2);
    EXPECT_FALSE(first->handlesShown());
}

TEST_F(LaserMapEditingFixture, ATapInStateOnePutsThePinWhereTheFingerWas)
{
    CGPoint at = screenMiddle() + CGPoint { 30, -20 };
    std::vector<Value> spots;
    // Collects the spots reported for taps. Comparing its length before and after a tap shows
    // whether the tap was taken at all.
    content()->didAddAppointView = [&](const Value& list) { spots.push_back(list); };
    content()->setMapState(1);
    // The state asks for a pin but editing is off, so the first tap must leave no pin and no
    // report. The same tap is repeated with editing on.
    content()->setEditMap(false);
    ASSERT_TRUE(UITestDriver::tapAtPoint(at));
    clock->advance(0.5);
    EXPECT_FALSE(content()->appointPin()) << "not while the panel forbids editing";
    content()->setEditMap(true);
    ASSERT_TRUE(UITestDriver::tapAtPoint(at));
    clock->advance(0.5);
    auto pin = content()->appointPin();
    ASSERT_TRUE(pin);
    clock->advance(0.3);
    CGPoint shown = onScreen(pin->center());
    EXPECT_NEAR(shown.x, at.x, 1e-6);
    EXPECT_NEAR(shown.y, at.y, 1e-6);
    // The panel reads the pin back from the bitmap's top-left pixel.
    CGPoint read = JVRCTConvertPointFromDic(content()->userInfo()["data"][0]);
    CGPoint expected = content()->mapPointReScaleWithPoint(pin->center());
    EXPECT_NEAR(read.x, expected.x, 1e-3);
    EXPECT_NEAR(read.y, expected.y, 1e-3);
    // The tapped spot is reported the same way, once per tap while editing.
    ASSERT_EQ(spots.size(), 1u);
    ASSERT_EQ(spots[0].count(), 1u);
    EXPECT_NEAR(JVRCTConvertPointFromDic(spots[0][0]).x, expected.x, 1e-3);
    EXPECT_NEAR(JVRCTConvertPointFromDic(spots[0][0]).y, expected.y, 1e-3);

    // While a stroke would draw, taps put no pin and the map does not pan.
    content()->setPanGestureEnable(true);
    // An armed stroke takes over the finger: scrolling is off, and the tap 60 points to the left
    // neither moves the pin nor adds a spot. After disarming, the same tap brings the second one.
    EXPECT_FALSE(map->isScrollEnabled());
    ASSERT_TRUE(UITestDriver::tapAtPoint(at + CGPoint { -60, 0 }));
    clock->advance(0.8);
    EXPECT_EQ(spots.size(), 1u);
    EXPECT_NEAR(onScreen(pin->center()).x, at.x, 1e-6);
    content()->setPanGestureEnable(false);
    EXPECT_TRUE(map->isScrollEnabled());
    ASSERT_TRUE(UITestDriver::tapAtPoint(at + CGPoint { -60, 0 }));
    clock->advance(0.8);
    EXPECT_EQ(spots.size(), 2u);
}

} // namespace

namespace {

TEST_F(LaserMapEditingFixture, CleaningZonesStartRoundTheRobotOrTheBitmapsMiddle)
{
    content()->setMapState(2);
    ASSERT_TRUE(content()->markerImage()->isHidden()) << "no robot yet";
    content()->setContentViewRectType(2);
    ASSERT_EQ(content()->zones().size(), 1u);
    EXPECT_EQ(content()->zones()[0]->type(), 2u);
    // With no robot to start from, the zone is centred on the bitmap. Unlike a new no-go zone, it
    // does not take the middle of the screen.
    EXPECT_EQ(content()->zones()[0]->center(), content()->mapLayer()->position());
    content()->setAreaColor(2, Value("#FF2B6CB0"));
    map->setPathData(R"([{"x":0,"y":0},{"x":10,"y":5}])");
    ASSERT_FALSE(content()->markerImage()->isHidden());
    content()->setContentViewRectType(2);
    ASSERT_EQ(content()->zones().size(), 2u);
    CGPoint robot = content()->mapPointScaleWithPoint({ 10, 5 });
    // The stagger counts this zone as the second although it starts from another place. It is
    // added to the robot's position, (10, 5) from the origin, and gives (18, 13).
    EXPECT_EQ(content()->zones()[1]->center(), (robot + CGPoint { 8, 8 })) << "the second lands 8 points lower right";
    EXPECT_EQ(content()->zones()[1]->outline()->strokeColor()->argb(), 0xFF2B6CB0u) << "the panel's colour";
    EXPECT_EQ(content()->userInfo()["data"].count(), 2u);
}

} // namespace

namespace {

// A wall drawn left to right across the screen's middle, its edits reported.
struct LaserMapWallFixture : LaserMapEditingFixture {
    std::shared_ptr<JVRCTSweeperVWallView> wall;
    void SetUp() override
    {
        // The editing fixture has to be set up first, as the stroke below needs a rendered map
        // with editing on.
        LaserMapEditingFixture::SetUp();
        map->setFactorInfo(Value::fromJSON(R"({"factor":0.02,"color":"#FF1B2430","font":11})").value());
        content()->setMapState(4);
        content()->setContentViewRectType(4);
        CGPoint from = screenMiddle();
        ASSERT_TRUE(UITestDriver::drag({ from.x - 60, from.y }, { from.x + 60, from.y }, 10, 0.3));
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests of
        // this fixture can use wall without checking it.
        ASSERT_EQ(content()->walls().size(), 1u);
        wall = content()->walls()[0];
        // Drawing the wall has already sent a report. Clearing it lets the tests count the reports
        // of their own edits from zero.
        reports.clear();
    }
};

TEST_F(LaserMapWallFixture, AWallShowsItsLengthAndMovesByItsBand)
{
    ASSERT_TRUE(wall->factorLabel());
    char expected[16];
    // The expected text is worked out in float, so that rounding to one decimal falls the same
    // way. A length of 110 gives 110 × 0.02 = 2.2 and reads "2.2m".
    std::snprintf(expected, sizeof expected, "%.1fm", double(float(wall->length()) * 0.02f));
    EXPECT_EQ(wall->factorLabel()->text(), expected);
    CGPoint start = wall->startPoint(), end = wall->endPoint();
    double length = wall->length();
    CGPoint middle = onScreen({ (start.x + end.x) / 2, (start.y + end.y) / 2 });
    ASSERT_TRUE(UITestDriver::drag(middle, { middle.x + 10, middle.y + 40 }, 10, 0.3));
    clock->advance(0.5);
    // Moving a wall takes in the finger's whole way, including the piece before the pan was
    // recognised, which is why this tolerance is so small. Shortening by the end handle does not
    // count that piece.
    EXPECT_NEAR(wall->startPoint().x, start.x + 10, 1e-6);
    EXPECT_NEAR(wall->startPoint().y, start.y + 40, 1e-6);
    EXPECT_NEAR(wall->length(), length, 1e-9) << "a move keeps the length";
    ASSERT_EQ(reports.size(), 1u) << "one report, when the drag ends";
    EXPECT_EQ(reports[0]["type"].intValue(), 4);
    Value ends = reports[0]["data"][0];
    ASSERT_EQ(ends.count(), 2u);
    CGPoint a = content()->mapPointReScaleWithPoint(wall->startPoint());
    EXPECT_NEAR(JVRCTConvertPointFromDic(ends[0]).x, a.x, 1e-3);
    EXPECT_NEAR(JVRCTConvertPointFromDic(ends[0]).y, a.y, 1e-3);
    EXPECT_EQ(content()->userInfo()["data"][0], ends);
}

TEST_F(LaserMapWallFixture, ItsEndHandleShortensItAlongItself)
{
    CGPoint start = wall->startPoint();
    double angle = wall->angle();
    CGPoint end = onScreen(wall->endPoint());
    // Back along the wall to 10 points short of its start (past it, the
    // finger's direction from the start turns the wall round).
    double back = end.x - onScreen(start).x - 10;
    // The finger stops 10 points right of the wall's start. The wall ends up a little longer than
    // that, by the movement not counted at the beginning, hence a length from 10 to below 30.
    ASSERT_TRUE(UITestDriver::drag(end, { end.x - back, end.y }, 20, 0.4));
    clock->advance(0.5);
    // The way the finger went before the pan was recognised does not count.
    EXPECT_GE(wall->length(), 10);
    EXPECT_LT(wall->length(), 30);
    EXPECT_NEAR(wall->angle(), angle, 1e-3);
    EXPECT_EQ(wall->startPoint(), start) << "the start stays";
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()["data"][0].count(), 2u);
}

TEST_F(LaserMapWallFixture, ItsEndHandleTurnsItAQuarterTurnAboutItsStart)
{
    CGPoint start = wall->startPoint();
    double length = wall->length();
    CGPoint c = onScreen(start);
    CGPoint end = onScreen(wall->endPoint());
    // The wall lies level, so the difference in x is its whole length on screen and serves as the
    // circle's radius.
    double r = end.x - c.x;
    auto touch = UITestDriver::touchDown(end);
    ASSERT_TRUE(touch);
    // A quarter turn in 24 steps of 3.75 degrees. The screen's y axis points down, so growing
    // angles carry the finger below the start and the wall's angle ends near +π / 2.
    for (int i = 1; i <= 24; ++i) {
        double t = std::numbers::pi / 2 * i / 24;
        clock->advance(0.02);
        UITestDriver::touchMove(*touch, { c.x + r * std::cos(t), c.y + r * std::sin(t) });
    }
    UITestDriver::touchUp(*touch);
    clock->advance(0.5);
    EXPECT_NEAR(wall->angle(), std::numbers::pi / 2, 0.05);
    EXPECT_NEAR(wall->startPoint().x, start.x, 1e-6);
    EXPECT_NEAR(wall->startPoint().y, start.y, 1e-6);
    // Each step along the circle is a chord, a little shorter in the wall's own axis.
    EXPECT_NEAR(wall->length(), length, 8) << "a turn along the circle hardly stretches it";
    // After the quarter turn the end lies straight below the start, within 3 points.
    EXPECT_NEAR(onScreen(wall->endPoint()).x, c.x, 3);
    ASSERT_FALSE(reports.empty());
    Value ends = reports.back()["data"][0];
    CGPoint b = content()->mapPointReScaleWithPoint(wall->endPoint());
    EXPECT_NEAR(JVRCTConvertPointFromDic(ends[1]).y, b.y, 1e-3);
}

TEST_F(LaserMapWallFixture, ItsCloseHandleRemovesItAndReportsOnce)
{
    ASSERT_TRUE(UITestDriver::tapAtPoint(onScreen(wall->convertPoint_toView(wall->closeHandle()->center(), content().get()))));
    clock->advance(0.5);
    EXPECT_TRUE(content()->walls().empty());
    EXPECT_FALSE(wall->superview());
    // Removal sends one report, and its list is empty because no wall is left. An empty list is
    // how the panel learns that the last one is gone.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["data"].count(), 0u);
}

} // namespace

namespace {

TEST_F(LaserMapViewFixture, AMapMadeAnewAfterTheOldOneLeftIsTheMainMapAndTakesTaps)
{
    ASSERT_NO_FATAL_FAILURE(showMap());
    ASSERT_NO_FATAL_FAILURE(showPaths());
    // A weak pointer watches the old content view without keeping it alive, so the test can tell
    // whether something else still holds it.
    std::weak_ptr<JVRCTLaserMapContentView> old = map->contentView();
    // A panel redraw that moves the map makes a new one in its place.
    map->removeFromSuperview();
    map = std::make_shared<JVRCTLaserMap>();
    // The fixture's pointer and the window have both let go of the old map by now. Running the
    // loop lets blocks that were still queued finish and give up what they hold.
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(old.expired()) << "the map that left is kept alive";
    map->setFrame({ 0, 0, 300, 300 });
    window->addSubview(map);
    map->layoutIfNeeded();
    map->setWidthProperty(300);
    map->setEdit(true);
    ASSERT_NO_FATAL_FAILURE(showMap());
    // The state is set through the static manager and not on the map, so it reaches the new map
    // only if that one has taken the old one's place as the main map.
    ASSERT_TRUE(JVRCTSweeperMapStateManager::setSweeperMapState(1));
    ASSERT_TRUE(UITestDriver::tapView(*map));
    clock->advance(0.5);
    NSRunLoop::runUntilIdle();
    auto pin = map->contentView()->viewWithAccessibilityIdentifier("sweeper_appoint");
    ASSERT_TRUE(pin);
    EXPECT_FALSE(pin->isHidden());
    // The state is set through a static call and would outlive this fixture, so it is put back to
    // 0 for the tests that follow.
    JVRCTSweeperMapStateManager::setSweeperMapState(0);
}

} // namespace

namespace {

TEST_F(LaserMapEditingFixture, ATapAwayFromTheWallsEndsWallEditing)
{
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    CGPoint from = screenMiddle();
    ASSERT_TRUE(UITestDriver::drag(from, { from.x + 120, from.y }, 10, 0.3));
    ASSERT_EQ(content()->walls().size(), 1u);
    auto wall = content()->walls()[0];
    // On its line, clear of the handles at its ends.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ from.x + 60, from.y }));
    // The tap was halfway along the 120-point stroke, 60 from either end, so it hits the wall's
    // line and not a handle.
    clock->advance(0.5);
    ASSERT_TRUE(wall->handlesShown()) << "a tap on the wall picks it";
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 20, 20 }));
    clock->advance(0.5);
    ASSERT_EQ(content()->walls().size(), 1u);
    EXPECT_FALSE(wall->handlesShown()) << "a tap on the map away from it ends the editing";
}

TEST_F(LaserMapEditingFixture, CleaningZonesLieUnderThePathAtRestAndEveryNoGoShapeAndThePinOnTop)
{
    // Place of a view among the content's subviews, where a later one is drawn over an earlier
    // one. It is −1 for a view that is not there, so the checks compare the order of drawing.
    auto index = [&](const UIView* view) {
        const auto& all = content()->subviews();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].get() == view)
                return int(i);
        return -1;
    };
    content()->setMapState(2);
    content()->setContentViewRectType(2);
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    content()->setMapState(1);
    // The tap is 150 points below the middle, clear of the two zones there, so that it places the
    // pin and does not pick a zone.
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenMiddle() + CGPoint { 0, 150 }));
    clock->advance(0.5);
    ASSERT_TRUE(content()->appointPin());
    content()->setMapState(4);
    content()->setContentViewRectType(4);
    ASSERT_TRUE(UITestDriver::drag(screenMiddle() + CGPoint { -100, 60 }, screenMiddle() + CGPoint { -20, 60 }, 10, 0.3));
    ASSERT_EQ(content()->zones().size(), 2u);
    ASSERT_EQ(content()->walls().size(), 1u);
    // The two zones are told apart by their type, so the test does not depend on the order in
    // which zones() lists them.
    auto cleaning = content()->zones()[0]->type() == 2 ? content()->zones()[0] : content()->zones()[1];
    auto noGo = cleaning == content()->zones()[0] ? content()->zones()[1] : content()->zones()[0];
    const UIView* marker = content()->markerImage().get();
    const UIView* path = content()->pathLayer().get();
    // While a state is edited the cleaning zone lies over the robot.
    content()->updateMapStateAndEditInfo();
    EXPECT_EQ(index(cleaning.get()), index(marker) + 1);
    EXPECT_GT(index(noGo.get()), index(cleaning.get()));
    EXPECT_GT(index(content()->walls()[0].get()), index(cleaning.get()));
    EXPECT_EQ(index(content()->appointPin().get()), int(content()->subviews().size()) - 1) << "the pin on top";
    // At rest the path and the robot lie above it.
    content()->setMapState(0);
    content()->updateMapStateAndEditInfo();
    // Directly below the path: nothing lies between them. While a state is edited the same zone
    // sits one place above the robot's mark instead.
    EXPECT_EQ(index(cleaning.get()), index(path) - 1);
    EXPECT_LT(index(cleaning.get()), index(marker));
}

TEST_F(LaserMapEditingFixture, ASplitLineLogsTheCellsItCrosses)
{
    testsupport::LogLinesCapture capture;
    // The capture takes in lines from other modules too, so this keeps those of the map's manager,
    // in the order they were logged.
    auto mapLines = [&] {
        std::vector<std::string> lines;
        for (const auto& entry : capture.entries())
            if (entry["module"].stringValue() == "JVRCTLaserMapManager")
                lines.push_back(entry["message"].stringValue());
        return lines;
    };
    // Within the map, then from well outside it on the left to inside.
    CGPoint a = content()->mapPointScaleWithPoint({ -50, 0 }), b = content()->mapPointScaleWithPoint({ 50, 0 });
    // Map x from −50 to 50 is column 50 to 150 once the origin's 100 is added, and y = 0 is row
    // 75. Both ends count, which makes 101 cells.
    content()->calculateSpliteNodeWithPoint_otherPoint(a, b);
    auto lines = mapLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("[LOG] start: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "[LOG] size:{200, 150}");
    // One value a cell along the longer axis: 101 cells from x 50 to 150.
    std::size_t values = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
        // The prefix "[LOG] " is six characters long, so l[6] is the first character of the
        // message. A digit there marks a cell's value, while "start:" and "size:" begin with
        // letters.
        return l.size() > 6 && l.rfind("[LOG] ", 0) == 0 && std::isdigit(static_cast<unsigned char>(l[6]));
    });
    EXPECT_EQ(values, 101u);
    // Dropped so that the next search cannot find a line from the first call.
    capture.clear();
    // The line starts at column −300 + 100 = −200, outside the bitmap, and ends at column 100.
    // Both ends are on row 75, so it crosses the left side at (0, 75).
    content()->calculateSpliteNodeWithPoint_otherPoint(content()->mapPointScaleWithPoint({ -300, 0 }), content()->mapPointScaleWithPoint({ 0, 0 }));
    lines = mapLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("[LOG] nodeLeft: {0, 75}", 0) == 0; }))
        << "the line enters the map on its left side";
}

} // namespace
