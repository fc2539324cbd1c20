// The Zigbee gateway group editor against the local cloud and a simulated
// gateway on a test broker: the app orders the gateway (MQTT 202), the
// gateway answers per node (203), the members are uploaded to the cloud.
// A new group made around a bulb; a save with a failing node; a silent
// gateway whose nodes time out while another gateway's answer is ignored.
#include <gtest/gtest.h>

#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/standard/JVAddGroupDeviceCell.h"
#include "features/group/standard/JVAddGroupResultView.h"
#include "platform/uikit/view/UIWindow.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "features/group/zigbee/JVZigbeeAddGroupController.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceKitChannel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "tests/features/group/ZigbeeGatewayTestFixture.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tests/sdk/base/mqtt/MqttTestBroker.h"
#include "tests/sdk/device/DeviceKitBrokerChannel.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/devicesim/DeviceSimMqttDevice.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "uikit/core/JVProgressHUD.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"

namespace {

using namespace zigbeetest;

// Adds the editor's own steps to the gateway fixture: opening the page, and making a group that
// the cloud and the gateway already agree on.
class ZigbeeEditorTest : public ZigbeeGatewayTest {
protected:
    // The editor as the settings page opens it: around a bulb, or for a group.
    std::shared_ptr<JVZigbeeAddGroupController> open(const Value& query, std::size_t rows)
    {
        // The rows argument is the number of devices, online and offline together, that the page
        // must have loaded before it is handed back. Without that wait a test could tap a row that
        // is not there yet. Null comes back when no editor was presented.
        JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentZigbeeGroupWithQueryData(query, true);
        settle();
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVZigbeeAddGroupController>(nav->viewControllers().front());
        if (page) {
            EXPECT_TRUE(answered([&] { return page->onlineDevices().size() + page->offlineDevices().size() == rows; }));
        }
        settle();
        return page;
    }

