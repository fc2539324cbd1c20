// The add-device root page's two pages against the local cloud and a
// simulated factory-fresh EZ bulb: the radar searches exactly while it is
// the page shown, the discovery dialog only over the browser, back leaves
// nothing searching and nothing bound, and a brand without scanning gets
// the browser alone.
#include "features/pairing/browser/JVActivatorManualViewController.h"
#include "features/pairing/discovery/JVADiscoveryManager.h"
#include "features/pairing/discovery/JVNearbySearchEnvironment.h"
#include "features/pairing/help/JVWifiPasswordVC.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/foundation/NSBundle.h"
#include "sdk/activator/JVSavedWifiPasswords.h"
#include "sdk/activator/JarvoSmartAutoActivator.h"
#include "tests/features/pairing/PairingScreenFixture.h"

namespace {

// No Bluetooth device answers here; the radar only needs its radio on.
class SilentBlePairing : public JVSearchBlePairing {
public:
    void activeBLE(const JVBLEAdvModel&, std::int64_t, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)>,
        std::function<void(const NSError&)> failure) override
    {
        failure(NSError("JVRootPagesTest", 1, "no Bluetooth device here"));
    }
    void startConfigBLEWifiDevice(const std::string&, std::int64_t, const std::string&, const std::string&,
        const std::string&, double, std::function<void(std::shared_ptr<JarvoSmartDeviceModel>)>,
        std::function<void(const NSError&)> failure) override
    {
        failure(NSError("JVRootPagesTest", 1, "no Bluetooth device here"));
    }
    void stopDiscover() override { }
};

class RootPages : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // On Wi-Fi with Bluetooth on: the radar searches as soon as it is shown.
        auto environment = JVNearbySearchEnvironment::make();
        environment.isOnWifi = [] { return true; };
        environment.isBluetoothOn = [] { return true; };
        environment.blePairing = std::make_shared<SilentBlePairing>();
        JVSearchActivatorEnvironment::install(environment);
        ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    }

    void TearDown() override
    {
        if (auto page = rootPage(); page && page->searchPage())
            page->searchPage()->searchStop(true);
        JVADiscoveryManager::sharedInstance()->reset();
        JarvoSmartAutoActivator::sharedInstance()->reset();
        JVSearchActivatorEnvironment::reset();
        PairingScreenFixture::TearDown();
    }

    std::shared_ptr<JVActivatorRootViewController> rootPage()
    {
        if (!nav)
            return nullptr;
        for (const auto& vc : nav->viewControllers())
            if (auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(vc))
                return page;
        return nullptr;
    }

    bool openSection(long section)
    {
        auto service = JVModule::serviceOfProtocol<JVActivatorProtocol>();
        if (!service || !service->goActivatorRootView("", section))
            return false;
        settle(1);
        return rootPage() != nullptr;
    }

    // The radar's search counts its seconds on the clock while it runs.
    bool counting(std::shared_ptr<JVNearbyDeviceRadarViewController> radar = nullptr)
    {
        radar = radar ? radar : rootPage()->searchPage();
        int seconds = radar->timerSeconds();
        clock->advance(1);
        settle(0.1);
        return radar->timerSeconds() > seconds;
    }

    bool searching()
    {
        auto radar = rootPage()->searchPage();
        return radar->isShow() && (radar->activatorType() & JVASActivatorEZ) && counting();
    }

    static JVActivatorDeviceModelPtr bleEntry(const std::string& uuid, const std::string& name)
    {
        auto entry = std::make_shared<JVActivatorDeviceModel>();
        entry->deviceModelType = JVActivatorKindBle;
        entry->activatorType = JVASActivatorBle;
        entry->name = name;
        entry->deviceModel = std::make_shared<JarvoSmartDeviceModel>();
        entry->deviceModel->setUuid(uuid);
        entry->deviceModel->setName(name);
        return entry;
    }

    // Nothing of the search runs on: no count, no technology, no EZ datagram.
    // The radar given, or the shown root page's.
    bool stopped(std::shared_ptr<JVNearbyDeviceRadarViewController> radar = nullptr)
    {
        radar = radar ? radar : rootPage()->searchPage();
        return !radar->isShow() && !counting(radar) && !radar->addDevicesContext()->activatorService()->isPolling()
            && !JarvoSmartAutoActivator::sharedInstance()->isRunning() && !kit->isRunning();
    }
};

} // namespace

