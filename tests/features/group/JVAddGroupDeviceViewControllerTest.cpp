// The standard group's member page, opened as the home tab's "Manage group"
// opens it (the panel service hands the group to the group service): it
// lists the home's candidates with the members checked and saves the
// checked ones as the group's members in the local cloud, with the calls of
// the group's own kind.
#include <gtest/gtest.h>

#include "features/group/JVGroupHandleModuleImpl.h"
#include "features/group/JVGroupHandleProtocolImpl.h"
#include "features/group/mesh/JVBleMeshAddGroupDeviceViewController.h"
#include "features/group/mesh/JVBleMeshGroupHandleViewController.h"
#include "features/group/mesh/JVSIGMeshAddGroupDeviceViewController.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/zigbee/JVZigbeePairController.h"
#include "features/panel/JVPanelProtocol.h"
#include "features/panel/screens/JVPanelProtocolImpl.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVModuleManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/controls/UIButton.h"
#include "platform/uikit/controls/UILabel.h"
#include "uikit/core/JVProgressHUD.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "tests/features/home/HomeScreenCloudFixture.h"

namespace {

constexpr const char* kLamp2 = "lamp-2";

class GroupEditorTest : public HomeScreenCloudTest {
protected:
    void SetUp() override
    {
        HomeScreenCloudTest::SetUp();
        addCloudDevice(kLamp2, "lamp.p", true);
        sync(kLamp2);
        JVHomeCacheService::sharedInstance()->drain();
        NSRunLoop::runUntilIdle();
        JVModuleManager::resetFramework();
        JVModule::registService(JVPanelProtocolImpl::kClassName, JVPanelProtocol::kProtocolName);
        JVModule::registService(JVGroupHandleProtocolImpl::kClassName, JVGroupHandleProtocol::kProtocolName);
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        settle();
    }
    void TearDown() override
    {
        if (root->presentedViewController())
            root->dismissViewControllerAnimated(false);
        settle();
        JVModuleManager::resetFramework();
        HomeScreenCloudTest::TearDown();
    }

    // A group of the lamp alone, of either kind.
    std::shared_ptr<JarvoSmartGroup> lampGroup(bool standard)
    {
        std::shared_ptr<JarvoSmartGroup> group;
        auto made = [&group](auto done) {
            return [&group, done](const std::shared_ptr<JarvoSmartGroup>& g) { group = g; done(); };
        };
        Answer a = wait([&](auto done, auto failed) {
            if (standard)
                JarvoSmartGroup::createDpCodeGroupWithName("Lights", homeId, "wf_dj", { kLamp }, made(done), failed);
            else
                JarvoSmartGroup::createGroupWithName("Lights", "lamp.p", homeId, { kLamp }, made(done), failed);
        });
        EXPECT_EQ(a.successes, 1) << (a.error ? a.error->message() : "");
        return group;
    }

    // Opens the group's editor the way the empty-group dialog's "Manage"
    // does, and answers the page once its rows are in.
    std::shared_ptr<JVAddGroupDeviceViewController> manage(const JarvoSmartGroup& group, std::size_t rows)
    {
        JVModule::serviceOfProtocol<JVPanelProtocol>()->gotoAddGroupViewController(group.groupModel());
        settle();
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVAddGroupDeviceViewController>(nav->viewControllers().front());
        if (page) {
            EXPECT_TRUE(answered([&] { return page->entries().size() == rows; }));
        }
        settle();
        return page;
    }

    // Waits for the cloud's answer over real sockets with the clock held
    // (a moving clock would time the request out), then lets the screen settle.
    bool answered(const std::function<bool()>& done)
    {
        bool ok = NSRunLoop::runUntil(done, 30.0);
        settle();
        return ok;
    }
    bool loadingShown() const
    {
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<JVProgressHUD>(view) && !view->isHidden())
                return true;
        return false;
    }

