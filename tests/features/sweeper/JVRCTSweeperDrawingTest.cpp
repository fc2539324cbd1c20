/*
 * Checks the free helpers for colours, points, geometry and dictionary merging, mostly by running
 * tables of inputs against expected results. The tests share no state, so each can run alone and a
 * new case is usually just a new row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"

namespace {

TEST(SweeperColorText, ReadsEveryFormAndRefusesOthers)
{
    // Channels run from 0 to 1. Short forms double each digit, so the alpha 8 in "#8F00" becomes
    // 0x88, or 136. With four or eight digits the alpha comes first; with three or six the colour
    // is opaque. Other lengths are refused, while unreadable digits in a good length read as 0.
    struct Case {
        const char* text;
        bool ok;
        double r, g, b, a;
    } cases[] = {
        { "#F00", true, 1, 0, 0, 1 },
        { "  f00\n", true, 1, 0, 0, 1 },
        { "0xf00", true, 1, 0, 0, 1 },
        { "#FFF", true, 1, 1, 1, 1 },
        { "#8F00", true, 1, 0, 0, 136 / 255.0 },
        { "#80FF0000", true, 1, 0, 0, 128 / 255.0 },
        { "#00FFFFFF", true, 1, 1, 1, 0 },
        { "#123456", true, 0x34 / 255.0, 0x56 / 255.0, 0x12 / 255.0, 1 },
        { "#GG0000", true, 0, 0, 0, 1 },
        { "#12345", false, 0, 0, 0, 0 },
        { "#1234567", false, 0, 0, 0, 0 },
        { "", false, 0, 0, 0, 0 },
        { "#", false, 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        auto color = JVRCTColorWithHex(Value(c.text));
        ASSERT_EQ(bool(color), c.ok) << c.text;
        // A refused text gives no colour, so there is nothing to read channels from.
        if (!c.ok)
            continue;
        EXPECT_NEAR(color->alpha(), c.a, 1e-6) << c.text;
        if (std::string_view(c.text) == "#123456") {
            // RR GG BB in that order.
            EXPECT_NEAR(color->red(), 0x12 / 255.0, 1e-6);
            EXPECT_NEAR(color->green(), 0x34 / 255.0, 1e-6);
            EXPECT_NEAR(color->blue(), 0x56 / 255.0, 1e-6);
            continue;
        }
        EXPECT_NEAR(color->red(), c.r, 1e-6) << c.text;
        EXPECT_NEAR(color->green(), c.g, 1e-6) << c.text;
        EXPECT_NEAR(color->blue(), c.b, 1e-6) << c.text;
    }
    // A number is refused, as only text is read.
    EXPECT_FALSE(JVRCTColorWithHex(Value(12)));
    // True for an alpha above 0, even 1 of 255. A text that gives no colour, such as the seven
    // letters of "crimson", counts as having none.
    EXPECT_TRUE(JVRCTColorHasAlpha(Value("#01000000")));
    EXPECT_FALSE(JVRCTColorHasAlpha(Value("#00FF0000")));
    EXPECT_FALSE(JVRCTColorHasAlpha(Value("crimson")));
    // Three letters are three digits; the unreadable R scans as 0.
    EXPECT_TRUE(JVRCTColorHasAlpha(Value("red")));
}

TEST(SweeperPoints, BadNumbersReadZeroAndAreFlagged)
{
    double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // True means the point is bad, with a coordinate that is NaN or infinite; a finite point gives
    // false.
    EXPECT_TRUE(JVRCTValidPoint(nan, 0));
    EXPECT_TRUE(JVRCTValidPoint(0, inf));
    EXPECT_FALSE(JVRCTValidPoint(1, 2));
    // Each coordinate is read by itself: a missing or bad one becomes 0 and the other is kept.
    // Numbers in text are read too, and a value that is no dictionary gives the origin.
    struct Case {
        Value dict;
        CGPoint expected;
    } cases[] = {
        { Value::dict({ { "x", "12.5" } }), { 12.5, 0 } },
        { Value::dict({ { "x", 3 }, { "y", -4.25 } }), { 3, -4.25 } },
        { Value::dict({ { "x", inf }, { "y", nan } }), { 0, 0 } },
        // Read as single precision: too large a double is infinite there.
        { Value::dict({ { "x", 1e300 }, { "y", 7 } }), { 0, 7 } },
        { Value("x"), { 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTConvertPointFromDic(c.dict), c.expected) << c.dict.toJSON();
    EXPECT_TRUE(JVRCTObjectFromJSONString(Value("[1,2]")).isArray());
    EXPECT_TRUE(JVRCTObjectFromJSONString(Value("[1,")).isNil());
    EXPECT_TRUE(JVRCTObjectFromJSONString(Value(5)).isNil());
}

TEST(SweeperGeometry, ZoomRectsAnglesAndFrames)
{
    // The rect is centred on the given point. At scale 2, 300 by 600 halves to 150 by 300, with
    // its corner at 150 - 75 and 300 - 150. At 0.25 the size only doubles, as it would at 0.5.
    EXPECT_EQ(JVRCTZoomRectWithSize(200, 100, 0.25, 50, 50), (CGRect { -150, -50, 400, 200 }));
    EXPECT_EQ(JVRCTZoomRectWithSize(300, 600, 2, 150, 300), (CGRect { 75, 150, 150, 300 }));
    EXPECT_DOUBLE_EQ(jvrct_CGPointGetAngle({ 0, 0 }, { 0, 5 }), M_PI / 2);
    EXPECT_DOUBLE_EQ(jvrct_CGPointGetDistance({ 1, 1 }, { 4, 5 }), 5);
    EXPECT_DOUBLE_EQ(jvrct_DegreesToRadians(90), M_PI / 2);
    auto rotated = CGAffineTransform::makeScale(2, 2).rotated(M_PI / 6);
    // Angle and scale are each recovered from the combined matrix, without the other disturbing
    // them.
    EXPECT_NEAR(jvrct_CGAffineTransformGetAngle(rotated), M_PI / 6, 1e-9);
    EXPECT_NEAR(jvrct_CGAffineTransformGetScale(rotated).width, 2, 1e-9);

    auto points = [](std::initializer_list<CGPoint> list) {
        Value v = Value::array();
        for (CGPoint p : list)
            v.append(JVRCTPointDictionary(p));
        return v;
    };
    // The frame spans the least and greatest coordinates: x from -3 to 5 and y from -1 to 8 give 8
    // by 9. No points give an empty frame at (-1, -1).
    struct Case {
        Value points;
        CGRect frame;
    } cases[] = {
        // -1 is a coordinate like any other.
        { points({ { -1, 5 }, { 3, 2 } }), { -1, 2, 4, 3 } },
        { points({ { 2, 2 }, { -3, 8 }, { 5, -1 } }), { -3, -1, 8, 9 } },
        { points({}), { -1, -1, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVRCTSweeperUtil::convertFrameFromPoints_pointScaleUsingFunction(c.points), c.frame) << c.points.toJSON();
    auto doubled = [](CGPoint p) { return CGPoint { p.x * 2, p.y * 2 }; };
    // The function is applied before measuring: the points become (2, 2) and (4, 6).
    EXPECT_EQ(JVRCTSweeperUtil::convertFrameFromPoints_pointScaleUsingFunction(points({ { 1, 1 }, { 2, 3 } }), doubled), (CGRect { 2, 2, 2, 4 }));
    // Width is the distance from the first corner to the second, here 5 by the 3-4-5 triangle, and
    // height from the first to the fourth, here 6. Measuring sides keeps the size right for a
    // turned box.
    EXPECT_EQ(JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(points({ { 0, 0 }, { 3, 4 }, { 3, 10 }, { 0, 6 } })), (CGSize { 5, 6 }));
    EXPECT_EQ(JVRCTSweeperUtil::convertSizeFromPoints_pointScaleUsingFunction(points({ { 1, 1 } })), (CGSize { std::sqrt(2.0), std::sqrt(2.0) }))
        << "missing corners are the origin";
}

TEST(SweeperDeepMerge, NestedRecordsMergeAndTheIgnoredKeyStays)
{
    Value target = Value::dict({ { "a", Value::dict({ { "y", 0 } }) }, { "c", 3 } });
    Value source = Value::dict({ { "a", Value::dict({ { "x", 1 } }) }, { "b", 2 } });
    Value merged = target;
    mergingWithDictionary(merged, source);
    EXPECT_EQ(merged.toJSON(), R"({"a":{"x":1,"y":0},"b":2,"c":3})");
    // Copied from target after the first merge, so the missing x also shows that merging into a
    // copy left target's nested dictionary alone.
    Value kept = target;
    mergingWithDictionary_ignoredDictKey(kept, source, "a");
    EXPECT_EQ(kept.toJSON(), R"({"a":{"y":0},"b":2,"c":3})");
    // A value that is no dictionary is replaced whole.
    Value flat = Value::dict({ { "a", 1 } });
    // Here "a" holds the number 1 and gives way to the source's dictionary.
    mergingWithDictionary(flat, source);
    EXPECT_EQ(flat.toJSON(), R"({"a":{"x":1},"b":2})");
}

} // namespace
