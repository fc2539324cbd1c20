// What opens the gateway category pages, against the local cloud: the
// sub-device context lists the products of the gateway's kind (Zigbee or
// Wi-Fi gateway) on the page of that kind, or opens the one product's flow
// through the gateway; the help list always lists; the sub-device radar's
// help line, a gateway's script panel and the pairing service's
// operations reach them; an unknown gateway or sub-product ends in one
// toast and nothing pushed.
#include "tests/features/pairing/PairingScreenFixture.h"

#include "features/pairing/discovery/JVActivatorSubDeviceRadarVC.h"
#include "features/pairing/discovery/JVNearbyDeviceRadarViewController.h"
#include "features/pairing/gateway/JVActivatorSubDeviceContext.h"
#include "features/pairing/gateway/JVZigbeeCategoryViewController.h"
#include "features/panel/script/JVRCTPanelDeviceKitImpl.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "tools/cloud/CloudHomeStore.h"

namespace {

// Fills the local cloud with two gateways and four sub-products, then starts each way into the
// gateway pages and checks which page ends up on top of the stack. A capability mask links the two
// sides: a gateway's kind is one bit, and the products carrying that bit are its list. The openers
// finish after a cloud answer, so the tests wait for the page or toast to appear and settle before
// checking more. Where it matters, the cloud's record of received calls shows whether it was
// asked, how often and for which kind.
constexpr const char* kZigbeeHub = "gwzigbee01";
constexpr const char* kWifiHub = "gwwifi0001";

class PairingGatewayOpenersTest : public PairingScreenFixture {
protected:
    // A fatal assertion leaves just the function it stands in, so the base set-up may return after
    // a failure. HasFatalFailure() stops here in that case, before the cloud is used.
    void SetUp() override
    {
        PairingScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Zigbee: bits 12 and 0; a Wi-Fi gateway: bits 14 and 0.
        ASSERT_NO_FATAL_FAILURE(putGateway(kZigbeeHub, "Hall hub", 0x1001));
        // 0x4001 is 0x4000 + 1. The low bit is shared with the Zigbee hub, so it cannot tell the
        // two kinds apart.
        ASSERT_NO_FATAL_FAILURE(putGateway(kWifiHub, "Wi-Fi hub", 0x4001));
        // 0x5000 is 0x1000 + 0x4000, so both.remote belongs to both kinds: a Zigbee gateway gets
        // three products and a Wi-Fi gateway two.
        ASSERT_TRUE(CloudCategoryCalls::putSubDeviceCategories(*cloud, Value::array({
            subProduct("zig.sensor", "Zigbee sensor", 0x1000), subProduct("zig.switch", "Zigbee switch", 0x1000),
            subProduct("wifi.sub", "Wi-Fi gateway sensor", 0x4000), subProduct("both.remote", "Any remote", 0x5000) })));
    }

    // Stores the gateway and its capability in the cloud first and then syncs the device into the
    // app, so that the synced device already has its kind. The assertions end this helper alone,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void putGateway(const std::string& devId, const std::string& name, std::int64_t capability)
    {
        CloudDevice record { devId, homeId, name, kProduct, "0123456789abcdef", true, Value::dict() };
        ASSERT_TRUE(cloud->store().putDevice(record));
        ASSERT_TRUE(CloudHomeStore(cloud->store()).putDeviceExtras(devId, Value::dict({ { "capability", capability } })));
        // Success and failure both count as an answer, so a refused sync ends the wait at once
        // with its message instead of running into the timeout.
        int answers = 0;
        JarvoSmartDevice::syncDeviceInfoWithDevId(devId, homeId, [&] { ++answers; }, [&](const NSError& e) {
            ++answers;
            ADD_FAILURE() << e.message();
        });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
    }

    // Every product gets the same link mode whatever its capability, so the lists can differ by
    // capability alone.
    static Value subProduct(const char* pid, const char* name, std::int64_t capability)
    {
        Value json = product(pid, name, {});
        json.set("capability", capability);
        json.set("linkModes", Value::array({ Value::dict({ { "linkMode", 3 }, { "title", "Zigbee" } }) }));
        return json;
    }

    // Null while any other page is on top, so it serves both as the condition of a wait and as the
    // check that no list was opened. The Wi-Fi gateway's page passes the cast too; the tests tell
    // it apart by class name.
    std::shared_ptr<JVZigbeeCategoryViewController> categoryPage()
    {
        return std::dynamic_pointer_cast<JVZigbeeCategoryViewController>(nav->topViewController());
    }

