// The pairing module's routes that pair a device named from elsewhere, as
// the route framework opens them, against the local cloud: an NB-IoT code
// bound into the current home and its panel opened over the navigation
// root; a product by its pairing scheme opening its flow; a device by its
// uuid through the capture flow; an outside route held until the user says
// yes.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/JVActivatorRoutes.h"
#include "features/pairing/flow/JVLinkModeCaptureDeviceFactory.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "tests/features/pairing/PairingRecordingPanels.h"

namespace {

class PairingRoutesTest : public PairingScreenFixture {
protected:
    static constexpr const char* kCode = "NB-8661-0042";

    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        PairingRecordingPanels::install();
        ASSERT_TRUE(CloudPairingCalls::manufactureCellular(*cloud, "nbroute1", kProduct, kCode));
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
    }

    void TearDown() override
    {
        PairingRecordingPanels::opened().clear();
        PairingScreenFixture::TearDown();
    }

    bool openRoute(const char* host, const Value& data, JVRouteOrigin origin)
    {
        Value params = Value::dict();
        if (!data.isNilOrNull())
            params.set("data", data);
        bool opened = JVModule::routeService()->openRoute(host, params, origin);
        settle();
        return opened;
    }

    std::optional<std::int64_t> cloudHomeOf(const std::string& devId)
    {
        auto device = cloud->store().device(devId);
        return device ? std::optional(device->homeId) : std::nullopt;
    }

    bool bindAsked() { return shows("Add a device to \"Flat\"?"); }
};

TEST_F(PairingRoutesTest, AnOutsideNBRouteBindsOnlyAfterTheUserSaysYesThenOpensThePanel)
{
    std::string devId = CloudPairingCalls::deviceIdFor("nbroute1");
    ASSERT_TRUE(openRoute(JVActivatorRoutes::kBindNB, Value(kCode), JVRouteOrigin::External));
    ASSERT_TRUE(bindAsked());
    ASSERT_TRUE(tapId("activator_route_cancel"));
    settle(2);
    EXPECT_FALSE(cloudHomeOf(devId)) << "nothing is bound before the user says yes";
    EXPECT_TRUE(PairingRecordingPanels::opened().empty());

    std::size_t binds = cloud->receivedCount("jarvo.m.nb.device.user.bind");
    ASSERT_TRUE(openRoute(JVActivatorRoutes::kBindNB, Value(kCode), JVRouteOrigin::External));
    ASSERT_TRUE(tapId("activator_route_add"));
    ASSERT_TRUE(until([&] { return !PairingRecordingPanels::opened().empty(); }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.nb.device.user.bind"), binds + 1);
    EXPECT_EQ(cloudHomeOf(devId), homeId);
    EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { devId });
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId));
}

TEST_F(PairingRoutesTest, TheAppsOwnNBRouteBindsAtOnceAndAFailureIsShown)
{
    struct Case {
        const char* name;
        const char* code;
        const char* shown; // the error text, or "" for a bound device
    } cases[] = {
        { "a code the factory made", kCode, "" },
        { "a code nobody made", "NB-0000-0000", "no device carries that code" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PairingRecordingPanels::opened().clear();
        ASSERT_TRUE(openRoute(JVActivatorRoutes::kBindNB, Value(c.code), JVRouteOrigin::App));
        EXPECT_FALSE(bindAsked()) << "the scanner asked already";
        if (*c.shown) {
            ASSERT_TRUE(until([&] { return shows(c.shown); }));
            EXPECT_TRUE(PairingRecordingPanels::opened().empty());
            EXPECT_FALSE(shows(jv_localized("loading"))) << "the loading HUD went with the failure";
        } else {
            ASSERT_TRUE(until([&] { return !PairingRecordingPanels::opened().empty(); }));
            EXPECT_EQ(PairingRecordingPanels::opened(), std::vector<std::string> { CloudPairingCalls::deviceIdFor("nbroute1") });
        }
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

TEST_F(PairingRoutesTest, RoutesThatCannotRunAnswerNoAndAskNothing)
{
    std::size_t binds = cloud->receivedCount("jarvo.m.nb.device.user.bind");
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kBindNB, Value(), JVRouteOrigin::App)) << "no code";
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kBindNB, Value(""), JVRouteOrigin::App)) << "an empty code";
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kDeviceNetConn, Value("bulb"), JVRouteOrigin::App)) << "no scheme";
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kDeviceNetConn, Value::dict({ { "v", "1" } }), JVRouteOrigin::App))
        << "no product in the scheme";
    JarvoUser::clearUserInfo();
    NSRunLoop::runUntilIdle();
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kBindNB, Value(kCode), JVRouteOrigin::App)) << "signed out";
    EXPECT_FALSE(openRoute(JVActivatorRoutes::kDeviceNetConn,
        Value::dict({ { "productSchemeData", product(kProduct, "Wi-Fi bulb", { 1, 2 }) } }), JVRouteOrigin::App))
        << "signed out";
    settle(2);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.nb.device.user.bind"), binds);
    EXPECT_FALSE(bindAsked());
    EXPECT_FALSE(shows("Wi-Fi bulb"));
    signInAgainAsOwner();
}

