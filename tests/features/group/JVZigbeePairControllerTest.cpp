// A Zigbee device's gateway-local group, chosen on its pair page (route
// "zigbee_pair") against the local cloud and a simulated gateway: a device
// without partners must get one; partners join the gateway's group (MQTT
// 202/203) and then the cloud's record; all partners dropped leave the
// device alone; the device itself failing to join uploads nothing and names
// the partners the gateway already took out; the cloud's rules.
#include <gtest/gtest.h>

#include "features/group/JVGroupHandleModuleImpl.h"
#include "features/group/standard/JVAddGroupResultView.h"
#include "features/group/zigbee/JVZigbeePairController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModuleRouteBlueprint.h"
#include "modulekit/JVModuleRouteManager.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "tests/features/group/ZigbeeGatewayTestFixture.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudZigbeeLocalGroupCalls.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

using namespace zigbeetest;

// The page tests open the page by its route, tap rows and confirm as a user would, then compare
// what the gateway was ordered, the members of its group "5" and the cloud's record for sub-1a.
// The last test calls the cloud's interface directly.
class ZigbeePairTest : public ZigbeeGatewayTest {
protected:
    // The base goes first because it resets the module framework; a service or route registered
    // before that would be lost.
    void SetUp() override
    {
        ZigbeeGatewayTest::SetUp();
        auto modules = JVModuleManager::sharedInstance();
        modules->registService(JVModuleRouteManager::kClassName, JVModuleRouteBlueprint::kProtocolName);
        module = std::make_shared<JVGroupHandleModuleImpl>();
        modules->registRouteForImpl(module);
        NSNotificationCenter::defaultCenter().addObserver(observer, kZigbeePairSuccessNotification,
            [this](const NSNotification&) { ++paired; });
    }
    // The observer is taken out while the fixture still exists, as its block counts into `paired`
    // through `this`.
    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(observer.get());
        ZigbeeGatewayTest::TearDown();
    }

    // The page as the bulb's panel opens it, once its list is in.
    std::shared_ptr<JVZigbeePairController> open(std::size_t rows)
    {
        // The `localId` 5 given here is the "gid" that the gateway's orders carry as the text "5".
        EXPECT_TRUE(JVModule::routeService()->openRoute(JV_URL_GROUPHANDLE_ZIGBEE_PAIR,
            Value::dict({ { "devId", "sub-1a" }, { "localId", 5 }, { "categoryCode", "" } })));
        settle();
        // A null result means that the page was not presented, so tests assert on it before they
        // use the page.
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVZigbeePairController>(nav->viewControllers().front());
        if (page) {
            // Online and offline rows are counted together. The device itself is not a row, so the
            // three bulbs give 2. A list that stays short is recorded as a failure, but the page
            // is still returned.
            EXPECT_TRUE(answered([&] { return page->onlineDevices().size() + page->offlineDevices().size() == rows; }));
        }
        settle();
        return page;
    }

    // The device's partners, in the cloud and the gateway, as a save would leave them.
    void partners(const std::vector<std::string>& nodes)
    {
        // The cloud knows a bulb by device id and the gateway by node id: "1b" becomes "sub-1b" in
        // one list and stays "1b" in the other.
        Value ids = Value::array(), cids = Value::array();
        for (const auto& node : nodes) {
            ids.append("sub-" + node);
            cids.append(node);
        }
        EXPECT_TRUE(cloud->store().putDocument(CloudZigbeeLocalGroupCalls::kKind, "sub-1a", Value::dict({ { "devIds", ids } })));
        // Given straight to the simulated group and not over the broker, this order counts in
        // orderCount() but does not show in commands(). Tests that call partners() rely on both
        // when they count.
        gateway->localGroups().order(Value::dict({ { "action", 0 }, { "gid", "5" }, { "cids", cids } }), { "1a", "1b", "1c" });
    }

    // A device without a record gives "none", which can't be confused with a record that holds an
    // empty list.
    std::string storedPartners()
    {
        auto kept = cloud->store().document(CloudZigbeeLocalGroupCalls::kKind, "sub-1a");
        return kept ? (*kept)["devIds"].toJSON() : "none";
    }

    // Returns once the save is over, so a test that has to look at a running save taps the button
    // itself. A failed ASSERT here leaves this helper, not the test that called it.
    void confirm(JVZigbeePairController& page)
    {
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_pair_confirm"));
        ASSERT_TRUE(answered([&] { return !page.isSaving(); }));
    }

    std::shared_ptr<JVGroupHandleModuleImpl> module;
    // Serves as the observer's identity, by its address; the number in it is not used.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    int paired { 0 };
};

} // namespace

