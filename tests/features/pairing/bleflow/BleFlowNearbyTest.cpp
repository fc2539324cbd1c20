// The nearby page hands what it found into pairing for real: a wired
// gateway fresh from the factory announces on the LAN that it waits for
// pairing; the app's LAN service hears it, the page shows it, and Next
// pairs it through its own technology with a fresh token (the
// announcement is only a hint, the gateway's signed activation decides);
// a Bluetooth device on the air is activated through the Bluetooth kit;
// the page follows the radio's switch.

#include "tests/features/pairing/bleflow/BleFlowFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "features/pairing/discovery/JVNearbyDeviceAddViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "sdk/base/lan/JarvoSmartSocketChannel.h"
#include "sdk/device/Service/JVSocketService.h"

namespace {

// Asks the kernel for a free UDP port: the socket is bound to loopback, its port is read back, and
// it is closed again so that the LAN service can bind the same number. A port of its own spares
// the test from clashing with a fixed one that another process may hold.
std::uint16_t nearbyFlowUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Zeroing the structure leaves sin_port at 0, which tells bind to choose a free port itself.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // bind does not write the chosen port back into its argument; getsockname overwrites the same
    // structure with it, replacing the 0.
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order, while setUdpPorts and announcePort take a plain
    // number.
    return ntohs(address.sin_port);
}

class BleFlowNearbyTest : public BleFlowFixture {
protected:
    // Either member may be null, since not each test uses both and one clears the radar itself.
    // The page's search and the LAN service are ended before the base class takes down what the
    // fixture set up for them.
    void TearDown() override
    {
        if (radar)
            radar->searchStop(true);
        radar.reset();
        if (lan)
            lan->logoutAction();
        lan.reset();
        BleFlowFixture::TearDown();
    }

    // Changes one answer of the current environment, keeps the rest, and installs it before the
    // page is built, so the page never sees the old answer when it works out which technologies to
    // search with.
    void openNearby(bool onWifi)
    {
        auto environment = JVSearchActivatorEnvironment::current();
        // Captured by value, because the installed function is called long after this call has
        // returned.
        environment.isOnWifi = [onWifi] { return onWifi; };
        JVSearchActivatorEnvironment::install(environment);
        radar = std::make_shared<JVNearbyDeviceRadarViewController>();
        radar->setIsShow(true);
        nav->pushViewController(radar, false);
        settle();
    }

    // Null while another page is on top, so the tests poll it to learn that pairing has ended and
    // the naming page has come up.
    std::shared_ptr<JVNearbyDeviceAddViewController> addPage()
    {
        return std::dynamic_pointer_cast<JVNearbyDeviceAddViewController>(nav->topViewController());
    }

    std::shared_ptr<JVSocketService> lan;
    std::shared_ptr<JVNearbyDeviceRadarViewController> radar;
};

} // namespace

TEST_F(BleFlowNearbyTest, AnAnnouncedGatewayIsFoundOnTheNearbyPageAndPaired)
{
    // The service is listening before the gateway starts, so even the first announcement has a
    // receiver.
    lan = std::make_shared<JVSocketService>();
    lan->setChannel(JarvoSmartSocketChannel::create());
    std::uint16_t udpPort = nearbyFlowUdpPort();
    lan->setUdpPorts({ udpPort });
    lan->loginAction();

    // The device speaks neither EZ nor simulated air here: it is wired and announces straight to
    // loopback, at the port the service was just given.
    auto options = deviceOptions("lanwired01");
    options.ez = false;
    options.wired = true;
    options.world.clear();
    options.announceHost = "127.0.0.1";
    options.announcePort = udpPort;
    // The fixture's list owns the device; the reference below stays good because the list holds a
    // pointer, not the object.
    devices.push_back(std::make_unique<DeviceSimPairingDevice>(options));
    auto& gateway = *devices.back();
    ASSERT_TRUE(gateway.start());
    // The wired port is read only after start(). The broadcast address is that of the loopback
    // network, so the pairing traffic stays on this machine.
    JVActivatorLinkOptions links;
    links.broadcastHost = "127.255.255.255";
    links.wiredPort = gateway.wiredPort();
    kit->setLinkOptions(links);

    openNearby(true);
    ASSERT_TRUE(radar->activatorType() & JVASActivatorWired) << "on Wi-Fi the page listens for gateways";
    ASSERT_TRUE(waitFor([&] { return radar->badgeCount() == 1; }, 30)) << "the announcement reached the page";
    // Five more seconds leave room for repeated announcements, which must be merged into the entry
    // already shown.
    settleLonger(5);
    EXPECT_EQ(radar->badgeCount(), 1u) << "one badge however often it announces";
    ASSERT_EQ(radar->allDeviceArr().size(), 1u);
    EXPECT_EQ(radar->allDeviceArr()[0]->deviceModelType, JVActivatorKindWiredGateway);
    EXPECT_EQ(radar->allDeviceArr()[0]->name, "Bulb") << "named after its product";

    ASSERT_TRUE(tapId("search_next"));
    // The cloud derives the id from the uuid, so it is known before the gateway is paired.
    std::string devId = CloudPairingCalls::deviceIdFor("lanwired01");
    ASSERT_TRUE(waitFor([&] { return addPage() != nullptr; }, 60));
    settle();
    EXPECT_TRUE(showsId("nearby_add_name_" + devId));
    ASSERT_TRUE(cloud->store().device(devId));
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId);
    EXPECT_EQ(gateway.state(), DeviceSimPairingDevice::State::Activated) << "by its own signed activation";
}

