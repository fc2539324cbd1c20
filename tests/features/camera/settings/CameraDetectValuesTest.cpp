// The detection settings' own value formats and the crop area's numbers:
// the period text and its same-day check as a table, the area text
// checked by python's json (keys in their order, whole numbers) and read
// back leniently, and the crop geometry's fitting, first area, percent
// rounding and gesture clamps at the figures a user's drags reach.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "features/camera/settings/crop/TKCropGeometry.h"
#include "features/camera/settings/detect/JarvoSmartCameraDetectPeriod.h"
#include "features/camera/settings/detect/JarvoSmartCameraMotionRegion.h"
#include "tests/support/TestSupport.h"

namespace {

using Period = JarvoSmartCameraDetectPeriod;
using Region = JarvoSmartCameraMotionRegion;

void expectRect(const CGRect& r, double x, double y, double w, double h, const std::string& what)
{
    EXPECT_NEAR(r.origin.x, x, 1e-9) << what;
    EXPECT_NEAR(r.origin.y, y, 1e-9) << what;
    EXPECT_NEAR(r.size.width, w, 1e-9) << what;
    EXPECT_NEAR(r.size.height, h, 1e-9) << what;
}

// A 300 x 225 picture with the view's defaults and a first area laid.
TKCropGeometry laid(bool cornerInImage = false, double ratio = 0)
{
    TKCropGeometry g;
    g.imageSize = { 300, 225 };
    g.imageAspectRatio = 4.0 / 3;
    g.cornerBorderInImage = cornerInImage;
    g.cropAspectRatio = ratio;
    EXPECT_TRUE(g.resetByAspectRatio());
    return g;
}

} // namespace

TEST(CameraDetectPeriod, TheStoredTextSplitsAtTheBarAndTheCheckWantsALaterEndTheSameDay)
{
    struct Split {
        const char* text;
        std::optional<std::pair<std::string, std::string>> parts;
    };
    for (const auto& c : std::vector<Split> { { "08:30|18:00", std::pair<std::string, std::string> { "08:30", "18:00" } },
             { "a|b|c", std::pair<std::string, std::string> { "a", "c" } }, { "", std::nullopt }, { "08:30", std::nullopt },
             { "|", std::pair<std::string, std::string> { "", "" } } })
        EXPECT_EQ(Period::split(c.text), c.parts) << c.text;

    struct Case {
        const char* begin;
        const char* end;
        Period::Check want;
    };
    for (const auto& c : std::vector<Case> { { "08:30", "18:00", Period::Check::Ok }, { "08:30", "08:31", Period::Check::Ok },
             { "00:00", "23:59", Period::Check::Ok }, { "22:00", "06:00", Period::Check::OrderWrong },
             { "08:00", "08:00", Period::Check::OrderWrong }, { "09:10", "09:05", Period::Check::OrderWrong },
             { "", "18:00", Period::Check::NoData }, { "08:00", "", Period::Check::NoData },
             // Hours and minutes read as lenient integers: "9:5" is 09:05.
             { "9:5", "09:06", Period::Check::Ok } })
        EXPECT_EQ(Period::check(c.begin, c.end), c.want) << c.begin << "-" << c.end;
    EXPECT_EQ(Period::join("08:30", "18:00"), "08:30|18:00");
}

TEST(CameraDetectPeriod, WheelTimesAreStrictTwentyFourHourTexts)
{
    struct Case {
        const char* text;
        std::optional<int> minutes;
    };
    for (const auto& c : std::vector<Case> { { "00:00", 0 }, { "23:59", 1439 }, { "08:30", 510 }, { "24:00", std::nullopt },
             { "12:60", std::nullopt }, { "8:30", std::nullopt }, { "08-30", std::nullopt }, { "ab:cd", std::nullopt } })
        EXPECT_EQ(Period::minutesOf(c.text), c.minutes) << c.text;
    EXPECT_EQ(Period::textOf(510), "08:30");
}

