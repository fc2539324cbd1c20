// Row and section descriptions and the table maker's chain.
#include <gtest/gtest.h>

#include <limits>

#include "tests/uikit/table/TableTestSupport.h"
#include "uikit/core/UIColorJVHex.h"
#include "uikit/table/JVDatePickerTableViewCellItem.h"
#include "uikit/table/JVSHTitleTableViewCell.h"
#include "uikit/table/JVTableViewMaker.h"

using namespace table_test;

// The maker tests name this cell class as a string, and a name that is not registered resolves to
// an empty cell class.
JV_REGISTER_CLASS(CountingCell);

namespace {

// A row subclass that names no cell class, for the `ils` edge case.
class BareItem : public JVTableViewCellItem {
    JV_CLASS(BareItem, JVTableViewCellItem)
};
JV_REGISTER_CLASS(BareItem);

// Needs no registration, because the test calls just its inherited static maker and looks nothing
// up by name.
class CustomSection : public JVTableViewSectionItem {
    JV_CLASS(CustomSection, JVTableViewSectionItem)
};

// Flattens sections to "name:row count" in order, so one comparison covers names, order and sizes.
// A section "b" with one row followed by an empty "a" gives {"b:1", "a:0"}.
std::vector<std::string> names(const std::vector<std::shared_ptr<JVTableViewSectionItem>>& sections)
{
    std::vector<std::string> out;
    for (const auto& s : sections)
        out.push_back(s->name() + ":" + std::to_string(s->items().size()));
    return out;
}

} // namespace

TEST(JVTableDescriptions, NewDescriptionsHaveTheirDefaults)
{
    JVTableViewSectionItem section;
    EXPECT_TRUE(section.items().empty());
    EXPECT_EQ(section.headerTitle(), "");
    EXPECT_EQ(section.footerTitle(), "");
    EXPECT_TRUE(section.isDisplayWhenEditing());
    // For a double, min() is the smallest positive normal value, not the most negative one, hence
    // the check that the height is above 0.
    EXPECT_EQ(section.headerHeight(), std::numeric_limits<double>::min());
    EXPECT_EQ(section.footerHeight(), std::numeric_limits<double>::min());
    EXPECT_GT(section.headerHeight(), 0);

    JVTableViewCellItem row;
    EXPECT_EQ(row.height(), 56);
    // Custom data starts as an empty dictionary, not as a null value.
    EXPECT_TRUE(row.customData().isDictionary());
    EXPECT_TRUE(row.customData().isEmpty());
    EXPECT_EQ(jv_RGBHexString(*row.backgroundColor()), "#ffffff");
    EXPECT_EQ(row.editStyle(), 0);
    EXPECT_TRUE(row.canDeteleNotEdit());
    EXPECT_FALSE(row.deleteTitle().empty());
}

TEST(JVTableDescriptions, AddingRowsKeepsOnlyRowDescriptions)
{
    auto section = JVTableViewSectionItem::sectionWithName("a");
    section->addItem(std::make_shared<NSObject>());
    EXPECT_TRUE(section->items().empty());
    // Null entries are skipped one by one, so a list of nulls adds no rows.
    section->addItems({ nullptr, nullptr });
    EXPECT_TRUE(section->items().empty());
    auto r1 = std::make_shared<JVTableViewCellItem>();
    auto r2 = std::make_shared<JVSHTitleTableViewCellItem>();
    // The nulls leave no gaps: r1 lands at index 0 and r2 at index 1, as the same objects that
    // were passed in.
    section->addItems({ nullptr, r1, nullptr, r2 });
    ASSERT_EQ(section->items().size(), 2u);
    EXPECT_EQ(section->items()[0], r1);
    EXPECT_EQ(section->items()[1], r2);
    // Made on a subclass's behalf, still a plain section.
    auto plain = CustomSection::sectionWithName("x");
    EXPECT_STREQ(plain->className(), "JVTableViewSectionItem");
}

TEST(JVTableMaker, RowsWithoutSectionStepGoToTheDefaultSection)
{
    JVTableViewMaker maker;
    // Ties the short name "row" to a cell class. It comes before the rows because cell("row")
    // looks the name up.
    maker.cls("row", "CountingCell");
    maker.cell("row").rawModel(std::string("a"));
    maker.cell("row").rawModel(std::string("b"));
    EXPECT_EQ(names(maker.install()), std::vector<std::string>({ "template_default_section:2" }));
    // Described again after a reset: the rows join the same default section.
    maker.reset();
    maker.cell("row").rawModel(std::string("c"));
    auto sections = maker.install();
    ASSERT_EQ(sections.size(), 1u);
    // The reset does not empty the default section, so "c" follows "a" and "b" at index 2.
    ASSERT_EQ(sections[0]->items().size(), 3u);
    EXPECT_EQ(sections[0]->items()[2]->rawModelAs<std::string>(), "c");
    EXPECT_EQ(sections[0]->items()[0]->cellClass(), "CountingCell");
}

