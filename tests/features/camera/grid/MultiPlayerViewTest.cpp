// The ready-made paged tile view: the page a selection shows and what the
// delegate hears (selection, a swipe to another page, none for a swipe
// back to the same page, double taps only when it answers them), the
// visible range by page, the switch between four and one to a page; and
// the dark room row.

#include <gtest/gtest.h>

#include "features/camera/grid/JVCameraMultiPlayerView.h"
#include "features/camera/grid/JVCameraPlayViewCollectionViewCell.h"
#include "features/camera/grid/JVCameraRoomTableViewCell.h"
#include "platform/foundation/Dispatch.h"
#include "platform/uikit/view/UIWindow.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace {

// Keeps what the view tells its delegate as short strings in the order heard, so one vector
// comparison checks the calls, their arguments, their order and that nothing else was told.
struct Heard : JVCameraMultiPlayerViewDelegate {
    bool doubleClicks { true };
    std::vector<std::string> events;
    // Answers yes for every operation except the double click, which follows the flag. A test can
    // so play a delegate without that method while the override below still exists to catch a
    // stray call.
    bool respondsTo(Operation op) const override { return op != Operation::DoubleClick || doubleClicks; }
    void multiPlayerView_didDoubleClickItemAtIndexPath(JVCameraMultiPlayerView&, const NSIndexPath& ip) override
    {
        events.push_back("double " + std::to_string(ip.item()));
    }
    void multiPlayerView_didSelectItemAtIndexPath(JVCameraMultiPlayerView&, const NSIndexPath& ip) override
    {
        events.push_back("select " + std::to_string(ip.item()));
    }
    // The new page comes first in the arguments but last in the text: page 0 from 1 is recorded as
    // "page 1->0".
    void multiPlayerView_didScrollToPage_fromPage(JVCameraMultiPlayerView&, std::size_t page, std::size_t from) override
    {
        events.push_back("page " + std::to_string(from) + "->" + std::to_string(page));
    }
};

class MultiPlayerView : public ::testing::Test {
protected:
    void SetUp() override
    {
        NSRunLoop::adoptCurrentThreadAsMain();
        window = std::make_shared<UIWindow>();
        window->setFrame({ 0, 0, 320, 480 });
        window->makeKeyAndVisible();
        // At 320 by 180, four tiles to a page are 160 by 90 each and a lone tile fills the view.
        // The sizes and offsets the tests expect all follow from this frame.
        players = std::make_shared<JVCameraMultiPlayerView>(CGRect { 0, 0, 320, 180 });
        window->addSubview(players);
        players->setDelegate(heard);
    }
    void TearDown() override
    {
        players->removeFromSuperview();
        window->setHidden(true);
        // Runs what is still queued on the main loop while the window, the view and the delegate
        // are alive; the fixture's members go only after this.
        NSRunLoop::runUntilIdle();
    }
    void tiles(std::size_t n)
    {
        std::vector<std::shared_ptr<JVCameraPlayView>> views;
        for (std::size_t i = 0; i < n; ++i)
            views.push_back(std::make_shared<JVCameraPlayView>());
        players->setPlayViewArray(views);
        window->layoutIfNeeded();
    }
    // Lays out first, so that a change of tiles or page size has reached the cells. The result is
    // null when there is no cell at the index or it is of another type, so callers assert it
    // before use.
    std::shared_ptr<JVCameraPlayViewCollectionViewCell> cellAt(long i)
    {
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<JVCameraPlayViewCollectionViewCell>(
            players->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem_inSection(i, 0)));
    }
    // The user's swipe settles at `page`.
    void swipeTo(std::size_t page)
    {
        auto& view = *players->collectionView();
        // Page 1 lies at x = 320. Moving the offset alone is not the end of a swipe, so the scroll
        // callback is then called by hand, with no gesture or animation to wait for.
        view.setContentOffset({ double(page) * view.bounds().size.width, 0 });
        players->scrollViewDidEndDecelerating(view);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<JVCameraMultiPlayerView> players;
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

} // namespace

TEST_F(MultiPlayerView, ASelectionShowsItsPageAndTheDelegateHearsItOnlyForATile)
{
    // Six tiles at four to a page give a full first page and a second page holding only tiles 4
    // and 5.
    tiles(6);
    EXPECT_EQ(players->numOfPerPage(), 4u);
    EXPECT_EQ(players->itemSize(), (CGSize { 160, 90 }));
    EXPECT_EQ(players->collectionView()->frame(), (CGRect { 0, 0, 320, 180 }));
    // 5 / 4 puts tile 5 on page 1, at offset 320. The visible range is a start and a length, cut
    // at the last tile: from 4, two tiles rather than four.
    players->selectItemAtIndex(5);
    EXPECT_EQ(players->selectedIndex(), 5u);
    EXPECT_EQ(players->currentPage(), 1u);
    EXPECT_EQ(players->collectionView()->contentOffset().x, 320);
    EXPECT_EQ(players->visibleRange(), (JVCameraMultiPlayerView::Range { 4, 2 }));
    players->selectItemAtIndex(6);
    EXPECT_EQ(players->selectedIndex(), 5u) << "one past the tiles does nothing";
    // A single entry proves two things: the refused index 6 was not told, and the page change made
    // by the selection itself was not reported as a swipe.
    EXPECT_EQ(heard->events, std::vector<std::string> { "select 5" });
    EXPECT_EQ(JVCameraMultiPlayerView::positionAtIndex(5), unsigned(UICollectionViewScrollPositionRight));
    EXPECT_EQ(JVCameraMultiPlayerView::positionAtIndex(4), unsigned(UICollectionViewScrollPositionLeft));

    // A swipe back to the first page is told; the selection is the delegate's.
    heard->events.clear();
    swipeTo(0);
    EXPECT_EQ(players->currentPage(), 0u);
    EXPECT_EQ(players->selectedIndex(), 5u);
    EXPECT_EQ(players->visibleRange(), (JVCameraMultiPlayerView::Range { 0, 4 }));
    // The view is already on page 0, so this second swipe must add nothing to the one event of the
    // first.
    swipeTo(0);
    EXPECT_EQ(heard->events, std::vector<std::string> { "page 1->0" }) << "a swipe that stays on its page tells nothing";
}

