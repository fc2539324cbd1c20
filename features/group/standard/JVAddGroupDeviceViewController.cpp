/*
 * Lets the user pick the members of a group and saves the choice, either as a new group or as
 * changes to an existing one. initWithQuery fixes the mode: a group id in the query means editing,
 * none means creating, and the code or product kind is settled there too. loadData picks the
 * matching list call, and showEntries turns the answer into rows and a selection. Taps come back
 * through didSelectCell_checked, which keeps the rows and the selection in step. confirmAction
 * then updates the group directly or goes by way of askName to saveAction, and m_saving blocks a
 * second save until an answer arrives.
 */
#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/standard/JVGroupPageParts.h"

#include <algorithm>
#include <cstdint>

#include "features/home/JVSmartHomeDataProtocolImpl.h"
#include "foundation/config/JVConfigObject.h"
#include "foundation/config/JVConfigUsage.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/base/api/JVRequestIdScope.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_CONFIG_USAGE("panel", "standard");

JV_REGISTER_CLASS(JVAddGroupDeviceViewController);
JV_INSTANCE_VARIABLES(JVAddGroupDeviceViewController, m_tipsLabel)

namespace {

// Posted here once a code-kind group has been created or its members changed; product groups are
// saved without it.
constexpr const char* kGroupDataChangeNotification = "kGroupDataChangeNotification";
// The category code new code-kind groups are listed and created under.
constexpr const char* kStandardCategoryCode = "wf_dj";

} // namespace

std::shared_ptr<JVAddGroupDeviceViewController> JVAddGroupDeviceViewController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JVAddGroupDeviceViewController>();
    page->m_devId = jv_groupQueryText(query, "devId");
    page->m_groupId = jv_groupQueryText(query, "groupId");
    page->m_productId = jv_groupQueryText(query, "productId");
    page->m_groupName = jv_groupQueryText(query, "groupName");
    if (!page->m_groupId.empty()) {
        // An existing group tells its own kind, so neither the device nor the switch is consulted.
        // If the group or its model is not found, the kind stays false.
        page->m_smartGroup = JarvoSmartGroup::groupWithGroupId(page->m_groupId);
        auto model = page->m_smartGroup ? page->m_smartGroup->groupModel() : nullptr;
        page->m_isStandard = model && model->standard();
        return page;
    }
    // The switch is read once, just below, and the change block does nothing. A switch that
    // changes while the page is open therefore cannot make the list call and the create call
    // differ in kind.
    page->m_configObject = JVConfigObject::createWithPath(
        JVConfigPath::initWithGroup("panel", "standard", "jv_standard_group_switch"), JVConfigValueClass::number(),
        Value(false), [](auto&, auto&, auto&, const Value&, const Value&) { });
    auto device = jv_groupDevice(page->m_devId);
    page->m_isStandard = standardModeForDevice(device.get(), page->m_configObject->value().boolValue());
    return page;
}

bool JVAddGroupDeviceViewController::standardModeForDevice(const JarvoSmartDeviceModel* device, bool switchOn)
{
    // An unknown device counts as not standard, so the page falls back to the product-group calls.
    if (!device || !switchOn)
        return false;
    if (!device->standard() && !device->standSchemaModel().isProductCompatibled())
        return false;
    // This test comes on top of the one above. A standard device of category "dj" but device type
    // 5 gives false, and so does a type 0 device of another category.
    return device->category() == "dj" && device->deviceType() == 0;
}

void JVAddGroupDeviceViewController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    auto theme = JVTheme::theme();
    if (theme && theme->app_bg_color())
        view()->setBackgroundColor(theme->app_bg_color());
    double top = JV_NaviBarHeight();
    double width = JV_ScreenWidth();
    auto table = tableView();
    table->setFrame(CGRect::make(0, top, width, JV_ScreenHeight() - top));
    table->setBackgroundColor(UIColor::clearColor());
    table->registerClass<JVAddGroupDeviceCell>(JVAddGroupDeviceCell::kIdentifier);
    view()->addSubview(table);

    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setText(jv_localized("group_control_tip"));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipsLabel->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setNumberOfLines(0);
    // The full width is set before fitting so that the text wraps at the screen width. Fitting may
    // narrow the label, so the next frame restores the width and adds 15 to the height: a text 32
    // high gives a band of 47.
    m_tipsLabel->setFrame(CGRect::make(0, top, width, 0));
    m_tipsLabel->sizeToFit();
    m_tipsLabel->setFrame(CGRect::make(0, top, width, m_tipsLabel->frame().size.height + 15));
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    view()->addSubview(m_tipsLabel);
    // The tips label lies over the table and does not scroll with it. This clear header of the
    // same height pushes the first row down so that it starts below the band.
    auto header = std::make_shared<UIView>();
    header->setFrame(CGRect::make(0, 0, width, m_tipsLabel->frame().size.height));
    header->setBackgroundColor(UIColor::clearColor());
    table->setTableHeaderView(header);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("group_title_select_device")));
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("group_devices_confirm");
    m_confirmItem->setTargetAction(sharedFromThis<JVAddGroupDeviceViewController>(),
        &JVAddGroupDeviceViewController::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);
    // Comes last because showEntries uses the tips label and the confirm item, and loadData calls
    // it at once when the group was not found.
    loadData();
}

