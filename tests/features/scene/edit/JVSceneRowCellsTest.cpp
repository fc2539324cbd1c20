// The generic scene rows, each filled from its item alone: their texts,
// faces and where they lie in a 375 x 50 row, as a table of cases.
#include <gtest/gtest.h>

#include <string>

#include "features/scene/edit/JVSceneLeftRightLabelTableViewCell.h"
#include "features/scene/edit/JVSceneSimpleSwitchTableViewCell.h"
#include "features/scene/edit/JVSceneSubTitleTableViewCell.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/controls/UISwitch.h"
#include "platform/uikit/graphics/UIFont.h"
#include "tests/support/AppResources.h"
#include "uikit/table/JVTableViewCellItem.h"

namespace {

// Alpha is masked off, so only the 24 colour bits are compared. A null colour gives 0x1000000, one
// above the largest 24-bit value, so a missing colour can't pass for an expected one, not even for
// black.
std::uint32_t rgb(const UIColorPtr& colour) { return colour ? colour->argb() & 0xFFFFFFu : 0x1000000u; }

// The item is handed over before the views are built and the cell appears, and the frame is set
// before layout, so the positions read afterwards belong to a row of 375 x 50. Nothing but the
// item's custom data tells one case from another.
template<class Cell> std::shared_ptr<Cell> shown(const Value& data)
{
    auto cell = std::make_shared<Cell>();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setCustomData(data);
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, 375, 50));
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

struct Face {
    double size;
    std::uint32_t colour;
};

void expectFace(const UILabel& label, Face face)
{
    EXPECT_EQ(label.font()->pointSize(), face.size);
    EXPECT_EQ(rgb(label.textColor()), face.colour);
}

} // namespace

TEST(JVSceneRowCells, EachRowShowsItsItemInItsOwnFace)
{
    // Declared first so that it is destroyed last, after every cell made in the test.
    testsupport::ScopedAppResources resources;
    // A switch starts on, before any item says otherwise.
    EXPECT_TRUE(std::make_shared<JVSceneSimpleSwitchTableViewCell>()->switchButton()->isOn());
    // The expected texts and the choice are read back from the same data, so a key that is left
    // out must show as the default its conversion gives.
    struct Case {
        const char* name;
        Value data;
    } cases[] = { { "both texts", Value::dict({ { "title", "Daytime" }, { "subTitle", "Sunrise to sunset" }, { "isSelect", true } }) },
        { "no subtitle, no choice", Value::dict({ { "title", "Night" } }) }, { "nothing", Value::dict({}) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = c.data["title"].stringValue(), sub = c.data["subTitle"].stringValue();

        auto tick = shown<JVSceneSubTitleTableViewCell>(c.data);
        EXPECT_EQ(tick->selectionStyle(), UITableViewCellSelectionStyle::None);
        EXPECT_EQ(tick->titleLabel()->text(), title);
        EXPECT_EQ(tick->subTitleLabel()->text(), sub);
        expectFace(*tick->titleLabel(), { 16, 0x22242C });
        expectFace(*tick->subTitleLabel(), { 12, 0xA2A3AA });
        EXPECT_EQ(tick->titleLabel()->frame().origin.x, 16);
        EXPECT_EQ(rgb(tick->checkImageView()->tintColor()), 0xFFC400u);
        auto check = tick->checkImageView();
        ASSERT_TRUE(check->image());
        // A margin of 16 puts the right edge at 359; the centre at 25 is half the row's height of
        // 50.
        EXPECT_EQ(check->frame().maxX(), 375 - 16) << "the mark at the right edge";
        EXPECT_DOUBLE_EQ(check->center().y, 25);
        // Two booleans are compared, so the check works both ways: a chosen row must have a
        // template image, and a row without the choice must not have one.
        EXPECT_EQ(check->image()->renderingMode() == UIImageRenderingMode::AlwaysTemplate, c.data["isSelect"].boolValue())
            << "a set mark takes the tint; an unset one keeps its colours";

        auto pair = shown<JVSceneLeftRightLabelTableViewCell>(c.data);
        EXPECT_EQ(pair->selectionStyle(), UITableViewCellSelectionStyle::None);
        EXPECT_EQ(pair->titleLabel()->text(), title);
        EXPECT_EQ(pair->subTitleLabel()->text(), sub);
        expectFace(*pair->titleLabel(), { 16, 0x22242C });
        expectFace(*pair->subTitleLabel(), { 14, 0x9B9B9B });
        EXPECT_EQ(pair->subTitleLabel()->textAlignment(), NSTextAlignment::Right);
        // The arrow's box starts at 351 and ends at 359, the same right margin as the other rows;
        // 13 is (50 - 24) / 2, which centres it.
        EXPECT_EQ(pair->arrowImageView()->frame(), CGRect::make(375 - 16 - 8, 13, 8, 24));
        EXPECT_EQ(pair->arrowImageView()->contentMode(), UIViewContentMode::Center);
        EXPECT_DOUBLE_EQ(pair->titleLabel()->center().y, 25);
        EXPECT_DOUBLE_EQ(pair->subTitleLabel()->center().y, 25);

        auto toggle = shown<JVSceneSimpleSwitchTableViewCell>(c.data);
        EXPECT_EQ(toggle->selectionStyle(), UITableViewCellSelectionStyle::None);
        EXPECT_EQ(toggle->titleLabel()->text(), title);
        expectFace(*toggle->titleLabel(), { 16, 0x22242C });
        EXPECT_EQ(rgb(toggle->switchButton()->onTintColor()), 0x00CC99u);
        // A new switch is on, as checked at the top, so finding it off shows that filling the row
        // really set it.
        EXPECT_FALSE(toggle->switchButton()->isOn()) << "no \"enable\" counts as off";
        EXPECT_EQ(toggle->switchButton()->frame().maxX(), 375 - 16);
        EXPECT_DOUBLE_EQ(toggle->switchButton()->center().y, 25);
        // The title stops 8 points before the switch, so a long one can't run under it.
        EXPECT_EQ(toggle->titleLabel()->frame().maxX(), toggle->switchButton()->frame().origin.x - 8);
    }
}
