// The scene manager's picker lists: devices and groups a rule may use,
// their rooms' shares, and the condition catalogue.

#include <algorithm>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/scene/Model/JVSceneError.h"
#include "sdk/scene/Service/JVSceneService.h"
#include "sdk/scene/Service/JarvoSmartSceneManager.h"

namespace {

bool kept(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A list entry is a device id, or a record naming one.
std::string deviceIdOf(const Value& entry)
{
    return entry.isDictionary() ? jv_recordScalarText(entry["devId"]) : jv_recordScalarText(entry);
}

std::shared_ptr<JarvoSmartDeviceModel> cachedDevice(const std::string& devId)
{
    auto device = devId.empty() ? nullptr : JarvoSmartDevice::deviceWithDeviceId(devId);
    return device ? device->deviceModel() : nullptr;
}

} // namespace

void JarvoSmartSceneManager::deviceList(std::int64_t homeId, const std::string& api, std::vector<std::string>* keep,
    DevicesSuccess success, Failure failure)
{
    // A new list forgets the old one at once: a room filter meanwhile shows nothing stale.
    if (keep) {
        keep->clear();
        m_listHomeId = homeId;
    }
    std::weak_ptr<JarvoSmartSceneManager> weak = weak_from_this();
    auto answered = [weak, keep, success, failure](const Value& result) {
        if (!result.isArray()) {
            if (failure)
                failure(JVSceneError::make("the cloud did not answer a list of devices"));
            return;
        }
        auto self = weak.lock();
        Devices devices;
        for (const auto& entry : result.arrayValue())
            if (auto device = cachedDevice(deviceIdOf(entry))) {
                devices.push_back(device);
                if (self && keep)
                    keep->push_back(device->devId());
            }
        if (success)
            success(devices);
    };
    if (api == "face")
        service()->getFaceDeviceListWithHomeId(homeId, std::move(answered), std::move(failure));
    else if (api == "lock")
        service()->getLockDeviceListWithHomeId(homeId, std::move(answered), std::move(failure));
    else
        service()->getDeviceListWithHomeId(homeId, Value::dict({ { "sourceType", api } }), std::move(answered),
            std::move(failure));
}

void JarvoSmartSceneManager::forgetPickerLists()
{
    m_conditionData.clear();
    m_actionData.clear();
    m_groupData.clear();
    m_listHomeId = 0;
}

void JarvoSmartSceneManager::getConditionDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure)
{
    deviceList(homeId, "condition", &m_conditionData, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getActionDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure)
{
    deviceList(homeId, "action", &m_actionData, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getFaceDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure)
{
    deviceList(homeId, "face", nullptr, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getLockDeviceListWithHomeId(std::int64_t homeId, DevicesSuccess success, Failure failure)
{
    deviceList(homeId, "lock", nullptr, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId,
    std::function<void(const ActionTargets&)> success, Failure failure)
{
    m_actionData.clear();
    m_groupData.clear();
    m_listHomeId = homeId;
    std::weak_ptr<JarvoSmartSceneManager> weak = weak_from_this();
    service()->getActionGroupListAndDeviceListWithHomeId(homeId,
        [weak, success, failure](const Value& result) {
            if (!result.isDictionary()) {
                if (failure)
                    failure(JVSceneError::make("the cloud did not answer the devices of the home"));
                return;
            }
            auto self = weak.lock();
            ActionTargets targets;
            for (const auto& entry : result["deviceIds"].arrayValue())
                if (auto device = cachedDevice(deviceIdOf(entry))) {
                    targets.deviceList.push_back(device);
                    if (self)
                        self->m_actionData.push_back(device->devId());
                }
            for (const auto& entry : result["groupIds"].arrayValue()) {
                // Numbers, as the cloud keeps them; text is taken too.
                auto group = JarvoSmartGroup::groupWithGroupId(jv_recordScalarText(entry));
                auto model = group ? group->groupModel() : nullptr;
                if (!model)
                    continue;
                targets.groupList.push_back(model);
                if (self)
                    self->m_groupData.push_back(model->groupId());
            }
            if (result["exts"].isDictionary())
                targets.extendsDictionary = result["exts"];
            if (success)
                success(targets);
        },
        std::move(failure));
}

JarvoSmartSceneManager::Devices JarvoSmartSceneManager::roomDevices(std::int64_t roomId,
    const std::vector<std::string>& ids) const
{
    Devices devices;
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, m_listHomeId);
    if (!room)
        return devices;
    for (const auto& device : room->deviceList())
        if (device && kept(ids, device->devId()))
            devices.push_back(device);
    return devices;
}

JarvoSmartSceneManager::Devices JarvoSmartSceneManager::getConditionDeviceListWithRoomId(std::int64_t roomId) const
{
    return roomDevices(roomId, m_conditionData);
}

JarvoSmartSceneManager::Devices JarvoSmartSceneManager::getActionDeviceListWithRoomId(std::int64_t roomId) const
{
    return roomDevices(roomId, m_actionData);
}

JarvoSmartSceneManager::Groups JarvoSmartSceneManager::getActionGroupListWithRoomId(std::int64_t roomId) const
{
    Groups groups;
    auto room = JarvoSmartRoom::roomWithRoomId(roomId, m_listHomeId);
    if (!room)
        return groups;
    for (const auto& group : room->groupList())
        if (group && kept(m_groupData, group->groupId()))
            groups.push_back(group);
    return groups;
}

void JarvoSmartSceneManager::getConditionListWithFahrenheit(bool fahrenheit,
    std::function<void(const std::vector<JarvoSmartSceneDPModel>&)> success, Failure failure)
{
    service()->getConditionListWithParams(Value::dict({ { "showFahrenheit", fahrenheit } }),
        [success, failure](const Value& result) {
            if (!result.isArray()) {
                if (failure)
                    failure(JVSceneError::make("the cloud did not answer the weather conditions"));
                return;
            }
            if (success)
                success(JarvoSmartSceneDPModel::listFromJSON(result));
        },
        std::move(failure));
}

void JarvoSmartSceneManager::getAllConditionListWithFahrenheit(bool fahrenheit, std::int64_t homeId,
    std::function<void(const ConditionCatalogue&)> success, Failure failure)
{
    getAllConditionListWithFahrenheit(fahrenheit, std::string("m/s"), homeId, std::move(success), std::move(failure));
}

void JarvoSmartSceneManager::getAllConditionListWithFahrenheit(bool fahrenheit,
    const std::optional<std::string>& windSpeedUnit, std::int64_t homeId,
    std::function<void(const ConditionCatalogue&)> success, Failure failure)
{
    Value params = Value::dict({ { "showFahrenheit", fahrenheit }, { "condAbility", 6 } });
    if (windSpeedUnit)
        params.set("windSpeedUnit", *windSpeedUnit);
    service()->getAllConditionListWithParams(params, homeId,
        [success, failure](const Value& result) {
            if (!result.isDictionary()) {
                if (failure)
                    failure(JVSceneError::make("the cloud did not answer the conditions"));
                return;
            }
            ConditionCatalogue catalogue;
            catalogue.envConditions = JarvoSmartSceneDPModel::listFromJSON(result["envConds"]);
            catalogue.devConditions = JarvoSmartSceneDPModel::listFromJSON(result["devConds"]);
            if (success)
                success(catalogue);
        },
        std::move(failure));
}
