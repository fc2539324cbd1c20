// The refresh controls: the animated header's states (with and without
// the error road), its pull progress, the real vector animations it
// plays, its haptic tick, the load-more footer, and the plain text header
// a table gets in the user's language.

#include "platform/foundation/NSBundle.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/controls/LOTAnimationView.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/lists/UITableViewCell.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/uikit/core/alert/AlertFixture.h"
#include "platform/uikit/feedback/UIImpactFeedbackGenerator.h"
#include "tests/support/ScopedLanguage.h"
#include "uikit/refresh/JVRefreshAutoFooter.h"
#include "uikit/refresh/JVRefreshStateHeader.h"
#include "uikit/refresh/UIScrollViewJVPullRefresh.h"
#include "uikit/refresh/JVSmartRefreshHeader.h"

using namespace alert_test;

namespace {

// Puts a table with the animated header into the alert fixture's window and counts the header's
// refresh calls. Time is a manual clock: clock->advance() moves the animations and timers, while
// NSRunLoop::runUntilIdle() lets work queued on the main queue run. A test that checks a step in
// between uses these two directly, and settle() when it wants the end result.
struct RefreshTest : AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        // Set before the header is made, so that the bundle is in place when the header looks for
        // its animation files.
        NSBundle::setMainBundle(NSBundle::bundleWithPath((testsupport::sourceDir() / "app" / "bundle").string()));
        table = std::make_shared<UITableView>(CGRect::make(0, 0, 375, 600));
        window->addSubview(table);
        header = JVSmartRefreshHeader::headerWithRefreshingBlock([this] { ++refreshes; });
        setJv_refreshHeader(*table, header);
        window->layoutIfNeeded();
    }
    void TearDown() override
    {
        // The main bundle is global to the process and would otherwise stay changed for later
        // tests.
        NSBundle::setMainBundle(nullptr);
        AlertTest::TearDown();
    }
    // Counts the pixels that are clearly drawn, whatever their colour. The top byte of a pixel is
    // its alpha, and it has to be above 0x40, about a quarter: 0x41 counts, 0x40 does not, so
    // faint edges of the drawing are left out.
    static int inkPixels(const UIImagePtr& image)
    {
        int n = 0;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 0; x < image->pixelWidth(); ++x)
                if ((image->pixelAt(x, y) >> 24) > 0x40)
                    ++n;
        return n;
    }
    std::shared_ptr<UITableView> table;
    std::shared_ptr<JVSmartRefreshHeader> header;
    int refreshes = 0;
};

} // namespace

TEST_F(RefreshTest, BothAnimationsAreRealAndDrawWhatTheyShow)
{
    auto pull = header->pullView();
    auto spin = header->refreshAnimationView();
    ASSERT_TRUE(pull->hasAnimation()) << "load.json from the bundle";
    ASSERT_TRUE(spin->hasAnimation()) << "fresh.json from the bundle";
    EXPECT_EQ(pull->totalFrames(), 60u);
    EXPECT_EQ(inkPixels(pull->renderFrameAtProgress(0, 72, 100)), 0) << "an empty ring before the pull";
    int half = inkPixels(pull->renderFrameAtProgress(0.5, 72, 100));
    int full = inkPixels(pull->renderFrameAtProgress(1, 72, 100));
    EXPECT_GT(half, 0);
    // Asks for more than one and a half times the ink, not just more: if half the pull draws 400
    // pixels, the full ring needs at least 601.
    EXPECT_GT(full, half + half / 2) << "the ring fills with the pull";
    // An unknown name still gives a view, one without an animation, so a caller checks
    // hasAnimation() and not the pointer.
    auto missing = LOTAnimationView::animationNamed_inBundle("JVSmartRefreshHeader/none", nullptr);
    EXPECT_FALSE(missing->hasAnimation());
}

