/*
 * Carries a choice of devices to the gateway and then to the cloud along a fixed chain:
 * confirmAction, for a new group askName and saveAction, then runSave, runFinished and upload.
 * Several links start from an asynchronous answer, so m_saving keeps a second save out while one
 * is awaited, and an ending that leaves the page open has to clear it and hide the progress HUD.
 * showEntries fills m_origin and m_select, whose difference is what the gateway is asked to
 * change. An empty m_groupId means the group has still to be created.
 */
#include "features/group/zigbee/JVZigbeeAddGroupController.h"

#include <algorithm>

#include "features/group/standard/JVAddGroupDeviceViewController.h"
#include "features/group/standard/JVAddGroupResultView.h"
#include "features/group/standard/JVGroupPageParts.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "foundation/sdk/NSErrorJVSDK.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JVRequestIdScope.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "uikit/core/JVUIKitFunctions.h"
#include "uikit/core/JXProgressUtils.h"

JV_REGISTER_CLASS(JVZigbeeAddGroupController);

// The mode is decided here once, by whether the query names a group. m_isCreateGroup keeps its
// value after saveAction has filled m_groupId, so a page that made its group still announces it on
// closing.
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
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    // Comes before loadData, whose answer reloads the table: the cell class, tips label and
    // Confirm item are made here. The block is weak because the page owns the item that holds it.
    setUpPage("group_control_tip", "group_title_select_device", "zigbee_group_confirm", "device_list", [weak] {
        if (auto self = weak.lock())
            self->confirmAction();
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
    // Both requests below share these two blocks. An answer that arrives after the page has gone
    // is dropped.
    auto success = [weak](const std::vector<JarvoSmartGroupDevListModel>& list) {
        if (auto self = weak.lock())
            self->showEntries(list);
    };
    auto failure = [](const NSError& error) { JXProgressUtils::showError(error); };
    if (!m_isCreateGroup) {
        if (!m_smartGroup)
            return failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jv_localized("group_not_exist")));
        m_smartGroup->getDevList(m_productId, success, failure);
        return;
    }
    auto device = cachedDevice(m_devId);
    // Without the device's gateway nothing can be listed or created.
    if (!device || device->parentId().empty())
        return failure(jvsdk_errorWithErrorCode(JVSDKErrorCommon, "The device's gateway is not known"));
    // The gateway is the parent of the device the page was opened for; its id and home select the
    // candidates.
    JarvoSmartGroup::getDevListWithProductId(m_productId, device->parentId(), device->homeId(), success, failure);
}

// Rebuilds the four lists from scratch, so choices made before a reload are lost. A device missing
// from the home cache counts as offline. Offline entries enter neither m_origin nor m_select, so a
// run neither adds nor removes them.
void JVZigbeeAddGroupController::showEntries(const std::vector<JarvoSmartGroupDevListModel>& list)
{
    m_online.clear();
    m_offline.clear();
    m_origin.clear();
    m_select.clear();
    for (auto entry : list) {
        auto device = cachedDevice(entry.devId);
        bool online = device && device->isOnline();
        if (online) {
            // m_origin is filled before the page's own device is ticked, so that device counts as
            // an addition when it was no member. With m_devId "a" unchecked and "b" checked,
            // m_origin becomes [b] and m_select [a, b], and the save adds only a.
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
    // Emptiness is judged on the whole list: with offline devices alone the table still shows.
    jv_showGroupCandidates(*view(), *tableView(), m_tipsLabel.get(), m_confirmItem.get(), list.empty());
}

void JVZigbeeAddGroupController::confirmAction()
{
    if (m_saving)
        return;
    if (m_select.empty()) {
        JXProgressUtils::showError(jv_localized("group_add_no_devices_selected"));
        return;
    }
    // Once a group has been created m_groupId is set, so a retry after a failed run goes straight
    // to runSave and does not create a second group.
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

// The guard is repeated here because time passes between confirmAction and the answer of the name
// alert.
void JVZigbeeAddGroupController::saveAction(const std::string& name)
{
    if (m_saving)
        return;
    auto device = cachedDevice(m_devId);
    // The gateway left the home while the page was open: say so rather than nothing.
    if (!device)
        return stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jv_localized("device_has_unbinded")));
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    // The key joins the four values the create call is given, so a retry with the same ones builds
    // the same text, while another name makes a different key. The scope is a named local so that
    // it lives across the call below.
    JVRequestIdScope sameAdd(m_addGroup.requestIdFor(
        std::to_string(device->homeId()) + '\n' + device->parentId() + '\n' + device->productId() + '\n' + name));
    JarvoSmartGroup::createGroupWithName(name, device->homeId(), device->parentId(), device->productId(),
        [weak](const std::shared_ptr<JarvoSmartGroup>& group) {
            auto self = weak.lock();
            // The HUD was shown over no particular view and would outlive the page, so it is
            // hidden even when the page is gone.
            if (!self)
                return JXProgressUtils::hideHUDForView(nullptr, true);
            self->m_addGroup.answered();
            if (!group)
                return self->stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jv_localized("group_not_exist")));
            // Id and group are stored before the run starts: runSave reads m_smartGroup, and close
            // passes m_groupId on.
            self->m_groupId = group->groupId();
            self->m_smartGroup = group;
            self->m_saving = false;
            self->runSave();
        },
        [weak, name](const NSError& error) {
            auto self = weak.lock();
            if (!self)
                return JXProgressUtils::hideHUDForView(nullptr, true);
            // No answer came: the group may still be made, so Save sends the
            // same add again (the name asked with what was typed), answered once.
            if (!self->m_addGroup.lostAnswer(error))
                return self->stopWithError(error);
            self->m_groupName = name;
            self->stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorNetwork, jv_localized("jv_outcome_not_known_save_again")));
        });
}