TEST(CameraMotionRegion, TheTextIsCompactJsonInItsKeyOrderAsPythonReadsIt)
{
    Region region { 13, 0, 100, 87 };
    std::string text = region.text();
    testsupport::TempDir dir;
    auto out = dir.path() / "read.txt";
    std::string command = "python3 -c \"import json,sys; t=sys.argv[1]; d=json.loads(t); r=d['region0']; "
                          "print(list(d), list(r), [type(v).__name__ for v in r.values()], "
                          "json.dumps(d, separators=(',', ':')) == t)\" '"
        + text + "' > '" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::readFile(out);
    EXPECT_EQ(testsupport::readFile(out),
        "['num', 'region0'] ['x', 'y', 'xlen', 'ylen'] ['int', 'int', 'int', 'int'] True\n");
    EXPECT_EQ(Region::parse(text), region);
}

TEST(CameraMotionRegion, ReadingTakesTheFourMembersAndAnythingElseIsTheWholePicture)
{
    struct Case {
        const char* text;
        Region want;
    };
    for (const auto& c : std::vector<Case> {
             { R"({"num":1,"region0":{"x":25,"y":25,"xlen":50,"ylen":50}})", { 25, 25, 50, 50 } },
             { R"({"region0":{"x":"25","y":"10","xlen":"50","ylen":"40"}})", { 25, 10, 50, 40 } },
             { R"({"num":3,"region0":{"x":1,"y":2,"xlen":3,"ylen":4},"region1":{"x":9}})", { 1, 2, 3, 4 } },
             { R"({"num":1,"region0":{"x":0,"y":0,"xlen":0,"ylen":0}})", {} },
             { R"({"num":1,"region0":[1,2,3,4]})", {} },
             { R"([1,2])", {} },
             { "not json", {} },
             { "", {} } })
        EXPECT_EQ(Region::parse(c.text), c.want) << c.text;
    EXPECT_TRUE(Region::parse("").isZero());
}

TEST(TKCropGeometry, ThePictureFitsCentredInWholePoints)
{
    CGPoint pad;
    expectRect(TKCropGeometry::fitPicture({ 300, 300 }, 400.0 / 300, &pad), 0, 37, 300, 225, "wide picture");
    EXPECT_EQ(pad.y, 37);
    expectRect(TKCropGeometry::fitPicture({ 300, 300 }, 300.0 / 400, &pad), 37, 0, 225, 300, "tall picture");
    EXPECT_EQ(pad.x, 37);
}

TEST(TKCropGeometry, TheFirstAreaIsCentredAtTheScaleAndARatioDropsTheFreeShape)
{
    auto free = laid();
    expectRect(free.area, 75, 56.25, 150, 112.5, "free");
    expectRect(free.corners[TKCropGeometry::TopLeft], 73, 54.25, 20, 20, "top-left overhangs by the margin");
    expectRect(free.corners[TKCropGeometry::BottomRight], 207, 150.75, 20, 20, "bottom-right");
    EXPECT_EQ(free.currentMinSpace, 10);
    auto square = laid(false, 1);
    expectRect(square.area, 93.75, 56.25, 112.5, 112.5, "ratio 1");
    TKCropGeometry whole;
    whole.imageSize = { 300, 225 };
    whole.imageAspectRatio = 4.0 / 3;
    whole.cornerBorderInImage = true;
    whole.initialScaleFactor = 1;
    ASSERT_TRUE(whole.resetByAspectRatio());
    expectRect(whole.area, 2, 2, 296, 221, "full picture less 2e");
    TKCropGeometry none;
    EXPECT_FALSE(none.resetByAspectRatio()) << "no picture, no area";
    // A small area lowers the minimum instead of being enlarged.
    TKCropGeometry small = laid();
    small.area = CGRect::make(0, 0, 40, 100);
    small.resetMinSpaceIfNeeded();
    EXPECT_EQ(small.currentMinSpace, 4);
}

