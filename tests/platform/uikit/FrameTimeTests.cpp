// A frame shows one moment: however long drawing takes, the compositor
// paints animating layers where it measured them.

#include <gtest/gtest.h>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/animation/CAAnimation.h"
#include "platform/uikit/animation/CAFrameTime.h"
#include "platform/uikit/graphics/CGContext.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/view/UIView.h"
#include "tests/platform/uikit/PixelDifferences.h"
#include "tests/platform/uikit/TintedDot.h"

namespace {

// Drawing that takes a while: the clock moves on while it draws.
class SlowDrawing : public UIView {
public:
    SlowDrawing(const CGRect& frame, ManualClock& clock) : UIView(frame), m_clock(clock) {}
    void drawRect(const CGRect&) override
    {
        // The flag lets one view draw both ways. While it is false the clock stands still during
        // drawing, so the first frame and the still picture cost no time.
        if (slow)
            m_clock.advance(0.3);
        auto* ctx = UIGraphicsGetCurrentContext();
        ctx->setFillColor(UIColor::grayColor());
        ctx->fillRect(bounds());
    }
    bool slow { false };

private:
    // Held by reference, so the clock has to outlive the view.
    ManualClock& m_clock;
};

// Builds the same screen for the moving and the still picture. The dot is 20 points wide and
// starts at y 10, so its center lies at (centerX, 20).
std::shared_ptr<UIView> screenWithDotAt(double centerX)
{
    auto screen = std::make_shared<UIView>(CGRectMake(0, 0, 240, 80));
    screen->setBackgroundColor(UIColor::whiteColor());
    auto dot = std::make_shared<TintedDot>(CGRectMake(centerX - 10, 10, 20, 20));
    dot->setTintColor(UIColor::redColor());
    screen->addSubview(dot);
    return screen;
}

} // namespace

TEST(FrameTime, ALayerIsPaintedWhereTheFrameMeasuredItWhileDrawingTakesTime)
{
    auto clock = ManualClock::install();
    auto screen = screenWithDotAt(20);
    auto dot = screen->subviews()[0];
    auto slow = std::make_shared<SlowDrawing>(CGRectMake(0, 50, 240, 20), *clock);
    screen->addSubview(slow);
    LayerCompositor compositor;
    const CGSize size = screen->bounds().size;
    ASSERT_TRUE(compositor.compose({ rootAtScaleTwo(*screen) }, size, 2));
    // From x 20 to 220 at an even pace in one second, the dot stands at 20 + 200 * 0.25 = 70 after
    // the quarter second below. Were the 0.3 s of drawing counted as well, it would stand at 130.
    UIView::animateWithDuration_delay_options_animations_completion(1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] { dot->setCenter({ 220, 20 }); }, nullptr);
    clock->advance(0.25);
    // The slow view draws after the dot was measured, before it is painted.
    slow->slow = true;
    // The view must draw again in the next frame, since it is its drawRect that moves the clock.
    slow->setNeedsDisplay();
    auto frame = compositor.compose({ rootAtScaleTwo(*screen) }, size, 2);
    ASSERT_TRUE(frame);
    slow->slow = false;

    auto still = screenWithDotAt(70);
    // The grey band belongs in the expected picture too; this one keeps slow at false.
    still->addSubview(std::make_shared<SlowDrawing>(CGRectMake(0, 50, 240, 20), *clock));
    auto ctx = CGContext::bitmap(size, 2);
    still->layer()->renderInContext(*ctx);
    EXPECT_LE(uikit_test::worstDifference(*frame, *ctx->makeImage()), 3) << "the dot a quarter of the way";
}

TEST(FrameTime, AScopeHoldsTheTimeItBeganUntilTheOutermostEnds)
{
    auto clock = ManualClock::install();
    // Nothing but advance moves this clock, so the scope begins at exactly this value and the
    // checks inside can ask for equality.
    const double began = CACurrentMediaTime();
    {
        CAFrameTimeScope outer;
        clock->advance(0.5);
        EXPECT_EQ(CACurrentMediaTime(), began);
        {
            CAFrameTimeScope inner;
            clock->advance(0.5);
            EXPECT_EQ(CACurrentMediaTime(), began);
        }
        EXPECT_EQ(CACurrentMediaTime(), began) << "an inner scope leaves the outer's time";
    }
    // Both half seconds show up at once when the outer scope is gone.
    EXPECT_DOUBLE_EQ(CACurrentMediaTime(), began + 1.0);
}
