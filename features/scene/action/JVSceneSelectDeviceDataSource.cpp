/*
 * Loads the devices and groups of a home, sorts them into pages and turns a tap on a row into the
 * next screen. updateDeviceComplete asks for the list that fits m_deviceType; its answer fills
 * m_deviceData and m_groupData by room key, and combineDeviceAndGroup merges them into pages,
 * titles and the copy that taps read. A tap goes from page index to room key to row, then stepOf
 * decides and open acts. The home id, kind and extra info must be set before loading, because both
 * the requests and the row filter use them.
 */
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
    // The answer may come after this object is gone. The token dies with it, so the success
    // callbacks check it before touching `this`, and in that case `done` is not called either.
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
                // Captures only the caller's function and not `this`, so it needs no token and
                // still reports after the source is gone. The pages are left as they were.
                if (failure)
                    failure(error);
            });
        return;
    }
    if (m_deviceType == 3 || m_deviceType == 4) {
        // Faces and locks differ only in the request, so they share both callbacks.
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

// Gives an empty list when the home is not found, which leaves the all-devices page alone. Null
// rooms are dropped here, so callers use the entries unchecked.
std::vector<std::shared_ptr<JarvoSmartRoomModel>> JVSceneSelectDeviceDataSource::rooms() const
{
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> kept;
    if (auto home = JarvoSmartHome::homeWithHomeId(m_homeId))
        for (const auto& room : home->roomList())
            if (room)
                kept.push_back(room);
    return kept;
}

void JVSceneSelectDeviceDataSource::buildPages(const JarvoSmartSceneManager::ActionTargets& targets)
{
    // Must be set before loadDevices, which hands it to the mapping of devices to rows.
    m_extends = targets.extendsDictionary;
    JVSceneDevicePanelManager::sharedInstance()->setUiidDict(m_extends);
    m_deviceData.clear();
    loadDevices(targets.deviceList);
    loadGroups(targets.groupList);
    combineDeviceAndGroup();
}

void JVSceneSelectDeviceDataSource::buildConditionDevicePages(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    m_extends = Value::dict();
    m_deviceData.clear();
    // These kinds have no groups, so rows left from an earlier load must go, or
    // combineDeviceAndGroup would merge them in again.
    m_groupData.clear();
    loadDevices(devices);
    combineDeviceAndGroup();
}

void JVSceneSelectDeviceDataSource::loadDevices(const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& devices)
{
    // The first page is built from the loaded list with no room, while the pages below pass their
    // room to the mapping.
    m_deviceData[kAllDevicesKey] = dataFilter(JVJXSceneDataMappingService::sceneDataMappingWithDevices(devices, m_extends, m_homeId, nullptr));
    auto manager = JarvoSmartSceneManager::sharedInstance();
    for (const auto& room : rooms()) {
        // Stays empty for kind 3, yet the room still gets its entry below, so its page exists
        // without rows.
        std::vector<std::shared_ptr<JarvoSmartDeviceModel>> roomDevices;
        if (m_deviceType == 2)
            roomDevices = manager->getConditionDeviceListWithRoomId(room->roomId());
        else if (m_deviceType == 4)
            roomDevices = getLockDeviceListWithRoomId(room->roomId(), devices);
        else if (m_deviceType != 3)
            roomDevices = manager->getActionDeviceListWithRoomId(room->roomId());
        m_deviceData[room->roomId()] = dataFilter(JVJXSceneDataMappingService::sceneDataMappingWithDevices(roomDevices, m_extends, m_homeId, room));
    }
}

void JVSceneSelectDeviceDataSource::loadGroups(const std::vector<std::shared_ptr<JarvoSmartGroupModel>>& groups)
{
    // A group shared into the home is not the home's to command as a whole.
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> own;
    // Null and shared groups are left out of the first page's list.
    for (const auto& group : groups)
        if (group && !group->isShare())
            own.push_back(group);
    m_groupData[kAllDevicesKey] = dataFilter(JVJXSceneDataMappingService::sceneDataMappingWithGroups(own, m_homeId, nullptr));
    auto manager = JarvoSmartSceneManager::sharedInstance();
    for (const auto& room : rooms())
        m_groupData[room->roomId()] = dataFilter(
            JVJXSceneDataMappingService::sceneDataMappingWithGroups(manager->getActionGroupListWithRoomId(room->roomId()), m_homeId, room));
}

// Rebuilds everything derived from the two source maps. operator[] yields an empty list for a key
// not loaded yet, so either map may lack a room. With two groups and three devices, the first page
// has the groups at rows 0 and 1 and the devices at 2 to 4.
void JVSceneSelectDeviceDataSource::combineDeviceAndGroup()
{
    m_combined.clear();
    // All devices: groups first.
    Rows all = m_groupData[kAllDevicesKey];
    const Rows& devices = m_deviceData[kAllDevicesKey];
    all.insert(all.end(), devices.begin(), devices.end());
    m_combined[kAllDevicesKey] = std::move(all);
    // Taken once for the rows, titles and keys below, so that the three agree on the rooms and
    // their order.
    const auto homeRooms = rooms();
    for (const auto& room : homeRooms) {
        Rows rows = m_deviceData[room->roomId()];
        const Rows& roomGroups = m_groupData[room->roomId()];
        rows.insert(rows.end(), roomGroups.begin(), roomGroups.end());
        // Both parts were filtered when loaded, so filtering them again changes nothing unless the
        // kind or the parent id was set in between.
        m_combined[room->roomId()] = dataFilter(rows);
    }
    // Titles and keys must stay in step: index 0 is the all-devices page and room i is index i +
    // 1. With rooms 10 and 20 the keys are 0 to kAllDevicesKey, 1 to 10 and 2 to 20.
    m_titles = { jv_localized("all_dev") };
    m_roomsShow.removeAllObjects();
    m_roomsShow.setObject_forKey(kAllDevicesKey, 0);
    for (std::size_t i = 0; i < homeRooms.size(); ++i) {
        m_titles.push_back(homeRooms[i]->name());
        m_roomsShow.setObject_forKey(homeRooms[i]->roomId(), i + 1);
    }
    // Has to come last: taps read the copy, so a change to m_combined is not seen until this runs.
    makeDeviceCaches();
}

void JVSceneSelectDeviceDataSource::makeDeviceCaches()
{
    m_roomDevices = JVSDKSafeMutableDictionary<std::int64_t, Rows>(
        JVSDKSafeMutableDictionary<std::int64_t, Rows>::Map(m_combined.begin(), m_combined.end()));
}

// Matches by device id and returns the room's own model objects, not those of `availableLocks`. An
// unknown room gives an empty list.
std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JVSceneSelectDeviceDataSource::getLockDeviceListWithRoomId(std::int64_t roomId,
    const std::vector<std::shared_ptr<JarvoSmartDeviceModel>>& availableLocks) const
{
    std::vector<std::string> ids;
    for (const auto& lock : availableLocks)
        if (lock)
            ids.push_back(lock->devId());
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> kept;
    if (auto room = JarvoSmartRoom::roomWithRoomId(roomId, m_homeId))
        for (const auto& device : room->deviceList())
            if (device && listed(ids, device->devId()))
                kept.push_back(device);
    return kept;
}

// Two lookups: page index to room key, then room key to rows. An unknown index or a key without
// rows gives an empty page. The result is a copy, so a later rebuild does not disturb a caller
// still holding it.
std::vector<JVSceneMappingRow> JVSceneSelectDeviceDataSource::devicesAtRoomIndex(std::size_t index) const
{
    auto key = m_roomsShow.objectForKey(index);
    if (!key)
        return {};
    auto rows = m_roomDevices.objectForKey(*key);
    return rows ? *rows : Rows {};
}

std::vector<JVSceneMappingRow> JVSceneSelectDeviceDataSource::dataFilter(const std::vector<JVSceneMappingRow>& rows) const
{
    std::string parent = m_extra["parentId"].stringValue();
    // Without a parent id there is nothing to filter by, so even kind 1 then keeps every row.
    if (m_deviceType != 1 || parent.empty())
        return rows;
    std::vector<JVSceneMappingRow> kept;
    // Keeps rows of type 0 whose model is a sub-device (type 5) of this parent. Group rows, which
    // have type 1, drop out, so a filtered local scene offers no groups.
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
        // Other kinds of action, such as delays, carry no data points to show as already used.
        if (!action || (action->actionExecutor != "dpIssue" && action->actionExecutor != "deviceGroupDpIssue"))
            continue;
        if (action->entityId != entityId)
            continue;
        // Actions are merged in scene order: {"1": true} followed by {"1": false, "2": 50} gives
        // {"1": false, "2": 50}.
        for (const auto& [key, value] : action->executorProperty.dictionaryValue())
            merged.set(key, value);
    }
    return merged;
}

