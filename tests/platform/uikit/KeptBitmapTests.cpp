// Content under a press spring is drawn once into a bitmap and resampled
// each frame; other content, another size or another scale makes a new
// one, and the picture stays the one a fresh drawing gives.

#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/layer/CALayerKeptBitmap.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/PixelDifferences.h"
#include "tests/platform/uikit/TintedDot.h"

namespace {

struct Pressed {
    std::shared_ptr<UIView> screen = std::make_shared<UIView>(CGRectMake(0, 0, 120, 80));
    std::shared_ptr<TintedDot> dot = std::make_shared<TintedDot>(CGRectMake(30, 10, 60, 60));

    Pressed()
    {
        screen->setBackgroundColor(UIColor::whiteColor());
        dot->setTintColor(UIColor::redColor());
        screen->addSubview(dot);
    }
};

// The same screen with the dot's scale of now set still: drawn afresh.
UIImagePtr drawnStill(const Pressed& now, double scale)
{
    Pressed still;
    still.dot->setBounds(now.dot->bounds());
    still.dot->setTintColor(now.dot->tintColor());
    still.dot->setTransform(now.dot->layer()->presentationState().transform);
    auto ctx = CGContext::bitmap(still.screen->bounds().size, scale);
    still.screen->layer()->renderInContext(*ctx);
    return ctx->makeImage();
}

LayerCompositor::Root rootAt(UIView& view, double scale)
{
    return { view.layer().get(), CGAffineTransform { scale, 0, 0, scale, 0, 0 } };
}

void spring(UIView& view)
{
    view.setTransform(CGAffineTransform::makeScale(0.8, 0.8));
    UIView::animateWithDuration_delay_options_animations_completion(1.0, 0, UIViewAnimationOptionCurveLinear,
        [&view] { view.setTransform(CGAffineTransform::identity()); }, nullptr);
}

using uikit_test::differingPerMille;
using uikit_test::worstDifference;

// A resampled dot differs from a fresh drawing only by rounding along its
// edge: a ring of a pixel or two, never its fill (a stale colour, a dot
// out of place).
void expectResampledLike(const UIImage& frame, const UIImage& still)
{
    EXPECT_LE(worstDifference(frame, still), 72);
    EXPECT_LE(differingPerMille(frame, still), 25.0);
    const int cx = still.pixelWidth() / 2, cy = still.pixelHeight() / 2;
    EXPECT_EQ(frame.pixelAt(cx, cy), still.pixelAt(cx, cy));
}

} // namespace

TEST(KeptBitmap, ASpringResamplesOneBitmapAndAChangeMakesANewOne)
{
    struct Case {
        const char* name;
        // Done after the spring's second frame; returns the scale drawn at.
        std::function<double(Pressed&)> change;
        std::size_t bitmaps;
    } cases[] = {
        { "nothing changes", [](Pressed&) { return 2.0; }, 1 },
        { "drawn in another colour", [](Pressed& p) {
             p.dot->setTintColor(UIColor::blueColor());
             return 2.0;
         }, 2 },
        { "a new size", [](Pressed& p) {
             p.dot->setBounds(CGRectMake(0, 0, 50, 50));
             return 2.0;
         }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clock = ManualClock::install();
        Pressed p;
        LayerCompositor compositor;
        const CGSize size = p.screen->bounds().size;
        ASSERT_TRUE(compositor.compose({ rootAt(*p.screen, 2) }, size, 2));
        const std::size_t before = CALayerKeptBitmapsMade();
        spring(*p.dot);
        double scale = 2;
        for (int frame = 1; frame <= 4; ++frame) {
            SCOPED_TRACE(frame);
            clock->advance(0.2);
            if (frame == 3)
                scale = c.change(p);
            auto image = compositor.compose({ rootAt(*p.screen, scale) }, size, scale);
            ASSERT_TRUE(image);
            expectResampledLike(*image, *drawnStill(p, scale));
        }
        EXPECT_EQ(CALayerKeptBitmapsMade() - before, c.bitmaps);
        clock->advance(1);
        auto atRest = compositor.compose({ rootAt(*p.screen, scale) }, size, scale);
        ASSERT_TRUE(atRest);
        EXPECT_EQ(worstDifference(*atRest, *drawnStill(p, scale)), 0) << "at rest the dot is drawn, not resampled";
    }
}

TEST(KeptBitmap, ASpringAtAnotherScaleResamplesABitmapOfThatScale)
{
    auto clock = ManualClock::install();
    Pressed p;
    const CGSize size = p.screen->bounds().size;
    LayerCompositor atTwo;
    ASSERT_TRUE(atTwo.compose({ rootAt(*p.screen, 2) }, size, 2));
    const std::size_t before = CALayerKeptBitmapsMade();
    spring(*p.dot);
    clock->advance(0.3);
    ASSERT_TRUE(atTwo.compose({ rootAt(*p.screen, 2) }, size, 2));
    clock->advance(1);
    ASSERT_TRUE(atTwo.compose({ rootAt(*p.screen, 2) }, size, 2));
    EXPECT_EQ(CALayerKeptBitmapsMade() - before, 1u);

    LayerCompositor atThree;
    ASSERT_TRUE(atThree.compose({ rootAt(*p.screen, 3) }, size, 3));
    spring(*p.dot);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        clock->advance(0.25);
        auto image = atThree.compose({ rootAt(*p.screen, 3) }, size, 3);
        ASSERT_TRUE(image);
        expectResampledLike(*image, *drawnStill(p, 3));
    }
    EXPECT_EQ(CALayerKeptBitmapsMade() - before, 2u) << "the scale-3 drawing has its own bitmap";
}
