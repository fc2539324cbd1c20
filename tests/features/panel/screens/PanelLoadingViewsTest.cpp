// The loading card the preloader shows and the load mask of script panels:
// their pictures, the progress text and ring, and when the mask's block runs.
#include <gtest/gtest.h>

#include "features/panel/bundles/JVPanelLoadingView.h"
#include "features/panel/screens/JVPanelLoadMaskView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

// Places a centred title in the window before each test, so that the reference pictures show what
// the card or the mask does to content lying beneath it.
struct LoadingViewsTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        auto title = std::make_shared<UILabel>();
        title->setFrame(CGRectMake(0, 100, 375, 40));
        title->setText("Living room lamp");
        title->setTextAlignment(NSTextAlignment::Center);
        window->addSubview(title);
    }
};

// Zero stands for progress not yet known and shows the turning spinner; a value above zero swaps
// it for ring and text. The test goes there and back, since both states have to undo each other
// fully.
TEST_F(LoadingViewsTest, TheCardShowsTheSpinnerThenThePercentage)
{
    auto card = std::make_shared<JVPanelLoadingView>();
    card->show();
    card->setProgress(0);
    settle();
    auto icon = card->loadingIcon();
    ASSERT_TRUE(icon && icon->image()) << "the spinner is the bundle's picture";
    EXPECT_EQ(icon->image()->size().width, 88);
    EXPECT_EQ(icon->frame(), CGRectMake(46, 46, 88, 88));
    EXPECT_FALSE(icon->isHidden());
    EXPECT_TRUE(icon->layer()->animationForKey("rotationAnimation")) << "it turns while no progress is known";
    EXPECT_TRUE(card->progressView()->isHidden());
    EXPECT_TRUE(card->progressLabel()->isHidden());
    EXPECT_EQ(card->progressLabel()->text(), "");

    struct Case {
        double percent;
        const char* text;
        double ring;
    };
    // The text is rounded to a whole percent while the ring keeps the exact share: 99.6 reads
    // "100%" with the ring at 0.996. The last case drops to 5, so progress may also go backwards.
    for (const Case c : { Case { 37.4, "37%", 0.374 }, Case { 99.6, "100%", 0.996 }, Case { 5, "5%", 0.05 } }) {
        card->setProgress(c.percent);
        EXPECT_EQ(card->progressLabel()->text(), c.text);
        EXPECT_NEAR(card->progressView()->progress(), c.ring, 1e-9);
        EXPECT_FALSE(card->progressView()->isHidden());
        EXPECT_TRUE(icon->isHidden());
        EXPECT_TRUE(icon->layer()->animationKeys().empty()) << "the ring replaces the spinner";
    }
    // Back to zero must start the rotation again, since the ring state removed the animation and
    // did not merely hide the icon.
    card->setProgress(0);
    EXPECT_FALSE(icon->isHidden());
    EXPECT_TRUE(icon->layer()->animationForKey("rotationAnimation"));
    // The picture is taken in the ring state, where no turning spinner can make it differ between
    // runs.
    card->setProgress(37.4);
    settle();
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/screens/reference", "loading_card"));

    // The second call finds the card already going and must do no harm.
    card->hide();
    card->hide();
    settle();
    EXPECT_FALSE(card->isShown());
    EXPECT_EQ(card->superview(), nullptr);
}

TEST_F(LoadingViewsTest, TheMaskCoversThePanelAndItsBlockRunsAfterItLeaves)
{
    auto mask = std::make_shared<JVPanelLoadMaskView>(CGRectMake(0, 0, 375, 667));
    window->addSubview(mask);
    settle();
    EXPECT_TRUE(mask->indicatorView()->isAnimating());
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshotScreen(1), "tests/features/panel/screens/reference", "load_mask"));

    // Even without animation the block is put off: the view has left its parent when the call
    // returns, but the block waits for the next run loop pass.
    int calls = 0;
    mask->dismissAnimated(false, [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "never before dismissAnimated returns";
    EXPECT_EQ(mask->superview(), nullptr);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(calls, 1);

    auto faded = std::make_shared<JVPanelLoadMaskView>(CGRectMake(0, 0, 375, 667));
    window->addSubview(faded);
    int fadedCalls = 0;
    faded->dismissAnimated(true, [&] { ++fadedCalls; });
    // After 0.4 seconds on the manual clock the fade is still under way, so the mask must still be
    // in the window and the block unrun. `settle()` then carries the fade to its end.
    clock->advance(0.4);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(fadedCalls, 0);
    EXPECT_NE(faded->superview(), nullptr);
    settle();
    EXPECT_EQ(fadedCalls, 1);
    EXPECT_EQ(faded->superview(), nullptr);
}

} // namespace
