// The device picker as it is drawn: the bar's tab strip of the home's
// rooms over a pager, each page a table of device and group rows or the
// empty row, and a row laid out as a device or a group.

#include <gtest/gtest.h>

#include "platform/uikit/view/UIAccessibilityElement.h"
#include <cmath>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneSelectDeviceDataSource.h"
#include "features/scene/action/JVSceneSelectDeviceEmptyTableViewCell.h"
#include "features/scene/action/JVSceneSelectDeviceSegmentViewController.h"
#include "features/scene/action/JVSceneSelectDeviceTableViewCell.h"
#include "features/scene/action/JVSceneSelectDeviceViewController.h"
#include "features/scene/action/JVSelectFeatureViewController.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/paging/JVTabPagingContainer.h"
#include "platform/uikit/controls/UIImageView.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/alert/JVAlertView.h"
#include "uikit/core/JXProgressUtils.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "tools/cloud/CloudFault.h"
#include "tests/features/scene/action/SceneActionFixture.h"
#include "uikit/table/JVTableView.h"
#include "tests/support/AppResources.h"

namespace {

double midY(const CGRect& r) { return r.origin.y + r.size.height / 2; }

} // namespace

TEST(DevicePickerRow, ADeviceRowCentresItsNameAndAGroupRowLiftsItOverItsGroupLine)
{
    testsupport::ScopedAppTexts texts;
    struct Case {
        const char* name;
        int type;
        double nameMiddle;
        bool groupLine;
    } cases[] = {
        { "Desk lamp", 0, 36, false },
        { "Hall lights", 1, 25, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = std::make_shared<JVSceneSelectDeviceTableViewCell>();
        cell->setFrame(CGRect::make(0, 0, 375, JVSceneSelectDeviceTableViewCell::deviceCellHeight()));
        cell->jv_initViewIfNeeded();
        auto row = std::make_shared<JVJXHomeSceneMappingDataEntity>();
        row->name = c.name;
        row->type = c.type;
        cell->setData(row);
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->nameLabel()->text(), c.name);
        EXPECT_EQ(cell->isGroupLayout(), c.groupLine);
        EXPECT_NEAR(midY(cell->nameLabel()->frame()), c.nameMiddle, 0.5);
        EXPECT_EQ(cell->groupLabel()->isHidden(), !c.groupLine);
        // The row reads as one item, its name first; its labels are no items alone.
        EXPECT_EQ(jv_accessibilityReadLabel(*cell).rfind(c.name, 0), 0u);
        EXPECT_EQ(jv_enclosingAccessibilityElement(*cell->nameLabel()), cell.get());
        if (c.groupLine) {
            EXPECT_EQ(cell->groupLabel()->text(), "Group");
            EXPECT_NEAR(midY(cell->groupLabel()->frame()), 47, 0.5);
            EXPECT_NEAR(cell->groupLabel()->frame().origin.x, cell->nameLabel()->frame().origin.x, 0.5);
        }
        const CGRect icon = cell->iconImageView()->frame();
        EXPECT_NEAR(icon.origin.x, 18, 0.5);
        EXPECT_NEAR(icon.size.width, 48, 0.5);
        EXPECT_NEAR(midY(icon), 36, 0.5);
        EXPECT_NEAR(cell->nameLabel()->frame().origin.x, icon.maxX() + 15, 0.5);
        const CGRect arrow = cell->arrowImageView()->frame();
        EXPECT_NEAR(arrow.maxX(), 375 - 16, 0.5);
        EXPECT_NEAR(midY(arrow), 36, 0.5);
        EXPECT_LE(cell->nameLabel()->frame().maxX(), arrow.origin.x - 8 + 0.5) << "a long name stops short of the arrow";
        EXPECT_EQ(cell->accessibilityIdentifier(), "setaction_devicelist_item");
    }
}

namespace {

// Hands a page a data source without a screen.
class PageOwner : public JVSceneSelectDeviceSegmentViewControllerDelegate {
public:
    std::shared_ptr<JVSceneSelectDeviceDataSource> source = std::make_shared<JVSceneSelectDeviceDataSource>();
    std::shared_ptr<JVSceneSelectDeviceDataSource> externalDataSource() override { return source; }
};

} // namespace

