// The Zigbee sub-device flow against the local cloud, mosquitto and a
// simulated gateway of the home whose waiting nodes join when the kit opens
// it: every node shows once on the result step, one clean node's panel
// opens at the end and the gateway closes; the home's gateways offered by
// device id when there are several; an unknown gateway ends on the failure
// page with the kit's error; the gateway's radar opened before the link is up.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/discovery/JVActivatorSubDeviceRadarVC.h"
#include "features/pairing/discovery/JVSelectedGatewayAlertView.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "features/pairing/flow/JVActivatorRouter.h"
#include "features/pairing/model/JVPairingFormat.h"
#include "features/pairing/flow/JVLinkModeSubDeviceFactory.h"
#include "platform/net/JVMosquittoClientSession.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "features/pairing/browser/JVActivatorRootViewController.h"
#include "features/pairing/feedback/JVADeviceFailureAlertView.h"
#include "features/pairing/help/JVFaqWebViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/features/pairing/PairingHelpKeys.h"
#include "tests/features/pairing/PairingRecordingPanels.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimZigbeeGateway.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "tools/cloud/CloudFault.h"

namespace {

// This id belongs to the one gateway that has a simulator behind it. The key goes into both the
// cloud record and the simulator, so the two must stay the same.
constexpr const char* kGateway = "zgwflow01";
constexpr const char* kGatewayKey = "0123456789abcdef";

// Every test gets a cloud record of the gateway, a running broker, the app's channel to it and a
// simulated gateway that is built but not started. A test adds its waiting nodes, starts the
// gateway and waits until it is ready before it opens the flow or the radar; tests that need no
// joining leave it stopped.
class PairingSubDeviceFlowTest : public PairingScreenFixture {
protected:
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so the failure has
        // to be checked here before its cloud and home are used.
        if (HasFatalFailure())
            return;
        PairingRecordingPanels::install();
        ASSERT_NO_FATAL_FAILURE(putGateway(kGateway, "Hall hub"));

        // The broker must be up before the channel connects to it, and the channel is connected
        // before a test can open the flow.
        ASSERT_TRUE(broker.broker->start()) << broker.broker->log();
        channel = devicekit::kitChannelTo(broker, JVHomeCacheService::sharedInstance());
        ASSERT_TRUE(devicekit::connectAsApp(*channel, broker, "iOS_pairing_subdevice_flow", kGateway));
        gateway = devicekit::simulatedZigbeeGateway(broker, kGateway, kGatewayKey,
            DeviceSimZigbeeGateway::Cloud { cloud->apiHost(), "127.0.0.1", cloud->port(), caFile.string() });
    }

    void TearDown() override
    {
        PairingRecordingPanels::opened().clear();
        PairingRecordingPanels::preloaded().clear();
        // TearDown also runs when SetUp stopped half way, so the gateway and the channel may still
        // be null. The recorded panels are static and would carry over into the next test if they
        // were not cleared.
        if (gateway)
            gateway->stop();
        gateway.reset();
        if (channel)
            channel->close();
        // The kit's global channel is dropped before the base fixture goes down, so later tests do
        // not find this one's closed channel.
        jvSetDeviceKitChannel(nullptr);
        PairingScreenFixture::TearDown();
    }

    // A Zigbee gateway (capability 4097) of the home, in the cloud and the cache.
    void putGateway(const std::string& devId, const std::string& name, bool online = true)
    {
        // The record and its capability are written to the cloud first, because the sync below
        // copies what the cloud holds at that moment into the app's cache. No simulator is made
        // here: gateways added by a test exist as records only.
        CloudDevice record { devId, homeId, name, kProduct, kGatewayKey, online, Value::dict() };
        ASSERT_TRUE(cloud->store().putDevice(record));
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(devId, Value::dict({ { "capability", 4097 } })));
        // Both callbacks count as an answer, so a refused sync ends the wait at once and reports
        // its own message instead of running into the 20-second limit.
        int answers = 0;
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, [&] { ++answers; }, [&](const NSError& e) {
            ++answers;
            ADD_FAILURE() << e.message();
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
    }

