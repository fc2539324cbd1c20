#pragma once
// JVSmartRoomBiz: the facade of the room screens over the device kit's
// home and room objects: a home's detail, ordering, adding, renaming and
// removing rooms and choosing the devices and groups of a room. Every
// call names its home; the facade keeps no current home.
//
//   JVSmartRoomBiz::sharedInstance()->addHomeRoomWithName(homeId, "Den", [] { ... }, onError);
//
// Every operation ends in exactly one of its blocks, on the main queue.
// The facade's own refusals are JVFamilyErrors and send nothing: a blank
// or long name, a home or room the cache does not hold, a device or group
// id the cache does not know (rather than dropping it), and a second room
// added within a second of the first (a double tap). The cloud's refusals
// come through unchanged.
//
// Thread-safety: main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/ClockGuard.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"

class JarvoSmartHome;
class JarvoSmartRoom;

class JVSmartRoomBiz {
public:
    using Room = std::shared_ptr<JarvoSmartRoomModel>;
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;

    // How long after an accepted room a second one is refused.
    static constexpr TimeInterval kAddRoomGuard = 1.0;

    static std::shared_ptr<JVSmartRoomBiz> sharedInstance();

    // Never nil; its record may not be cached.
    std::shared_ptr<JarvoSmartHome> getHomeWithHomeId(std::int64_t homeId) const;
    // nil for room id 0 or a room the cache does not hold.
    std::shared_ptr<JarvoSmartRoom> getRoomWithRoomId(std::int64_t roomId, std::int64_t homeId) const;

    void getHomeDetailWithHomeId(std::int64_t homeId, std::function<void(const std::shared_ptr<JarvoSmartHomeModel>&)> success,
        FailureBlock failure);
    // The rooms in the wanted order; ids 0 are left out by the kit.
    void sortRoomList(std::int64_t homeId, const std::vector<Room>& rooms, SuccessBlock success, FailureBlock failure);
    void removeHomeRoomWithRoomId(std::int64_t homeId, std::int64_t roomId, SuccessBlock success, FailureBlock failure);
    void addHomeRoomWithName(std::int64_t homeId, const std::string& name, SuccessBlock success, FailureBlock failure);
    // Success gets the name as kept (trimmed).
    void updateRoomName(std::int64_t homeId, std::int64_t roomId, const std::string& name,
        std::function<void(const std::string&)> success, FailureBlock failure);
    // Renames through the home module's rename screen (JVFamilyProtocol),
    // pushed on the top-most screen's navigation controller. A confirmed
    // name is saved as updateRoomName saves it and the screen pops; a
    // refused save is shown there and the screen stays for another try.
    // One block in all: success with the name kept, or failure when the
    // room is not cached, no home module serves the screen, or the screen
    // goes without a save (kCancelled) (JVSmartRoomRename.cpp).
    void gotoUpdateNameViewControllerWithRoomId(std::int64_t roomId, std::int64_t homeId,
        std::function<void(const std::string&)> success, FailureBlock failure);
    // The room module's add-room page for the home (JVRoomProtocol),
    // presented over the top-most screen in a navigation controller of its
    // own; nothing without the room module (JVSmartRoomAddRoom.cpp).
    void gotoAddRoomViewControllerWithHomeId(std::int64_t homeId) const;
    // Device and group ids, in the wanted order: the room then holds exactly these.
    void saveBatchRoomRelationWithDeviceGroupList(const std::vector<std::string>& ids, std::int64_t roomId,
        std::int64_t homeId, SuccessBlock success, FailureBlock failure);

    // Forgets the last accepted room (tests start from a clock of their own).
    void resetAddRoomGuard() { m_addRoomGuard.reset(); }

private:
    bool acceptAddRoom();
    ClockGuard m_addRoomGuard { kAddRoomGuard };
};
