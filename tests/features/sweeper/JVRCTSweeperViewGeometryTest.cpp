/*
 * Checks the sweeper's geometry helpers on small cases worked out by hand: placing a label clear
 * of the shapes over its area, finding the corners of a turned view, building rounded rectangles
 * and picking subviews by class. The tests share no state and build their own input. Computed
 * points are compared within a small tolerance, since trigonometry and division may leave rounding
 * errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "features/sweeper/util/JVRCTSweeperDrawing.h"
#include "features/sweeper/util/JVRCTSweeperUtil.h"
#include "features/sweeper/util/JVRCTSweeperViewGeometry.h"
#include "platform/uikit/controls/UILabel.h"

namespace {

void expectNear(CGPoint got, CGPoint want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
}

TEST(SweeperViewGeometry, ALabelLeavesTheShapesOverItsAreasMiddle)
{
    const CGRect room { 0, 0, 200, 100 };
    const CGSize label { 60, 20 };
    // The 60 × 20 label can have its middle at x 30 to 170 and y 10 to 90. The band covers y 20 to
    // 60, so just below it is 60 + 10 = 70, nearer to 50 than the 10 above it. The block leaves 20
    // and 80 equally near, and the upper one wins. In the last case the label sits on the bottom
    // edge, y 80 to 100, with 5 of its 20 points hidden.
    struct Case {
        const char* what;
        std::vector<CGRect> covers;
        CGPoint want;
    } cases[] = {
        { "nothing over it: the middle", {}, { 100, 50 } },
        { "a cover away from the middle: the middle", { { 0, 0, 30, 30 } }, { 100, 50 } },
        // The nearest clear place: just under the cover, the middle across.
        { "a band over the middle's top", { { 0, 20, 200, 40 } }, { 100, 70 } },
        { "a block over the middle", { { 80, 30, 40, 40 } }, { 100, 20 } },
        { "a cover on the left half: right of it", { { 0, 0, 110, 100 } }, { 140, 50 } },
        // Nowhere clear: where the least of it is hidden.
        { "covered all over but a corner strip", { { 0, 0, 200, 85 } }, { 100, 90 } },
    };
    for (const auto& c : cases) {
        CGPoint got = jvrct_clearLabelCenter(room, label, c.covers);
        EXPECT_NEAR(got.x, c.want.x, 1e-9) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-9) << c.what;
        CGRect at { { got.x - label.width / 2, got.y - label.height / 2 }, label };
        // contains leaves out a rectangle's right and bottom edges, so those sides are compared
        // with <= to let a label touch them.
        EXPECT_TRUE(room.contains(CGPoint { at.minX(), at.minY() }) && at.maxX() <= room.maxX() && at.maxY() <= room.maxY())
            << c.what << ": inside the room";
    }
    // A label wider than its area keeps the middle across, still moved down.
    CGPoint narrow = jvrct_clearLabelCenter({ 0, 0, 40, 100 }, label, { { 0, 30, 40, 30 } });
    EXPECT_NEAR(narrow.x, 20, 1e-9);
    EXPECT_GE(narrow.y - label.height / 2, 60.0 - 1e-9);
}

TEST(SweeperViewGeometry, ATurnedViewsCornersAndUntransformedFrame)
{
    UIView view(CGRect { 100, 50, 40, 20 });
    view.setTransform(CGAffineTransform::makeRotation(std::numbers::pi / 2));
    CGRect frame = jvrct_frame(view);
    EXPECT_EQ(frame, (CGRect { 100, 50, 40, 20 })) << "as if untransformed";
    EXPECT_EQ(jvrct_centerFromBounds(view), (CGPoint { 20, 10 }));
    // A quarter turn clockwise about the centre (120, 60).
    expectNear(jvrct_topLeftVertex(view), { 130, 40 }, "top-left");
    // The corner offsets (x, y) from the centre become (-y, x): top right, (20, -10), turns into
    // (10, 20), which gives (130, 80).
    expectNear(jvrct_topRightVertex(view), { 130, 80 }, "top-right");
    expectNear(jvrct_bottomRightVertex(view), { 110, 80 }, "bottom-right");
    expectNear(jvrct_bottomLeftVertex(view), { 110, 40 }, "bottom-left");
    // A new anchor leaves every corner where it was.
    jvrct_setAnchorPoint(view, { 0, 0 });
    EXPECT_EQ(view.layer()->anchorPoint(), (CGPoint { 0, 0 }));
    // frame is the upright box round the turned view, so 40 × 20 reads as 20 × 40. Moving the
    // anchor alone would shift the view, so the helper has to correct the position as well.
    CGRect turned = view.frame();
    EXPECT_NEAR(turned.origin.x, 110, 1e-9);
    EXPECT_NEAR(turned.origin.y, 40, 1e-9);
    EXPECT_NEAR(turned.size.width, 20, 1e-9);
    EXPECT_NEAR(turned.size.height, 40, 1e-9);
    EXPECT_NEAR(jvrct_CGPointGetRadians({ 0, 0 }, { 0, 5 }), std::numbers::pi / 2, 1e-12);
}

TEST(SweeperViewGeometry, RoundedRectanglesFitTheirRadiiToTheEdges)
{
    // Radii run top left, top right, bottom left, bottom right. Equal radii keep the rectangle's
    // origin, but mixed ones draw from (0, 0): for the rectangle at (50, 50) the point (20, 20) is
    // inside and its own middle (70, 70) outside. With radius 10 at (10, 10) the arc's centre is
    // (20, 20), and (11, 11) is about 12.7 away, so outside.
    struct Case {
        const char* what;
        CGRect rect;
        JVRCTCornerRadii radii;
        CGPoint inside, outside;
    };
    const Case cases[] = {
        // Top radii 30 + 30 on a 40-wide top shrink to 20 each: (3, 3) lies
        // outside the top-left arc, (3, 97) inside the square bottom corner.
        { "too wide for the top", { 0, 0, 40, 100 }, { 30, 30, 0, 0 }, { 3, 97 }, { 3, 3 } },
        { "one corner", { 0, 0, 100, 100 }, { 0, 0, 0, 40 }, { 3, 3 }, { 97, 97 } },
        { "no radius keeps the origin", { 10, 10, 20, 20 }, { 0, 0, 0, 0 }, { 11, 11 }, { 5, 5 } },
        { "one radius for all", { 10, 10, 40, 40 }, { 10, 10, 10, 10 }, { 30, 30 }, { 11, 11 } },
        { "four radii ignore the origin", { 50, 50, 40, 40 }, { 5, 0, 0, 10 }, { 20, 20 }, { 70, 70 } },
    };
    for (const auto& c : cases) {
        auto path = jvrct_pointPathWithRect(c.rect, c.radii);
        EXPECT_TRUE(path->containsPoint(c.inside)) << c.what;
        EXPECT_FALSE(path->containsPoint(c.outside)) << c.what;
    }
    CGRect bounds = jvrct_roundRectPathWithWidth_height_topLeftRadius_topRightRadius_bottomLeftRadius_bottomRightRadius(40, 100, 30, 30, 0, 0)->bounds();
    EXPECT_NEAR(bounds.size.width, 40, 1e-9);
    EXPECT_NEAR(bounds.size.height, 100, 1e-9);
}

TEST(SweeperViewGeometry, SubviewsOfAKindInTheirOrder)
{
    UIView parent;
    auto first = std::make_shared<UILabel>(), second = std::make_shared<UILabel>();
    parent.addSubview(first);
    parent.addSubview(std::make_shared<UIView>());
    parent.addSubview(second);
    auto labels = JVRCTSweeperUtil::getSubviewsFromView_withClass<UILabel>(parent);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0], first);
    EXPECT_EQ(labels[1], second);
    // A subclass counts as its base class, so asking for UIView returns the labels too: 2 + 1 = 3.
    EXPECT_EQ(JVRCTSweeperUtil::getSubviewsFromView_withClass<UIView>(parent).size(), 3u);
}

} // namespace