    // With an empty id the flow has to find the gateway itself, by taking the only one or asking;
    // with an id it goes straight to the search. The id is set before the page is pushed, and the
    // helper returns at the prepare step.
    void openFlow(const std::string& gwId = {})
    {
        auto page = std::make_shared<JVActivatorVC>(JVDeviceCategoryModel::fromJSON(product("zb.bulb", "Zigbee bulb", { 3 })));
        page->setGatewayId(gwId);
        nav->pushViewController(page, false);
        settle();
        ASSERT_TRUE(flow());
        EXPECT_EQ(flow()->currentStep(), JVAViewTypePrepare);
    }

    std::shared_ptr<JVLinkModeSubDeviceFactory> flow()
    {
        // Null when the flow page is not there or runs another kind of flow, so polling code can
        // call this at any moment.
        auto page = flowPage();
        return page ? std::dynamic_pointer_cast<JVLinkModeSubDeviceFactory>(page->flow()) : nullptr;
    }

    // The ids on the result step, in the view's order. The list is empty as long as there is no
    // success view, which lets a test poll its size from the start of the search.
    std::vector<std::string> listed()
    {
        std::vector<std::string> ids;
        if (auto view = flow() ? flow()->successView() : nullptr)
            for (const auto& r : view->dataArr())
                ids.push_back(r.devId);
        return ids;
    }

    MqttTestBroker broker;
    std::shared_ptr<JarvoSmartMQTTChannel> channel;
    std::unique_ptr<DeviceSimZigbeeGateway> gateway;
};

} // namespace

TEST_F(PairingSubDeviceFlowTest, NodesJoiningTheHomesGatewayShowOnceAndTheGatewayClosesAtDone)
{
    // The cloud has to know both nodes before they join, as their device ids come from these
    // uuids.
    for (const char* uuid : { "zflow0001", "zflow0002" })
        ASSERT_TRUE(CloudPairingCalls::manufacture(*cloud, uuid, kProduct));
    gateway->addWaiting("zflow0001", "1a");
    gateway->addWaiting("zflow0002", "2b");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));

    // The home's only gateway is taken without asking.
    openFlow();
    ASSERT_TRUE(tapId("light_confirm"));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeSearchDevice);
    ASSERT_TRUE(until([&] { return listed().size() == 2; }, 60));
    // Three more seconds after the second node give a repeated report time to show up as a third
    // row. The ids are then sorted because the order of joining is not fixed.
    settle(3);
    std::vector<std::string> ids = listed();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string> { CloudPairingCalls::deviceIdFor("zflow0001"), CloudPairingCalls::deviceIdFor("zflow0002") }));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypeAddDeviceResult);
    // The node that opened the results is not loaded ahead; the later one is.
    ASSERT_EQ(PairingRecordingPanels::preloaded().size(), 1u);
    // Either node may be the later one, so the test only asks that the preloaded panel belongs to
    // one of the two.
    EXPECT_NE(std::find(ids.begin(), ids.end(), PairingRecordingPanels::preloaded().front()), ids.end());

    ASSERT_TRUE(tapId("succeed_confirm"));
    ASSERT_TRUE(until([&] { return nav->topViewController() == root; }));
    // A single node's panel opens half a second after the return to the root, so two seconds are
    // enough to show that none is coming.
    settle(2);
    EXPECT_TRUE(PairingRecordingPanels::opened().empty()) << "two devices: no panel";
    // The close command reaches the gateway through the broker, so its effect is waited for and
    // not read at once.
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "Done closed the gateway";
}

