// The stored location and its distances, against geodesic reference values
// (the WGS-84 ellipsoid): Vincenty's own test line and Karney's antipodal
// case, plus a short hop across a city.


#include "foundation/kv/JVSLKVOperator.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "uikit/permission/JVLocationItem.h"

using namespace alert_test;

namespace {

struct LocationTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        JVSLKVOperator::createKVInstance();
        JVLocationItem::clearLocationInfo();
    }
    void TearDown() override
    {
        JVLocationItem::clearLocationInfo();
        AlertTest::TearDown();
    }
};

JVLocationItem at(const char* lat, const char* lon) { return { lat, lon, "", "" }; }

} // namespace

TEST_F(LocationTest, DistancesFollowTheEllipsoid)
{
    struct Case {
        const char* name;
        JVLocationItem a, b;
        double metres;
        double tolerance;
    };
    const Case cases[] = {
        // Vincenty (1975): Flinders Peak to Buninyong, 54 972.271 m.
        { "Flinders Peak to Buninyong", at("-37.95103341666667", "144.42486788888889"),
            at("-37.65282113888889", "143.92649552777778"), 54972.271, 0.001 },
        // Karney (2013): a nearly antipodal pair, 19 989 832.827 610 m.
        { "nearly antipodal", at("-30", "0"), at("29.9", "179.8"), 19989832.82761, 0.001 },
        { "equal places", at("31.2304", "121.4737"), at("31.2304", "121.4737"), 0, 0 },
        { "one degree of longitude on the equator", at("0", "0"), at("0", "1"), 111319.49079327357, 0.001 },
        { "text that is not a number reads as 0", at("north", "0"), at("0", "1"), 111319.49079327357, 0.001 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.a.distanceFromLocation(c.b), c.metres, c.tolerance);
        EXPECT_NEAR(c.b.distanceFromLocation(c.a), c.metres, c.tolerance) << "the same both ways";
    }
}

TEST_F(LocationTest, TheStoredLocationRoundTripsAndClears)
{
    EXPECT_FALSE(JVLocationItem::getLocationInfo().has_value());
    ASSERT_TRUE(JVLocationItem::setLocationInfo(
        Value::dict({ { "latitude", "31.2304" }, { "longitude", "121.4737" }, { "city", "Shanghai" }, { "zipCode", "200000" } })));
    auto stored = JVLocationItem::getLocationInfo();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->latitude, "31.2304");
    EXPECT_EQ(stored->longitude, "121.4737");
    EXPECT_EQ(stored->city, "Shanghai");
    EXPECT_EQ(stored->zipCode, "200000");
    JVLocationItem::clearLocationInfo();
    EXPECT_FALSE(JVLocationItem::getLocationInfo().has_value());
}
