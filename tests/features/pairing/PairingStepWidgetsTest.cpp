// The staged search's two small widgets: the hint carousel that pages by
// itself on the platform clock (endless or stopping at its last title,
// held by a drag), and the stage icon whose ring turns round its picture.
#include "tests/features/pairing/PairingScreenFixture.h"

#include <cmath>

#include "features/pairing/feedback/JVADeviceFailureAlertView.h"
#include "features/pairing/flow/JVACustomGifView.h"
#include "features/pairing/flow/JVActivatorCycleView.h"
#include "features/pairing/flow/JVPairingNewStepViews.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "platform/uikit/animation/CABasicAnimation.h"

namespace {

// The widget tests share a root view from the base fixture and move time with settle, so a page
// turn is a matter of elapsed seconds. A carousel is built by one helper, moved on by another and
// read through its current cell, which is mapped back to a title. The icon, staged search and
// alert tests build their views directly and check frames, images and layer animations.
class PairingStepWidgets : public PairingScreenFixture {
protected:
    std::shared_ptr<JVActivatorCycleView> carousel(std::vector<std::string> titles, bool endless)
    {
        // The frame is fixed and the layout forced, so the carousel has its size before the first
        // settle. That settle uses up half a second of the first three-second interval, which is
        // why callers follow with turn(2.5).
        auto view = JVActivatorCycleView::cycleScrollViewWithFrame(CGRect::make(0, 0, 272, 36), std::move(titles));
        view->setInfiniteLoop(endless);
        view->setAutoScroll(true);
        root->view()->addSubview(view);
        view->layoutIfNeeded();
        // Page turns slide for a moment; they end before the next one.
        settle(0.5);
        return view;
    }

    // A turn's time passes, and its slide to the next page ends.
    void turn(double seconds = 3)
    {
        // Together the two waits cover one turn and its slide. After the helper's 0.5 seconds,
        // turn(2.5) runs to 3.5 and takes in the turn at 3; a default turn then runs to 7 and
        // takes in the one at 6.
        settle(seconds);
        settle(0.5);
    }

    std::string shownTitle(const JVActivatorCycleView& view)
    {
        // Cell indexes run past the number of titles in an endless carousel, so they go through
        // the view's own mapping first: with two titles, cell 101 gives title 1. at() throws if
        // the mapping leaves the list.
        return view.titlesGroup().at(std::size_t(view.pageControlIndexWithCurrentCellIndex(view.currentIndex())));
    }
};

} // namespace

TEST_F(PairingStepWidgets, AnEndlessCarouselOpensInTheMiddleAndTurnsEveryThreeSeconds)
{
    auto view = carousel({ "Keep the phone close", "Wait a moment" }, true);
    // Two titles repeated a hundred times make 200 cells. The start at 100 is half of that and an
    // even cell, so the first title shows.
    EXPECT_EQ(view->totalItemsCount(), 200);
    EXPECT_EQ(view->currentIndex(), 100);
    EXPECT_EQ(shownTitle(*view), "Keep the phone close");
    turn(2.5);
    EXPECT_EQ(view->currentIndex(), 101);
    EXPECT_EQ(shownTitle(*view), "Wait a moment");
    turn();
    EXPECT_EQ(view->currentIndex(), 102);
    EXPECT_EQ(shownTitle(*view), "Keep the phone close");

    // From the last page it jumps back to the middle.
    view->scrollToIndex(199);
    settle(0.5);
    ASSERT_EQ(view->currentIndex(), 199);
    // The turn is called by hand instead of waiting for the timer, and the index is read with no
    // settle after it, so the jump must land at once.
    view->automaticScroll();
    EXPECT_EQ(view->currentIndex(), 100);
    view->removeFromSuperview();
}

TEST_F(PairingStepWidgets, ACarouselWithoutLoopStopsAtItsLastTitleAndADragHoldsIt)
{
    auto view = carousel({ "One", "Two", "Three" }, false);
    // Without the loop there is one cell per title, and the start is the first cell instead of the
    // middle.
    EXPECT_EQ(view->totalItemsCount(), 3);
    EXPECT_EQ(view->currentIndex(), 0);
    turn(2.5);
    EXPECT_EQ(view->currentIndex(), 1);
    turn();
    EXPECT_EQ(view->currentIndex(), 2);
    turn();
    EXPECT_EQ(view->currentIndex(), 2) << "no page after the last";

    view->scrollToIndex(0);
    settle(0.5);
    // The drag is played by calling the scroll delegate methods directly. Six held seconds would
    // otherwise be time for two turns.
    view->scrollViewWillBeginDragging(*view->mainView());
    EXPECT_FALSE(view->isTimerRunning());
    settle(6);
    EXPECT_EQ(view->currentIndex(), 0) << "held while dragged";
    view->scrollViewDidEndDragging_willDecelerate(*view->mainView(), false);
    EXPECT_TRUE(view->isTimerRunning());
    // The interval starts afresh at the release. The four seconds waited here hold the turn at 3
    // but not the one at 6, so exactly one page passes.
    turn(3.5);
    EXPECT_EQ(view->currentIndex(), 1);

    view->removeFromSuperview();
    EXPECT_FALSE(view->isTimerRunning()) << "off screen it stops";
}