std::optional<std::string> JVAddGroupDeviceViewController::titleForEmptyView()
{
    return jv_localized("group_group_list_empty");
}

void JVAddGroupDeviceViewController::loadData()
{
    // An answer that arrives after the page is gone is dropped.
    std::weak_ptr<JVAddGroupDeviceViewController> weak = sharedFromThis<JVAddGroupDeviceViewController>();
    auto success = [weak](const std::vector<JarvoSmartGroupDevListModel>& list) {
        if (auto self = weak.lock())
            self->showEntries(list);
    };
    // A failed load only shows the error; the entries and the selection stay as they were.
    auto failure = [](const NSError& error) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(error);
    };
    if (isCreating()) {
        if (m_isStandard) {
            JarvoSmartGroup::getDpCodeDevListWithHomeId(JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId(),
                kStandardCategoryCode, success, failure);
        } else {
            auto device = jv_groupDevice(m_devId);
            JarvoSmartGroup::getDevList(m_productId, device ? device->homeId() : homeIdForNewGroup(), success, failure);
        }
        return;
    }
    // With no group object there is nothing to ask, so an empty list is shown instead of leaving
    // the page without an answer.
    if (!m_smartGroup) {
        showEntries({});
        return;
    }
    if (m_isStandard)
        m_smartGroup->getDpCodeDevListWithSuccess(success, failure);
    else
        m_smartGroup->getDevList(m_productId, success, failure);
}

// The device's own home: a group of the current home's devices is refused
// by the cloud when the device sits in another one.
std::int64_t JVAddGroupDeviceViewController::homeIdForNewGroup() const
{
    // A home id of 0 counts as not set and, like an unknown device, leads to the current home.
    if (auto device = jv_groupDevice(m_devId); device && device->homeId() != 0)
        return device->homeId();
    return JVSmartHomeDataProtocolImpl::sharedInstance()->currentHomeId();
}

void JVAddGroupDeviceViewController::showEntries(const std::vector<JarvoSmartGroupDevListModel>& list)
{
    m_entries = list;
    // The selection is rebuilt from the new list alone, so ids from an earlier load cannot stay
    // behind and be saved as members.
    m_selectDevices.clear();
    m_selectOrder.clear();
    for (auto& entry : m_entries) {
        // The device the page was opened for starts checked even if the answer does not mark it.
        if (!m_devId.empty() && entry.devId == m_devId)
            entry.checked = true;
        // Two checked entries with the id "a" give one member, and an entry without an id is shown
        // but never selected. The order of the selection follows the list.
        if (entry.checked && !entry.devId.empty() && !m_selectDevices.contains(entry.devId)) {
            m_selectDevices[entry.devId] = entry;
            m_selectOrder.push_back(entry.devId);
        }
    }
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), m_confirmItem.get(), m_entries.empty());
}

std::shared_ptr<UITableViewCell> JVAddGroupDeviceViewController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupDeviceCell::kIdentifier, path));
    // A row outside the entries gets its cell back unfilled instead of reading past the end of the
    // vector.
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= m_entries.size())
        return cell;
    // The tag is how didSelectCell_checked finds the entry again, so it has to be set anew each
    // time a cell is reused for another row.
    cell->setTag(int(path.row()));
    cell->setAccessibilityIdentifier("device_list_" + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    cell->setDelegate(std::static_pointer_cast<JVAddGroupDeviceCellDelegate>(sharedFromThis<JVAddGroupDeviceViewController>()));
    cell->setItem(m_entries[std::size_t(path.row())]);
    return cell;
}

void JVAddGroupDeviceViewController::didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked)
{
    if (cell.tag() < 0 || std::size_t(cell.tag()) >= m_entries.size())
        return;
    auto& entry = m_entries[std::size_t(cell.tag())];
    // Written back to the entry because setItem draws the check from it; a row scrolled away and
    // back would otherwise lose the user's choice.
    entry.checked = checked;
    if (entry.devId.empty())
        return;
    if (checked) {
        // An id enters the order only once. Checking a, then b, then unchecking and checking a
        // again gives b, a. The map and the order vector must always change together, since
        // confirmAction tests the one and memberList returns the other.
        if (!m_selectDevices.contains(entry.devId))
            m_selectOrder.push_back(entry.devId);
        m_selectDevices[entry.devId] = entry;
    } else {
        m_selectDevices.erase(entry.devId);
        std::erase(m_selectOrder, entry.devId);
    }
}

std::vector<std::string> JVAddGroupDeviceViewController::memberList() const
{
    return m_selectOrder;
}

