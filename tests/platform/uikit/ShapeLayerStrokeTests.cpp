// Long stroked polylines draw only what shows: zoomed and panned pictures
// match the same line drawn whole, pans past what was drawn show the rest,
// a pinch moves the last drawing as a bitmap and draws afresh when it ends,
// and a shape layer's drawn box holds its whole stroke.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/layer/CAShapeLayer.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/PixelDifferences.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using uikit_test::differingPerMille;
using uikit_test::worstDifference;

// The pictures are taken over a white ground, so a pixel that is not opaque white belongs to the
// line, soft edge pixels included. Opaque white has the same value in whatever order the channels
// are packed.
long drawnPixels(const UIImage& image)
{
    long drawn = 0;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            drawn += image.pixelAt(x, y) != 0xFFFFFFFFu;
    return drawn;
}

// A wandering line of many short pieces, with straight runs and repeats,
// over a 400 × 400 plan; `whole` ends it with an arc far away, which keeps
// the layer from leaving anything out.
std::shared_ptr<UIBezierPath> wanderingLine(bool whole)
{
    auto path = UIBezierPath::bezierPath();
    // One step moves t by 0.05, which shifts x by at most about 180 / 7 × 0.05 = 1.3 points and y
    // by about 0.8. Rounding down to whole points therefore often repeats a point or continues a
    // straight run, the pieces a shortening of the path has to handle. All points stay between 20
    // and 380 in both directions.
    for (int i = 0; i < 3000; ++i) {
        double t = i / 20.0;
        CGPoint p { std::floor(200 + 180 * std::sin(t / 7)), std::floor(200 + 180 * std::cos(t / 11)) };
        i ? path->addLineToPoint(p) : path->moveToPoint(p);
    }
    if (whole) {
        // A new subpath starts out there, so no stroke crosses the plan to reach it and the
        // visible picture stays that of the plain line.
        path->moveToPoint({ 5000, 5000 });
        path->addArcWithCenter({ 5000, 5000 }, 1, 0, 1, true);
    }
    return path;
}

// A 160 × 120 clipping root is the opening through which the larger content, carrying the stroked
// layer, is seen. Tests compare two of these that differ only in `whole`.
struct Plan {
    std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRect { 0, 0, 160, 120 });
    std::shared_ptr<UIView> content = std::make_shared<UIView>(CGRect { 0, 0, 400, 400 });
    std::shared_ptr<CAShapeLayer> line = CAShapeLayer::layer();

    Plan(bool whole, CGLineJoin join)
    {
        root->setBackgroundColor(UIColor::whiteColor());
        root->setClipsToBounds(true);
        root->addSubview(content);
        line->setFrame(content->bounds());
        line->setFillColor(nullptr);
        line->setStrokeColor(UIColor::colorWithHex(0xE0533D));
        line->setLineWidth(2);
        line->setLineCap(CGLineCap::Round);
        line->setLineJoin(join);
        line->setPath(wanderingLine(whole));
        content->layer()->addSublayer(line);
    }
    // Zoomed about the plan's corner, then moved.
    void place(double zoom, CGPoint offset)
    {
        // The transform scales about the view's middle, so the centre has to be moved to keep the
        // corner in place. With zoom 3 and offset (25, 45) the centre goes to (575, 555); half the
        // scaled size is 600, which leaves the corner at (-25, -45).
        content->setTransform(CGAffineTransform { zoom, 0, 0, zoom, 0, 0 });
        content->setCenter({ 200 * zoom - offset.x, 200 * zoom - offset.y });
    }
};

} // namespace

TEST(ShapeLayerStroke, ZoomedAndPannedLinesMatchTheLineDrawnWhole)
{
    struct Case {
        double zoom;
        CGPoint offset;
        CGLineJoin join;
    };
    // The offsets mix whole and fractional points, and the three joins each appear. The last case
    // shows a piece of plan only 40 × 30 points large: x from 1268 / 4 = 317 to 357, y from 306 to
    // 336.
    const Case cases[] = {
        { 1, { 0, 0 }, CGLineJoin::Round },
        { 1, { 140.5, 200.25 }, CGLineJoin::Round },
        { 3, { 25, 45 }, CGLineJoin::Round },
        { 2.37, { 111.3, 57.9 }, CGLineJoin::Miter },
        { 4, { 1268, 1224 }, CGLineJoin::Bevel },
    };
    for (const auto& c : cases) {
        // Both plans are built anew for each case, so no drawing from an earlier zoom can stand in
        // for this one.
        Plan culled(false, c.join), whole(true, c.join);
        culled.place(c.zoom, c.offset);
        whole.place(c.zoom, c.offset);
        auto a = ViewRenderer::snapshot(*culled.root, 2), b = ViewRenderer::snapshot(*whole.root, 2);
        ASSERT_TRUE(a && b);
        // Two empty pictures would match perfectly, so the reference must first be seen to hold
        // some line.
        EXPECT_GT(drawnPixels(*b), 200) << "zoom " << c.zoom << ": the line shows";
        EXPECT_LE(differingPerMille(*a, *b), 1.0) << "zoom " << c.zoom << " at " << c.offset.x << "," << c.offset.y;
        EXPECT_LE(worstDifference(*a, *b), 16) << "zoom " << c.zoom << ": nowhere more than rounding apart";
    }
}