TEST_F(RefreshTest, ThePullFillsFromThirtyToSixtyPoints)
{
    struct Case {
        double offset, progress;
    };
    // The first 30 points fill nothing and the next 30 fill the ring: an offset of -45 gives (45 -
    // 30) / 30 = 0.5. The result is held between 0 and 1, so -20 stays at 0 and -80 at 1.
    for (auto c : { Case { -20, 0 }, Case { -45, 0.5 }, Case { -60, 1 }, Case { -80, 1 } }) {
        // The offset is handed over in the form of an observed change, with the point under "new",
        // so no finger or scrolling is needed.
        header->scrollViewContentOffsetDidChange(Value::dict({ { "new", Value::dict({ { "x", 0 }, { "y", c.offset } }) } }));
        EXPECT_DOUBLE_EQ(header->pullView()->animationProgress(), c.progress) << "offset " << c.offset;
    }
}

TEST_F(RefreshTest, EndingPlaysTheFinishButAnErrorGoesIdleAtOnce)
{
    struct Case {
        const char* name;
        bool withError;
    };
    for (auto c : { Case { "normal end", false }, Case { "error end", true } }) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture and would carry the first case's refresh into the
        // second.
        refreshes = 0;
        header->beginRefreshing();
        EXPECT_EQ(header->state(), JVRefreshState::Refreshing);
        EXPECT_EQ(refreshes, 1);
        EXPECT_TRUE(header->refreshAnimationView()->isAnimationPlaying());
        EXPECT_TRUE(header->refreshAnimationView()->loopAnimation());
        EXPECT_TRUE(header->pullView()->isHidden());
        // Half a second lets the loop move, so the range below is checked on a spinner in motion.
        clock->advance(0.5);
        double p = header->refreshAnimationView()->animationProgress();
        EXPECT_GE(p, 0.19);
        EXPECT_LE(p, 0.59) << "the loop stays within its stretch";

        header->setState(JVRefreshState::Refreshing);
        EXPECT_EQ(refreshes, 1) << "the same state again does nothing";

        if (c.withError) {
            header->endRefreshingWithError();
            EXPECT_TRUE(header->isError());
            EXPECT_EQ(header->state(), JVRefreshState::Refreshing) << "the change waits for the main queue";
            // The clock does not move here. The error road needs nothing but the main queue's
            // turn, which proves that it waits for no animation.
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(header->state(), JVRefreshState::Idle) << "no finishing animation";
        } else {
            // Time the finish needs from where the loop stands now, at 0.8 of normal speed. With
            // progress 0.5 and a duration of 2 s it is 0.5 * 2 / 0.8 = 1.25 s. It has to be read
            // before endRefreshing(), which sets the animation off towards its end.
            double left = (1 - header->refreshAnimationView()->animationProgress()) * header->refreshAnimationView()->duration() / 0.8;
            header->endRefreshing();
            EXPECT_FALSE(header->isError());
            EXPECT_EQ(header->state(), JVRefreshState::Refreshing) << "still refreshing while the finish plays";
            EXPECT_TRUE(header->isFinishing());
            // The extra 0.05 s carries the clock safely past the last frame but not past the 0.6 s
            // pause that follows, so the header must still be refreshing.
            clock->advance(left + 0.05);
            EXPECT_EQ(header->refreshAnimationView()->animationProgress(), 1.0);
            EXPECT_EQ(header->state(), JVRefreshState::Refreshing) << "and 0.6 s more";
            clock->advance(0.61);
            EXPECT_EQ(header->state(), JVRefreshState::Idle);
        }
        settle();
    }
    // Starts with the flag already set, as an earlier failed refresh would leave it, to show that
    // the normal end does not take over the old result.
    header->setIsError(true);
    header->beginRefreshing();
    header->endRefreshing();
    EXPECT_FALSE(header->isError()) << "a normal end clears the flag first";
    settle(2);
}

