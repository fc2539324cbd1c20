// The wheel picker: sections and rows, cyclic rules, row interpolation,
// programmatic and delayed selections, middle text, and a screenshot.
#include <gtest/gtest.h>

#include "platform/uikit/render/ViewRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/uikit/controls/ControlsTestSupport.h"
#include "uikit/pickers/JVTimerPickerColumnCell.h"
#include "uikit/pickers/JVTimerPickerView.h"

using namespace controls_test;

namespace {

// Serves as data source and delegate at once: column 0 has a changeable number of rows, column 1
// has 60. Selections are stored as column first, then row, the reverse of the callback's argument
// order.
struct Clock24 : JVTimerPickerViewDataSource, JVTimerPickerViewDelegate {
    long numberOfComponentsInPickerView(JVTimerPickerView&) override { return 2; }
    long pickerView_numberOfRowsInComponent(JVTimerPickerView&, long c) override { return c == 0 ? hours : 60; }
    // The returned optional converts to the outer one, so both levels hold a value. Rows are
    // padded to two digits, for example 7 becomes "07"; the buffer has room for seven characters
    // and the terminator.
    std::optional<std::optional<NSAttributedString>> pickerView_attributedTitleForRow_forComponent(JVTimerPickerView&, long row, long) override
    {
        char text[8];
        std::snprintf(text, sizeof text, "%02ld", row);
        return std::optional(NSAttributedString(text));
    }
    bool respondsToDidSelect() const override { return true; }
    void pickerView_didSelectRow_inComponent(JVTimerPickerView&, long row, long c) override { selections.push_back({ c, row }); }
    std::optional<std::string> pickerView_middleTextForcomponent(JVTimerPickerView&, long c) override { return c == 0 ? "h" : "min"; }
    // The two columns differ on purpose in the tests below: 0 ends up as a label 60 points right
    // of the centre, while 20 is used as it stands.
    std::optional<double> pickerView_middleTextHorizontalOffsetForcomponent(JVTimerPickerView&, long c) override
    {
        return c == 0 ? 0.0 : 20.0;
    }
    // Changing this has no effect on the column until reloadComponent asks for the row count
    // again.
    long hours { 24 };
    std::vector<std::pair<long, long>> selections;
};

struct PickerTest : ControlsTest {
    void SetUp() override
    {
        ControlsTest::SetUp();
        // At a height of 150 and rows of 50 the picker shows three slots, with the middle one from
        // y 50 to 100. The offsets in the tests follow from this.
        picker = std::make_shared<JVTimerPickerView>(CGRectMake(0, 100, 375, 150));
        window->addSubview(picker);
        source = std::make_shared<Clock24>();
        picker->setTextFontOfSelectedRow(UIFont::systemFontOfSize(20));
        picker->setTextFontOfOtherRow(UIFont::systemFontOfSize(14));
        picker->setTextColorOfSelectedRow(UIColor::colorWithHex(0x1F7BFF));
        picker->setTextColorOfOtherRow(UIColor::colorWithHex(0x999999));
        picker->setDataSource(source);
        picker->setDelegate(source);
        picker->layoutIfNeeded();
    }
    std::shared_ptr<JVTimerPickerView> picker;
    std::shared_ptr<Clock24> source;
};

} // namespace

// Without cycling, a column has one section of data between two spacer sections, 3 in total. With
// cycling the data section is repeated 20 times, giving 22. Two rows are too few to cycle, so that
// column goes back to 3 until it gets 24 rows again.
TEST_F(PickerTest, SectionsFollowTheCyclicRule)
{
    auto hours = picker->columnAt(0);
    ASSERT_TRUE(hours);
    auto table = hours->tableView();
    EXPECT_EQ(table->numberOfSections(), 3);
    picker->setIsCycleScroll(true);
    EXPECT_EQ(table->numberOfSections(), 22);
    hours->setDatas({ NSAttributedString("am"), NSAttributedString("pm") });
    EXPECT_EQ(table->numberOfSections(), 3);
    hours->setDatas(std::vector<NSAttributedString>(24));
    EXPECT_EQ(table->numberOfSections(), 22);
    long rows = 0;
    for (long s = 0; s < table->numberOfSections(); ++s)
        rows += table->numberOfRowsInSection(s);
    // Twenty repeats of 24 rows plus one row in each of the two spacers make 482.
    EXPECT_EQ(rows, 20 * 24 + 2);
    picker->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({ 1, 0 }).size.height, 50);
}