TEST(TKCropGeometry, PercentagesRoundHalvesAwayFromZero)
{
    struct Case {
        CGRect area;
        CGSize image;
        CGRect want;
    };
    for (const auto& c : std::vector<Case> {
             { CGRect::make(75, 56.25, 150, 112.5), { 300, 225 }, CGRect::make(25, 25, 50, 50) },
             { CGRect::make(1, 0, 199, 100), { 200, 100 }, CGRect::make(1, 0, 100, 100) },
             { CGRect::make(25, 24.8, 100, 100), { 200, 200 }, CGRect::make(13, 12, 50, 50) },
             { CGRect::make(0, 0, 640, 360), { 640, 360 }, CGRect::make(0, 0, 100, 100) } })
        EXPECT_EQ(TKCropGeometry::percentFrame(c.area, c.image), c.want) << c.area.origin.x;
    EXPECT_EQ(TKCropGeometry::percentFrame(CGRect::make(1, 1, 1, 1), { 0, 0 }), CGRect::zero());
}

TEST(TKCropGeometry, MovingTheAreaStopsAtThePicturesEdges)
{
    struct Case {
        bool inImage;
        CGPoint translation;
        double x, y;
    };
    // Kept inside, the first area is 148 x 110.5 at (76, 57.25).
    for (const auto& c : std::vector<Case> { { false, { -500, 0 }, 0, 56.25 }, { true, { -500, 0 }, 2, 57.25 },
             { false, { 500, 500 }, 150, 112.5 }, { true, { 500, -500 }, 150, 2 }, { false, { 10, -6 }, 85, 50.25 } }) {
        auto g = laid(c.inImage);
        double width = g.area.size.width;
        g.panArea({ 150, 112.5 }, c.translation);
        EXPECT_DOUBLE_EQ(g.area.origin.x, c.x) << c.translation.x;
        EXPECT_DOUBLE_EQ(g.area.origin.y, c.y) << c.translation.y;
        EXPECT_EQ(g.area.size.width, width) << "a move keeps the size";
        EXPECT_DOUBLE_EQ(g.corners[TKCropGeometry::TopLeft].origin.x, c.x - 2) << "the corners follow";
    }
}

TEST(TKCropGeometry, MidLineDragsKeepTheOppositeEdgeAndTheLeastAndMostSizes)
{
    struct Case {
        int type;
        CGPoint t;
        CGRect want;
    };
    const CGRect o = CGRect::make(75, 56.25, 150, 112.5);
    for (const auto& c : std::vector<Case> {
             // Down past the bottom: the least height, 10 + 40 - 4, bottom edge kept.
             { TKCropGeometry::Top, { 0, 500 }, CGRect::make(75, 168.75 - 46, 150, 46) },
             { TKCropGeometry::Top, { 0, -500 }, CGRect::make(75, 0, 150, 168.75) },
             { TKCropGeometry::Bottom, { 0, 20 }, CGRect::make(75, 56.25, 150, 132.5) },
             { TKCropGeometry::Bottom, { 0, 500 }, CGRect::make(75, 56.25, 150, 225 - 56.25) },
             { TKCropGeometry::Left, { 500, 0 }, CGRect::make(225 - 46, 56.25, 46, 112.5) },
             { TKCropGeometry::Right, { 500, 0 }, CGRect::make(75, 56.25, 225, 112.5) },
             { 7, { 40, 40 }, o } }) {
        auto g = laid();
        g.dragMidLine(c.type, o, c.t);
        expectRect(g.area, c.want.origin.x, c.want.origin.y, c.want.size.width, c.want.size.height,
            "bar " + std::to_string(c.type));
    }
}

