// The member rows filled from their data alone in a 375-point row: the
// role sheet's mark and the rights row's add sign are the kit's pictures,
// tinted where they are templates (a tinted picture must keep its tick);
// a linked device's link text keeps its width while name and room give way;
// so does the country shown on the account row, the prompt giving way.
#include <gtest/gtest.h>

#include "features/family/ui/JVAddMemberAccountCells.h"
#include "features/family/ui/JVFamilyMemberCells.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/features/family/FamilyPictures.h"
#include "tests/support/AppResources.h"
#include "uikit/base/JXKitTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/table/JVTableViewCellItem.h"
#include "tests/features/family/FamilyCellFrames.h"

namespace {

// Builds a cell of the given type from a data dictionary alone and takes it through the steps a
// table would, so that the tests can read finished labels, pictures and frames. The item is set
// before the views are made, and the frame before the layout, which runs last; frames read earlier
// would not reflect the row's width of 375. Each test walks a small table of cases, makes a fresh
// cell for each and compares it with the kit's pictures or with sums of margins. App resources are
// in place before a cell is built, because the pictures and texts come from them.
template<class Cell> std::shared_ptr<Cell> shown(const Value& data, double height)
{
    auto cell = std::make_shared<Cell>();
    auto item = std::make_shared<JVTableViewCellItem>();
    item->setCustomData(data);
    cell->setItem(item);
    cell->jv_initViewIfNeeded();
    cell->setFrame(CGRect::make(0, 0, 375, height));
    cell->cellWillAppear();
    cell->layoutIfNeeded();
    return cell;
}

using familytest::rightOf;

// Whether some pixel inside the picture's opaque shape is see-through: a
// template drawn in one colour shows its tick only through such holes.
bool hasInnerHole(const UIImagePtr& image)
{
    // Looks at the middle third alone, since the corners around a round mark are see-through
    // anyway and would count as holes. For a picture 24 pixels wide that is columns 8 to 15.
    int w = image->pixelWidth(), h = image->pixelHeight();
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x)
            if ((image->pixelAt(x, y) >> 24) < 0x40)
                return true;
    return false;
}

} // namespace

TEST(FamilyMemberRowCells, TheRoleMarkIsTheKitsTickTintedYellowOrTheEmptyRing)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        bool checked;
        const char* picture;
        bool template_;
    } cases[] = {
        { true, "DURezadIviverirArovudeVir.bundle/jv_device_selection_2", true },
        { false, "DURezadIviverirArovudeVir.bundle/jv_device_selection_1", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        auto cell = shown<JVFamilyJurisdictionInfoTableCell>(
            Value::dict({ { "title", "Member" }, { "subTitle", "Uses every device" }, { "checked", c.checked } }), 72);
        auto mark = cell->markImageView();
        // Ends the test before the checks below follow a null view or picture.
        ASSERT_TRUE(mark && mark->image());
        EXPECT_TRUE(familytest::showsPicture(mark->image(), c.picture));
        EXPECT_EQ(mark->image()->renderingMode() == UIImageRenderingMode::AlwaysTemplate, c.template_);
        // The empty ring is drawn in its own colours, so tint and hole are checked for the
        // template alone.
        if (c.template_) {
            ASSERT_TRUE(mark->tintColor());
            EXPECT_TRUE(mark->tintColor()->isEqual(*JV_HexColor(0xFFC400)));
            EXPECT_TRUE(hasInnerHole(mark->image())) << "tinted, the tick must still show";
        }
    }
}

TEST(FamilyMemberRowCells, ARightsRowShowsItsCountAndArrowOrTheAddSign)
{
    testsupport::ScopedAppResources resources;
    // The add sign takes the theme's primary colour.
    auto theme = std::make_shared<JXKitTheme>(JXKitTheme::current());
    // Changed on a copy, so the theme in use keeps its colour. The copy is made current before any
    // cell is built, so that the cells can pick the colour up.
    theme->primary_button_bg_color = JV_HexColor(0x1E6FFF);
    JXKitTheme::setCurrent(theme);
    struct Case {
        Value subTitle;
        bool counted;
    } cases[] = { { Value("3"), true }, { Value(""), false }, { Value(), false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subTitle.toJSON());
        Value data = Value::dict({ { "title", "Rooms" } });
        // For the nil case the key is left out altogether, so a missing count and an empty one are
        // both shown to give the add sign.
        if (!c.subTitle.isNil())
            data.set("subTitle", c.subTitle);
        auto cell = shown<JVFamilyJurisdictionTypeTableCell>(data, 60);
        EXPECT_EQ(cell->detailLabel()->isHidden(), !c.counted);
        EXPECT_EQ(cell->arrowImageView()->isHidden(), !c.counted);
        auto add = cell->addImageView();
        EXPECT_EQ(add->isHidden(), c.counted);
        // Checked for the counted row too: the add sign keeps its picture and tint while hidden.
        ASSERT_TRUE(add->image());
        EXPECT_TRUE(familytest::showsPicture(add->image(), "DURezadIviverirArovudeVir.bundle/jv_scene_add_action"));
        EXPECT_EQ(add->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate);
        ASSERT_TRUE(add->tintColor());
        EXPECT_TRUE(add->tintColor()->isEqual(*JV_HexColor(0x1E6FFF)));
    }
    // The current theme is shared by the whole process; without this, later tests would run with
    // the blue set here.
    JXKitTheme::setCurrent(nullptr);
}