    std::shared_ptr<JVAddGroupDeviceCell> row(JVAddGroupDeviceViewController& page, long index)
    {
        return std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
            page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(index, 0)));
    }

    Value storedMembers(const std::string& groupId) { return (*CloudHomeStore(cloud->store()).group(groupId))["devIds"]; }

    // Opens the editor the way a device's settings page asks for a new
    // group around the device, and answers it once its rows are in.
    std::shared_ptr<JVAddGroupDeviceViewController> createAround(const std::string& devId, std::size_t rows)
    {
        JVModule::serviceOfProtocol<JVGroupHandleProtocol>()->presentGroupWithQueryData(
            Value::dict({ { "devId", devId }, { "productId", "lamp.p" }, { "groupName", "Lamp group" } }), true);
        settle();
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        auto page = std::dynamic_pointer_cast<JVAddGroupDeviceViewController>(nav->viewControllers().front());
        if (page) {
            EXPECT_TRUE(answered([&] { return page->entries().size() == rows; }));
        }
        settle();
        return page;
    }

    std::shared_ptr<JVAddGroupDeviceCell> rowOf(JVAddGroupDeviceViewController& page, const std::string& devId)
    {
        for (long i = 0; i < long(page.entries().size()); ++i)
            if (auto cell = row(page, i); cell && cell->model().devId == devId)
                return cell;
        return nullptr;
    }

    std::vector<Value> groupsNamed(const std::string& name)
    {
        std::vector<Value> found;
        for (const auto& group : CloudHomeStore(cloud->store()).groupsOf(homeId))
            if (group["name"].stringValue() == name)
                found.push_back(group);
        return found;
    }

    std::shared_ptr<UIViewController> root;
};

TEST_F(GroupEditorTest, ManageSwapsTheMembersInTheCloudWithTheCallsOfTheGroupsKind)
{
    struct Case {
        bool standard;
        const char* saveCall;
    };
    const Case cases[] = {
        { false, "s.m.dev.group.relations.save" },
        { true, "jarvo.m.device.group.standard.relation.save" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard ? "standard" : "product");
        signInAs(owner, "owner-uid");
        auto group = lampGroup(c.standard);
        ASSERT_TRUE(group);
        // A product group lists the product's devices, a standard one every device of the home.
        auto page = manage(*group, c.standard ? 3u : 2u);
        ASSERT_TRUE(page) << "the standard editor was presented";
        EXPECT_EQ(page->isStandard(), c.standard);
        EXPECT_TRUE(UITestDriver::findViewWithText("Select devices"));
        EXPECT_FALSE(page->tipsLabel()->isHidden());

        std::shared_ptr<JVAddGroupDeviceCell> lamp, lamp2;
        for (long i = 0; i < long(page->entries().size()); ++i) {
            auto cell = row(*page, i);
            ASSERT_TRUE(cell);
            if (cell->model().devId == kLamp)
                lamp = cell;
            if (cell->model().devId == kLamp2)
                lamp2 = cell;
        }
        ASSERT_TRUE(lamp && lamp2);
        EXPECT_TRUE(lamp->checkButton()->isSelected()) << "the member starts checked";
        EXPECT_FALSE(lamp2->checkButton()->isSelected());
        EXPECT_EQ(lamp->titleLabel()->text(), kLamp);
        EXPECT_EQ(lamp->roomNameLabel()->text(), "Flat") << "no room: the home's name";
        if (!c.standard) {
            EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "group_members"));
        }

        ASSERT_TRUE(UITestDriver::tapView(*lamp2));
        ASSERT_TRUE(UITestDriver::tapView(*lamp));
        EXPECT_EQ(page->memberList(), std::vector<std::string> { kLamp2 });
        cloud->clearReceived();
        // Held in the cloud, so the indicator is seen however fast the
        // answer would come: the tap runs the main queue until idle.
        cloud->injectFault(CloudFault::make(c.saveCall, CloudFault::Kind::Hold));
        ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
        ASSERT_TRUE(NSRunLoop::runUntil([&] { return cloud->heldCount() == 1; }, 30.0));
        EXPECT_TRUE(loadingShown()) << "the save runs behind the loading indicator";
        cloud->releaseHeld();
        ASSERT_TRUE(answered([&] { return !loadingShown(); }));
        EXPECT_FALSE(root->presentedViewController()) << "a saved edit closes the page";
        EXPECT_EQ(cloud->receivedCount(c.saveCall), 1u);
        EXPECT_EQ(storedMembers(group->groupId()).toJSON(), R"(["lamp-2"])");
    }
}

TEST_F(GroupEditorTest, NothingCheckedOrARefusedSaveLeavesThePageAndTheCloudAsTheyWere)
{
    auto group = lampGroup(false);
    ASSERT_TRUE(group);
    auto page = manage(*group, 2);
    ASSERT_TRUE(page);
    for (long i = 0; i < 2; ++i)
        if (auto cell = row(*page, i); cell && cell->checkButton()->isSelected()) {
            ASSERT_TRUE(UITestDriver::tapView(*cell));
        }
    cloud->clearReceived();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "Select at least one device");
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.relations.save"), 0u);

    // An ordinary member of the home may look but not save.
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    ASSERT_TRUE(UITestDriver::tapView(*row(*page, 0)));
    signInAs(member, "member-uid");
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    ASSERT_TRUE(answered([&] { return cloud->receivedCount("s.m.dev.group.relations.save") == 1 && !loadingShown(); }));
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    EXPECT_NE(JXProgressUtils::shownErrorText(), "Select at least one device");
    EXPECT_TRUE(root->presentedViewController()) << "the page stays for another try";
    EXPECT_EQ(storedMembers(group->groupId()).toJSON(), R"(["lamp-1"])");
}

