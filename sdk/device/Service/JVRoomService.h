#pragma once
// JVRoomService: the cloud calls about rooms: create, rename, dismiss, put a
// device or group in or out, read and save a room's whole content. Rooms
// hold things as the parent (parentType 4) of devices (bizType 6) and
// groups (bizType 5).
//
//   rooms->createRoomWithName("Kitchen", homeId, [](const Value& r) { r["id"]; }, onFailed);
//
// Every call ends in exactly one block, on the main queue.
//
// Thread-safety: start calls on the main queue.

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVRoomService : public JarvoSmartRequest {
    JV_CLASS(JVRoomService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;

    void createRoomWithName(const std::string& name, std::int64_t homeId, Success success, Failure failure);
    void updateNameWithRoomId(std::int64_t roomId, const std::string& name, Done success, Failure failure);
    void dismissWithRoomId(std::int64_t roomId, Done success, Failure failure);
    void addGroupWithRoomId(std::int64_t roomId, const std::string& groupId, Done success, Failure failure);
    void removeGroupWithRoomId(std::int64_t roomId, const std::string& groupId, Done success, Failure failure);
    void addDeviceWithRoomId(std::int64_t roomId, const std::string& devId, Done success, Failure failure);
    void removeDeviceWithRoomId(std::int64_t roomId, const std::string& devId, Done success, Failure failure);
    void getDeviceGroupInfoWithRoomId(std::int64_t roomId, Success success, Failure failure);
    // Ids the cache knows as devices (6) or else groups (5), in order.
    void saveBatchRoomRelationWithRoomId(std::int64_t roomId, const std::vector<std::string>& ids, Success success,
        Failure failure);

private:
    void relation(const char* api, std::int64_t roomId, const std::string& bizId, int bizType, Done success,
        Failure failure);
};
