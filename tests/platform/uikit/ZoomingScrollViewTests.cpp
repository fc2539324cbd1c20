/*
 * Exercises zooming in a scroll view by direct scale, by rect, by animation and by pinch, checking
 * scale, content size, offset and the delegate calls that result. The delegate supplies the view
 * to zoom and records what it is told, so the tests can count begins, steps and ends. Animated
 * zooms move only when the manual clock is advanced. A separate last test covers how a layer
 * enlarges its image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/layer/CALayerLiveMotion.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

struct ZoomJournal : UIScrollViewDelegate {
    // The view handed to the scroll view for zooming; when null, zooming is off.
    std::shared_ptr<UIView> zoomed;
    int zooms { 0 };
    int begins { 0 };
    // One entry for each finished zoom, holding the scale it ended at.
    std::vector<double> ends;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomed; }
    void scrollViewWillBeginZooming(UIScrollView&, UIView*) override { ++begins; }
    void scrollViewDidZoom(UIScrollView&) override { ++zooms; }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override { ends.push_back(scale); }
};

// A 300 × 400 scroll view at (0, 100) zooming a 600 × 800 content view.
struct ZoomFixture : ::testing::Test {
    // Members are initialised in order of declaration, so the manual clock is in place before the
    // window and scroll view are made.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();
    std::shared_ptr<ZoomJournal> journal = std::make_shared<ZoomJournal>();
    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRectMake(0, 100, 300, 400));

    void SetUp() override
    {
        // Keeps safe area insets out of the scroll view, so the offsets expected below follow from
        // its frame and content alone.
        scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        journal->zoomed = std::make_shared<UIView>(CGRectMake(0, 0, 600, 800));
        scroll->addSubview(journal->zoomed);
        scroll->setContentSize({ 600, 800 });
        scroll->setDelegate(journal);
        scroll->setMinimumZoomScale(1);
        scroll->setMaximumZoomScale(4);
        window->addSubview(scroll);
    }
};

TEST_F(ZoomFixture, ZoomScaleStaysWithinTheLimitsAndSizesTheContent)
{
    struct Case {
        double asked, expected;
    } cases[] = { { 2, 2 }, { 9, 4 }, { 0.2, 1 }, { NAN, 1 } };
    for (auto c : cases) {
        // Each case starts again from 1, so a scale kept from the case before cannot pass for the
        // result.
        scroll->setZoomScale(1);
        scroll->setZoomScale(c.asked);
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.expected) << c.asked;
        EXPECT_EQ(scroll->contentSize(), (CGSize { 600 * c.expected, 800 * c.expected })) << c.asked;
        EXPECT_EQ(journal->zoomed->frame(), CGRectMake(0, 0, 600 * c.expected, 800 * c.expected)) << c.asked;
    }
    // Lowering the maximum pulls a larger zoom down with it.
    scroll->setZoomScale(4);
    scroll->setMaximumZoomScale(3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3);
}

TEST_F(ZoomFixture, ZoomKeepsTheMiddleOfTheViewStill)
{
    scroll->setContentOffset({ 100, 100 });
    // The content point under the view's middle: (250, 300).
    scroll->setZoomScale(2);
    // The middle is the offset plus half the view, (100 + 150, 100 + 200). At scale 2 that point
    // lies at (500, 600), which puts the offset at (350, 400).
    EXPECT_EQ(scroll->contentOffset(), (CGPoint { 2 * 250 - 150, 2 * 300 - 200 }));
    // At the far corner the offset is held inside the content.
    scroll->setZoomScale(1);
    // The furthest offset at scale 1: 600 - 300 across and 800 - 400 down.
    scroll->setContentOffset({ 300, 400 });
    scroll->setZoomScale(1.0001);
    // The content is now 600.06 wide, so x may go up to 300.06; the small slack allows for
    // rounding.
    EXPECT_LE(scroll->contentOffset().x, scroll->contentSize().width - 300 + 1e-9);
}

TEST_F(ZoomFixture, ZoomToRectFillsTheViewWithTheRectCentred)
{
    // The last rect wants 300 / 60 = 5 and is held at 4. Its middle (570, 760) would need the
    // offset (2130, 2840), beyond the furthest one of (2100, 2800).
    struct Case {
        CGRect rect;
        double scale;
        CGPoint offset;
    } cases[] = {
        // 150 × 200 fills 300 × 400 at 2, its middle (175, 200) at the view's middle.
        { CGRectMake(100, 100, 150, 200), 2, { 2 * 175 - 150, 2 * 200 - 200 } },
        // A tiny rect is held to the maximum zoom.
        { CGRectMake(300, 400, 10, 10), 4, { 4 * 305 - 150, 4 * 405 - 200 } },
        // The whole content wants 0.5: held at the minimum, centred on its middle.
        { CGRectMake(0, 0, 600, 800), 1, { 300 - 150, 400 - 200 } },
        // Near the far edge the offset stops at the content's end.
        { CGRectMake(540, 720, 60, 80), 4, { 600 * 4 - 300, 800 * 4 - 400 } },
    };
    for (const auto& c : cases) {
        // The zoom is not reset between cases: rects are in the content's unzoomed coordinates, so
        // the result does not depend on the scale left by the case before.
        scroll->zoomToRect(c.rect, false);
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.scale) << c.rect.description();
        EXPECT_EQ(scroll->contentOffset(), c.offset) << c.rect.description();
    }
    // Zooms without animation report their end too, once for each call.
    EXPECT_EQ(journal->ends.size(), 4u);
}

TEST_F(ZoomFixture, AnimatedZoomRunsOnThePlatformClock)
{
    scroll->zoomToRect(CGRectMake(100, 100, 150, 200), true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1) << "nothing moves before the clock does";
    clock->advance(0.15);
    EXPECT_GT(scroll->zoomScale(), 1);
    EXPECT_LT(scroll->zoomScale(), 2);
    EXPECT_TRUE(journal->ends.empty());
    // Now 0.45 seconds in, past the end of the animation, which must land on the same scale and
    // offset as the same rect without animation.
    clock->advance(0.3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), (CGPoint { 200, 200 }));
    ASSERT_EQ(journal->ends.size(), 1u);
    EXPECT_DOUBLE_EQ(journal->ends[0], 2);
}

// An animated zoom moves its content like a pinch, as its last drawing,
// until it ends or a zoom without animation takes over.
TEST_F(ZoomFixture, AnAnimatedZoomKeepsItsContentInLiveMotionUntilItEnds)
{
    auto& layer = *journal->zoomed->layer();
    scroll->zoomToRect(CGRectMake(100, 100, 150, 200), true);
    // The motion begins with the call itself, before the clock has moved.
    EXPECT_TRUE(CALayerIsInLiveMotion(layer));
    clock->advance(0.15);
    EXPECT_TRUE(CALayerIsInLiveMotion(layer)) << "between its frames";
    clock->advance(0.3);
    ASSERT_EQ(journal->ends.size(), 1u);
    EXPECT_FALSE(CALayerIsInLiveMotion(layer)) << "drawn afresh at rest";

    scroll->zoomToRect(CGRectMake(0, 0, 600, 800), true);
    clock->advance(0.1);
    EXPECT_TRUE(CALayerIsInLiveMotion(layer));
    // Interrupts the zoom from 2 back to 1 partway through.
    scroll->setZoomScale(3, false);
    EXPECT_FALSE(CALayerIsInLiveMotion(layer)) << "a zoom set at once ends the animation's motion";
    // Long enough for the interrupted animation to have finished, so any step still pending would
    // have pulled the scale away from 3.
    clock->advance(0.5);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 3) << "and the animation does not come back";
    EXPECT_FALSE(CALayerIsInLiveMotion(layer));
    scroll->setZoomScale(1, false);
    EXPECT_FALSE(CALayerIsInLiveMotion(layer)) << "nothing was animating";
}

TEST_F(ZoomFixture, PinchZoomsAboutTheFingersWithinTheLimits)
{
    // Fingers about the screen point (100, 300): content point (100, 200).
    ASSERT_TRUE(UITestDriver::pinch({ 100, 300 }, 40, 80));
    // The finger distance doubles from 40 to 80, so the scale does too. The view starts at y 100,
    // which makes screen (100, 300) the view's point (100, 200); keeping the content there gives
    // an offset near (100, 200).
    EXPECT_NEAR(scroll->zoomScale(), 2, 0.01);
    EXPECT_NEAR(scroll->contentOffset().x, 100 * scroll->zoomScale() - 100, 1);
    EXPECT_NEAR(scroll->contentOffset().y, 200 * scroll->zoomScale() - 200, 1);
    EXPECT_EQ(journal->begins, 1);
    // The pinch arrives as several moves, each able to report a zoom, but has one begin and one
    // end.
    EXPECT_GT(journal->zooms, 1);
    ASSERT_EQ(journal->ends.size(), 1u);
    // Far apart: held at the maximum; together: held at the minimum.
    ASSERT_TRUE(UITestDriver::pinch({ 150, 300 }, 20, 200));
    // Ten times the distance from scale 2 would be 20; the next pinch, a tenth from 4, would be
    // 0.4.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 4);
    ASSERT_TRUE(UITestDriver::pinch({ 150, 300 }, 200, 20));
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
}

TEST_F(ZoomFixture, WithoutRoomToZoomAPinchChangesNothing)
{
    // With minimum and maximum both 1 the pinch is still delivered, but no zoom begins and the
    // delegate hears nothing.
    scroll->setMaximumZoomScale(1);
    ASSERT_TRUE(UITestDriver::pinch({ 150, 300 }, 40, 120));
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1);
    EXPECT_EQ(journal->begins, 0);
    journal->zoomed = nullptr;
    // Gives back the room to zoom, so that only the missing view can hold the scale at 1.
    scroll->setMaximumZoomScale(4);
    scroll->setZoomScale(3);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1) << "no zooming view, no zoom";
}

TEST(LayerContents, NearestFilterKeepsEnlargedPixelsSquare)
{
    // Two pixels, red and blue, shown 10 points wide each.
    auto image = UIImage::imageWithPixels(2, 1, { 0xFFFF0000u, 0xFF0000FFu });
    ASSERT_TRUE(image);
    // Draws the image ten times enlarged at scale 1, so each source pixel covers ten columns and
    // the seam falls between x 9 and 10. A new layer and context for each call keep the two
    // filters apart.
    auto draw = [&](CALayer::Filter filter) {
        auto layer = CALayer::layer();
        layer->setFrame(CGRectMake(0, 0, 20, 10));
        layer->setContents(image);
        layer->setMagnificationFilter(filter);
        auto ctx = CGContext::bitmap({ 20, 10 }, 1);
        layer->renderInContext(*ctx);
        return CGContext::imageByFinishing(std::move(ctx));
    };
    auto nearest = draw(CALayer::Filter::Nearest);
    for (int x : { 0, 8, 9 })
        EXPECT_EQ(nearest->pixelAt(x, 5), 0xFFFF0000u) << x;
    for (int x : { 10, 11, 19 })
        EXPECT_EQ(nearest->pixelAt(x, 5), 0xFF0000FFu) << x;
    auto smooth = draw(CALayer::Filter::Linear);
    // Column 9 has its middle at 9.5, between the source pixels' middles at 5 and 15, so linear
    // filtering mixes in some blue.
    EXPECT_NE(smooth->pixelAt(9, 5), 0xFFFF0000u) << "smoothing blends across the seam";
}

} // namespace
