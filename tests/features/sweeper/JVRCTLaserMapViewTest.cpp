#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "features/sweeper/laser/JVRCTLaserMap.h"
#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr std::uint32_t kFloor = 0xFFE4E9F0, kWall = 0xFF30343A, kRoom = 0xFFB8D4F5;

// A 200 × 150 map: floor with a wall round it, a room in its upper left
// quarter, nothing outside; the origin in its middle.
Value mapDictionary()
{
    std::string data = "[";
    for (int r = 0; r < 150; ++r)
        for (int c = 0; c < 200; ++c) {
            std::uint32_t v = 0;
            bool edge = r == 10 || r == 139 || c == 10 || c == 189;
            bool inside = r > 10 && r < 139 && c > 10 && c < 189;
            if (edge && r >= 10 && r <= 139 && c >= 10 && c <= 189)
                v = kWall;
            else if (inside)
                v = (r < 70 && c < 100) ? kRoom : kFloor;
            data += (r || c ? "," : "") + std::to_string(v);
        }
    data += "]";
    Value d = Value::dict({ { "width", 200 }, { "height", 150 }, { "data", data } });
    d.set("origin", Value::dict({ { "x", 100 }, { "y", 75 } }));
    return d;
}

// Runs PIL over a PNG and prints "r,g,b,a" of each asked pixel.
std::string pilPixels(const std::filesystem::path& png, const std::vector<std::pair<int, int>>& at)
{
    std::string list;
    for (auto [x, y] : at)
        list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    std::string command = "/usr/bin/python3 -c \"from PIL import Image; im = Image.open('" + png.string()
        + "').convert('RGBA'); print(' '.join('%d,%d,%d,%d' % im.getpixel(p) for p in [" + list + "]))\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    if (::pclose(pipe) != 0)
        return {};
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

std::string rgba(std::uint32_t argb)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%u,%u,%u,%u", argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24);
    return buf;
}

struct LaserMapViewFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVRCTLaserMap> map = std::make_shared<JVRCTLaserMap>();
    testsupport::TempDir dir;

    void SetUp() override
    {
        UIScreen::mainScreen()->reset();
        window = std::make_shared<UIWindow>();
        window->setBackgroundColor(UIColor::whiteColor());
        window->makeKeyAndVisible();
        map->setFrame({ 0, 0, 300, 300 });
        window->addSubview(map);
        map->layoutIfNeeded();
        map->setWidthProperty(300);
    }

    void showMap(const Value& dictionary = mapDictionary())
    {
        map->setMapData(dictionary);
        ASSERT_TRUE(NSRunLoop::runUntil([&] {
            return map->contentView()->mapLayer()->rendered() && map->contentView()->mapLayer()->renderingsInFlight() == 0;
        }));
    }
    void showPaths()
    {
        map->setPathWidth(3);
        map->setPathColor("#E0533D");
        map->setPathData(R"([{"x":-80,"y":-50},{"x":80,"y":-50},{"x":80,"y":50},{"x":-40,"y":50,"bgColor":"#402F7BEA","hidden":false,"rate":1.5,"duration":2}])");
        map->setPlanPathWidth(2);
        map->setPlanPathColor("#2F7BEA");
        map->setPlanPathData(R"([{"x":-40,"y":50},{"x":-40,"y":0},{"x":40,"y":0}])");
        map->setPilePosition(Value::dict({ { "x", -80 }, { "y", 60 }, { "hidden", false }, { "radius", 10 },
            { "bgColor", "#202BB673" }, { "borderColor", "#2BB673" } }));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return map->contentView()->appointLayer()->shapeLayer()->path() != nullptr; }));
    }
    // The map view as a picture at 1 pixel per point.
    UIImagePtr picture() { return ViewRenderer::snapshot(*map, 1); }
};

TEST_F(LaserMapViewFixture, OpensOnTheMiddleThirdWithTheOriginInTheMiddle)
{
    auto content = map->contentView();
    EXPECT_EQ(content->frame(), (CGRect { 0, 0, 900, 900 }));
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 300 }));
    EXPECT_DOUBLE_EQ(map->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(map->maximumZoomScale(), 4);
    showMap();
    EXPECT_EQ(content->mapLayerOrigin(), (CGPoint { 450 - 100, 450 - 75 }));
    EXPECT_EQ(content->mapLayer()->frame(), (CGRect { 350, 375, 200, 150 }));
    // In from the origin, out from the bitmap's corner: the model's origin apart.
    EXPECT_EQ(content->mapPointScaleWithPoint({ 10, 20 }), (CGPoint { 460, 470 }));
    EXPECT_EQ(content->mapPointReScaleWithPoint({ 460, 470 }), (CGPoint { 110, 95 }));
    content->setMainMap(false);
    EXPECT_EQ(content->mapLayerOrigin(), (CGPoint { 350, 375 })) << "other maps centre the bitmap";
}