TEST_F(RefreshTest, ComingBackRestartsTheSpinnerLoop)
{
    header->beginRefreshing();
    clock->advance(0.3);
    UIApplication::sharedApplication()->enterBackground();
    UIApplication::sharedApplication()->enterForeground();
    EXPECT_TRUE(header->refreshAnimationView()->isAnimationPlaying());
    // The clock stands still between the return and this check, so the spinner is exactly at the
    // start of its loop, not where it was 0.3 s into the refresh.
    EXPECT_DOUBLE_EQ(header->refreshAnimationView()->animationProgress(), 0.19);
    // The error road has no finish to play, so the header is idle again soon after.
    header->endRefreshingWithError();
    settle();
}

TEST_F(RefreshTest, TheFooterLoadsMoreAtTheEndAndStopsWithNoMoreData)
{
    int loads = 0;
    auto footer = JVRefreshAutoFooter::footerWithRefreshingBlock([&] { ++loads; });
    footer->setTitle("No more data", JVRefreshState::NoMoreData);
    table->setContentSize({ 375, 1000 });
    setJv_refreshFooter(*table, footer);
    EXPECT_DOUBLE_EQ(footer->frame().minY(), 1000) << "below the content";
    // Attaching the footer also makes room for it: the table's bottom inset grows by the footer's
    // height, so it can be scrolled into view.
    EXPECT_DOUBLE_EQ(table->contentInset().bottom, JVRefreshAutoFooter::kDefaultHeight);
    footer->beginRefreshing();
    EXPECT_EQ(loads, 1);
    // Unlike the header's endings, this one is checked without moving the clock or running the
    // main queue: the footer's state changes within the call.
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), JVRefreshState::NoMoreData);
    EXPECT_EQ(footer->titleForState(footer->state()), "No more data");
    // The footer follows the content size, so emptying the list hides it with no further call.
    table->setContentSize({ 375, 0 });
    EXPECT_TRUE(footer->isHidden()) << "an empty list has nothing to load more of";
}

// A page that fails at once (the footer back to idle while the finger is
// still at the end) is asked again by the next drag, not by every move of
// the same one.
TEST_F(RefreshTest, AFailedPageIsAskedAgainByTheNextDragOnly)
{
    int loads = 0;
    // Declared before it is assigned because the block has to end the very footer it belongs to.
    // The block holds a reference to this variable; a copy taken at that moment would still be
    // null.
    std::shared_ptr<JVRefreshAutoFooter> footer;
    footer = JVRefreshAutoFooter::footerWithRefreshingBlock([&] {
        ++loads;
        // Ends inside the block itself, so the footer is idle again before the current finger move
        // has been dealt with and the next move finds it ready to load.
        footer->endRefreshing();
    });
    table->setContentSize({ 375, 1000 });
    setJv_refreshFooter(*table, footer);
    window->layoutIfNeeded();
    // Moves the finger up 560 points in steps of 20. The content is 400 points taller than the
    // table, so the end is reached with many moves still to come, and those must not load again.
    // An ASSERT in here leaves just this lambda, not the test.
    auto dragToTheEnd = [this] {
        auto touch = UITestDriver::touchDown({ 187, 580 });
        ASSERT_TRUE(touch);
        for (int y = 560; y >= 20; y -= 20) {
            UITestDriver::touchMove(*touch, { 187, double(y) });
            settle(0.02);
        }
        UITestDriver::touchUp(*touch);
    };
    dragToTheEnd();
    EXPECT_EQ(loads, 1) << "one load for the drag that reached the end";
    // Back to the top, so that the second drag travels the whole way to the end like the first.
    table->setContentOffset({ 0, 0 });
    dragToTheEnd();
    EXPECT_EQ(loads, 2) << "the next drag asks again";
}