TEST_F(ZigbeePairTest, ADeviceWithoutPartnersMustChooseOneThenJoinsTheGatewayAndTheCloud)
{
    auto page = open(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->selectDevices(), std::vector<std::string> { "sub-1a" }) << "itself, never a row";
    // With no record in the cloud the page starts from an empty list, so the device itself will
    // count as an addition in the save below.
    EXPECT_TRUE(page->origionDevices().empty());

    // Nothing chosen besides itself: refused, nothing sent.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_pair_confirm"));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Select at least one device");
    EXPECT_FALSE(page->isSaving());
    EXPECT_EQ(gateway->localGroups().orderCount(), 0u);
    // Takes the error away, so that the picture and the taps below meet the plain page.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    tapRow(*page, "sub-1c");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "zigbee_pair"));
    confirm(*page);
    // Leaves time for the notification and the closing of the page, which are checked below.
    settle(1);
    EXPECT_EQ(gateway->localGroups().members("5"), (std::vector<std::string> { "1a", "1c" }));
    auto orders = gateway->commands();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].body.toJSON(), R"({"action":0,"cids":["1a","1c"],"gid":"5"})") << "the device itself joins too";
    EXPECT_EQ(storedPartners(), R"(["sub-1a","sub-1c"])");
    EXPECT_EQ(paired, 1);
    EXPECT_FALSE(root->presentedViewController()) << "saved: the page closed";

    // Opened again it starts from what was saved: a save changes nothing and sends nothing.
    page = open(2);
    ASSERT_TRUE(page);
    // Starting list and selection are now the same two devices, so there is nothing to remove and
    // nothing to add.
    EXPECT_EQ(page->origionDevices(), (std::vector<std::string> { "sub-1a", "sub-1c" }));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_pair_confirm"));
    settle(1);
    // The count runs on from the first save: still 1 means that the second one sent nothing.
    EXPECT_EQ(gateway->localGroups().orderCount(), 1u);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ZigbeePairTest, DroppingEveryPartnerLeavesTheDeviceAloneInBoth)
{
    partners({ "1a", "1b", "1c" });
    auto page = open(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->selectDevices(), (std::vector<std::string> { "sub-1a", "sub-1b", "sub-1c" }));
    // A tap on a chosen row drops it. The selection shrinks from 1a, 1b, 1c to 1a, which makes 1b
    // and 1c the removals and leaves no additions.
    tapRow(*page, "sub-1b");
    tapRow(*page, "sub-1c");
    confirm(*page);
    settle(1);
    auto orders = gateway->commands();
    ASSERT_EQ(orders.size(), 1u) << "one removal, nothing to add";
    EXPECT_EQ(orders[0].body.toJSON(), R"({"action":1,"cids":["1b","1c"],"gid":"5"})");
    EXPECT_EQ(gateway->localGroups().members("5"), std::vector<std::string> { "1a" });
    // The record is not deleted: the device stays in it as its own single member.
    EXPECT_EQ(storedPartners(), R"(["sub-1a"])");
    EXPECT_EQ(paired, 1);
}

TEST_F(ZigbeePairTest, TheDeviceItselfFailingToJoinUploadsNothingAndNamesWhatTheGatewayTookOut)
{
    // The cloud lists two partners but not the device: it must join again.
    partners({ "1b", "1c" });
    auto page = open(2);
    ASSERT_TRUE(page);
    // Makes node 1a answer 7, which counts as a failure because it is not 0. The other nodes still
    // succeed.
    gateway->localGroups().setPlay({ .failures = { { "1a", 7 } } });
    // The start is 1b and 1c. With 1c dropped and the device itself always part of the selection,
    // the save removes 1c and adds 1a; 1b is in both and is not sent.
    tapRow(*page, "sub-1c");
    confirm(*page);
    auto orders = gateway->commands();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].body.toJSON(), R"({"action":1,"cids":["1c"],"gid":"5"})") << "removals first";
    EXPECT_EQ(orders[1].body.toJSON(), R"({"action":0,"cids":["1a"],"gid":"5"})");
    // The two now differ: the gateway has let 1c go while the cloud still lists it. No third order
    // puts it back, which is why the error has to name it.
    EXPECT_EQ(storedPartners(), R"(["sub-1b","sub-1c"])") << "nothing uploaded";
    EXPECT_EQ(paired, 0);
    EXPECT_TRUE(root->presentedViewController()) << "the page stays";
    // The order of the two rows is not assumed, so the name is looked up by device id. Reading
    // index 1 needs both bulbs to be online.
    const std::string removedName = page->onlineDevices()[1].devId == "sub-1c" ? page->onlineDevices()[1].name
                                                                                : page->onlineDevices()[0].name;
    EXPECT_EQ(JXProgressUtils::shownErrorText(),
        std::string("Some devices could not be saved\nAlready taken out of the gateway's group: ") + removedName)
        << "the partner taken out is named";
}

