// The collection manager answering a real flow-layout grid from sections.
#include <gtest/gtest.h>

#include "platform/uikit/lists/UICollectionViewFlowLayout.h"
#include "platform/uikit/lists/UICollectionViewLayoutAttributes.h"
#include "tests/uikit/table/TableTestSupport.h"
#include "uikit/collection/JVSHCollectionViewManager.h"
#include "uikit/core/JVUIKitFunctions.h"

using namespace table_test;

namespace {

// Log shared by the tile cell and header below. Those are made by class name, so the test holds no
// instance to ask and reads their hooks here instead. It outlives a single test, so it must be
// cleared before use.
std::vector<std::string> g_calls;

class TileCell : public JVSHCollectionViewCell {
    JV_CLASS(TileCell, JVSHCollectionViewCell)
public:
    // Reads the item and its index path unchecked, so both have to be linked to the cell before
    // this hook runs.
    void cellWillAppear() override { g_calls.push_back("cell " + item->indexPath->description()); }
};
JV_REGISTER_CLASS(TileCell);

class TileHeader : public JVSHCollectionViewReusableView {
    JV_CLASS(TileHeader, JVSHCollectionViewReusableView)
public:
    // Tells whether the header loads before or after its item is attached; the test expects "load
    // bare", so this hook must not rely on the item.
    void reusableViewDidLoad() override { g_calls.push_back(std::string("load ") + (item ? "with item" : "bare")); }
    void reusableViewWillAppear() override { g_calls.push_back("appear " + std::to_string(item->sectionIndex)); }
    void reusableViewWillEndDisplay() override { g_calls.push_back("end"); }
};
JV_REGISTER_CLASS(TileHeader);

// Builds a section of equal tiles. The cell class is given as a string, so it resolves through the
// registration above. The insets of 10 and row space of 4 are the numbers the layout checks below
// count on.
std::shared_ptr<JVSHCollectionViewSection> section(int items, CGSize size)
{
    auto s = std::make_shared<JVSHCollectionViewSection>();
    for (int i = 0; i < items; ++i) {
        auto item = std::make_shared<JVSHCollectionViewCellItem>();
        item->cellSize = size;
        item->cellClass = "TileCell";
        s->addItem(item);
    }
    s->sectionInsets = { 10, 10, 10, 10 };
    s->rowSpace = 4;
    return s;
}

} // namespace

TEST_F(TableTest, CollectionManagerAnswersFromSections)
{
    g_calls.clear();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    auto grid = std::make_shared<UICollectionView>(CGRectMake(0, 0, 300, 600), layout);
    window->addSubview(grid);
    auto m = JVSHCollectionViewManager::initWithCollectionView(grid);
    EXPECT_TRUE(m->registerCellClass("TileCell"));
    EXPECT_TRUE(m->registeredSectonHeaderClass("TileHeader"));
    EXPECT_FALSE(m->registerCellClass("NoSuchTile"));

    auto first = section(3, { 80, 80 });
    auto header = std::make_shared<JVSHCollectionViewReusableViewItem>();
    header->height = 44;
    header->reusableViewClass = "TileHeader";
    first->sectionHeaderViewItem = header;
    // A plain object is no cell item, so the section drops it and the count stays at 3.
    first->addItem(std::make_shared<NSObject>());
    EXPECT_EQ(first->items.size(), 3u);
    auto folded = section(2, { 80, 80 });
    // Folding hides the items without removing them: the grid counts 0 and the insets turn to
    // zero, while the line spacing still answers 4.
    folded->isFolding = true;
    folded->column = 7;
    m->addSection(first);
    m->addSection(folded);
    grid->reloadData();
    // The layout pass is what brings cells and header on screen, so without it the log would lack
    // their hooks.
    grid->layoutIfNeeded();

    EXPECT_EQ(grid->numberOfItemsInSection(0), 3);
    EXPECT_EQ(grid->numberOfItemsInSection(1), 0);
    EXPECT_EQ(*m->collectionView_layout_insetForSectionAtIndex(*grid, *layout, 1), UIEdgeInsets {});
    EXPECT_EQ(*m->collectionView_layout_minimumLineSpacingForSectionAtIndex(*grid, *layout, 1), 4);
    // The header spans the screen, not the narrower grid.
    auto headerSize = *m->collectionView_layout_referenceSizeForHeaderInSection(*grid, *layout, 0);
    EXPECT_EQ(headerSize.width, JV_ScreenWidth());
    EXPECT_EQ(headerSize.height, 44);
    EXPECT_EQ(m->collectionView_layout_referenceSizeForFooterInSection(*grid, *layout, 0)->height, 0);
    // Item 9 does not exist in a section of three; the answer is a tiny height rather than a
    // failure.
    EXPECT_EQ(m->collectionView_layout_sizeForItemAtIndexPath(*grid, *layout, { 0, 9 })->height, 0.001);
    auto attrs = grid->layoutAttributesForItemAtIndexPath({ 0, 0 });
    ASSERT_TRUE(attrs);
    EXPECT_EQ(attrs->frame.size.width, 80);
    // The 44-point header comes first, then the top inset of 10, so the first tile starts at y 54.
    EXPECT_EQ(attrs->frame.origin.y, 44 + 10);

    auto order = std::vector<std::string>(g_calls.begin(), g_calls.end());
    auto load = std::find(order.begin(), order.end(), "load bare");
    ASSERT_NE(load, order.end());
    EXPECT_EQ(*(load + 1), "appear 0");
    EXPECT_EQ(*(load + 2), "end");
    EXPECT_NE(std::find(order.begin(), order.end(), "cell [0, 2]"), order.end());

    int taps = 0;
    // Counts a tap only when the block receives the very item it was set on. Item 0 has no block,
    // so selecting it adds nothing and the total stays 1.
    first->items[1]->selectBlock = [&](const auto& item) { taps += item == first->items[1]; };
    m->collectionView_didSelectItemAtIndexPath(*grid, { 0, 1 });
    m->collectionView_didSelectItemAtIndexPath(*grid, { 0, 0 });
    EXPECT_EQ(taps, 1);
}
