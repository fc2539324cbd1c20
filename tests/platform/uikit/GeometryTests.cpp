/*
 * Checks the plain values under the views: rectangles, affine transforms and colours. Each test
 * works out its expected numbers by hand and needs neither window nor clock. Results that pass
 * through sines or an inverse are compared with a tolerance, the others mostly exactly.
 */
#include <gtest/gtest.h>

#include "tests/platform/uikit/GeometryPrinters.h"

#include <cmath>

#include "platform/uikit/geometry/CGAffineTransform.h"
#include "platform/uikit/graphics/UIColor.h"

TEST(CGRect, EdgesIntersectionsAndInsetsOfStandardisedRects)
{
    CGRect flipped = CGRectMake(50, 40, -30, -20); // the same as (20, 20, 30, 20)
    EXPECT_EQ(flipped.standardized(), CGRectMake(20, 20, 30, 20));
    EXPECT_DOUBLE_EQ(flipped.minX(), 20);
    EXPECT_DOUBLE_EQ(flipped.maxY(), 40);
    EXPECT_TRUE(flipped.contains(CGPoint { 20, 20 }));
    EXPECT_FALSE(flipped.contains(CGPoint { 50, 30 })) << "max edges are outside";

    CGRect a = CGRectMake(0, 0, 100, 50), b = CGRectMake(80, 40, 40, 40);
    // The overlap runs from x 80 to 100 and from y 40 to 50, hence 20 by 10.
    EXPECT_EQ(a.intersection(b), CGRectMake(80, 40, 20, 10));
    EXPECT_TRUE(a.intersects(b));
    EXPECT_FALSE(a.intersects(CGRectMake(100, 0, 10, 10))) << "touching edges do not meet";
    EXPECT_EQ(a.intersection(CGRectMake(200, 200, 1, 1)), CGRect::zero());
    EXPECT_EQ(a.unionWith(b), CGRectMake(0, 0, 120, 80));
    // The insets go top, left, bottom, right: the width is 100 - 10 - 20 = 70 and the height 50 -
    // 5 - 15 = 30.
    EXPECT_EQ(a.inset(UIEdgeInsetsMake(5, 10, 15, 20)), CGRectMake(10, 5, 70, 30));
    // The edges round outwards, not the size: y runs from 0.6 to 10.6 and becomes 0 to 11, though
    // the height was a whole 10.
    EXPECT_EQ(CGRectMake(0.4, 0.6, 10.2, 10).integral(), CGRectMake(0, 0, 11, 11));
}

TEST(CGAffineTransform, ComposesLeftToRightAndInverts)
{
    // (1, 1) doubles to (2, 2) and then moves to (12, 2); moving first would give (22, 2).
    auto t = CGAffineTransform::makeTranslation(10, 0).scaled(2, 2); // scale first, then move
    EXPECT_EQ(t.apply(CGPoint { 1, 1 }), (CGPoint { 12, 2 }));
    auto r = CGAffineTransform::makeRotation(M_PI / 2);
    CGPoint p = r.apply(CGPoint { 1, 0 });
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    auto back = t.inverted().apply(t.apply(CGPoint { 3, -7 }));
    EXPECT_NEAR(back.x, 3, 1e-12);
    EXPECT_NEAR(back.y, -7, 1e-12);
    // A zero scale folds all x values into one, so there is no way back.
    EXPECT_FALSE(CGAffineTransform::makeScale(0, 1).isInvertible());
    // The bounding box of a rotated square grows.
    CGRect box = CGAffineTransform::makeRotation(M_PI / 4).apply(CGRectMake(-1, -1, 2, 2));
    // The corners lie sqrt(2) from the origin and land on the axes after an eighth of a turn.
    EXPECT_NEAR(box.size.width, 2 * std::sqrt(2.0), 1e-12);
}

TEST(UIColor, HexAndComponents)
{
    // Six digits get full alpha, eight carry alpha in front, and three are doubled digit by digit.
    // The zero in the invalid rows is not compared, because no colour comes back for them.
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t argb;
    } cases[] = {
        { "#2374CC", true, 0xFF2374CC },
        { "2374cc", true, 0xFF2374CC },
        { "#80FF0000", true, 0x80FF0000 },
        { "#abc", true, 0xFFAABBCC },
        { "#12345", false, 0 },
        { "#GG0000", false, 0 },
        { "", false, 0 },
    };
    for (const auto& c : cases) {
        auto color = UIColor::colorWithHexString(c.text);
        ASSERT_EQ(color != nullptr, c.valid) << c.text;
        if (color) {
            EXPECT_EQ(color->argb(), c.argb) << c.text;
        }
    }
    // Components outside 0 to 1 are clamped to the nearer end.
    auto clamped = UIColor::colorWithRed(2, -1, 0.5, 1);
    EXPECT_EQ(clamped->red(), 1);
    EXPECT_EQ(clamped->green(), 0);
    EXPECT_EQ(UIColor::colorWithHex(0x2374CC)->description(), "#FF2374CC");
    EXPECT_TRUE(UIColorEqual(UIColor::whiteColor(), UIColor::colorWithWhite(1)));
    // The comparison accepts null on either side: one null is unequal to a colour, two nulls are
    // equal.
    EXPECT_FALSE(UIColorEqual(UIColor::whiteColor(), nullptr));
    EXPECT_TRUE(UIColorEqual(nullptr, nullptr));
    auto mid = UIColor::blackColor()->interpolatedTo(*UIColor::whiteColor(), 0.5);
    EXPECT_DOUBLE_EQ(mid->red(), 0.5);
}