TEST_F(ZigbeePairTest, ASilentGatewayCountsEveryNodeFailedAndTheSaveIsListed)
{
    partners({ "1a" });
    auto page = open(2);
    ASSERT_TRUE(page);
    // Set after partners(), so the starting group is already in place when the gateway goes quiet.
    gateway->localGroups().setPlay({ .silent = true });
    tapRow(*page, "sub-1b");
    // Tapped directly and not through confirm(), which would wait for the end: the run has to be
    // seen while it is still going.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_pair_confirm"));
    // One order comes from partners(), the other is this save's adding of 1b.
    ASSERT_TRUE(answered([&] { return gateway->localGroups().orderCount() == 2; }));
    ASSERT_TRUE(page->run());
    EXPECT_EQ(page->run()->stepTimeout(), 10) << "one node";
    // Goes past the 10 s that the one node is given.
    settle(11);
    ASSERT_TRUE(answered([&] { return !page->isSaving(); }));
    ASSERT_TRUE(page->resultView() && page->resultView()->isShowing());
    ASSERT_EQ(page->resultView()->failureAddList().size(), 1u);
    EXPECT_EQ(page->resultView()->failureAddList()[0].devId, "sub-1b");
    // A partner that fails doesn't hold back the upload, as the device itself does; it is left out
    // of it. The list reads as it did before the save.
    EXPECT_EQ(storedPartners(), R"(["sub-1a"])");
    EXPECT_EQ(paired, 1) << "uploaded, then listed";
}

TEST_F(ZigbeePairTest, TheCloudKeepsPartnersOfOneGatewayAndHomeAndTheDeviceItself)
{
    auto request = std::make_shared<JarvoSmartRequest>();
    // Turns one call into an Answer that counts successes and keeps the error, so a refusal can be
    // checked like a success.
    auto save = [&](const Value& ids) {
        return wait([&](auto done, auto failed) {
            request->requestWithApiName("jarvo.m.device.group.relations.save",
                Value::dict({ { "devIds", ids }, { "devId", "sub-1a" }, { "categoryCode", "" } }),
                Value::dict({ { "gid", homeId } }), "1.0", [done](const Value&) { done(); }, failed);
        });
    };
    struct Case {
        const char* what;
        Value ids;
        bool saved;
    };
    // The good save has to come first: the refused ones after it must leave its record as it is,
    // which is checked once after the loop.
    const Case cases[] = {
        { "partners behind the gateway", Value::array({ "sub-1a", "sub-1b" }), true },
        { "without the device itself", Value::array({ "sub-1b", "sub-1c" }), false },
        { "another gateway", Value::array({ "sub-1a", kOtherHub }), false },
        { "not a device", Value::array({ "sub-1a", "nowhere" }), false },
        { "not a list", Value("sub-1a"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Answer a = save(c.ids);
        EXPECT_EQ(a.successes == 1, c.saved) << (a.error ? a.error->message() : "");
    }
    EXPECT_EQ(storedPartners(), R"(["sub-1a","sub-1b"])") << "only the good save stayed";

    // The list: the gateway's sub-devices of the category, partners checked.
    auto list = [&](const std::string& category) {
        Value got;
        wait([&](auto done, auto failed) {
            request->requestWithApiName("jarvo.m.device.group.dev.list",
                Value::dict({ { "devId", "sub-1a" }, { "meshId", kHub }, { "categoryCode", category } }),
                Value::dict({ { "gid", homeId } }), "1.0", [&got, done](const Value& v) { got = v; done(); }, failed);
        });
        std::string text;
        for (const auto& e : got.arrayValue())
            text += e["devId"].stringValue() + (e["checked"].boolValue() ? "+ " : " ");
        return text;
    };
    // An empty category doesn't filter. The device itself is in the cloud's list, though the page
    // doesn't show it as a row.
    EXPECT_EQ(list(""), "sub-1a+ sub-1b+ sub-1c ");
    // The three bulbs share this product, so giving it a category puts them all in "dj" and none
    // in "cz".
    EXPECT_TRUE(CloudHomeStore(cloud->store()).putProduct(Value::dict({ { "id", "bulb.p" }, { "categoryCode", "dj" } })));
    EXPECT_EQ(list("dj"), "sub-1a+ sub-1b+ sub-1c ");
    EXPECT_EQ(list("cz"), "") << "no sub-device of another category";

    // A member of the home sees the list but may not save.
    signInAs(member, "member-uid");
    EXPECT_EQ(list(""), "sub-1a+ sub-1b+ sub-1c ");
    Answer refused = save(Value::array({ "sub-1a", "sub-1c" }));
    EXPECT_EQ(refused.successes, 0);
    // Still the first good save, so the member's refused one wrote nothing.
    EXPECT_EQ(storedPartners(), R"(["sub-1a","sub-1b"])");
}
