#pragma once
// JVHomeCacheService: the device kit's one in-memory store of what the
// signed-in user can see: homes, rooms, devices, groups, meshes, the
// product descriptions of group products and the relations between them.
//
// All thirteen maps live on one serial queue. Updates are queued there and
// return at once; lookups wait on the queue, so they see every update
// called before them, from any thread (the main queue included). The cache
// hands out its records themselves; fields change in place on the queue,
// each behind its record's lock.
//
//   auto cache = JVHomeCacheService::sharedInstance();
//   cache->addDeviceModel(device, homeId);                  // queued
//   auto devices = cache->getDeviceListWithHomeId(homeId);  // waits, sees it
//
// It keeps the MQTT topics of what it holds subscribed (subscribeAllTopic
// at every connect), fills itself at login from its two encrypted archives
// (JVHomeCacheArchive) and is emptied at logout.
//
// Thread-safety: every call is safe from any thread; a lookup made from the
// cache's own queue runs in place rather than waiting on itself.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Value.h"
#include "sdk/base/mqtt/JarvoSmartMQTTChannelDelegate.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Service/JVReportedDps.h"

class JVHomeCacheService : public JarvoSmartMQTTChannelDelegate,
                           public std::enable_shared_from_this<JVHomeCacheService> {
public:
    using DevicePtr = std::shared_ptr<JarvoSmartDeviceModel>;
    using GroupPtr = std::shared_ptr<JarvoSmartGroupModel>;
    using HomePtr = std::shared_ptr<JarvoSmartHomeModel>;
    using RoomPtr = std::shared_ptr<JarvoSmartRoomModel>;
    using MeshPtr = std::shared_ptr<JarvoSmartBleMeshModel>;

    static constexpr const char* kDefaultLastAppVersion = "kDefaultLastAppVersion";
    // The own app key of two digits that isJarvoApp() accepts besides the
    // long one.
    static constexpr const char* kOwnShortAppKey = "42";
    static constexpr const char* kOwnAppKey = "kqp7vzrb2xwhcm8fgtla";

    static std::shared_ptr<JVHomeCacheService> sharedInstance();
    // Registers the shared cache for the login and logout notifications.
    static void registerForLogin();

    // Lookups.
    std::vector<HomePtr> getHomeList();
    HomePtr getHomeInfoWithHomeId(std::int64_t homeId);
    std::vector<RoomPtr> getRoomListWithHomeId(std::int64_t homeId);
    RoomPtr getRoomInfoWithHomeId_roomId(std::int64_t homeId, std::int64_t roomId);
    std::vector<DevicePtr> getDeviceListWithHomeId(std::int64_t homeId);
    std::vector<GroupPtr> getGroupListWithHomeId(std::int64_t homeId);
    std::vector<DevicePtr> getDeviceListWithRoomId(std::int64_t roomId);
    std::vector<GroupPtr> getGroupListWithRoomId(std::int64_t roomId);
    std::vector<DevicePtr> getDeviceListWithGroupId(std::int64_t groupId);
    DevicePtr getDeviceInfoWithDevId(const std::string& devId);
    GroupPtr getGroupInfoWithGroupId(std::int64_t groupId);
    std::vector<DevicePtr> getAllDeviceList();
    std::vector<GroupPtr> getAllGroupList();
    std::vector<DevicePtr> getSharedDeviceList();
    std::vector<GroupPtr> getSharedGroupList();
    std::vector<MeshPtr> getAllMeshList();
    MeshPtr getMeshModelWithMeshId(const std::string& meshId);
    MeshPtr getMeshModelWithHomeId_isSigMesh(std::int64_t homeId, bool isSigMesh);
    Value getGroupProductWithProductId(const std::string& productId);
    std::size_t getMeshGroupCountFromLocalWithMeshId(const std::string& meshId);
    std::int64_t getMeshGroupAddressFromLocalWithMeshId(const std::string& meshId);

    // Updates, queued in call order.
    void updateHomesList(std::vector<HomePtr> homes);
    void updateHomeInfo(HomePtr home);
    void addHomeInfo(HomePtr home);
    void updateRoomList(std::vector<RoomPtr> rooms, std::int64_t homeId);
    void updateRoomModel(RoomPtr room, std::int64_t homeId);
    void removeRoom(std::int64_t homeId, std::int64_t roomId);
    // The cloud's copies replace the cached ones, but a point a device
    // reported after `askedAt` (when the list was asked for) keeps its
    // reported value.
    void updateDeviceList(std::vector<DevicePtr> devices, std::int64_t homeId,
        JVReportedDps::Mark askedAt = JVReportedDps::kLatest);
    void addDeviceModel(DevicePtr device, std::int64_t homeId);
    void addDeviceModelList(std::vector<DevicePtr> devices, std::int64_t homeId);
    void removeDeviceWithDevId(const std::string& devId);
    void updateGroupList(std::vector<GroupPtr> groups, std::int64_t homeId);
    void addGroupModel(GroupPtr group, std::int64_t homeId);
    void removeGroupWithGroupId(std::int64_t groupId);
    void updateGroupProductList(const Value& products);
    void updateMeshModel(MeshPtr mesh);
    void removeMeshGroupWithAddress(std::int64_t address, const std::string& meshId);
    void updateRelations(const Value& relations, std::int64_t homeId);
    void updateDeviceOrGroupOrder(const Value& orderList, std::int64_t homeId);
    void updateRoomRelationWithDeviceGroupList(const Value& list, std::int64_t roomId);
    void addRoomDeviceRelationWithDeviceId(const std::string& devId, std::int64_t homeId, std::int64_t roomId);
    void addRoomGroupRelationWithGroupId(std::int64_t groupId, std::int64_t homeId, std::int64_t roomId);
    void removeRoomDeviceRelationWithDevId(const std::string& devId, std::int64_t roomId);
    void removeRoomGroupRelationWithGroupId(std::int64_t groupId, std::int64_t roomId);
    void updateDeviceGroupRelationWithDeviceList(std::vector<std::string> devIds, std::int64_t groupId,
        bool shouldNotify = true);
    void updateSharedDeviceList(std::vector<DevicePtr> devices, JVReportedDps::Mark askedAt = JVReportedDps::kLatest);
    void updateSharedGroupList(std::vector<GroupPtr> groups);
    void removeHome(std::int64_t homeId);
    void reset();

    // Life cycle.
    void loginAction();
    void logoutAction();
    void clearLocalCache();
    void initLocalCacheData();

    // Topics.
    void subscribeAllTopic();
    static bool isJarvoApp();
    bool respondsTo_mqttChannel_connectState_error() const override { return true; }
    void mqttChannel_connectState_error(JarvoSmartMQTTChannel& channel, std::int64_t state,
        const std::optional<NSError>& error) override;

    // Waits until every update queued so far has run (tests, benchmarks).
    void drain();
    const std::shared_ptr<DispatchQueue>& serialQueue() const { return m_serialQueue; }

    JVHomeCacheService();
    ~JVHomeCacheService() override;

private:
    struct Maps;
    template<class F> auto read(F&& f);
    void enqueue(std::function<void(Maps&)> work);
    std::vector<DevicePtr> devicesOf(const Maps& maps, const std::vector<std::string>& ids) const;
    std::vector<GroupPtr> groupsOf(const Maps& maps, const std::vector<std::string>& ids) const;

    std::shared_ptr<DispatchQueue> m_serialQueue;
    std::unique_ptr<Maps> m_maps;
};
