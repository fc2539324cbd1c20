#include "features/group/zigbee/JVZigbeePairController.h"

#include <algorithm>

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
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVZigbeePairController);

namespace {

constexpr std::int64_t kPairOrder = 202;
constexpr std::int64_t kPairAnswer = 203;

std::string pairQueryText(const Value& query, const char* key)
{
    if (!query.isDictionary() || !query.contains(key))
        return {};
    return jv_string(query[key]).value_or("");
}

std::shared_ptr<JarvoSmartDeviceModel> pairDeviceModel(const std::string& devId)
{
    return devId.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(devId);
}

bool pairContains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

std::shared_ptr<JVZigbeePairController> JVZigbeePairController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JVZigbeePairController>();
    page->m_devId = pairQueryText(query, "devId");
    page->m_localId = pairQueryText(query, "localId");
    page->m_categoryCode = pairQueryText(query, "categoryCode");
    page->m_request = std::make_shared<JarvoSmartRequest>();
    return page;
}

void JVZigbeePairController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    auto theme = JVTheme::theme();
    if (theme && theme->app_bg_color())
        view()->setBackgroundColor(theme->app_bg_color());
    const double top = JV_NaviBarHeight(), width = JV_ScreenWidth();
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
    m_tipsLabel->setText(jv_localized("jv_zigbee_pair_top_tip"));
    m_tipsLabel->setFont(UIFont::systemFontOfSize(13));
    m_tipsLabel->setTextColor(theme && theme->list_primary_color() ? theme->list_primary_color() : UIColor::blackColor());
    m_tipsLabel->setTextAlignment(NSTextAlignment::Center);
    m_tipsLabel->setFrame(CGRect::make(0, top, width, 30));
    m_tipsLabel->setBackgroundColor(UIColor::colorWithHex(0xD0E1FD)->colorWithAlphaComponent(0.9));
    view()->addSubview(m_tipsLabel);

    setJv_naviBarCenterItem(*this, JVNavigationBarItem::centerItem(jv_localized("jv_zigbee_pair_title")));
    m_confirmItem = JVNavigationBarItem::itemWithTitle(jv_localized("Confirm"));
    m_confirmItem->setAccessibilityIdentifier("zigbee_pair_confirm");
    m_confirmItem->setTargetAction(sharedFromThis<JVZigbeePairController>(), &JVZigbeePairController::confirmAction);
    setJv_naviBarRightItem(*this, m_confirmItem);

    // The gateway's answers: the run takes only its own gateway's, for its
    // local group and running step.
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, kNotificationMQTTMessage,
        [weak](const NSNotification& n) {
            auto self = weak.lock();
            auto message = std::dynamic_pointer_cast<JVMQTTMessageObject>(n.object);
            if (!self || !self->m_run || !message || message->message().protocol() != kPairAnswer)
                return;
            self->m_run->answer(message->message().devId(), message->message().message());
        });
    loadData();
}

std::optional<std::string> JVZigbeePairController::titleForEmptyView() { return jv_localized("jv_zigbee_pair_empty_tip"); }

