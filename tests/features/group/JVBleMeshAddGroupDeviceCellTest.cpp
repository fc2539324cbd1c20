// The mesh group editor's row: the card, the icon tile, the name lower
// for a node not reached over the mesh itself, and the check image or,
// for an offline node, the "cannot be managed" text.
#include <gtest/gtest.h>

#include "features/group/mesh/JVBleMeshAddGroupDeviceCell.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIImage.h"
#include "platform/uikit/layer/CALayer.h"
#include "platform/uikit/view/UIScreen.h"
#include "tests/support/AppResources.h"

TEST(BleMeshAddGroupDeviceCell, TheRowShowsTheNodesStateOnItsCard)
{
    UIScreen::mainScreen()->reset();
    UIScreen::mainScreen()->setBounds(CGRect::make(0, 0, 375, 667));
    testsupport::ScopedAppResources resources;
    struct Case {
        const char* name;
        bool checked, online, meshBleOnline;
        const char* checkImage;
        double titleY;
    };
    for (const Case& c : { Case { "a member over the mesh", true, true, true, "jv_group_selected", 40 },
             Case { "a candidate through the gateway", false, true, false, "jv_group_select", 32 },
             Case { "an offline member", true, false, false, nullptr, 32 } }) {
        SCOPED_TRACE(c.name);
        JarvoSmartGroupDevListModel entry;
        entry.devId = "node-1";
        entry.name = "Hall light";
        entry.checked = c.checked;
        entry.online = c.online;
        auto cell = std::make_shared<JVBleMeshAddGroupDeviceCell>();
        cell->setFrame(CGRect::make(0, 0, 375, JVBleMeshAddGroupDeviceCell::kHeight));
        cell->setItem(entry, c.meshBleOnline);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->cardView()->frame(), CGRect::make(10, 4, 355, 100));
        EXPECT_EQ(cell->cardView()->layer()->cornerRadius(), 6);
        EXPECT_EQ(cell->iconTile()->frame(), CGRect::make(19, 18, 64, 64));
        EXPECT_EQ(cell->iconTile()->layer()->cornerRadius(), 15);
        EXPECT_EQ(cell->titleLabel()->text(), "Hall light");
        EXPECT_EQ(cell->titleLabel()->frame(), CGRect::make(98, c.titleY, 200, 20));
        EXPECT_EQ(cell->checkImageView()->isHidden(), !c.online);
        EXPECT_EQ(cell->offlineLabel()->isHidden(), c.online);
        EXPECT_EQ(cell->offlineLabel()->text(), "Offline");
        if (c.checkImage) {
            auto shown = cell->checkImageView()->image();
            auto expected = UIImage::imageNamed(c.checkImage);
            ASSERT_TRUE(shown && expected);
            EXPECT_EQ(UIImagePNGRepresentation(*shown).value(), UIImagePNGRepresentation(*expected).value());
            EXPECT_EQ(cell->checkImageView()->frame(), CGRect::make(304, 39, 22, 22));
        }
    }
    UIScreen::mainScreen()->reset();
}
