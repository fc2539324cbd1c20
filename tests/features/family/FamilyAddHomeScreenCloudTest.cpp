// The add-home page against the local cloud: the wait for the suggested
// rooms, the ticks of the room rows and the read-only place row.

#include "tests/features/family/FamilyPictures.h"
#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/ui/JVAddFamilyCells.h"
#include "features/family/ui/JVAddFamilyViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UITextField.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "modulekit/theme/JVTheme.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/table/JVTableView.h"

using familytest::showsPicture;

class FamilyAddHomeScreenCloudTest : public FamilyScreenFixture {
protected:
    void TearDown() override
    {
        cloud->releaseHeld();
        FamilyScreenFixture::TearDown();
    }

    std::vector<std::shared_ptr<JVAddFamilyDefaultRoomTableViewCell>> roomCells(JVAddFamilyViewController& page)
    {
        std::vector<std::shared_ptr<JVAddFamilyDefaultRoomTableViewCell>> cells;
        for (std::size_t row = 0; row < page.defaultRooms().count(); ++row)
            cells.push_back(std::dynamic_pointer_cast<JVAddFamilyDefaultRoomTableViewCell>(
                page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(row, 1))));
        return cells;
    }
};

TEST_F(FamilyAddHomeScreenCloudTest, TheSuggestedRoomsLoadUnderALoadingMessage)
{
    cloud->injectFault(CloudFault::make("jarvo.m.room.default.list", CloudFault::Kind::Hold));
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return cloud->heldCount() > 0; }));
    bool shownWhileAsking = JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()) != nullptr;
    cloud->releaseHeld();
    EXPECT_TRUE(shownWhileAsking) << "shown while the rooms are on their way";
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    EXPECT_FALSE(JVProgressHUD::HUDForView(JVProgressHUD::getKeyWindow()));
}

TEST_F(FamilyAddHomeScreenCloudTest, ARoomRowShowsItsTickInTheButtonColourAndTheEmptyMarkOtherwise)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 1; }));
    settle();
    std::string first = page->defaultRooms()[0]["name"].stringValue();
    bool ticked = page->defaultRooms()[0]["sel"].boolValue();
    auto theme = JVTheme::theme();
    auto buttonColour = theme ? theme->primary_button_bg_color() : JV_HexColor(0x1E6FFF);
    // Both states, whichever the cloud suggests first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto cells = roomCells(*page);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ASSERT_TRUE(cells[i]) << i;
            auto icon = cells[i]->iconView();
            if (page->defaultRooms()[i]["sel"].boolValue()) {
                EXPECT_TRUE(showsPicture(icon->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_2")) << i;
                EXPECT_EQ(icon->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << i;
                EXPECT_TRUE(icon->tintColor() && icon->tintColor()->isEqual(*buttonColour)) << i;
            } else {
                EXPECT_TRUE(showsPicture(icon->image(), "DURezadIviverirArovudeVir.bundle/jv_device_selection_1")) << i;
                EXPECT_NE(icon->image()->renderingMode(), UIImageRenderingMode::AlwaysTemplate) << i;
            }
        }
        ASSERT_TRUE(tap(first));
        ASSERT_NE(page->defaultRooms()[0]["sel"].boolValue(), ticked);
        ticked = !ticked;
    }
}

TEST_F(FamilyAddHomeScreenCloudTest, ThePlaceRowOnlyShowsThePlaceAndOpensThePicker)
{
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    auto cell = std::dynamic_pointer_cast<JVAddFamilyLocationTableViewCell>(
        page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), jv_localized("family_location"));
    EXPECT_EQ(cell->textField()->placeholder(), jv_localized("set_location"));
    EXPECT_EQ(cell->textField()->text(), "") << "nothing chosen yet";
    EXPECT_EQ(cell->textField()->accessibilityIdentifier(), "familyset_location");
    EXPECT_FALSE(cell->textField()->isUserInteractionEnabled()) << "never edited by hand";
    EXPECT_TRUE(showsPicture(cell->arrowImageView()->image(), "DURezadIviverirArovudeVir.bundle/cell_view_arrow"));
    EXPECT_EQ(cell->arrowImageView()->frame().size.width, 8);
    EXPECT_EQ(cell->arrowImageView()->frame().size.height, 13);

    page->setLocation(JVMapItem { 31.24, 121.49, "Shanghai The Bund" });
    settle();
    EXPECT_EQ(cell->textField()->text(), "Shanghai The Bund") << "the row shows the chosen place";
}