void JVZigbeePairController::loadData()
{
    auto device = pairDeviceModel(m_devId);
    // Both calls and the gateway's orders need the device's gateway and home.
    if (!device || device->parentId().empty() || m_localId.empty()) {
        JXProgressUtils::showError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "The device's gateway is not known"));
        return;
    }
    m_gatewayId = device->parentId();
    m_homeId = device->homeId();
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    m_request->requestWithApiName("jarvo.m.device.group.dev.list",
        Value::dict({ { "devId", m_devId }, { "meshId", m_gatewayId }, { "categoryCode", m_categoryCode } }),
        Value::dict({ { "gid", m_homeId } }), "1.0",
        [weak](const Value& list) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->showEntries(JarvoSmartGroupDevListModel::arrayFromJSON(list));
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

void JVZigbeePairController::showEntries(const std::vector<JarvoSmartGroupDevListModel>& list)
{
    m_online.clear();
    m_offline.clear();
    m_origin.clear();
    m_select.clear();
    m_hasCurrent = false;
    for (const auto& entry : list) {
        if (entry.devId == m_devId) {
            // The device itself: always chosen, never a row.
            m_current = entry;
            m_hasCurrent = true;
            if (entry.checked)
                m_origin.push_back(entry.devId);
            m_select.push_back(entry.devId);
            continue;
        }
        auto device = pairDeviceModel(entry.devId);
        if (device && device->isOnline()) {
            if (entry.checked) {
                m_origin.push_back(entry.devId);
                m_select.push_back(entry.devId);
            }
            m_online.push_back(entry);
        } else {
            // An offline partner is shown, not chosen, and never sent a removal.
            m_offline.push_back(entry);
        }
    }
    bool partners = m_hasCurrent ? list.size() > 1 : !list.empty();
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), m_confirmItem.get(), !partners);
}

long JVZigbeePairController::tableView_numberOfRowsInSection(UITableView&, long section)
{
    return long(section == 0 ? m_online.size() : m_offline.size());
}

std::shared_ptr<UITableViewCell> JVZigbeePairController::tableView_cellForRowAtIndexPath(UITableView& table,
    const NSIndexPath& path)
{
    auto cell = std::dynamic_pointer_cast<JVAddGroupDeviceCell>(
        table.dequeueReusableCellWithIdentifier_forIndexPath(JVAddGroupDeviceCell::kIdentifier, path));
    const auto& list = path.section() == 0 ? m_online : m_offline;
    if (!cell || path.row() < 0 || std::size_t(path.row()) >= list.size())
        return cell;
    cell->setTag(int(path.row()));
    cell->setAccessibilityIdentifier("zigbee_pair_" + std::to_string(path.section()) + "_" + std::to_string(path.row()));
    if (path.section() == 0)
        cell->setDelegate(std::static_pointer_cast<JVAddGroupDeviceCellDelegate>(sharedFromThis<JVZigbeePairController>()));
    else
        cell->setDelegate({});
    cell->setItem(list[std::size_t(path.row())]);
    return cell;
}

void JVZigbeePairController::didSelectCell_checked(JVAddGroupDeviceCell& cell, bool checked)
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

void JVZigbeePairController::confirmAction(JVNavigationBarItem&)
{
    if (m_saving || m_gatewayId.empty())
        return;
    const bool onlyItself = m_hasCurrent && m_select.size() == 1 && m_select.front() == m_current.devId;
    const bool hadNoPartner = m_origin.empty() || (m_origin.size() == 1 && m_hasCurrent && m_origin.front() == m_current.devId);
    if (onlyItself && hadNoPartner) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    std::vector<JVZigbeeGroupNode> additions;
    m_removals.clear();
    for (const auto& id : m_origin)
        if (!pairContains(m_select, id))
            if (auto e = entry(id))
                m_removals.push_back({ e->devId, e->nodeId });
    for (const auto& id : m_select)
        if (!pairContains(m_origin, id))
            if (auto e = entry(id))
                additions.push_back({ e->devId, e->nodeId });
    if (m_removals.empty() && additions.empty())
        return close();
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    const std::string devId = m_devId, localId = m_localId;
    m_run = std::make_shared<JVZigbeeGroupRun>(m_gatewayId, m_localId,
        [devId, localId](int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
            std::function<void(const NSError&)> failed) {
            auto device = JarvoSmartDevice::deviceWithDeviceId(devId);
            if (!device)
                return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "The device is not known"));
            Value cids = Value::array();
            for (const auto& node : nodeIds)
                cids.append(node);
            // A sub-device's message goes to its gateway.
            device->publishCustomMessageWithData(Value::dict({ { "action", action }, { "gid", localId }, { "cids", cids } }),
                kPairOrder, sent, failed);
        });
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    m_run->start(m_removals, additions, [weak](const JVZigbeeGroupRun::Outcome& outcome) {
        if (auto self = weak.lock())
            self->runFinished(outcome);
        else
            JXProgressUtils::hideHUDForView(nullptr, true);
    });
}