    // A gateway group of the given members, in the cloud and in the gateway.
    std::string zigbeeGroup(const std::vector<std::string>& nodes)
    {
        // The group is created through the app's call, but its members are written straight into
        // the cloud's store and the gateway. No order goes over MQTT, so the gateway's commands()
        // later holds what the editor sent and nothing else.
        std::shared_ptr<JarvoSmartGroup> group;
        Answer a = wait([&](auto done, auto failed) {
            JarvoSmartGroup::createGroupWithName("Bulbs", homeId, kHub, "bulb.p",
                [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) { group = g; done(); }, failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        // A failed creation gives an empty id, which the callers check before they open the
        // editor.
        if (!group)
            return "";
        // One bulb has two names: the cloud lists it as sub-1a, the gateway as 1a. Both lists are
        // filled in step so that the two sides hold the same members.
        Value ids = Value::array(), cids = Value::array();
        for (const auto& node : nodes) {
            ids.append("sub-" + node);
            cids.append(node);
        }
        Value stored = *CloudHomeStore(cloud->store()).group(group->groupId());
        stored.set("devIds", ids);
        EXPECT_TRUE(CloudHomeStore(cloud->store()).putGroup(stored));
        // Handed to the gateway's local groups directly. It still counts in orderCount(), which is
        // why a test that begins with this helper expects one more there than it sent. The gid is
        // 1, as this is the test's first group.
        gateway->localGroups().order(Value::dict({ { "action", 0 }, { "gid", "1" }, { "cids", cids } }), { "1a", "1b", "1c" });
        return group->groupId();
    }

    // The group is taken from the store without a check, so it must exist.
    Value storedMembers(const std::string& groupId) { return (*CloudHomeStore(cloud->store()).group(groupId))["devIds"]; }
};

// Follows a new group from two chosen bulbs through the name alert to the gateway, the cloud and
// the announcement. The bulb the page was opened from is chosen already, so one tap makes two
// members.
TEST_F(ZigbeeEditorTest, ANewGroupAroundABulbJoinsTheGatewayThenTheCloud)
{
    Value announced;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kCreateGroupComplete,
        [&announced](const NSNotification& n) { announced = JVNotificationPayload::valueOf(n); });
    auto page = open(Value::dict({ { "devId", "sub-1a" }, { "productId", "bulb.p" }, { "groupName", "Bulbs" } }), 3);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isCreateGroup());
    EXPECT_EQ(page->selectDevices(), std::vector<std::string> { "sub-1a" }) << "the bulb it opened from starts chosen";
    tapRow(*page, "sub-1c");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "zigbee_editor"));

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_group_confirm"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    // isSaving() is also false before the save has begun, so the order count is needed to tell a
    // finished save from one not yet started.
    ASSERT_TRUE(answered([&] { return !page->isSaving() && gateway->localGroups().orderCount() == 1; }));
    settle(2);
    ASSERT_FALSE(announced.isNil()) << "the page closed and announced the group";
    EXPECT_EQ(gateway->localGroups().members("1"), (std::vector<std::string> { "1a", "1c" }));
    std::string groupId = announced["group"].stringValue();
    ASSERT_FALSE(groupId.empty());
    EXPECT_EQ(storedMembers(groupId).toJSON(), R"(["sub-1a","sub-1c"])");
    EXPECT_FALSE(root->presentedViewController());
    auto orders = gateway->commands();
    ASSERT_EQ(orders.size(), 1u) << "one adding order, no removal";
    // Both bulbs travel in one order under the gateway's names for them, with action 0 for adding.
    EXPECT_EQ(orders[0].body.toJSON(), R"({"action":0,"cids":["1a","1c"],"gid":"1"})");
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

// The bulb the page opened from left the home meanwhile: the save says so and
// orders nothing, where it used to do nothing at all.
TEST_F(ZigbeeEditorTest, ANewGroupWhoseDeviceLeftTheHomeSaysSoAndOrdersNothing)
{
    auto page = open(Value::dict({ { "devId", "sub-1a" }, { "productId", "bulb.p" }, { "groupName", "Bulbs" } }), 3);
    ASSERT_TRUE(page);
    tapRow(*page, "sub-1c");
    // The bulb goes from the app's cache while the editor still has it chosen. The drain makes
    // sure it is gone before the save looks it up.
    JVHomeCacheService::sharedInstance()->removeDeviceWithDevId("sub-1a");
    JVHomeCacheService::sharedInstance()->drain();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_group_confirm"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    ASSERT_TRUE(answered([&] { return JXProgressUtils::shownErrorText() == jv_localized("device_has_unbinded"); }));
    EXPECT_FALSE(page->isSaving());
    // Two counters are read because they differ: orderCount() covers the gateway's local groups,
    // commands() what reached it over MQTT. Both must stay at nothing.
    EXPECT_EQ(gateway->localGroups().orderCount(), 0u);
    EXPECT_TRUE(gateway->commands().empty());
    // Takes down whatever alert is still open, so the test ends with a bare screen.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// Starts from 1a and 1b, takes 1b out and tries to add 1c, which the gateway refuses. The cloud
// must end with 1a alone: the removal counts, the failed adding does not.
TEST_F(ZigbeeEditorTest, ANodeThatFailsIsLeftOutOfTheCloudAndListedAndASecondSaveAddsNothingTwice)
{
    std::string groupId = zigbeeGroup({ "1a", "1b" });
    ASSERT_FALSE(groupId.empty());
    auto page = open(Value::dict({ { "groupId", groupId }, { "productId", "bulb.p" }, { "groupName", "Bulbs" } }), 3);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->selectDevices(), (std::vector<std::string> { "sub-1a", "sub-1b" }));
    // Set after the group was made, so the failure hits the editor's order and not the
    // preparation. It concerns 1c alone, and the removal of 1b goes through.
    gateway->localGroups().setPlay({ .failures = { { "1c", 7 } } });
    // A tap switches a row over: sub-1b was chosen and leaves, sub-1c was not and joins.
    tapRow(*page, "sub-1b");
    tapRow(*page, "sub-1c");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_group_confirm"));
    ASSERT_TRUE(answered([&] { return !page->isSaving(); }));
    ASSERT_TRUE(page->resultView() && page->resultView()->isShowing());
    EXPECT_EQ(page->resultView()->failureAddList().size(), 1u);
    EXPECT_EQ(page->resultView()->failureAddList()[0].devId, "sub-1c");
    EXPECT_TRUE(page->resultView()->failureDeleteList().empty());
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "zigbee_result"));
    EXPECT_EQ(storedMembers(groupId).toJSON(), R"(["sub-1a"])");
    EXPECT_EQ(gateway->localGroups().members("1"), std::vector<std::string> { "1a" });
    auto orders = gateway->commands();
    // Removing and adding are separate orders, each naming just the nodes that change. 1a stays a
    // member and appears in neither.
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].body.toJSON(), R"({"action":1,"cids":["1b"],"gid":"1"})") << "removals first";
    EXPECT_EQ(orders[1].body.toJSON(), R"({"action":0,"cids":["1c"],"gid":"1"})");

    // Closing the card closes the page.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_result_confirm"));
    settle(1);
    EXPECT_FALSE(page->resultView()->isShowing());
    EXPECT_FALSE(root->presentedViewController());

    // The page, had it stayed, starts from what the cloud now holds.
    auto again = open(Value::dict({ { "groupId", groupId }, { "productId", "bulb.p" } }), 3);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->selectDevices(), std::vector<std::string> { "sub-1a" });
}