TEST(ShapeLayerStroke, PansPastWhatWasDrawnShowTheRest)
{
    Plan plan(false, CGLineJoin::Round);
    plan.place(2, { 200, 200 });
    // This picture gives the layer an earlier drawing to pan away from. Without it the first pan
    // below would simply be a first drawing.
    ASSERT_TRUE(ViewRenderer::snapshot(*plan.root, 1));
    // Whole pixels, far beyond the strip drawn around the view.
    for (CGPoint offset : { CGPoint { 230, 200 }, CGPoint { 594, 582 }, CGPoint { 100, 60 } }) {
        // The same plan is moved on from step to step: a little to the right, then far right and
        // down, then back to before where it started. The reference is made new each time and has
        // nothing drawn beforehand.
        plan.place(2, offset);
        auto moved = ViewRenderer::snapshot(*plan.root, 1);
        Plan fresh(true, CGLineJoin::Round);
        fresh.place(2, offset);
        auto expected = ViewRenderer::snapshot(*fresh.root, 1);
        ASSERT_TRUE(moved && expected);
        EXPECT_GT(drawnPixels(*expected), 100) << "panned to " << offset.x << "," << offset.y << ": the line shows";
        EXPECT_LE(differingPerMille(*moved, *expected), 1.0) << "panned to " << offset.x << "," << offset.y;
    }
}

TEST(ShapeLayerStroke, TheDrawnBoxHoldsTheWholeStroke)
{
    auto path = UIBezierPath::bezierPath();
    path->moveToPoint({ 10, 20 });
    path->addLineToPoint({ 50, 20 });
    // The control point at x = 80 lies outside the curve itself, which reaches only 0.25 × 50 +
    // 0.5 × 80 + 0.25 × 50 = 65. The expected boxes are built on the control point, so they may be
    // larger than the ink.
    path->addQuadCurveToPoint({ 50, 60 }, { 80, 40 });
    struct Case {
        const char* what;
        bool fill, stroke;
        CGLineJoin join;
        CGLineCap cap;
        CGRect box;
    };
    // The points span (10, 20) to (80, 60), and half the line width is 3. Round joins add 3 on
    // each side; the corner of a square cap adds 3√2, about 4.24; miters add 30, ten times the
    // half width, giving -20, -10, 130 and 100. With no stroke colour the width adds nothing.
    const Case cases[] = {
        { "fill only: the points and control points", true, false, CGLineJoin::Round, CGLineCap::Butt, { 10, 20, 70, 40 } },
        { "round joins reach half the width", false, true, CGLineJoin::Round, CGLineCap::Round, { 7, 17, 76, 46 } },
        { "square caps reach further", false, true, CGLineJoin::Bevel, CGLineCap::Square, { 10 - 3 * M_SQRT2, 20 - 3 * M_SQRT2, 70 + 6 * M_SQRT2, 40 + 6 * M_SQRT2 } },
        { "miters up to their limit", false, true, CGLineJoin::Miter, CGLineCap::Butt, { -20, -10, 130, 100 } },
        { "nothing painted", false, false, CGLineJoin::Round, CGLineCap::Butt, {} },
    };
    for (const auto& c : cases) {
        auto layer = CAShapeLayer::layer();
        layer->setPath(path);
        layer->setFillColor(c.fill ? UIColor::redColor() : nullptr);
        layer->setStrokeColor(c.stroke ? UIColor::blueColor() : nullptr);
        layer->setLineWidth(6);
        layer->setLineJoin(c.join);
        layer->setLineCap(c.cap);
        CGRect box = layer->drawnExtent(layer->presentationState());
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-9) << c.what;
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-9) << c.what;
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-9) << c.what;
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-9) << c.what;
    }
    auto empty = CAShapeLayer::layer();
    EXPECT_EQ(empty->drawnExtent(empty->presentationState()).size.width, 0) << "no path, nothing drawn";
}