// A refresh whose list's insets changed while it ran (its page covered by
// another, its header grown or shrunk) closes to the list's top as it
// stands when the refresh ends, and the idle header shows the empty ring,
// not the spinner stopped where the refresh left it.
TEST_F(RefreshTest, EndingClosesToTheListsTopAsItStandsThenAndHidesTheSpinner)
{
    struct Case {
        const char* name;
        double insetChange;
        bool withError;
    };
    const Case cases[] = {
        { "the list's top grew, normal end", 30, false },
        { "the list's top shrank, normal end", -20, false },
        { "the list's top grew, error end", 30, true },
        { "unchanged", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the list at rest under its own 20-point inset, so the cases do not depend on the
        // one before.
        table->setContentInset(UIEdgeInsets { 20, 0, 0, 0 });
        table->setContentOffset({ 0, -table->adjustedContentInset().top });
        header->beginRefreshing();
        settle(0.2);
        // While refreshing, the top inset is the list's own plus the header's room, so the change
        // is added to what is there. The header may then take back just its own share: 20 + 30
        // leaves 50 and 20 - 20 leaves 0, while putting back the 20 from the start would fail
        // both.
        UIEdgeInsets inset = table->contentInset();
        inset.top += c.insetChange;
        table->setContentInset(inset);
        if (c.withError) {
            header->endRefreshingWithError();
        } else {
            header->endRefreshing();
            // The normal end still has its finishing animation and pause to go through; the error
            // end does not need this time.
            settle(3);
        }
        settle(1);
        EXPECT_EQ(header->state(), JVRefreshState::Idle);
        EXPECT_DOUBLE_EQ(table->contentInset().top, 20 + c.insetChange) << "the header's room is gone";
        EXPECT_DOUBLE_EQ(table->contentOffset().y, -table->adjustedContentInset().top) << "the list rests at its top";
        EXPECT_TRUE(header->refreshAnimationView()->isHidden());
        EXPECT_FALSE(header->pullView()->isHidden());
        EXPECT_FALSE(header->refreshAnimationView()->isAnimationPlaying());
    }
}

namespace {

// A plain list whose one section pins a 44-point strip over 30 rows, as
// the home tab's room strip sits over its tiles.
struct PinnedStripList : UITableViewDataSource, UITableViewDelegate {
    long tableView_numberOfRowsInSection(UITableView&, long) override { return 30; }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        return std::make_shared<UITableViewCell>();
    }
    // 30 rows of 60 points and the 44-point strip make 1844 points, far more than the table's 600,
    // so the list can scroll and pin its strip.
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return 60; }
    std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 44; }
    std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView&, long) override
    {
        return std::make_shared<UIView>();
    }
};

} // namespace

