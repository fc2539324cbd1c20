#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/gestures/UIPanGestureRecognizer.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/scroll/UIScrollView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// Writes down what the scroll view tells its delegate, in order.
struct Journal : UIScrollViewDelegate {
    std::vector<std::string> events;
    int scrolls { 0 };
    std::optional<CGPoint> retarget;

    void note(std::string e)
    {
        // Runs of scrolls count once, so the order reads plainly.
        if (e == "scroll") {
            ++scrolls;
            if (!events.empty() && events.back() == "scroll")
                return;
        }
        events.push_back(std::move(e));
    }
    void scrollViewDidScroll(UIScrollView&) override { note("scroll"); }
    void scrollViewWillBeginDragging(UIScrollView&) override { note("willBeginDragging"); }
    void scrollViewWillEndDragging_withVelocity_targetContentOffset(UIScrollView&, CGPoint, CGPoint& target) override
    {
        note("willEndDragging");
        if (retarget)
            target = *retarget;
    }
    void scrollViewDidEndDragging_willDecelerate(UIScrollView&, bool decelerate) override
    {
        note(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { note("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { note("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { note("didEndScrollingAnimation"); }
    void scrollViewDidScrollToTop(UIScrollView&) override { note("didScrollToTop"); }
};

struct ScrollFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // A 300 x 400 scroll view at (0, 100), clear of the safe area.
    std::shared_ptr<UIScrollView> makeScroll(CGSize content)
    {
        auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 100, 300, 400));
        scroll->setContentSize(content);
        scroll->setDelegate(journal);
        window->addSubview(scroll);
        window->layoutIfNeeded();
        return scroll;
    }
};

} // namespace

TEST_F(ScrollFixture, AdjustedInsetAddsTheSafeAreaAndContentRestsBelowIt)
{
    auto scroll = std::make_shared<UIScrollView>(window->bounds());
    scroll->setContentSize({ 375, 2000 });
    window->addSubview(scroll);
    window->layoutIfNeeded();
    // The screen's 44 points on top and 34 below.
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(44, 0, 34, 0));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -44)) << "content starts under the status bar, not behind it";

    scroll->setContentInset({ 10, 0, 20, 0 });
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(54, 0, 54, 0));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -44)) << "a new inset leaves the offset alone";
    EXPECT_EQ(scroll->minimumContentOffset(), CGPointMake(0, -54));
    EXPECT_EQ(scroll->maximumContentOffset(), CGPointMake(0, 2000 + 54 - 812));

    scroll->setContentOffset({ 0, -54 });
    scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    EXPECT_EQ(scroll->adjustedContentInset(), UIEdgeInsetsMake(10, 0, 20, 0));
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, -10)) << "content resting at the top stays at the top";

    // Content shorter than the view: the largest offset is the smallest.
    scroll->setContentSize({ 375, 100 });
    EXPECT_EQ(scroll->maximumContentOffset(), scroll->minimumContentOffset());
}

TEST_F(ScrollFixture, DragThenGlideTellsTheDelegateInThePlatformsOrder)
{
    auto scroll = makeScroll({ 300, 5000 });
    ASSERT_TRUE(UITestDriver::drag({ 150, 450 }, { 150, 250 }, 10, 0.2));
    EXPECT_TRUE(scroll->isDecelerating());
    double released = scroll->contentOffset().y;
    // The content followed the finger (less the slop before the pan began).
    EXPECT_GE(released, 185);
    EXPECT_LE(released, 195);

    clock->advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GT(scroll->contentOffset().y, released + 100) << "a flick carries the content on";
    EXPECT_EQ(journal->events, (std::vector<std::string> { "willBeginDragging", "scroll", "willEndDragging",
                                   "didEndDragging(decelerate)", "willBeginDecelerating", "scroll", "didEndDecelerating" }));
}

TEST_F(ScrollFixture, GlideStopsAtTheEndOfTheContent)
{
    auto scroll = makeScroll({ 300, 600 });
    ASSERT_TRUE(UITestDriver::drag({ 150, 450 }, { 150, 150 }, 6, 0.05));
    clock->advance(3);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 200));
}