    // Keeps the page's order, so comparing the result checks the order of the rows as well as
    // their presence.
    static std::vector<std::string> pids(const JVZigbeeCategoryViewController& page)
    {
        std::vector<std::string> list;
        for (const auto& c : page.subDeviceList())
            list.push_back(c.pid);
        return list;
    }

    // Later calls overwrite earlier ones, which leaves the kind of the latest request. The value
    // stays nil if the sub-device list was never asked for.
    Value lastAskedKind()
    {
        Value kind;
        for (const auto& call : cloud->received())
            if (call.apiName == JVActivatorSubDeviceContext::kSubDeviceApi)
                kind = call.params["capability"];
        return kind;
    }

    std::shared_ptr<JVActivatorProtocol> service() { return JVModule::serviceOfProtocol<JVActivatorProtocol>(); }
};

} // namespace

TEST_F(PairingGatewayOpenersTest, EachGatewayListsTheProductsOfItsKindOnThePageOfItsKind)
{
    // The kinds are single bits, 0x1000 = 4096 and 0x4000 = 16384, although the gateways' own
    // masks also have bit 0 set. The opener must send the bit and not the whole mask.
    struct Case {
        const char* gwId;
        bool help;
        std::int64_t kind;
        std::vector<std::string> listed;
        bool wifiPage;
        const char* title;
    } cases[] = {
        { kZigbeeHub, false, 0x1000, { "zig.sensor", "zig.switch", "both.remote" }, false, "add_child_dev" },
        { kWifiHub, false, 0x4000, { "wifi.sub", "both.remote" }, true, "add_child_dev" },
        { kZigbeeHub, true, 0x1000, { "zig.sensor", "zig.switch", "both.remote" }, false, "config_sub_device_help" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gwId) + (c.help ? " help" : ""));
        // The cloud's count keeps growing through the loop, so it is read before each opening;
        // asked + 1 afterwards means exactly one request.
        std::size_t asked = cloud->receivedCount(JVActivatorSubDeviceContext::kSubDeviceApi);
        auto context = std::make_shared<JVActivatorSubDeviceContext>();
        if (c.help)
            context->handleSubDeviceHelpList(c.gwId);
        else
            context->openCategories(c.gwId, false);
        ASSERT_TRUE(until([&] { return categoryPage() != nullptr; }));
        // Settling before the count is read gives a second, unwanted request the time to show up.
        settle();
        EXPECT_EQ(cloud->receivedCount(JVActivatorSubDeviceContext::kSubDeviceApi), asked + 1);
        EXPECT_EQ(lastAskedKind().intValue(), c.kind);
        auto page = categoryPage();
        EXPECT_EQ(page->devId(), c.gwId);
        EXPECT_EQ(page->isGotoHelp(), c.help);
        EXPECT_EQ(pids(*page), c.listed);
        EXPECT_EQ(page->isKindOfClass("JVWifiGatewayCategoryViewController"), c.wifiPage);
        EXPECT_TRUE(shows(jv_localized(c.title)));
        EXPECT_FALSE(shows(jv_localized("loading"))) << "the indicator went with the answer";
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PairingGatewayOpenersTest, ASingleProductOpensItsFlowThroughTheGatewayButTheHelpListStillLists)
{
    // This list takes the place of the four products from SetUp. One of the two has the bit
    // 0x1000, so the Zigbee hub is left with a single choice.
    ASSERT_TRUE(CloudCategoryCalls::putSubDeviceCategories(*cloud, Value::array({
        subProduct("zig.sensor", "Zigbee sensor", 0x1000), subProduct("wifi.sub", "Wi-Fi gateway sensor", 0x4000) })));
    // The test's only reference to the context ends with this statement, before the answer is in.
    // The opening must therefore complete without its caller holding on to the context.
    std::make_shared<JVActivatorSubDeviceContext>()->openCategories(kZigbeeHub, false);
    ASSERT_TRUE(until([&] { return flowPage() != nullptr; }));
    settle();
    // The list must not have been put on top of the flow.
    EXPECT_FALSE(categoryPage());
    EXPECT_EQ(flowPage()->category().pid, "zig.sensor");
    ASSERT_TRUE(flowPage()->flow());
    EXPECT_EQ(flowPage()->flow()->config().gwId, kZigbeeHub);

    nav->popToRootViewControllerAnimated(false);
    settle();
    // The same single product is used again, so the difference from the opening above comes from
    // help alone.
    std::make_shared<JVActivatorSubDeviceContext>()->handleSubDeviceHelpList(kZigbeeHub);
    ASSERT_TRUE(until([&] { return categoryPage() != nullptr; }));
    EXPECT_EQ(pids(*categoryPage()), std::vector<std::string> { "zig.sensor" });
    EXPECT_FALSE(flowPage());
}