// A pull let go past the trigger: the header opens its room as the finger
// lifts, and the list's bounce ends at the new top, so the strip sits just
// under the spinner with the first row under it. The bounce once went on to
// the old top, leaving the strip pinned a header's height over the rows
// with an empty band above it, until the refresh ended.
TEST_F(RefreshTest, APullLetGoPastTheTriggerRestsUnderTheOpenHeaderWithThePinnedStripOnTheRows)
{
    auto list = std::make_shared<PinnedStripList>();
    table->setDataSource(list);
    table->setDelegate(list);
    table->reloadData();
    window->layoutIfNeeded();
    struct Case {
        const char* name;
        double pull; // how far the finger moves down
        bool refreshes;
    };
    const Case cases[] = {
        { "a long pull", 400, true },
        { "a pull just past the trigger", 200, true },
        { "a short pull", 50, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases are compared by difference, since the fixture's counter keeps running through the
        // loop.
        int before = refreshes;
        auto touch = UITestDriver::touchDown({ 187, 100 });
        ASSERT_TRUE(touch);
        // Ten even moves in 0.3 s, the finger travelling 40, 20 or 5 points a step for the three
        // pulls.
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.03);
            UITestDriver::touchMove(*touch, { 187, 100 + c.pull * i / 10 });
        }
        // The finger rests for 0.2 s and reports the same point again, so it lifts without speed
        // and the list moves by its bounce alone, not by a fling.
        clock->advance(0.2);
        UITestDriver::touchMove(*touch, { 187, 100 + c.pull });
        UITestDriver::touchUp(*touch);
        settle(1);
        EXPECT_EQ(refreshes - before, c.refreshes ? 1 : 0);
        // A pull that passed the trigger leaves the header's height open; a short one must leave
        // nothing.
        double open = c.refreshes ? JVSmartRefreshHeader::kHeight : 0;
        EXPECT_DOUBLE_EQ(table->contentOffset().y, -open) << "the list rests under the open header";
        auto strip = table->headerViewForSection(0);
        auto first = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        ASSERT_TRUE(strip && first);
        // A null view converts to window coordinates. The table starts at the window's top, so
        // with an offset of -open the content's first point appears at open: the strip's top is
        // there and the first row follows 44 points lower.
        CGRect stripOnScreen = table->convertRect_toView(strip->frame(), nullptr);
        CGRect rowOnScreen = table->convertRect_toView(first->frame(), nullptr);
        EXPECT_DOUBLE_EQ(stripOnScreen.minY(), open) << "the strip sits right under the spinner";
        EXPECT_DOUBLE_EQ(rowOnScreen.minY(), stripOnScreen.maxY()) << "the first row is not under the strip";
        // Also called after the short pull, where no refresh runs; the header must then simply
        // stay idle.
        header->endRefreshing();
        settle(3);
        EXPECT_EQ(header->state(), JVRefreshState::Idle);
        EXPECT_DOUBLE_EQ(table->contentOffset().y, 0);
        EXPECT_DOUBLE_EQ(table->convertRect_toView(table->headerViewForSection(0)->frame(), nullptr).minY(), 0)
            << "the strip is back at the list's top";
    }
    // The table belongs to the fixture and outlives the local list, so both links are cut before
    // the test returns.
    table->setDataSource({});
    table->setDelegate({});
}

