#pragma once
// JarvoSmartRoom: one room of a home. It reads the room's record, devices
// and groups from the home cache on every use and changes the room in the
// cloud, then mirrors the change in the cache and announces it
// (kNotificationRoomRename, kNotificationRoomRelation with {"roomId",
// "homeId"}).
//
//   auto room = JarvoSmartRoom::roomWithRoomId(roomId, homeId);   // nullptr when not cached
//   room->addDeviceWithDeviceId(devId, [] { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one block, on the main queue; the cache
// is updated and the notification posted before the success block runs.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JVRoomService;

class JarvoSmartRoom {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;

    static std::shared_ptr<JarvoSmartRoom> roomWithRoomId(std::int64_t roomId, std::int64_t homeId);
    JarvoSmartRoom(std::int64_t roomId, std::int64_t homeId);

    std::int64_t roomId() const { return m_roomId; }
    std::int64_t homeId() const { return m_homeId; }
    std::shared_ptr<JarvoSmartRoomModel> roomModel() const;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> deviceList() const;
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> groupList() const;
    std::shared_ptr<JVRoomService> roomService();

    void updateRoomName(const std::string& name, SuccessBlock success, FailureBlock failure);
    void addDeviceWithDeviceId(const std::string& devId, SuccessBlock success, FailureBlock failure);
    void removeDeviceWithDeviceId(const std::string& devId, SuccessBlock success, FailureBlock failure);
    void addGroupWithGroupId(const std::string& groupId, SuccessBlock success, FailureBlock failure);
    void removeGroupWithGroupId(const std::string& groupId, SuccessBlock success, FailureBlock failure);
    void saveBatchRoomRelationWithDeviceGroupList(const std::vector<std::string>& ids, SuccessBlock success,
        FailureBlock failure);

private:
    std::int64_t m_roomId;
    std::int64_t m_homeId;
    std::shared_ptr<JVRoomService> m_roomService;
};