TEST_F(PairingSubDeviceFlowTest, OneOfSeveralGatewaysIsChosenByTheUserAndOneCleanNodeOpensItsPanel)
{
    // The second gateway makes the flow ask. It is a record without a simulator, so the node can
    // join only if the choice of the first one is respected.
    ASSERT_NO_FATAL_FAILURE(putGateway("zgwflow02", "Attic hub"));
    ASSERT_TRUE(CloudPairingCalls::manufacture(*cloud, "zflow0003", kProduct));
    gateway->addWaiting("zflow0003", "3c");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));

    openFlow();
    ASSERT_TRUE(tapId("light_confirm"));
    // The gateway alert, centred on the screen, each gateway a row.
    ASSERT_TRUE(showsId("gateway_row_zgwflow02"));
    // The alert carries no identifier of its own and is reached as the direct parent of its done
    // button; moving that button into a container would break this lookup.
    auto alert = std::dynamic_pointer_cast<JVSelectedGatewayAlertView>(
        UITestDriver::findViewWithAccessibilityIdentifier("gateway_done")->superview());
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isShow());
    CGRect box = alert->frame();
    EXPECT_NEAR(box.origin.y + box.size.height / 2, JV_ScreenHeight() / 2, 1) << "centred, not a sheet";
    ASSERT_TRUE(tapId(std::string("gateway_row_") + kGateway));
    ASSERT_TRUE(tapId("gateway_done"));
    EXPECT_FALSE(alert->superview()) << "gone at once";
    ASSERT_TRUE(until([&] { return listed().size() == 1; }, 60));
    // The chosen row's id must end up in the flow's config, which is where the search takes its
    // gateway from.
    EXPECT_EQ(flow()->config().gwId, kGateway);
    ASSERT_TRUE(tapId("succeed_confirm"));
    std::string devId = CloudPairingCalls::deviceIdFor("zflow0003");
    ASSERT_TRUE(until([&] { return !PairingRecordingPanels::opened().empty(); }));
    EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { devId });
}

// One clean node opens its panel even when its room move failed: after
// the count of refused moves, back at the root, and half a second later.
TEST_F(PairingSubDeviceFlowTest, OneNodeOpensItsPanelHalfASecondLaterEvenWhenItsRoomMoveFailed)
{
    ASSERT_NO_FATAL_FAILURE(addRoomToTheHome("Study"));
    ASSERT_TRUE(CloudPairingCalls::manufacture(*cloud, "zflow0004", kProduct));
    gateway->addWaiting("zflow0004", "4d");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));

    // Passing the gateway skips the choice, so the test deals with the room move alone.
    openFlow(kGateway);
    ASSERT_TRUE(tapId("light_confirm"));
    ASSERT_TRUE(until([&] { return listed().size() == 1; }, 60));
    std::string devId = CloudPairingCalls::deviceIdFor("zflow0004");
    settle();
    ASSERT_NO_FATAL_FAILURE(expectPanelAfterARefusedRoomMove(devId, "Study"));
    // The refused move concerns the room only: the cloud still has the node in the same home.
    EXPECT_EQ(cloud->store().device(devId)->homeId, homeId) << "the node stays paired";
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "Done closed the gateway";
}

// A cancel starts nothing and the next Next asks again; an offline
// gateway cannot be picked.
TEST_F(PairingSubDeviceFlowTest, ACancelledOrOfflineGatewayChoiceStartsNoSearch)
{
    // The home now has two gateways, one of them offline. The offline one still counts for asking,
    // so the alert appears instead of the online gateway being taken silently.
    ASSERT_NO_FATAL_FAILURE(putGateway("zgwflow03", "Cellar hub", false));
    openFlow();
    ASSERT_TRUE(tapId("light_confirm"));
    ASSERT_TRUE(showsId("gateway_offline_zgwflow03"));
    ASSERT_TRUE(tapId("gateway_cancel"));
    settle();
    EXPECT_FALSE(showsId("gateway_done"));
    EXPECT_EQ(flow()->currentStep(), JVAViewTypePrepare);
    // The cancelled alert leaves no gateway id behind. If one stayed, the next tap would start a
    // search without asking.
    EXPECT_TRUE(flow()->config().gwId.empty());
    ASSERT_TRUE(tapId("light_confirm"));
    ASSERT_TRUE(showsId("gateway_row_zgwflow03")) << "a new alert";
    ASSERT_TRUE(tapId("gateway_row_zgwflow03"));
    ASSERT_TRUE(tapId("gateway_done"));
    settle();
    // No row of the online gateway was tapped, so the alert must have had it picked from the
    // start, and the tap on the offline row must not have moved that pick.
    EXPECT_EQ(flow()->config().gwId, kGateway) << "a tap on an offline gateway leaves the online pick";
}