// A second pull while the first one's refresh runs or finishes: whenever it
// comes, the list ends at rest at its top, the header idle with an empty
// ring, and a pull that came after the first closed refreshes once more.
TEST_F(RefreshTest, ASecondPullDuringTheFirstEndsAtTheListsTop)
{
    auto list = std::make_shared<PinnedStripList>();
    table->setDataSource(list);
    table->setDelegate(list);
    table->reloadData();
    window->layoutIfNeeded();
    // One complete pull: 0.3 s of movement, then lift seconds of rest before the finger goes up.
    // With a lift of 0.2 it lasts half a second.
    auto pull = [&](double distance, double lift) {
        auto touch = UITestDriver::touchDown({ 187, 100 });
        ASSERT_TRUE(touch);
        for (int i = 1; i <= 10; ++i) {
            clock->advance(0.03);
            UITestDriver::touchMove(*touch, { 187, 100 + distance * i / 10 });
        }
        clock->advance(lift);
        UITestDriver::touchMove(*touch, { 187, 100 + distance });
        UITestDriver::touchUp(*touch);
    };
    // When the answer ends the first refresh, counted from the second
    // pull's first touch.
    const double ends[] = { -2, -1.2, -0.9, -0.5, -0.2, 0, 0.1, 0.25, 0.5, 2 };
    for (double end : ends) {
        SCOPED_TRACE("the first refresh ends at " + std::to_string(end) + " s");
        pull(400, 0.2);
        settle(1);
        // The case means nothing unless the first pull really started a refresh, so the test stops
        // here if it did not.
        ASSERT_EQ(header->state(), JVRefreshState::Refreshing);
        // A negative time means that the first refresh is told to end before the second touch. At
        // -0.2 its finish is still playing when the finger comes down; at -2 the header has had
        // much longer to close.
        if (end < 0) {
            header->endRefreshing();
            clock->advance(-end);
            NSRunLoop::runUntilIdle();
            pull(400, 0.2);
        } else {
            // The drag is written out here instead of using the lambda, because the first refresh
            // has to be ended between two of its moves or while the finger rests at the bottom. It
            // covers the same 400 points in the same 0.3 s.
            auto touch = UITestDriver::touchDown({ 187, 100 });
            ASSERT_TRUE(touch);
            for (int i = 1; i <= 10; ++i) {
                clock->advance(0.03);
                UITestDriver::touchMove(*touch, { 187, 100 + 40.0 * i });
                // Picks the move nearest to the wanted time, half a step being 0.015 s. For 0.1 it
                // is the third move, at 0.09 s; the fourth, at 0.12 s, is already too far. For
                // 0.25 it is the eighth, at 0.24 s.
                if (std::abs(0.03 * i - end) < 0.015)
                    header->endRefreshing();
            }
            // Times after the last move are waited out with the finger still down: 0.5 adds 0.2 s
            // and 2 adds 1.7 s.
            if (end > 0.3) {
                clock->advance(end - 0.3);
                header->endRefreshing();
            }
            clock->advance(0.2);
            UITestDriver::touchUp(*touch);
        }
        // The second pull may have started a refresh of its own, at a moment that differs from
        // case to case. Each round gives the header 3 s and then ends a refresh that is still
        // running. One that is already finishing is left alone, as it goes idle by itself.
        for (int i = 0; i < 4; ++i) {
            settle(3);
            if (header->state() == JVRefreshState::Refreshing && !header->isFinishing())
                header->endRefreshing();
        }
        settle(3);
        EXPECT_EQ(header->state(), JVRefreshState::Idle);
        // The fixture gives the table no inset of its own, so anything above 0 would be room the
        // header failed to give back.
        EXPECT_DOUBLE_EQ(table->contentInset().top, 0) << "no header room is left open";
        EXPECT_DOUBLE_EQ(table->contentOffset().y, 0) << "the list rests at its top";
        EXPECT_DOUBLE_EQ(header->pullView()->animationProgress(), 0) << "the ring is empty";
        EXPECT_DOUBLE_EQ(table->convertRect_toView(table->headerViewForSection(0)->frame(), nullptr).minY(), 0);
    }
    table->setDataSource({});
    table->setDelegate({});
}

