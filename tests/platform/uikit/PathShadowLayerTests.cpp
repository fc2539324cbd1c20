// A layer's shadow cast by a path of its own: where it falls, how it fades,
// that it follows what shapes it, and that nothing falls without a path.
#include <gtest/gtest.h>

#include <functional>

#include "platform/uikit/layer/CAPathShadowLayer.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/view/UIView.h"
#include "tests/support/ReferenceImage.h"

namespace {

// A white 120 x 80 view with a shadow layer at (20, 20) whose path is the
// triangle (0, 0) - (80, 0) - (40, 40), left open.
struct ShadowScene {
    std::shared_ptr<UIView> root;
    std::shared_ptr<CAPathShadowLayer> layer;
};

// The defaults give black at half strength over white, so full shadow reads about 255 × 0.5, or
// 128, in the red channel.
ShadowScene triangleScene(double radius = 8, double opacity = 0.5)
{
    ShadowScene s;
    s.root = std::make_shared<UIView>(CGRect::make(0, 0, 120, 80));
    s.root->setBackgroundColor(UIColor::whiteColor());
    s.layer = CAPathShadowLayer::layer();
    // The frame has no size. It just places the layer, so the path's points land at (20, 20),
    // (100, 20) and (60, 60) in the root view.
    s.layer->setFrame(CGRect::make(20, 20, 0, 0));
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ 0, 0 });
    path->addLineToPoint({ 80, 0 });
    path->addLineToPoint({ 40, 40 });
    s.layer->setShadowPath(path);
    s.layer->setShadowColor(UIColor::blackColor());
    s.layer->setShadowOpacity(float(opacity));
    s.layer->setShadowRadius(radius);
    s.layer->setShadowOffset({ 0, 0 });
    s.root->layer()->addSublayer(s.layer);
    return s;
}

// Draws the view again on each call, so a change made between two calls shows in the second. The
// answer is -1 if no image could be made.
int redAt(const ShadowScene& s, double x, double y)
{
    auto image = ViewRenderer::snapshot(*s.root, 1);
    return image ? int((image->pixelAt(int(x), int(y)) >> 16) & 0xFF) : -1;
}

} // namespace

TEST(PathShadowLayer, FallsFromItsPathAndFadesOverTheRadius)
{
    auto s = triangleScene();
    auto image = ViewRenderer::snapshot(*s.root, 1);
    ASSERT_TRUE(image);
    auto red = [&](int x, int y) { return int((image->pixelAt(x, y) >> 16) & 0xFF); };
    EXPECT_NEAR(red(60, 25), 128, 3) << "inside the path: black at half strength";
    // The top edge lies at y = 20, so this point is 2 above it. The points at 15 and 10 are 5 and
    // 10 above, the last beyond the radius of 8.
    EXPECT_LT(red(60, 18), 230) << "just above the path's edge the shadow still shows";
    EXPECT_GT(red(60, 18), red(60, 25)) << "and is lighter than inside";
    EXPECT_GT(red(60, 15), red(60, 18)) << "and lighter further out";
    EXPECT_EQ(red(60, 10), 255) << "past the radius nothing falls";
    EXPECT_EQ(red(5, 70), 255) << "far from the path nothing falls";
    // The closing edge runs from (60, 60) back to (20, 20). The point (30, 36) lies outside it by
    // 6 / √2, about 4.2, which is within the radius.
    EXPECT_LT(red(30, 36), 255) << "the open path is closed: its closing edge casts too";
    // The tip is at y = 60, so 63 is 3 below it and 72 is 12 below it.
    EXPECT_LT(red(60, 63), 255) << "round the tip";
    EXPECT_EQ(red(60, 72), 255) << "but not past the radius";
    EXPECT_TRUE(testsupport::matchesReference(image, "tests/platform/uikit/reference", "path_shadow"));
}

TEST(PathShadowLayer, CastsNothingWithoutPathColourOrStrength)
{
    struct Case {
        const char* what;
        std::function<void(CAPathShadowLayer&)> change;
    };
    const Case cases[] = {
        { "no path", [](CAPathShadowLayer& l) { l.setShadowPath(nullptr); } },
        { "an empty path", [](CAPathShadowLayer& l) { l.setShadowPath(UIBezierPath::bezierPath()); } },
        { "no colour", [](CAPathShadowLayer& l) { l.setShadowColor(nullptr); } },
        { "opacity 0", [](CAPathShadowLayer& l) { l.setShadowOpacity(0); } },
        { "a clear colour", [](CAPathShadowLayer& l) { l.setShadowColor(UIColor::clearColor()); } },
    };
    for (const auto& c : cases) {
        // Builds a new scene for each case, so one change cannot hide the effect of the next.
        auto s = triangleScene();
        // Proves that a shadow was there before the change; without this the white pixel below
        // would prove nothing.
        ASSERT_LT(redAt(s, 60, 25), 255) << c.what << ": drawn before";
        c.change(*s.layer);
        EXPECT_EQ(redAt(s, 60, 25), 255) << c.what;
        EXPECT_EQ(redAt(s, 60, 18), 255) << c.what;
    }
}