TEST_F(ZigbeeEditorTest, ASilentGatewaysNodesTimeOutAndAnotherGatewaysAnswerIsIgnored)
{
    std::string groupId = zigbeeGroup({ "1a" });
    ASSERT_FALSE(groupId.empty());
    auto page = open(Value::dict({ { "groupId", groupId }, { "productId", "bulb.p" } }), 3);
    ASSERT_TRUE(page);
    // Silenced after the preparation. The gateway still counts the orders it gets but sends no
    // answer, which leaves the adding step open for the foreign answer below.
    gateway->localGroups().setPlay({ .silent = true });
    tapRow(*page, "sub-1b");
    tapRow(*page, "sub-1c");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("zigbee_group_confirm"));
    ASSERT_TRUE(answered([&] { return gateway->localGroups().orderCount() == 2; })) << "the group's making and this adding";
    ASSERT_TRUE(page->run());
    EXPECT_EQ(page->run()->stepTimeout(), 20) << "two nodes";

    // Another gateway answers for the same local group and step.
    JVCoreMQModel::Envelope envelope;
    // The answer is right in all but its sender: protocol 203, the same gid, an action of adding
    // and a result of 0 for each of the two nodes. If the run took it, the step would end as a
    // full success.
    envelope.kind = JVCoreMQModel::Kind::Envelope;
    envelope.direction = JVCoreMQModel::Direction::ToApp;
    envelope.meta = Value::dict({ { "devId", kOtherHub }, { "protocol", 203 }, { "pv", "2.2" }, { "t", 1700000000 } });
    envelope.body = Value::dict({ { "gid", "1" }, { "action", false }, { "rets", Value::array({ 0, 0 }) } });
    int heard = 0;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kNotificationMQTTMessage, [&heard](const NSNotification& n) {
        // Other messages may pass through the same notification, so only those of protocol 203 are
        // counted.
        if (auto m = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object); m && m->message().protocol() == 203)
            ++heard;
    });
    ASSERT_TRUE(other->publishEnvelope(std::string("smart/mb/in/") + kOtherHub, envelope, kKey));
    // Without this wait the two checks below would pass simply because the message had not arrived
    // yet.
    ASSERT_TRUE(answered([&] { return heard == 1; })) << "the app heard the other gateway";
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
    EXPECT_TRUE(page->isSaving()) << "the foreign answer did not end the step";
    EXPECT_EQ(page->run()->step(), JVZigbeeGroupRun::Step::Adding);

    // One second more than the step's 20, so both nodes time out.
    settle(21);
    ASSERT_TRUE(answered([&] { return !page->isSaving(); }));
    ASSERT_TRUE(page->resultView() && page->resultView()->isShowing());
    EXPECT_EQ(page->resultView()->failureAddList().size(), 2u);
    EXPECT_EQ(storedMembers(groupId).toJSON(), R"(["sub-1a"])") << "only the member that stayed";
}

