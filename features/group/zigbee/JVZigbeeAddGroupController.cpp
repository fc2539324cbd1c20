#include "features/group/zigbee/JVZigbeeAddGroupController.h"

#include <algorithm>

#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/standard/JVAddGroupResultView.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "modulekit/theme/JVTheme.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/uikit/controls/UILabel.h"
#include "platform/uikit/graphics/UIFont.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVZigbeeAddGroupController);

namespace {

constexpr std::int64_t kLocalGroupAnswer = 203;

std::string queryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

std::shared_ptr<JarvoSmartDeviceModel> deviceModel(const std::string& devId)
{
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

bool contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

std::shared_ptr<JVZigbeeAddGroupController> JVZigbeeAddGroupController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JVZigbeeAddGroupController>();
    page->m_devId = queryText(query, "devId");
    page->m_groupId = queryText(query, "groupId");
    page->m_productId = queryText(query, "productId");
    page->m_groupName = queryText(query, "groupName");
    page->m_isCreateGroup = page->m_groupId.empty();
    if (!page->m_isCreateGroup)
        page->m_smartGroup = JarvoSmartGroup::groupWithGroupId(page->m_groupId);
    return page;
}

void JVZigbeeAddGroupController::viewDidLoad()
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
    auto header = std::make_shared<UIView>();
    header->setFrame(CGRect::make(0, 0, width, 30));
    header->setBackgroundColor(UIColor::clearColor());
    table->setTableHeaderView(header);

    m_tipsLabel = std::make_shared<UILabel>();
    m_tipsLabel->setText(jv_localized("group_control_tip"));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipsLabel->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setFrame(CGRect::make(0, top, width, 30));
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    view()->addSubview(m_tipsLabel);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("group_title_select_device")));
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("zigbee_group_confirm");
    m_confirmItem->setTargetAction(sharedFromThis<JVZigbeeAddGroupController>(), &JVZigbeeAddGroupController::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);

    // The gateways' answers: the run takes only its own gateway's.
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationMQTTMessage,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            auto message = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
            if (!self || !self->m_run || !message || message->message().protocol() != kLocalGroupAnswer)
                return;
            self->m_run->answer(message->message().devId(), message->message().message());
        });
    loadData();
}

std::optional<std::string> JVZigbeeAddGroupController::titleForEmptyView()
{
    return jv_localized("group_group_list_empty");
}

void JVZigbeeAddGroupController::loadData()
{
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    auto success = [weak](const std::vector<JarvoSmartGroupDevListModel>& list) {
        if (auto self = weak.lock())
            self->showEntries(list);
    };
    auto failure = [](const NSError& error) { JXProgressUtils::showError(error); };
    if (!m_isCreateGroup) {
        if (!m_smartGroup)
            return failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "group_not_exist"));
        m_smartGroup->getDevList(m_productId, success, failure);
        return;
    }
    auto device = deviceModel(m_devId);
    // Without the device's gateway nothing can be listed or created.
    if (!device || device->parentId().empty())
        return failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "The device's gateway is not known"));
    JarvoSmartGroup::getDevListWithProductId(m_productId, device->parentId(), device->homeId(), success, failure);
}

void JVZigbeeAddGroupController::showEntries(const std::vector<JarvoSmartGroupDevListModel>& list)
{
    m_online.clear();
    m_offline.clear();
    m_origin.clear();
    m_select.clear();
    for (auto entry : list) {
        auto device = deviceModel(entry.devId);
        bool online = device && device->isOnline();
        if (online) {
            if (entry.checked)
                m_origin.push_back(entry.devId);
            if (entry.devId == m_devId)
                entry.checked = true;
            if (entry.checked)
                m_select.push_back(entry.devId);
            m_online.push_back(entry);
        } else {
            m_offline.push_back(entry);
        }
    }
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), m_confirmItem.get(), list.empty());
}

long JVZigbeeAddGroupController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return long(section == 0 ? m_online.size() : m_offline.size());
}

std::shared_ptr<UITableViewCell> JVZigbeeAddGroupController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupDeviceCell::kIdentifier, path));
    const auto& list = path.section() == 0 ? m_online : m_offline;
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= list.size())
        return cell;
    cell->setTag(int(path.row()));
    cell->setAccessibilityIdentifier("device_list_" + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    // Offline rows are shown, not chosen.
    if (path.section() == 0)
        cell->setDelegate(std::static_pointer_cast<JVAddGroupDeviceCellDelegate>(sharedFromThis<JVZigbeeAddGroupController>()));
    else
        cell->setDelegate({});
    cell->setItem(list[std::size_t(path.row())]);
    return cell;
}

void JVZigbeeAddGroupController::didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked)
{
    if (m_saving || cell.tag() < 0 || std::size_t(cell.tag()) >= m_online.size()
        || cell.model().devId != m_online[std::size_t(cell.tag())].devId)
        return;
    auto& entry = m_online[std::size_t(cell.tag())];
    entry.checked = checked;
    std::erase(m_select, entry.devId);
    if (checked)
        m_select.push_back(entry.devId);
}

void JVZigbeeAddGroupController::confirmAction(JVNavigationBarItem&)
{
    if (m_saving)
        return;
    if (m_select.empty()) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    if (m_groupId.empty()) {
        askName();
        return;
    }
    runSave();
}

void JVZigbeeAddGroupController::askName()
{
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    jv_askGroupName(m_groupName, [weak](const std::string& name) {
        if (auto self = weak.lock())
            self->saveAction(name);
    });
}