TEST(PathShadowLayer, FollowsChangesOfWhatShapesIt)
{
    auto s = triangleScene();
    ASSERT_NEAR(redAt(s, 60, 25), 128, 3);
    // Each change after a drawing must show in the next one.
    s.layer->setShadowOpacity(0.2f);
    // Black at 0.2 over white leaves 255 × 0.8 = 204.
    EXPECT_NEAR(redAt(s, 60, 25), 204, 3) << "opacity";
    s.layer->setShadowColor(UIColor::redColor());
    EXPECT_EQ(redAt(s, 60, 25), 255) << "a red shadow keeps the red channel";
    s.layer->setShadowColor(UIColor::blackColor());
    s.layer->setShadowOffset({ 0, 30 });
    // The triangle's top edge moves from y = 20 to y = 50, which leaves (60, 25) 25 points above
    // it.
    EXPECT_EQ(redAt(s, 60, 25), 255) << "the offset moves the shadow off its path's first place";
    EXPECT_LT(redAt(s, 60, 55), 255) << "to below it";
    s.layer->setShadowOffset({ 0, 0 });
    s.layer->setShadowRadius(0);
    EXPECT_EQ(redAt(s, 60, 18), 255) << "no radius, a hard edge";
    EXPECT_NEAR(redAt(s, 60, 25), 204, 3);
    // Measured from the layer's place, the rectangle covers (90, 60) to (110, 70) in the root
    // view. It contains (95, 65) and is far from (60, 25).
    auto square = UIBezierPath::bezierPathWithRect(CGRect::make(70, 40, 20, 10));
    s.layer->setShadowPath(square);
    EXPECT_EQ(redAt(s, 60, 25), 255) << "a new path replaces the old";
    EXPECT_NEAR(redAt(s, 95, 65), 204, 3);
}

TEST(PathShadowLayer, AFilledShapeCastsItsShadowFromItsOutline)
{
    // A white arrow on white: only its shadow shows where it is.
    auto root = std::make_shared<UIView>(CGRect::make(0, 0, 120, 80));
    root->setBackgroundColor(UIColor::whiteColor());
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRect::make(0, 0, 120, 80));
    auto arrow = UIBezierPath::bezierPath();
    arrow->moveToPoint({ 40, 50 });
    arrow->addLineToPoint({ 60, 20 });
    arrow->addLineToPoint({ 80, 50 });
    arrow->closePath();
    shape->setPath(arrow);
    shape->setFillColor(UIColor::whiteColor());
    shape->setShadowColor(UIColor::blackColor());
    shape->setShadowOpacity(0.2f);
    shape->setShadowRadius(5);
    shape->setShadowOffset({ 0, 0 });
    root->layer()->addSublayer(shape);
    auto red = [&](double x, double y) {
        auto image = ViewRenderer::snapshot(*root, 1);
        return image ? int((image->pixelAt(int(x), int(y)) >> 16) & 0xFF) : -1;
    };
    EXPECT_EQ(red(60, 40), 255) << "the fill covers its own shadow";
    // The tip is at y = 20 and the base at y = 50, so the samples at 17 and 52 lie 3 and 2 points
    // outside the white fill, within the radius of 5.
    EXPECT_LT(red(60, 17), 250) << "the shadow shows above the tip";
    EXPECT_LT(red(60, 52), 250) << "and under the base";
    EXPECT_EQ(red(60, 5), 255) << "not past the radius";
    shape->setShadowOpacity(0);
    EXPECT_EQ(red(60, 17), 255) << "a changed shadow is drawn again";
    shape->setShadowOpacity(0.2f);
    ASSERT_LT(red(60, 17), 250);
    // Kept before the fill is removed, as the measure for the fainter shadow of the stroke.
    const int underTheFill = red(60, 17);
    shape->setFillColor(nullptr);
    shape->setStrokeColor(UIColor::whiteColor());
    EXPECT_LT(red(60, 17), 255) << "a stroke alone casts from its thin line, as anything a layer draws";
    EXPECT_GT(red(60, 17), underTheFill) << "fainter than the fill's";
    shape->setFillColor(UIColor::whiteColor());
    shape->setBackgroundColor(UIColor::whiteColor());
    // The bounds fill the whole root view, so the point lies under the white background, which
    // covers the shadow cast there.
    EXPECT_EQ(red(60, 17), 255) << "with a background the bounds cast, not the outline";
}
