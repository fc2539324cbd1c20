/*
 * Drives a sideways pager through offsets, jumps and simulated touches on a manual clock, and
 * checks which pages are showing, pooled and current. The pager asks the source for an item, the
 * source calls back into the pager's dequeue, and the pager hands out a pooled page or makes one
 * of the registered class. Scrolling brings pages in at once, but the current index moves only
 * when a scroll ends, so the tests often send the end-of-scroll callback themselves. The later
 * tests cover the header shared by the pages, the title strip, and a sideways strip inside a page
 * that is lifted out while the pages move.
 */
#include <gtest/gtest.h>

#include "modulekit/paging/JVTabPagingContainer.h"
#include "modulekit/paging/JVTabPagingHoverView.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/view/UIScreen.h"
#include "platform/uikit/view/UIWindow.h"

namespace {

// A page that is its own vertical scroll view, with a tall content.
class TPage : public UIScrollView, public JVTabPagingContainerItemProtocol {
    JV_CLASS(TPage, UIScrollView)
public:
    TPage()
    {
        // Far taller than the largest offset used below, 330, so those offsets lie within the
        // range the page can scroll.
        setContentSize({ 375, 3000 });
        // An automatic safe-area inset could shift the resting offset away from 0, and the offset
        // checks count from 0.
        setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
    }
    std::shared_ptr<UIView> itemHeaderContainer() override { return header; }
    std::shared_ptr<UIView> itemHoverContainer() override { return hover; }
    bool updateItemHeaderView(const std::shared_ptr<UIView>& view) override
    {
        headerGiven = view;
        return true;
    }
    std::shared_ptr<UIView> header { std::make_shared<UIView>(CGRect::make(0, 0, 375, 200)) };
    // Starts at 200, where the header ends; the tests use the same figure as the sticking
    // position.
    std::shared_ptr<UIView> hover { std::make_shared<UIView>(CGRect::make(0, 200, 375, 52)) };
    std::shared_ptr<UIView> headerGiven;
};
// Makes the class known by name, since the pager is given the string "TPage" and not a type.
JV_REGISTER_CLASS(TPage);

class Source : public JVTabPagingContainerDataSource, public JVTabPagingContainerDelegate {
public:
    std::optional<std::size_t> numOfitemForPagingContainer(JVTabPagingContainer&) override { return count; }
    std::shared_ptr<NSObject> itemForPagingContainer_atIndex(JVTabPagingContainer& container, std::size_t index) override
    {
        // Noted for each request, so an unchanged size proves that a call never reached the
        // source.
        asked.push_back(index);
        return container.dequeueReusableItemWithReuseIdentifier("page");
    }
    void tabPaingContainer_willDisplayItem_forItemAtIndex(JVTabPagingContainer&, const std::shared_ptr<NSObject>&,
        std::size_t index) override
    {
        displayed.push_back(index);
    }
    void tabPaingContainer_currentItemDidChange_forItemAtIndex(JVTabPagingContainer&, const std::shared_ptr<NSObject>&,
        std::size_t index) override
    {
        current.push_back(index);
    }
    std::size_t count { 4 };
    std::vector<std::size_t> asked, displayed, current;
};

class JVTabPagingContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Goes in before any view is made, so that animations run on test time and move only when
        // a test advances the clock.
        clock = ManualClock::install();
        window = std::make_shared<UIWindow>();
        window->makeKeyAndVisible();
        paging = std::make_shared<JVTabPagingContainer>(CGRect::make(0, 0, 375, 600));
        window->addSubview(paging);
        paging->registerClass_forItemWithReuseIdentifier("TPage", "page");
        paging->setDatasource(source);
        paging->setDelegate(source);
        paging->layoutIfNeeded();
        // Layout may already have reported a current page. Clearing here and then reloading leaves
        // each test with exactly one entry, 0.
        source->current.clear();
        paging->reloadData();
    }
    void TearDown() override
    {
        window->setHidden(true);
        // Runs queued blocks while the fixture's objects still exist, instead of leaving them to
        // the next test.
        NSRunLoop::runUntilIdle();
    }
    std::vector<std::size_t> showing() const
    {
        std::vector<std::size_t> out;
        // The callers compare with lists such as { 2, 3 }, so this counts on the map being walked
        // in rising index order.
        for (const auto& [index, item] : paging->showingItems())
            out.push_back(index);
        return out;
    }
    // Finds only pages that are showing; a page waiting in the pool gives null, as does an index
    // out of range.
    std::shared_ptr<TPage> page(std::size_t index) const
    {
        // The result is compared with the end of a second call, which is valid only because both
        // calls refer to the same map.
        auto it = paging->showingItems().find(index);
        return it == paging->showingItems().end() ? nullptr : std::dynamic_pointer_cast<TPage>(it->second);
    }
    void scrollTo(double x)
    {
        paging->scrollView()->setContentOffset({ x, 0 });
        // Setting an offset in code brings no end-of-scroll callback, so it is sent by hand.
        // Without it pages would come and go but the current index would stay.
        paging->scrollViewDidEndDecelerating(*paging->scrollView());
    }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Source> source { std::make_shared<Source>() };
    std::shared_ptr<JVTabPagingContainer> paging;
};

} // namespace

