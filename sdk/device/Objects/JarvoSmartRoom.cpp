#include "sdk/device/Objects/JarvoSmartRoom.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/device/Service/JVRoomService.h"

namespace {

// Announces after the cache update: observers read the cache.
void announce(const char* name, std::int64_t roomId, std::int64_t homeId)
{
    JVHomeCacheService::sharedInstance()->drain();
    JVSDKNotification::jvsdk_postNotificationName_object(name,
        JVNotificationPayload::make(Value::dict({ { "roomId", roomId }, { "homeId", homeId } })));
}

} // namespace

std::shared_ptr<JarvoSmartRoom> JarvoSmartRoom::roomWithRoomId(std::int64_t roomId, std::int64_t homeId)
{
    if (roomId == 0 || !JVHomeCacheService::sharedInstance()->getRoomInfoWithHomeId_roomId(homeId, roomId))
        return nullptr;
    return std::make_shared<JarvoSmartRoom>(roomId, homeId);
}

JarvoSmartRoom::JarvoSmartRoom(std::int64_t roomId, std::int64_t homeId)
    : m_roomId(roomId)
    , m_homeId(homeId)
{
}

std::shared_ptr<JarvoSmartRoomModel> JarvoSmartRoom::roomModel() const
{
    return JVHomeCacheService::sharedInstance()->getRoomInfoWithHomeId_roomId(m_homeId, m_roomId);
}

std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartRoom::deviceList() const
{
    return JVHomeCacheService::sharedInstance()->getDeviceListWithRoomId(m_roomId);
}

std::vector<std::shared_ptr<JarvoSmartGroupModel>> JarvoSmartRoom::groupList() const
{
    return JVHomeCacheService::sharedInstance()->getGroupListWithRoomId(m_roomId);
}

std::shared_ptr<JVRoomService> JarvoSmartRoom::roomService()
{
    if (!m_roomService)
        m_roomService = std::make_shared<JVRoomService>();
    return m_roomService;
}

void JarvoSmartRoom::updateRoomName(const std::string& name, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->updateNameWithRoomId(roomId, name,
        [roomId, homeId, name, done] {
            if (auto room = JVHomeCacheService::sharedInstance()->getRoomInfoWithHomeId_roomId(homeId, roomId))
                room->setName(name);
            announce(kNotificationRoomRename, roomId, homeId);
            done();
        },
        failed);
}

void JarvoSmartRoom::addDeviceWithDeviceId(const std::string& devId, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->addDeviceWithRoomId(roomId, devId,
        [roomId, homeId, devId, done] {
            JVHomeCacheService::sharedInstance()->addRoomDeviceRelationWithDeviceId(devId, homeId, roomId);
            announce(kNotificationRoomRelation, roomId, homeId);
            done();
        },
        failed);
}

void JarvoSmartRoom::removeDeviceWithDeviceId(const std::string& devId, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->removeDeviceWithRoomId(roomId, devId,
        [roomId, homeId, devId, done] {
            JVHomeCacheService::sharedInstance()->removeRoomDeviceRelationWithDevId(devId, roomId);
            announce(kNotificationRoomRelation, roomId, homeId);
            done();
        },
        failed);
}

void JarvoSmartRoom::addGroupWithGroupId(const std::string& groupId, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->addGroupWithRoomId(roomId, groupId,
        [roomId, homeId, groupId, done] {
            JVHomeCacheService::sharedInstance()->addRoomGroupRelationWithGroupId(jvsdk_toInt(Value(groupId)), homeId, roomId);
            announce(kNotificationRoomRelation, roomId, homeId);
            done();
        },
        failed);
}

void JarvoSmartRoom::removeGroupWithGroupId(const std::string& groupId, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->removeGroupWithRoomId(roomId, groupId,
        [roomId, homeId, groupId, done] {
            JVHomeCacheService::sharedInstance()->removeRoomGroupRelationWithGroupId(jvsdk_toInt(Value(groupId)), roomId);
            announce(kNotificationRoomRelation, roomId, homeId);
            done();
        },
        failed);
}

void JarvoSmartRoom::saveBatchRoomRelationWithDeviceGroupList(const std::vector<std::string>& ids,
    SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::vector<std::string> kept;
    for (const auto& id : ids)
        if (JarvoSmartDevice::deviceWithDeviceId(id) || JarvoSmartGroup::groupWithGroupId(id))
            kept.push_back(id);
    std::int64_t roomId = m_roomId, homeId = m_homeId;
    roomService()->saveBatchRoomRelationWithRoomId(roomId, kept,
        [roomId, homeId, done](const Value& entries) {
            JVHomeCacheService::sharedInstance()->updateRoomRelationWithDeviceGroupList(entries, roomId);
            announce(kNotificationRoomRelation, roomId, homeId);
            done();
        },
        failed);
}