void JVZigbeeAddGroupController::saveAction(const std::string& name)
{
    auto device = deviceModel(m_devId);
    if (m_saving || !device)
        return;
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    JarvoSmartGroup::createGroupWithName(name, device->homeId(), device->parentId(), device->productId(),
        [weak](const std::shared_ptr<JarvoSmartGroup>& group) {
            auto self = weak.lock();
            if (!self)
                return JXProgressUtils::hideHUDForView(nullptr, true);
            if (!group)
                return self->stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "group_not_exist"));
            self->m_groupId = group->groupId();
            self->m_smartGroup = group;
            self->m_saving = false;
            self->runSave();
        },
        [weak](const NSError& error) {
            if (auto self = weak.lock())
                self->stopWithError(error);
            else
                JXProgressUtils::hideHUDForView(nullptr, true);
        });
}

void JVZigbeeAddGroupController::runSave()
{
    auto record = m_smartGroup ? m_smartGroup->groupModel() : nullptr;
    if (!record)
        return stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "group_not_exist"));
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::vector<JVZigbeeGroupNode> removals, additions;
    for (const auto& id : m_origin)
        if (!contains(m_select, id))
            if (auto e = entry(id))
                removals.push_back({ e->devId, e->nodeId });
    for (const auto& id : m_select)
        if (!contains(m_origin, id))
            if (auto e = entry(id))
                additions.push_back({ e->devId, e->nodeId });
    std::weak_ptr<JarvoSmartGroup> group = m_smartGroup;
    m_run = std::make_shared<JVZigbeeGroupRun>(record->meshId(), record->localId(),
        [group](int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
            std::function<void(const NSError&)> failed) {
            auto target = group.lock();
            if (!target)
                return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "group_not_exist"));
            if (action == 1)
                target->removeZigbeeDeviceWithNodeList(nodeIds, sent, failed);
            else
                target->addZigbeeDeviceWithNodeList(nodeIds, sent, failed);
        });
    // A new group with nothing joined yet has nothing to upload without the gateway.
    m_run->setStopWhenAddingCannotBeSent(m_isCreateGroup && m_origin.empty());
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    bool unchanged = removals.empty() && additions.empty();
    m_run->start(removals, additions, [weak, unchanged](const JVZigbeeGroupRun::Outcome& outcome) {
        auto self = weak.lock();
        if (!self)
            return JXProgressUtils::hideHUDForView(nullptr, true);
        if (unchanged) {
            self->m_saving = false;
            JXProgressUtils::hideHUDForView(nullptr, true);
            return self->close();
        }
        self->runFinished(outcome);
    });
}

void JVZigbeeAddGroupController::runFinished(const JVZigbeeGroupRun::Outcome& outcome)
{
    if (outcome.stopped)
        return stopWithError(*outcome.stopped);
    upload(outcome);
}

void JVZigbeeAddGroupController::upload(const JVZigbeeGroupRun::Outcome& outcome)
{
    std::vector<std::string> members;
    for (const auto& id : m_select) {
        bool failed = std::any_of(outcome.addFailures.begin(), outcome.addFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.devId == id; });
        if (!failed)
            members.push_back(id);
    }
    // Removals that failed stay members in the gateway, so in the cloud too.
    for (const auto& node : outcome.removeFailures)
        if (!contains(members, node.devId))
            members.push_back(node.devId);
    auto addFailures = entriesOf(outcome.addFailures);
    auto deleteFailures = entriesOf(outcome.removeFailures);
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    if (!m_resultView)
        m_resultView = std::make_shared<JVAddGroupResultView>();
    if (members.empty()) {
        m_saving = false;
        JXProgressUtils::hideHUDForView(nullptr, true);
        m_resultView->showWithTitle(jv_localized("group_save_fail"), addFailures, deleteFailures, nullptr);
        return;
    }
    m_smartGroup->updateGroupRelations(members,
        [weak, members, addFailures, deleteFailures] {
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            // What the cloud now holds is where the next save starts.
            self->m_origin = members;
            if (addFailures.empty() && deleteFailures.empty())
                return self->close();
            self->m_resultView->showWithTitle(jv_localized("group_save_fail"), addFailures, deleteFailures, [weak] {
                if (auto page = weak.lock())
                    page->close();
            });
        },
        [weak, addFailures, deleteFailures](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            bool created = self->m_isCreateGroup;
            self->m_resultView->showWithTitle(error.localizedDescription(), addFailures, deleteFailures, [weak, created] {
                if (auto page = weak.lock(); page && created)
                    page->close();
            });
        });
}

void JVZigbeeAddGroupController::close()
{
    bool created = m_isCreateGroup;
    std::string groupId = m_groupId;
    auto top = JV_TopViewController();
    if (!top)
        return;
    top->dismissViewControllerAnimated(true, [created, groupId] {
        if (created)
            jv_announceNewGroup(groupId);
    });
}

void JVZigbeeAddGroupController::stopWithError(const NSError& error)
{
    m_saving = false;
    JXProgressUtils::hideHUDForView(nullptr, true);
    JXProgressUtils::showError(error);
}

const JarvoSmartGroupDevListModel* JVZigbeeAddGroupController::entry(const std::string& devId) const
{
    for (const auto& list : { &m_online, &m_offline })
        for (const auto& e : *list)
            if (e.devId == devId)
                return &e;
    return nullptr;
}

std::vector<JarvoSmartGroupDevListModel> JVZigbeeAddGroupController::entriesOf(
    const std::vector<JVZigbeeGroupNode>& nodes) const
{
    std::vector<JarvoSmartGroupDevListModel> out;
    for (const auto& node : nodes)
        if (auto e = entry(node.devId))
            out.push_back(*e);
    return out;
}