TEST_F(JVTabPagingContainerTest, ShowsTheVisiblePagesAndPoolsTheRest)
{
    EXPECT_EQ(paging->currentIndex(), 0);
    EXPECT_EQ(showing(), (std::vector<std::size_t> { 0 }));
    EXPECT_EQ(source->current, (std::vector<std::size_t> { 0 }));
    EXPECT_DOUBLE_EQ(paging->scrollView()->contentSize().width, 4 * 375);

    auto first = page(0);
    scrollTo(2 * 375);
    EXPECT_EQ(showing(), (std::vector<std::size_t> { 2 }));
    EXPECT_EQ(page(2), first) << "page 0 left for the pool and came back as page 2";
    // Page 0 has to reach the pool before page 2 is asked for. The other way round a second page
    // would be made and one would be left here.
    EXPECT_EQ(paging->pooledItemCount("page"), 0u);
    EXPECT_EQ(paging->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(page(2)->frame().origin.x, 750);

    // The view now spans 937.5 to 1312.5, which cuts page 2 (750 to 1125) and page 3 (1125 to
    // 1500), so both must show.
    paging->scrollView()->setContentOffset({ 2.5 * 375, 0 });
    EXPECT_EQ(showing(), (std::vector<std::size_t> { 2, 3 }));
    EXPECT_EQ(paging->currentIndex(), 2) << "a page change ends only on a page boundary";
    scrollTo(3 * 375);
    EXPECT_EQ(showing(), (std::vector<std::size_t> { 3 }));
    EXPECT_EQ(paging->pooledItemCount("page"), 1u) << "page 2 waits in the pool";
    // The stop at two and a half pages left no entry, as no end of scroll was sent for it.
    EXPECT_EQ(source->current, (std::vector<std::size_t> { 0, 2, 3 }));
}

TEST_F(JVTabPagingContainerTest, NothingShowsWhileTheContainerHasNoWidth)
{
    auto empty = std::make_shared<JVTabPagingContainer>();
    auto src = std::make_shared<Source>();
    empty->registerClass_forItemWithReuseIdentifier("TPage", "page");
    empty->setDatasource(src);
    empty->reloadData();
    EXPECT_TRUE(empty->showingItems().empty());
    // -1 stands for no current page. The reload has to give up before asking the source, which the
    // empty list below confirms.
    EXPECT_EQ(empty->currentIndex(), -1);
    EXPECT_TRUE(src->asked.empty());
}

TEST_F(JVTabPagingContainerTest, ANewPageTakesTheVerticalOffsetByTheStickingRule)
{
    struct Case {
        const char* name;
        // Where the hover strip pins on the page's own scroll view; -1 means no such position is
        // set.
        double sticking;
        // The vertical offset page 0 has when it is left.
        double saved;
        double expected;
    };
    const Case cases[] = {
        { "no sticking position: the saved offset", -1, 330, 330 },
        { "header partly in view", 200, 120, 120 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paging->reloadDataWithPageAtIndex(0);
        ASSERT_EQ(paging->currentIndex(), 0);
        // Comes after the reload because a reload puts the sticking position back to -1.
        paging->setHoverViewPositionYOnCurrentItemScrollView(c.sticking);
        page(0)->setContentOffset({ 0, c.saved });
        paging->jumpToItemWithIndex_animated(1, false);
        ASSERT_TRUE(page(1));
        // With no sticking position 330 is carried over whole. With sticking at 200, a saved 120
        // has not reached it, so the header is still partly in view and 120 is carried over too.
        EXPECT_DOUBLE_EQ(page(1)->contentOffset().y, c.expected);
    }
    // Hover pinned (saved 250 at sticking 200): a new page above the
    // sticking position moves to it, one below it keeps its own offset.
    for (double own : { 50.0, 300.0 }) {
        SCOPED_TRACE(own);
        paging->reloadDataWithPageAtIndex(0);
        // Half a page across brings page 1 in beside page 0, which forces a second page to be
        // made. Scrolling back then sends it to the pool with its own offset still on it.
        paging->scrollView()->setContentOffset({ 0.5 * 375, 0 });
        auto other = page(1);
        ASSERT_TRUE(other && other != page(0));
        other->setContentOffset({ 0, own });
        scrollTo(0);
        ASSERT_EQ(paging->pooledItemCount("page"), 1u);
        paging->setHoverViewPositionYOnCurrentItemScrollView(200);
        page(0)->setContentOffset({ 0, 250 });
        paging->jumpToItemWithIndex_animated(2, false);
        ASSERT_EQ(page(2), other) << "the pooled page comes first";
        // An own offset of 50 lies above 200 and is raised to 200; 300 is past it and stays. The
        // saved 250 is copied in neither case.
        EXPECT_DOUBLE_EQ(page(2)->contentOffset().y, own < 200 ? 200 : own);
    }
}

TEST_F(JVTabPagingContainerTest, APulledDownPageSpringsBackInHalfASecond)
{
    page(0)->setContentOffset({ 0, -40 });
    paging->jumpToItemWithIndex_animated(1, false);
    ASSERT_TRUE(page(1));
    // The extra 0.05 s carries the clock past the end of the animation, so the final offset is
    // read and not one on the way.
    clock->advance(JVTabPagingContainer::kPullBackDuration + 0.05);
    EXPECT_DOUBLE_EQ(page(1)->contentOffset().y, 0);
}

TEST_F(JVTabPagingContainerTest, ReloadAndJumpRules)
{
    paging->setHoverViewPositionYOnCurrentItemScrollView(200);
    paging->reloadData();
    EXPECT_DOUBLE_EQ(paging->hoverViewPositionYOnCurrentItemScrollView(), -1);

    // Taken just before the jumps, so that only requests they cause could change the count.
    auto before = source->asked.size();
    paging->jumpToItemWithIndex_animated(0, false);
    // The source has four pages, so 3 is the last valid index.
    paging->jumpToItemWithIndex_animated(4, false);
    EXPECT_EQ(source->asked.size(), before) << "the current index and one past the end do nothing";
    EXPECT_EQ(paging->currentIndex(), 0);

    // 9 has no page behind it; the pager must end on page 0 and not on an index it cannot show.
    paging->reloadDataWithPageAtIndex(9);
    EXPECT_EQ(paging->currentIndex(), 0);
    paging->reloadDataWithPageAtIndex(3);
    EXPECT_EQ(paging->currentIndex(), 3);
    EXPECT_DOUBLE_EQ(paging->scrollView()->contentOffset().x, 3 * 375);
}

// A page's tab tapped while a swipe away from that page still settles
// (the current page changes only when the scroll ends).
TEST_F(JVTabPagingContainerTest, AJumpOvertakesASwipeStillSettlingOnAnotherPage)
{
    paging->jumpToItemWithIndex_animated(1, false);
    ASSERT_EQ(paging->currentIndex(), 1);
    // Cleared after the jump to page 1, so any entry from here on would mean the current page
    // changed.
    source->current.clear();
    // 200 points to the right in 0.08 s is a flick: on release the scroll view is still moving,
    // and page 0 is where it is heading.
    ASSERT_TRUE(UITestDriver::drag({ 60, 400 }, { 260, 400 }, 4, 0.08));
    ASSERT_TRUE(paging->scrollView()->isDecelerating()) << "released towards page 0";
    EXPECT_EQ(paging->currentIndex(), 1);

    // A jump to the current index does nothing when the pager is at rest. Here it has to act,
    // because the current index is still 1 while the scroll is on its way to page 0.
    paging->jumpToItemWithIndex_animated(1, true);
    // 20 steps of 0.05 s make one second. Draining the run loop after each step lets queued work
    // run in between, as it would in an app.
    for (int i = 0; i < 20; ++i) {
        clock->advance(0.05);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_DOUBLE_EQ(paging->scrollView()->contentOffset().x, 375) << "on the page asked for, not the swipe's";
    EXPECT_EQ(paging->currentIndex(), 1);
    EXPECT_TRUE(source->current.empty()) << "page 1 never stopped being the current one";
}

TEST_F(JVTabPagingContainerTest, OnlyTheCurrentPageScrollsToTop)
{
    // Two pages on screen when the scroll ends on page 1.
    paging->scrollView()->setContentOffset({ 0.5 * 375, 0 });
    auto zero = page(0), one = page(1);
    ASSERT_TRUE(zero && one);
    paging->jumpToItemWithIndex_animated(1, true);
    clock->advance(0.1);
    // Sent 0.1 s into the jump, to end the scroll before page 0 has had time to slide away.
    paging->scrollViewDidEndScrollingAnimation(*paging->scrollView());
    // In UIKit a tap on the status bar scrolls only if a single scroll view on screen allows it,
    // so the pager has to stand back for its page.
    EXPECT_FALSE(paging->scrollView()->scrollsToTop());
    EXPECT_TRUE(one->scrollsToTop());
}

TEST_F(JVTabPagingContainerTest, RegistrationAndReuse)
{
    EXPECT_FALSE(paging->dequeueReusableItemWithReuseIdentifier("nothing"));
    EXPECT_FALSE(paging->dequeueReusableItemWithReuseIdentifier(""));
    paging->registerClass_forItemWithReuseIdentifier("TPage", "");
    EXPECT_FALSE(paging->dequeueReusableItemWithReuseIdentifier(""));

    auto made = paging->dequeueReusableItemWithReuseIdentifier("page");
    ASSERT_TRUE(made);
    // The pager remembers the identifier an item was made under; pools are kept by identifier, so
    // a page can go back to the right one.
    EXPECT_EQ(paging->itemIdentifier(*made), "page");
    EXPECT_DOUBLE_EQ(std::static_pointer_cast<TPage>(made)->frame().width(), 375);
}

TEST_F(JVTabPagingContainerTest, HeaderGoesToEveryPageAndDropsIntoTheCurrentOne)
{
    auto header = std::make_shared<UIView>(CGRect::make(0, 0, 375, 180));
    paging->setHeaderView(header);
    // The page already showing gets the header at once, without a reload; page 1 gets it when it
    // comes in.
    EXPECT_EQ(page(0)->headerGiven, header);
    scrollTo(375);
    EXPECT_EQ(page(1)->headerGiven, header);
    EXPECT_EQ(paging->headerViewContainer()->superview(), page(1)->header) << "the header rides on the current page";
    // The wrapper takes the header's own 180, not the 200 of the page's holder.
    EXPECT_DOUBLE_EQ(paging->headerViewContainer()->frame().height(), 180);

    // While a horizontal drag starts, it is lifted into the container.
    paging->scrollViewWillBeginDragging(*paging->scrollView());
    // On a page it would slide away with that page; as a child of the pager it can stand still
    // while the pages move beneath.
    EXPECT_EQ(paging->headerViewContainer()->superview().get(), paging.get());
}

TEST(JVTabPagingHoverViewTest, TitlesRightViewLineAndSelection)
{
    auto clock = ManualClock::install();
    auto window = std::make_shared<UIWindow>();
    window->makeKeyAndVisible();

    auto blank = std::make_shared<JVTabPagingHoverView>();
    // With no titles given there is still one segment, titled with a single space.
    EXPECT_EQ(blank->titles(), std::vector<std::string> { " " });
    EXPECT_FALSE(blank->lineView());
    EXPECT_DOUBLE_EQ(blank->bounds().height(), JVTabPagingHoverView::kHeight);

    auto add = std::make_shared<UIView>(CGRect::make(0, 0, 44, 44));
    auto hover = std::make_shared<JVTabPagingHoverView>(std::vector<std::string> { "All", "Living room", "Kitchen" }, add, 1);
    window->addSubview(hover);
    hover->setFrame(CGRect::make(0, 100, hover->bounds().width(), hover->bounds().height()));
    window->layoutIfNeeded();
    // One device pixel in points, for example 0.5 at scale 2. The line lies below the strip's
    // normal height and adds exactly this much to it.
    double line = 1 / UIScreen::mainScreen()->scale();
    ASSERT_TRUE(hover->lineView());
    EXPECT_DOUBLE_EQ(hover->lineView()->frame().minY(), JVTabPagingHoverView::kHeight);
    EXPECT_DOUBLE_EQ(hover->lineView()->frame().minX(), 20);
    EXPECT_DOUBLE_EQ(hover->bounds().height(), JVTabPagingHoverView::kHeight + line);
    EXPECT_DOUBLE_EQ(add->frame().maxX(), hover->bounds().width());
    // The segments give up the 44 points the right view takes.
    EXPECT_DOUBLE_EQ(hover->segmentControl()->frame().width(), hover->bounds().width() - 44);

    std::vector<std::size_t> changed;
    hover->setPageDidChanged([&](std::size_t i) { changed.push_back(i); });
    // There are three titles, so 7 is out of range: the selection stays at 0 and the change
    // callback is not called, as the list checked after the tap shows.
    hover->segmentIndex(7);
    EXPECT_EQ(hover->segmentControl()->selectedSegmentIndex(), 0u);
    auto segment = hover->segmentControl();
    CGRect kitchen = segment->rectForSegmentAtIndex(2);
    EXPECT_GT(kitchen.minX(), segment->rectForSegmentAtIndex(1).minX());
    // The tap is given in window coordinates, hence the conversion to a null view.
    ASSERT_TRUE(UITestDriver::tapAtPoint(segment->convertPoint_toView({ kitchen.midX(), kitchen.midY() }, nullptr)));
    EXPECT_EQ(changed, std::vector<std::size_t> { 2 });
    // Gives the stripe time to finish sliding before its position is read.
    clock->advance(0.5);
    // The stripe sits under the chosen title, shifted by half the right view.
    EXPECT_NEAR(segment->indicatorView()->frame().midX(), kitchen.midX() + 22, 0.01);
    window->setHidden(true);
}

namespace {

// The container in these calls is the strip's own scroll view: moving to it is logged as "back",
// being taken out of it as "lifted".
class StripDelegate : public JVTabPagingDraggingDelegate {
public:
    std::optional<bool> isVisibleOnItem() override { return visible; }
    void contentMoveToContainer() override { log.push_back("back"); }
    void contentRemoveFromContainer() override { log.push_back("lifted"); }
    void didTap() override { log.push_back("tap"); }
    bool visible { true };
    std::vector<std::string> log;
};

} // namespace

TEST_F(JVTabPagingContainerTest, APagesSidewaysStripStaysStillWhileThePagesMove)
{
    auto current = page(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(JVTabPagingContainer::tabsPagingContainerForItem(*current), paging);
    auto strip = std::make_shared<JVTabPagingHorizontalDraggingContainer>(CGRect::make(0, 300, 375, 80));
    auto delegate = std::make_shared<StripDelegate>();
    strip->setDraggingDelegate(delegate);
    current->addSubview(strip);
    strip->setOwnerItem(current);
    // Setting the same owner a second time must not enter the strip twice, which the count of 1
    // below checks.
    strip->setOwnerItem(page(0));
    EXPECT_EQ(JVTabPagingHorizontalDraggingContainer::horizontalDragInterceptContainersAtItem(*current).size(), 1u);
    strip->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(strip->container()->contentSize().width, 375.1) << "a hair wider: its drags are its own";
    // Taken in window coordinates, because the content is about to change its superview and its
    // plain frames could not be compared.
    CGRect onScreen = strip->contentView()->convertRect_toView(strip->contentView()->bounds(), nullptr);

    paging->scrollViewWillBeginDragging(*paging->scrollView());
    EXPECT_FALSE(strip->contentViewOnContainer());
    EXPECT_EQ(strip->contentView()->superview().get(), paging.get());
    CGRect lifted = strip->contentView()->convertRect_toView(strip->contentView()->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(lifted.minY(), onScreen.minY()) << "it stays where it was on screen";

    // Ending the scroll on another page also puts the content back into its strip, although the
    // strip's own page is no longer the current one.
    scrollTo(375);
    EXPECT_TRUE(strip->contentViewOnContainer());
    EXPECT_EQ(strip->contentView()->superview(), strip->container());
    // One entry each: a whole drag lifts the content once and returns it once.
    EXPECT_EQ(delegate->log, (std::vector<std::string> { "lifted", "back" }));
}
