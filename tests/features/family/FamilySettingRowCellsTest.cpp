// The home settings rows filled from their data alone in a 375 x 72 row:
// a title that wraps and a value that follows it, and a role that keeps
// its width while the name gives way.
#include <gtest/gtest.h>

#include "features/family/ui/JVFamilySettingCells.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/support/AppResources.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "tests/features/family/FamilyCellFrames.h"

namespace {

// Makes a cell from the data alone and returns it laid out, so a test can read label frames
// straight away. The item is handed over before the views are made, and the 375 x 72 frame is set
// before layoutIfNeeded, because the frames the tests check are measured against that width.
template<class Cell> std::shared_ptr<Cell> shown(const Value& data)
{
    auto cell = std::make_shared<Cell>();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setCustomData(data);
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, 375, 72));
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

using familytest::rightOf;

} // namespace

TEST(FamilySettingRowCells, TheCustomRowsValueStartsAfterItsTitleAndALongTitleWraps)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* what;
        const char* title;
        const char* value;
        bool hideArrow;
        // Where the right edge of the value must land: 375 - 24 - 10 = 341 with the arrow, 375 -
        // 16 = 359 when it is hidden.
        double valueRight;
    } cases[] = {
        { "short title, arrow", "Name", "Flat", false, 375 - 24 - 10 },
        { "short title, no arrow", "Name", "Flat", true, 375 - 16 },
        { "long title", "The name of this home as everybody in it sees it on every screen", "Flat", false, 375 - 24 - 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = shown<JVFamilySettingCustomTableViewCell>(
            Value::dict({ { "title", c.title }, { "subTitle", c.value }, { "hideArrow", c.hideArrow } }));
        const UILabel& title = *cell->titleLabel();
        const UILabel& value = *cell->subTitleLabel();
        EXPECT_EQ(title.numberOfLines(), 0) << "any number of lines";
        EXPECT_EQ(title.frame().origin.x, 16);
        EXPECT_NEAR(value.frame().origin.x, rightOf(title) + 10, 0.5) << "the value starts 10 after the title";
        EXPECT_NEAR(rightOf(value), c.valueRight, 0.5);
        // The two edge checks above would also hold for a value of no width, with the title ending
        // at 331 and the value running from 341 to 341, so the width is checked by itself.
        EXPECT_GT(value.frame().size.width, 0) << "the value is not cut away";
        EXPECT_LE(rightOf(title), 375 - 24 - 10 + 0.5) << "the title ends before the arrow";
    }
    // The loop ties the title's right edge only to the value, so a short title stretched to 300
    // would pass there with the value at 310. This row checks the title's own width, and leaves
    // hideArrow out of the data.
    auto shortRow = shown<JVFamilySettingCustomTableViewCell>(Value::dict({ { "title", "Name" }, { "subTitle", "Flat" } }));
    EXPECT_LT(shortRow->titleLabel()->frame().size.width, 100) << "a short title takes only its own width";
}

TEST(FamilySettingRowCells, TheRoleKeepsItsWidthAndTheNameGivesWay)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* what;
        const char* role;
        bool hideArrow;
        // Read only for rows without a role, where the name ends at 359 or 343. The rows with a
        // role carry -1 because their limit depends on the measured role.
        double nameRight;
    } cases[] = {
        { "short role", "Owner", false, -1 },
        { "long role", "Administrator of everything here", false, -1 },
        { "no role, no arrow", "", true, 375 - 16 },
        { "no role, arrow", "", false, 375 - 24 - 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same long title goes into each case, so a different right edge of the name comes
        // from the role and the arrow alone.
        auto cell = shown<JVFamilySettingMemberTableViewCell>(Value::dict({ { "title", "Alexandra Konstantinopoulou-Smith" },
            { "subTitle", "alexandra@example.com" }, { "rightTitle", c.role }, { "hideArrow", c.hideArrow } }));
        const UILabel& name = *cell->titleLabel();
        const UILabel& role = *cell->authorityLabel();
        // This reads the first character, so a row without a role needs an empty string in the
        // table, never a null pointer.
        if (*c.role) {
            EXPECT_NEAR(role.frame().size.width, role.sizeThatFits({ 1000, 1000 }).width, 1) << "the whole role shows";
            EXPECT_NEAR(rightOf(role), 375 - 24 - 8, 0.5);
            // A role 50 wide that ends at 343 starts at 293, so the name has to end at 285.
            EXPECT_NEAR(rightOf(name), role.frame().origin.x - 8, 0.5) << "the name ends 8 before the role";
        } else {
            EXPECT_NEAR(rightOf(name), c.nameRight, 0.5);
        }
    }
}
