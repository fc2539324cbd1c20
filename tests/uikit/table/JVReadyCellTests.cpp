// The ready rows (title, text field, date picker) in a described table,
// and a reference screenshot of a grouped table built from them.
#include <gtest/gtest.h>

#include "platform/foundation/ProcessInfo.h"
#include "platform/uikit/render/ViewRenderer.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"
#include "tests/uikit/table/TableTestSupport.h"
#include "uikit/table/JVDatePickerTableViewCellItem.h"
#include "uikit/table/JVSHTextFieldTableViewCell.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/theme/JVSmartTheme.h"

using namespace table_test;

namespace {

// Sets up a table that knows the ready rows by short names, and describes the same small form for
// every test. The bundle is set before the base fixture runs, so pictures and texts can be found
// from the start, and the directory is cleared only after the table has been torn down.
struct ReadyCellTest : TableTest {
    void SetUp() override
    {
        ProcessInfo::processInfo()->setBundleDirectory((testsupport::sourceDir() / "app/bundle").string());
        UIImage::addResourcePath(testsupport::sourceDir() / "app/bundle");
        TableTest::SetUp();
        // The names given here are the ones describeForm uses for its rows; a row with an
        // unregistered name would have no class behind it.
        table->jv_config([](JVTableViewMaker& m) {
            m.ils("title", "JVSHTitleTableViewCellItem").ils("field", "JVSHTextFieldTableViewCellItem").dls("time", 1);
        });
    }
    void TearDown() override
    {
        TableTest::TearDown();
        ProcessInfo::processInfo()->setBundleDirectory({});
    }
    // Section 0 holds the field, "Rooms" and "Devices", section 1 the date picker. The tests
    // address rows by these positions, and fieldItem relies on the field being first, so a new row
    // belongs after the existing ones.
    void describeForm(const Value& fieldModel)
    {
        table->jv_setup([&](JVTableViewMaker& m) {
            m.section("names").headerHeight(40).title("NAME").footerHeight(32).footerTitle("Shown to members of the home");
            m.item("field").rawModel(fieldModel).accessibilityIdentifier("name_field");
            m.item("title").rawModel(std::string("Rooms"));
            m.item("title").rawModel(std::string("Devices"));
            m.section("time").headerHeight(40).title("WAKE UP");
            // Half past seven, counted from the start of 1970 in UTC: 7 * 3600 + 30 * 60 = 27000
            // seconds.
            m.datePicker().rawModel(NSDate::dateWithTimeIntervalSince1970(7 * 3600 + 30 * 60));
        });
        // Cells exist only after a layout, and the tests ask for them right after this call.
        table->layoutIfNeeded();
    }
    std::shared_ptr<JVSHTextFieldTableViewCellItem> fieldItem()
    {
        return std::dynamic_pointer_cast<JVSHTextFieldTableViewCellItem>(table->manager()->sections()[0]->items()[0]);
    }
};

} // namespace

TEST_F(ReadyCellTest, TextFieldRowTracksTheFieldAtItsThreeMoments)
{
    describeForm(Value::dict({ { "title", "Name" } }));
    auto cell = std::dynamic_pointer_cast<JVSHTextFieldTableViewCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "Name");
    EXPECT_EQ(cell->textField()->text(), "");
    EXPECT_EQ(fieldItem()->text(), "");
    // The cell asks for the keyboard before it is in a window, which the
    // platform refuses, as on the phone; a tap starts editing.
    ASSERT_TRUE(UITestDriver::tapView(*cell->textField()));
    ASSERT_TRUE(cell->textField()->isFirstResponder());
    ASSERT_TRUE(UITestDriver::typeText("abc"));
    // Before editing ends the row holds the text before the last keystroke.
    EXPECT_EQ(fieldItem()->text(), "ab");
    cell->textField()->resignFirstResponder();
    EXPECT_EQ(fieldItem()->text(), "abc");
    // Editing again starts with the row's text, not an emptied field.
    cell->textField()->becomeFirstResponder();
    EXPECT_EQ(cell->textField()->text(), "abc");
    // Filling the cell again puts the model's content back.
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(fieldItem()->text(), "");
}

