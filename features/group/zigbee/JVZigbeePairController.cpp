/*
 * Loads the sub-devices that can share the group, turns the user's choice into removals and
 * additions, and carries them out in the gateway before the cloud hears of them. loadData() feeds
 * showEntries(), which fills the lists; confirmAction() starts a run whose outcome reaches
 * runFinished(), and that either stops with an error or goes on to upload(). The base page works
 * out the changes from m_origin and m_select. The device itself is kept apart in m_current, as it
 * has no row.
 */
#include "features/group/zigbee/JVZigbeePairController.h"

#include <algorithm>

#include "features/group/standard/JVAddGroupResultView.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVZigbeePairController);

namespace {

constexpr std::int64_t kPairOrder = 202;

} // namespace

std::shared_ptr<JVZigbeePairController> JVZigbeePairController::initWithQuery(const Value& query)
{
    auto page = std::make_shared<JVZigbeePairController>();
    page->m_devId = queryText(query, "devId");
    page->m_localId = queryText(query, "localId");
    page->m_categoryCode = queryText(query, "categoryCode");
    page->m_request = std::make_shared<JarvoSmartRequest>();
    return page;
}

void JVZigbeePairController::viewDidLoad()
{
    JXBaseTableViewController::viewDidLoad();
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    setUpPage("jv_zigbee_pair_top_tip", "jv_zigbee_pair_title", "zigbee_pair_confirm", "zigbee_pair", [weak] {
        if (auto self = weak.lock())
            self->confirmAction();
    });
    // Comes after setUpPage(), since showEntries() hands on the tip label and the confirm item.
    loadData();
}

std::optional<std::string> JVZigbeePairController::titleForEmptyView() { return jv_localized("jv_zigbee_pair_empty_tip"); }

void JVZigbeePairController::loadData()
{
    auto device = cachedDevice(m_devId);
    // Both calls and the gateway's orders need the device's gateway and home.
    if (!device || device->parentId().empty() || m_localId.empty()) {
        // On a first load m_gatewayId is still empty here, and that makes confirmAction() return
        // at once.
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
            // Hidden before the page is checked, so the progress display goes away even when the
            // page is already gone.
            JXProgressUtils::hideHUDForView(nullptr, true);
            if (auto self = weak.lock())
                self->showEntries(JarvoSmartGroupDevListModel::arrayFromJSON(list));
        },
        [](const NSError& error) {
            JXProgressUtils::hideHUDForView(nullptr, true);
            JXProgressUtils::showError(error);
        });
}

// Starts from empty lists, so a repeated load neither doubles rows nor keeps an earlier choice.
// m_origin takes what the cloud has as checked, m_select what is chosen now.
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
            // Recorded as loaded only when checked, yet chosen in either case. If the device A is
            // unchecked and partner B checked, m_origin is {B} and m_select {A, B}, so the next
            // save adds A.
            if (entry.checked)
                m_origin.push_back(entry.devId);
            m_select.push_back(entry.devId);
            continue;
        }
        auto device = cachedDevice(entry.devId);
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
    // The list may contain the device itself, which is no partner: one entry that is the device
    // counts as empty, one entry that is another device does not.
    bool partners = m_hasCurrent ? list.size() > 1 : !list.empty();
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), m_confirmItem.get(), !partners);
}

void JVZigbeePairController::confirmAction()
{
    if (m_saving || m_gatewayId.empty())
        return;
    // Refused only when there was no partner before and none is chosen now. With A as the device,
    // m_origin {A} and m_select {A} shows the error, while m_origin {A, B} and m_select {A} goes
    // on and removes B.
    const bool onlyItself = m_hasCurrent && m_select.size() == 1 && m_select.front() == m_current.devId;
    const bool hadNoPartner = m_origin.empty() || (m_origin.size() == 1 && m_hasCurrent && m_origin.front() == m_current.devId);
    if (onlyItself && hadNoPartner) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    std::vector<JVZigbeeGroupNode> additions;
    // The removals go into a member because runFinished() needs them again to name the partners
    // taken out.
    changesOfChoice(m_removals, additions);
    // An unchanged choice closes the page with no order sent and nothing uploaded.
    if (m_removals.empty() && additions.empty())
        return close();
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    // The publish block gets copies of the ids instead of the page, because the page owns the run
    // and the run keeps the block.
    const std::string devId = m_devId, localId = m_localId;
    m_run = std::make_shared<JVZigbeeGroupRun>(m_gatewayId, m_localId,
        [devId, localId](int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
            std::function<void(const NSError&)> failed) {
            // Looked up anew for each order. An unknown device is reported through `failed`, so it
            // ends the run during removals and marks every node as failed during additions.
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
    // Here this means a removal order that could not be sent, as the run is not told to stop for
    // additions.
    if (outcome.stopped)
        return stopWithError(*outcome.stopped);
    // True only when the device was among this save's additions; one that was already in the group
    // is not added again and cannot fail here.
    const bool itselfFailed = m_hasCurrent
        && std::any_of(outcome.addFailures.begin(), outcome.addFailures.end(),
            [&](const JVZigbeeGroupNode& n) { return n.nodeId == m_current.nodeId; });
    if (!itselfFailed)
        return upload(outcome);
    // Without the device itself the group is not saved; name the partners
    // the gateway already took out, which the cloud still lists.
    std::string removed;
    // Removals B and C with C in removeFailures name only B, since C is still in the gateway's
    // group.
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
    // With A, B and C chosen, C failing to be added and D failing to be removed, the members are
    // A, B and D.
    auto members = membersAfter(outcome);
    auto addFailures = entriesOf(outcome.addFailures);
    auto deleteFailures = entriesOf(outcome.removeFailures);
    if (members.empty())
        return showNothingSaved(addFailures, deleteFailures);
    Value ids = Value::array();
    for (const auto& id : members)
        ids.append(id);
    std::weak_ptr<JVZigbeePairController> weak = sharedFromThis<JVZigbeePairController>();
    // The success block carries the very member list that was sent, so what becomes the start of
    // the next save is what the cloud was given, whatever the choice is by then.
    m_request->requestWithApiName("jarvo.m.device.group.relations.save",
        Value::dict({ { "devIds", ids }, { "devId", m_devId }, { "categoryCode", m_categoryCode } }),
        Value::dict({ { "gid", m_homeId } }), "1.0",
        [weak, members, addFailures, deleteFailures](const Value&) {
            if (auto self = weak.lock())
                self->uploadSaved(members, addFailures, deleteFailures);
            else
                JXProgressUtils::hideHUDForView(nullptr, true);
        },
        [weak, addFailures, deleteFailures](const NSError& error) {
            // The gateway holds the change, the cloud does not: the page stays for another try.
            if (auto self = weak.lock())
                self->uploadRefused(error, addFailures, deleteFailures, false);
            else
                JXProgressUtils::hideHUDForView(nullptr, true);
        });
}

void JVZigbeePairController::didSave() { NSNotificationCenter::defaultCenter().post(kZigbeePairSuccessNotification); }

const JarvoSmartGroupDevListModel* JVZigbeePairController::entry(const std::string& devId) const
{
    // The flag is tested first because showEntries() resets only the flag; m_current may still
    // hold the record of an earlier load. The pointer refers to the member itself, so a later load
    // changes what it points to.
    if (m_hasCurrent && m_current.devId == devId)
        return &m_current;
    return JVZigbeeGroupPage::entry(devId);
}
