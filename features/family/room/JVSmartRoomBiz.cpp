/*
 * Checks each request of the room screens against the cached home before handing it to the kit's
 * home or room object. An operation that fails a check ends through JVOnceOnMain::fail with
 * nothing sent; otherwise jvfamily_answered turns the caller's blocks into the ok and bad pair
 * given to the kit. The one piece of state is the guard on adding rooms, shared by all callers
 * through the single instance.
 */
#include "features/family/room/JVSmartRoomBiz.h"

#include <cmath>
#include <mutex>
#include <type_traits>

#include "features/family/biz/JVFamilyErrors.h"
#include "features/family/biz/JVFamilyHeld.h"
#include "features/family/biz/JVFamilyNames.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartGroup.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVOnceOnMain.h"

namespace {

using Failure = JVSmartRoomBiz::FailureBlock;


NSError homeNotLoaded()
{
    return JVFamilyErrors::make(JVFamilyErrors::kHomeNotLoaded, "the home is not loaded");
}

NSError roomNotLoaded()
{
    return JVFamilyErrors::make(JVFamilyErrors::kRoomNotLoaded, "the room is not loaded");
}

} // namespace

// The pointer is allocated and never deleted, so the instance is not torn down with other statics
// and late calls during exit still find it.
std::shared_ptr<JVSmartRoomBiz> JVSmartRoomBiz::sharedInstance()
{
    static std::once_flag once;
    static std::shared_ptr<JVSmartRoomBiz>& instance = *new std::shared_ptr<JVSmartRoomBiz>();
    std::call_once(once, [] { instance = std::make_shared<JVSmartRoomBiz>(); });
    return instance;
}

std::shared_ptr<JarvoSmartHome> JVSmartRoomBiz::getHomeWithHomeId(std::int64_t homeId) const
{
    return JarvoSmartHome::homeWithHomeId(homeId);
}

// Searches the home's own room list first, so a room id paired with the wrong home gives nil. Null
// entries in the list are skipped.
std::shared_ptr<JarvoSmartRoom> JVSmartRoomBiz::getRoomWithRoomId(std::int64_t roomId, std::int64_t homeId) const
{
    if (roomId == 0)
        return nullptr;
    // The room must be one of that home's, not merely cached.
    for (const auto& room : JarvoSmartHome::homeWithHomeId(homeId)->roomList())
        if (room && room->roomId() == roomId)
            return JarvoSmartRoom::roomWithRoomId(roomId, homeId);
    return nullptr;
}

// Asks for no cached record, unlike the calls that change the home's rooms, so it also works for a
// home that has not been loaded yet. A null success block is allowed.
void JVSmartRoomBiz::getHomeDetailWithHomeId(std::int64_t homeId,
    std::function<void(const std::shared_ptr<JarvoSmartHomeModel>&)> success, FailureBlock failure)
{
    auto home = getHomeWithHomeId(homeId);
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome, std::shared_ptr<JarvoSmartHomeModel>>(home,
        [success](std::shared_ptr<JarvoSmartHomeModel> record) {
            if (success)
                success(record);
        },
        failure);
    home->getHomeDetailWithSuccess([ok](const std::shared_ptr<JarvoSmartHomeModel>& record) { ok(record); }, bad);
}

void JVSmartRoomBiz::sortRoomList(std::int64_t homeId, const std::vector<Room>& rooms, SuccessBlock success,
    FailureBlock failure)
{
    auto home = getHomeWithHomeId(homeId);
    if (!home->homeModel())
        return JVOnceOnMain::fail(failure, homeNotLoaded());
    // One bad entry refuses the whole order: for rooms 4, 0, 9 with 9 not in this home, nothing is
    // sent. Id 0 passes the check, while a null entry does not.
    for (const auto& room : rooms)
        if (!room || (room->roomId() != 0 && !getRoomWithRoomId(room->roomId(), homeId)))
            return JVOnceOnMain::fail(failure, roomNotLoaded());
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::move(success), failure);
    home->sortRoomList(rooms, ok, bad);
}