namespace {

// Pictures of the scroll view at each step of a pinch, and whether the
// zoomed content was in live motion then.
struct PinchJournal : UIScrollViewDelegate {
    std::shared_ptr<UIView> zoomed;
    std::shared_ptr<UIScrollView> scroll;
    std::vector<bool> liveWhileZooming;
    // Starts as true so that the test fails if the end of the zoom is never reported.
    bool liveAtEnd { true };
    UIImagePtr lastFrame;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomed; }
    void scrollViewDidZoom(UIScrollView&) override
    {
        // The picture is taken inside the callback, while the fingers are still down; taken after
        // the pinch it would show the drawing at rest. Each step replaces the one before, so the
        // final moving frame is what remains.
        liveWhileZooming.push_back(CALayerIsInLiveMotion(*zoomed->layer()));
        lastFrame = ViewRenderer::snapshot(*scroll, 1);
    }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double) override { liveAtEnd = CALayerIsInLiveMotion(*zoomed->layer()); }
};

} // namespace

TEST(ShapeLayerStroke, APinchMovesTheLastDrawingAndDrawsAfreshWhenItEnds)
{
    auto clock = ManualClock::install();
    auto window = uikit_test::makeKeyWindow();
    auto journal = std::make_shared<PinchJournal>();
    journal->scroll = std::make_shared<UIScrollView>(CGRect { 0, 100, 300, 400 });
    auto& scroll = *journal->scroll;
    scroll.setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    scroll.setBackgroundColor(UIColor::whiteColor());
    Plan plan(false, CGLineJoin::Round);
    plan.content->setFrame({ 0, 0, 400, 400 });
    journal->zoomed = plan.content;
    // Adding the content here takes it out of the plan's own root; from now on the scroll view
    // clips and places it.
    scroll.addSubview(plan.content);
    scroll.setContentSize({ 400, 400 });
    scroll.setDelegate(journal);
    scroll.setMinimumZoomScale(1);
    scroll.setMaximumZoomScale(4);
    window->addSubview(journal->scroll);
    // The line is drawn once at zoom 1, and this is the drawing that the pinch then stretches.
    ASSERT_TRUE(ViewRenderer::snapshot(scroll, 1));

    // The point is the middle of the scroll view in the window: 300 / 2 across and 100 + 400 / 2
    // down.
    ASSERT_TRUE(UITestDriver::pinch({ 150, 300 }, 40, 60));
    ASSERT_GT(journal->liveWhileZooming.size(), 1u);
    for (bool live : journal->liveWhileZooming)
        EXPECT_TRUE(live) << "the content is in live motion while the fingers move";
    EXPECT_FALSE(journal->liveAtEnd) << "and no longer once they lift";

    // The last frame of the pinch is the earlier drawing scaled: the line
    // shows, thicker and softer than a fresh drawing of it.
    auto atRest = ViewRenderer::snapshot(scroll, 1);
    // The reference reaches the same zoom and offset without any gesture and with the line that is
    // drawn whole, so it shows what a fresh drawing looks like.
    Plan fresh(true, CGLineJoin::Round);
    auto reference = std::make_shared<UIScrollView>(CGRect { 0, 0, 300, 400 });
    reference->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    reference->setBackgroundColor(UIColor::whiteColor());
    auto freshJournal = std::make_shared<PinchJournal>();
    freshJournal->zoomed = fresh.content;
    freshJournal->scroll = reference;
    fresh.content->setFrame({ 0, 0, 400, 400 });
    reference->addSubview(fresh.content);
    reference->setContentSize({ 400, 400 });
    reference->setDelegate(freshJournal);
    reference->setMinimumZoomScale(1);
    reference->setMaximumZoomScale(4);
    // The zoom is set before the offset because zooming can itself move the offset. The delegate
    // and the scale limits have to be there already, or there would be no view to zoom and no room
    // to zoom in.
    reference->setZoomScale(scroll.zoomScale());
    reference->setContentOffset(scroll.contentOffset());
    auto expected = ViewRenderer::snapshot(*reference, 1);
    ASSERT_TRUE(journal->lastFrame && atRest && expected);
    long shown = drawnPixels(*expected);
    EXPECT_GT(shown, 200);
    EXPECT_GT(drawnPixels(*journal->lastFrame), shown / 2) << "the moving frame shows the line";
    // Were the line drawn again at each step, this frame would come as close to the reference as
    // the one at rest does below.
    EXPECT_GT(worstDifference(*journal->lastFrame, *expected), 3) << "as a bitmap, not drawn again";
    EXPECT_LE(differingPerMille(*atRest, *expected), 1.0) << "at rest it is drawn afresh";
    EXPECT_LE(worstDifference(*atRest, *expected), 16);
}
