/*
 * Holds the signed-in account's homes, rooms, devices, groups and meshes in memory, together with
 * the lists of which belongs to which. All of it sits in one Maps object that is touched on a
 * single serial queue: lookups wait for their turn there and return, while updates are queued and
 * return at once, so a lookup sees every update its own thread queued earlier. Relations store ids
 * and records are stored apart, and a lookup joins the two, skipping ids that have no record. The
 * records handed out are the cache's own shared objects, not copies. Updates that belong to an
 * ended session or a removed home are dropped when their turn comes.
 */
#include "sdk/device/Service/JVHomeCacheService.h"

#include "sdk/device/Service/JVSortedByKey.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/sdk/JVSDKNotification.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVDeviceUtils.h"
#include "sdk/device/Service/JVSessionTag.h"
#include "sdk/device/Service/JVHomeCacheTopics.h"
#include "sdk/device/Service/JVNotificationObject.h"

namespace {

using IdList = std::vector<std::string>;

std::string key(std::int64_t id)
{
    return std::to_string(id);
}

// Ids from the cloud come as numbers or texts; keys are decimal text.
std::string keyOf(const Value& id)
{
    // Going through an integer keeps the key free of a decimal part: 42.0 becomes "42", the same
    // text key() makes from the integer 42.
    if (id.isDouble())
        return std::to_string(std::int64_t(id.doubleValue()));
    // An id with no text form gives an empty key.
    return jvsdk_toString(id).value_or("");
}

// Removes every copy of the id and keeps the order of the rest.
void eraseId(IdList& list, const std::string& id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

bool containsId(const IdList& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The cloud's copies about to replace the held records keep what each
// device reported since `askedAt`.
void keepReportedPoints(const std::map<std::string, JVHomeCacheService::DevicePtr>& held,
    const std::vector<JVHomeCacheService::DevicePtr>& copies, JVReportedDps::Mark askedAt)
{
    // A device the cache does not hold yet has nothing to carry over. Callers must run this before
    // they erase the held records, since it looks the old ones up by id.
    for (const auto& copy : copies)
        if (copy)
            if (auto it = held.find(copy->devId()); it != held.end())
                JVReportedDps::shared().keepNewer(askedAt, *it->second, *copy);
}

} // namespace

// The whole state of the cache. Relations may name ids whose record has not arrived or is already
// gone, so code that follows one has to check the record map as well.
struct JVHomeCacheService::Maps {
    // Keys are text, so iteration follows text order: home 10 comes before home 9. Callers that
    // need a meaningful order sort afterwards.
    std::map<std::string, HomePtr> homeData;
    std::unordered_map<std::string, RoomPtr> roomData;
    std::map<std::string, DevicePtr> deviceData;
    std::map<std::string, GroupPtr> groupData;
    std::map<std::string, MeshPtr> meshData;
    std::unordered_map<std::string, Value> groupProductData;
    // The group addresses taken in each mesh, by mesh id. getMeshGroupAddressFromLocalWithMeshId()
    // picks new ones around them.
    std::unordered_map<std::string, std::vector<std::int64_t>> meshGroupAddData;
    std::map<std::string, IdList> homeRoomRelation;
    std::map<std::string, IdList> homeDeviceRelation;
    std::map<std::string, IdList> homeGroupRelation;
    std::map<std::string, IdList> roomDeviceRelation;
    std::map<std::string, IdList> roomGroupRelation;
    std::map<std::string, IdList> groupDeviceRelation;
    // Homes removed since the last list: a detail load answered before the
    // removal must not bring them, or their devices, back.
    std::set<std::string> removedHomes;

    // Assigning a fresh object also clears the removal marks, and covers a field added later
    // without a change here.
    void clear() { *this = Maps(); }
    bool wasRemoved(std::int64_t homeId) const { return removedHomes.contains(key(homeId)); }
    // Touches the lists alone. The room id on the device's record stays, and the caller sets it
    // where needed.
    void takeDeviceOutOfRooms(const std::string& id)
    {
        for (auto& [room, list] : roomDeviceRelation)
            eraseId(list, id);
    }
    std::vector<DevicePtr> devicesOfRoom(const std::string& room) const
    {
        std::vector<DevicePtr> out;
        if (auto list = roomDeviceRelation.find(room); list != roomDeviceRelation.end())
            for (const auto& id : list->second)
                if (auto it = deviceData.find(id); it != deviceData.end())
                    out.push_back(it->second);
        return out;
    }
    std::vector<GroupPtr> groupsOfRoom(const std::string& room) const
    {
        std::vector<GroupPtr> out;
        if (auto list = roomGroupRelation.find(room); list != roomGroupRelation.end())
            for (const auto& id : list->second)
                if (auto it = groupData.find(id); it != groupData.end())
                    out.push_back(it->second);
        return out;
    }
    void takeGroupOutOfRooms(const std::string& id)
    {
        for (auto& [room, list] : roomGroupRelation)
            eraseId(list, id);
    }
};

std::shared_ptr<JVHomeCacheService> JVHomeCacheService::sharedInstance()
{
    // The instance is allocated once and never freed, so queued work or a notification arriving
    // during program exit still finds it alive.
    static auto& instance = *new auto(std::make_shared<JVHomeCacheService>());
    return instance;
}

JVHomeCacheService::JVHomeCacheService()
    : m_serialQueue(DispatchQueue::serial("com.jarvosmart.homecache"))
    , m_maps(std::make_unique<Maps>())
{
}

// Defined here because the unique_ptr needs the complete Maps type to destroy it.
JVHomeCacheService::~JVHomeCacheService() = default;

// Runs f on the queue and hands back its result. f must return a value, not a reference into the
// maps, because the caller uses the result after leaving the queue.
template<class F> auto JVHomeCacheService::read(F&& f)
{
    using R = decltype(f(*m_maps));
    // A lookup made from inside an update is already on the queue; waiting for its own serial
    // queue would deadlock, so it runs directly.
    if (m_serialQueue->isCurrent())
        return f(*m_maps);
    // The optional lets a result type without a default constructor be filled in from inside the
    // block.
    std::optional<R> result;
    m_serialQueue->sync([&] { result.emplace(f(*m_maps)); });
    return std::move(*result);
}

// Queues an update and returns before it has run. The session tag is taken from the calling
// thread's scope now but checked when the work starts, so an update queued for one account and
// reached after its logout does nothing. Work queued outside any scope carries no tag and runs
// regardless.
void JVHomeCacheService::enqueue(std::function<void(Maps&)> work)
{
    std::optional<JVSessionTag> tag;
    if (auto scoped = JVSessionScope::current())
        tag = *scoped;
    // The captured shared pointer keeps the cache alive until the work is done. It also means no
    // update can be queued from the constructor, where shared_from_this() is not available yet.
    m_serialQueue->async([this, self = shared_from_this(), tag = std::move(tag), work = std::move(work)] {
        if (tag && !tag->isCurrent())
            return;
        work(*m_maps);
    });
}

// Waits until the updates queued before this call have run, by queuing an empty block behind them.
// Called on the queue itself it returns at once, as waiting there would deadlock.
void JVHomeCacheService::drain()
{
    if (!m_serialQueue->isCurrent())
        m_serialQueue->sync([] {});
}

// Keeps the order of the ids and leaves out those without a record, so the result can be shorter
// than the list.
std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::devicesOf(const Maps& maps, const IdList& ids) const
{
    std::vector<DevicePtr> out;
    for (const auto& id : ids)
        if (auto it = maps.deviceData.find(id); it != maps.deviceData.end())
            out.push_back(it->second);
    return out;
}

std::vector<JVHomeCacheService::GroupPtr> JVHomeCacheService::groupsOf(const Maps& maps, const IdList& ids) const
{
    std::vector<GroupPtr> out;
    for (const auto& id : ids)
        if (auto it = maps.groupData.find(id); it != maps.groupData.end())
            out.push_back(it->second);
    return out;
}

// ---- Lookups ----

std::vector<JVHomeCacheService::HomePtr> JVHomeCacheService::getHomeList()
{
    auto homes = read([](Maps& m) {
        std::vector<HomePtr> out;
        for (auto& [k, h] : m.homeData)
            out.push_back(h);
        return out;
    });
    // The sort works on the caller's own vector after the queue has been left, so it does not hold
    // up other work.
    jv_sortByKey(homes, [](const HomePtr& h) { return h->displayOrder(); }, std::less<>());
    return homes;
}

JVHomeCacheService::HomePtr JVHomeCacheService::getHomeInfoWithHomeId(std::int64_t homeId)
{
    return read([&](Maps& m) -> HomePtr {
        auto it = m.homeData.find(key(homeId));
        return it == m.homeData.end() ? nullptr : it->second;
    });
}

std::vector<JVHomeCacheService::RoomPtr> JVHomeCacheService::getRoomListWithHomeId(std::int64_t homeId)
{
    auto rooms = read([&](Maps& m) {
        std::vector<RoomPtr> out;
        // Indexing creates an empty list for a home not seen before, which reads the same as
        // having no rooms.
        for (const auto& id : m.homeRoomRelation[key(homeId)])
            if (auto it = m.roomData.find(id); it != m.roomData.end())
                out.push_back(it->second);
        return out;
    });
    jv_sortByKey(rooms, [](const RoomPtr& r) { return r->displayOrder(); }, std::less<>());
    return rooms;
}

// Room ids are looked up across all homes, so the home id plays no part.
JVHomeCacheService::RoomPtr JVHomeCacheService::getRoomInfoWithHomeId_roomId(std::int64_t, std::int64_t roomId)
{
    return read([&](Maps& m) -> RoomPtr {
        auto it = m.roomData.find(key(roomId));
        return it == m.roomData.end() ? nullptr : it->second;
    });
}

std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::getDeviceListWithHomeId(std::int64_t homeId)
{
    auto devices = read([&](Maps& m) {
        auto it = m.homeDeviceRelation.find(key(homeId));
        return it == m.homeDeviceRelation.end() ? std::vector<DevicePtr> {} : devicesOf(m, it->second);
    });
    // Most recently activated devices come first.
    jv_sortByKey(devices, [](const DevicePtr& d) { return d->activeTime(); }, std::greater<>());
    return devices;
}

std::vector<JVHomeCacheService::GroupPtr> JVHomeCacheService::getGroupListWithHomeId(std::int64_t homeId)
{
    auto groups = read([&](Maps& m) {
        auto it = m.homeGroupRelation.find(key(homeId));
        return it == m.homeGroupRelation.end() ? std::vector<GroupPtr> {} : groupsOf(m, it->second);
    });
    jv_sortByKey(groups, [](const GroupPtr& g) { return g->time(); }, std::greater<>());
    return groups;
}

// The result keeps the order of the stored room list, which the last order or room update set.
// Unlike the home's device list it is not sorted here.
std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::getDeviceListWithRoomId(std::int64_t roomId)
{
    return read([&](Maps& m) {
        auto it = m.roomDeviceRelation.find(key(roomId));
        return it == m.roomDeviceRelation.end() ? std::vector<DevicePtr> {} : devicesOf(m, it->second);
    });
}

std::vector<JVHomeCacheService::GroupPtr> JVHomeCacheService::getGroupListWithRoomId(std::int64_t roomId)
{
    return read([&](Maps& m) {
        auto it = m.roomGroupRelation.find(key(roomId));
        return it == m.roomGroupRelation.end() ? std::vector<GroupPtr> {} : groupsOf(m, it->second);
    });
}

std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::getDeviceListWithGroupId(std::int64_t groupId)
{
    return read([&](Maps& m) {
        auto it = m.groupDeviceRelation.find(key(groupId));
        return it == m.groupDeviceRelation.end() ? std::vector<DevicePtr> {} : devicesOf(m, it->second);
    });
}

JVHomeCacheService::DevicePtr JVHomeCacheService::getDeviceInfoWithDevId(const std::string& devId)
{
    return read([&](Maps& m) -> DevicePtr {
        auto it = m.deviceData.find(devId);
        return it == m.deviceData.end() ? nullptr : it->second;
    });
}

JVHomeCacheService::GroupPtr JVHomeCacheService::getGroupInfoWithGroupId(std::int64_t groupId)
{
    return read([&](Maps& m) -> GroupPtr {
        auto it = m.groupData.find(key(groupId));
        return it == m.groupData.end() ? nullptr : it->second;
    });
}

// Covers the devices of all homes and also the shared ones, which may be in no home's list.
std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::getAllDeviceList()
{
    return read([](Maps& m) {
        std::vector<DevicePtr> out;
        for (auto& [k, d] : m.deviceData)
            out.push_back(d);
        return out;
    });
}

std::vector<JVHomeCacheService::GroupPtr> JVHomeCacheService::getAllGroupList()
{
    return read([](Maps& m) {
        std::vector<GroupPtr> out;
        for (auto& [k, g] : m.groupData)
            out.push_back(g);
        return out;
    });
}

std::vector<JVHomeCacheService::DevicePtr> JVHomeCacheService::getSharedDeviceList()
{
    auto all = getAllDeviceList();
    // Filters the copy made by the lookup, so the cache keeps its devices.
    std::erase_if(all, [](const DevicePtr& d) { return !d->isShare(); });
    return all;
}

std::vector<JVHomeCacheService::GroupPtr> JVHomeCacheService::getSharedGroupList()
{
    auto all = getAllGroupList();
    std::erase_if(all, [](const GroupPtr& g) { return !g->isShare(); });
    return all;
}

std::vector<JVHomeCacheService::MeshPtr> JVHomeCacheService::getAllMeshList()
{
    return read([](Maps& m) {
        std::vector<MeshPtr> out;
        for (auto& [k, mesh] : m.meshData)
            out.push_back(mesh);
        return out;
    });
}

JVHomeCacheService::MeshPtr JVHomeCacheService::getMeshModelWithMeshId(const std::string& meshId)
{
    return read([&](Maps& m) -> MeshPtr {
        auto it = m.meshData.find(meshId);
        return it == m.meshData.end() ? nullptr : it->second;
    });
}

JVHomeCacheService::MeshPtr JVHomeCacheService::getMeshModelWithHomeId_isSigMesh(std::int64_t homeId, bool isSigMesh)
{
    // A mesh matches isSigMesh = true when its app key is not empty, and false when it is empty.
    // If several meshes of the home match, the one whose id sorts first as text is returned.
    for (const auto& mesh : getAllMeshList())
        if (mesh->homeId() == homeId && mesh->appKey().empty() != isSigMesh)
            return mesh;
    return nullptr;
}

Value JVHomeCacheService::getGroupProductWithProductId(const std::string& productId)
{
    // An unknown product gives a nil Value.
    return read([&](Maps& m) {
        auto it = m.groupProductData.find(productId);
        return it == m.groupProductData.end() ? Value() : it->second;
    });
}

std::size_t JVHomeCacheService::getMeshGroupCountFromLocalWithMeshId(const std::string& meshId)
{
    return read([&](Maps& m) {
        auto it = m.meshGroupAddData.find(meshId);
        return it == m.meshGroupAddData.end() ? std::size_t(0) : it->second.size();
    });
}

// Despite being a lookup, this reserves the address it returns. Finding and recording happen in
// one step on the queue, so two callers cannot be given the same free address. With 0x8001 and
// 0x8003 taken, the first call returns 0x8002 and the next 0x8004. An address returns to the pool
// through removeMeshGroupWithAddress() or when its group is removed.
std::int64_t JVHomeCacheService::getMeshGroupAddressFromLocalWithMeshId(const std::string& meshId)
{
    return read([&](Maps& m) {
        auto& list = m.meshGroupAddData[meshId];
        std::int64_t n = std::int64_t(list.size());
        if (n >= 9)
            return std::int64_t(0x8001) + n;
        std::int64_t candidate = 0x8001;
        // The search covers 0x8001 to 0x8008. If those eight are all taken, the loop ends with
        // 0x8009 as the candidate.
        while (candidate <= 0x8008 && std::find(list.begin(), list.end(), candidate) != list.end())
            ++candidate;
        list.push_back(candidate);
        return candidate;
    });
}

// ---- Updates ----

void JVHomeCacheService::updateHomesList(std::vector<HomePtr> homes)
{
    enqueue([homes = std::move(homes)](Maps& m) {
        // Only the home records are replaced. Relations and device records stay, so a home that is
        // still listed keeps its contents.
        m.homeData.clear();
        for (const auto& h : homes)
            if (h) {
                m.homeData[key(h->homeId())] = h;
                // Being listed again lifts the removal mark, and the home's detail updates apply
                // once more.
                m.removedHomes.erase(key(h->homeId()));
            }
    });
}

// Stores or replaces the record without lifting a removal mark: an answer that was under way when
// the home was removed cannot bring it back. Use addHomeInfo() for a home that is really new.
void JVHomeCacheService::updateHomeInfo(HomePtr home)
{
    if (!home)
        return;
    enqueue([home](Maps& m) {
        if (!m.wasRemoved(home->homeId()))
            m.homeData[key(home->homeId())] = home;
    });
}

void JVHomeCacheService::addHomeInfo(HomePtr home)
{
    if (!home)
        return;
    enqueue([home](Maps& m) {
        std::string k = key(home->homeId());
        // A home already held keeps its record, and no second notification goes out.
        if (m.homeData.contains(k))
            return;
        // An explicit add overrides an earlier removal; without this the home's later room, device
        // and group updates would be ignored.
        m.removedHomes.erase(k);
        m.homeData[k] = home;
        JVSDKNotification::jvsdk_postNotificationName_object(kNotificationHomeAdded,
            JVNotificationPayload::make(Value::dict({ { "homeId", k } })));
    });
}

void JVHomeCacheService::updateRoomList(std::vector<RoomPtr> rooms, std::int64_t homeId)
{
    enqueue([rooms = std::move(rooms), homeId](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        auto& list = m.homeRoomRelation[key(homeId)];
        // The old records go before the new ones are stored. The other way round, a room present
        // in both lists would lose its new record.
        for (const auto& id : list)
            m.roomData.erase(id);
        list.clear();
        for (const auto& r : rooms) {
            if (!r)
                continue;
            m.roomData[key(r->roomId())] = r;
            list.push_back(key(r->roomId()));
        }
    });
}

void JVHomeCacheService::updateRoomModel(RoomPtr room, std::int64_t homeId)
{
    if (!room)
        return;
    enqueue([room, homeId](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        auto& list = m.homeRoomRelation[key(homeId)];
        std::string id = key(room->roomId());
        // A room already listed keeps its place and gets the new record; a new one goes to the
        // end.
        if (!containsId(list, id))
            list.push_back(id);
        m.roomData[id] = room;
    });
}

void JVHomeCacheService::removeRoom(std::int64_t, std::int64_t roomId)
{
    enqueue([roomId](Maps& m) {
        std::string id = key(roomId);
        // The home id is not used: the room leaves whichever home lists it. Its devices and groups
        // stay cached.
        for (auto& [home, list] : m.homeRoomRelation)
            eraseId(list, id);
        m.roomDeviceRelation.erase(id);
        m.roomGroupRelation.erase(id);
        m.roomData.erase(id);
    });
}

// Replaces the home's devices as a whole. If the home holds a and b and the answer brings b and c,
// then a's record goes, b's is replaced and c's is added. Room and group lists may still name a;
// lookups then skip it.
void JVHomeCacheService::updateDeviceList(std::vector<DevicePtr> devices, std::int64_t homeId,
    JVReportedDps::Mark askedAt)
{
    enqueue([devices = std::move(devices), homeId, askedAt](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        // Has to come before the loop below, which erases the held records the reported points are
        // taken from.
        keepReportedPoints(m.deviceData, devices, askedAt);
        auto& list = m.homeDeviceRelation[key(homeId)];
        for (const auto& id : list)
            m.deviceData.erase(id);
        list.clear();
        for (const auto& d : devices) {
            if (!d)
                continue;
            d->setHomeId(homeId);
            m.deviceData[d->devId()] = d;
            list.push_back(d->devId());
        }
    });
}

void JVHomeCacheService::addDeviceModel(DevicePtr device, std::int64_t homeId)
{
    if (device)
        addDeviceModelList({ device }, homeId);
}

// Adds to the home's devices instead of replacing them: a device already listed keeps its place
// and gets the new record. Each one is also subscribed right away, which updateDeviceList() does
// not do.
void JVHomeCacheService::addDeviceModelList(std::vector<DevicePtr> devices, std::int64_t homeId)
{
    enqueue([devices = std::move(devices), homeId](Maps& m) {
        // The list is extended as a copy and stored after the loop, so until then the home's own
        // list does not show the new devices, though their records can already be found by id.
        IdList list = m.homeDeviceRelation[key(homeId)];
        for (const auto& d : devices) {
            if (!d)
                continue;
            std::string id = d->devId();
            if (!containsId(list, id))
                list.push_back(id);
            d->setHomeId(homeId);
            m.deviceData[id] = d;
            JVHomeCacheTopics::subscribeDevice(*d);
            JVDeviceUtils::gatewayAdded(id);
        }
        m.homeDeviceRelation[key(homeId)] = std::move(list);
    });
}

void JVHomeCacheService::removeDeviceWithDevId(const std::string& devId)
{
    enqueue([devId](Maps& m) {
        if (!m.deviceData.contains(devId))
            return;
        for (auto& [group, list] : m.groupDeviceRelation)
            eraseId(list, devId);
        m.takeDeviceOutOfRooms(devId);
        // Stays empty when no home lists the device, as can happen with a shared one.
        std::string homeKey;
        for (auto& [home, list] : m.homeDeviceRelation) {
            if (containsId(list, devId)) {
                eraseId(list, devId);
                homeKey = home;
                // The search ends at the first home that lists the device.
                break;
            }
        }
        m.deviceData.erase(devId);
        // These steps run after the maps have changed, so a lookup made from them no longer finds
        // the device. They are posted without waiting: the main thread may itself be waiting in a
        // lookup, and a synchronous call would deadlock.
        DispatchQueue::main()->async([devId, homeKey] {
            JVHomeCacheTopics::unsubscribe(JVHomeCacheTopics::deviceTopic(devId));
            JVSDKNotification::jvsdk_postNotificationName(kNotificationCheckBLEDevice);
            JVDeviceUtils::gatewayRemoved(devId, homeKey);
        });
    });
}

void JVHomeCacheService::updateGroupList(std::vector<GroupPtr> groups, std::int64_t homeId)
{
    enqueue([groups = std::move(groups), homeId](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        auto& list = m.homeGroupRelation[key(homeId)];
        // As with devices, old records go first so that a group in both lists ends with its new
        // record. The lists of the groups' member devices are not touched.
        for (const auto& id : list)
            m.groupData.erase(id);
        list.clear();
        for (const auto& g : groups) {
            if (!g)
                continue;
            g->setHomeId(homeId);
            m.groupData[g->groupId()] = g;
            list.push_back(g->groupId());
        }
    });
}

void JVHomeCacheService::addGroupModel(GroupPtr group, std::int64_t homeId)
{
    if (!group)
        return;
    enqueue([group, homeId](Maps& m) {
        std::string id = group->groupId();
        // A group already held is left as it is, and is neither subscribed nor announced a second
        // time.
        if (m.groupData.contains(id))
            return;
        group->setHomeId(homeId);
        auto& list = m.homeGroupRelation[key(homeId)];
        if (!id.empty() && !containsId(list, id)) {
            list.push_back(id);
            m.groupData[id] = group;
        }
        JVHomeCacheTopics::subscribeGroup(*group);
        JVDeviceUtils::groupAdded(id);
    });
}

void JVHomeCacheService::removeGroupWithGroupId(std::int64_t groupId)
{
    enqueue([groupId](Maps& m) {
        std::string id = key(groupId);
        auto it = m.groupData.find(id);
        if (it == m.groupData.end())
            return;
        // This reference keeps the record alive after it is erased from the map; its type, mesh
        // and local id are still read below.
        GroupPtr group = it->second;
        m.takeGroupOutOfRooms(id);
        std::int64_t homeId = 0;
        for (auto& [home, list] : m.homeGroupRelation) {
            if (containsId(list, id)) {
                eraseId(list, id);
                homeId = std::strtoll(home.c_str(), nullptr, 10);
                break;
            }
        }
        m.groupDeviceRelation.erase(id);
        m.groupData.erase(id);
        // Frees the group's address in its mesh so it can be given out again. The local id is read
        // as decimal because updateRelations() stores it that way: "8001" from the cloud becomes
        // "32769" on the record, which matches the number 0x8001 in the list.
        if (group->type() == 1) {
            auto& addresses = m.meshGroupAddData[group->meshId()];
            std::int64_t address = std::strtoll(group->localId().c_str(), nullptr, 10);
            addresses.erase(std::remove(addresses.begin(), addresses.end(), address), addresses.end());
        }
        JVHomeCacheTopics::unsubscribe(JVHomeCacheTopics::groupTopic(id));
        JVDeviceUtils::groupRemoved(id, key(homeId));
    });
}

void JVHomeCacheService::updateGroupProductList(const Value& products)
{
    enqueue([products](Maps& m) {
        // Merges into what is held: products missing from the list stay, and entries without an id
        // are skipped.
        for (const Value& p : products.arrayValue()) {
            std::string id = keyOf(p["id"]);
            if (!id.empty())
                m.groupProductData[id] = p;
        }
    });
}

void JVHomeCacheService::updateMeshModel(MeshPtr mesh)
{
    if (!mesh)
        return;
    enqueue([mesh](Maps& m) { m.meshData[mesh->meshId()] = mesh; });
}

// Gives back an address, for instance one reserved for a group that was not created. An address
// that is not in the list changes nothing.
void JVHomeCacheService::removeMeshGroupWithAddress(std::int64_t address, const std::string& meshId)
{
    enqueue([address, meshId](Maps& m) {
        auto& list = m.meshGroupAddData[meshId];
        list.erase(std::remove(list.begin(), list.end(), address), list.end());
    });
}

// Applies the cloud's relation tree, a dictionary from node type to nodes whose children are again
// grouped by type. Type 2 lists the home's rooms, type 5 each group's devices and type 3 each
// mesh's groups. Each type writes its own relation, so the order in which they come does not
// matter. The groups must already be cached, because the mesh branch reads and changes their
// records.
void JVHomeCacheService::updateRelations(const Value& relations, std::int64_t homeId)
{
    enqueue([relations, homeId](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        for (const auto& [typeText, nodes] : relations.dictionaryValue()) {
            std::int64_t type = jvsdk_toInt(Value(typeText));
            if (type == 2) {
                auto& rooms = m.homeRoomRelation[key(homeId)];
                // The list is emptied even when no node came. Only the first node is read, and the
                // check below keeps nodes[0] off an empty array.
                rooms.clear();
                if (!nodes.arrayValue().empty())
                    for (const Value& room : nodes[0]["children"]["4"].arrayValue())
                        rooms.push_back(keyOf(room["id"]));
            } else if (type == 5) {
                for (const Value& node : nodes.arrayValue()) {
                    IdList devices;
                    for (const Value& child : node["children"]["6"].arrayValue())
                        devices.push_back(keyOf(child["id"]));
                    // A group named here has its device list replaced, possibly by an empty one;
                    // groups not named keep theirs.
                    m.groupDeviceRelation[keyOf(node["id"])] = std::move(devices);
                }
            } else if (type == 3) {
                for (const Value& node : nodes.arrayValue()) {
                    std::vector<std::int64_t> addresses;
                    for (const Value& child : node["children"]["5"].arrayValue()) {
                        std::string localId = jvsdk_toString(child["localId"]).value_or("");
                        // The cloud sends the local id as hexadecimal text: "8001" is read as
                        // 32769.
                        auto address = std::int64_t(std::strtoul(localId.c_str(), nullptr, 16));
                        auto group = m.groupData.find(keyOf(child["id"]));
                        // Groups of type 2 take no address in this list, and their records stay
                        // unchanged.
                        if (group != m.groupData.end() && group->second->type() == 2)
                            continue;
                        if (group != m.groupData.end()) {
                            char text[32];
                            // Written back as decimal with at least four digits, so 5 becomes
                            // "0005" and 32769 stays "32769". removeGroupWithGroupId() relies on
                            // this form.
                            std::snprintf(text, sizeof text, "%04lld", static_cast<long long>(address));
                            group->second->setLocalId(text);
                            group->second->setMeshId(jvsdk_toString(child["meshId"]).value_or(""));
                        }
                        // The address counts as taken even when the group's record is not held, so
                        // it is not given out a second time.
                        addresses.push_back(address);
                    }
                    m.meshGroupAddData[keyOf(node["id"])] = std::move(addresses);
                }
            }
        }
    });
}

// Sets the display order and rebuilds the home's room lists from one flat list. Devices, groups
// and the home's rooms must be updated first: an item without a cached record is skipped, and only
// rooms the home already lists are emptied.
void JVHomeCacheService::updateDeviceOrGroupOrder(const Value& orderList, std::int64_t homeId)
{
    enqueue([orderList, homeId](Maps& m) {
        if (m.wasRemoved(homeId))
            return;
        for (const auto& room : m.homeRoomRelation[key(homeId)]) {
            // Items are appended below without a check for duplicates, so without this step a
            // repeated update would list each device twice.
            m.roomDeviceRelation.erase(room);
            m.roomGroupRelation.erase(room);
        }
        for (const Value& item : orderList.arrayValue()) {
            std::int64_t bizType = jvsdk_toInt(item["bizType"]);
            std::string bizId = keyOf(item["bizId"]);
            std::int64_t roomId = jvsdk_toInt(item["roomId"]);
            // Shared by devices and groups, which differ only in the record map and room lists
            // involved. An item with roomId 12 is appended to list "12" in the order of the
            // answer; one with a room id below 1 joins no list.
            auto place = [&](auto& record, auto& roomLists) {
                record->setDisplayOrder(jvsdk_toInt(item["displayOrder"]));
                record->setHomeDisplayOrder(jvsdk_toInt(item["homeDisplayOrder"]));
                record->setHomeId(homeId);
                if (roomId >= 1) {
                    record->setRoomId(roomId);
                    roomLists[keyOf(item["roomId"])].push_back(bizId);
                }
            };
            if (bizType == 6) {
                if (auto it = m.deviceData.find(bizId); it != m.deviceData.end())
                    place(it->second, m.roomDeviceRelation);
            } else if (bizType == 5) {
                if (auto it = m.groupData.find(bizId); it != m.groupData.end())
                    place(it->second, m.roomGroupRelation);
            }
        }
    });
}

// Gives the room exactly the listed devices and groups, in that order, and takes them out of any
// other room. The new lists are built aside and stored at the end, while the old ones are used to
// find the records that leave.
void JVHomeCacheService::updateRoomRelationWithDeviceGroupList(const Value& list, std::int64_t roomId)
{
    enqueue([list, roomId](Maps& m) {
        std::string r = key(roomId);
        IdList devices, groups;
        for (const Value& item : list.arrayValue()) {
            std::int64_t type = jvsdk_toInt(item["type"]);
            std::string id = keyOf(item["id"]);
            if (type == 6) {
                // Repeated for each item, yet it does not undo earlier ones, because an item
                // already handled has left the old list. With a and b in the room and b and c
                // listed, b's turn clears both and sets b again; c's turn clears only a.
                for (const auto& old : m.devicesOfRoom(r))
                    old->setRoomId(0);
                m.takeDeviceOutOfRooms(id);
                if (auto it = m.deviceData.find(id); it != m.deviceData.end()) {
                    it->second->setDisplayOrder(jvsdk_toInt(item["displayOrder"]));
                    it->second->setRoomId(roomId);
                }
                // Listed even without a cached record; lookups skip the id until the record
                // arrives.
                devices.push_back(id);
            } else if (type == 5) {
                for (const auto& old : m.groupsOfRoom(r))
                    old->setRoomId(0);
                m.takeGroupOutOfRooms(id);
                if (auto it = m.groupData.find(id); it != m.groupData.end()) {
                    it->second->setDisplayOrder(jvsdk_toInt(item["displayOrder"]));
                    it->second->setRoomId(roomId);
                }
                groups.push_back(id);
            }
        }
        m.roomDeviceRelation[r] = std::move(devices);
        m.roomGroupRelation[r] = std::move(groups);
    });
}

// Moves a device to a room. Leaving all rooms first keeps it in one at most, and adding it again
// to its present room moves it to the end. The relation is stored even if the record is not held
// yet.
void JVHomeCacheService::addRoomDeviceRelationWithDeviceId(const std::string& devId, std::int64_t homeId,
    std::int64_t roomId)
{
    enqueue([devId, homeId, roomId](Maps& m) {
        if (auto it = m.deviceData.find(devId); it != m.deviceData.end()) {
            it->second->setHomeId(homeId);
            it->second->setRoomId(roomId);
        }
        m.takeDeviceOutOfRooms(devId);
        auto& list = m.roomDeviceRelation[key(roomId)];
        if (!containsId(list, devId))
            list.push_back(devId);
    });
}

void JVHomeCacheService::addRoomGroupRelationWithGroupId(std::int64_t groupId, std::int64_t homeId,
    std::int64_t roomId)
{
    enqueue([groupId, homeId, roomId](Maps& m) {
        std::string id = key(groupId);
        if (auto it = m.groupData.find(id); it != m.groupData.end()) {
            it->second->setHomeId(homeId);
            it->second->setRoomId(roomId);
        }
        // The same rule as for devices: a group is taken out of every room before it joins the new
        // one.
        m.takeGroupOutOfRooms(id);
        auto& list = m.roomGroupRelation[key(roomId)];
        if (!containsId(list, id))
            list.push_back(id);
    });
}

// The record's own room goes with the relation: pages read the room from
// the record and would go on naming the room it left.
void JVHomeCacheService::removeRoomDeviceRelationWithDevId(const std::string& devId, std::int64_t)
{
    enqueue([devId](Maps& m) {
        if (auto it = m.deviceData.find(devId); it != m.deviceData.end())
            it->second->setRoomId(0);
        m.takeDeviceOutOfRooms(devId);
    });
}

void JVHomeCacheService::removeRoomGroupRelationWithGroupId(std::int64_t groupId, std::int64_t)
{
    enqueue([groupId](Maps& m) {
        std::string id = key(groupId);
        if (auto it = m.groupData.find(id); it != m.groupData.end())
            it->second->setRoomId(0);
        m.takeGroupOutOfRooms(id);
    });
}

void JVHomeCacheService::updateDeviceGroupRelationWithDeviceList(std::vector<std::string> devIds,
    std::int64_t groupId, bool shouldNotify)
{
    enqueue([devIds = std::move(devIds), groupId, shouldNotify](Maps& m) {
        // Stored before the notice below, so a lookup made in response finds the new members.
        m.groupDeviceRelation[key(groupId)] = devIds;
        if (shouldNotify)
            JVDeviceUtils::groupUpdate(key(groupId));
    });
}

void JVHomeCacheService::updateSharedDeviceList(std::vector<DevicePtr> devices, JVReportedDps::Mark askedAt)
{
    enqueue([devices = std::move(devices), askedAt](Maps& m) {
        // Has to precede the erasing below, while the old shared records can still be found.
        keepReportedPoints(m.deviceData, devices, askedAt);
        for (auto it = m.deviceData.begin(); it != m.deviceData.end();) {
            if (!it->second->isShare()) {
                ++it;
                continue;
            }
            // A shared device that a home also lists belongs to the account itself now: it stays
            // and loses its share mark. Other shared devices go, and come back only if the new
            // list names them.
            bool listed = std::any_of(m.homeDeviceRelation.begin(), m.homeDeviceRelation.end(),
                [&](const auto& entry) { return containsId(entry.second, it->first); });
            if (listed) {
                it->second->setIsShare(false);
                ++it;
            } else {
                it = m.deviceData.erase(it);
            }
        }
        for (const auto& d : devices)
            if (d)
                m.deviceData[d->devId()] = d;
    });
}

void JVHomeCacheService::updateSharedGroupList(std::vector<GroupPtr> groups)
{
    enqueue([groups = std::move(groups)](Maps& m) {
        // Here all shared groups go at once, without looking at the home lists. The mark set below
        // is what lets the next call find them.
        std::erase_if(m.groupData, [](const auto& entry) { return entry.second->isShare(); });
        for (const auto& g : groups) {
            if (!g)
                continue;
            g->setIsShare(true);
            m.groupData[g->groupId()] = g;
        }
    });
}

// Takes the home out with its rooms and with the devices and groups that are not shared. A home
// that is not held changes nothing, so a second removal posts no second notification.
void JVHomeCacheService::removeHome(std::int64_t homeId)
{
    enqueue([homeId](Maps& m) {
        std::string h = key(homeId);
        if (!m.homeData.contains(h))
            return;
        JVHomeCacheTopics::unsubscribe(JVHomeCacheTopics::homeTopic(homeId));
        for (const auto& id : m.homeDeviceRelation[h]) {
            auto it = m.deviceData.find(id);
            // A shared device keeps its record and its subscription, since it reaches the account
            // by sharing and not just through this home.
            if (it != m.deviceData.end() && it->second->isShare())
                continue;
            JVHomeCacheTopics::unsubscribe(JVHomeCacheTopics::deviceTopic(id));
            m.deviceData.erase(id);
        }
        for (const auto& id : m.homeGroupRelation[h]) {
            auto it = m.groupData.find(id);
            if (it != m.groupData.end() && it->second->isShare())
                continue;
            JVHomeCacheTopics::unsubscribe(JVHomeCacheTopics::groupTopic(id));
            m.groupData.erase(id);
        }
        for (const auto& id : m.homeRoomRelation[h])
            m.roomData.erase(id);
        m.homeGroupRelation.erase(h);
        m.homeDeviceRelation.erase(h);
        m.homeRoomRelation.erase(h);
        m.homeData.erase(h);
        // From here on, queued room, device, group, relation and order updates for this home are
        // ignored until it is listed or added again.
        m.removedHomes.insert(h);
        // Posted last, when a lookup no longer finds the home or its lists.
        JVSDKNotification::jvsdk_postNotificationName_object(kNotificationHomeRemoved,
            JVNotificationPayload::make(Value::dict({ { "homeId", homeId } })));
    });
}

void JVHomeCacheService::reset()
{
    enqueue([](Maps& m) {
        m.clear();
        // Cleared in the same queued step as the records, so no update can run between the two and
        // merge old reported points into new devices.
        JVReportedDps::shared().clear();
    });
}
