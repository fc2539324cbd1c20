// The category browser's Bluetooth tip bar: with Bluetooth not on (no
// radio here) it stands along the bottom and its arrow opens the
// Bluetooth card; closing the card brings the bar back.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/permission/JVBleAlertLimitView.h"
#include "uikit/permission/JVBleAlertNormalView.h"

TEST_F(PairingScreenFixture, WithoutBluetoothTheBrowsersTipBarStandsAlongTheBottomAndOpensTheCard)
{
    ASSERT_TRUE(openRoot());
    auto root = std::dynamic_pointer_cast<JVActivatorRootViewController>(nav->topViewController());
    ASSERT_TRUE(root);
    auto browser = root->manualPage();
    auto bar = browser->bleTipsView();
    ASSERT_TRUE(bar);
    EXPECT_EQ(JVActivatorManualViewController::getBleStatus(4), 2);
    EXPECT_EQ(JVActivatorManualViewController::getBleStatus(3), 1);
    EXPECT_EQ(JVActivatorManualViewController::getBleStatus(0), 0);
    auto inBrowser = bar->frame();
    auto bounds = browser->view()->bounds();
    EXPECT_LE(inBrowser.origin.y + inBrowser.size.height, bounds.size.height - JV_NaviBarHeight()) << "in sight under the root page's bar";
    EXPECT_GT(browser->reservedBottom(), 0);
    EXPECT_TRUE(showsId("activator_ble_tip"));

    bar->tipsArrowViewTap();
    settle();
    EXPECT_EQ(bar->alpha(), 0) << "the card takes the bar's place";
    auto tool = browser->alertTool();
    bool shown = (tool->oneBleAlertView() && tool->oneBleAlertView()->window())
        || (tool->twoBleAlertView() && tool->twoBleAlertView()->window());
    EXPECT_TRUE(shown);
    // The user closes the card.
    if (tool->twoBleAlertView()->window())
        tool->twoBleAlertView()->close();
    else
        tool->oneBleAlertView()->close();
    settle(1);
    EXPECT_EQ(bar->alpha(), 1) << "back once the card closed";
}