TEST(DevicePickerPage, APageTakesItsRowsFromTheDelegatesSourceOrShowsTheEmptyRow)
{
    testsupport::ScopedAppTexts texts;
    auto owner = std::make_shared<PageOwner>();
    JarvoSmartSceneManager::ActionTargets targets;
    auto device = std::make_shared<JarvoSmartDeviceModel>();
    device->setDevId("desk-1");
    device->setName("Desk lamp");
    targets.deviceList = { device };
    owner->source->buildPages(targets);

    struct Case {
        std::size_t index;
        std::vector<std::string> names;
    } cases[] = {
        { 0, { "Desk lamp" } },
        { 7, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto page = std::make_shared<JVSceneSelectDeviceSegmentViewController>();
        page->setDelegate(owner);
        page->view()->setFrame(CGRect::make(0, 0, 375, 600));
        page->updateItemIndex(c.index);
        EXPECT_EQ(page->roomIndex(), c.index);
        std::vector<std::string> names;
        for (const auto& row : page->datas())
            names.push_back(row->name);
        EXPECT_EQ(names, c.names);
        auto table = page->tableView();
        ASSERT_EQ(table->numberOfSections(), 1);
        ASSERT_EQ(table->numberOfRowsInSection(0), long(std::max<std::size_t>(c.names.size(), 1)));
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        ASSERT_TRUE(cell);
        if (c.names.empty()) {
            auto empty = std::dynamic_pointer_cast<JVSceneSelectDeviceEmptyTableViewCell>(cell);
            ASSERT_TRUE(empty) << "a page without rows shows the empty row";
            EXPECT_EQ(empty->tipLabel()->text(), "No devices");
            EXPECT_NEAR(cell->frame().size.height, JVSceneSelectDeviceEmptyTableViewCell::emptyViewHeight(), 0.5);
        } else {
            auto rowCell = std::dynamic_pointer_cast<JVSceneSelectDeviceTableViewCell>(cell);
            ASSERT_TRUE(rowCell);
            EXPECT_EQ(rowCell->nameLabel()->text(), c.names[0]);
            EXPECT_NEAR(cell->frame().size.height, 72, 0.5);
        }
    }
}

class DevicePickerScreen : public SceneActionFixture { };

TEST_F(DevicePickerScreen, TheBarsTabsTurnThePagesAndAPageTurnedBySwipingSelectsItsTab)
{
    CloudHomeStore homes(cloud->store());
    auto kitchen = homes.createRoom(homeId, "Kitchen");
    ASSERT_TRUE(homes.createRoom(homeId, "Hall"));
    ASSERT_TRUE(kitchen);
    auto room = homes.room(*kitchen);
    ASSERT_TRUE(room);
    room->set("devIds", Value::array({ kPlug }));
    ASSERT_TRUE(homes.putRoom(*room));
    int loaded = 0;
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(until([&] { return loaded > 0; }));

    showTab();
    newRule(true);
    ASSERT_TRUE(tap("setscene_adddevice"));
    ASSERT_TRUE(tapText("Operate a device"));
    std::shared_ptr<JVSceneSelectDeviceViewController> picker;
    ASSERT_TRUE(until([&] {
        picker = std::dynamic_pointer_cast<JVSceneSelectDeviceViewController>(JV_TopViewController());
        return picker && picker->pagingView();
    })) << UITestDriver::viewDump();
    settle();
    EXPECT_EQ(picker->segment()->titles(), (std::vector<std::string> { "All devices", "Kitchen", "Hall" }));
    ASSERT_EQ(picker->pagingView()->numOfItems(), 3u);

    auto shownPage = [&] {
        return std::dynamic_pointer_cast<JVSceneSelectDeviceSegmentViewController>(picker->pagingView()->currentItem());
    };
    auto names = [](const std::shared_ptr<JVSceneSelectDeviceSegmentViewController>& page) {
        std::vector<std::string> out;
        for (const auto& row : page->datas())
            out.push_back(row->model ? row->model->devId() : row->name);
        return out;
    };
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(names(shownPage()).size(), 2u) << "the lamp and the plug on the first page";

    ASSERT_TRUE(tapText("Kitchen")) << UITestDriver::viewDump();
    settle();
    EXPECT_EQ(picker->pagingView()->currentIndex(), 1);
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(names(shownPage()), (std::vector<std::string> { kPlug }));

    ASSERT_TRUE(tapText("Hall"));
    settle();
    ASSERT_TRUE(shownPage());
    EXPECT_EQ(shownPage()->roomIndex(), 2u);
    EXPECT_TRUE(UITestDriver::findViewWithText("No devices")) << "an empty room shows the empty row";

    // A swipe back to the first page.
    picker->pagingView()->jumpToItemWithIndex_animated(0, false);
    settle();
    EXPECT_EQ(picker->segment()->selectedIndex(), 0);
    EXPECT_EQ(shownPage()->roomIndex(), 0u);
}

TEST_F(DevicePickerScreen, EachPageIsKeyedByItsRoomWithGroupsFirstOnlyOnTheAllDevicesPage)
{
    CloudHomeStore homes(cloud->store());
    auto group = homes.createGroup(Value::dict({ { "homeId", homeId }, { "name", "Hall lights" }, { "type", 1 },
        { "productId", "lamp.p" }, { "devIds", Value::array({ kLamp }) } }));
    ASSERT_TRUE(group);
    auto kitchen = homes.createRoom(homeId, "Kitchen");
    ASSERT_TRUE(kitchen);
    auto room = homes.room(*kitchen);
    room->set("devIds", Value::array({ kPlug }));
    room->set("groupIds", Value::array({ std::stoll(*group) }));
    ASSERT_TRUE(homes.putRoom(*room));
    int loaded = 0;
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(until([&] { return loaded > 0; }));
    settle();

    JVSceneSelectDeviceDataSource source;
    source.setDeviceType(0);
    source.setHomeId(homeId);
    int done = 0;
    source.updateDeviceComplete([&] { ++done; }, [&](const NSError& error) { ADD_FAILURE() << error.message(); ++done; });
    ASSERT_TRUE(until([&] { return done > 0; }));

    auto kinds = [](const std::vector<JVSceneMappingRow>& rows) {
        std::vector<int> out;
        for (const auto& row : rows)
            out.push_back(row->type);
        return out;
    };
    constexpr auto all = JVSceneSelectDeviceDataSource::kAllDevicesKey;
    ASSERT_EQ(source.combinedDataDic().count(all), 1u);
    EXPECT_EQ(kinds(source.combinedDataDic().at(all)), (std::vector<int> { 1, 0, 0 })) << "the group before the lamp and plug";
    ASSERT_EQ(source.combinedDataDic().count(*kitchen), 1u);
    EXPECT_EQ(kinds(source.combinedDataDic().at(*kitchen)), (std::vector<int> { 0, 1 })) << "the plug before the room's group";
    EXPECT_EQ(source.roomsShowDictionary().objectForKey(std::size_t(0)), std::optional<std::int64_t>(all));
    EXPECT_EQ(source.roomsShowDictionary().objectForKey(std::size_t(1)), std::optional<std::int64_t>(*kitchen));
    EXPECT_EQ(source.roomDevicesDic().count(), source.combinedDataDic().size());
    EXPECT_EQ(source.devicesAtRoomIndex(1), source.combinedDataDic().at(*kitchen));
    EXPECT_TRUE(source.devicesAtRoomIndex(2).empty()) << "no page past the last room";

    // The lock list keeps the room's devices that the cloud offered.
    auto plug = source.combinedDataDic().at(*kitchen)[0]->model;
    ASSERT_TRUE(plug);
    auto lamp = std::make_shared<JarvoSmartDeviceModel>();
    lamp->setDevId(kLamp);
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> offered;
        std::size_t kept;
    } cases[] = { { "the plug offered", { lamp, plug }, 1 }, { "only the lamp offered", { lamp }, 0 }, { "none", {}, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(source.getLockDeviceListWithRoomId(*kitchen, c.offered).size(), c.kept) << c.name;
}

// Face cameras have no room pages: every room is empty, though the lock
// list of the same devices keeps the room's own.
TEST_F(DevicePickerScreen, FaceCamerasAreListedOnlyOnTheAllDevicesPage)
{
    CloudHomeStore homes(cloud->store());
    auto kitchen = homes.createRoom(homeId, "Kitchen");
    ASSERT_TRUE(kitchen);
    auto room = homes.room(*kitchen);
    room->set("devIds", Value::array({ kPlug }));
    ASSERT_TRUE(homes.putRoom(*room));
    int loaded = 0;
    JarvoSmartHome::homeWithHomeId(homeId)->getHomeDetailWithSuccess([&](const auto&) { ++loaded; }, [&](const NSError&) { ++loaded; });
    ASSERT_TRUE(until([&] { return loaded > 0; }));
    settle();
    auto plug = JarvoSmartDevice::deviceWithDeviceId(kPlug);
    ASSERT_TRUE(plug && plug->deviceModel());
    // The actions' list, loaded first, knows the plug in its room.
    JVSceneSelectDeviceDataSource actions;
    actions.setDeviceType(0);
    actions.setHomeId(homeId);
    int done = 0;
    actions.updateDeviceComplete([&] { ++done; }, [&](const NSError& error) { ADD_FAILURE() << error.message(); ++done; });
    ASSERT_TRUE(until([&] { return done > 0; }));
    ASSERT_EQ(actions.devicesAtRoomIndex(1).size(), 1u) << "the plug on the kitchen's page for an action";

    struct Case {
        std::uint64_t kind;
        std::size_t kitchenRows;
    } cases[] = { { 3, 0 }, { 4, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        JVSceneSelectDeviceDataSource source;
        source.setDeviceType(c.kind);
        source.setHomeId(homeId);
        source.buildConditionDevicePages({ plug->deviceModel() });
        EXPECT_EQ(source.roomsShowArray(), (std::vector<std::string> { jv_localized("all_dev"), "Kitchen" }));
        ASSERT_EQ(source.devicesAtRoomIndex(0).size(), 1u) << "the all-devices page";
        EXPECT_EQ(source.devicesAtRoomIndex(0)[0]->model->devId(), kPlug);
        EXPECT_EQ(source.devicesAtRoomIndex(1).size(), c.kitchenRows);
    }
}

// A list the cloud refuses says why and leaves the picker loading, with no
// pages and no tabs.
TEST_F(DevicePickerScreen, AFailedListSaysWhyAndShowsNoPages)
{
    showTab();
    newRule(true);
    cloud->injectFault(CloudFault::serverError("jarvo.m.linkage.dev.group.list", "SYSTEM_BUSY", "Devices are resting"));
    JVSmartSceneUtil::gotoSelectActionDevice();
    settle();
    auto picker = top<JVSceneSelectDeviceViewController>();
    ASSERT_TRUE(picker) << UITestDriver::viewDump();
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithText("Devices are resting") != nullptr; })) << UITestDriver::viewDump();
    EXPECT_EQ(cloud->receivedCount("jarvo.m.linkage.dev.group.list"), 1u);
    EXPECT_TRUE(picker->hasLoadingView()) << "still loading";
    EXPECT_FALSE(picker->pagingView());
    EXPECT_TRUE(picker->segment()->titles().empty());
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();
}