void JVZigbeePairController::runFinished(const JVZigbeeGroupRun::Outcome& outcome)
{
    if (outcome.stopped)
        return stopWithError(*outcome.stopped);
    const bool itselfFailed = m_hasCurrent
        && std::any_of(outcome.addFailures.begin(), outcome.addFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.nodeId == m_current.nodeId; });
    if (!itselfFailed)
        return upload(outcome);
    // Without the device itself the group is not saved; name the partners
    // the gateway already took out, which the cloud still lists.
    std::string removed;
    for (const auto& node : m_removals) {
        bool stayed = std::any_of(outcome.removeFailures.begin(), outcome.removeFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.devId == node.devId; });
        if (auto e = entry(node.devId); e && !stayed)
            removed += (removed.empty() ? "" : ", ") + e->name;
    }
    std::string message = jv_localized("group_save_fail");
    if (!removed.empty())
        message += "\n" + jv_localized("jv_zigbee_pair_removed") + " " + removed;
    stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, message));
}

void JVZigbeePairController::upload(const JVZigbeeGroupRun::Outcome& outcome)
{
    std::vector<std::string> members;
    for (const auto& id : m_select) {
        bool failed = std::any_of(outcome.addFailures.begin(), outcome.addFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.devId == id; });
        if (!failed)
            members.push_back(id);
    }
    // Partners the gateway kept stay partners in the cloud too.
    for (const auto& node : outcome.removeFailures)
        if (!pairContains(members, node.devId))
            members.push_back(node.devId);
    auto addFailures = entriesOf(outcome.addFailures);
    auto deleteFailures = entriesOf(outcome.removeFailures);
    if (!m_resultView)
        m_resultView = std::make_shared<JVAddGroupResultView>();
    if (members.empty()) {
        m_saving = false;
        JXProgressUtils::hideHUDForView(nullptr, true);
        m_resultView->showWithTitle(jv_localized("group_save_fail"), addFailures, deleteFailures, nullptr);
        return;
    }
    Value ids = Value::array();
    for (const auto& id : members)
        ids.append(id);
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    m_request->requestWithApiName("jarvo.m.device.group.relations.save",
        Value::dict({ { "devIds", ids }, { "devId", m_devId }, { "categoryCode", m_categoryCode } }),
        Value::dict({ { "gid", m_homeId } }), "1.0",
        [weak, members, addFailures, deleteFailures](const Value&) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            auto self = weak.lock();
            if (!self)
                return;
            self->m_saving = false;
            self->m_origin = members;
            NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification);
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
            // The gateway holds the change, the cloud does not: the page stays for another try.
            self->m_saving = false;
            self->m_resultView->showWithTitle(error.localizedDescription(), addFailures, deleteFailures, nullptr);
        });
}

void JVZigbeePairController::stopWithError(const NSError& error)
{
    m_saving = false;
    JXProgressUtils::hideHUDForView(nullptr, true);
    JXProgressUtils::showError(error);
}

void JVZigbeePairController::close()
{
    if (auto top = JV_TopViewController())
        top->dismissViewControllerAnimated(true);
}

const JarvoSmartGroupDevListModel* JVZigbeePairController::entry(const std::string& devId) const
{
    if (m_hasCurrent && m_current.devId == devId)
        return &m_current;
    for (const auto& list : { &m_online, &m_offline })
        for (const auto& e : *list)
            if (e.devId == devId)
                return &e;
    return nullptr;
}

std::vector<JarvoSmartGroupDevListModel> JVZigbeePairController::entriesOf(const std::vector<JVZigbeeGroupNode>& nodes) const
{
    std::vector<JarvoSmartGroupDevListModel> out;
    for (const auto& node : nodes)
        if (auto e = entry(node.devId))
            out.push_back(*e);
    return out;
}
