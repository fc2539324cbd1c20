// The base panel screen: leaving once when the device or group goes away
// elsewhere, silently when the user removed it, and the hooks the device
// kit's notifications reach.
#include <gtest/gtest.h>

#include "features/panel/bridges/JVRCTBridgeKit.h"
#include "features/panel/screens/JVBasePanelViewController.h"
#include "features/panel/screens/JVPanelViewControllerFactory.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItem.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/sdk/ble/BLEAirWorld.h"
#include "tests/uikit/core/alert/AlertFixture.h"

namespace {

class HookedPanel : public JVBasePanelViewController {
    JV_CLASS(HookedPanel, JVBasePanelViewController)
public:
    void deviceDpsUpdate(const Value& payload) override { dps.push_back(payload); }
    void groupUpdate(const Value&) override { groups++; }
    void reloadDevicePanel(const Value&) override { reloads++; }
    std::vector<Value> dps;
    int groups { 0 };
    int reloads { 0 };
};

struct BasePanelTest : alert_test::AlertTest {
    void SetUp() override
    {
        AlertTest::SetUp();
        nav = std::make_shared<UINavigationController>();
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        window->setRootViewController(nav);
        settle();
    }

    std::shared_ptr<HookedPanel> open(const std::string& devId, const std::string& gwId, const std::string& groupId = {})
    {
        auto panel = std::make_shared<HookedPanel>();
        auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", devId }, { "name", "Lamp" } }));
        panel->setDevice(device);
        panel->setDevId(devId);
        panel->setGwId(gwId);
        if (!groupId.empty()) {
            auto group = std::make_shared<JarvoSmartGroupModel>();
            group->setGroupId(groupId);
            group->setName("Lights");
            panel->setGroupId(groupId);
            panel->setGroup(group);
        }
        nav->pushViewController(panel, false);
        settle();
        return panel;
    }

    static void post(const char* name, Value payload)
    {
        NSNotificationCenter::defaultCenter().post(name, JVNotificationPayload::make(std::move(payload)));
    }

    std::shared_ptr<UINavigationController> nav;
};

TEST_F(BasePanelTest, RemovalElsewhereLeavesOnceWithOneAlert)
{
    struct Case {
        const char* what;
        const char* notification;
        Value payload;
        std::string groupId;
        bool leaves;
    };
    const std::vector<Case> cases {
        { "its device", kNotificationGatewayRemoved, Value::dict({ { "gwId", "dev1" } }), "", true },
        { "its gateway", kNotificationGatewayRemoved, Value::dict({ { "gwId", "gw1" } }), "", true },
        { "another device", kNotificationGatewayRemoved, Value::dict({ { "gwId", "dev9" } }), "", false },
        { "a member of its group", kNotificationGatewayRemoved, Value::dict({ { "gwId", "member" } }), "g1", false },
        { "its group", kNotificationGroupRemoved, Value::dict({ { "groupId", "g1" } }), "g1", true },
        { "another group", kNotificationGroupRemoved, Value::dict({ { "groupId", "g2" } }), "g1", false },
    };
    for (const auto& c : cases) {
        auto panel = open("dev1", "gw1", c.groupId);
        post(c.notification, c.payload);
        settle();
        post(c.notification, c.payload);
        settle();
        EXPECT_EQ(panel->removalAlertCount(), c.leaves ? 1 : 0) << c.what;
        EXPECT_EQ(nav->viewControllers().size(), c.leaves ? 1u : 2u) << c.what;
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(BasePanelTest, RemovalOnTheSettingsPageLeavesSilently)
{
    auto panel = open("dev1", "dev1");
    NSNotificationCenter::defaultCenter().post(kNotificationPanelDidRemoveDevice, nullptr, Value::dict({ { "devId", "dev1" } }));
    settle();
    EXPECT_EQ(panel->removalAlertCount(), 0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BasePanelTest, SharingLostLeavesAndMovingToTheOwnListStays)
{
    auto panel = open("dev1", "dev1");
    panel->device()->setIsShare(true);
    panel->sharedListUpdate({ "dev1" }, {});
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    panel->sharedListUpdate({ "dev7" }, {});
    settle();
    EXPECT_EQ(panel->removalAlertCount(), 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BasePanelTest, TheSharedListNotificationChecksTheHomesListsInTheCache)
{
    auto cache = JVHomeCacheService::sharedInstance();
    cache->reset();
    cache->drain();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 4 }, { "name", "Home" } })) });
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev1" }, { "name", "Lamp" } })) }, 4);
    auto panel = open("dev1", "dev1");
    panel->device()->setIsShare(true);
    panel->device()->setHomeId(4);
    NSNotificationCenter::defaultCenter().post(kNotificationSharedListUpdate);
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u) << "still listed";
    cache->updateDeviceList({}, 4);
    cache->drain();
    NSNotificationCenter::defaultCenter().post(kNotificationSharedListUpdate);
    settle();
    EXPECT_EQ(panel->removalAlertCount(), 1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    cache->reset();
    cache->drain();
}

