/*
 * Lays out, scrolls, taps and edits a collection view in a test window and checks item frames,
 * cell reuse, selection and lookups. Items is both data source and delegate: it fills pooled tiles
 * with names, may override the layout's measures and logs selections. Tests set up the layout and
 * any overrides first and then call makeGrid, which lays the grid out at once. Edits change the
 * data first and tell the grid afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/lists/UICollectionView.h"
#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

// A tile that shows its item's name.
class Tile : public UICollectionViewCell {
public:
    Tile()
    {
        label = std::make_shared<UILabel>();
        contentView()->addSubview(label);
    }
    // The label takes the content view's bounds, so the base class lays out first.
    void layoutSubviews() override
    {
        UICollectionViewCell::layoutSubviews();
        label->setFrame(contentView()->bounds());
    }
    std::shared_ptr<UILabel> label;
};

// Its label gets text but no frame; the tests read the frame of the header itself.
class Header : public UICollectionReusableView {
public:
    Header()
    {
        label = std::make_shared<UILabel>();
        addSubview(label);
    }
    std::shared_ptr<UILabel> label;
};

struct Items : UICollectionViewDataSource, UICollectionViewDelegateFlowLayout {
    std::vector<std::vector<std::string>> data;
    std::map<NSIndexPath, CGSize> sizes;
    // Left unset, this and header make the layout's own values apply.
    std::optional<UIEdgeInsets> inset;
    std::optional<CGSize> header;
    std::set<NSIndexPath> refused;
    std::vector<std::string> log;
    // Counts how often the grid asks for a cell, whether it is then created or reused.
    long cellRequests { 0 };

    long numberOfSectionsInCollectionView(UICollectionView&) override { return long(data.size()); }
    long collectionView_numberOfItemsInSection(UICollectionView&, long s) override { return long(data[std::size_t(s)].size()); }
    std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(UICollectionView& v, const NSIndexPath& ip) override
    {
        ++cellRequests;
        // The cast is unchecked, so "tile" has to stay registered for Tile, as makeGrid does.
        auto cell = std::static_pointer_cast<Tile>(v.dequeueReusableCellWithReuseIdentifier_forIndexPath("tile", ip));
        // Set on every request, since a cell from the pool still shows its former item.
        cell->label->setText(data[std::size_t(ip.section())][std::size_t(ip.item())]);
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> collectionView_viewForSupplementaryElementOfKind_atIndexPath(UICollectionView& v,
        const std::string& kind, const NSIndexPath& ip) override
    {
        auto view = std::static_pointer_cast<Header>(v.dequeueReusableSupplementaryViewOfKind_withReuseIdentifier_forIndexPath(kind, "header", ip));
        view->label->setText("Section " + std::to_string(ip.section()));
        return view;
    }
    std::optional<CGSize> collectionView_layout_sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&, const NSIndexPath& ip) override
    {
        // Uses find() because operator[] would add an entry for a missing item and so override the
        // layout's size.
        if (auto it = sizes.find(ip); it != sizes.end())
            return it->second;
        return std::nullopt;
    }
    std::optional<UIEdgeInsets> collectionView_layout_insetForSectionAtIndex(UICollectionView&, UICollectionViewLayout&, long) override
    {
        return inset;
    }
    std::optional<CGSize> collectionView_layout_referenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&, long) override
    {
        return header;
    }
    std::optional<bool> collectionView_shouldSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip) override
    {
        // Items are selectable unless a test lists them as refused.
        return !refused.contains(ip);
    }
    void collectionView_didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip) override { log.push_back("select " + ip.description()); }
    void collectionView_didDeselectItemAtIndexPath(UICollectionView&, const NSIndexPath& ip) override
    {
        log.push_back("deselect " + ip.description());
    }
};

// names(3) gives "0", "1", "2", so without a prefix the text of a tile is its item number.
std::vector<std::string> names(int n, const std::string& prefix = "")
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(prefix + std::to_string(i));
    return out;
}

struct GridFixture : ::testing::Test {
    // Members are initialised in the order they are declared, so the manual clock is in place
    // before the window and the grid exist.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();
    std::shared_ptr<Items> items = std::make_shared<Items>();
    std::shared_ptr<UICollectionViewFlowLayout> layout = std::make_shared<UICollectionViewFlowLayout>();
    std::shared_ptr<UICollectionView> grid;

    // A 320 x 400 grid at (0, 100).
    void makeGrid(std::vector<std::vector<std::string>> data)
    {
        // Data, cell classes and data source all have to be set before the layout at the end,
        // which already asks for cells.
        items->data = std::move(data);
        grid = std::make_shared<UICollectionView>(CGRectMake(0, 100, 320, 400), layout);
        grid->registerClass<Tile>("tile");
        grid->registerSupplementaryClass<Header>(UICollectionElementKindSectionHeader, "header");
        grid->setDataSource(items);
        grid->setDelegate(items);
        window->addSubview(grid);
        window->layoutIfNeeded();
    }
    // In content coordinates, so scrolling does not change it.
    CGRect frameOf(NSIndexPath ip) { return grid->layoutAttributesForItemAtIndexPath(ip)->frame; }
    // Gives the middle of an item in window coordinates, where the test driver taps. With
    // 100-point items, item 1 spans 110 to 210 across, so its middle (160, 50) becomes (160, 150)
    // in the grid that starts at y = 100.
    CGPoint screenPoint(NSIndexPath ip)
    {
        CGRect f = frameOf(ip);
        return grid->convertPoint_toView({ f.midX(), f.midY() }, nullptr);
    }
    // Empties the log as it returns it, so the next check sees just the newer entries.
    std::vector<std::string> takeLog() { return std::exchange(items->log, {}); }
};

} // namespace

TEST_F(GridFixture, FlowLayoutFillsLinesSpreadsFullOnesAndStacksSections)
{
    layout->setItemSize({ 90, 40 });
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(5);
    layout->setSectionInset({ 10, 10, 10, 10 });
    // The width of 0 has no effect when scrolling vertically: the header is expected across all
    // 320 points.
    layout->setHeaderReferenceSize({ 0, 30 });
    makeGrid({ names(7), names(2) });
    // 300 points across: three 90-point items with two 15-point gaps.
    EXPECT_EQ(frameOf({ 0, 0 }), CGRectMake(10, 40, 90, 40));
    EXPECT_EQ(frameOf({ 0, 1 }), CGRectMake(115, 40, 90, 40));
    EXPECT_EQ(frameOf({ 0, 2 }), CGRectMake(220, 40, 90, 40));
    EXPECT_EQ(frameOf({ 0, 3 }), CGRectMake(10, 85, 90, 40)) << "next line, 5 points down";
    EXPECT_EQ(frameOf({ 0, 6 }), CGRectMake(10, 130, 90, 40)) << "the last line keeps the minimum spacing";
    // Section 0 ends at 130 + 40 + 10; section 1's header follows.
    auto header = grid->supplementaryViewForElementKind_atIndexPath(UICollectionElementKindSectionHeader, { 1, 0 });
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), CGRectMake(0, 180, 320, 30));
    // Down: 180 + 30 for the header + 10 inset. Across: 10 + 90 + 10, as a line that is not full
    // keeps the minimum gap and not the spread one of 15.
    EXPECT_EQ(frameOf({ 1, 1 }), CGRectMake(110, 220, 90, 40));
    // The height is 220 + 40 for the last line + 10 for the bottom inset.
    EXPECT_EQ(grid->contentSize(), CGSizeMake(320, 270));
}

TEST_F(GridFixture, DelegateSizesAndInsetsWinOverTheLayoutsOwn)
{
    items->sizes = { { { 0, 0 }, { 300, 60 } }, { { 0, 1 }, { 100, 20 } }, { { 0, 2 }, { 100, 40 } } };
    items->inset = UIEdgeInsets { 0, 10, 0, 10 };
    makeGrid({ names(3) });
    EXPECT_EQ(frameOf({ 0, 0 }), CGRectMake(10, 0, 300, 60)) << "a full-width item has its own line";
    // The second line starts at 70, after 60 points of item and 10 of line spacing, and is 40
    // high. The 20-point item is centred in it: 70 + (40 - 20) / 2 = 80.
    EXPECT_EQ(frameOf({ 0, 1 }), CGRectMake(10, 80, 100, 20)) << "items are centred in their line";
    EXPECT_EQ(frameOf({ 0, 2 }), CGRectMake(120, 70, 100, 40));
}

TEST_F(GridFixture, HorizontalScrollingFillsColumns)
{
    layout->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    layout->setItemSize({ 100, 180 });
    layout->setMinimumLineSpacing(20);
    makeGrid({ names(5) });
    EXPECT_EQ(frameOf({ 0, 0 }), CGRectMake(0, 0, 100, 180));
    // Two items take 360 of the 400 points and the other 40 become the gap: 180 + 40 = 220.
    EXPECT_EQ(frameOf({ 0, 1 }), CGRectMake(0, 220, 100, 180)) << "two fit in a 400-point column";
    EXPECT_EQ(frameOf({ 0, 2 }), CGRectMake(120, 0, 100, 180));
    // Five items make three columns: 3 x 100 + 2 x 20 = 340.
    EXPECT_EQ(grid->contentSize(), CGSizeMake(340, 400));
    ASSERT_TRUE(UITestDriver::drag({ 300, 300 }, { 100, 300 }, 10, 0.2));
    // The drag covers 200 points, but only 340 - 320 = 20 can be scrolled. The clock has to move
    // on for the scrolling to come to rest there.
    clock->advance(3);
    EXPECT_EQ(grid->contentOffset(), CGPointMake(20, 0)) << "scrolls across to the end";
}

TEST_F(GridFixture, OnlyItemsInViewHaveCellsAndCellsComeBackFromThePool)
{
    layout->setItemSize({ 100, 100 });
    layout->setMinimumLineSpacing(0);
    makeGrid({ names(300) });
    // Four rows of three fill 400 points.
    EXPECT_EQ(grid->visibleCells().size(), 12u);
    EXPECT_EQ(items->cellRequests, 12);
    // Steps of one and a half rows make every other stop show five partly cut rows, or 15 cells.
    for (int y = 0; y <= 9000; y += 150) {
        grid->setContentOffset({ 0, double(y) });
        window->layoutIfNeeded();
    }
    // Six rows' worth at most after 61 stops; without reuse the count would run into the hundreds.
    EXPECT_LE(grid->cellsCreated(), 18u);
    auto shown = grid->indexPathsForVisibleItems();
    ASSERT_FALSE(shown.empty());
    // 9000 points down is row 90, and 90 x 3 = 270.
    EXPECT_EQ(shown.front(), NSIndexPath(0, 270));
    auto cell = std::static_pointer_cast<Tile>(grid->cellForItemAtIndexPath({ 0, 271 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->label->text(), "271");
}

TEST_F(GridFixture, TapsSelectItemsAsTheDelegateAllows)
{
    layout->setItemSize({ 100, 100 });
    makeGrid({ names(6) });
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenPoint({ 0, 1 })));
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenPoint({ 0, 4 })));
    // With single selection the second tap first takes the selection from item 1 and then gives it
    // to item 4.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "select [0, 1]", "deselect [0, 1]", "select [0, 4]" }));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({ 0, 4 })->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath({ 0, 1 })->isSelected());

    items->refused = { { 0, 5 } };
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenPoint({ 0, 5 })));
    // A refused tap logs no deselection either: item 4 stays selected, which the next part relies
    // on.
    EXPECT_TRUE(takeLog().empty());

    grid->setAllowsMultipleSelection(true);
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenPoint({ 0, 0 })));
    ASSERT_TRUE(UITestDriver::tapAtPoint(screenPoint({ 0, 4 })));
    // With multiple selection a tap on a new item adds it, and a tap on a selected one takes it
    // out.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "select [0, 0]", "deselect [0, 4]" }));
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<NSIndexPath> { { 0, 0 } }));
}

TEST_F(GridFixture, ChangesReloadShownItemsAndMoveTheSelection)
{
    layout->setItemSize({ 100, 100 });
    makeGrid({ { "a", "b", "c" } });
    grid->selectItemAtIndexPath_animated_scrollPosition(NSIndexPath(0, 2), false, UICollectionViewScrollPositionNone);
    // The data already holds the end result when the edits are reported.
    items->data[0] = { "new", "a", "c" };
    grid->performBatchUpdates(
        [&] {
            // Deletions count in the old order and insertions in the new one. "b" leaves 1 and
            // "new" enters at 0, so "a" moves to 1 while "c" goes from 2 to 1 and back to 2,
            // taking its selection along. The count fits too: 3 - 1 + 1 = 3.
            grid->deleteItemsAtIndexPaths({ { 0, 1 } });
            grid->insertItemsAtIndexPaths({ { 0, 0 } });
        },
        nullptr);
    // Meant for items on screen, since other items have no cell to read.
    auto text = [&](long i) { return std::static_pointer_cast<Tile>(grid->cellForItemAtIndexPath({ 0, i }))->label->text(); };
    EXPECT_EQ(text(0), "new");
    EXPECT_EQ(text(2), "c");
    EXPECT_EQ(grid->indexPathsForSelectedItems(), (std::vector<NSIndexPath> { { 0, 2 } }));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({ 0, 2 })->isSelected());

    // Three items less one deleted would leave two, but the data has one. The grid reports this on
    // stderr and then shows what the data holds.
    items->data[0] = { "x" };
    testing::internal::CaptureStderr();
    grid->deleteItemsAtIndexPaths({ { 0, 0 } });
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not match"), std::string::npos);
    EXPECT_EQ(text(0), "x");
    EXPECT_EQ(grid->numberOfItemsInSection(0), 1);

    items->data = { { "p" }, { "q", "r" } };
    grid->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(grid->numberOfSections(), 2);
    EXPECT_TRUE(grid->indexPathsForSelectedItems().empty());
}

TEST_F(GridFixture, ScrollToItemAndPointLookups)
{
    layout->setItemSize({ 100, 100 });
    layout->setMinimumLineSpacing(0);
    makeGrid({ names(60) });
    grid->scrollToItemAtIndexPath_atScrollPosition_animated({ 0, 30 }, UICollectionViewScrollPositionTop, false);
    // Item 30 is the first in row 10, and rows are 100 points high.
    EXPECT_EQ(grid->contentOffset(), CGPointMake(0, 1000));
    grid->scrollToItemAtIndexPath_atScrollPosition_animated({ 0, 59 }, UICollectionViewScrollPositionCenteredVertically, false);
    // Centring row 19 would need 1950 - 200 = 1750, but 2000 points of content in a 400-point view
    // end at 1600.
    EXPECT_EQ(grid->contentOffset(), CGPointMake(0, 1600)) << "held at the end";
    // The point is in content coordinates: y = 1650 is row 16 and x = 150 the middle column, so 16
    // x 3 + 1 = 49.
    EXPECT_EQ(grid->indexPathForItemAtPoint({ 150, 1650 }), NSIndexPath(0, 49));
    // Below the 2000 points of content there is no item to find.
    EXPECT_FALSE(grid->indexPathForItemAtPoint({ 150, 5000 }));
    auto cell = grid->cellForItemAtIndexPath({ 0, 49 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(grid->indexPathForCell(*cell), NSIndexPath(0, 49));
}

TEST_F(GridFixture, RegistrationByClassName)
{
    makeGrid({ names(1) });
    EXPECT_TRUE(grid->registerClass_forCellWithReuseIdentifier("UICollectionViewCell", "plain"));
    // UIView is a known class but no collection view cell, so the registration is refused and
    // "view" stays without a class.
    EXPECT_FALSE(grid->registerClass_forCellWithReuseIdentifier("UIView", "view"));
    EXPECT_TRUE(grid->registerClass_forSupplementaryViewOfKind_withReuseIdentifier("UICollectionReusableView",
        UICollectionElementKindSectionFooter, "footer"));
    auto cell = grid->dequeueReusableCellWithReuseIdentifier_forIndexPath("plain", { 0, 0 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "plain");
    // The failed request may write to stderr; capturing keeps that out of the test output. The
    // capture has to be ended afterwards, as GoogleTest allows one at a time.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(grid->dequeueReusableCellWithReuseIdentifier_forIndexPath("view", { 0, 0 }));
    testing::internal::GetCapturedStderr();
}
