// The wired gateway flow against the local cloud and a simulated gateway on
// loopback that takes its token from the LAN: announcements listed once
// per gateway and numbered within their product, the chosen one's product
// sent a fresh token, the gateway the cloud activated on the result step
// and its panel at the end; no announcement in time asks to scan again or
// leave.
#include "tests/features/pairing/PairingScreenFixture.h"
#include "tools/cloud/CloudPictures.h"
#include "tools/cloud/CloudFault.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "platform/uikit/webimage/JVWebImageManager.h"
#include "uikit/webimage/JVWebImageAppSession.h"

#include "foundation/localization/NSStringJVLocalized.h"

#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/flow/JVIndicatorLightViewController.h"
#include "features/pairing/flow/JVLinkModeWiredFactory.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVSocketService.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "tests/tools/devicesim/Eventually.h"

namespace {

// Starts each test on the prepare step of a product whose only mode is wired. The tests then tap
// on to the listening step and feed it announcements by hand.
class PairingWiredFlowTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns only from there, so without this check
        // the lines below would run on a fixture that is half set up.
        if (HasFatalFailure())
            return;
        PairingRecordingPanels::install();
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(
            JVDeviceCategoryModel::fromJSON(product("wired.hub", "Wired hub", { JVLinkModeWC })), false));
        settle();
        ASSERT_TRUE(flow());
        EXPECT_EQ(flow()->currentStep(), JVAViewTypePrepare);
    }

    void TearDown() override
    {
        // The list of opened panels is shared between tests, and each one compares or waits on its
        // content.
        PairingRecordingPanels::opened().clear();
        PairingScreenFixture::TearDown();
    }

    // Asked from the page each time and not kept, since tests leave the flow and open another.
    // Null when no flow page is up or when its current flow is of another mode.
    std::shared_ptr<JVLinkModeWCFactory> flow()
    {
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeWCFactory>(page->flow()) : nullptr;
    }

    // A factory-fresh gateway of the catalogue's product on the cable.
    DeviceSimPairingDevice& startGateway(const char* uuid)
    {
        auto options = deviceOptions(uuid);
        options.ez = false;
        options.wired = true;
        options.world.clear();
        auto& gateway = startDevice(options);
        JVActivatorLinkOptions links;
        links.broadcastHost = "127.255.255.255";
        links.wiredPort = gateway.wiredPort();
        kit->setLinkOptions(links);
        return gateway;
    }

    // Posts the notification a heard gateway causes, with no packet sent, so a test can announce
    // any id it likes without a gateway behind it.
    void announce(const char* gwId)
    {
        NSNotificationCenter::defaultCenter().post(kNotificationFindGatewayDevice,
            JVNotificationPayload::make(Value::dict({ { "productId", kProduct }, { "gwId", gwId } })));
    }

    // Taps Next and waits until the flow really listens. False when the button cannot be tapped or
    // the wait runs out.
    bool listening()
    {
        // Counted before the tap, so that a token request from an earlier run in the same test is
        // not taken for this one.
        std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
        if (!tapId("light_confirm"))
            return false;
        return until([&] {
            return cloud->receivedCount(JarvoSmartActivator::kTokenApi) > asked && flow()->currentStep() == JVAViewTypeScanDevice;
        });
    }

    // The rows as the user reads them. Empty while the result step does not exist yet, which lets
    // the tests poll it from the start.
    std::vector<std::string> listedNames()
    {
        std::vector<std::string> names;
        if (auto list = flow()->scanResultView())
            for (const auto& row : list->dataArr())
                names.push_back(JVAActivatorScanResultView::rowTitle(row));
        return names;
    }
};

} // namespace

TEST_F(PairingWiredFlowTest, AnnouncedGatewaysAreListedOnceAndTheChosenOneIsPairedAndOpened)
{
    auto& gateway = startGateway("wiredflw1");
    ASSERT_TRUE(listening());
    // Of these four, the repeated "lan-gw-1" and the empty id must be dropped, which leaves two
    // rows.
    for (const char* gwId : { "lan-gw-1", "lan-gw-1", "lan-gw-2", "" })
        announce(gwId);
    ASSERT_TRUE(until([&] { return listedNames().size() == 2; }));
    // The wait above ends at the first moment there are two rows; this gives a wrong third one
    // time to turn up.
    settle(1);
    // Both ids announce the same product, so the first keeps the plain name and the second gets
    // the number 2.
    EXPECT_EQ(listedNames(), (std::vector<std::string> { "Bulb", "Bulb2" }));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeScanResult);

    // Counted again here, because starting to listen has already used one token request.
    std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    ASSERT_TRUE(tapId("zigbee_gateway_add_lan-gw-1"));
    ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), asked + 1) << "a fresh token for the chosen one";
    // The id follows from the simulated gateway's "wiredflw1", not from the tapped row's
    // "lan-gw-1". A match below therefore shows that the result step holds the device the cloud
    // activated.
    std::string devId = CloudPairingCalls::deviceIdFor("wiredflw1");
    ASSERT_EQ(flow()->successView()->dataArr().size(), 1u);
    EXPECT_EQ(flow()->successView()->dataArr()[0].devId, devId);
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId);
    // The gateway's own state is waited for and not read once, as it need not change at the same
    // moment as the app's screen.
    EXPECT_TRUE(eventually([&] { return gateway.state() == DeviceSimPairingDevice::State::Activated; }));

    // Announcements after the choice are not listed any more.
    announce("lan-gw-3");
    settle();
    EXPECT_EQ(listedNames().size(), 2u);

    ASSERT_TRUE(tapId("succeed_confirm"));
    // Waits for both, since the panel may open some time after the flow has gone back to the root.
    ASSERT_TRUE(until([&] { return nav->topViewController() == root && !PairingRecordingPanels::opened().empty(); }));
    EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { devId });
}