TEST_F(BasePanelTest, DeviceKitNotificationsReachTheHooksAndTheTitleIsTheDevicesName)
{
    auto panel = open("dev1", "dev1");
    EXPECT_EQ(panel->title(), "Lamp");
    post(kNotificationDeviceDpsUpdate, Value::dict({ { "devId", "dev1" }, { "dps", Value::dict({ { "1", true } }) } }));
    post(kNotificationMeshDeviceDpsChange, Value::dict({ { "devId", "dev2" } }));
    post(kNotificationGroupUpdate, Value::dict({ { "groupId", "5" } }));
    post(kNotificationDeviceInfoUpdate, Value::dict({ { "devId", "dev1" } }));
    settle();
    ASSERT_EQ(panel->dps.size(), 2u);
    EXPECT_TRUE(panel->dps[0]["dps"]["1"].boolValue());
    EXPECT_EQ(panel->groups, 1);
    EXPECT_EQ(panel->reloads, 1);

    auto groupPanel = open("dev1", "dev1", "g1");
    EXPECT_EQ(groupPanel->title(), "Lights");
}

// The bar is the panel's own: a kept centre item that names the device (so
// a script's top bar element can restyle it), the "more" item, no separator.
TEST_F(BasePanelTest, TheTopBarKeepsACentreItemForTheNameAndOffersMore)
{
    auto panel = open("dev1", "dev1");
    auto centre = jv_topBarCenterItem(*panel);
    ASSERT_TRUE(centre) << "a stored centre item, not one made from the title";
    EXPECT_EQ(centre->normalTitle(), std::optional<std::string>("Lamp"));
    auto more = jv_topBarRightItem(*panel);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->accessibilityIdentifier(), "panel_more");
    EXPECT_TRUE(UITestDriver::findViewWithAccessibilityIdentifier("panel_more")) << UITestDriver::viewDump();
    EXPECT_EQ(jv_topBarSeparatorAlpha(*panel), 0);
    ASSERT_TRUE(jv_topBarBackgroundColor(*panel));
    EXPECT_TRUE(jv_topBarBackgroundColor(*panel)->isEqual(*UIColor::whiteColor()));
    EXPECT_FALSE(panel->prefersStatusBarHidden());

    // A new name goes into the same item; a picture takes the name's place.
    panel->setGatewayName("Desk lamp");
    EXPECT_EQ(jv_topBarCenterItem(*panel), centre);
    EXPECT_EQ(centre->normalTitle(), std::optional<std::string>("Desk lamp"));
    EXPECT_EQ(panel->title(), "Desk lamp");
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText("Desk lamp")) << UITestDriver::viewDump();
    auto logo = UIImage::imageNamed("jv_panel_more");
    ASSERT_TRUE(logo);
    panel->setGatewayLogo(logo);
    EXPECT_EQ(jv_topBarCenterItem(*panel), centre);
    EXPECT_EQ(centre->normalImage(), logo);
    EXPECT_FALSE(centre->normalTitle());

    EXPECT_EQ(JVBasePanelViewController::errorMsg(NSError("jv", 7, "The lamp did not answer")), "The lamp did not answer");
}