TEST_F(GroupEditorTest, AProprietaryMeshGroupSaysItsEditorIsNotThereYetAndASigMeshOneOpensItsOwn)
{
    auto group = lampGroup(false);
    ASSERT_TRUE(group);
    // Type 1 in a mesh with an app key is a SIG mesh group too.
    auto sigMesh = JarvoSmartBleMeshModel::fromJSON(
        Value::dict({ { "meshId", "sig-1" }, { "ownerId", homeId }, { "meshKey", "00112233445566778899aabbccddeeff" } }));
    JVHomeCacheService::sharedInstance()->updateMeshModel(sigMesh);
    JVHomeCacheService::sharedInstance()->drain();
    struct Case {
        std::uint64_t type;
        const char* meshId;
        bool sigEditor;
    };
    for (const Case c : { Case { 1, "plain-1", false }, Case { 3, "sig-1", true }, Case { 1, "sig-1", true } }) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.meshId);
        auto model = std::make_shared<JarvoSmartGroupModel>();
        model->setGroupId(group->groupId());
        model->setProductId("lamp.p");
        model->setType(c.type);
        model->setMeshId(c.meshId);
        model->setHomeId(homeId);
        JVModule::serviceOfProtocol<JVPanelProtocol>()->gotoAddGroupViewController(model);
        settle();
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        ASSERT_TRUE(nav);
        if (c.sigEditor)
            EXPECT_TRUE(std::dynamic_pointer_cast<JVSIGMeshAddGroupDeviceViewController>(nav->viewControllers().front()));
        else
            EXPECT_TRUE(std::dynamic_pointer_cast<JVBleMeshAddGroupDeviceViewController>(nav->viewControllers().front()))
                << "a mesh without an app key is the proprietary one";
        // Its member list comes from the cloud; the page is closed once it has come.
        ASSERT_TRUE(answered([&] { return !loadingShown(); }));
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(GroupEditorTest, ANewGroupAroundADeviceIsNamedCreatedWithItsMembersAndAnnounced)
{
    // Two sub-devices of one gateway, of the lamp's product: two members.
    addCloudDevice("gw-1", "gw.p", true);
    addCloudDevice("sub-1", "lamp.p", true, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "1a" } }));
    addCloudDevice("sub-2", "lamp.p", true, Value::dict({ { "parentId", "gw-1" }, { "nodeId", "1b" } }));
    Value announced;
    auto observer = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(observer, kCreateGroupComplete,
        [&announced](const NSNotification& n) { announced = JVNotificationPayload::valueOf(n); });

    auto page = createAround(kLamp, 4);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isCreating());
    EXPECT_FALSE(page->isStandard()) << "the remote switch is off: a product group";
    auto lamp = rowOf(*page, kLamp);
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(lamp->checkButton()->isSelected()) << "the device the page opened from starts selected";
    for (const char* sub : { "sub-1", "sub-2" }) {
        auto cell = rowOf(*page, sub);
        ASSERT_TRUE(cell) << sub;
        EXPECT_EQ(cell->model().gwId, "gw-1");
        ASSERT_TRUE(UITestDriver::tapView(*cell));
    }
    EXPECT_EQ(page->memberList(), (std::vector<std::string> { kLamp, "sub-1", "sub-2" }));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "group_create"));

    cloud->clearReceived();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.add"), 0u) << "nothing is made before the name";
    auto field = std::dynamic_pointer_cast<UITextField>(UITestDriver::findViewWithAccessibilityIdentifier("group_name_field"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Lamp group");
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), "tests/features/group/reference", "group_create_name"));
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    ASSERT_TRUE(answered([&] { return !announced.isNil(); }));
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.add"), 1u);
    auto made = groupsNamed("Lamp group");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["devIds"].toJSON(), R"(["lamp-1","sub-1","sub-2"])");
    EXPECT_EQ(announced["group"].stringValue(), made[0]["id"].stringValue());
    JVHomeCacheService::sharedInstance()->drain();
    auto cached = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(made[0]["id"].intValue());
    ASSERT_TRUE(cached) << "the home's cache holds the new group for the home tab";
    EXPECT_EQ(cached->name(), "Lamp group");
    EXPECT_FALSE(root->presentedViewController()) << "the page closed before the announcement";
    NSNotificationCenter::defaultCenter().removeObserver(observer.get());
}