// Seven failed devices: the card stands in a window of its own over the
// app, lists every one (the list scrolls past five) with its home and room
// and why, and fades out before its done block runs.
TEST_F(ZigbeeEditorTest, TheResultCardListsEveryFailureInItsOwnWindowAndFadesOut)
{
    std::vector<JarvoSmartGroupDevListModel> added, removed;
    for (int i = 0; i < 7; ++i) {
        JarvoSmartGroupDevListModel entry;
        entry.devId = i % 2 ? "sub-1b" : "sub-1a";
        // The first two entries go to the removals and the other five to the additions. Node 6 is
        // therefore the fifth addition, row 4 of section 1, and being even it carries sub-1a.
        entry.name = "Node " + std::to_string(i);
        (i < 2 ? removed : added).push_back(entry);
    }
    auto card = std::make_shared<JVAddGroupResultView>();
    int done = 0;
    card->showWithTitle("Some devices failed", added, removed, [&done] { ++done; });
    settle();
    ASSERT_TRUE(card->isShowing());
    auto overlay = card->overlayWindow();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->windowLevel(), UIWindowLevelAlert);
    EXPECT_TRUE(overlay->isKeyWindow());
    EXPECT_NEAR(overlay->alpha(), 1, 1e-6) << "faded in";
    EXPECT_EQ(card->superview().get(), overlay.get());

    auto table = card->tableView();
    ASSERT_TRUE(table);
    // The removals come first on the card, although showWithTitle() takes them after the
    // additions.
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 5);
    // 449 is the full card and 114 the part without rows, which leaves 335 for the list, or five
    // rows of 67. Seven devices need more than that.
    EXPECT_EQ(table->frame().size.height, 449 - 114);
    EXPECT_GT(table->contentSize().height, table->frame().size.height) << "the later devices are reached by scrolling";
    EXPECT_EQ(card->titleLine()->frame(), CGRect::make(0, 57, 300, 1));

    // The last one, scrolled to, shows its name, home and room and why.
    auto last = NSIndexPath::indexPathForRow_inSection(4, 1);
    table->scrollToRowAtIndexPath_atScrollPosition_animated(last, UITableViewScrollPosition::Bottom, false);
    // The scroll was not animated, but the cell of the last row is there to be asked for once the
    // layout has run.
    overlay->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<JVAddGroupResultCell>(table->cellForRowAtIndexPath(last));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "Node 6");
    EXPECT_EQ(cell->roomLabel()->text(), JVAddGroupDeviceCell::getRoomNameWithDevId("sub-1a"));
    // The comparison above would also hold for two empty texts, so the room's name is checked to
    // be there.
    EXPECT_FALSE(cell->roomLabel()->text().empty());
    EXPECT_EQ(cell->subTitleLabel()->text(), jv_localized("group_device_add_fail"));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->iconView()->frame().size, CGSizeMake(48, 48));
    // A gap of at least 8 must stay between the name and the reason; the tiny extra absorbs
    // rounding.
    EXPECT_LE(cell->titleLabel()->frame().maxX(), cell->subTitleLabel()->frame().origin.x - 8 + 1e-6);

    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_result_confirm"));
    // The card counts as hidden from the tap on, while its window and the done block wait for the
    // fade to end.
    EXPECT_FALSE(card->isShowing());
    EXPECT_EQ(done, 0) << "not before the fade";
    settle(JVAddGroupResultView::kFadeSeconds + 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(card->overlayWindow()) << "its window went with it";
    // The local pointer taken earlier still reaches the window after the card has let go of it, so
    // its key state can be checked.
    EXPECT_FALSE(overlay->isKeyWindow());
}

} // namespace

// The height is 114 plus 67 for each device, with five devices at most: 114 + 67 = 181 for one and
// 114 + 335 = 449 for five. Six and twenty stay at 449, and none leaves the bare 114.
TEST(GroupResultCardTest, TheCardGrowsWithItsDevicesUpToFiveThenScrolls)
{
    struct Case {
        std::size_t failures;
        double height;
    };
    for (const auto& c : { Case { 1, 181 }, Case { 5, 449 }, Case { 6, 449 }, Case { 20, 449 }, Case { 0, 114 } }) {
        SCOPED_TRACE(c.failures);
        EXPECT_EQ(JVAddGroupResultView::cardHeightFor(c.failures), c.height);
    }
}