TEST_F(BasePanelTest, TheModelsComeAgainFromTheLiveObjects)
{
    auto cache = JVHomeCacheService::sharedInstance();
    cache->reset();
    cache->drain();
    cache->updateHomesList({ JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", 4 }, { "name", "Home" } })) });
    cache->updateDeviceList({ JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "dev1" }, { "name", "Desk lamp" } })) }, 4);
    cache->drain();
    auto panel = open("dev1", "dev1", "g9");
    auto service = panel->panelService();
    auto group = panel->group();
    ASSERT_TRUE(panel->smartDevice());
    EXPECT_FALSE(panel->smartGroup()) << "no group g9 in the cache";
    EXPECT_EQ(panel->device()->name(), "Lamp");

    panel->updateDeviceEntities();
    EXPECT_EQ(panel->device()->name(), "Desk lamp");
    EXPECT_NE(panel->panelService(), service) << "a new service for the new model";
    EXPECT_EQ(panel->group(), group) << "a group no live object has is kept";
    cache->reset();
    cache->drain();
}

// Counts the Bluetooth kit's listening the panels ask for.
class ListeningKit : public JVRCTBridgeKit {
public:
    void startBleListening() override { ++listenings; }
    int listenings { 0 };
};

TEST_F(BasePanelTest, AnOfflineBluetoothDevicesPanelListensForIt)
{
    struct Case {
        const char* what;
        std::int64_t ability;
        bool online;
        int listenings;
    };
    const Case cases[] = {
        { "an offline Bluetooth device", 5, false, 1 },
        { "an online Bluetooth device", 5, true, 0 },
        { "an offline Wi-Fi device", 0, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto kit = std::make_shared<ListeningKit>();
        JVRCTBridgeKit::setShared(kit);
        auto panel = std::make_shared<HookedPanel>();
        auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "ble1" }, { "name", "Lock" } }));
        device->setAbility(c.ability);
        device->setIsOnline(c.online);
        panel->setDevice(device);
        panel->setDevId("ble1");
        nav->pushViewController(panel, false);
        settle();
        EXPECT_EQ(kit->listenings, c.listenings);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
    JVRCTBridgeKit::setShared(nullptr);
}

// With the app's own kit, an offline Bluetooth device's panel really
// listens: the simulated air sees the phone's radio scan.
TEST_F(BasePanelTest, AnOfflineBluetoothDevicesPanelScansTheAir)
{
    bleairtest::AirWorld world;
    JVRCTBridgeKit::setShared(nullptr);
    const std::string radio = bleairtest::AirWorld::centralAddress();
    ASSERT_EQ(world.scanners().find(radio), std::string::npos) << world.scanners();
    auto panel = std::make_shared<HookedPanel>();
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "ble1" }, { "name", "Lock" } }));
    device->setAbility(5);
    device->setIsOnline(false);
    panel->setDevice(device);
    panel->setDevId("ble1");
    nav->pushViewController(panel, false);
    settle();
    ASSERT_TRUE(NSRunLoop::runUntil([&] { return world.scanners().find(radio) != std::string::npos; }, 20.0))
        << world.kitRadio();
    JarvoSmartBLEManager::sharedInstance()->stopListening(true);
    nav->popToRootViewControllerAnimated(false);
    settle();
}

// The app-upgrade alert offers updating or not; neither leaves the app.
TEST_F(BasePanelTest, TheUpgradeAlertOffersTwoButtonsThatOnlyClose)
{
    for (const char* button : { "upgrade_at_once", "not_upgrade" }) {
        SCOPED_TRACE(button);
        JVPanelViewControllerFactory::resetEnvironment();
        JVPanelViewControllerFactory::environment().showUpgradeAlert();
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText("Update the app to use this device"));
        EXPECT_TRUE(UITestDriver::findViewWithText("Not now"));
        ASSERT_TRUE(UITestDriver::tapViewWithText(jv_localized(button)));
        settle();
        EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("jv_app_upgrade_tips")));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
    JVPanelViewControllerFactory::resetEnvironment();
}

} // namespace