// The button needs both conditions, focus and a text, so the test changes one at a time: focus
// gained, text cleared, text typed, focus lost.
TEST_F(ReadyCellTest, TextFieldRowShowsAClearButtonOnlyWhileEditingAText)
{
    describeForm(Value::dict({ { "title", "Name" }, { "content", "Hall" } }));
    auto cell = std::dynamic_pointer_cast<JVSHTextFieldTableViewCell>(table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    auto clear = cell->clearButton();
    ASSERT_EQ(cell->textField()->rightView(), clear);
    ASSERT_TRUE(clear->imageForState(UIControlStateNormal)) << "the bundle's picture";
    EXPECT_TRUE(clear->isHidden()) << "not while the field is not edited";

    ASSERT_TRUE(UITestDriver::tapView(*cell->textField()));
    EXPECT_EQ(cell->textField()->text(), "Hall");
    EXPECT_FALSE(clear->isHidden()) << "editing a text";
    ASSERT_TRUE(UITestDriver::tapView(*clear));
    EXPECT_EQ(cell->textField()->text(), "");
    EXPECT_TRUE(clear->isHidden()) << "nothing left to clear";
    // Typing works without another tap on the field, which shows that clearing empties the text
    // but keeps the editing going.
    ASSERT_TRUE(UITestDriver::typeText("k"));
    EXPECT_FALSE(clear->isHidden());
    cell->textField()->resignFirstResponder();
    EXPECT_TRUE(clear->isHidden());
    EXPECT_EQ(fieldItem()->text(), "k") << "the row holds what was left after clearing";
}

TEST_F(ReadyCellTest, TitleRowReordersButNeverDeletes)
{
    describeForm(Value::dict({ { "title", "Name" }, { "content", "Kitchen" } }));
    // The content reaches the row when the cell is filled, before any editing.
    EXPECT_EQ(fieldItem()->text(), "Kitchen");
    auto title = std::dynamic_pointer_cast<JVSHTitleTableViewCell>(table->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleLabel()->text(), "Rooms");
    ASSERT_TRUE(title->arrowImageView()->image());
    table->layoutIfNeeded();
    // The arrow keeps a margin of 16 to the right edge of the content view, measured before
    // reordering starts, when no control takes space there.
    EXPECT_DOUBLE_EQ(title->contentView()->bounds().size.width - title->arrowImageView()->frame().maxX(), 16);
    table->manager()->beginReordering();
    table->layoutIfNeeded();
    // Fetched again, because the table may show another cell for this row once it is reordering.
    title = std::dynamic_pointer_cast<JVSHTitleTableViewCell>(table->cellForRowAtIndexPath({ 0, 1 }));
    EXPECT_TRUE(title->reorderControl() && !title->reorderControl()->isHidden());
    // Without an editing style no delete control appears, so the row can be moved but not removed.
    EXPECT_EQ(title->editingStyleShown(), UITableViewCellEditingStyle::None);
    table->manager()->finishReordering();
}

TEST_F(ReadyCellTest, DatePickerRowReportsWheelChanges)
{
    describeForm(Value::dict({ { "title", "Name" } }));
    auto cell = std::dynamic_pointer_cast<JVDatePickerTableViewCell>(table->cellForRowAtIndexPath({ 1, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->picker()->date().timeIntervalSince1970(), 7 * 3600 + 30 * 60);
    EXPECT_EQ(cell->frame().size.height, 200);
    // Without a block a change does nothing; with one it gets the date.
    cell->dateChanged();
    std::vector<double> chosen;
    // The block holds a reference to chosen, which must be declared before it and stay alive while
    // changes can still arrive.
    std::dynamic_pointer_cast<JVDatePickerTableViewCellItem>(cell->item())->setSelectDate([&](const NSDate& d) {
        chosen.push_back(d.timeIntervalSince1970());
    });
    cell->picker()->setDate(NSDate::dateWithTimeIntervalSince1970(8 * 3600));
    // Setting a date in code does not report a change, as with the platform's own picker, so the
    // event is sent by hand. The list then holds one entry, 28800, and not two.
    cell->picker()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(chosen, std::vector<double>({ 8 * 3600.0 }));
}

TEST_F(ReadyCellTest, GroupedTableScreenshot)
{
    // Set before the form is described, so the picture shows the grouped look on the theme's list
    // colour.
    table->setBackgroundColor(JVSmartTheme::sharedInstance()->listBgColor());
    describeForm(Value::dict({ { "title", "Name" }, { "content", "Living room" } }));
    // No caret in the picture: the field row asks for the keyboard when made.
    if (auto cell = std::dynamic_pointer_cast<JVSHTextFieldTableViewCell>(table->cellForRowAtIndexPath({ 0, 0 })))
        cell->textField()->resignFirstResponder();
    // A full second lets running animations end, so the picture doesn't depend on when it is
    // taken.
    clock->advance(1);
    EXPECT_TRUE(testsupport::matchesReference(ViewRenderer::snapshot(*window, 1), "tests/uikit/table/reference", "grouped_ready_cells"));
}