TEST_F(PairingGatewayOpenersTest, AGatewayOrSubProductNotInTheHomeEndsInOneToastAndNothingOpens)
{
    // A null subProductId opens the list through the context, any other value goes through the
    // service. An unknown gateway is refused before the cloud is asked; for the known hub the
    // cloud's list is needed to find that wifi.sub, with 0x4000, is not in it.
    struct Case {
        const char* gwId;
        const char* subProductId;
        std::string toast;
        bool asksCloud;
    } cases[] = {
        { "nosuchgw01", nullptr, jv_localized("jv_activator_no_gateway"), false },
        { "nosuchgw01", "zig.sensor", jv_localized("jv_activator_no_gateway"), false },
        { kZigbeeHub, "wifi.sub", jv_localized("jv_activator_mode_not_available"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gwId) + " " + (c.subProductId ? c.subProductId : "-"));
        std::size_t asked = cloud->receivedCount(JVActivatorSubDeviceContext::kSubDeviceApi);
        if (c.subProductId)
            service()->subDevicePrepareViewWithGatewayId(c.gwId, c.subProductId);
        else
            std::make_shared<JVActivatorSubDeviceContext>()->openCategories(c.gwId, false);
        ASSERT_TRUE(until([&] { return shows(c.toast); }));
        settle();
        // Counted after settling: asked + 0 for the unknown gateway, asked + 1 for the product of
        // the wrong kind.
        EXPECT_EQ(cloud->receivedCount(JVActivatorSubDeviceContext::kSubDeviceApi), asked + (c.asksCloud ? 1 : 0));
        EXPECT_EQ(nav->topViewController(), root);
        EXPECT_FALSE(shows(jv_localized("loading")));
        // The first two cases expect the same text, so the toast has to be gone before the next
        // round; otherwise the wait would be met by the old one.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        clock->advance(5);
        settle();
    }
}

// Sends the request directly, without the context, to pin down the local cloud's answers that the
// other tests build on.
TEST_F(PairingGatewayOpenersTest, TheCloudAnswersOnlyTheTwoGatewayKinds)
{
    struct Case {
        // The kind is accepted as a number or as a string of digits: 4096 finds the three Zigbee
        // products and "16384" the two Wi-Fi ones. A value of 1, the bit both gateways share, is
        // not a kind.
        Value kind;
        const char* errorCode;
        std::size_t count;
    } cases[] = { { Value(4096), "", 3 }, { Value("16384"), "", 2 }, { Value(1), "PARAM_ERROR", 0 },
        { Value(), "PARAM_ERROR", 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toJSON());
        Value params = Value::dict();
        // For the nil case the parameter is left out altogether instead of being sent as an empty
        // value.
        if (!c.kind.isNil())
            params.set("capability", c.kind);
        std::optional<Value> answer;
        std::optional<NSError> error;
        int answers = 0;
        std::make_shared<JarvoSmartRequest>()->requestWithApiName(JVActivatorSubDeviceContext::kSubDeviceApi, params,
            "1.0", [&](const Value& v) { answer = v, ++answers; }, [&](const NSError& e) { error = e, ++answers; });
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return answers > 0; }, 20.0));
        settle();
        // Read after settling, so a request that called back twice, or with both a result and an
        // error, would be noticed.
        EXPECT_EQ(answers, 1);
        if (*c.errorCode) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->stringCode(), c.errorCode);
        } else {
            ASSERT_TRUE(answer);
            EXPECT_EQ(answer->count(), c.count);
        }
    }
    EXPECT_FALSE(CloudCategoryCalls::putSubDeviceCategories(*cloud, Value::array({ Value::dict({ { "name", "x" } }) })))
        << "a product needs its id";
}