void JVSmartRoomBiz::removeHomeRoomWithRoomId(std::int64_t homeId, std::int64_t roomId, SuccessBlock success,
    FailureBlock failure)
{
    auto home = getHomeWithHomeId(homeId);
    // The home is checked before the room so that an unloaded home is reported as that and not as
    // a missing room. Room id 0 is refused by the second check.
    if (!home->homeModel())
        return JVOnceOnMain::fail(failure, homeNotLoaded());
    if (!getRoomWithRoomId(roomId, homeId))
        return JVOnceOnMain::fail(failure, roomNotLoaded());
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::move(success), failure);
    home->removeHomeRoomWithRoomId(roomId, ok, bad);
}

// There is one guard for all homes, so a room just added to one home also holds back an add to
// another. With a room accepted at 10.0 s, a try at 10.4 s is refused and one at 11.5 s goes
// through.
bool JVSmartRoomBiz::acceptAddRoom()
{
    return m_addRoomGuard.pass();
}

void JVSmartRoomBiz::addHomeRoomWithName(std::int64_t homeId, const std::string& name, SuccessBlock success,
    FailureBlock failure)
{
    auto checked = JVFamilyNames::checked(name);
    if (!checked)
        return JVOnceOnMain::fail(failure, checked.error());
    auto home = getHomeWithHomeId(homeId);
    if (!home->homeModel())
        return JVOnceOnMain::fail(failure, homeNotLoaded());
    // Comes last on purpose of order: a bad name or an unloaded home must not use up the guard, or
    // the corrected retry would be refused. An add that fails later does not reopen it.
    if (!acceptAddRoom())
        return JVOnceOnMain::fail(failure,
            JVFamilyErrors::make(JVFamilyErrors::kDebounced, "a room is being added already"));
    auto [ok, bad] = jvfamily_answered<JarvoSmartHome>(home, std::move(success), failure);
    home->addHomeRoomWithName(*checked, ok, bad);
}

void JVSmartRoomBiz::updateRoomName(std::int64_t homeId, std::int64_t roomId, const std::string& name,
    std::function<void(const std::string&)> success, FailureBlock failure)
{
    auto checked = JVFamilyNames::checked(name);
    if (!checked)
        return JVOnceOnMain::fail(failure, checked.error());
    auto room = getRoomWithRoomId(roomId, homeId);
    if (!room)
        return JVOnceOnMain::fail(failure, roomNotLoaded());
    // The answer comes after this call may have returned, so the block carries its own copy of the
    // name. Typing " Den " sends "Den" and reports "Den".
    std::string kept = *checked;
    auto [ok, bad] = jvfamily_answered<JarvoSmartRoom>(room, std::function<void()>([success, kept] {
        if (success)
            success(kept);
    }), failure);
    room->updateRoomName(kept, ok, bad);
}

// Checks every id before sending, so the room is never changed by part of a list. An empty list
// passes and empties the room. Repeated ids are not filtered out.
void JVSmartRoomBiz::saveBatchRoomRelationWithDeviceGroupList(const std::vector<std::string>& ids,
    std::int64_t roomId, std::int64_t homeId, SuccessBlock success, FailureBlock failure)
{
    auto room = getRoomWithRoomId(roomId, homeId);
    if (!room)
        return JVOnceOnMain::fail(failure, roomNotLoaded());
    for (const auto& id : ids) {
        auto device = JarvoSmartDevice::deviceWithDeviceId(id);
        // An id is tried as a group only when no device has it. A device or group without a cached
        // record cannot prove its home and is refused like an unknown one.
        auto group = device ? nullptr : JarvoSmartGroup::groupWithGroupId(id);
        bool ours = (device && device->deviceModel() && device->deviceModel()->homeId() == homeId)
            || (group && group->groupModel() && group->groupModel()->homeId() == homeId);
        if (!ours)
            return JVOnceOnMain::fail(failure, JVFamilyErrors::make(JVFamilyErrors::kUnknownRelation,
                "\"" + id + "\" is not a device or group of this home"));
    }
    auto [ok, bad] = jvfamily_answered<JarvoSmartRoom>(room, std::move(success), failure);
    room->saveBatchRoomRelationWithDeviceGroupList(ids, ok, bad);
}