TEST_F(PairingSubDeviceFlowTest, AGatewayTheCloudDoesNotKnowEndsOnTheFailurePageWithItsError)
{
    // An id is given, so no alert comes up and the error has to come from the search for that
    // gateway.
    openFlow("no-such-gateway");
    ASSERT_TRUE(tapId("light_confirm"));
    ASSERT_TRUE(until([&] { return std::dynamic_pointer_cast<JVActivatorFeedbackVC>(nav->topViewController()) != nullptr; }));
    settle();
    // The whole navigation stack is counted and not just its top, since a second failure page
    // pushed over the first would look the same from above.
    std::size_t pages = 0;
    for (const auto& c : nav->viewControllers())
        pages += std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c) != nullptr;
    EXPECT_EQ(pages, 1u);
    // The countdown's end later adds no second failure page.
    clock->advance(JVAActivatorSearchDeviceView::kCountdown + 5);
    // Work queued by the advanced clock runs here, before the second count; otherwise a late page
    // could be missed.
    NSRunLoop::runUntilIdle();
    settle();
    pages = 0;
    for (const auto& c : nav->viewControllers())
        pages += std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c) != nullptr;
    EXPECT_EQ(pages, 1u);
}

TEST_F(PairingSubDeviceFlowTest, ASearchNothingJoinsEndsInTheFailureAlertWhoseHelpIsTheFaqAndWhoseOkGoesBackToAddDevice)
{
    // The list of asked keys is static, so it is emptied first. The recorder is then registered as
    // the domain query service, which is how the test sees which help link was looked up.
    PairingHelpKeys::opened.clear();
    JVModule::registService(PairingHelpKeys::kClassName, JVDomainQueryProtocol::kProtocolName);
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    // From the add-device page, as a user comes.
    auto addDevice = std::make_shared<JVActivatorRootViewController>();
    nav->pushViewController(addDevice, false);
    settle();
    openFlow();
    ASSERT_TRUE(tapId("light_confirm"));
    // The clock moves on only after the gateway has really opened; otherwise the later check that
    // it closed could pass without its ever having been open.
    ASSERT_TRUE(eventually([&] { return gateway->isAccepting(); })) << "the kit opened the gateway";
    // One second past the countdown ends the search with nothing found.
    clock->advance(JVAActivatorSearchDeviceView::kCountdown + 1);
    settle(1);
    ASSERT_TRUE(showsId("activator_failure_alert_icon")) << "the failure picture";
    EXPECT_TRUE(shows("The device could not be added")) << "no title given: the common one";
    EXPECT_FALSE(std::dynamic_pointer_cast<JVActivatorFeedbackVC>(nav->topViewController())) << "an alert, not the failure page";
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "the run stopped";
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "failure_alert"));

    ASSERT_TRUE(tap(jv_localized("jv_ez_help")));
    settle(3);
    EXPECT_EQ(PairingHelpKeys::opened, std::vector<std::string> { "faq" });
    EXPECT_TRUE(showsId("activator_failure_alert_icon")) << "help keeps the alert";
    // This region has no FAQ link: the user is told so.
    ASSERT_TRUE(shows("This way of adding devices is not available"));
    // The notice and the failure alert have a button with the same words. This tap closes the
    // notice, which lies over the alert, and the alert has to outlive it.
    ASSERT_TRUE(tap(jv_localized("jv_ez_status_failed_know")));
    settle(1);
    EXPECT_FALSE(shows(jv_localized("jv_activator_mode_not_available")));

    // The alert's own button, in the flow page.
    std::function<std::shared_ptr<UIView>(const std::shared_ptr<UIView>&)> okIn = [&](const std::shared_ptr<UIView>& v) -> std::shared_ptr<UIView> {
        // A depth-first search by visible text, returning the first match or null. It is a
        // std::function because the lambda calls itself for the subviews.
        if (v->visibleText() == jv_localized("jv_ez_status_failed_know"))
            return v;
        for (const auto& sub : v->subviews())
            if (auto found = okIn(sub))
                return found;
        return nullptr;
    };
    // Starting from the flow page's view proves that the button found is the alert's and that the
    // alert lives inside that page.
    auto ok = okIn(flowPage()->view());
    ASSERT_TRUE(ok) << "the alert stands in the flow page";
    ASSERT_TRUE(UITestDriver::tapView(*ok));
    settle(1);
    EXPECT_EQ(nav->topViewController(), addDevice) << "back on the add-device page";
    EXPECT_FALSE(showsId("activator_failure_alert_icon"));
    // The countdown's end once: no failure page comes later.
    clock->advance(60);
    settle();
    // After another minute on the clock no view controller in the stack may be a failure page: the
    // end of the search was already reported by the alert.
    for (const auto& c : nav->viewControllers())
        EXPECT_FALSE(std::dynamic_pointer_cast<JVActivatorFeedbackVC>(c));
}