// The one gateway's panel opens even when its room move failed: after the
// count of refused moves, back at the root, and half a second later.
TEST_F(PairingWiredFlowTest, OneGatewayOpensItsPanelHalfASecondLaterEvenWhenItsRoomMoveFailed)
{
    // An ASSERT inside the helper leaves only the helper; the wrapper makes its failure end this
    // test too.
    ASSERT_NO_FATAL_FAILURE(addRoomToTheHome("Study"));
    startGateway("wiredroom");
    // The flow was made before the room: the same product again.
    nav->popToRootViewControllerAnimated(false);
    settle();
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(
        JVDeviceCategoryModel::fromJSON(product("wired.hub", "Wired hub", { JVLinkModeWC })), false));
    settle();
    // Listening comes before the announcement, because the flow has to be on its scanning step to
    // pick it up.
    ASSERT_TRUE(listening());
    announce("lan-gw-9");
    ASSERT_TRUE(until([&] { return listedNames().size() == 1; }));
    settle();
    ASSERT_TRUE(tapId("zigbee_gateway_add_lan-gw-9"));
    ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    std::string devId = CloudPairingCalls::deviceIdFor("wiredroom");
    settle();
    ASSERT_NO_FATAL_FAILURE(expectPanelAfterARefusedRoomMove(devId, "Study"));
    // The refused move must cost the gateway no more than its room: it still belongs to the home
    // it was paired into.
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId) << "the gateway stays paired";
}

TEST_F(PairingWiredFlowTest, NoGatewayHeardInTimeAsksToScanAgainOrLeave)
{
    ASSERT_TRUE(listening());
    // One past the limit on the manual clock, so the timeout runs out without a real wait. The run
    // loop is then drained to let whatever came due run.
    clock->advance(JVAActivatorScanDeviceView::kTimeout + 1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(until([&] { return showsId("activator_wired_rescan"); }));
    ASSERT_TRUE(tapId("activator_wired_rescan"));
    // Read straight after the tap: scanning again stays on the scanning step and does not go back
    // to the prepare step.
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeScanDevice);
    // Listening again: a gateway heard now is listed.
    announce("lan-gw-9");
    ASSERT_TRUE(until([&] { return listedNames().size() == 1; }));
    nav->popToRootViewControllerAnimated(false);
    settle();

    // The first run went on through its rescan button, so the way out is tried in a fresh one.
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(
        JVDeviceCategoryModel::fromJSON(product("wired.hub", "Wired hub", { JVLinkModeWC })), false));
    settle();
    ASSERT_TRUE(listening());
    clock->advance(JVAActivatorScanDeviceView::kTimeout + 1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(until([&] { return showsId("activator_wired_leave"); }));
    ASSERT_TRUE(tapId("activator_wired_leave"));
    ASSERT_TRUE(until([&] { return !flowPage(); }));
}

TEST_F(PairingWiredFlowTest, AProductThatIsAWiredGatewayFirstSaysItsGatewayIsBeingConnected)
{
    ASSERT_TRUE(listening());
    // True here because wired is the product's only mode; further down, with EZ listed first, it
    // is false. The flag goes with the texts on the listening step.
    EXPECT_TRUE(flow()->config().gwOfWC);
    EXPECT_TRUE(shows("Connecting the gateway on your network"));
    auto icon = std::dynamic_pointer_cast<UIImageView>(UITestDriver::findViewWithAccessibilityIdentifier("activator_bt_scan_icon"));
    ASSERT_TRUE(icon && icon->image()) << "the gateway search shows its icon";
    EXPECT_EQ(icon->image(), UIImage::imageNamed("Activator.bundle/jv_search_icon"));
    nav->popToRootViewControllerAnimated(false);
    settle();

    // Wired as a product's other mode: the plain scanning texts.
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(
        JVDeviceCategoryModel::fromJSON(product("ez.hub", "EZ hub", { JVLinkModeEZ, JVLinkModeWC })), false));
    settle();
    ASSERT_TRUE(flowPage());
    // The page opens with the product's first mode, EZ. Changing the mode puts the wired flow in
    // its place, and only then does flow() find one.
    flowPage()->setLinkMode(JVLinkModeWC);
    settle();
    ASSERT_TRUE(flow());
    EXPECT_FALSE(flow()->config().gwOfWC);
    ASSERT_TRUE(listening());
    EXPECT_TRUE(shows("Listening for gateways on your network"));
    EXPECT_FALSE(shows(jv_localized("jv_zigbee_gateway_connecting")));
    EXPECT_TRUE(shows(jv_localized("jv_zigbee_gateway_connect"))) << "the title stays the gateway's";
}

