// The web container's covers as the user sees them: the load-failed view
// (picture, tip and retry button, which keeps its width under a long tip)
// and the loading strip, which shows its three frames in turn.
#include <gtest/gtest.h>

#include "features/panel/web/JVHybridLoadViews.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

using HybridLoadViewsTest = alert_test::AlertTest;

TEST_F(HybridLoadViewsTest, TheLoadFailedViewShowsItsTipAndARetryButton)
{
    auto failed = std::make_shared<JVHybridLoadFailedView>(CGRectMake(0, 64, 375, 603));
    window->addSubview(failed);
    int retries = 0;
    failed->retryButton()->addTarget([&](UIControl&) { ++retries; }, UIControlEventTouchUpInside);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference", "load_failed"));
    failed->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(retries, 1);

    failed->tipsLabel()->setText(std::string(200, 'x'));
    failed->setNeedsLayout();
    failed->layoutIfNeeded();
    EXPECT_EQ(failed->retryButton()->frame().size.width, 120);
    EXPECT_EQ(failed->retryButton()->frame().size.height, 42);
}

TEST_F(HybridLoadViewsTest, TheLoadingViewShowsTheStripsFramesInTurnUntilStopped)
{
    auto loading = std::make_shared<JVHybridLoadingView>(CGRectMake(0, 64, 375, 603));
    window->addSubview(loading);
    auto indicator = loading->indicatorView();
    const CGSize strip = indicator->animatedView()->image()->size();
    ASSERT_GT(strip.height, 0) << "the strip picture is in the bundle";
    EXPECT_EQ(indicator->intrinsicContentSize(), (CGSize { strip.width, strip.height / 3 })) << "one frame";
    EXPECT_EQ(indicator->sizeThatFits({ 300, 300 }), indicator->intrinsicContentSize());

    loading->startAnimation();
    EXPECT_TRUE(loading->isAnimating());
    const double h = strip.height;
    auto stripTop = [&] {
        auto state = indicator->animatedView()->layer()->presentationState();
        return state.position.y - state.bounds.size.height * state.anchorPoint.y;
    };
    struct Step {
        double at;   // seconds into the cycle
        double top;  // where the strip stands
        const char* shows;
    };
    // Each move takes 3/13 of the 1.3 s cycle, from 0, 5/13 and 10/13 of
    // it, on a cycle that eases out: the bottom frame stands from about
    // 0.19 to 0.33 s, the middle one from 0.57 to 0.76 s.
    const Step steps[] = {
        { 0, -h, "nothing yet" },
        { 0.25, -2 * h / 3, "the bottom frame" },
        { 0.65, -h / 3, "the middle frame" },
        { 1.299, 0, "the top frame, as the cycle ends" },
        { 1.3 + 0.25, -2 * h / 3, "the bottom frame of the next cycle" },
    };
    double now = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shows);
        clock->advance(step.at - now);
        now = step.at;
        NSRunLoop::runUntilIdle();
        EXPECT_NEAR(stripTop(), step.top, 0.5);
    }
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference", "loading"));

    loading->stopAnimation();
    EXPECT_FALSE(loading->isAnimating());
    EXPECT_FALSE(indicator->animatedView()->layer()->hasAnimations());
    loading->startAnimation();
    EXPECT_NEAR(indicator->animatedView()->frame().origin.y, -h, 1e-9) << "a new start begins above the window again";
    EXPECT_TRUE(indicator->clipsToBounds());
    loading->stopAnimation();
}

} // namespace