TEST_F(LaserMapViewFixture, WideMapsShrinkToTheWidthAndNoneAreEnlarged)
{
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(400, 200), 0.5);
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(150, 200), 1);
    EXPECT_DOUBLE_EQ(JVRCTLaserMap::mapScaleFor(150, 0), 0) << "no width yet: the map waits";
    map->setWidthProperty(100);
    showMap();
    EXPECT_DOUBLE_EQ(map->contentView()->mapLayer()->mapScale(), 0.5);
    EXPECT_EQ(map->contentView()->mapLayer()->frame().size, (CGSize { 100, 75 }));
}

TEST_F(LaserMapViewFixture, PathsMarksAndPixelsAtZoomOne)
{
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
    EXPECT_EQ(image->pixelAt(50 + 30, 75 + 30), kRoom);
    EXPECT_EQ(image->pixelAt(50 + 10, 75 + 100), kWall);
    EXPECT_EQ(image->pixelAt(20, 20), 0u) << "outside the map nothing is drawn";
    // The cleaned path's top stretch at y = −50: screen y 150 − 50.
    EXPECT_EQ(image->pixelAt(150, 100), 0xFFE0533Du);
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "laser_map_zoom1"));

    // Read back by another decoder from the PNG file.
    auto png = dir / "zoom1.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    EXPECT_EQ(pilPixels(png, { { 200, 195 }, { 80, 105 }, { 150, 100 } }),
        rgba(kFloor) + " " + rgba(kRoom) + " " + rgba(0xFFE0533D));
}

TEST_F(LaserMapViewFixture, AtZoomThreeCellsStaySquareAndMarksKeepTheirSize)
{
    showMap();
    showPaths();
    auto content = map->contentView();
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
    EXPECT_EQ(image->pixelAt(150, 133), kFloor) << "a sharp edge, not a blend";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/features/sweeper/reference", "laser_map_zoom3"));
    auto png = dir / "zoom3.png";
    ASSERT_TRUE(ViewRenderer::writePNG(*map, png, 1));
    EXPECT_EQ(pilPixels(png, { { 149, 133 }, { 150, 133 } }), rgba(kRoom) + " " + rgba(kFloor));
}

TEST_F(LaserMapViewFixture, PinchZoomsAndADoubleTapReturnsToTheMiddle)
{
    showMap();
    ASSERT_TRUE(UITestDriver::pinch({ 100, 100 }, 40, 120));
    EXPECT_NEAR(map->zoomScale(), 3, 0.05);
    ASSERT_TRUE(UITestDriver::tapAtPoint({ 60, 250 }, 2));
    clock->advance(0.5);
    EXPECT_DOUBLE_EQ(map->zoomScale(), 1);
    EXPECT_EQ(map->contentOffset(), (CGPoint { 300, 300 })) << "centred on the content's middle, not the tap";
    // A drag ends where the finger lifts: no glide.
    ASSERT_TRUE(UITestDriver::drag({ 200, 150 }, { 100, 150 }, 5, 0.05));
    CGPoint lifted = map->contentOffset();
    clock->advance(1.0);
    EXPECT_EQ(map->contentOffset(), lifted);
}

TEST_F(LaserMapViewFixture, AnInitialZoomWaitsForTheFirstBitmap)
{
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

TEST_F(LaserMapViewFixture, NoMapMeansNothingDrawnOrPlaced)
{
    Value noOrigin = mapDictionary();
    noOrigin.set("origin", Value());
    map->setMapData(noOrigin);
    NSRunLoop::runUntilIdle();
    map->setPathWidth(2);
    map->setPathColor("#FF0000");
    map->setPathData(R"([{"x":0,"y":0},{"x":10,"y":0}])");
    EXPECT_TRUE(map->contentView()->markerImage()->isHidden());
    EXPECT_FALSE(map->contentView()->mapLayer()->rendered());
    EXPECT_TRUE(map->contentView()->pathLayer()->usedKeys().empty());
    // A robot at exactly (0, 0) shows, but stays where it was.
    showMap();
    CGPoint before = map->contentView()->markerImage()->center();
    map->setPathData(R"([{"x":5,"y":5},{"x":0,"y":0}])");
    EXPECT_FALSE(map->contentView()->markerImage()->isHidden());
    EXPECT_EQ(map->contentView()->markerImage()->center(), before);
}

} // namespace