TEST(JVTableMaker, SectionStepReplacesAnEarlierSectionOfTheSameName)
{
    JVTableViewMaker maker;
    maker.cls("row", "CountingCell");
    maker.section("a");
    maker.cell("row");
    maker.section("b");
    maker.cell("row");
    // Naming "a" again discards the first "a" with its row and puts an empty one at the end, so
    // "b" moves to the front.
    maker.section("a");
    EXPECT_EQ(names(maker.install()), std::vector<std::string>({ "b:1", "a:0" }));
    // Rows after a reset go to the builder that was current ("a").
    maker.reset();
    // This row joins the old "a", which the reset took out of the result, so the install below
    // lists just the newly described "c".
    maker.cell("row");
    maker.section("c");
    EXPECT_EQ(names(maker.install()), std::vector<std::string>({ "c:0" }));
}

TEST(JVTableMaker, StepsSetTheirProperties)
{
    // The maker numbers delete and insert the other way round from the platform: 2 becomes 1
    // (delete) and 1 becomes 2 (insert). An unknown 3 falls back to 0, no editing.
    struct Case {
        long builderStyle;
        long platformStyle;
    } cases[] = { { 2, 1 }, { 1, 2 }, { 0, 0 }, { 3, 0 } };
    JVTableViewMaker maker;
    for (const auto& c : cases) {
        auto& row = maker.cell("unknown").editStyle(c.builderStyle);
        EXPECT_EQ(row.item()->editStyle(), c.platformStyle) << c.builderStyle;
        // A name never registered gives no cell class (and a logged error).
        EXPECT_EQ(row.item()->cellClass(), "");
    }
    auto& section = maker.section("s").backgroundColor(UIColor::redColor()).height(12).footerHeight(3).title("T");
    // One background step colours header and footer alike, whereas height() sets the header alone
    // and the footer has its own step.
    EXPECT_EQ(section.section()->headerBackgroundColor(), section.section()->footerBackgroundColor());
    EXPECT_EQ(section.section()->headerHeight(), 12);
    EXPECT_EQ(section.section()->footerHeight(), 3);
    EXPECT_EQ(section.section()->headerTitle(), "T");
    section.viewName("NoSuchView");
    // A view name that does not resolve leaves the header class empty; a known name on the same
    // builder then fills it in.
    EXPECT_EQ(section.section()->headerClass(), "");
    section.viewName("JVTableSectionFooterView");
    EXPECT_EQ(section.section()->headerClass(), "JVTableSectionFooterView");

    Value data = Value::dict({ { "k", 1 } });
    section.data(data);
    // The section keeps its own copy of the data, so changing "k" to 2 afterwards still leaves 1
    // there.
    data.set("k", 2);
    EXPECT_EQ(section.section()->data()["k"].intValue(), 1);
}

TEST(JVTableMaker, NamingStepsResolveClasses)
{
    JVTableViewMaker maker;
    // ils() names a row class and records the cell class that row asks for; BareItem asks for
    // none, so it gets no entry. dls() takes a number instead: 1 maps to the date picker, and 7
    // matches nothing and adds no entry.
    maker.ils("title", "JVSHTitleTableViewCellItem").ils("bare", "BareItem").dls("time", 1).dls("nothing", 7);
    EXPECT_EQ(maker.cellMap().at("title"), "JVSHTitleTableViewCell");
    EXPECT_FALSE(maker.cellMap().contains("bare"));
    EXPECT_EQ(maker.cellMap().at("time"), "JVDatePickerTableViewCell");
    EXPECT_FALSE(maker.cellMap().contains("nothing"));
    auto& title = maker.item("title").rawModel(std::string("Rooms"));
    // item() creates the row class registered under the name, not a plain row, so that class's own
    // defaults, such as being movable, come with it.
    EXPECT_STREQ(title.item()->className(), "JVSHTitleTableViewCellItem");
    EXPECT_TRUE(title.item()->isMoveable());
    auto& picker = maker.datePicker();
    EXPECT_EQ(picker.item()->height(), 200);
    EXPECT_EQ(picker.item()->cellClass(), "JVDatePickerTableViewCell");
    NSDate chosen;
    // The step just stores the block; "chosen" changes when the test calls it by hand with a date
    // 60 seconds after the epoch.
    picker.selectDate([&](const NSDate& d) { chosen = d; });
    auto row = std::dynamic_pointer_cast<JVDatePickerTableViewCellItem>(picker.item());
    ASSERT_TRUE(row && row->selectDate());
    row->selectDate()(NSDate::dateWithTimeIntervalSince1970(60));
    EXPECT_EQ(chosen.timeIntervalSince1970(), 60);
}