TEST(TKCropGeometry, CornerDragsReachThePicturesEdgesAndKeepTheOppositeCorner)
{
    // Past the picture's bottom-right corner: the area's edges land on the
    // picture's, the handle overhangs by the margin.
    auto g = laid();
    g.dragCorner(TKCropGeometry::BottomRight, { 400, 400 });
    expectRect(g.area, 75, 56.25, 225, 168.75, "bottom-right beyond");
    EXPECT_DOUBLE_EQ(g.corners[TKCropGeometry::BottomRight].origin.x + 20, 302);
    // With the corners kept inside, the area stops 2 short.
    auto inside = laid(true);
    inside.dragCorner(TKCropGeometry::BottomRight, { 400, 400 });
    EXPECT_DOUBLE_EQ(inside.area.origin.x + inside.area.size.width, 298);
    EXPECT_DOUBLE_EQ(inside.area.origin.y + inside.area.size.height, 223);
    // Top-left across the bottom-right: the least size, bottom-right kept.
    auto least = laid();
    least.dragCorner(TKCropGeometry::TopLeft, { 290, 220 });
    expectRect(least.area, 225 - 46, 168.75 - 46, 46, 46, "least");
    // A finger inside moves the corner to it.
    auto plain = laid();
    plain.dragCorner(TKCropGeometry::TopLeft, { 50, 40 });
    expectRect(plain.area, 42, 32, 183, 136.75, "the handle's centre goes to the finger");
    // A fixed ratio wins over the room.
    for (CGPoint p : { CGPoint { 400, 260 }, CGPoint { 230, 160 }, CGPoint { 100, 100 } }) {
        auto twice = laid(false, 2);
        twice.dragCorner(TKCropGeometry::BottomRight, p);
        EXPECT_NEAR(twice.area.size.width, 2 * twice.area.size.height, 1e-9) << p.x;
    }
}

TEST(TKCropGeometry, PinchingGrowsAboutTheCentreThenAlongTheNearerEdgeAndShrinksToASquare)
{
    auto g = laid();
    g.area = CGRect::make(50, 80, 50, 50); // centre (75, 105): the left quarter
    g.placeCornersAroundArea();
    g.pinch({ 50, 50 }, 2);
    expectRect(g.area, 25, 55, 100, 100, "about the centre");
    g.pinch({ 50, 50 }, 4);
    EXPECT_DOUBLE_EQ(g.area.origin.x, 0) << "pushed against the left edge";
    EXPECT_DOUBLE_EQ(g.area.size.width, 200);
    g.pinch({ 50, 50 }, 20);
    EXPECT_DOUBLE_EQ(g.area.size.width, 300) << "up to the full width less 2e";
    EXPECT_DOUBLE_EQ(g.area.size.height, 225);
    auto in = laid();
    in.pinch({ 150, 112.5 }, 0.1);
    expectRect(in.area, 150 - 25, 112.5 - 25, 50, 50, "a square of the least side at the same centre");
}

TEST(TKCropGeometry, TheOkAndCancelButtonsGoBelowInsideOrAboveTheArea)
{
    struct Case {
        const char* where;
        CGRect area;
        CGRect cancel;
    };
    // A 300 x 225 picture, 20-point handles, 30-point buttons.
    for (const auto& c : std::vector<Case> { { "room below the area", CGRect::make(50, 20, 100, 100), CGRect::make(122, 127, 30, 30) },
             { "a tall area: inside, by the handle", CGRect::make(50, 20, 100, 180), CGRect::make(102, 152, 30, 30) },
             { "no room below: above", CGRect::make(50, 60, 100, 140), CGRect::make(122, 23, 30, 30) } }) {
        TKCropGeometry g;
        g.imageSize = { 300, 225 };
        g.area = c.area;
        g.placeCornersAroundArea();
        expectRect(g.cancelButtonFrame(30), c.cancel.origin.x, c.cancel.origin.y, 30, 30, c.where);
        expectRect(g.okButtonFrame(30), c.cancel.origin.x - 35, c.cancel.origin.y, 30, 30, c.where);
    }
}
