/*
 * Tests the drawing of a camera robot's map from the pure geometry up to finished pictures and
 * finger strokes. Lists of cell dictionaries built by entry() and entries() go first to the static
 * build functions, then to single layers, then through a whole map in a window. Layers build their
 * paths out of step with the setters, so a test sets its values, runs the loop until
 * buildsInFlight() is 0 and only then reads the layer. The fixture supplies a window, a map and a
 * hand-driven clock, and showRoom() gives most map tests the same room, whose robot stands on cell
 * (10, 4).
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <iterator>
#include <thread>

#include "features/sweeper/util/JVRCTSweeperMapStateManager.h"
#include "features/sweeper/vision/JVRCTVisionBaseLayer.h"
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

namespace visionmap {

// The coordinates are taken as Values rather than ints so that tests can send fractions, strings
// or other panel input. The colour is eight hex digits with alpha first: #FF3182CE reads back as
// 0xFF3182CE.
Value entry(const Value& x, const Value& y, const char* colour = "#FF3182CE")
{
    return Value::dict({ { "x", x }, { "y", y }, { "color", colour } });
}

// Builds a list in one colour for all its cells, in the order given. The order matters for paths,
// where the last entry is where the robot stands.
Value entries(std::initializer_list<std::pair<int, int>> at, const char* colour = "#FF3182CE")
{
    Value list = Value::array({});
    for (auto [x, y] : at)
        list.append(entry(x, y, colour));
    return list;
}

TEST(VisionLayerBuild, OutlinesFollowTheAreaAndItsHoles)
{
    struct Case {
        const char* what;
        Value list;
        // A segment is one side of a cell that no other listed cell shares. Two neighbours have 8
        // sides, less the shared one counted from both, so 6. The ring has 12 outside and 4 round
        // its hole, 16.
        std::size_t segments;
    };
    Value twice = entries({ { 0, 0 }, { 1, 0 } });
    // The third entry repeats cell (0, 0) in red. It must add neither sides to the outline nor its
    // colour, so the count stays at the 6 of two neighbours.
    twice.append(entry(0, 0, "#FFFF0000"));
    // The x values 2.9, 2 and "2" all become column 2. With rows 0, 1 and 2 that is one column of
    // three cells, outline 8. If 2.9 were rounded to 3 the first cell would touch the second at a
    // corner only and the count would rise.
    Value fractions = Value::array({ entry(2.9, 0), entry(2, 1), entry("2", "2") });
    const Case cases[] = {
        { "one cell", entries({ { 0, 0 } }), 4 },
        { "two side by side", entries({ { 0, 0 }, { 1, 0 } }), 6 },
        { "a block of four", entries({ { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } }), 8 },
        { "a ring round an empty cell", entries({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } }), 16 },
        { "a cell listed twice", twice, 6 },
        { "fractions cut toward zero: one column", fractions, 8 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTVisionLayerBuild::outline(c.list, 3, 0).segments, c.segments) << c.what;
    EXPECT_EQ(JVRCTVisionLayerBuild::outline(twice, 3, 0).color->argb(), 0xFF3182CEu) << "the second listing's colour is ignored";
    EXPECT_FALSE(JVRCTVisionLayerBuild::outline(Value::array({}), 3, 0).path) << "an empty list: no path";
}

TEST(VisionLayerBuild, CellsAndPathsSitOnTheCellPitch)
{
    // Cutting toward zero differs from rounding down for negative numbers: -2.7 gives -2, where a
    // floor would give -3.
    EXPECT_EQ(JVRCTVisionLayerBuild::cellCoordinate(Value(-2.7)), -2);
    EXPECT_EQ(JVRCTVisionLayerBuild::cellCoordinate(Value("12")), 12);
    EXPECT_EQ(JVRCTVisionLayerBuild::cellCoordinate(Value("twelve")), 0);
    EXPECT_EQ(JVRCTVisionLayerBuild::cellCoordinate(Value()), 0) << "a missing key is cell 0";
    // r + (2r + s)·c with r 3, s 1: cell 2 at 17.
    EXPECT_DOUBLE_EQ(JVRCTVisionLayerBuild::centre(2, 3, 1), 17);
    Value list = entries({ { 0, 0 }, { 2, 0 } });
    // Five hex digits do not parse as a colour. The entry comes last on purpose: the result has no
    // colour although the two entries before it have good ones.
    list.append(entry(5, 5, "#12345"));
    auto cells = JVRCTVisionLayerBuild::cells(list, 3, 0);
    ASSERT_TRUE(cells.path);
    // With radius 3 and no spacing the pitch is 6, so cell 2 has its centre at 3 + 6·2 = 15. Cell
    // 1, at 9, was not listed and must stay empty between its neighbours.
    EXPECT_TRUE(cells.path->containsPoint({ 15, 3 }));
    EXPECT_FALSE(cells.path->containsPoint({ 9, 3 }));
    EXPECT_FALSE(cells.color) << "the last entry has no colour";
    // The centres are (3, 3), (27, 3) and (27, 15): one start point and two lines make three
    // elements, and the box is 24 wide and 12 high.
    auto line = JVRCTVisionLayerBuild::polyline(entries({ { 0, 0 }, { 4, 0 }, { 4, 2 } }), 3, 0);
    ASSERT_EQ(line.path->elements().size(), 3u);
    EXPECT_EQ(line.path->bounds(), (CGRect { 3, 3, 24, 12 }));
    EXPECT_EQ(JVRCTVisionLayerBuild::polyline(entries({ { 1, 1 } }), 3, 0).path->elements().size(), 1u)
        << "one entry: a start point only";
}

TEST(VisionLayerPicture, EachCellIsFilledInItsOwnColourOverAClearPicture)
{
    auto layer = std::make_shared<JVRCTVisionBaseLayer>();
    layer->setBounds({ 0, 0, 60, 30 });
    // Radius 6 makes the pitch 12, so the centres used below are (6, 6) for cell (0, 0), (30, 18)
    // for (2, 1) and (54, 6) for (4, 0).
    layer->setRn_radius(6);
    Value list = Value::array({ entry(0, 0, "#FFFF0000"), entry(2, 1, "#FF0000FF"), entry(4, 0, "not a colour") });
    auto picture = layer->getImageFromPathData(list);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (CGSize { 60, 30 }));
    // The picture's pixels per point, whatever the screen's scale.
    double k = double(picture->pixelWidth()) / 60;
    ASSERT_GT(k, 0);
    // Takes points and reads the pixel under them, so the positions below hold at any scale.
    // Shifting a result right by 24 leaves its alpha, which is 0 where nothing was drawn.
    auto at = [&](double x, double y) { return picture->pixelAt(int(x * k), int(y * k)); };
    EXPECT_EQ(at(6, 6), 0xFFFF0000u) << "cell (0, 0), red";
    EXPECT_EQ(at(30, 18), 0xFF0000FFu) << "cell (2, 1), blue";
    EXPECT_EQ(at(54, 6) >> 24, 0u) << "a cell without a colour is not drawn";
    EXPECT_EQ(at(30, 6) >> 24, 0u) << "nothing between the cells";
    // An empty list still gives a picture, a fully clear one, rather than null; the call relies on
    // that by using the result directly.
    EXPECT_EQ(layer->getImageFromPathData(Value::array({}))->pixelAt(int(6 * k), int(6 * k)) >> 24, 0u);
}

// The robot's route keeps its screen width when the map is zoomed in,
// never grows when zoomed out, and is not drawn at all without a width.
TEST(VisionPathLayer, TheRouteThinsWithTheZoomAndNeedsAWidthToShow)
{
    struct Case {
        double zoom;
        double lineWidth;
    };
    // The width is divided by the zoom, but only from zoom 1 upward: 2 / 4 is 0.5 at zoom 4, while
    // at zoom 0.5 it stays 2 and does not become 4.
    const Case cases[] = { { 0.5, 2 }, { 1, 2 }, { 2, 1 }, { 4, 0.5 } };
    for (const auto& c : cases) {
        JVRCTVisionBaseLayer path(JVRCTVisionBaseLayer::Kind::Path);
        path.setRn_strokeWidth(2);
        path.setZoomScale(c.zoom);
        EXPECT_DOUBLE_EQ(path.lineWidth(), c.lineWidth) << "at zoom " << c.zoom;
    }
    // Gives back a path layer whose build has ended. The checks inside are EXPECT, because ASSERT
    // returns without a value and cannot be used in a lambda that returns one.
    auto route = [](double strokeWidth) {
        auto path = std::make_shared<JVRCTVisionBaseLayer>(JVRCTVisionBaseLayer::Kind::Path);
        path->setBounds({ 0, 0, 60, 30 });
        path->setRn_strokeWidth(strokeWidth);
        path->setRn_width(60);
        path->setRn_height(30);
        path->setRn_radius(3);
        path->setRn_pointData(entries({ { 0, 0 }, { 4, 0 }, { 4, 2 } }));
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return path->buildsInFlight() == 0; }));
        // Lets the loop finish what is still queued after the count has dropped to 0, so the layer
        // is read once nothing more is about to change it.
        NSRunLoop::runUntilIdle();
        return path;
    };
    EXPECT_TRUE(route(2)->path()) << "with a width the route is drawn";
    auto none = route(0);
    EXPECT_FALSE(none->path());
    // The first-drawing mark stays unset too: a route held back for want of a width does not count
    // as drawn.
    EXPECT_FALSE(none->didRendered());
}

// What a finished build leaves on the layer: its colour only when one
// parses, its path (none for an empty list), the first-drawing mark, the hook.
TEST(VisionLayerApply, ABuildSetsWhatItHasAndKeepsTheRest)
{
    using Kind = JVRCTVisionBaseLayer::Kind;
    // A missing colour reads as 0, so a 0 in the table means that no fill or no stroke has been
    // set.
    auto argb = [](const UIColorPtr& c) { return c ? c->argb() : 0u; };
    // The list and the width go in; the other members are what the layer must show once the build
    // ends. The steps of a case run on one and the same layer, so a later step also checks what
    // the earlier ones left behind.
    struct Step {
        Value list;
        double strokeWidth;
        std::uint32_t fill, stroke;
        bool path;
    };
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Step> steps;
    };
    // In the third case, for example, the first step sets fill and stroke. "#GG" then changes the
    // path but neither colour, and the empty list takes the path away and still leaves both
    // colours. A new cells layer starts with a black fill, an outline layer with none.
    const Case cases[] = {
        { "cells: a colour that does not parse leaves a new layer black", Kind::Cells,
            { { entries({ { 0, 0 } }, "no colour"), 0, 0xFF000000u, 0, true } } },
        { "cells: stroked in the fill colour only with a width", Kind::Cells,
            { { entries({ { 0, 0 } }, "#FF3182CE"), 0, 0xFF3182CEu, 0, true },
                { entries({ { 1, 0 } }, "#FFE0533D"), 2, 0xFFE0533Du, 0xFFE0533Du, true } } },
        { "cells: a later bad colour and an empty list keep the colours", Kind::Cells,
            { { entries({ { 0, 0 } }, "#FF3182CE"), 2, 0xFF3182CEu, 0xFF3182CEu, true },
                { entries({ { 1, 0 } }, "#GG"), 2, 0xFF3182CEu, 0xFF3182CEu, true },
                { Value::array({}), 2, 0xFF3182CEu, 0xFF3182CEu, false } } },
        { "outline: only the stroke, kept through a bad colour", Kind::Outline,
            { { entries({ { 0, 0 } }, "#FF1B2430"), 2, 0, 0xFF1B2430u, true },
                { entries({ { 0, 0 } }, "not hex"), 2, 0, 0xFF1B2430u, true } } },
    };
    for (const auto& c : cases) {
        auto layer = std::make_shared<JVRCTVisionBaseLayer>(c.kind);
        layer->setRn_width(60);
        layer->setRn_height(30);
        int told = 0;
        // The hook must be in place before the first values are set, or the telling of an early
        // build could be missed.
        layer->JVRCTVisionLayerDidRender = [&](JVRCTVisionBaseLayer&) { ++told; };
        int step = 0;
        for (const auto& s : c.steps) {
            layer->setRn_strokeWidth(s.strokeWidth);
            layer->setRn_pointData(s.list);
            // On the first step the radius arrives after the list, so a list that was set while
            // there was no radius yet must still end up drawn.
            layer->setRn_radius(3);
            ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->buildsInFlight() == 0; })) << c.what;
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(argb(layer->fillColor()), s.fill) << c.what << " step " << step;
            EXPECT_EQ(argb(layer->strokeColor()), s.stroke) << c.what << " step " << step;
            EXPECT_EQ(bool(layer->path()), s.path) << c.what << " step " << step;
            EXPECT_TRUE(layer->didRendered()) << c.what << " step " << step;
            EXPECT_GT(told, 0) << c.what << " step " << step;
            ++step;
        }
    }
}

TEST(VisionLayerApply, ClearingTakesTheDrawingAwayAndKeepsTheSettings)
{
    auto layer = std::make_shared<JVRCTVisionBaseLayer>(JVRCTVisionBaseLayer::Kind::Outline);
    layer->setRn_width(60);
    layer->setRn_height(30);
    layer->setRn_radius(3);
    layer->setRn_strokeWidth(2);
    Value list = entries({ { 0, 0 }, { 1, 0 } }, "#FF1B2430");
    layer->setRn_pointData(list);
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->buildsInFlight() == 0; }));
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(layer->path());
    // A build still on its way when the map is cleared must not bring it back.
    layer->setRn_pointData(list);
    // Called with no turn of the loop since the list was set, so that the build just started can
    // only end after the clearing. Its result has to be dropped, not put on the layer.
    layer->clear();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->buildsInFlight() == 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(layer->path());
    EXPECT_FALSE(layer->strokeColor());
    EXPECT_FALSE(layer->fillColor());
    // The list survives the clearing, and that is what lets refresh() below draw again without
    // being given any data.
    EXPECT_EQ(layer->rn_pointData(), list);
    EXPECT_DOUBLE_EQ(layer->lineWidth(), 1);
    layer->refresh();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->buildsInFlight() == 0; }));
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(layer->path()) << "the next change draws it again";
}

TEST(VisionLayerPicture, ThePathLockCountsOneAndWakesAWaiter)
{
    auto layer = std::make_shared<JVRCTVisionBaseLayer>();
    // Takes the one count the lock starts with. The waiter then either blocks in lock() or arrives
    // after the unlock() below; both orders end with got set.
    layer->lock();
    std::atomic<bool> got { false };
    std::thread waiter([&] {
        layer->lock();
        got = true;
        layer->unlock();
    });
    layer->unlock();
    // Joining is possible only because the count was given back first. With the lock still held
    // here the waiter would never return and the test would hang.
    waiter.join();
    EXPECT_TRUE(got);
    // Given back twice, it is taken twice without waiting.
    layer->unlock();
    layer->lock();
    layer->lock();
}

// One map of 240 × 160 points at the window's origin, so window points, map points and the pixels
// of a snapshot at scale 1 have the same numbers until the content scrolls or zooms under them.
struct VisionMapFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTVisionMap> map;
    testsupport::TempDir dir;

    void SetUp() override
    {
        // The manager is shared by the whole process. It is let go before and after each test so
        // that state left by one map does not reach the next.
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        map = std::make_shared<JVRCTVisionMap>();
        // The size is given twice, as the panel's properties and as the view's own frame. They
        // agree here; a test further down makes them differ.
        map->setWidthProperty(240);
        map->setHeightProperty(160);
        map->setFrame({ 0, 0, 240, 160 });
        window->addSubview(map);
        map->layoutIfNeeded();
        // As a panel does before it hands over shapes: each kind's own colour.
        for (std::uint64_t kind : { 2, 3, 4 })
            map->setAreaColor(kind, Value(""));
    }
    void TearDown() override
    {
        // The window still holds the map as a subview after this, so the map goes with the window.
        // The shared manager is let go last, once the fixture has dropped its views.
        map.reset();
        window.reset();
        JVRCTSweeperMapStateManager::sharedManager().attempDealloc();
    }
    std::shared_ptr<JVRCTVisionMapContentView> content() { return map->contentView(); }
    // Runs the loop until none of the four layers has a build on its way. A failed ASSERT leaves
    // this function only, so the calling test goes on to its own checks.
    void settle()
    {
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            for (const auto& l : { content()->historyLayer(), content()->globalLayer(), content()->localLayer(), content()->pathLayer() })
                if (l->buildsInFlight())
                    return false;
            return true;
        }));
    }
    // A 20 × 12 room seen by the camera, a cleaned patch, an obstacle and a path.
    void showRoom()
    {
        Value seen = Value::array({}), cleaned = Value::array({}), obstacle = Value::array({});
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) {
                // Each of the 240 cells counts as seen, the cleaned and the blocked ones too, so
                // the three layers overlap. The cleaned patch is 7 × 5 cells from (2, 2), the
                // obstacle 3 × 3 from (14, 6).
                seen.append(entry(x, y, "#FFE2E8F0"));
                if (x >= 2 && x < 9 && y >= 2 && y < 7)
                    cleaned.append(entry(x, y, "#FF90CDF4"));
                if (x >= 14 && x < 17 && y >= 6 && y < 9)
                    obstacle.append(entry(x, y, "#FF4A5568"));
            }
        map->setRadius(3);
        map->setHistoryWidth(2);
        map->setPathWidth(2);
        map->setHistoryData(seen);
        map->setGlobalData(cleaned);
        map->setLocalData(obstacle);
        map->setPilePosition(Value::dict({ { "x", 1 }, { "y", 10 } }));
        map->setInitialPos(Value::dict({ { "x", 2 }, { "y", 10 } }));
        // The route starts on the charger's cell and ends on (10, 4), which is where the robot's
        // icon goes. It passes clear of the cleaned patch and the obstacle, so each can be sampled
        // in its own colour.
        Value path = entries({ { 1, 10 }, { 10, 10 }, { 10, 4 } }, "#FFE0533D");
        map->setPathData(path);
        settle();
    }
    // Goes from a cell to a point of the content, then to the window, which a null view stands
    // for. The result depends on the current offset and zoom, so it has to be worked out again
    // after either changes.
    CGPoint cellOnScreen(double x, double y) { return content()->convertPoint_toView(content()->mapPointScaleWithPoint({ x, y }), nullptr); }
};

TEST_F(VisionMapFixture, OpensOnTheMiddleThirdAndPlacesCellsIconsAndLayersTogether)
{
    // The content is three times the view in both directions. The offset equals one view size,
    // which puts the middle third on show, and the layers sit at that same origin.
    EXPECT_EQ(content()->bounds().size, (CGSize { 720, 480 }));
    EXPECT_EQ(map->contentOffset(), (CGPoint { 240, 160 }));
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1);
    EXPECT_EQ(content()->globalLayer()->frame(), (CGRect { 240, 160, 240, 160 }));
    showRoom();
    // (2·3·a + 240 + 3, 2·3·b + 160 + 3)
    EXPECT_EQ(content()->mapPointScaleWithPoint({ 10, 4 }), (CGPoint { 303, 187 }));
    EXPECT_EQ(content()->mapPointReScaleWithPoint({ 303, 187 }), (CGPoint { 10, 4 }));
    EXPECT_EQ(content()->markerImage()->center(), (CGPoint { 303, 187 })) << "the robot on the path's last cell";
    EXPECT_EQ(content()->pileImage()->center(), content()->mapPointScaleWithPoint({ 1, 10 }));
    EXPECT_FALSE(content()->initialImage()->isHidden());
    // The seen cells fill a full rectangle, so only its rim is outlined: 20 + 12 sides, twice,
    // makes 64.
    EXPECT_EQ(content()->historyLayer()->segments(), 2u * (20 + 12));
    EXPECT_DOUBLE_EQ(content()->historyLayer()->lineWidth(), 1) << "half the history width";
    EXPECT_TRUE(content()->globalLayer()->didRendered());
}

TEST_F(VisionMapFixture, ThePictureShowsEachLayerInItsColour)
{
    showRoom();
    // The icons lie above the layers and would cover cells and change the reference picture.
    for (const auto& icon : { content()->markerImage(), content()->pileImage(), content()->initialImage() })
        icon->setHidden(true);
    // The snapshot is of the map alone, so the window's white background is not in it. That is why
    // a cell that is outlined but not filled reads exactly 0 below.
    auto image = ViewRenderer::snapshot(*map, 1);
    ASSERT_TRUE(image);
    auto at = [&](double x, double y) {
        CGPoint p = cellOnScreen(x, y);
        return image->pixelAt(int(p.x), int(p.y));
    };
    EXPECT_EQ(at(4, 4), 0xFF90CDF4u) << "cleaned";
    EXPECT_EQ(at(15, 7), 0xFF4A5568u) << "the obstacle";
    EXPECT_EQ(at(18, 2), 0u) << "seen cells are outlined only";
    EXPECT_EQ(at(6, 10), 0xFFE0533Du) << "on the path";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "vision_map"));
    auto png = dir / "vision.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    CGPoint p = cellOnScreen(4, 4);
    // Reads the same cell back from the written file, which checks the saved PNG and not just the
    // picture in memory.
    EXPECT_EQ(sweepertest::pilPixels(png, { { int(p.x), int(p.y) } }), sweepertest::rgba(0xFF90CDF4));
}

// The component's props by name with their declared types; a float sent
// as null reads 0, which for the radius stops the drawing; a maximum zoom
// of 2 caps a preset asking for 3.
TEST_F(VisionMapFixture, ThePanelsPropsByNameReachTheMap)
{
    auto manager = ScriptViewManagerRegistry::managerForComponent("JVRCTVisionMap");
    ASSERT_TRUE(manager);
    const std::pair<const char*, const char*> declared[] = {
        { "width", "float" }, { "height", "float" }, { "radius", "float" }, { "maxZoomScale", "float" },
        { "scale", "NSDictionary" }, { "localData", "NSArray" }, { "historyData", "NSArray" }, { "globalData", "NSArray" },
        { "pathData", "NSArray" }, { "historyWidth", "float" }, { "globalWidth", "float" }, { "pathWidth", "float" },
        { "currentPos", "NSDictionary" }, { "markerIcon", "NSString" }, { "initialPos", "NSDictionary" },
        { "initialIcon", "NSString" }, { "pilePosition", "NSDictionary" }, { "pileIcon", "NSString" }, { "edit", "BOOL" },
        { "appointIcon", "NSString" }, { "sweepRegionColor", "NSString" }, { "virtualAreaColor", "NSString" },
        { "virtualWallColor", "NSString" }, { "appointData", "NSArray" }, { "sweepRegionData", "NSArray" },
        { "virtualAreaData", "NSArray" }, { "virtualWallData", "NSArray" },
    };
    // The count is compared as well as the names, so a property added to the component without a
    // row in this table fails here.
    EXPECT_EQ(manager->propertyNames().size(), std::size(declared));
    for (const auto& [name, type] : declared)
        EXPECT_EQ(manager->propertyType(name), type) << name;
    EXPECT_TRUE(std::dynamic_pointer_cast<JVRCTVisionMap>(ScriptHostViews::makeView("JVRCTVisionMap")));

    ASSERT_TRUE(manager->setProperty(*map, "radius", Value::null()));
    map->setGlobalData(entries({ { 1, 1 }, { 2, 1 } }));
    settle();
    EXPECT_FALSE(content()->globalLayer()->didRendered()) << "a radius of 0 draws nothing";
    // The radius comes as text this time and must still be read as the number 3. The list is sent
    // once more so that there is something new to build.
    ASSERT_TRUE(manager->setProperty(*map, "radius", Value("3")));
    map->setGlobalData(entries({ { 1, 1 }, { 2, 1 } }));
    settle();
    EXPECT_TRUE(content()->globalLayer()->didRendered());

    ASSERT_TRUE(manager->setProperty(*map, "maxZoomScale", Value("2")));
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 2);
    showRoom();
    ASSERT_TRUE(manager->setProperty(*map, "scale", Value::dict({ { "scale", 3 }, { "x", 10 }, { "y", 4 } })));
    // Time stands still until the clock is moved by hand, so the zoom is read after a full second
    // of it.
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 2) << "the preset stops at the maximum";
}

TEST_F(VisionMapFixture, TheRobotStaysWhenThePathEndsAtTheOriginAndCurrentPosMovesNothing)
{
    showRoom();
    CGPoint before = content()->markerImage()->center();
    // A path ending on (0, 0) is not taken as a position: the icon keeps the place it got from
    // cell (10, 4), though the new path itself is built.
    map->setPathData(entries({ { 1, 10 }, { 0, 0 } }));
    settle();
    EXPECT_EQ(content()->markerImage()->center(), before);
    // There is no settle() before the check: the icon is shown or hidden as the list is set,
    // without waiting for the layer's build.
    map->setPathData(Value::array({ Value::dict({ { "x", 3 } }) }));
    EXPECT_TRUE(content()->markerImage()->isHidden()) << "no y: not shown";
}

TEST_F(VisionMapFixture, APresetZoomAndDoubleTaps)
{
    // Set before anything has been drawn. The flag waits at 1 and moves to 2 only after the room
    // has been shown and the clock has run.
    map->setScaleProperty(Value::dict({ { "scale", 2 }, { "x", 0 }, { "y", 0 } }));
    EXPECT_EQ(map->firstFlag(), 1);
    showRoom();
    clock->advance(1.0);
    EXPECT_EQ(map->firstFlag(), 2);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1) << "a preset on the origin does not zoom by itself";
    // The tap is at (40, 40), well off the middle, yet the zoom does not centre on the finger but
    // on the preset's target.
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 40, 40 }, 2));
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 2) << "but a double tap goes to it";
    // The offset plus half the view, (120, 80), is the middle in zoomed points. Dividing by the
    // zoom gives content points: 360 is half of 720, and after the second preset 303 is the x of
    // cell 10.
    CGPoint middle = map->contentOffset() + CGPoint { 120, 80 };
    EXPECT_NEAR(middle.x / 2, 360, 1e-6) << "around the content's middle";
    map->setScaleProperty(Value::dict({ { "scale", 3 }, { "x", 10 }, { "y", 4 } }));
    clock->advance(1.0);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 3) << "a preset with a point zooms at once";
    middle = map->contentOffset() + CGPoint { 120, 80 };
    EXPECT_NEAR(middle.x / 3, 303, 1e-6);
    // Zero stands for a property that was taken away, and must not become a maximum of 0, which
    // would leave no zoom at all.
    map->setMaxZoomScaleProperty(0);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4.0) << "a removed maximum keeps the default";
}

TEST_F(VisionMapFixture, ZonesAddedWhileEditingReadBackInCells)
{
    showRoom();
    content()->setEditMap(true);
    content()->setMapState(3);
    content()->setContentViewRectType(1);
    EXPECT_TRUE(content()->zones().empty()) << "type 1 adds nothing";
    content()->setContentViewRectType(3);
    ASSERT_EQ(content()->zones().size(), 1u);
    auto zone = content()->zones()[0];
    EXPECT_EQ(zone->center(), content()->mapPointScaleWithPoint({ 10, 4 })) << "round the robot";
    EXPECT_EQ(zone->bounds().size, (CGSize { 40, 40 }));
    Value info = content()->userInfo();
    ASSERT_EQ(info["data"].count(), 1u);
    // 40 points are 40 / 6 cells: the corners lie 20/6 cells from the robot.
    EXPECT_NEAR(info["data"][0][0]["x"].doubleValue(), 10 - 20.0 / 6, 1e-4);
    EXPECT_NEAR(info["data"][0][2]["y"].doubleValue(), 4 + 20.0 / 6, 1e-4);
    // The zone is still on the map, but userInfo() reports only shapes of the kind the state
    // names, and this one is of kind 3.
    content()->setMapState(2);
    EXPECT_EQ(content()->userInfo()["data"].count(), 0u);
    content()->setEditMap(false);
    content()->setContentViewRectType(3);
    EXPECT_EQ(content()->zones().size(), 1u) << "not while the panel forbids editing";
}

} // namespace visionmap

namespace visionmap {

TEST_F(VisionMapFixture, AWallDrawnWithOneFingerReadsBackInCells)
{
    showRoom();
    content()->setEditMap(true);
    content()->setMapState(4);
    // Arms a single stroke. Scrolling is switched off until the wall is there, since otherwise the
    // same finger would move the map.
    content()->setContentViewRectType(4);
    EXPECT_FALSE(map->isScrollEnabled()) << "the stroke draws instead of moving the map";
    CGPoint from = cellOnScreen(2, 2), to = cellOnScreen(12, 2);
    ASSERT_TRUE(UITestDriver::drag(from, to, 10, 0.3));
    ASSERT_EQ(content()->walls().size(), 1u);
    EXPECT_TRUE(map->isScrollEnabled()) << "one stroke, one wall";
    Value info = content()->userInfo();
    ASSERT_EQ(info["data"].count(), 1u);
    // The tolerance of 0.05 cells is 0.3 points here. A wall that began where the finger was first
    // recognised as dragging, some points further on, would fail.
    EXPECT_NEAR(info["data"][0][0]["x"].doubleValue(), 2, 0.05) << "from where the finger came down";
    EXPECT_NEAR(info["data"][0][1]["x"].doubleValue(), 12, 0.05);
    EXPECT_NEAR(info["data"][0][1]["y"].doubleValue(), 2, 0.05);
    // A second drag moves the map again and draws nothing.
    ASSERT_TRUE(UITestDriver::drag(cellOnScreen(5, 8), cellOnScreen(9, 8), 6, 0.2));
    EXPECT_EQ(content()->walls().size(), 1u);
    content()->setMapState(0);
    EXPECT_EQ(content()->userInfo()["data"].count(), 0u);
}

TEST_F(VisionMapFixture, NoTapEndsTheEditingWhileAWallIsBeingDrawn)
{
    showRoom();
    content()->setEditMap(true);
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    ASSERT_EQ(content()->zones().size(), 1u);
    auto zone = content()->zones()[0];
    // The zone is 40 points wide round the robot, which is at (63, 27) on screen, so it covers x
    // 43 to 83. Cell (16, 2) is at (99, 15), outside it, and the tap does not land on the zone.
    CGPoint empty = cellOnScreen(16, 2);
    struct Case {
        const char* what;
        bool drawing;
        bool handlesAfterTap;
    };
    const Case cases[] = {
        { "a tap while a wall is drawn", true, true },
        { "a tap while editing", false, false },
    };
    for (const auto& c : cases) {
        // Opened again for each case, since a tap in the case before may have closed them.
        zone->showEditingHandles();
        ASSERT_TRUE(zone->handlesShown()) << c.what;
        if (c.drawing)
            content()->setContentViewRectType(4);
        ASSERT_TRUE(UITestDriver::tapAtPoint(empty));
        // Double taps mean something on this map, so a single tap may be held back until a second
        // one is ruled out. The second on the clock gives it time to act.
        clock->advance(1.0);
        EXPECT_EQ(zone->handlesShown(), c.handlesAfterTap) << c.what;
        // Brings the shapes back in line with the state between the cases, as the next one has to
        // start with no wall being drawn.
        content()->updateMapStateAndEditInfo();
    }
}

TEST_F(VisionMapFixture, AZoomClosesTheHandlesOfEveryZoneAndWall)
{
    showRoom();
    content()->setEditMap(true);
    content()->setMapState(4);
    // The wall is made first, in its own state. The zone comes after it in state 3, so that both
    // kinds are present when the zoom changes.
    content()->setContentViewRectType(4);
    ASSERT_TRUE(UITestDriver::drag(cellOnScreen(2, 2), cellOnScreen(12, 2), 10, 0.3));
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    ASSERT_EQ(content()->walls().size(), 1u);
    ASSERT_EQ(content()->zones().size(), 1u);
    auto wall = content()->walls()[0];
    auto zone = content()->zones()[0];
    // The zone opened its handles when it was added, so just the wall needs asking. Both must be
    // open before the zoom, or the checks after it would prove nothing.
    wall->showEditingHandles();
    ASSERT_TRUE(zone->handlesShown());
    ASSERT_TRUE(wall->handlesShown());
    map->setZoomScale(2);
    EXPECT_FALSE(zone->handlesShown());
    EXPECT_FALSE(wall->handlesShown());
}

} // namespace visionmap

namespace visionmap {

TEST_F(VisionMapFixture, IconsStayOnTheirCellsWhateverSizeThePanelNames)
{
    // The panel names a size other than the view's: cells and icons still meet.
    auto other = std::make_shared<JVRCTVisionMap>();
    other->setWidthProperty(100);
    other->setHeightProperty(50);
    other->setFrame({ 0, 0, 240, 160 });
    window->addSubview(other);
    other->layoutIfNeeded();
    other->setRadius(3);
    other->setPathWidth(2);
    other->setPathData(entries({ { 1, 1 }, { 7, 5 } }));
    auto c = other->contentView();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return c->pathLayer()->buildsInFlight() == 0; }));
    // The centre of cell (7, 5) inside the layer: 3 + 6·7 = 45 and 3 + 6·5 = 33. Adding the
    // layer's origin gives (285, 193) in the content. Had the icon used the named 100 × 50
    // instead, it would lie away from its cell.
    CGPoint inLayer { 3 + 6 * 7, 3 + 6 * 5 };
    CGRect layerFrame = c->pathLayer()->frame();
    EXPECT_EQ(layerFrame.origin, (CGPoint { 240, 160 })) << "the layers sit at the view's own size";
    EXPECT_EQ(c->markerImage()->center(), (CGPoint { layerFrame.origin.x + inLayer.x, layerFrame.origin.y + inLayer.y }));
    other->removeFromSuperview();
}

} // namespace visionmap

namespace visionmap {

TEST_F(VisionMapFixture, ThePanelsZoneAndWallListsAreDrawnInCellsAtEachUpdate)
{
    showRoom();
    map->setAreaColor(3, "#80FF0000");
    // A list of kind 3 holds one array of corners for each zone, in cells. The second array has
    // two corners and is left out when the zones are made.
    map->setAreaList(3, Value::fromJSON(R"([[{"x":2,"y":2},{"x":6,"y":2},{"x":6,"y":5},{"x":2,"y":5}],
        [{"x":1,"y":1},{"x":2,"y":2}]])").value());
    map->setAreaList(2, Value::fromJSON(R"([[{"x":10,"y":6},{"x":12,"y":6},{"x":12,"y":8},{"x":10,"y":8}]])").value());
    // A wall is given by its two ends, so here two points are a complete shape.
    map->setAreaList(4, Value::fromJSON(R"([[{"x":0,"y":0},{"x":0,"y":9}]])").value());
    EXPECT_TRUE(content()->zones().empty()) << "lists wait for the next update";
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 2u) << "two corners make no zone";
    ASSERT_EQ(content()->walls().size(), 1u);
    // The zones of kinds 2 and 3 share one list, so the wanted one is found by its type and not by
    // its place.
    auto noGo = content()->zones()[0]->type() == 3 ? content()->zones()[0] : content()->zones()[1];
    // 4 × 3 cells of 6 points round the cell point (4, 3.5).
    EXPECT_EQ(noGo->bounds().size, (CGSize { 24, 18 }));
    EXPECT_EQ(noGo->center(), content()->mapPointScaleWithPoint({ 4, 3.5 }));
    EXPECT_EQ(noGo->backgroundColor()->argb(), 0x80FF0000u) << "filled in the kind's colour";
    EXPECT_EQ(noGo->outline()->strokeColor()->argb(), 0xFFFFFFFFu) << "outlined as on a laser map";
    EXPECT_EQ(content()->walls()[0]->startPoint(), content()->mapPointScaleWithPoint({ 0, 0 }));
    // Editing no-go zones: they take touches and read back in cells.
    content()->setEditMap(true);
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 2u) << "an update replaces the list's shapes";
    // Both kinds stay visible, but a zone that is not of the edited kind must let touches pass.
    for (const auto& zone : content()->zones())
        EXPECT_EQ(zone->isUserInteractionEnabled(), zone->type() == 3);
    Value info = content()->userInfo();
    // One, although two zones are on the map: the zone of kind 2 is not part of what state 3
    // reports.
    ASSERT_EQ(info["data"].count(), 1u);
    EXPECT_NEAR(info["data"][0][0]["x"].doubleValue(), 2, 1e-4);
    EXPECT_NEAR(info["data"][0][2]["y"].doubleValue(), 5, 1e-4);
    // A null list takes away the zones of kind 3 at the next update. The one left is of kind 2,
    // whose list was not touched.
    map->setAreaList(3, Value());
    content()->updateMapStateAndEditInfo();
    EXPECT_EQ(content()->zones().size(), 1u);
}

// A map that only counts what its content view tells it.
struct RenderCounter : JVRCTVisionMapContentViewDelegate {
    int global = 0, local = 0, path = 0;
    // Each message of the delegate is paired with a question whether it is wanted. All three are
    // answered with true here, so a count that stays the same means the message was not sent.
    bool respondsTo_visionMapGlobalDidRendering() const override { return true; }
    void visionMapGlobalDidRendering(JVRCTVisionMapContentView&) override { ++global; }
    bool respondsTo_visionMapLocalDidRendering() const override { return true; }
    void visionMapLocalDidRendering(JVRCTVisionMapContentView&) override { ++local; }
    bool respondsTo_visionMapPathDidRendering() const override { return true; }
    void visionMapPathDidRendering(JVRCTVisionMapContentView&) override { ++path; }
};

TEST_F(VisionMapFixture, EachLayersBuildIsToldToTheDelegateAndTheFirstEndsTheInitialDrawing)
{
    // A content view on its own, with no map around it. Inside this test the name hides the
    // fixture's content().
    auto content = std::make_shared<JVRCTVisionMapContentView>();
    auto counter = std::make_shared<RenderCounter>();
    content->setDelegate(counter);
    EXPECT_TRUE(content->viewModel().isInitDraw());
    content->setFrameSize({ 100, 100 });
    content->setRn_width(100);
    content->setRn_height(100);
    content->setRn_radius(3);
    // A route without a width is not drawn, and the path layer would then have nothing to tell the
    // delegate.
    content->pathLayer()->setRn_strokeWidth(2);
    for (const auto& layer : { content->historyLayer(), content->globalLayer(), content->localLayer(), content->pathLayer() })
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return layer->buildsInFlight() == 0; }));
    NSRunLoop::runUntilIdle();
    // The settings above may have started builds of their own. They are waited for and their
    // messages wiped, so the cases below count from a quiet start.
    counter->global = counter->local = counter->path = 0;
    struct Case {
        std::shared_ptr<JVRCTVisionBaseLayer> layer;
        bool global, local, path;
    } cases[] = {
        { content->localLayer(), false, true, false },
        { content->historyLayer(), true, false, false },
        { content->globalLayer(), true, false, false },
        { content->pathLayer(), false, false, true },
    };
    for (const auto& c : cases) {
        // A copy of the counts, not a reference, so that it stays as it was while the layer
        // builds. Only whether a count has grown is compared, not by how much.
        RenderCounter before = *counter;
        c.layer->setRn_pointData(Value::array({ entry(1, 1, "#FF2F855A"), entry(2, 1, "#FF2F855A") }));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return c.layer->buildsInFlight() == 0; }));
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(counter->global > before.global, c.global);
        EXPECT_EQ(counter->local > before.local, c.local);
        EXPECT_EQ(counter->path > before.path, c.path);
    }
    EXPECT_FALSE(content->viewModel().isInitDraw()) << "the global build ends the first drawing";
    EXPECT_EQ(content->mapZoomScale(), 0) << "a delegate without a scroll view zooms nothing";
}

TEST_F(VisionMapFixture, ThePanelsSpotIsDrawnAtTheUpdateAndAClosedZoneLeaves)
{
    showRoom();
    // Kind 1 takes the points directly in the list, without the inner array that zones and walls
    // have.
    map->setAreaList(1, Value::fromJSON(R"([{"x":6,"y":3}])").value());
    EXPECT_FALSE(content()->spotMarker()) << "the spot waits for the next update too";
    content()->updateMapStateAndEditInfo();
    ASSERT_TRUE(content()->spotMarker());
    EXPECT_EQ(content()->spotMarker()->center(), content()->mapPointScaleWithPoint({ 6, 3 }));
    content()->setMapState(1);
    EXPECT_NEAR(content()->userInfo()["data"][0]["x"].doubleValue(), 6, 1e-9);

    content()->setEditMap(true);
    content()->setMapState(3);
    content()->setContentViewRectType(3);
    ASSERT_EQ(content()->zones().size(), 1u);
    Value reported;
    content()->didEditZone = [&](const Value& list) { reported = list; };
    auto zone = content()->zones()[0];
    EXPECT_TRUE(zone->handlesShown()) << "a zone added is the one edited";
    // Closing is played out in two steps, the view leaving the screen and the content being told.
    // The content then drops the zone from its list and passes on what is left.
    zone->removeFromSuperview();
    content()->sweeperEditViewDidClose(*zone);
    EXPECT_TRUE(content()->zones().empty());
    EXPECT_EQ(reported, Value::array({})) << "the panel hears it went";
    EXPECT_EQ(content()->userInfo()["data"].count(), 0u);
}

TEST_F(VisionMapFixture, UpdatesFollowTheStatesTableOfKinds)
{
    showRoom();
    const char* zone = R"([[{"x":%d,"y":2},{"x":%d,"y":2},{"x":%d,"y":5},{"x":%d,"y":5}]])";
    auto zoneAt = [&](int x) {
        // With two-digit columns the text is a little over 60 characters, so it fits. One cut
        // short would no longer be valid JSON.
        char text[160];
        std::snprintf(text, sizeof text, zone, x, x + 3, x + 3, x);
        return Value::fromJSON(text).value();
    };
    map->setAreaList(2, zoneAt(2));
    map->setAreaList(3, zoneAt(8));
    content()->setEditMap(true);
    content()->setMapState(2);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 2u);
    // Gives a zone's place among the subviews, where a later one is drawn above an earlier one, or
    // -1 if no zone has the type.
    auto index = [&](std::uint64_t type) {
        const auto& views = content()->subviews();
        for (std::size_t i = 0; i < views.size(); ++i)
            if (auto z = std::dynamic_pointer_cast<JVRCTSweeperCropView>(views[i]); z && z->type() == type)
                return int(i);
        return -1;
    };
    EXPECT_GT(index(2), index(3)) << "the kind being edited lies above the others";
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    EXPECT_GT(index(3), index(2)) << "and follows the state";
    for (const auto& z : content()->zones())
        EXPECT_EQ(z->isUserInteractionEnabled(), z->type() == 3) << "only the state's own kind takes touches";

    // States past the four kinds touch nothing drawn.
    auto kept = content()->zones();
    // A new list is waiting when the update runs in state 5, so the unchanged zones show that the
    // update passed it by and not that there was nothing to do.
    map->setAreaList(3, zoneAt(12));
    content()->setMapState(5);
    content()->updateMapStateAndEditInfo();
    EXPECT_EQ(content()->zones(), kept);
    content()->setMapState(3);
    content()->updateMapStateAndEditInfo();
    ASSERT_EQ(content()->zones().size(), 2u);
    EXPECT_NE(content()->zones(), kept) << "back in a state, the new list shows";
}

} // namespace visionmap

namespace visionmap {

TEST_F(VisionMapFixture, ListsSentInARowShowTheLastWhicheverBuildEndsFirst)
{
    showRoom();
    // A large list, then a small one that builds sooner: the small one stays.
    Value large = Value::array({});
    // 3600 cells against one, sent with no turn of the loop between them, so that both builds can
    // be on their way at once.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            large.append(entry(x, y, "#FF2F855A"));
    map->setGlobalData(large);
    map->setGlobalData(Value::array({ entry(4, 4, "#FFB7791F") }));
    settle();
    EXPECT_EQ(content()->globalLayer()->fillColor()->argb(), 0xFFB7791Fu);
    ASSERT_TRUE(content()->globalLayer()->path());
    // The colour alone could come from one build and the path from the other, so the box is
    // checked too: 6 points for one cell, where the large list would give 360.
    CGRect box = content()->globalLayer()->path()->bounds();
    EXPECT_NEAR(box.size.width, 6, 1e-6) << "one cell of radius 3";
    EXPECT_NEAR(box.size.height, 6, 1e-6);
}

} // namespace visionmap

namespace visionmap {

TEST_F(VisionMapFixture, ADockedRobotShowsOverItsCharger)
{
    showRoom();
    // Drawn as the marks' badges, whose colours tell the two apart.
    content()->markerImage()->setShowsBadge(true);
    content()->pileImage()->setShowsBadge(true);
    // The route now ends on (1, 10), the charger's cell, so both icons share one centre and the
    // pixel there shows which of them lies on top.
    map->setPathData(entries({ { 10, 10 }, { 1, 10 } }, "#FFE0533D"));
    settle();
    ASSERT_EQ(content()->markerImage()->center(), content()->pileImage()->center());
    auto image = ViewRenderer::snapshot(*map, 1);
    ASSERT_TRUE(image);
    CGPoint p = cellOnScreen(1, 10);
    // The robot's blue, not the charger's green.
    EXPECT_EQ(image->pixelAt(int(p.x), int(p.y)), 0xFF2F7BEAu);
}

} // namespace visionmap