TEST_F(RootPages, TheRootPageOpensOnItsSectionAndTheRadarSearchesOnlyWhileItIsShown)
{
    struct Case {
        long section;
        long shown;
    } cases[] = { { 0, 0 }, { 1, 1 }, { 7, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(openSection(c.section));
        auto page = rootPage();
        EXPECT_EQ(page->pageCount(), 2u);
        EXPECT_EQ(page->selectedIndex(), c.shown);
        EXPECT_EQ(page->pagingView()->currentIndex(), c.shown);
        EXPECT_EQ(page->segment()->selectedIndex(), c.shown);
        EXPECT_EQ(page->searchPage()->isShow(), c.shown == 1);
        EXPECT_EQ(JVADiscoveryManager::sharedInstance()->rootVCShowDialog(), c.shown == 0)
            << "the discovery dialog only over the browser";
        EXPECT_TRUE(shows("Add manually"));
        EXPECT_TRUE(shows("Auto scan"));
        if (c.shown == 1)
            EXPECT_TRUE(until([&] { return searching(); }, 20, 0.5));
        else
            EXPECT_EQ(page->searchPage()->activatorType(), 0) << "no search behind the browser";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(RootPages, TheTitlesTurnThePagesAndTheRadarStopsKeepingItsCacheOnTheBrowser)
{
    ASSERT_TRUE(openRoot());
    auto page = rootPage();
    auto radar = page->searchPage();
    ASSERT_TRUE(tap(jv_localized("auto_discover_device")));
    settle(1);
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_EQ(page->pagingView()->currentIndex(), 1);
    ASSERT_TRUE(until([&] { return searching(); }, 20, 0.5));
    EXPECT_FALSE(JVADiscoveryManager::sharedInstance()->rootVCShowDialog());
    EXPECT_TRUE(showsId("nearby_status")) << "the radar is on screen";

    // The title of the page shown changes nothing.
    unsigned type = unsigned(radar->activatorType());
    ASSERT_TRUE(tap(jv_localized("auto_discover_device")));
    settle(1);
    EXPECT_EQ(page->selectedIndex(), 1);
    EXPECT_EQ(unsigned(radar->activatorType()), type);
    EXPECT_TRUE(searching());

    ASSERT_TRUE(tap(jv_localized("manual_add_device_mode")));
    settle(1);
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_EQ(page->pagingView()->currentIndex(), 0);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(JVADiscoveryManager::sharedInstance()->rootVCShowDialog());
    EXPECT_TRUE(showsId("activator_menu"));

    // The radar's own way to the manual page (its time-out sheet) turns the pages.
    ASSERT_TRUE(tap(jv_localized("auto_discover_device")));
    settle(1);
    ASSERT_TRUE(until([&] { return searching(); }, 20, 0.5));
    clock->advance(JVNearbyDeviceRadarViewController::kTimeoutSeconds);
    settle(1);
    ASSERT_TRUE(radar->timeoutAlertShowing());
    ASSERT_TRUE(tapId("overtime_manual"));
    settle(1);
    EXPECT_EQ(nav->topViewController(), page) << "the root page stays";
    EXPECT_EQ(page->selectedIndex(), 0);
    EXPECT_TRUE(stopped());
}

// The nearby page asks before leaving only with a bar of its own; in the
// root page back leaves at once, stops the search and hands the found
// devices back to the engine.
TEST_F(RootPages, BackWithADeviceFoundLeavesAtOnceStopsEverythingAndLeavesNoDeviceBound)
{
    startDevice(deviceOptions("rootback"));
    ASSERT_TRUE(openSection(1));
    auto page = rootPage();
    auto radar = page->searchPage();
    ASSERT_TRUE(until([&] { return radar->activatorType() & JVASActivatorEZ; }, 30));
    ASSERT_TRUE(until([&] { return radar->badgeCount() == 1; }, 60));
    settle();
    std::string devId = CloudPairingCalls::deviceIdFor("rootback");

    page->jv_naviBackItemAction(nullptr);
    settle(3);
    EXPECT_FALSE(shows("Devices were found nearby. Stop searching and leave?")) << "no question in the root page";
    EXPECT_EQ(nav->topViewController(), root) << "the root page is left";
    EXPECT_TRUE(stopped(radar));
    auto stored = cloud->store().device(devId);
    EXPECT_TRUE(!stored || stored->homeId != homeId) << "the found device is not left in the home";
    clock->advance(120);
    settle();
    EXPECT_TRUE(stopped(radar)) << "later time starts nothing again";
}

TEST_F(RootPages, BackFromTheBrowserLeavesAtOnce)
{
    ASSERT_TRUE(openRoot());
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(shows(jv_localized("config_nearby_back_alert_title")));
}

// The browser keeps the background discovery going from its start to its
// end; a flow over it that stops the scan does not get it back for the
// rest of the visit.
TEST_F(RootPages, TheBrowserRunsTheBackgroundDiscoveryFromItsStartToItsEnd)
{
    auto discovery = JVADiscoveryManager::sharedInstance();
    ASSERT_FALSE(discovery->isScanning());
    ASSERT_TRUE(openRoot());
    EXPECT_TRUE(discovery->isScanning()) << "from the browser's start";
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(1);
    ASSERT_FALSE(rootPage());
    EXPECT_FALSE(discovery->isScanning()) << "the browser's end stops it";

    // A flow over it that stops the scan does not get it back this visit.
    ASSERT_TRUE(openRoot());
    nav->pushViewController(std::make_shared<UIViewController>(), false);
    settle();
    discovery->stopScan();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_FALSE(discovery->isScanning()) << "started once a visit";
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(1);

    // A browser let go of only after the next visit began leaves that
    // visit's discovery going.
    ASSERT_TRUE(openRoot());
    std::shared_ptr<UIViewController> held = rootPage()->manualPage();
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(1);
    ASSERT_TRUE(openRoot());
    ASSERT_TRUE(discovery->isScanning());
    held.reset();
    settle();
    EXPECT_TRUE(discovery->isScanning()) << "the next visit's search is not the old page's";
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(1);
    EXPECT_FALSE(discovery->isScanning());
}

// A device heard while the browser is out of sight (the radar shown, a
// flow over the page) is offered as soon as the browser shows again, not
// at whatever moment the next device is heard; once answered, the dialog
// does not come back in that visit.
TEST_F(RootPages, TheFoundDeviceDialogComesWhereTheBrowserShowsAndOnceAVisit)
{
    struct Case {
        const char* away;
        std::function<bool()> leave;
        std::function<bool()> comeBack;
    };
    const std::vector<Case> cases = {
        { "the radar shown",
            [this] { return tap(jv_localized("auto_discover_device")); },
            [this] { return tap(jv_localized("manual_add_device_mode")); } },
        { "a page pushed over it",
            [this] {
                nav->pushViewController(std::make_shared<UIViewController>(), false);
                return true;
            },
            [this] { return nav->popViewControllerAnimated(false) != nullptr; } },
    };
    auto discovery = JVADiscoveryManager::sharedInstance();
    const auto title = jv_localized("jv_nearby_found_title");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.away);
        ASSERT_TRUE(openRoot());
        ASSERT_TRUE(c.leave());
        settle(1);
        discovery->deviceUpdate(bleEntry("away01", "Desk lamp"));
        settle();
        EXPECT_FALSE(discovery->dialogShowing()) << "not over another page";
        ASSERT_TRUE(c.comeBack());
        settle(1);
        EXPECT_TRUE(discovery->dialogShowing()) << "as the browser shows again";
        EXPECT_TRUE(shows("Desk lamp"));
        ASSERT_TRUE(tap(jv_localized("action_cancel")));
        settle();
        EXPECT_FALSE(shows(title));
        EXPECT_FALSE(discovery->isScanning()) << "answered: this visit's discovery is over";

        discovery->deviceUpdate(bleEntry("late01", "Hall lamp"));
        ASSERT_TRUE(c.leave());
        settle(1);
        ASSERT_TRUE(c.comeBack());
        settle(1);
        EXPECT_FALSE(discovery->dialogShowing()) << "not again in the same visit";
        rootPage()->jv_naviBackItemAction(nullptr);
        settle(1);
        ASSERT_FALSE(rootPage());
    }
}

TEST_F(RootPages, ABrandWithoutScanningHasTheBrowserAlone)
{
    testsupport::TempDir brand;
    testsupport::writeFile(brand.path() / "custom.json", Value::dict({ { "app_scan_device_function_close", true } }).toJSON());
    NSBundle::setMainBundle(NSBundle::bundleWithPath(brand.path().string()));
    JVCustomConfig::resetSharedInstance();
    ASSERT_TRUE(JVCustomConfig::sharedInstance()->scanDeviceClose());
    for (long section : { 0L, 1L }) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(openSection(section));
        auto page = rootPage();
        EXPECT_EQ(page->pageCount(), 1u);
        EXPECT_EQ(page->segment()->titles(), std::vector<std::string> { "Add device" });
        EXPECT_EQ(page->segment()->indicatorStyle, 1u) << "no line under a single title";
        EXPECT_FALSE(shows(jv_localized("auto_discover_device")));
        page->selectSection(1);
        settle(1);
        EXPECT_EQ(page->selectedIndex(), 0) << "no page 1 to turn to";
        EXPECT_FALSE(page->searchPage()->isShow());
        EXPECT_EQ(page->searchPage()->activatorType(), 0);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(RootPages, TheRadarsWifiButtonAsksOnItsOwnScreenAndSearchesAgainWithTheAnswer)
{
    ASSERT_TRUE(openSection(1));
    auto radar = rootPage()->searchPage();
    ASSERT_TRUE(until([&] { return searching(); }, 20, 0.5));
    struct Case {
        const char* name;
        bool cancel;
        const char* password;
    } cases[] = { { "cancelled", true, "" }, { "answered", false, "typed-pass" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tapId("search_wifi"));
        settle(1);
        auto screen = std::dynamic_pointer_cast<JVWifiPasswordVC>(
            std::dynamic_pointer_cast<UINavigationController>(nav->presentedViewController())->topViewController());
        ASSERT_TRUE(screen) << "its own screen, in its own stack";
        EXPECT_TRUE(shows(kHomeSsid)) << "the phone's network";
        if (!c.cancel) {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "wifi_password_screen"));
        }
        if (c.cancel) {
            screen->jv_naviBackItemAction(nullptr);
        } else {
            ASSERT_TRUE(tapId("input_wifi_password"));
            screen->wifiView()->setPassword("");
            ASSERT_TRUE(UITestDriver::typeText(c.password));
            ASSERT_TRUE(tapId("add_device_confirm"));
        }
        settle(1.5);
        EXPECT_FALSE(nav->presentedViewController()) << "the screen closed";
        if (c.cancel) {
            // Nothing typed: the new search takes the phone's network with
            // its stored password once the cloud's token is there.
            EXPECT_TRUE(until([&] { return radar->activatorConfig().password == kHomePassword; }, 20, 0.5));
        } else {
            EXPECT_EQ(radar->activatorConfig().password, c.password);
        }
        EXPECT_EQ(radar->activatorConfig().ssid, kHomeSsid);
        EXPECT_TRUE(until([&] { return searching(); }, 20, 0.5)) << "the search runs again";
        if (!c.cancel) {
            EXPECT_EQ(radar->activatorConfig().password, c.password) << "what was typed beats the stored one";
        }
    }
}