TEST_F(PairingRoutesTest, AProductSchemeNamesTheProductAndOpensItsFlowOnlyOnYes)
{
    Value scheme = Value::dict({ { "v", "1" }, { "productSchemeData", product(kProduct, "Wi-Fi bulb", { 1, 2 }) } });
    for (bool yes : { false, true }) {
        SCOPED_TRACE(yes ? "added" : "cancelled");
        ASSERT_TRUE(openRoute(JVActivatorRoutes::kDeviceNetConn, scheme, JVRouteOrigin::External));
        ASSERT_TRUE(shows("Wi-Fi bulb"));
        ASSERT_TRUE(shows("Add this device to \"Flat\"?"));
        ASSERT_TRUE(tapId(yes ? "activator_route_add" : "activator_route_cancel"));
        settle();
        EXPECT_EQ(flowPage() != nullptr, yes);
    }
    ASSERT_TRUE(until([&] { return wifiFlow() && wifiFlow()->currentStep() == JVAViewTypePrepare; }));
    ASSERT_TRUE(tapId(JVAActivatorPrepareView::kNextIdentifier));
    ASSERT_TRUE(showsId("input_wifi_password"));
    EXPECT_EQ(flowPage()->category().pid, kProduct);
}

} // namespace

namespace {

std::shared_ptr<JVLinkModeCaptureDeviceFactory> captureFlow(const std::shared_ptr<JVActivatorVC>& page)
{
    return page ? std::dynamic_pointer_cast<JVLinkModeCaptureDeviceFactory>(page->flow()) : nullptr;
}

} // namespace

TEST_F(PairingRoutesTest, ADeviceByItsUuidIsPolledForWithATokenOfItsOwnAfterTheUserSaysYes)
{
    auto options = deviceOptions("capture01");
    options.ez = false;
    auto& device = startDevice(options);
    std::size_t tokens = cloud->receivedCount(JarvoSmartActivator::kTokenApi);
    ASSERT_TRUE(openRoute(JVActivatorRoutes::kCaptureDevice, Value("capture01"), JVRouteOrigin::External));
    ASSERT_TRUE(bindAsked());
    EXPECT_EQ(cloud->receivedCount(JarvoSmartActivator::kTokenApi), tokens) << "no token before the user says yes";
    ASSERT_TRUE(tapId("activator_route_add"));
    ASSERT_TRUE(until([&] { return captureFlow(flowPage()) && !captureFlow(flowPage())->config().token.empty(); }));
    auto flow = captureFlow(flowPage());
    EXPECT_EQ(flow->currentStep(), JVAViewTypeSearchDevice) << "straight at the search step";

    // The device has its token from elsewhere; the flow only polls.
    device.hear(kHomeSsid, kHomePassword, flow->config().token);
    ASSERT_TRUE(until([&] { return flow->currentStep() == JVAViewTypeAddDeviceResult; }, 60));
    std::string devId = CloudPairingCalls::deviceIdFor("capture01");
    ASSERT_EQ(flow->successView()->dataArr().size(), 1u);
    EXPECT_EQ(flow->successView()->dataArr()[0].devId, devId);
    EXPECT_EQ(cloudHomeOf(devId), homeId);
}

TEST_F(PairingRoutesTest, ACaptureDeviceThatNeverComesEndsInTheTimeOutAlertWhichGoesBack)
{
    ASSERT_TRUE(openRoute(JVActivatorRoutes::kCaptureDevice, Value("nodevice"), JVRouteOrigin::App));
    ASSERT_TRUE(until([&] { return captureFlow(flowPage()) != nullptr; }));
    EXPECT_FALSE(bindAsked());
    auto below = nav->viewControllers().size() - 1;
    clock->advance(JVAActivatorSearchDeviceView::kCountdown + 1);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(until([&] { return showsId("activator_capture_confirm"); }));
    EXPECT_FALSE(JarvoSmartActivator::sharedInstance()->isRunning()) << "the run stopped with the time-out";
    ASSERT_TRUE(tapId("activator_capture_confirm"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == below; }));
    EXPECT_FALSE(flowPage());
}
