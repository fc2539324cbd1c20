// Leaving the add-device page from its radar, as a user leaves it: with a
// Bluetooth device on the air and an EZ bulb on the Wi-Fi both found, back
// asks, and leaving stops every technology for real: nothing scans or
// holds a connection on the air, the bulb hears no more EZ datagrams and
// neither device is left bound. Opened again, the radar finds the
// Bluetooth device again.

#include "tests/features/pairing/bleflow/BleFlowFixture.h"

#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "features/pairing/JVActivatorProtocol.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/activator/JarvoSmartAutoActivator.h"

namespace {

class BleFlowNearbyBack : public BleFlowFixture {
protected:
    void SetUp() override
    {
        BleFlowFixture::SetUp();
        if (HasFatalFailure())
            return;
        auto environment = JVSearchActivatorEnvironment::current();
        environment.isOnWifi = [] { return true; };
        JVSearchActivatorEnvironment::install(environment);
        ASSERT_TRUE(JVSavedWifiPasswords::saveAfterRun(kHomeSsid, kHomePassword));
    }

    void TearDown() override
    {
        if (auto page = rootPage(); page && page->searchPage())
            page->searchPage()->searchStop(true);
        JarvoSmartAutoActivator::sharedInstance()->reset();
        BleFlowFixture::TearDown();
    }

    std::shared_ptr<JVActivatorRootViewController> rootPage()
    {
        for (const auto& vc : nav ? nav->viewControllers() : std::vector<std::shared_ptr<UIViewController>> {})
            if (auto page = std::dynamic_pointer_cast<JVActivatorRootViewController>(vc))
                return page;
        return nullptr;
    }

    // The add-device page opened on its radar, as "Auto scan" opens it.
    std::shared_ptr<JVNearbyDeviceRadarViewController> openRadar()
    {
        auto service = JVModule::serviceOfProtocol<JVActivatorProtocol>();
        if (!service || !service->goActivatorRootView("", 1))
            return nullptr;
        settle(1);
        auto page = rootPage();
        return page ? page->searchPage() : nullptr;
    }

    bool foundBoth(const std::shared_ptr<JVNearbyDeviceRadarViewController>& radar)
    {
        bool ble = false, ez = false;
        for (const auto& entry : radar->allDeviceArr()) {
            ble = ble || entry->activatorType == JVASActivatorBle;
            ez = ez || entry->activatorType == JVASActivatorEZ;
        }
        return ble && ez;
    }

    bool boundHere(const std::string& devId)
    {
        auto stored = cloud->store().device(devId);
        return stored && stored->homeId == homeId;
    }
};

} // namespace

TEST_F(BleFlowNearbyBack, LeavingTheRadarStopsEveryTechnologyOnTheAirAndTheWifiAndBindsNothing)
{
    addNode("klvback0001", "secure");
    auto& bulb = startDevice(deviceOptions("nearbyback1"));
    auto radar = openRadar();
    ASSERT_TRUE(radar);
    ASSERT_EQ(radar->activatorType() & 0x8F, 0x8F) << "on Wi-Fi with Bluetooth on";
    ASSERT_TRUE(waitFor([&] { return foundBoth(radar); }, 60)) << radar->allDeviceArr().size() << " found";
    EXPECT_NE(world->scanners(), "") << "the radar's centrals scan the air";
    std::string bulbId = CloudPairingCalls::deviceIdFor("nearbyback1");

    // Inside the add-device page back asks nothing: the found devices go
    // back to the engine.
    rootPage()->jv_naviBackItemAction(nullptr);
    settle(3);
    EXPECT_FALSE(shows("Devices were found nearby. Stop searching and leave?"));
    EXPECT_EQ(nav->topViewController(), root) << "the page is gone";
    EXPECT_FALSE(radar->isShow());
    ASSERT_TRUE(waitFor([&] { return world->scanners().empty() && world->connections().empty(); }, 10))
        << "scanning: " << world->scanners() << "; connected: " << world->connections();

    std::size_t heard = bulb.datagramsHeard();
    settleLonger(120);
    EXPECT_EQ(world->scanners(), "") << "nothing starts scanning again";
    EXPECT_EQ(world->connections(), "");
    EXPECT_EQ(bulb.datagramsHeard(), heard) << "no EZ datagram goes out any more";
    EXPECT_FALSE(JarvoSmartAutoActivator::sharedInstance()->isRunning());
    EXPECT_FALSE(boundHere(bulbId)) << "the found bulb is not left in the home";
    auto node = cloudDeviceOf("klvback0001");
    EXPECT_TRUE(!node || node->homeId != homeId) << "the Bluetooth device is not bound";

    // Searched again, the Bluetooth device is found again (the bulb hears
    // of its reset over the broker, which this window does not run; the
    // cloud's broker tests play it back into pairing mode).
    radar = openRadar();
    ASSERT_TRUE(radar);
    EXPECT_TRUE(waitFor([&] {
        for (const auto& entry : radar->allDeviceArr())
            if (entry->activatorType == JVASActivatorBle)
                return true;
        return false;
    }, 60)) << radar->allDeviceArr().size() << " found again";
}