void JVAddGroupDeviceViewController::confirmAction(JVNavigationBarItem&)
{
    if (m_saving)
        return;
    // A group without members is never sent, neither for creating nor for editing.
    if (m_selectDevices.empty()) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    // m_saving stays false while the name is being asked; saveAction sets it when the request is
    // really made.
    if (isCreating()) {
        askName();
        return;
    }
    if (!m_smartGroup)
        return;
    // Set before the request starts so that another Confirm returns early. Both the success and
    // the failure block clear it while the page still exists.
    m_saving = true;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    bool standard = m_isStandard;
    std::weak_ptr<JVAddGroupDeviceViewController> weak = sharedFromThis<JVAddGroupDeviceViewController>();
    auto success = [standard, weak] {
        // The progress display is hidden before the page is looked up, so it goes away even if the
        // page was closed in the meantime.
        JXProgressUtils::hideHUDForView(nullptr, true);
        auto self = weak.lock();
        if (!self)
            return;
        self->m_saving = false;
        if (standard)
            NSNotificationCenter::defaultCenter().post(kGroupDataChangeNotification);
        if (auto top = JV_TopViewController())
            top->dismissViewControllerAnimated(true);
    };
    auto failure = [weak](const NSError& error) {
        if (auto self = weak.lock())
            self->saveFailed(error);
        else
            JXProgressUtils::hideHUDForView(nullptr, true);
    };
    // The complete selection is passed, not just what changed since loading.
    if (standard)
        m_smartGroup->updateDpCodeGroupRelationsWithDevList(memberList(), success, failure);
    else
        m_smartGroup->updateGroupRelations(memberList(), success, failure);
}

void JVAddGroupDeviceViewController::saveFailed(const NSError& error)
{
    m_saving = false;
    JXProgressUtils::hideHUDForView(nullptr, true);
    JXProgressUtils::showError(error);
}

void JVAddGroupDeviceViewController::askName()
{
    std::weak_ptr<JVAddGroupDeviceViewController> weak = sharedFromThis<JVAddGroupDeviceViewController>();
    // The name offered is the one from the query, or the last one sent if the answer to an earlier
    // add was lost.
    jv_askGroupName(m_groupName, [weak](const std::string& name) {
        if (auto self = weak.lock())
            self->saveAction(name);
    });
}

void JVAddGroupDeviceViewController::saveAction(const std::string& name)
{
    // Tested again because the name arrives some time after confirmAction made its own test.
    if (m_saving)
        return;
    m_saving = true;
    JXProgressUtils::showMessag(jv_localized("loading"), nullptr);
    bool standard = m_isStandard;
    std::weak_ptr<JVAddGroupDeviceViewController> weak = sharedFromThis<JVAddGroupDeviceViewController>();
    auto success = [standard, weak](const std::shared_ptr<JarvoSmartGroup>& group) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        auto self = weak.lock();
        if (!self)
            return;
        self->m_saving = false;
        // An answer has come, so the outcome of the add no longer counts as unknown.
        self->m_addGroup.answered();
        std::string groupId = group ? group->groupId() : std::string();
        if (standard)
            NSNotificationCenter::defaultCenter().post(kGroupDataChangeNotification);
        // Holds the id by value, so it can still run when the page has already been destroyed. The
        // id is empty if the call succeeded without handing over a group.
        auto announce = [groupId] { jv_announceNewGroup(groupId); };
        // The announcement runs as the completion of the dismissal, so that listeners hear of the
        // group after the page has closed. With no controller on top it is made at once.
        if (auto top = JV_TopViewController())
            top->dismissViewControllerAnimated(false, announce);
        else
            announce();
    };
    auto failure = [weak](const NSError& error) {
        auto self = weak.lock();
        if (!self)
            return JXProgressUtils::hideHUDForView(nullptr, true);
        // No answer came: the group may still be made, so Save sends the
        // same add again (the name asked with what was typed), answered once.
        if (!self->m_addGroup.lostAnswer(error))
            return self->saveFailed(error);
        self->m_saving = false;
        // Offering the same name again matters for the resend: the name is part of the text that
        // saveAction builds for the request id.
        self->m_groupName = self->m_sentName;
        JXProgressUtils::hideHUDForView(nullptr, true);
        JXProgressUtils::showError(jv_localized("jv_outcome_not_known_save_again"));
    };
    std::int64_t homeId = homeIdForNewGroup();
    // Describes the add by all that defines it. Home 7, product "lamp.p", name "Lamps" and members
    // a and b give these five parts joined by line breaks. Another name, another member or another
    // order of the members makes a different text, and so a different add.
    std::string what = std::to_string(homeId) + '\n' + m_productId + '\n' + name;
    for (const auto& devId : memberList())
        what += '\n' + devId;
    m_sentName = name;
    // This named object lives to the end of the method, so the create call below is made while it
    // is in force. As a temporary it would be gone before that call.
    JVRequestIdScope sameAdd(m_addGroup.requestIdFor(what));
    if (standard)
        JarvoSmartGroup::createDpCodeGroupWithName(name, homeId, kStandardCategoryCode, memberList(), success, failure);
    else
        JarvoSmartGroup::createGroupWithName(name, m_productId, homeId, memberList(), success, failure);
}