// Sends the difference between m_origin and m_select to the gateway. The page keeps the run in
// m_run because the message observer made in setUpPage passes the gateway's answers to it there;
// each save replaces the previous run.
void JVZigbeeAddGroupController::runSave()
{
    auto record = m_smartGroup ? m_smartGroup->groupModel() : nullptr;
    if (!record)
        return stopWithError(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jv_localized("group_not_exist")));
    m_saving = true;
    JXProgressUtils::showMessag("", nullptr);
    std::vector<JVZigbeeGroupNode> removals, additions;
    changesOfChoice(removals, additions);
    std::weak_ptr<JarvoSmartGroup> group = m_smartGroup;
    m_run = std::make_shared<JVZigbeeGroupRun>(record->meshId(), record->localId(),
        [group](int action, const std::vector<std::string>& nodeIds, std::function<void()> sent,
            std::function<void(const NSError&)> failed) {
            // The run's sender holds the group weakly. If the group is gone the request is
            // reported as failed, so the run is not left waiting for an answer.
            auto target = group.lock();
            if (!target)
                return failed(jvsdk_errorWithErrorCode(JVSDKErrorCommon, jv_localized("group_not_exist")));
            // Action 1 removes nodes, any other value adds them.
            if (action == 1)
                target->removeZigbeeDeviceWithNodeList(nodeIds, sent, failed);
            else
                target->addZigbeeDeviceWithNodeList(nodeIds, sent, failed);
        });
    // A new group with nothing joined yet has nothing to upload without the gateway.
    m_run->setStopWhenAddingCannotBeSent(m_isCreateGroup && m_origin.empty());
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    // Taken before the start, from the lists as sent. With m_origin [a, b] and m_select [b, a]
    // both differences are empty, since order does not count, and the page closes without an
    // upload.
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
    // A stopped run carries its error and uploads nothing, so m_origin stays as it was and the
    // next save works out its changes from the same start.
    if (outcome.stopped)
        return stopWithError(*outcome.stopped);
    upload(outcome);
}

void JVZigbeeAddGroupController::upload(const JVZigbeeGroupRun::Outcome& outcome)
{
    // The upload holds the complete membership, not the changes, and includes devices the gateway
    // failed to remove. The failures are turned into entry copies now, so the blocks below do not
    // depend on the page's lists.
    auto members = membersAfter(outcome);
    auto addFailures = entriesOf(outcome.addFailures);
    auto deleteFailures = entriesOf(outcome.removeFailures);
    // Nothing is uploaded when no member is left, for instance when a new group's only addition
    // failed.
    if (members.empty())
        return showNothingSaved(addFailures, deleteFailures);
    std::weak_ptr<JVZigbeeAddGroupController> weak = sharedFromThis<JVZigbeeAddGroupController>();
    m_smartGroup->updateGroupRelations(members,
        [weak, members, addFailures, deleteFailures] {
            if (auto self = weak.lock())
                self->uploadSaved(members, addFailures, deleteFailures);
            else
                JXProgressUtils::hideHUDForView(nullptr, true);
        },
        [weak, addFailures, deleteFailures](const NSError& error) {
            // A new group's page closes, the group being made; an edit stays for another try.
            if (auto self = weak.lock())
                self->uploadRefused(error, addFailures, deleteFailures, self->m_isCreateGroup);
            else
                JXProgressUtils::hideHUDForView(nullptr, true);
        });
}

void JVZigbeeAddGroupController::close()
{
    // Copied to locals because the completion block runs after the dismissal, when the page may no
    // longer exist. The announcement waits for that moment since it pops the stack beneath the
    // page.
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