// The picker's two refusals: a group without a device says it has none, an
// offline sub-device says it is offline, and neither opens anything. A
// panel still opens for an offline device, a condition waits for one, and a
// group whose first device is offline is not refused.
TEST_F(DevicePickerScreen, AnEmptyGroupAndAnOfflineSubDeviceOpenNothingAndSayWhy)
{
    using Jump = JVSceneSelectDeviceDataSource::Jump;
    auto sub = std::make_shared<JarvoSmartDeviceModel>();
    sub->setDevId("sub-off");
    sub->setName("Porch bulb");
    sub->setDeviceType(5);
    sub->setParentId("gw-far");
    sub->setIsOnline(false);
    ASSERT_FALSE(sub->isOnline());
    auto empty = std::make_shared<JarvoSmartGroupModel>();
    empty->setGroupId("7707");
    empty->setName("Empty group");
    JarvoSmartSceneManager::ActionTargets targets;
    targets.deviceList = { sub };
    targets.groupList = { empty };
    JVSceneSelectDeviceDataSource source;
    source.setDeviceType(0);
    source.setHomeId(homeId);
    source.buildPages(targets);
    auto rows = source.devicesAtRoomIndex(0);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->type, 1) << "the group first";
    ASSERT_FALSE(rows[0]->model);
    EXPECT_EQ(source.stepAtRoomIndex(0, 0).kind, Jump::GroupEmpty);
    EXPECT_EQ(source.stepAtRoomIndex(0, 1).kind, Jump::Offline);

    auto top = JV_TopViewController();
    source.selectedDeviceAtRoomIndex(0, NSIndexPath::indexPathForRow_inSection(0, 0));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_group_none"))) << UITestDriver::viewDump();
    EXPECT_EQ(JV_TopViewController(), top);
    if (auto error = JXProgressUtils::lastErrorAlert())
        error->dismissAnimated(false, nullptr);
    settle();
    source.selectedDeviceAtRoomIndex(0, NSIndexPath::indexPathForRow_inSection(1, 0));
    settle();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("scene_zigbee_offline"))) << UITestDriver::viewDump();
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("cancel_tip")));
    EXPECT_EQ(JV_TopViewController(), top);
    NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
    settle();

    // Not refused: the offline device's own panel, a group led by it, and a
    // condition on it.
    auto panel = std::make_shared<JVJXHomeSceneMappingDataEntity>(*rows[1]);
    panel->uiid = "panel-1";
    EXPECT_EQ(source.stepOf(panel).kind, Jump::Panel);
    auto group = std::make_shared<JVJXHomeSceneMappingDataEntity>(*rows[1]);
    group->type = 1;
    group->groupId = "7708";
    EXPECT_EQ(source.stepOf(group).kind, Jump::Functions);
    JVSceneSelectDeviceDataSource conditions;
    conditions.setDeviceType(2);
    conditions.setHomeId(homeId);
    conditions.buildConditionDevicePages({ sub });
    ASSERT_EQ(conditions.devicesAtRoomIndex(0).size(), 1u);
    EXPECT_EQ(conditions.stepAtRoomIndex(0, 0).kind, Jump::ConditionPoints);
}