TEST_F(MultiPlayerView, OneToAPageShowsTheSelectedTilesPageAndZeroChangesNothing)
{
    tiles(6);
    players->selectItemAtIndex(5);
    players->setNumOfPerPage(0);
    EXPECT_EQ(players->numOfPerPage(), 4u);
    // With one to a page the page number equals the tile index, so the selected tile 5 moves from
    // page 1 to page 5 and the offset from 320 to 1600.
    players->setNumOfPerPage(1);
    window->layoutIfNeeded();
    EXPECT_EQ(players->itemSize(), (CGSize { 320, 180 }));
    EXPECT_EQ(players->currentPage(), 5u);
    EXPECT_EQ(players->visibleRange(), (JVCameraMultiPlayerView::Range { 5, 1 }));
    EXPECT_EQ(players->collectionView()->contentSize().width, 6 * 320) << "one tile a page";
    EXPECT_EQ(players->collectionView()->contentOffset().x, 5 * 320);
    // A lone tile draws no orange frame; four to a page do.
    auto single = cellAt(5);
    ASSERT_TRUE(single);
    EXPECT_TRUE(single->selectedBorderColor()->isEqual(*UIColor::blackColor()));
    // Compares pointers: the cell must show the very view handed in, not another one like it.
    EXPECT_EQ(single->playView(), players->playViewArray()[5]);
    players->setNumOfPerPage(4);
    auto grid = cellAt(5);
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->selectedBorderColor()->isEqual(*JV_HexColor(JVCameraPlayViewCollectionViewCell::kSelectedBorder)));
}

TEST_F(MultiPlayerView, ATapSelectsWithoutPagingAndADoubleTapIsToldOnlyWhenAnswered)
{
    tiles(5);
    auto& view = *players->collectionView();
    // Calls the collection view's delegate method directly, as a tap would end up doing. Tile 2 is
    // already on page 0, so the selection changes and the page does not.
    players->collectionView_didSelectItemAtIndexPath(view, NSIndexPath::indexPathForItem_inSection(2, 0));
    EXPECT_EQ(players->selectedIndex(), 2u);
    EXPECT_EQ(players->currentPage(), 0u);
    auto cell = cellAt(3);
    ASSERT_TRUE(cell);
    cell->doubleTapAction();
    // The double tap on tile 3 brings no "select 3" of its own.
    EXPECT_EQ(heard->events, (std::vector<std::string> { "select 2", "double 3" }));

    heard->doubleClicks = false;
    heard->events.clear();
    // Hands over the same views again once the delegate's answer has changed, so that the cells
    // are set up under the new answer before one is double tapped.
    players->setPlayViewArray(players->playViewArray());
    auto quiet = cellAt(1);
    ASSERT_TRUE(quiet);
    quiet->doubleTapAction();
    EXPECT_TRUE(heard->events.empty()) << "no block for a delegate that does not answer";
}

TEST(MultiCameraRoomCell, ADarkRowWithTheRoomsNameCentred)
{
    NSRunLoop::adoptCurrentThreadAsMain();
    auto cell = std::make_shared<JVCameraRoomTableViewCell>(UITableViewCellStyle::Default, "room");
    cell->setFrame({ 0, 0, 320, 50 });
    cell->nameLabel()->setText("Living room");
    // The label's frame is read below, so the layout has to run after both the row's size and the
    // text are set.
    cell->layoutIfNeeded();
    ASSERT_TRUE(cell->backgroundColor());
    EXPECT_TRUE(cell->backgroundColor()->isEqual(*JV_HexColor(JVCameraRoomTableViewCell::kBackground)));
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
    EXPECT_TRUE(cell->nameLabel()->textColor()->isEqual(*UIColor::whiteColor()));
    CGRect name = cell->nameLabel()->frame();
    CGRect content = cell->contentView()->bounds();
    // An empty label placed at the middle would pass both centre checks, so its width is checked
    // first.
    EXPECT_GT(name.size.width, 0);
    // Half a point leaves room for rounding to whole points: a label 81 wide starting at 120 has
    // its centre at 160.5, against 160 for a content view 320 wide.
    EXPECT_NEAR(name.origin.x + name.size.width / 2, content.size.width / 2, 0.5);
    EXPECT_NEAR(name.origin.y + name.size.height / 2, content.size.height / 2, 0.5);
}