// Both modes start from the same stack: a plain page, add-device, a step and the FAQ. Back from
// the QR code mode drops the step as well and lands on add-device; from the EZ mode it pops the
// FAQ alone and lands on the step.
TEST_F(PairingSubDeviceFlowTest, TheFaqOfTheQRCodeModeGoesBackToAddDeviceInOneStep)
{
    struct Case {
        int mode;
        bool toAddDevice;
    } cases[] = { { JVLinkModeQRCode, true }, { JVLinkModeEZ, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Off screen: the page is pushed but never loads (no web engine here).
        auto root = std::make_shared<JVActivatorRootViewController>();
        auto stack = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        stack->pushViewController(root, false);
        auto step = std::make_shared<UIViewController>();
        stack->pushViewController(step, false);
        auto faq = std::make_shared<JVFaqWebViewController>("https://localhost/pages/pairing-faq");
        faq->setLinkMode(c.mode);
        stack->pushViewController(faq, false);
        NSRunLoop::runUntilIdle();
        // The page's own back action is called directly, as there is no bar button to tap off
        // screen.
        faq->jv_naviBackItemAction(nullptr);
        settle(1);
        // The cast gives both arms of the choice one pointer type, which the conditional operator
        // needs.
        EXPECT_EQ(stack->topViewController(), c.toAddDevice ? std::static_pointer_cast<UIViewController>(root) : step);
    }
}

// The radar a gateway's panel opens, tapped at once while the app's link is
// still coming up (at launch, after a home switch): it finds what joins
// once the link is up instead of nothing.
TEST_F(PairingSubDeviceFlowTest, TheRadarOpenedBeforeTheLinkIsUpFindsTheNodeThatJoinsOnceItIs)
{
    ASSERT_TRUE(CloudPairingCalls::manufacture(*cloud, "zflow0005", kProduct));
    gateway->addWaiting("zflow0005", "5e");
    ASSERT_TRUE(gateway->start());
    ASSERT_TRUE(eventually([&] { return gateway->isReady(); }));
    // SetUp has connected the channel, so it is closed again here, after the gateway is ready. The
    // wait makes sure the radar really meets a link that is down.
    channel->close();
    ASSERT_TRUE(eventually([&] { return !channel->isConnected(); }));

    auto radar = std::make_shared<JVActivatorSubDeviceRadarVC>();
    radar->setGwDevId(kGateway);
    nav->pushViewController(radar, false);
    settle();
    EXPECT_FALSE(gateway->isAccepting()) << "nothing is opened while the link is down";

    // The link comes up after the radar is already on screen, and nothing is tapped in between:
    // the radar itself has to notice it and open the gateway.
    channel->startConnectToHostWithMqttConfig(mqttAppConfig(broker, "iOS_pairing_subdevice_radar"));
    // The expected text is built from the localized format with a count of 1, the same single node
    // that the gateway must report as joined.
    std::string found = jv_pairingFormat(jv_localized("config_sub_device_search_config_success_tip"), "1");
    ASSERT_TRUE(until([&] { return shows(found); }, 60)) << UITestDriver::viewDump();
    EXPECT_EQ(gateway->joined().size(), 1u);
    // Stopping the search by hand stands for leaving the page; the gateway must then stop
    // accepting nodes.
    radar->searchStop(true);
    EXPECT_TRUE(eventually([&] { return !gateway->isAccepting(); })) << "leaving closed the gateway";
}