TEST_F(BleFlowNearbyTest, ABluetoothDeviceOnTheAirIsActivatedFromTheNearbyPage)
{
    struct Case {
        const char* uuid;
        bool boundElsewhere;
    };
    // The same steps run for a free device and for one another account holds; both reach the add
    // page, and only what it shows and what the cloud stores differ.
    for (const Case& c : { Case { "klvnear0001", false }, Case { "klvnear0002", true } }) {
        SCOPED_TRACE(c.uuid);
        addNode(c.uuid, "secure");
        if (c.boundElsewhere)
            bindElsewhere(c.uuid);
        openNearby(true);
        ASSERT_TRUE(radar->activatorType() & JVASActivatorBle);
        ASSERT_TRUE(waitFor([&] { return radar->badgeCount() == 1; }, 30));
        ASSERT_TRUE(tapId("search_next"));
        ASSERT_TRUE(waitFor([&] { return addPage() != nullptr; }, 60));
        settle();
        if (c.boundElsewhere) {
            // A refused device has no id of this account.
            EXPECT_TRUE(showsId("nearby_add_refused_")) << "shown as a refusal";
            EXPECT_TRUE(cloud->store().device(std::string("held-") + c.uuid)) << "theirs stays theirs";
        } else {
            auto stored = cloudDeviceOf(c.uuid);
            ASSERT_TRUE(stored);
            EXPECT_EQ(stored->homeId, homeId);
            EXPECT_TRUE(showsId("nearby_add_name_" + stored->devId));
        }
        // The search is ended and the page popped before the next round, so its badge count comes
        // from a new radar alone.
        radar->searchStop(true);
        radar.reset();
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(BleFlowNearbyTest, TheScanPromptForADeviceOnTheAirGoesAwayOnCancelForGood)
{
    addNode("klvprompt01", "base");
    // The manager is given this plain page's class name, so the prompt is tested away from the
    // pairing pages.
    auto home = std::make_shared<UIViewController>();
    nav->pushViewController(home, false);
    settle();
    int completed = 0;
    auto manager = JVADiscoveryManager::sharedInstance();
    manager->startScanVCName(home->className(), [&] { ++completed; });
    ASSERT_TRUE(waitFor([&] { return manager->dialogShowing(); }, 30));
    settle();
    ASSERT_TRUE(shows("New device nearby"));
    ASSERT_TRUE(tap(jv_localized("action_cancel")));
    // The device is still on the air after the cancel; the extra time would let a second prompt or
    // a second completion show itself.
    settleLonger(5);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(manager->dialogShowing());
    EXPECT_FALSE(shows(jv_localized("jv_nearby_found_title")));
    EXPECT_FALSE(manager->isScanning());
}

TEST_F(BleFlowNearbyTest, TheRadarFollowsTheBluetoothSwitch)
{
    openNearby(true);
    ASSERT_TRUE(radar->activatorType() & JVASActivatorBle);
    EXPECT_FALSE(radar->bleButtonShowing());
    CBRadioSettings::setPoweredOn(false);
    ASSERT_TRUE(waitFor([&] { return radar->bleButtonShowing(); }, 10)) << "the Bluetooth button comes with the radio off";
    ASSERT_TRUE(tapId("nearby_ble"));
    settle();
    EXPECT_TRUE(radar->bleAlertShowing()) << "the card that asks to switch it on";

    CBRadioSettings::setPoweredOn(true);
    ASSERT_TRUE(waitFor([&] { return !radar->bleAlertShowing(); }, 10)) << "the card goes with the radio on";
    EXPECT_FALSE(radar->bleButtonShowing());
    // Bluetooth scanning is on again: a device that comes on the air now is found.
    addNode("klvswitch01", "secure");
    // The node came on the air only after the radio was switched back on, so this badge can come
    // only from a scan that was resumed, not from an earlier find.
    EXPECT_TRUE(waitFor([&] { return radar->badgeCount() == 1; }, 30));
}