// A refresh nothing ends stops by itself at the limit, as failed; one
// answered in time is not touched, and a watch ends only the refresh it
// watched, never a newer one.
TEST_F(RefreshTest, ARefreshNothingEndsStopsAtItsTimeLimitAndOnlyThatOne)
{
    const double limit = JVSmartRefreshHeader::kRefreshingTimeLimit;
    EXPECT_DOUBLE_EQ(header->refreshingTimeLimit(), limit);

    // Never answered.
    header->beginRefreshing();
    // Looks at the header 0.1 s before the limit and, after the next step, 0.1 s past it, so the
    // limit is tested from both sides.
    clock->advance(limit - 0.1);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(header->isRefreshing()) << "not before the limit";
    clock->advance(0.2);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(header->state(), JVRefreshState::Idle);
    EXPECT_TRUE(header->isError()) << "it ends as failed";
    EXPECT_TRUE(header->refreshAnimationView()->isHidden()) << "the spinner is gone";
    settle(1);

    // Ended at 9 s; pulled again at once: the first watch leaves the second pull alone.
    header->beginRefreshing();
    clock->advance(limit - 1);
    header->endRefreshingWithError();
    NSRunLoop::runUntilIdle();
    ASSERT_EQ(header->state(), JVRefreshState::Idle);
    header->beginRefreshing();
    // The first watch was due 1 s after the second refresh began, so 2 s goes past it while the
    // second watch still has limit - 2 seconds left.
    clock->advance(2);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(header->isRefreshing()) << "the older watch ended the newer pull";
    // Counted from its start, the second refresh has now run for limit + 2 seconds, well past its
    // own limit.
    clock->advance(limit);
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(header->isRefreshing()) << "its own watch ends it";
    settle(1);

    // A given block ends the refresh in its own way.
    int ends = 0;
    // With a block the header does not end the refresh as failed by itself; it calls the block
    // once and leaves the ending to it. This one takes the normal road, so the finish has to play
    // out before the header is idle.
    header->setRefreshingTimeLimit(3, [&] {
        ++ends;
        header->endRefreshing();
    });
    header->beginRefreshing();
    clock->advance(3.1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(ends, 1);
    settle(2);
    EXPECT_EQ(header->state(), JVRefreshState::Idle);
    // A limit of 0 turns the watch off: the refresh is still running after 60 s, so the test has
    // to end it itself.
    header->setRefreshingTimeLimit(0);
    header->beginRefreshing();
    clock->advance(60);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(header->isRefreshing()) << "no limit waits";
    header->endRefreshingWithError();
    settle(1);
}

TEST_F(RefreshTest, PassingTheTriggerTicksLightlyOncePerPass)
{
    // The list of played feedback is shared by the whole process. It is emptied here so that
    // earlier pulls do not count, and again at the end for the tests that follow.
    UIFeedbackGenerator::clearPlayedFeedback();
    auto ticks = [] { return UIFeedbackGenerator::playedFeedback().size(); };
    header->setState(JVRefreshState::Pulling);
    // An ASSERT, because the next lines read the last entry and there would be none in an empty
    // list.
    ASSERT_EQ(ticks(), 1u);
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().back().kind, UIFeedbackEvent::Kind::Impact);
    EXPECT_EQ(UIFeedbackGenerator::playedFeedback().back().style, int(UIImpactFeedbackStyle::Light));
    header->setState(JVRefreshState::Pulling);
    EXPECT_EQ(ticks(), 1u) << "staying past the trigger ticks no more";
    header->setState(JVRefreshState::Idle);
    EXPECT_EQ(ticks(), 1u);
    // Going back to idle is what arms the next tick; the repeated Pulling above came without it
    // and stayed silent.
    header->setState(JVRefreshState::Pulling);
    EXPECT_EQ(ticks(), 2u) << "each new pass past the trigger ticks";
    header->setState(JVRefreshState::Idle);
    UIFeedbackGenerator::clearPlayedFeedback();
}

TEST_F(RefreshTest, TheTablesTextHeaderSpeaksTheUsersLanguage)
{
    struct Case {
        const char* language;
        const char* idle;
        const char* pulling;
        const char* refreshing;
    };
    for (auto c : { Case { "en-US", "Pull down to refresh", "Release to refresh", "Refreshing…" },
             Case { "zh-Hans-CN", "下拉刷新", "松开刷新", "刷新中…" } }) {
        // Must come before the header is made and stay until its titles are read, since they are
        // looked up in the language in force. It ends with each turn of the loop, so the two
        // languages do not mix.
        testsupport::ScopedLanguage shown(c.language);
        auto list = std::make_shared<UITableView>(CGRect::make(0, 0, 375, 600));
        // Merely a live target for the action. The test starts no refresh, so the count is not
        // touched.
        auto owner = std::make_shared<int>(0);
        jv_addPullRefreshWithTarget_action(*list, owner, [](int& calls) { ++calls; });
        // The table hands back its header as a general type; the cast fails if it was given
        // anything other than the text header, and the titles below could not be read.
        auto text = std::dynamic_pointer_cast<JVRefreshStateHeader>(jv_refreshHeader(*list));
        ASSERT_TRUE(text) << c.language;
        EXPECT_EQ(text->titleForState(JVRefreshState::Idle), c.idle) << c.language;
        EXPECT_EQ(text->titleForState(JVRefreshState::Pulling), c.pulling) << c.language;
        EXPECT_EQ(text->titleForState(JVRefreshState::Refreshing), c.refreshing) << c.language;
        EXPECT_TRUE(text->lastUpdatedTimeLabel()->isHidden());
        EXPECT_TRUE(text->isAutomaticallyChangeAlpha());
    }
}