// A standalone cell is placed at several heights over a table scrolled to 0, where the middle slot
// starts at 50. The distance from that slot sets the blend: 25 points away is half a row, so the
// size is 14 + (20 - 14) * 0.5 = 17 and the red is 0.5. At 26 points the cell drops straight to
// the normal look, so the limit of half a row is inclusive.
TEST_F(PickerTest, RowsBlendByDistanceFromTheMiddle)
{
    auto table = picker->columnAt(0)->tableView();
    JVTimerPickerColumnCell cell;
    cell.normalFont = UIFont::systemFontOfSize(14);
    cell.selectFont = UIFont::systemFontOfSize(20);
    cell.setNormalTextColor(UIColor::blackColor());
    cell.setSelectTextColor(UIColor::whiteColor());
    table->setContentOffset({ 0, 0 });
    struct Case {
        double top;
        double size;
        double red;
        bool selected;
    } cases[] = { { 50, 20, 1, true }, { 75, 17, 0.5, true }, { 25, 17, 0.5, true }, { 76, 14, 0, false }, { 24, 14, 0, false } };
    for (const auto& c : cases) {
        cell.setFrame(CGRectMake(0, c.top, 100, 50));
        cell.cellOffsetOnTableView(*table);
        EXPECT_DOUBLE_EQ(cell.label()->font()->pointSize(), c.size) << c.top;
        EXPECT_DOUBLE_EQ(cell.label()->textColor()->red(), c.red) << c.top;
        EXPECT_EQ(cell.cellSelected(), c.selected) << c.top;
    }
}

TEST_F(PickerTest, SelectionsLandLaterAndOutOfRangeRowsBecomeZero)
{
    picker->selectRow_inComponent_animated(7, 0, false);
    // The request is pending until the clock moves, so code that reads the row straight after
    // selecting it still gets the old one.
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    clock->advance(0.1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    auto table = picker->columnAt(0)->tableView();
    // Row 7 of section 1 sits in the middle slot.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->rectForRowAtIndexPath({ 1, 7 }).origin.y - 50);
    // Column 1 has 60 rows, so 99 is out of range. It selects row 0, and the delegate is told
    // about row 0, not 99.
    picker->selectRow_inComponent_animated(99, 1, false);
    clock->advance(0.1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(source->selections.back(), std::make_pair(1L, 0L));
    // There is no column 5; the query answers 0 for it.
    EXPECT_EQ(picker->selectedRowInComponent(5), 0);

    // reloadComponent keeps the row while the new data still have it.
    picker->selectRow_inComponent_animated(20, 0, false);
    clock->advance(0.1);
    // Row 20 does not exist among 12 rows, so the reload falls back to 0.
    source->hours = 12;
    picker->reloadComponent(0);
    clock->advance(0.1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Forty rows make row 30 selectable, which it would not be with the initial 24. The reload
    // that follows keeps it, since the data still contain it.
    source->hours = 40;
    picker->reloadComponent(0);
    clock->advance(0.1);
    picker->selectRow_inComponent_animated(30, 0, false);
    clock->advance(0.1);
    picker->reloadComponent(0);
    clock->advance(0.1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 30);
}

TEST_F(PickerTest, SettlingPicksTheMiddleRowAndTellsTheDelegate)
{
    auto column = picker->columnAt(1);
    auto table = column->tableView();
    picker->layoutIfNeeded();
    // Rows are 50 high; an offset of 12 * 50 + 10 leaves row 12 of section 1 nearest the slot.
    table->setContentOffset({ 0, 12 * 50 + 10 });
    table->layoutIfNeeded();
    // The scroll callback and the settling are called by hand, in the order in which a real scroll
    // ends. At offset 610 the middle of the view is at 685; row 12 has its centre at 675 and row
    // 13 at 725, so row 12 wins and the table moves back by 10 to 600.
    column->scrollViewDidScroll(*table);
    column->settle();
    clock->advance(0.5);
    EXPECT_EQ(column->selectedRow(), 12);
    EXPECT_EQ(source->selections.back(), std::make_pair(1L, 12L));
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 12 * 50);
}

TEST_F(PickerTest, MiddleTextAndScreenshot)
{
    picker->setMiddleTextColor(UIColor::colorWithHex(0x1F7BFF));
    picker->setMiddleTextFont(UIFont::systemFontOfSize(12));
    picker->setDelegate(source);
    picker->setBackgroundColor(UIColor::whiteColor());
    picker->layoutIfNeeded();
    auto hours = picker->columnAt(0);
    auto minutes = picker->columnAt(1);
    EXPECT_EQ(hours->middleLabel()->text(), "h");
    EXPECT_NEAR(hours->middleLabel()->center().x - hours->bounds().size.width / 2, 60, 1e-9);
    EXPECT_NEAR(minutes->middleLabel()->center().x - minutes->bounds().size.width / 2, 20, 1e-9);
    // The label's bottom edge lies on the lower edge of the middle slot, 50 + 50.
    EXPECT_NEAR(hours->middleLabel()->frame().maxY(), 100, 1e-5);
    picker->selectRow_inComponent_animated(7, 0, false);
    picker->selectRow_inComponent_animated(30, 1, false);
    clock->advance(0.5);
    // Each column handles one scroll at its final offset before the picture is taken, with rows 7
    // and 30 already selected.
    for (long c = 0; c < 2; ++c) {
        auto column = picker->columnAt(c);
        column->scrollViewDidScroll(*column->tableView());
    }
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*picker, 2), "tests/uikit/controls/reference", "wheel_picker"));
}