TEST_F(PairingStepWidgets, OneTitleStopsTheTurnsUntilAutoScrollIsAskedAgain)
{
    auto view = carousel({ "One", "Two" }, true);
    ASSERT_TRUE(view->isTimerRunning());
    view->setTitlesGroup({ "Only" });
    EXPECT_FALSE(view->isTimerRunning()) << "one title: nothing to turn, even with auto scroll";
    EXPECT_FALSE(view->mainView()->isScrollEnabled());
    // The carousel is still endless, so a single title also gets its hundred cells; what stops is
    // the timer and the user's scrolling.
    EXPECT_EQ(view->totalItemsCount(), 100);
    // Setting auto scroll starts the timer whatever the number of titles; the check for a single
    // title belongs to setting the titles.
    view->setAutoScroll(true);
    EXPECT_TRUE(view->isTimerRunning());
    view->setTitlesGroup({ "Only", "More" });
    EXPECT_TRUE(view->isTimerRunning());
    EXPECT_TRUE(view->mainView()->isScrollEnabled());
    view->removeFromSuperview();
}

TEST_F(PairingStepWidgets, AStageIconTurnsItsRingRoundItsPicture)
{
    auto icon = std::make_shared<JVACustomGifView>();
    icon->setFrame(CGRect::make(0, 0, 128, 128));
    icon->setIconName("Activator.bundle/jv_activator_search_icloud");
    icon->layoutIfNeeded();
    // The brand's button colour; without a brand's theme the kit's blue.
    auto theme = JVTheme::theme();
    auto button = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    EXPECT_TRUE(icon->backgroundColor() && icon->backgroundColor()->isEqual(*button));
    ASSERT_TRUE(icon->animateView()->image()) << "the ring's picture is in the bundle";
    EXPECT_EQ(icon->animateView()->frame(), icon->bounds());
    auto picture = icon->iconView()->image();
    ASSERT_TRUE(picture);
    CGRect centre = icon->iconView()->frame();
    // The picture keeps its own width and is centred in the 128-point icon, so its middle is at 64
    // both ways.
    EXPECT_EQ(centre.size.width, picture->size().width);
    EXPECT_DOUBLE_EQ(centre.origin.x + centre.size.width / 2, 64);
    EXPECT_DOUBLE_EQ(centre.origin.y + centre.size.height / 2, 64);

    EXPECT_FALSE(icon->animateView()->layer()->animationForKey(JVACustomGifView::kRotationKey));
    icon->startAnimation();
    auto spin = std::dynamic_pointer_cast<CABasicAnimation>(
        icon->animateView()->layer()->animationForKey(JVACustomGifView::kRotationKey));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath(), "transform.rotation.z");
    EXPECT_DOUBLE_EQ(spin->duration(), 2);
    EXPECT_TRUE(std::isinf(spin->repeatCount())) << "for ever";
}

TEST_F(PairingStepWidgets, TheStagedSearchTurnsItsTwoHintsAndSpinsItsStageIcons)
{
    auto step = JVAActivatorNewSearchDeviceView::make();
    step->setFrame(CGRect::make(0, 0, 375, 603));
    root->view()->addSubview(step);
    step->layoutIfNeeded();
    auto hints = step->hints();
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->titlesGroup(), (std::vector<std::string> { "Keep the device close to the router",
                                        "Keep the phone on the same Wi-Fi" }));
    EXPECT_TRUE(hints->autoScroll() && hints->infiniteLoop());
    // The test never calls startAnimation here: the step itself must have set its three icons
    // turning by the time it is laid out.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(step->stageIcon(i)->animateView()->layer()->animationForKey(JVACustomGifView::kRotationKey)) << i;
    EXPECT_EQ(step->stageIcon(1)->iconName(), "Activator.bundle/jv_activator_search_icloud");
    step->removeFromSuperview();
}

// The failure alert's content: a 43-point picture at its top, the title
// 14 units under it, 16 units in from each side, at most two lines of
// regular 16-point text, and 14 units under the title.
TEST_F(PairingStepWidgets, TheFailureAlertsPictureAndTitleStandAsDrawn)
{
    // Distances scale with the screen while the picture stays at 43 points. On a 375-point-wide
    // screen u is 1 and the width 345, so the picture starts at x 151, and the title at y 57 with
    // a width of 313.
    double u = JV_ScreenWidth() / 375;
    double width = JV_ScreenWidth() - 30;
    struct Case {
        const char* what;
        std::string title;
        int lines;
    } cases[] = {
        { "one line", "The device could not be added", 1 },
        { "a long title keeps to two lines",
            "The device could not be added because it did not answer in time, and the network it was given may be "
            "out of its reach or busy with other devices",
            2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The height passed in is zero; the view works out its own from the title, as the last
        // check of the loop measures.
        auto view = JVADeviceFailureAlertView::failureViewWithFrame(CGRect::make(0, 0, width, 0), "", c.title);
        EXPECT_EQ(view->imageView()->frame(), CGRect::make((width - 43) / 2, 0, 43, 43));
        auto label = view->titleLabel();
        EXPECT_EQ(label->numberOfLines(), 2);
        EXPECT_EQ(label->font()->pointSize(), 16);
        EXPECT_FALSE(label->font()->isBold());
        EXPECT_NEAR(label->frame().minY(), 43 + 14 * u, 0.01);
        EXPECT_NEAR(label->frame().minX(), 16 * u, 0.01);
        EXPECT_NEAR(label->frame().width(), width - 32 * u, 0.01);
        double line = label->font()->lineHeight();
        // Half a line of tolerance allows for rounding yet still tells one line from two.
        EXPECT_NEAR(label->frame().height(), c.lines * line, line / 2);
        EXPECT_NEAR(view->frame().height(), label->frame().maxY() + 14 * u, 0.01);
    }
}