TEST_F(PairingGatewayOpenersTest, TheSubDeviceRadarsHelpLineOpensTheGatewaysHelpList)
{
    ASSERT_TRUE(service());
    // The radar is opened through the implementation class, hence the cast from the protocol the
    // service is registered under.
    auto impl = std::dynamic_pointer_cast<JVActivatorProtocolImpl>(service());
    ASSERT_TRUE(impl);
    ASSERT_TRUE(impl->gotoSearchSubDeviceVC(kZigbeeHub));
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<JVActivatorSubDeviceRadarVC>(nav->topViewController()));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "subdevice_radar"));
    // The line is found by its localized text, as a user would see it, and the list appears once
    // the cloud has answered.
    ASSERT_TRUE(tap(jv_localized("config_sub_device_search_config_confirm_tip")));
    ASSERT_TRUE(until([&] { return categoryPage() != nullptr; }));
    EXPECT_TRUE(categoryPage()->isGotoHelp());
    EXPECT_EQ(categoryPage()->devId(), kZigbeeHub);
    EXPECT_TRUE(shows("Zigbee switch"));
}

TEST_F(PairingGatewayOpenersTest, AGatewaysScriptPanelOpensItsListOrOneSubProductsFlow)
{
    // The script panels' kit, as a panel on screen reaches it.
    auto kit = std::make_shared<JVRCTPanelDeviceKitImpl>();
    // The member initializer saves the current kit when restore is created, which must come before
    // setShared below. The destructor puts it back even when an assertion leaves the test early.
    struct Restore {
        std::shared_ptr<JVRCTPanelDeviceKit> previous = JVRCTPanelDeviceKit::shared();
        ~Restore() { JVRCTPanelDeviceKit::setShared(previous); }
    } restore;
    JVRCTPanelDeviceKit::setShared(kit);
    EXPECT_FALSE(kit->openScreen("subDeviceActivator", Value::dict({ { "gwId", "nosuchgw01" } })))
        << "a device the home does not hold";
    // True means that the request was taken up, not that a page is showing, so the list is still
    // waited for.
    ASSERT_TRUE(kit->openScreen("subDeviceActivator", Value::dict({ { "gwId", kZigbeeHub } })));
    ASSERT_TRUE(until([&] { return categoryPage() != nullptr; }));
    EXPECT_EQ(categoryPage()->devId(), kZigbeeHub);
    EXPECT_FALSE(categoryPage()->isGotoHelp());
    // A row picks the product and starts its flow through the hub.
    ASSERT_TRUE(tap("Zigbee switch"));
    ASSERT_TRUE(flowPage());
    EXPECT_EQ(flowPage()->category().pid, "zig.switch");
    EXPECT_EQ(flowPage()->flow()->config().gwId, kZigbeeHub);

    nav->popToRootViewControllerAnimated(false);
    settle();
    // The Wi-Fi hub has two matching products, wifi.sub and both.remote, so the flow opens without
    // a list because of the given id and not because there is a single choice.
    ASSERT_TRUE(kit->openScreen("subDeviceActivator", Value::dict({ { "gwId", kWifiHub }, { "subProductId", "wifi.sub" } })));
    ASSERT_TRUE(until([&] { return flowPage() != nullptr; }));
    EXPECT_EQ(flowPage()->category().pid, "wifi.sub");
    EXPECT_EQ(flowPage()->flow()->config().gwId, kWifiHub);
}

TEST_F(PairingGatewayOpenersTest, TheRootPageOpensOnItsSectionForItsParentProduct)
{
    // Section 1 selects the radar. Section 7 does not exist and is expected to fall back to the
    // first page, the same as section 0.
    struct Case {
        long section;
        bool radar;
    } cases[] = { { 0, false }, { 1, true }, { 7, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        ASSERT_TRUE(service()->goActivatorRootView("parent.pid", c.section));
        settle();
        // The page is searched for in the whole stack, so that finding it and being on top are two
        // separate checks. Popping at the end of each round leaves no older root page to be found.
        std::shared_ptr<JVActivatorRootViewController> rootPage;
        for (const auto& vc : nav->viewControllers())
            if (auto p = std::dynamic_pointer_cast<JVActivatorRootViewController>(vc))
                rootPage = p;
        ASSERT_TRUE(rootPage);
        EXPECT_EQ(rootPage->parentPid(), "parent.pid");
        EXPECT_EQ(nav->topViewController(), rootPage) << "the radar is a page of the root page";
        EXPECT_EQ(rootPage->selectedIndex(), c.radar ? 1 : 0);
        // The radar must be showing when its section is selected and must not be when another one
        // is.
        EXPECT_EQ(rootPage->searchPage()->isShow(), c.radar);
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}
