// The web container's covers as the user sees them: the load-failed view
// (tip and retry button, which keeps its width under a long tip) and the
// loading spinner.
#include <gtest/gtest.h>

#include "features/panel/web/JVHybridLoadViews.h"
#include "platform/uikit/controls/UIButton.h"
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

TEST_F(HybridLoadViewsTest, TheLoadingViewSpinsUntilStopped)
{
    auto loading = std::make_shared<JVHybridLoadingView>(CGRectMake(0, 64, 375, 603));
    window->addSubview(loading);
    loading->startAnimation();
    settle();
    EXPECT_TRUE(loading->isAnimating());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/web/reference", "loading"));
    loading->stopAnimation();
    EXPECT_FALSE(loading->isAnimating());
}

} // namespace
