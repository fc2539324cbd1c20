// The home list's row filled from its data alone in a 375 x 56 row: the
// home's name takes its own width and the waiting note after it keeps its
// text, so a long name is cut only where a note needs the room.
#include <gtest/gtest.h>

#include "features/family/ui/JVFunctionTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/support/AppResources.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "tests/features/family/FamilyCellFrames.h"

namespace {

std::shared_ptr<JVHouseManagementTableViewCell> shown(const Value& data)
{
    auto cell = std::make_shared<JVHouseManagementTableViewCell>();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setCustomData(data);
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, 375, 56));
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

using familytest::rightOf;

} // namespace

TEST(FamilyHomeListRowCell, TheNameTakesTheRoomTheNoteLeavesIt)
{
    testsupport::ScopedAppResources resources;
    constexpr double kNoteEnd = 375 - 16 - 8 - 15;
    struct Case {
        const char* what;
        const char* name;
        const char* note;
        bool nameWhole;
    } cases[] = {
        { "short name, no note", "Flat", "", true },
        { "long name, no note", "The house by the lake where we spend the summers", "", false },
        { "long name a little short of the row", "Grandmother's house on the hill", "", true },
        { "short name, note", "Cabin", "Waiting to join", true },
        { "long name, note", "The house by the lake where we spend the summers", "Waiting to join", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = shown(Value::dict({ { "title", c.name }, { "subTitle", c.note } }));
        const UILabel& name = *cell->titleLabel();
        const UILabel& note = *cell->subTitleLabel();
        double nameWidth = name.sizeThatFits({ 1000, 1000 }).width;
        EXPECT_EQ(name.frame().origin.x, 16);
        if (c.nameWhole)
            EXPECT_NEAR(name.frame().size.width, nameWidth, 1) << "the whole name shows";
        else
            EXPECT_LT(name.frame().size.width, nameWidth);
        EXPECT_NEAR(note.frame().origin.x, rightOf(name) + 5, 0.5) << "the note starts 5 after the name";
        EXPECT_NEAR(rightOf(note), kNoteEnd, 0.5) << "and ends 15 before the arrow";
        if (*c.note) {
            EXPECT_GE(note.frame().size.width, note.sizeThatFits({ 1000, 1000 }).width - 0.5) << "the whole note shows";
        }
    }
}
