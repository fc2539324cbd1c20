// camsim's classic settings points: what each keeps and what it refuses
// (reporting the old value again), starting values from the profile, and
// motion tracking left to the motor of a PTZ camera.

#include <gtest/gtest.h>

#include "tools/camsim/CamSimClassicPoints.h"

TEST(CamSimClassicPoints, EachPointKeepsOnlyValuesInItsRange)
{
    struct Case {
        const char* dp;
        Value value;
        Value reported;
    };
    const std::vector<Case> cases {
        { "152", Value("3"), Value("3") }, { "152", Value("4"), Value("1") }, { "152", Value(3), Value("1") },
        { "108", Value("2"), Value("2") }, { "108", Value("3"), Value("0") },
        { "147", Value(10), Value(10) }, { "147", Value(50), Value(50) }, { "147", Value(9), Value(20) },
        { "147", Value(51), Value(20) }, { "147", Value(20.5), Value(20) }, { "147", Value("30"), Value(20) },
        { "157", Value(1), Value(1) }, { "157", Value(0), Value(50) }, { "157", Value(101), Value(50) },
        { "156", Value("4"), Value("4") }, { "156", Value("5"), Value("1") },
        { "155", Value("1"), Value("1") }, { "155", Value(true), Value("0") },
        { "165", Value("2"), Value("2") }, { "165", Value("0"), Value(0) },
        { "166", Value(30), Value(30) }, { "166", Value(31), Value(5) },
        { "162", Value(true), Value(true) }, { "101", Value("yes"), Value(true) },
        // The power source is the camera's to say.
        { "146", Value("1"), Value("0") },
    };
    for (const auto& c : cases) {
        CamSimClassicPoints points(Value(), false);
        auto answer = points.answer(c.dp, c.value);
        ASSERT_TRUE(answer) << c.dp;
        EXPECT_EQ(*answer, c.reported) << c.dp << " " << c.value.toJSON();
        EXPECT_EQ(points.describe()[c.dp], c.reported) << "kept as reported";
    }
}

TEST(CamSimClassicPoints, StartValuesComeFromTheProfileAndTrackingFromTheMotor)
{
    CamSimClassicPoints points(Value::dict({ { "155", "1" }, { "157", 40 }, { "999", true } }), false);
    EXPECT_EQ(points.initialPoints()["155"], Value("1"));
    EXPECT_EQ(points.initialPoints()["157"], Value(40));
    EXPECT_FALSE(points.initialPoints().contains("999")) << "only its own points";
    EXPECT_FALSE(points.answer("134", Value(true))) << "detection is not its point";
    CamSimClassicPoints ptz(Value(), true);
    EXPECT_FALSE(ptz.answer("161", Value(true))) << "a motor keeps tracking";
    EXPECT_TRUE(CamSimClassicPoints(Value(), false).answer("161", Value(true)));
}

// A mains camera names the few it has: no battery lock, chime or ring unit.
TEST(CamSimClassicPoints, AListNamesTheOnlyPointsTheCameraHas)
{
    CamSimClassicPoints points(Value::array({ "101", "103", "108", "999" }), false);
    EXPECT_EQ(points.initialPoints(), Value::dict({ { "101", true }, { "103", false }, { "108", "0" } }));
    EXPECT_EQ(points.answer("108", Value("2")), Value("2"));
    EXPECT_FALSE(points.answer("153", Value(false))) << "no battery lock";
    EXPECT_FALSE(points.answer("165", Value("1"))) << "no chime";
}

// The newer pages' points (work mode, video layout, display, siren) are
// the door bell's, which names them; a camera that names none has none.
TEST(CamSimClassicPoints, TheNewerPagesPointsComeOnlyWhenListedAndKeepTheirRanges)
{
    EXPECT_FALSE(CamSimClassicPoints(Value(), false).answer("192", Value(40))) << "the battery bell has no display";
    struct Case {
        const char* dp;
        Value value;
        Value reported;
    };
    const std::vector<Case> cases {
        { "189", Value("0"), Value("0") }, { "189", Value("2"), Value("1") }, { "189", Value(0), Value("1") },
        { "196", Value("2"), Value("2") }, { "196", Value("3"), Value("0") },
        { "192", Value(0), Value(0) }, { "192", Value(101), Value(50) }, { "193", Value(100), Value(100) },
        { "193", Value(-1), Value(60) }, { "194", Value(600), Value(600) }, { "194", Value(9), Value(30) },
        { "194", Value(12.5), Value(30) }, { "195", Value(1), Value(1) }, { "195", Value(0), Value(80) },
    };
    for (const auto& c : cases) {
        CamSimClassicPoints points(Value::array({ "189", "192", "193", "194", "195", "196", "165" }), false);
        EXPECT_EQ(points.initialPoints().count(), 7u);
        auto answer = points.answer(c.dp, c.value);
        ASSERT_TRUE(answer) << c.dp;
        EXPECT_EQ(*answer, c.reported) << c.dp << " " << c.value.toJSON();
    }
}

// A list with starting values: only its points, each starting as given
// (a value for a point outside the list is not taken).
TEST(CamSimClassicPoints, AListWithStartingValuesStartsThere)
{
    CamSimClassicPoints points(Value::dict({ { "only", Value::array({ "165", "192", "152" }) },
                                   { "start", Value::dict({ { "165", "2" }, { "192", 70 }, { "153", false } }) } }),
        false);
    EXPECT_EQ(points.initialPoints(), Value::dict({ { "165", "2" }, { "192", 70 }, { "152", "1" } }));
    EXPECT_FALSE(points.answer("153", Value(true))) << "no battery lock";
}

// The picture follows the flip point as kept: a refused value leaves it.
TEST(CamSimClassicPoints, TheFlipPointTurnsThePictureAsKept)
{
    CamSimClassicPoints points(Value(), false);
    EXPECT_FALSE(points.flipped());
    points.answer("103", Value(true));
    EXPECT_TRUE(points.flipped());
    points.answer("103", Value("off"));
    EXPECT_TRUE(points.flipped()) << "a refused value changes nothing";
    points.answer("103", Value(false));
    EXPECT_FALSE(points.flipped());
    CamSimClassicPoints without(Value::array({ "101" }), false);
    without.answer("103", Value(true));
    EXPECT_FALSE(without.flipped()) << "a camera without the point never turns";
}

// The lamp is a point only a list names; it lights the picture as kept.
TEST(CamSimClassicPoints, TheLampIsKeptWhereAListNamesItAndLightsAsKept)
{
    CamSimClassicPoints all(Value(), false);
    EXPECT_FALSE(all.answer("138", Value(true))) << "a camera whose list does not name it has no lamp";
    EXPECT_FALSE(all.lit());
    CamSimClassicPoints lamp(Value::array({ "138" }), false);
    EXPECT_EQ(lamp.initialPoints(), Value::dict({ { "138", false } }));
    EXPECT_EQ(lamp.answer("138", Value(true)), Value(true));
    EXPECT_TRUE(lamp.lit());
    EXPECT_EQ(lamp.answer("138", Value("on")), Value(true)) << "a refused value reports the kept one";
    EXPECT_EQ(lamp.answer("138", Value(false)), Value(false));
    EXPECT_FALSE(lamp.lit());
}