JVSceneSelectDeviceDataSource::Jump JVSceneSelectDeviceDataSource::stepAtRoomIndex(std::size_t page, std::size_t row) const
{
    auto rows = devicesAtRoomIndex(page);
    // The pages may have been rebuilt with fewer rows since the tap's index was made; such a tap
    // gives a default step, which opens nothing.
    if (row >= rows.size())
        return {};
    // A group row without a model has no device to take functions from, so it ends in a message
    // and stepOf is not asked.
    if (rows[row]->type == 1 && !rows[row]->model)
        return Jump { Jump::GroupEmpty };
    return stepOf(rows[row]);
}

// The order of the checks matters: the condition kinds return first, then the panel, then the
// offline refusal, and whatever is left goes to the function list.
JVSceneSelectDeviceDataSource::Jump JVSceneSelectDeviceDataSource::stepOf(const JVSceneMappingRow& row) const
{
    Jump step;
    if (!row)
        return step;
    step.devId = row->model ? row->model->devId() : std::string();
    step.groupId = row->groupId;
    if (m_deviceType == 3 || m_deviceType == 4) {
        // Both pickers need a device id, so a row without a model leads nowhere.
        step.kind = step.devId.empty() ? Jump::Nothing : m_deviceType == 3 ? Jump::Faces : Jump::LockMembers;
        return step;
    }
    if (m_deviceType == 2) {
        // No offline check: a condition waits for the device to report.
        step.kind = step.devId.empty() ? Jump::Nothing : Jump::ConditionPoints;
        return step;
    }
    // Comes before the offline check, so a row with a panel opens it even while the device is
    // offline. Kind 1 skips the panel and goes on to the function list.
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
    // A group row may also carry a model and so a device id; the group id wins, because the
    // scene's group actions are stored under it.
    std::string entity = row->groupId.empty() ? step.devId : row->groupId;
    // Gives the function list the values the scene already sets on this target; with no scene
    // being edited there are none.
    step.executorProperty = session ? usedExecutorProperty(session->actions, entity) : Value::dict();
    // A gateway's local scene is the one kind reaching this point that does not allow several data
    // points.
    step.allowMultiDP = m_deviceType != 1;
    step.kind = Jump::Functions;
    return step;
}

void JVSceneSelectDeviceDataSource::selectedDeviceAtRoomIndex(std::size_t page, const NSIndexPath& indexPath) const
{
    // Checked before the cast, which would turn -1 into the largest index.
    if (indexPath.row() < 0)
        return;
    open(stepAtRoomIndex(page, std::size_t(indexPath.row())));
}

// For a caller that already holds the row, so no page lookup is needed.
void JVSceneSelectDeviceDataSource::jump(const JVSceneMappingRow& row) const { open(stepOf(row)); }

// Carries out a step that is already decided. Keeping this apart from stepOf lets a caller ask
// what a tap would do without opening a screen.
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
        // For a group both ids are passed on, along with the values merged in stepOf. The second
        // argument is false here and true for condition points below, which share this screen.
        JVSmartSceneUtil::gotoSelectFeatureForHomeIndexSceneWithEntityId(step.devId, false, step.groupId, step.executorProperty,
            step.allowMultiDP);
        jv_usageEvent(kEventDeviceChosen);
        break;
    case Jump::LockMembers:
        // Reads m_subIds at the moment of the tap, so setEntitySubIds takes effect without a
        // reload.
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