TEST_F(GroupEditorTest, ACancelledOrRefusedCreationMakesNothingAndLeavesThePageForAnotherTry)
{
    auto page = createAround(kLamp, 2);
    ASSERT_TRUE(page);
    // Cancel in the name dialog.
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0"));
    settle();
    EXPECT_TRUE(groupsNamed("Lamp group").empty());
    EXPECT_TRUE(root->presentedViewController());

    // A member of the home may not create groups: the cloud's refusal shows
    // and the page stays, ready for another save.
    signInAs(member, "member-uid");
    cloud->clearReceived();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("group_devices_confirm"));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_1"));
    ASSERT_TRUE(answered([&] { return cloud->receivedCount("s.m.dev.group.add") == 1 && !loadingShown(); }));
    EXPECT_FALSE(JXProgressUtils::shownErrorText().empty());
    EXPECT_FALSE(page->isSaving());
    EXPECT_TRUE(root->presentedViewController());
    EXPECT_TRUE(groupsNamed("Lamp group").empty());
}

TEST_F(GroupEditorTest, OneSaveRunsAtATime)
{
    auto group = lampGroup(false);
    ASSERT_TRUE(group);
    auto page = manage(*group, 2);
    ASSERT_TRUE(page);
    cloud->clearReceived();
    // Two Confirms before the cloud answers the first.
    page->confirmAction(*page->confirmItem());
    EXPECT_TRUE(page->isSaving());
    page->confirmAction(*page->confirmItem());
    ASSERT_TRUE(answered([&] { return !page->isSaving(); }));
    settle(2);
    EXPECT_FALSE(root->presentedViewController()) << "the saved edit closed the page";
    EXPECT_EQ(cloud->receivedCount("s.m.dev.group.relations.save"), 1u);
}

TEST_F(GroupEditorTest, AMeshLocalGroupOpensItsEditorAndTheGatewayPairingRouteItsPage)
{
    auto groups = JVModule::serviceOfProtocol<JVGroupHandleProtocol>();
    ASSERT_TRUE(groups);
    groups->presentMeshLocalGroupWithQueryData(Value::dict({ { "localId", "8001" }, { "vendorIds", "0108" }, { "devId", kLamp } }), true);
    settle();
    {
        auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
        ASSERT_TRUE(nav && !nav->viewControllers().empty());
        EXPECT_TRUE(std::dynamic_pointer_cast<JVBleMeshGroupHandleViewController>(nav->viewControllers().front()));
        root->dismissViewControllerAnimated(false);
        settle();
    }

    JVGroupHandleModuleImpl module;
    EXPECT_EQ(module.registModuleRoutes().value_or(std::vector<std::string> {}), std::vector<std::string> { "zigbee_pair" });
    // Other hosts count as handled and do nothing.
    EXPECT_EQ(module.handleRouteWithScheme("kalvor", "elsewhere", "", Value::dict()), std::optional<bool>(true));
    settle();
    EXPECT_FALSE(root->presentedViewController());
    // "zigbee_pair" opens the pair page, which says a device behind no gateway has no local group.
    EXPECT_EQ(module.handleRouteWithScheme("kalvor", "zigbee_pair", "", Value::dict({ { "devId", kLamp }, { "localId", "1" } })),
        std::optional<bool>(true));
    settle();
    auto nav = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav && !nav->viewControllers().empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<JVZigbeePairController>(nav->viewControllers().front()));
    EXPECT_EQ(JXProgressUtils::shownErrorText(), "The device's gateway is not known");
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    root->dismissViewControllerAnimated(false);
    settle();
}

TEST(GroupEditorModeTest, OnlyAPlainLightWhileTheSwitchIsOnMakesACodeGroup)
{
    struct Case {
        const char* name;
        Value json;
        bool switchOn;
        bool standard;
    };
    auto light = [](Value extra) {
        Value json = Value::dict({ { "devId", "d" }, { "category", "dj" }, { "deviceType", 0 }, { "standard", true } });
        for (const auto& [key, value] : extra.dictionaryValue())
            json.set(key, value);
        return json;
    };
    const Case cases[] = {
        { "a plain light", light(Value::dict()), true, true },
        { "the switch off", light(Value::dict()), false, false },
        { "a plug", light(Value::dict({ { "category", "cz" } })), true, false },
        { "a light of another device type", light(Value::dict({ { "deviceType", 10 } })), true, false },
        { "a light without a standard schema", light(Value::dict({ { "standard", false } })), true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = JarvoSmartDeviceModel::fromJSON(c.json);
        EXPECT_EQ(JVAddGroupDeviceViewController::standardModeForDevice(model.get(), c.switchOn), c.standard);
    }
    EXPECT_FALSE(JVAddGroupDeviceViewController::standardModeForDevice(nullptr, true)) << "no device";
}

} // namespace