TEST_F(ScrollFixture, PullingPastTheTopBouncesBackOrStopsWithBouncesOff)
{
    struct Case {
        bool bounces;
    };
    for (Case c : { Case { true }, Case { false } }) {
        SCOPED_TRACE(c.bounces ? "bounces" : "no bounce");
        auto scroll = makeScroll({ 300, 2000 });
        scroll->setBounces(c.bounces);
        auto touch = UITestDriver::touchDown({ 150, 150 });
        ASSERT_TRUE(touch);
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.05);
            UITestDriver::touchMove(*touch, { 150, 150 + 20.0 * i });
        }
        if (c.bounces) {
            EXPECT_LT(scroll->contentOffset().y, -20) << "the content follows past the edge";
            EXPECT_GT(scroll->contentOffset().y, -180) << "but less than the finger";
        } else {
            EXPECT_EQ(scroll->contentOffset().y, 0);
        }
        clock->advance(0.05);
        UITestDriver::touchUp(*touch);
        clock->advance(1);
        EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
        scroll->removeFromSuperview();
    }
}

TEST_F(ScrollFixture, PagingSettlesOnWholePages)
{
    struct Case {
        const char* name;
        double toX;
        double seconds;
        double page;
        int moves { 10 };
    };
    const Case cases[] = {
        { "a slow short drag falls back", 200, 1.0, 0 },
        { "a slow long drag goes on", 60, 1.0, 1 },
        { "a quick short flick goes on", 230, 0.05, 1 },
        // A busy frame can deliver a whole flick as one move.
        { "a flick in one move goes on", 160, 0.3, 1, 1 },
        { "a slow long drag in one move goes on", 60, 2.0, 1, 1 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scroll = makeScroll({ 900, 400 });
        scroll->setPagingEnabled(true);
        ASSERT_TRUE(UITestDriver::drag({ 280, 300 }, { c.toX, 300 }, c.moves, c.seconds));
        clock->advance(1);
        EXPECT_EQ(scroll->contentOffset(), CGPointMake(300 * c.page, 0));
        scroll->removeFromSuperview();
    }
}

TEST_F(ScrollFixture, TheDelegateCanMoveTheTarget)
{
    auto scroll = makeScroll({ 300, 5000 });
    journal->retarget = CGPointMake(0, 1000);
    ASSERT_TRUE(UITestDriver::drag({ 150, 450 }, { 150, 250 }, 10, 0.2));
    clock->advance(3);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 1000));
}

TEST_F(ScrollFixture, ATouchStopsTheGlideWhereItIs)
{
    auto scroll = makeScroll({ 300, 5000 });
    ASSERT_TRUE(UITestDriver::drag({ 150, 450 }, { 150, 250 }, 10, 0.2));
    clock->advance(0.1);
    double at = scroll->contentOffset().y;
    auto touch = UITestDriver::touchDown({ 150, 300 });
    ASSERT_TRUE(touch);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_TRUE(scroll->isTracking());
    clock->advance(2);
    EXPECT_EQ(scroll->contentOffset().y, at);
    UITestDriver::touchUp(*touch);
    EXPECT_FALSE(scroll->isTracking());
}

// A tap on a pager while it glides to a page (a tab chosen, then a tile
// tapped at once) stops it between two pages; the lift lets it settle on
// the nearer one, as a pager must never rest between pages.
TEST_F(ScrollFixture, ATapOnAGlidingPagerLetsItSettleOnAWholePage)
{
    auto scroll = makeScroll({ 900, 400 });
    scroll->setPagingEnabled(true);
    scroll->setContentOffset_animated(CGPointMake(300, 0), true);
    clock->advance(0.1);
    double at = scroll->contentOffset().x;
    ASSERT_GT(at, 0);
    ASSERT_LT(at, 300);
    auto touch = UITestDriver::touchDown({ 150, 300 });
    ASSERT_TRUE(touch);
    clock->advance(1);
    EXPECT_EQ(scroll->contentOffset().x, at) << "held where the finger stopped it";
    UITestDriver::touchUp(*touch);
    clock->advance(1);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(at < 150 ? 0 : 300, 0));
}