TEST(FamilyMemberRowCells, ADevicesLinkTextKeepsItsWidthAndTheNameGivesWay)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* what;
        const char* name;
        bool relation;
        bool hideArrow;
    } cases[] = {
        { "short name, arrow", "Lamp", true, false },
        { "long name, arrow", "The reading lamp beside the big window of the living room", false, false },
        { "long name, no arrow", "The reading lamp beside the big window of the living room", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = shown<JVFamilyMemberDeviceListTableViewCell>(Value::dict({ { "title", c.name }, { "subTitle", "Living room" },
            { "relation", c.relation }, { "hideArrow", c.hideArrow } }), 72);
        const UILabel& link = *cell->linkLabel();
        const UILabel& title = *cell->titleLabel();
        const UILabel& room = *cell->subTitleLabel();
        EXPECT_EQ(link.text(), jv_localized(c.relation ? "family_relation_bind" : "family_relation_unbind"));
        // Measured against the width the text would take with ample room, so a link text cut short
        // by a long name fails.
        EXPECT_NEAR(link.frame().size.width, link.sizeThatFits({ 1000, 1000 }).width, 1) << "the whole link text shows";
        // Without the arrow the link text ends at 375 - 8 = 367. With it, the arrow's 16 and the
        // gaps of 8 on both sides move the end to 343.
        EXPECT_NEAR(rightOf(link), c.hideArrow ? 375 - 8 : 375 - 16 - 8 - 8, 0.5);
        EXPECT_EQ(title.frame().origin.x, 16 + 48 + 16);
        // This holds for "Lamp" as well, so the name label fills the space up to the link text
        // whatever its own length. With the arrow and a link text 60 wide, the link starts at 283
        // and the name ends at 275.
        EXPECT_NEAR(rightOf(title), link.frame().origin.x - 8, 0.5) << "the name ends 8 before the link text";
        EXPECT_NEAR(rightOf(room), link.frame().origin.x - 8, 0.5);
    }
}

TEST(FamilyMemberRowCells, TheCountryShownKeepsItsWidthAndThePromptGivesWay)
{
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* name;
        bool promptWhole;
    } cases[] = {
        { "China", true },
        { "Saint Vincent and the Grenadines of the Caribbean", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = shown<JVAddMemberAccountTableViewCell>(Value::dict({ { "countryName", c.name }, { "countryCode", "1" } }), 112);
        const UILabel& prompt = *cell->countryLabel();
        const UILabel& country = *cell->countryDetailLabel();
        // Name and code share one label with no space between them, as in "China+1".
        EXPECT_EQ(country.text(), std::string(c.name) + "+1");
        EXPECT_NEAR(country.frame().origin.x, rightOf(prompt) + 20, 0.5) << "the country starts 20 after the prompt";
        EXPECT_NEAR(rightOf(country), 375 - 32, 0.5);
        // The most the country can get is 375 - 32 - 16 - 20 = 307, with the prompt shrunk to
        // nothing. A name that needs less must show whole; a longer one must reach 307, give or
        // take half a point.
        EXPECT_GE(country.frame().size.width + 0.5, std::min(country.sizeThatFits({ 1000, 56 }).width, 375.0 - 32 - 16 - 20))
            << "the country shows whole while the prompt can give way";
        // Compared as two truth values, so the long name must really cut the prompt short, just as
        // "China" must leave it whole.
        EXPECT_EQ(prompt.frame().size.width >= prompt.sizeThatFits({ 1000, 56 }).width - 0.5, c.promptWhole);
    }
}
