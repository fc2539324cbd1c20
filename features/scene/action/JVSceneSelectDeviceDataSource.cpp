#include "features/scene/action/JVSceneSelectDeviceDataSource.h"

#include <algorithm>

#include "features/scene/action/JVSceneDevicePanelManager.h"
#include "features/scene/action/JVSmartSceneUtil.h"
#include "modulekit/JVUsageEvent.h"
#include "uikit/core/JXProgressUtils.h"
#include "uikit/core/alert/JVAlertView.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

namespace {

// A device or group chosen for its functions.
constexpr const char* kEventDeviceChosen = "43zQ6Z5ko64Ba47eCFsrf";

bool listed(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

void JVSceneSelectDeviceDataSource::updateDeviceComplete(std::function<void()> done,
    std::function<void(const NSError&)> failure)
{
    std::weak_ptr<int> alive = m_alive;
    if (m_deviceType == 2) {
        JarvoSmartSceneManager::sharedInstance()->getConditionDeviceListWithHomeId(m_homeId,
            [this, alive, done](const JarvoSmartSceneManager::Devices& devices) {
                if (alive.expired())
                    return;
                buildConditionDevicePages(devices);
                if (done)
                    done();
            },
            [failure](const NSError& error) {
                if (failure)
                    failure(error);
            });
        return;
    }
    if (m_deviceType == 3 || m_deviceType == 4) {
        auto built = [this, alive, done](const JarvoSmartSceneManager::Devices& devices) {
            if (alive.expired())
                return;
            buildConditionDevicePages(devices);
            if (done)
                done();
        };
        auto failed = [failure](const NSError& error) {
            if (failure)
                failure(error);
        };
        if (m_deviceType == 3)
            JarvoSmartSceneManager::sharedInstance()->getFaceDeviceListWithHomeId(m_homeId, built, failed);
        else
            JarvoSmartSceneManager::sharedInstance()->getLockDeviceListWithHomeId(m_homeId, built, failed);
        return;
    }
    JarvoSmartSceneManager::sharedInstance()->getActionGroupListAndDeviceListWithHomeId(m_homeId,
        [this, alive, done](const JarvoSmartSceneManager::ActionTargets& targets) {
            if (alive.expired())
                return;
            buildPages(targets);
            if (done)
                done();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVSceneSelectDeviceDataSource::buildPages(const JarvoSmartSceneManager::ActionTargets& targets)
{
    m_extends = targets.extendsDictionary;
    JVSceneDevicePanelManager::sharedInstance()->setUiidDict(m_extends);
    m_titles = { jv_localized("all_dev") };
    m_pages.clear();

    // All devices: groups (not shared ones) first, then devices.
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> own;
    for (const auto& group : targets.groupList)
        if (group && !group->isShare())
            own.push_back(group);
    auto groups = dataFilter(JVJXSceneDataMappingService::sceneDataMappingWithGroups(own, m_homeId, nullptr));
    auto devices = dataFilter(JVJXSceneDataMappingService::sceneDataMappingWithDevices(targets.deviceList, m_extends, m_homeId, nullptr));
    std::vector<JVSceneMappingRow> all = groups;
    all.insert(all.end(), devices.begin(), devices.end());
    m_pages.push_back(std::move(all));

    auto home = JarvoSmartHome::homeWithHomeId(m_homeId);
    for (const auto& room : home ? home->roomList() : std::vector<std::shared_ptr<JarvoSmartRoomModel>> {}) {
        if (!room)
            continue;
        // The room's share of what the list just answered.
        auto manager = JarvoSmartSceneManager::sharedInstance();
        auto roomDevices = manager->getActionDeviceListWithRoomId(room->roomId());
        auto roomGroups = manager->getActionGroupListWithRoomId(room->roomId());
        auto rows = JVJXSceneDataMappingService::sceneDataMappingWithDevices(roomDevices, m_extends, m_homeId, room);
        auto groupRows = JVJXSceneDataMappingService::sceneDataMappingWithGroups(roomGroups, m_homeId, room);
        rows.insert(rows.end(), groupRows.begin(), groupRows.end());
        m_pages.push_back(dataFilter(rows));
        m_titles.push_back(room->name());
    }
}

void JVSceneSelectDeviceDataSource::buildConditionDevicePages(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    m_extends = Value::dict();
    m_titles = { jv_localized("all_dev") };
    m_pages.clear();
    m_pages.push_back(JVJXSceneDataMappingService::sceneDataMappingWithDevices(devices, m_extends, m_homeId, nullptr));
    std::vector<std::string> ids;
    for (const auto& device : devices)
        if (device)
            ids.push_back(device->devId());
    auto home = JarvoSmartHome::homeWithHomeId(m_homeId);
    for (const auto& room : home ? home->roomList() : std::vector<std::shared_ptr<JarvoSmartRoomModel>> {}) {
        if (!room)
            continue;
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> roomDevices;
        if (m_deviceType == 2)
            roomDevices = JarvoSmartSceneManager::sharedInstance()->getConditionDeviceListWithRoomId(room->roomId());
        else if (auto object = m_deviceType != 3 ? JarvoSmartRoom::roomWithRoomId(room->roomId(), m_homeId) : nullptr)
            for (const auto& device : object->deviceList())
                if (device && listed(ids, device->devId()))
                    roomDevices.push_back(device);
        m_pages.push_back(JVJXSceneDataMappingService::sceneDataMappingWithDevices(roomDevices, m_extends, m_homeId, room));
        m_titles.push_back(room->name());
    }
}

std::vector<JVSceneMappingRow> JVSceneSelectDeviceDataSource::devicesAtRoomIndex(std::size_t index) const
{
    return index < m_pages.size() ? m_pages[index] : std::vector<JVSceneMappingRow> {};
}

std::vector<JVSceneMappingRow> JVSceneSelectDeviceDataSource::dataFilter(const std::vector<JVSceneMappingRow>& rows) const
{
    std::string parent = m_extra["parentId"].stringValue();
    if (m_deviceType != 1 || parent.empty())
        return rows;
    std::vector<JVSceneMappingRow> kept;
    for (const auto& row : rows)
        if (row && row->type == 0 && row->model && row->model->deviceType() == 5 && row->model->parentId() == parent)
            kept.push_back(row);
    return kept;
}

Value JVSceneSelectDeviceDataSource::usedExecutorProperty(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions,
    const std::string& entityId)
{
    Value merged = Value::dict();
    for (const auto& action : actions) {
        if (!action || (action->actionExecutor != "dpIssue" && action->actionExecutor != "deviceGroupDpIssue"))
            continue;
        if (action->entityId != entityId)
            continue;
        for (const auto& [key, value] : action->executorProperty.dictionaryValue())
            merged.set(key, value);
    }
    return merged;
}

JVSceneSelectDeviceDataSource::Jump JVSceneSelectDeviceDataSource::stepAtRoomIndex(std::size_t page, std::size_t row) const
{
    auto rows = devicesAtRoomIndex(page);
    if (row >= rows.size())
        return {};
    if (rows[row]->type == 1 && !rows[row]->model)
        return Jump { Jump::GroupEmpty };
    return stepOf(rows[row]);
}

JVSceneSelectDeviceDataSource::Jump JVSceneSelectDeviceDataSource::stepOf(const JVSceneMappingRow& row) const
{
    Jump step;
    if (!row)
        return step;
    step.devId = row->model ? row->model->devId() : std::string();
    step.groupId = row->groupId;
    if (m_deviceType == 3 || m_deviceType == 4) {
        step.kind = step.devId.empty() ? Jump::Nothing : m_deviceType == 3 ? Jump::Faces : Jump::LockMembers;
        return step;
    }
    if (m_deviceType == 2) {
        // No offline check: a condition waits for the device to report.
        step.kind = step.devId.empty() ? Jump::Nothing : Jump::ConditionPoints;
        return step;
    }
    if (m_deviceType == 0 && !row->uiid.empty()) {
        step.kind = Jump::Panel;
        step.uiid = row->uiid;
        return step;
    }
    // A sub-device the gateway cannot reach now cannot take a command.
    if (row->model && row->model->deviceType() == 5 && !row->model->isOnline() && row->groupId.empty()) {
        step.kind = Jump::Offline;
        return step;
    }
    auto session = JVSceneEditManager::sharedInstance()->currentSceneModel();
    std::string entity = row->groupId.empty() ? step.devId : row->groupId;
    step.executorProperty = session ? usedExecutorProperty(session->actions, entity) : Value::dict();
    step.allowMultiDP = m_deviceType != 1;
    step.kind = Jump::Functions;
    return step;
}

void JVSceneSelectDeviceDataSource::selectedDeviceAtRoomIndex(std::size_t page, const NSIndexPath& indexPath) const
{
    if (indexPath.row() < 0)
        return;
    open(stepAtRoomIndex(page, std::size_t(indexPath.row())));
}

void JVSceneSelectDeviceDataSource::jump(const JVSceneMappingRow& row) const { open(stepOf(row)); }

void JVSceneSelectDeviceDataSource::open(const Jump& step) const
{
    switch (step.kind) {
    case Jump::GroupEmpty:
        JXProgressUtils::showError(jv_localized("scene_group_none"));
        break;
    case Jump::Offline:
        JVAlertView::showSimpleAlertViewWithTitle(jv_localized("scene_zigbee_offline"), "", JVAlertViewStyle::Alert,
            jv_localized("cancel_tip"));
        break;
    case Jump::Panel:
        JVSmartSceneUtil::gotoSelectActionWithUiid(step.uiid, step.devId, Value::dict({ { "taskPosition", -1 } }));
        break;
    case Jump::Functions:
        JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(step.devId, false, step.groupId, step.executorProperty,
            step.allowMultiDP);
        jv_usageEvent(kEventDeviceChosen);
        break;
    case Jump::LockMembers:
        JVSmartSceneUtil::gotoSelectMemberInLockWithEntityId(step.devId, m_subIds);
        break;
    case Jump::Faces:
        JVSmartSceneUtil::gotoSelectFaceForHomeIndexSceneWithEntityId(step.devId);
        break;
    case Jump::ConditionPoints:
        // A device may hold several conditions on one point ("above 30 or below 10").
        JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(step.devId, true, "", Value::dict(), true);
        jv_usageEvent(kEventDeviceChosen);
        break;
    case Jump::Nothing:
        break;
    }
}