TEST_F(ScrollFixture, ProgrammaticScrollAnimatedAndNot)
{
    auto scroll = makeScroll({ 300, 5000 });
    scroll->setContentOffset({ 0, 300 });
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 300));
    EXPECT_EQ(journal->scrolls, 1);
    EXPECT_EQ(journal->events, (std::vector<std::string> { "scroll" }));

    journal->events.clear();
    journal->scrolls = 0;
    scroll->setContentOffset_animated({ 0, 900 }, true);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 300)) << "nothing moves before the next frame";
    clock->advance(0.15);
    double mid = scroll->contentOffset().y;
    EXPECT_GT(mid, 300);
    EXPECT_LT(mid, 900);
    clock->advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 900));
    EXPECT_GT(journal->scrolls, 3) << "one scroll per frame";
    EXPECT_EQ(journal->events, (std::vector<std::string> { "scroll", "didEndScrollingAnimation" }));
}

TEST_F(ScrollFixture, ScrollRectToVisibleMovesTheLeastAndScrollToTopAsksFirst)
{
    auto scroll = makeScroll({ 300, 5000 });
    scroll->scrollRectToVisible(CGRectMake(0, 700, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 350)) << "the rect's bottom edge meets the view's";
    scroll->scrollRectToVisible(CGRectMake(0, 500, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 350)) << "already in view: no move";
    scroll->scrollRectToVisible(CGRectMake(0, 100, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 100));

    journal->events.clear();
    EXPECT_TRUE(scroll->scrollToTop());
    clock->advance(1);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
    EXPECT_EQ(journal->events.back(), "didScrollToTop");
    scroll->setScrollsToTop(false);
    scroll->setContentOffset({ 0, 40 });
    EXPECT_FALSE(scroll->scrollToTop());
}

TEST_F(ScrollFixture, SidewaysDragOnAVerticalListGoesToTheEnclosingPager)
{
    auto pager = makeScroll({ 900, 400 });
    pager->setPagingEnabled(true);
    auto inner = std::make_shared<UIScrollView>(CGRectMake(0, 0, 300, 400));
    inner->setContentSize({ 300, 3000 });
    pager->addSubview(inner);
    window->layoutIfNeeded();

    ASSERT_TRUE(UITestDriver::drag({ 250, 300 }, { 50, 300 }, 10, 0.2));
    clock->advance(1);
    EXPECT_EQ(pager->contentOffset(), CGPointMake(300, 0));
    EXPECT_EQ(inner->contentOffset(), CGPointMake(0, 0));

    ASSERT_TRUE(UITestDriver::drag({ 250, 450 }, { 250, 250 }, 10, 0.2));
    clock->advance(3);
    EXPECT_EQ(pager->contentOffset(), CGPointMake(300, 0)) << "the inner list is off screen now, the pager only pages";
}

TEST_F(ScrollFixture, ScrollingDisabledIgnoresDrags)
{
    auto scroll = makeScroll({ 300, 3000 });
    scroll->setScrollEnabled(false);
    ASSERT_TRUE(UITestDriver::drag({ 150, 450 }, { 150, 250 }, 10, 0.2));
    clock->advance(2);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
    EXPECT_TRUE(journal->events.empty());
}

TEST_F(ScrollFixture, ObserversSeeChangesWhileTheirOwnerLives)
{
    auto scroll = makeScroll({ 300, 3000 });
    auto owner = std::make_shared<int>(0);
    std::vector<UIScrollViewChange> seen;
    std::vector<UIGestureRecognizerState> panStates;
    scroll->addChangeObserver(owner, [&](UIScrollView& s, UIScrollViewChange change) {
        if (seen.empty() || seen.back() != change)
            seen.push_back(change);
        if (change == UIScrollViewChange::PanState)
            panStates.push_back(s.panGestureRecognizer()->state());
    });
    scroll->setContentSize({ 300, 4000 });
    scroll->setContentInset({ 60, 0, 0, 0 });
    scroll->setContentOffset({ 0, 100 });
    EXPECT_EQ(seen, (std::vector<UIScrollViewChange> { UIScrollViewChange::ContentSize, UIScrollViewChange::ContentInset,
                        UIScrollViewChange::ContentOffset }));
    ASSERT_TRUE(UITestDriver::drag({ 150, 300 }, { 150, 400 }, 5, 0.5));
    ASSERT_GE(panStates.size(), 3u);
    EXPECT_EQ(panStates.front(), UIGestureRecognizerState::Began);
    EXPECT_EQ(panStates.back(), UIGestureRecognizerState::Ended);

    owner.reset();
    seen.clear();
    scroll->setContentOffset({ 0, 200 });
    EXPECT_TRUE(seen.empty()) << "an observer whose owner is gone is dropped";
}