// Next spins while the token comes, so a second quick tap neither asks for
// another token nor pushes a second listening step.
TEST_F(PairingWiredFlowTest, ASecondQuickTapOnNextStartsNoSecondRun)
{
    EXPECT_TRUE(shows(jv_localized("jv_activator_reset_device"))) << "the prepare step's own title";
    // Taken before the first tap, so both taps fall inside the count.
    std::size_t asked = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("light_confirm"));
    auto next = std::dynamic_pointer_cast<JVActivityIndicatorButton>(UITestDriver::findViewWithAccessibilityIdentifier("light_confirm"));
    ASSERT_TRUE(next);
    // Nothing settles between the two taps, so the second one lands while the button is still
    // spinning.
    EXPECT_TRUE(next->isIndicating()) << "spinning during the token request";
    (void)UITestDriver::tapViewWithAccessibilityIdentifier("light_confirm");
    ASSERT_TRUE(until([&] { return flow()->currentStep() == JVAViewTypeScanDevice; }));
    // Kept to compare after the wait: a second run would have pushed another view in its place,
    // even if the step's type were the same.
    auto listeningStep = flowPage()->currentStepView();
    settle(1);
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), asked + 1);
    EXPECT_EQ(flowPage()->currentStepView(), listeningStep) << "one listening step";
}

TEST_F(PairingWiredFlowTest, ThePrepareStepSaysWhatTheProductSaysForItsMode)
{
    // The prefix picks the product's texts for the mode: "wc" reads "wcTip" and "wcAddBtText",
    // "gprs" reads "gprsTip" and "gprsAddBtText".
    struct Case {
        int mode;
        const char* prefix;
        const char* tip;
    } cases[] = {
        { JVLinkModeWC, "wc", "Plug the hub's cable into your router" },
        { JVLinkModeGPRS, "gprs", "Put the SIM card in and hold the button for 5 s" },
    };
    // Pictures come from the local cloud, with the app's trust.
    JVWebImageAppSession::install();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Leaves the flow that SetUp opened and, on the second turn, the guide and flow of the
        // turn before.
        nav->popToRootViewControllerAnimated(false);
        settle();
        Value category = product("told.hub", "Told hub", { c.mode });
        const std::string guideUrl = cloud->url("/pages/pairing-guide");
        std::string prefix = c.prefix;
        // Only the keys of the mode under test are given, so a prepare step that read another
        // mode's prefix would find no text and fail.
        category.set("display", Value::dict({ { prefix + "Tip", c.tip }, { prefix + "AddBtText", "The light blinks" },
            { prefix + "TipIconUrl", CloudPictures::url(*cloud, "device_plug.png") },
            { prefix + "HelpUrl", guideUrl } }));
        ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(category), false));
        settle();
        EXPECT_TRUE(shows(c.tip)) << "the product's own instruction";
        EXPECT_TRUE(shows("The light blinks")) << "and its button";
        EXPECT_TRUE(showsId("activator_prepare_help")) << "a help link, as the product has a guide";
        // Waited for, unlike the texts, because the picture has to be fetched first.
        EXPECT_TRUE(until([&] { return showsId("activator_prepare_picture"); })) << "its picture from the cloud";
        ASSERT_TRUE(tapId("activator_prepare_help"));
        auto guide = std::dynamic_pointer_cast<JVIndicatorLightViewController>(nav->topViewController());
        ASSERT_TRUE(guide) << "the product's guide opens";
        EXPECT_TRUE(guide->goBack());
        // Only the start of the address is compared, so anything the app adds after it is left
        // open. The value is tested before it is used, and the failure message prints "none" when
        // there is no address.
        EXPECT_TRUE(guide->url() && guide->url()->starts_with(guideUrl)) << guide->url().value_or("none");
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    }
    // A product that says nothing keeps the flow's own texts.
    nav->popToRootViewControllerAnimated(false);
    settle();
    ASSERT_FALSE(JVActivatorRouter::gotoActivator(JVDeviceCategoryModel::fromJSON(product("wired.hub", "Wired hub", { JVLinkModeWC })), false));
    settle();
    EXPECT_TRUE(shows("Connect the gateway to your router with its cable and switch it on. Keep the phone on the same network."));
    // Its help link stays; a tap finds no guide to open.
    ASSERT_TRUE(showsId("activator_prepare_help"));
    // The depth of the stack is compared before and after the tap, so any page pushed for the
    // missing guide would show.
    auto depth = nav->viewControllers().size();
    ASSERT_TRUE(tapId("activator_prepare_help"));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), depth);
    // The image manager is shared, so an empty provider is set at the end to keep the session set
    // up for this test away from later ones.
    JVWebImageManager::sharedManager()->setSessionConfigurationProvider({});
}

