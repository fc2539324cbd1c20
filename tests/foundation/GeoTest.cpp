#include <gtest/gtest.h>

#include <cmath>

#include "foundation/geo/JVChineseTerritory.h"
#include "foundation/geo/JVCoordinateTransform.h"

namespace {

struct SamplePoint {
    const char* name;
    JVLocationCoordinate2D wgs84;
    JVLocationCoordinate2D gcj02;
};

constexpr double kSixDecimals = 5e-7;

TEST(GeoTest, WGS84ToGCJ02AtSamplePoints)
{
    const SamplePoint points[] = {
        { "Beijing", { 39.9042, 116.4074 }, { 39.905603, 116.413642 } },
        { "Shanghai", { 31.2304, 121.4737 }, { 31.228458, 121.478223 } },
        // Outside mainland China nothing moves.
        { "Taipei (excluded rectangle 1)", { 25.0330, 121.5654 }, { 25.0330, 121.5654 } },
        { "Vladivostok (region 2, excluded 6)", { 43.1155, 131.8855 }, { 43.1155, 131.8855 } },
        { "Seoul (no region)", { 37.5665, 126.9780 }, { 37.5665, 126.9780 } },
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        const auto g = JV_CoordinateWGS84ToGCJ02(p.wgs84);
        EXPECT_NEAR(g.latitude, p.gcj02.latitude, kSixDecimals);
        EXPECT_NEAR(g.longitude, p.gcj02.longitude, kSixDecimals);
    }
}

TEST(GeoTest, GCJ02ToWGS84UndoesTheForwardOffset)
{
    // Known pairs (the forward offsets of the sample points above) and
    // points across the mainland, where the offset reaches several hundred
    // metres: the inverse must give back the WGS-84 point, not stop one
    // step short (which errs by metres).
    const SamplePoint points[] = {
        { "Beijing", { 39.9042, 116.4074 }, { 39.905603, 116.413642 } },
        { "Shanghai", { 31.2304, 121.4737 }, { 31.228458, 121.478223 } },
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        const auto back = JV_CoordinateGCJ02ToWGS84(p.gcj02);
        // The pairs are rounded to six decimals.
        EXPECT_NEAR(back.latitude, p.wgs84.latitude, 2e-6);
        EXPECT_NEAR(back.longitude, p.wgs84.longitude, 2e-6);
    }
    const JVLocationCoordinate2D across[] = { { 39.9042, 116.4074 }, { 23.1291, 113.2644 }, { 29.6520, 91.1721 },
        { 43.8256, 87.6168 }, { 45.8038, 126.5350 }, { 18.2528, 109.5119 }, { 30.5728, 104.0668 } };
    for (const auto& wgs : across) {
        SCOPED_TRACE(testing::Message() << wgs.latitude << ", " << wgs.longitude);
        const auto there = JV_CoordinateWGS84ToGCJ02(wgs);
        ASSERT_GT(std::hypot(there.latitude - wgs.latitude, there.longitude - wgs.longitude), 1e-4);
        const auto back = JV_CoordinateGCJ02ToWGS84(there);
        EXPECT_NEAR(back.latitude, wgs.latitude, 1e-8);
        EXPECT_NEAR(back.longitude, wgs.longitude, 1e-8);
        // The old one-step form misses by more than that.
        const auto once = JV_CoordinateWGS84ToGCJ02(there);
        const double oneStepLat = 2 * there.latitude - once.latitude;
        EXPECT_GT(std::fabs(oneStepLat - wgs.latitude) + std::fabs(2 * there.longitude - once.longitude - wgs.longitude), 1e-7);
    }

    const JVLocationCoordinate2D seoul { 37.5665, 126.9780 };
    EXPECT_EQ(JV_CoordinateGCJ02ToWGS84(seoul), seoul);
}

TEST(GeoTest, ChinaTestFollowsRegionAndExcludedRectangles)
{
    struct Case {
        double latitude, longitude;
        bool inChina;
    };
    const Case cases[] = {
        { 39.9042, 116.4074, true },   // Beijing
        { 25.0330, 121.5654, false },  // Taipei
        { 43.1155, 131.8855, false },  // Vladivostok
        { 37.5665, 126.9780, false },  // Seoul
        { 0, 0, false },
        { 49.2204, 79.4462, true },    // a corner of region 1 counts as inside
        { 42.8899, 96.33, true },      // and so does the opposite corner
        { 25.398623, 120.5, false },   // on the edge of an excluded rectangle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latitude << ", " << c.longitude);
        EXPECT_EQ(JVChineseTerritory::shareInstance().isInChina({ c.latitude, c.longitude }), c.inChina);
        EXPECT_EQ(jv_outOfChina(c.latitude, c.longitude), !c.inChina);
    }
}

TEST(GeoTest, RectangleCornersInEitherOrderMakeTheSameBox)
{
    const auto a = JVLocationRectangleMake(49.2204, 79.4462, 42.8899, 96.33);
    const auto b = JVLocationRectangleMake(42.8899, 96.33, 49.2204, 79.4462);
    const auto c = JVLocationRectangleMake(42.8899, 79.4462, 49.2204, 96.33);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_DOUBLE_EQ(a.west(), 79.4462);
    EXPECT_DOUBLE_EQ(a.east(), 96.33);
    EXPECT_DOUBLE_EQ(a.north(), 49.2204);
    EXPECT_DOUBLE_EQ(a.south(), 42.8899);

    EXPECT_TRUE(a.containLocation({ 42.8899, 80 }));  // south edge
    EXPECT_TRUE(a.containLocation({ 45, 96.33 }));    // east edge
    EXPECT_FALSE(a.containLocation({ 45, 96.3301 }));
    EXPECT_FALSE(a.containLocation({ 49.2205, 80 }));
}

TEST(GeoTest, TerritoryWithoutRectangles)
{
    const auto box = JVLocationRectangleMake(10, 10, 20, 20);
    const JVLocationCoordinate2D inside { 15, 15 };
    EXPECT_FALSE(JVChineseTerritory({}, {}).isInChina(inside));
    EXPECT_FALSE(JVChineseTerritory({}, { box }).isInChina(inside));
    EXPECT_TRUE(JVChineseTerritory({ box }, {}).isInChina(inside));
    EXPECT_FALSE(JVChineseTerritory({ box }, { box }).isInChina(inside));
}

TEST(GeoTest, RawOffsetsAtTheOrigin)
{
    // At x = y = 0 every sine and the root vanish.
    EXPECT_DOUBLE_EQ(jv_transformLat(0, 0), -100.0);
    EXPECT_DOUBLE_EQ(jv_transformLon(0, 0), 300.0);
    // The root takes |x|, so negative x is defined.
    EXPECT_TRUE(std::isfinite(jv_transformLat(-30, -10)));
    EXPECT_TRUE(std::isfinite(jv_transformLon(-30, -10)));
}

TEST(GeoTest, NonFiniteInputIsLeftAlone)
{
    const JVLocationCoordinate2D nan { std::nan(""), std::nan("") };
    const auto g = JV_CoordinateWGS84ToGCJ02(nan);
    EXPECT_TRUE(std::isnan(g.latitude));
    EXPECT_TRUE(std::isnan(g.longitude));
}

} // namespace
