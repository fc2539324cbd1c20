/*
 * Runs a table view in a key window against a recording data source and delegate, and checks its
 * geometry, cell reuse, selection, row changes, swiping, editing and headers. The fixture's table
 * shows 440 points, ten rows of 44, which most of the expected numbers build on. `Rows` is both
 * the model and the log: the table asks it for texts and heights and tells it about taps,
 * deletions and moves, and tests read back what was written. Its data must be changed before the
 * table is told of the change, because the table compares the new counts with the ones it was
 * told. Cells exist after a layout pass, and scrolling or animation that goes on by itself moves
 * on with the manual clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/uikit/constraints/ConstraintMaker.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/gestures/UITouch.h"
#include "platform/uikit/lists/UITableView.h"
#include "platform/uikit/render/LayerCompositor.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/platform/uikit/GeometryPrinters.h"
#include "tests/platform/uikit/TestWindow.h"

namespace {

using Sections = std::vector<std::vector<std::string>>;

// A list of texts in sections that answers a table and writes down what
// the table asked and told.
struct Rows : UITableViewDataSource, UITableViewDelegate {
    // One inner list per section. Tests write to it directly and then report the change to the
    // table.
    Sections data;
    std::vector<std::string> headers;
    std::vector<std::string> indexTitles;
    // Row heights, used in turn within a section. While the list is empty the table gets no answer
    // and falls back to its own row height.
    std::vector<double> heights;
    std::vector<std::string> log;
    long cellRequests { 0 };
    // Stands for whether the data source takes part in committing edits; while false, the table
    // gets no standard swipe to delete. `movable` plays the same part for moving rows.
    bool editable { false };
    bool movable { false };
    std::optional<UITableViewCellEditingStyle> style;
    // Rows whose selection is refused in `willSelect`.
    std::set<NSIndexPath> blocked;
    std::shared_ptr<UISwipeActionsConfiguration> trailing;

    long numberOfSectionsInTableView(UITableView&) override { return long(data.size()); }
    long tableView_numberOfRowsInSection(UITableView&, long s) override { return long(data[std::size_t(s)].size()); }
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(UITableView& t, const NSIndexPath& ip) override
    {
        ++cellRequests;
        // The identifier "row" must have been registered before the first layout, which is why the
        // fixture registers it ahead of adding the table. A reused cell still holds its earlier
        // text, so the text is set every time.
        auto cell = t.dequeueReusableCellWithIdentifier_forIndexPath("row", ip);
        cell->textLabel()->setText(data[std::size_t(ip.section())][std::size_t(ip.row())]);
        return cell;
    }
    std::optional<std::string> tableView_titleForHeaderInSection(UITableView&, long s) override
    {
        // Sections beyond the end of the list have no title, so a test can leave the headers out
        // altogether.
        if (std::size_t(s) < headers.size())
            return headers[std::size_t(s)];
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(UITableView&) override
    {
        if (indexTitles.empty())
            return std::nullopt;
        return indexTitles;
    }
    std::optional<double> tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        if (heights.empty())
            return std::nullopt;
        // With heights { 50, 70 }, row 3 takes index 3 % 2 = 1 and is 70 high. Each section starts
        // again with 50.
        return heights[std::size_t(ip.row()) % heights.size()];
    }
    bool respondsToCommitEditingStyle() const override { return editable; }
    void tableView_commitEditingStyle_forRowAtIndexPath(UITableView& t, UITableViewCellEditingStyle s, const NSIndexPath& ip) override
    {
        log.push_back(std::string(s == UITableViewCellEditingStyle::Delete ? "commitDelete " : "commitInsert ") + ip.description());
        if (s == UITableViewCellEditingStyle::Delete) {
            // The text goes out of the data first and the table is told second, so the counts
            // agree when the table compares them. An insertion is only logged and leaves the data
            // as it was.
            auto& rows = data[std::size_t(ip.section())];
            rows.erase(rows.begin() + ip.row());
            t.deleteRowsAtIndexPaths_withRowAnimation({ ip }, UITableViewRowAnimation::Automatic);
        }
    }
    bool respondsToMoveRow() const override { return movable; }
    void tableView_moveRowAtIndexPath_toIndexPath(UITableView&, const NSIndexPath& from, const NSIndexPath& to) override
    {
        log.push_back("move " + from.description() + " " + to.description());
        // The text is copied out before its place is erased. The target counts rows after the
        // removal: moving row 0 of a, b, c, d to 2 first leaves b, c, d and then gives b, c, a, d.
        // The table is not told, since it made the move itself.
        auto text = data[std::size_t(from.section())][std::size_t(from.row())];
        auto& a = data[std::size_t(from.section())];
        a.erase(a.begin() + from.row());
        auto& b = data[std::size_t(to.section())];
        b.insert(b.begin() + to.row(), text);
    }
    std::optional<UITableViewCellEditingStyle> tableView_editingStyleForRowAtIndexPath(UITableView&, const NSIndexPath&) override
    {
        // With no style set the choice is left to the table, which then offers deletion.
        return style;
    }
    std::shared_ptr<UISwipeActionsConfiguration> tableView_trailingSwipeActionsConfigurationForRowAtIndexPath(UITableView&,
        const NSIndexPath&) override
    {
        return trailing;
    }
    std::optional<NSIndexPath> tableView_willSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        log.push_back("willSelect " + ip.description());
        // The call is logged before the row is refused, so a blocked row leaves a "willSelect"
        // with nothing after it.
        if (blocked.contains(ip))
            return std::nullopt;
        return ip;
    }
    void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override { log.push_back("didSelect " + ip.description()); }
    void tableView_didDeselectRowAtIndexPath(UITableView&, const NSIndexPath& ip) override
    {
        log.push_back("didDeselect " + ip.description());
    }
};

// Each text names its own section and row, such as "0.300", so a cell that shows the wrong row
// gives itself away.
Sections numbered(int sections, int rows)
{
    Sections out(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s)
        for (int r = 0; r < rows; ++r)
            out[std::size_t(s)].push_back(std::to_string(s) + "." + std::to_string(r));
    return out;
}

struct TableFixture : ::testing::Test {
    // Members are made in the order they are declared, so the manual clock is in place before the
    // window and the table exist.
    std::shared_ptr<ManualClock> clock = ManualClock::install();
    std::shared_ptr<UIWindow> window = uikit_test::makeKeyWindow();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UITableView> table;

    // A 300 x 440 table at (0, 100): ten 44-point rows fill it.
    void makeTable(Sections data, UITableViewStyle style = UITableViewStyle::Plain)
    {
        // Data, cell class and data source are all in place before the layout at the end, so the
        // cells are there on return. A test that calls this more than once takes the earlier table
        // out of the window itself.
        rows->data = std::move(data);
        table = std::make_shared<UITableView>(CGRectMake(0, 100, 300, 440), style);
        table->registerClass<UITableViewCell>("row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }

    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> out;
        for (auto& cell : table->visibleCells())
            out.push_back(cell->textLabel()->text());
        return out;
    }

    // Hands over the entries and leaves the log empty, so each check sees only what happened since
    // the one before.
    std::vector<std::string> takeLog() { return std::exchange(rows->log, {}); }

    // The centre of a row on screen.
    CGPoint rowPoint(const NSIndexPath& ip, double x = 150)
    {
        // The row's rectangle is in the table's content, and converting it to the window takes the
        // scroll offset into account. Unscrolled, row 1 has its middle at 66, which becomes 166 on
        // screen.
        CGRect r = table->rectForRowAtIndexPath(ip);
        return table->convertPoint_toView({ x, r.midY() }, nullptr);
    }
};

} // namespace

TEST_F(TableFixture, OnlyRowsInViewHaveCellsAndCellsAreReusedWhileScrolling)
{
    makeTable(numbered(1, 1000));
    EXPECT_EQ(table->contentSize(), CGSizeMake(300, 44000));
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(rows->cellRequests, 10);
    EXPECT_EQ(shownTexts().front(), "0.0");

    // The offset is 13222, or 300.5 rows, and the lower edge falls at 310.5. Rows 300 to 310 are
    // therefore touched, eleven where the unscrolled table shows ten.
    table->setContentOffset({ 0, 440 * 30 + 22 });
    window->layoutIfNeeded();
    auto ips = table->indexPathsForVisibleRows();
    ASSERT_EQ(ips.size(), 11u) << "half rows at both edges";
    EXPECT_EQ(ips.front(), NSIndexPath(0, 300));
    EXPECT_EQ(ips.back(), NSIndexPath(0, 310));
    EXPECT_EQ(shownTexts().front(), "0.300");
    EXPECT_LE(table->cellsCreated(), 11u) << "the cells of rows scrolled away came back";

    // 97 shares no factor with the row height of 44, so the edges cut the rows at ever different
    // places. The number of cells made has to stay near the number shown through all these steps.
    for (int y = 0; y < 40000; y += 97) {
        table->setContentOffset({ 0, double(y) });
        window->layoutIfNeeded();
    }
    EXPECT_LE(table->cellsCreated(), 12u);
    EXPECT_LE(table->subviews().size(), 14u);
}

TEST_F(TableFixture, NothingIsAskedBeforeLayout)
{
    rows->data = numbered(1, 5);
    table = std::make_shared<UITableView>(CGRectMake(0, 100, 300, 440));
    table->registerClass<UITableViewCell>("row");
    table->setDataSource(rows);
    window->addSubview(table);
    // Setting the data source and joining the window ask for no cells; the first layout does. All
    // five rows fit, 220 points of 440, so five requests follow.
    EXPECT_EQ(rows->cellRequests, 0);
    window->layoutIfNeeded();
    EXPECT_EQ(rows->cellRequests, 5);
}

TEST_F(TableFixture, HeightsHeadersAndStickyHeadersInPlainTables)
{
    rows->heights = { 50, 70 };
    rows->headers = { "First", "Second" };
    makeTable(numbered(2, 10));
    // Header 28, then rows of 50 and 70 in turn.
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 0, 300, 28));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 1 }), CGRectMake(0, 78, 300, 70));
    // Ten rows of 50 and 70 in turn make 600, and the header of 28 makes 628. The second section's
    // first row then starts at 628 + 28 = 656, and two sections give 1256.
    EXPECT_EQ(table->rectForSection(0), CGRectMake(0, 0, 300, 628));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }), CGRectMake(0, 656, 300, 50));
    EXPECT_EQ(table->contentSize().height, 1256);
    auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "First");

    table->setContentOffset({ 0, 300 });
    window->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(0)->frame().minY(), 300) << "the header stays at the top";
    // The point lies beneath the header held at 300 to 328, yet the row is still found: row 4 runs
    // from 28 + 240 = 268 to 318.
    EXPECT_EQ(table->indexPathForRowAtPoint({ 10, 310 }), NSIndexPath(0, 4));

    // Held at the top, the header would run from 610 to 638, past the end of its section at 628.
    // It stops at 628 - 28 = 600, so its lower edge meets the next header.
    table->setContentOffset({ 0, 610 });
    window->layoutIfNeeded();
    EXPECT_EQ(table->headerViewForSection(0)->frame().minY(), 600) << "pushed up by the next section";
    EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), 628);
}

TEST_F(TableFixture, GroupedTablesShowCapitalTitlesAndNoSeparatorUnderTheLastRow)
{
    rows->headers = { "Devices" };
    makeTable(numbered(1, 3), UITableViewStyle::Grouped);
    auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "DEVICES");
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 38);
    // The separator has no accessor here, so it is known by its shape: thinner than one point and
    // wider than 100. A cell without such a view counts as showing none.
    auto separatorShown = [&](long row) {
        auto cell = table->cellForRowAtIndexPath({ 0, row });
        for (auto& v : cell->subviews())
            if (v->frame().height() < 1 && v->frame().width() > 100)
                return !v->isHidden();
        return false;
    };
    EXPECT_TRUE(separatorShown(0));
    EXPECT_FALSE(separatorShown(2));
}

TEST_F(TableFixture, SelfSizingRowsAreMeasuredFromTheirConstraintsWhenTheyComeIntoView)
{
    // The box fixes the height from inside: 80 points and an inset of 10 above and below ask for a
    // row of 100. The table is built by hand because `makeTable` registers the plain cell under
    // "row".
    struct TallCell : UITableViewCell {
        TallCell()
        {
            auto box = std::make_shared<UIView>();
            contentView()->addSubview(box);
            box->mas_makeConstraints([&](ConstraintMaker& make) {
                make.edges().equalTo(contentView()).insets({ 10, 10, 10, 10 });
                make.height().equalTo(80);
            });
        }
    };
    rows->data = numbered(1, 50);
    table = std::make_shared<UITableView>(CGRectMake(0, 100, 300, 440));
    table->registerClass<TallCell>("row");
    table->setRowHeight(UITableViewAutomaticDimension);
    table->setEstimatedRowHeight(44);
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->layoutIfNeeded();

    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 0 }).height(), 100);
    // Three measured rows of 100 stand above this one; with the estimates it would start at 3 × 44
    // = 132.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 3 }), CGRectMake(0, 300, 300, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({ 0, 40 }).height(), 44) << "rows out of view keep their estimate";
    // 440 / 100 is 4.4, so a fifth row is cut by the lower edge.
    EXPECT_EQ(table->visibleCells().size(), 5u);
    // Ten estimated rows of 44 would fill the view. Fewer requests show that measured heights
    // count as soon as they are known, before further rows are made.
    EXPECT_LT(rows->cellRequests, 10);
}

TEST_F(TableFixture, FixedHeightsWithoutEstimatesMeasureEveryRowUpFront)
{
    rows->heights = { 30 };
    makeTable(numbered(1, 100));
    EXPECT_EQ(table->contentSize().height, 3000);
    // 440 / 30 is 14.7, so fifteen cells are enough although all hundred heights count in the
    // content size.
    EXPECT_EQ(rows->cellRequests, 15) << "only the rows in view are made";
}

TEST_F(TableFixture, TapsSelectRowsAndTellTheDelegate)
{
    makeTable(numbered(1, 5));
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 1 })));
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "willSelect [0, 1]", "didSelect [0, 1]" }));
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 1));
    EXPECT_TRUE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 3 })));
    // The new row is asked about first, and the old one is let go only once the new one is
    // accepted.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "willSelect [0, 3]", "didDeselect [0, 1]", "didSelect [0, 3]" }));
    EXPECT_FALSE(table->cellForRowAtIndexPath({ 0, 1 })->isSelected());

    rows->blocked = { { 0, 4 } };
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 4 })));
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "willSelect [0, 4]" }));
    // The refusal comes before anything is deselected, so the earlier choice stays as it was.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<NSIndexPath> { { 0, 3 } }));

    table->setAllowsSelection(false);
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 0 })));
    // With selection off, the delegate is not even asked.
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TableFixture, AFingerRightAfterARowsReloadLandsOnItsNewCell)
{
    // Before the next layout pass the reloaded row has no cell: a finger
    // landing then must still meet the row's cell (whose own controls take
    // taps), not the table behind it.
    makeTable(numbered(1, 5));
    // Worked out before the reload, so that finding the point does not bring the row's cell back
    // early.
    const CGPoint row2 = rowPoint({ 0, 2 });
    for (auto animation : { UITableViewRowAnimation::None, UITableViewRowAnimation::Fade }) {
        rows->data[0][2] = "2 changed";
        table->reloadRowsAtIndexPaths_withRowAnimation({ { 0, 2 } }, animation);
        // No layout is asked for after the reload; the touch itself has to find the row's new
        // cell.
        auto touch = UITestDriver::touchDown(row2);
        ASSERT_TRUE(touch);
        auto cell = table->cellForRowAtIndexPath({ 0, 2 });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->textLabel()->text(), "2 changed");
        auto landed = (*touch)->view();
        ASSERT_TRUE(landed);
        // The finger may land on the cell or on a view inside it, and both count.
        EXPECT_TRUE(landed->isDescendantOfView(cell.get())) << landed->className();
        UITestDriver::touchUp(*touch);
        EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 2));
        // If the row stayed selected, the selection check in the next round would hold without the
        // tap doing anything.
        table->deselectRowAtIndexPath_animated({ 0, 2 }, false);
        takeLog();
    }
}

TEST_F(TableFixture, MultipleSelectionTogglesAndDragsSelectNothing)
{
    makeTable(numbered(1, 30));
    table->setAllowsMultipleSelection(true);
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 0 })));
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 2 })));
    ASSERT_TRUE(UITestDriver::tapAtPoint(rowPoint({ 0, 0 })));
    // The second tap on row 0 took it out again, so only row 2 is left.
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<NSIndexPath> { { 0, 2 } }));
    takeLog();

    // The finger travels up by four rows, 176 points, which is far enough to count as a drag and
    // not a tap.
    ASSERT_TRUE(UITestDriver::drag(rowPoint({ 0, 6 }), rowPoint({ 0, 2 }), 10, 0.5));
    // Leaves the scrolling time to run out, so the offset and the highlights are read at rest.
    clock->advance(3);
    EXPECT_TRUE(takeLog().empty()) << "a drag scrolls and selects nothing";
    EXPECT_GT(table->contentOffset().y, 100);
    for (auto& cell : table->visibleCells())
        EXPECT_FALSE(cell->isHighlighted());
}

TEST_F(TableFixture, ReloadShowsChangedDataAndClearsTheSelection)
{
    makeTable(numbered(1, 3));
    table->selectRowAtIndexPath_animated_scrollPosition(NSIndexPath(0, 1), false, UITableViewScrollPosition::None);
    EXPECT_TRUE(takeLog().empty()) << "selecting in code tells the delegate nothing";
    // The new data also differs in its number of sections, so counts kept from before the reload
    // would show.
    rows->data = { { "a", "b" }, { "c" } };
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "a", "b", "c" }));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_EQ(table->numberOfSections(), 2);
}

TEST_F(TableFixture, InsertDeleteAndMoveKeepCellsOfRowsThatStay)
{
    makeTable({ { "a", "b", "c", "d" }, { "x" } });
    // These two cells are held to check later that the same objects, and not just the same texts,
    // end up in the right rows.
    auto cellB = table->cellForRowAtIndexPath({ 0, 1 });
    auto cellD = table->cellForRowAtIndexPath({ 0, 3 });
    table->selectRowAtIndexPath_animated_scrollPosition(NSIndexPath(0, 3), false, UITableViewScrollPosition::None);

    // Delete "a", insert "new" at 2, in one batch.
    rows->data[0] = { "b", "c", "new", "d" };
    // The data already has its final form. Deletions count in the old rows and insertions in the
    // new ones: a, b, c, d without row 0 is b, c, d, and "new" at 2 gives b, c, new, d.
    table->performBatchUpdates(
        [&] {
            table->deleteRowsAtIndexPaths_withRowAnimation({ { 0, 0 } }, UITableViewRowAnimation::Fade);
            table->insertRowsAtIndexPaths_withRowAnimation({ { 0, 2 } }, UITableViewRowAnimation::Fade);
        },
        nullptr);
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "b", "c", "new", "d", "x" }));
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 0 }), cellB) << "the same cell moved up with its row";
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 3 }), cellD);
    // The selected "d" goes from 3 to 2 with the deletion and back to 3 with the insertion, so the
    // same number comes from two shifts.
    EXPECT_EQ(table->indexPathForSelectedRow(), NSIndexPath(0, 3)) << "the selection follows its row";
    // The second section starts right after four rows, at 176, as neither section has a header.
    EXPECT_EQ(table->rectForRowAtIndexPath({ 1, 0 }).minY(), 4 * 44);

    // Move "b" into the second section, then drop the first section whole.
    rows->data = { { "c", "new", "d" }, { "x", "b" } };
    // The start is a path in the old rows and the target one in the new rows, where "b" comes
    // after "x".
    table->moveRowAtIndexPath_toIndexPath({ 0, 0 }, { 1, 1 });
    EXPECT_EQ(table->cellForRowAtIndexPath({ 1, 1 }), cellB);
    rows->data = { { "x", "b" } };
    table->deleteSections_withRowAnimation({ 0 }, UITableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "x", "b" }));
    // The selected "d" was in the section that went, so the selection goes with it.
    EXPECT_FALSE(table->indexPathForSelectedRow());

    rows->data = { { "x", "b" }, { "y" } };
    table->insertSections_withRowAnimation({ 1 }, UITableViewRowAnimation::Fade);
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "x", "b", "y" }));
    rows->data[0][1] = "B";
    table->reloadRowsAtIndexPaths_withRowAnimation({ { 0, 1 } }, UITableViewRowAnimation::None);
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "x", "B", "y" }));
}

// A reload that changes nothing shown must not shuffle the cells among
// the rows: each cell would draw another row's text and repaint the list.
TEST_F(TableFixture, ReloadsGiveEveryRowBackTheCellThatShowedIt)
{
    struct Case {
        const char* name;
        double offset;
        std::function<void(UITableView&)> reload;
    };
    const std::vector<Case> cases {
        { "whole table", 0, [](UITableView& t) { t.reloadData(); } },
        { "whole table, scrolled to half rows", 44 * 300 + 22, [](UITableView& t) { t.reloadData(); } },
        { "some rows", 0,
            [](UITableView& t) {
                t.reloadRowsAtIndexPaths_withRowAnimation({ { 0, 1 }, { 0, 3 }, { 0, 4 } }, UITableViewRowAnimation::None);
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeTable(numbered(1, 1000));
        table->setContentOffset({ 0, c.offset });
        window->layoutIfNeeded();
        // The order of the subviews is kept too, because a changed stacking would also need
        // painting.
        auto before = table->subviews();
        std::map<NSIndexPath, UITableViewCell*> shown;
        for (auto& ip : table->indexPathsForVisibleRows())
            shown[ip] = table->cellForRowAtIndexPath(ip).get();
        ASSERT_GE(shown.size(), 10u);
        LayerCompositor compositor;
        LayerCompositor::Root root { window->layer().get(), CGAffineTransform { 2, 0, 0, 2, 0, 0 } };
        // The first composition sets what counts as already painted, so the second reports only
        // what the reload changed.
        ASSERT_TRUE(compositor.compose({ root }, window->bounds().size, 2));

        c.reload(*table);
        window->layoutIfNeeded();
        for (auto& [ip, cell] : shown)
            EXPECT_EQ(table->cellForRowAtIndexPath(ip).get(), cell) << ip.description();
        EXPECT_EQ(table->subviews(), before) << "the rows stack as before";
        ASSERT_TRUE(compositor.compose({ root }, window->bounds().size, 2));
        EXPECT_EQ(compositor.lastDamagedArea(), 0) << "the same rows, nothing painted";
        // Each case makes a table of its own; one left in the window would be composed along with
        // the next.
        table->removeFromSuperview();
    }
}

TEST_F(TableFixture, ChangesThatDisagreeWithTheDataSourceReloadEverything)
{
    makeTable({ { "a", "b" } });
    rows->data = { { "a", "b", "c", "d" } };
    // Says one row came, but two did.
    testing::internal::CaptureStderr();
    // Two rows and one announced make three, but the data source now has four. The table writes a
    // message, captured here, and shows the data as it is instead of following the announcement.
    table->insertRowsAtIndexPaths_withRowAnimation({ { 0, 2 } }, UITableViewRowAnimation::Fade);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("does not match"), std::string::npos) << err;
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "a", "b", "c", "d" }));
}

TEST_F(TableFixture, SwipeRevealsActionsAndAnActionClosesTheRow)
{
    // Each handler notes its title and then calls `done`, which is what closes the row again.
    std::vector<std::string> ran;
    auto more = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Normal, "More",
        [&](UIContextualAction& a, UIView&, UIContextualAction::CompletionHandler done) {
            ran.push_back(a.title());
            done(true);
        });
    auto remove = UIContextualAction::contextualActionWithStyle(UIContextualActionStyle::Destructive, "Remove",
        [&](UIContextualAction& a, UIView&, UIContextualAction::CompletionHandler done) {
            ran.push_back(a.title());
            done(true);
        });
    // The list is laid out from the trailing edge inward, so "Remove" ends up to the right of
    // "More".
    rows->trailing = UISwipeActionsConfiguration::configurationWithActions({ remove, more });
    makeTable(numbered(1, 5));

    // The finger goes 170 points to the left on one row, so the movement belongs to the row and
    // not to the scrolling.
    ASSERT_TRUE(UITestDriver::drag(rowPoint({ 0, 2 }, 250), rowPoint({ 0, 2 }, 80), 10, 0.3));
    EXPECT_EQ(table->swipedRow(), NSIndexPath(0, 2));
    auto cell = table->cellForRowAtIndexPath({ 0, 2 });
    EXPECT_LT(cell->swipeOffset(), -100);
    EXPECT_EQ(table->contentOffset().y, 0) << "the list did not scroll";
    auto removeButton = UITestDriver::findViewWithText("Remove");
    auto moreButton = UITestDriver::findViewWithText("More");
    ASSERT_TRUE(removeButton && moreButton);
    EXPECT_GT(removeButton->convertRect_toView(removeButton->bounds(), nullptr).minX(),
        moreButton->convertRect_toView(moreButton->bounds(), nullptr).minX())
        << "the first action sits at the trailing edge";

    ASSERT_TRUE(UITestDriver::tapView(*moreButton));
    EXPECT_EQ(ran, (std::vector<std::string> { "More" }));
    EXPECT_FALSE(table->swipedRow());
    EXPECT_EQ(cell->swipeOffset(), 0);
    EXPECT_TRUE(takeLog().empty()) << "tapping an action selects no row";
}

TEST_F(TableFixture, StandardSwipeDeletesThroughTheDataSource)
{
    // No swipe actions are given, so an editable data source gets the table's own "Delete" button.
    // Tapping it goes through the commit call, which takes "b" out of the data and then out of the
    // table.
    rows->editable = true;
    makeTable({ { "a", "b", "c" } });
    ASSERT_TRUE(UITestDriver::drag(rowPoint({ 0, 1 }, 250), rowPoint({ 0, 1 }, 100), 10, 0.3));
    auto button = UITestDriver::findViewWithText("Delete");
    ASSERT_TRUE(button);
    ASSERT_TRUE(UITestDriver::tapView(*button));
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "commitDelete [0, 1]" }));
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "a", "c" }));

    // A short swipe springs back; rows that cannot be edited do not swipe.
    ASSERT_TRUE(UITestDriver::drag(rowPoint({ 0, 0 }, 250), rowPoint({ 0, 0 }, 225), 5, 0.3));
    // Only 25 points of travel, from 250 to 225, are too few to keep the row open.
    EXPECT_FALSE(table->swipedRow());
    // The long swipe that opened a row above is tried again with editing off, so the refusal
    // cannot come from too short a way.
    rows->editable = false;
    ASSERT_TRUE(UITestDriver::drag(rowPoint({ 0, 0 }, 250), rowPoint({ 0, 0 }, 80), 10, 0.3));
    EXPECT_FALSE(table->swipedRow());
}

TEST_F(TableFixture, EditModeControlsDeleteInsertAndReorder)
{
    rows->editable = true;
    rows->movable = true;
    makeTable({ { "a", "b", "c", "d" } });
    table->setEditing(true);
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(cell->editingControl());
    EXPECT_EQ(cell->contentView()->frame().minX(), 38) << "the content makes room for the control";
    ASSERT_TRUE(cell->reorderControl());

    // The minus deletes nothing by itself: it opens the row as a swipe would, and the log stays
    // empty up to the next check.
    ASSERT_TRUE(UITestDriver::tapView(*cell->editingControl()));
    EXPECT_EQ(table->swipedRow(), NSIndexPath(0, 0)) << "the minus shows the delete button";
    table->closeSwipeActions();

    // The new style reaches the controls with the reload, as the table then asks again for each
    // row.
    rows->style = UITableViewCellEditingStyle::Insert;
    table->reloadData();
    window->layoutIfNeeded();
    ASSERT_TRUE(UITestDriver::tapView(*table->cellForRowAtIndexPath({ 0, 2 })->editingControl()));
    // `Rows` only logs an insertion, so the four texts are unchanged for the drag that follows.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "commitInsert [0, 2]" }));

    // Drag "a" by its handle down past "c".
    auto handle = table->cellForRowAtIndexPath({ 0, 0 })->reorderControl();
    CGPoint from = handle->convertPoint_toView({ handle->bounds().midX(), handle->bounds().midY() }, nullptr);
    // From the middle of row 0 at 22, a way of 98 points ends at 120, which lies in row 2, from 88
    // to 132.
    ASSERT_TRUE(UITestDriver::drag(from, { from.x, from.y + 2 * 44 + 10 }, 10, 0.5));
    // The table reports the move to the data source once, at the end, and not for each row passed
    // on the way.
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "move [0, 0] [0, 2]" }));
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "b", "c", "a", "d" }));
    EXPECT_EQ(table->cellForRowAtIndexPath({ 0, 2 })->frame().minY(), 88);
}

TEST_F(TableFixture, AReorderControlPlacedOverTheContentLeavesTheRowItsWidthAndStillDrags)
{
    // Rows may be moved but not edited, so there is no control on the leading side and only the
    // handle takes width.
    rows->movable = true;
    makeTable({ { "a", "b", "c", "d" } });
    table->setEditing(true);
    window->layoutIfNeeded();
    auto cell = table->cellForRowAtIndexPath({ 0, 0 });
    ASSERT_TRUE(cell->reorderControl());
    EXPECT_EQ(cell->contentView()->frame().width(), 300 - 38) << "the platform's place takes room";

    // Only the first two cells get the new place; the others keep the handle at the edge.
    for (auto* c : { table->cellForRowAtIndexPath({ 0, 0 }).get(), table->cellForRowAtIndexPath({ 0, 1 }).get() })
        c->setReorderControlPlacement(UITableViewCell::ReorderControlPlacement { 40, { 28, 28 } });
    window->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame(), CGRectMake(0, 0, 300, 44)) << "the content keeps its width";
    // The first number is the distance from the trailing edge and the pair is the size. That puts
    // the left side at 300 - 40 - 28 = 232, and centring 28 in the row's 44 leaves 8 above.
    EXPECT_EQ(cell->reorderControl()->frame(), CGRectMake(300 - 40 - 28, 8, 28, 28));
    EXPECT_FALSE(cell->reorderControl()->isHidden());

    // Dragged from where it stands now, it moves the row.
    auto handle = cell->reorderControl();
    CGPoint from = handle->convertPoint_toView({ handle->bounds().midX(), handle->bounds().midY() }, nullptr);
    ASSERT_TRUE(UITestDriver::drag(from, { from.x, from.y + 2 * 44 + 10 }, 10, 0.5));
    EXPECT_EQ(takeLog(), (std::vector<std::string> { "move [0, 0] [0, 2]" }));
    EXPECT_EQ(shownTexts(), (std::vector<std::string> { "b", "c", "a", "d" }));

    // Out of editing the control hides and the content keeps its width.
    table->setEditing(false);
    window->layoutIfNeeded();
    EXPECT_TRUE(cell->reorderControl()->isHidden());
    EXPECT_EQ(cell->contentView()->frame().width(), 300);
    // Unset again, the control goes back to the trailing edge.
    table->setEditing(true);
    // The cell is the one that was dragged, now in row 2, so the placement belongs to the cell and
    // went along with it.
    cell->setReorderControlPlacement(std::nullopt);
    window->layoutIfNeeded();
    EXPECT_EQ(cell->reorderControl()->frame(), CGRectMake(300 - 38, 0, 38, 44));
    EXPECT_EQ(cell->contentView()->frame().width(), 300 - 38);
}

TEST_F(TableFixture, SectionIndexJumpsToItsSection)
{
    rows->indexTitles = { "A", "B", "C" };
    rows->headers = { "A", "B", "C" };
    makeTable(numbered(3, 20));
    auto index = table->sectionIndexView();
    ASSERT_TRUE(index);
    // Section 2's own header also reads "C", but it starts at 2 × (28 + 20 × 44) = 1816, far below
    // the view. What is found at the start is the letter in the index.
    auto c = UITestDriver::findViewWithText("C");
    ASSERT_TRUE(c);
    ASSERT_TRUE(UITestDriver::tapView(*c));
    // Below 1816 there are 908 points left, more than the 440 shown, so the section can stand at
    // the very top.
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).minY());
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TableFixture, ReuseRegistrationsByClassName)
{
    makeTable(numbered(1, 1));
    // The class is looked up by its name, and the result tells whether it exists and is a kind of
    // cell.
    EXPECT_TRUE(table->registerClass_forCellReuseIdentifier("UITableViewCell", "named"));
    EXPECT_FALSE(table->registerClass_forCellReuseIdentifier("UILabel", "label")) << "not a cell class";
    EXPECT_FALSE(table->registerClass_forCellReuseIdentifier("NoSuchCell", "none"));
    auto cell = table->dequeueReusableCellWithIdentifier_forIndexPath("named", { 0, 0 });
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "named");
    // The failed registration left "label" unknown, so asking for it gives no cell. The error
    // output is captured to keep it out of the test's own.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier_forIndexPath("label", { 0, 0 }));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("never")) << "nothing registered, nothing pooled";
    table->registerClass<UITableViewCell>("never");
    // The same call gave nothing before; with a class registered, a cell is made even though none
    // waits for reuse.
    EXPECT_TRUE(table->dequeueReusableCellWithIdentifier("never"));
}

TEST_F(TableFixture, CellStylesLayOutTheirLabels)
{
    struct Case {
        UITableViewCellStyle style;
        const char* name;
    };
    for (auto c : { Case { UITableViewCellStyle::Value1, "value1" }, Case { UITableViewCellStyle::Subtitle, "subtitle" } }) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<UITableViewCell>(c.style, "x");
        cell->setFrame(CGRectMake(0, 0, 320, 60));
        cell->textLabel()->setText("Living room");
        cell->detailTextLabel()->setText("On");
        cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
        // The cell stands in no table, so it is laid out directly and its frames depend only on
        // its own size.
        cell->layoutIfNeeded();
        CGRect title = cell->textLabel()->frame(), detail = cell->detailTextLabel()->frame();
        EXPECT_LT(cell->contentView()->frame().width(), 300) << "the chevron takes the trailing edge";
        EXPECT_NEAR(title.minX(), 15, 1e-9);
        // In the first style the detail sits on the title's line, 15 points from the content's
        // trailing edge; in the other it starts at the title's left edge and below it.
        if (c.style == UITableViewCellStyle::Value1) {
            EXPECT_NEAR(detail.maxX(), cell->contentView()->bounds().width() - 15, 0.5);
            EXPECT_NEAR(detail.midY(), title.midY(), 1e-9);
        } else {
            EXPECT_NEAR(detail.minX(), 15, 1e-9);
            EXPECT_GE(detail.minY(), title.maxY());
        }
    }
    EXPECT_FALSE(std::make_shared<UITableViewCell>()->detailTextLabel()) << "the default style has no detail";
}

TEST_F(TableFixture, ScrollToRowPutsItWhereAsked)
{
    makeTable(numbered(1, 100));
    table->scrollToRowAtIndexPath_atScrollPosition_animated({ 0, 50 }, UITableViewScrollPosition::Top, false);
    EXPECT_EQ(table->contentOffset().y, 50 * 44);
    table->scrollToRowAtIndexPath_atScrollPosition_animated({ 0, 50 }, UITableViewScrollPosition::Bottom, false);
    // Row 50 ends at 51 × 44 = 2244, and less the 440 shown the offset is 1804.
    EXPECT_EQ(table->contentOffset().y, 51 * 44 - 440);
    // Row 99 starts at 4356, but the last offset that still fills the view is 4400 - 440 = 3960.
    // The scroll is animated, so it arrives only after the clock has moved on.
    table->scrollToRowAtIndexPath_atScrollPosition_animated({ 0, 99 }, UITableViewScrollPosition::Top, true);
    clock->advance(1);
    EXPECT_EQ(table->contentOffset().y, 100 * 44 - 440) << "never past the end";
    EXPECT_EQ(shownTexts().back(), "0.99");
}

TEST_F(TableFixture, RendersRowsAtTheirScrolledPlace)
{
    makeTable(numbered(1, 40));
    table->setContentOffset({ 0, 44 * 5 });
    // No layout is asked for after the scroll, so the calls that follow have to bring the rows up
    // to date themselves.
    auto image = ViewRenderer::snapshot(*window, 1);
    ASSERT_TRUE(image);
    auto label = UITestDriver::findViewWithText("0.5");
    ASSERT_TRUE(label);
    CGRect onScreen = label->convertRect_toView(label->bounds(), nullptr);
    // Row 5 starts at 220 in the content, as far as the table is scrolled, which leaves the
    // table's own 100 on screen.
    EXPECT_NEAR(onScreen.minY(), 100, 1) << "the first row shown sits at the table's top";
    EXPECT_FALSE(UITestDriver::findViewWithText("0.2")) << "rows scrolled away have no cells";
}

TEST_F(TableFixture, FootersRegisteredHeaderViewsAndTheTablesOwnHeaderAndFooter)
{
    // A type of its own, so a cast can tell these headers from the table's standard ones.
    struct Badge : UITableViewHeaderFooterView {};
    struct Decorated : Rows {
        int headersMade { 0 };
        std::optional<double> tableView_heightForHeaderInSection(UITableView&, long) override { return 40; }
        // Only the first section has a footer with height, although all of them have a title. The
        // sums below rely on this.
        std::optional<double> tableView_heightForFooterInSection(UITableView&, long s) override { return s == 0 ? 20 : 0; }
        std::shared_ptr<UIView> tableView_viewForHeaderInSection(UITableView& t, long s) override
        {
            // Without an index path, an identifier that is not registered gives null, and the
            // section then has no view of its own. The counter rises with each view handed out,
            // whether new or reused.
            auto view = t.dequeueReusableHeaderFooterViewWithIdentifier("badge");
            if (!view)
                return nullptr;
            ++headersMade;
            view->textLabel()->setText("Header " + std::to_string(s));
            return view;
        }
        std::optional<std::string> tableView_titleForFooterInSection(UITableView&, long s) override { return "Footer " + std::to_string(s); }
    };
    auto decorated = std::make_shared<Decorated>();
    // The fixture's pointer is moved to the extended source, so its helpers read from the same
    // object the table asks.
    rows = decorated;
    rows->data = numbered(30, 3);
    table = std::make_shared<UITableView>(CGRectMake(0, 100, 300, 440));
    table->registerClass<UITableViewCell>("row");
    table->registerHeaderFooterClass<Badge>("badge");
    // Both views are 10 wide on purpose: the table stretches them to its 300 points and keeps
    // their heights.
    auto banner = std::make_shared<UIView>(CGRectMake(0, 0, 10, 100));
    auto tail = std::make_shared<UIView>(CGRectMake(0, 0, 10, 50));
    table->setTableHeaderView(banner);
    table->setTableFooterView(tail);
    table->setDataSource(rows);
    table->setDelegate(decorated);
    window->addSubview(table);
    window->layoutIfNeeded();

    EXPECT_EQ(banner->frame(), CGRectMake(0, 0, 300, 100)) << "the table's header spans it at the top";
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 100, 300, 40));
    // The table's header of 100, the section header of 40 and three rows of 44 end at 272, where
    // the footer begins.
    EXPECT_EQ(table->rectForFooterInSection(0), CGRectMake(0, 272, 300, 20));
    EXPECT_EQ(table->rectForSection(1).minY(), 292);
    // 30 sections of 40 + 132, one footer of 20, and the two table views.
    EXPECT_EQ(table->contentSize().height, 100 + 30 * 172 + 20 + 50);
    EXPECT_EQ(tail->frame().minY(), table->contentSize().height - 50);
    auto footer = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->footerViewForSection(0));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->textLabel()->text(), "Footer 0");
    auto header = std::dynamic_pointer_cast<Badge>(table->headerViewForSection(0));
    ASSERT_TRUE(header) << "the delegate's own view, from the registered class";
    EXPECT_EQ(header->reuseIdentifier(), "badge");

    // The step of 120 is shorter than a section's 172 points, so no section on the way is jumped
    // over.
    for (int y = 0; y < 4000; y += 120) {
        table->setContentOffset({ 0, double(y) });
        window->layoutIfNeeded();
    }
    EXPECT_LE(decorated->headersMade, 31) << "one per section shown";
    EXPECT_LE(table->subviews().size(), 20u) << "headers that scrolled away left the table";
}

namespace {

// Row changes leave the section headers as they are (and move them where
// rows went); section changes make them again.
TEST_F(TableFixture, RowChangesKeepTheHeadersSectionChangesRemakeThem)
{
    struct Case {
        const char* name;
        std::function<void(Rows&, UITableView&)> change;
        bool kept;
        // Where the second header must stand: 28 + 3 × 44 = 160 when the rows stay as many, and
        // 204 with one more.
        double secondHeaderY;
    } cases[] = {
        { "reload a row", [](Rows& r, UITableView& t) {
             r.data[0][1] = "Lamp on";
             t.reloadRowsAtIndexPaths_withRowAnimation({ { 0, 1 } }, UITableViewRowAnimation::None);
         }, true, 28 + 3 * 44 },
        { "insert a row", [](Rows& r, UITableView& t) {
             r.data[0].insert(r.data[0].begin(), "Fan");
             t.insertRowsAtIndexPaths_withRowAnimation({ { 0, 0 } }, UITableViewRowAnimation::None);
         }, true, 28 + 4 * 44 },
        { "reload the section", [](Rows& r, UITableView& t) {
             r.headers[0] = "Kitchen";
             // The title is changed in the data first, and asking for the section again is what
             // brings it to the screen.
             t.reloadSections_withRowAnimation({ 0 }, UITableViewRowAnimation::None);
         }, false, 28 + 3 * 44 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case renames the first header, so the titles are set again for every round.
        rows->headers = { "Living room", "Bedroom" };
        if (table)
            table->removeFromSuperview();
        makeTable({ { "Lamp", "Plug", "Heater" }, { "Fan" } });
        // Holding the old header keeps it alive, so a new one cannot be made at the same address
        // and pass for it in the comparison below.
        auto first = table->headerViewForSection(0);
        ASSERT_TRUE(first);
        c.change(*rows, *table);
        window->layoutIfNeeded();
        auto now = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(0));
        ASSERT_TRUE(now);
        EXPECT_EQ(now == first, c.kept);
        EXPECT_EQ(now->textLabel()->text(), rows->headers[0]);
        ASSERT_TRUE(table->headerViewForSection(1));
        EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), c.secondHeaderY);
    }
}

} // namespace