class FunctionListScreen : public SceneActionFixture { };

// A condition's points: free ones, then those the rule uses, then those a
// multi-control group holds, each of the last with its group's name; only
// a real group (an id above 0 and a name) counts. Without several points at
// once the used ones are dimmed too.
TEST_F(FunctionListScreen, MultiControlPointsComeLastUnderTheirGroupsNames)
{
    auto point = [](std::int64_t dpId, std::int64_t groupId, const char* groupName) {
        JarvoSmartSceneDPModel dp;
        dp.dpId = dpId;
        dp.entityName = "point " + std::to_string(dpId);
        dp.mcGroups = Value::array({ Value::dict({ { "id", groupId }, { "groupName", groupName } }) });
        return dp;
    };
    const std::vector<JarvoSmartSceneDPModel> points = { point(1, 0, ""), point(2, 0, ""), point(3, 12, "Stairs"),
        point(4, 0, "Named only"), point(5, 9, ""), point(6, 14, "Hall") };
    struct Case {
        bool allowMultiDP;
        std::vector<bool> dimmed;
    } cases[] = {
        { true, { false, false, false, false, true, true } },
        { false, { false, false, false, true, true, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowMultiDP);
        auto list = std::make_shared<JVSelectFeatureViewController>();
        list->setIsCondition(true);
        list->setAllowMultiDP(c.allowMultiDP);
        list->setSelectedDpIds({ "2" });
        list->getConditionDPListSuccess(points);
        std::vector<std::int64_t> order;
        for (const auto& dp : list->conditionPoints())
            order.push_back(dp.dpId);
        EXPECT_EQ(order, (std::vector<std::int64_t> { 1, 4, 5, 2, 3, 6 }));
        EXPECT_EQ(list->multiControlNames(), (std::vector<std::string> { "", "", "", "", "Stairs", "Hall" }));
        EXPECT_EQ(list->selectedRows(), c.dimmed);
    }
}

// A chosen value makes no action for a device that left the home, nor for
// an offline sub-device: each says why, with its own button.
TEST_F(FunctionListScreen, AGoneDeviceAndAnOfflineSubDeviceMakeNoActionAndSayWhy)
{
    addCloudDevice("sub-off", "lamp.p", false, Value::dict({ { "parentId", kLamp }, { "nodeId", "9f" }, { "capability", 4096 } }));
    sync("sub-off");
    JVHomeCacheService::sharedInstance()->drain();
    NSRunLoop::runUntilIdle();
    auto function = [](const char* devId) {
        auto f = std::make_shared<JarvoSmartSceneFeatureModel>();
        f->devId = devId;
        f->functionName = "Power";
        auto dp = std::make_shared<JarvoSmartSceneActionDpModel>();
        dp->dpId = 1;
        dp->selectedRow = 0;
        dp->schemaSelectedValue = 1;
        f->dataPoints = { dp };
        return f;
    };
    struct Case {
        const char* devId;
        std::string title, button;
    } cases[] = {
        { "gone-dev", jv_localized("scene_action_device_maybe_removed"), jv_localized("jv_alert_confirm") },
        { "sub-off", jv_localized("scene_zigbee_offline"), jv_localized("cancel_tip") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devId);
        EXPECT_FALSE(JVSelectFeatureViewController::createActionModelWithFeatureModel(function(c.devId), ""));
        settle();
        EXPECT_TRUE(UITestDriver::findViewWithText(c.title)) << UITestDriver::viewDump();
        EXPECT_TRUE(UITestDriver::findViewWithText(c.button));
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
    auto action = JVSelectFeatureViewController::createActionModelWithFeatureModel(function(kLamp), "");
    ASSERT_TRUE(action) << "an online device's value makes its action";
    EXPECT_EQ(action->entityId, kLamp);
    EXPECT_FALSE(UITestDriver::findViewWithText(jv_localized("scene_zigbee_offline")));
}
