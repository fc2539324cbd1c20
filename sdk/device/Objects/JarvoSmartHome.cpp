#include "sdk/device/Objects/JarvoSmartHome.h"

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Model/JVRecordText.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"
#include "sdk/device/Objects/JarvoSmartRoom.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "sdk/device/Service/JVHomeCacheService.h"
#include "sdk/device/Service/JVHomeService.h"
#include "sdk/device/Service/JVNotificationObject.h"
#include "sdk/device/Service/JVOnceOnMain.h"
#include "sdk/device/Service/JVRoomService.h"

std::shared_ptr<JarvoSmartHome> JarvoSmartHome::homeWithHomeId(std::int64_t homeId)
{
    return std::make_shared<JarvoSmartHome>(homeId);
}

JarvoSmartHome::JarvoSmartHome(std::int64_t homeId)
    : m_homeId(homeId)
{
}

JarvoSmartHome::~JarvoSmartHome()
{
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
}

std::shared_ptr<JarvoSmartHomeModel> JarvoSmartHome::homeModel() const { return JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(m_homeId); }
std::vector<std::shared_ptr<JarvoSmartRoomModel>> JarvoSmartHome::roomList() const { return JVHomeCacheService::sharedInstance()->getRoomListWithHomeId(m_homeId); }
std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartHome::deviceList() const { return JVHomeCacheService::sharedInstance()->getDeviceListWithHomeId(m_homeId); }
std::vector<std::shared_ptr<JarvoSmartGroupModel>> JarvoSmartHome::groupList() const { return JVHomeCacheService::sharedInstance()->getGroupListWithHomeId(m_homeId); }
std::vector<std::shared_ptr<JarvoSmartDeviceModel>> JarvoSmartHome::sharedDeviceList() const { return JVHomeCacheService::sharedInstance()->getSharedDeviceList(); }
std::vector<std::shared_ptr<JarvoSmartGroupModel>> JarvoSmartHome::sharedGroupList() const { return JVHomeCacheService::sharedInstance()->getSharedGroupList(); }

std::shared_ptr<JarvoSmartRequest> JarvoSmartHome::request()
{
    if (!m_request)
        m_request = std::make_shared<JarvoSmartRequest>();
    return m_request;
}

std::shared_ptr<JVHomeService> JarvoSmartHome::homeService()
{
    if (!m_homeService)
        m_homeService = std::make_shared<JVHomeService>();
    return m_homeService;
}

std::shared_ptr<JVRoomService> JarvoSmartHome::roomService()
{
    if (!m_roomService)
        m_roomService = std::make_shared<JVRoomService>();
    return m_roomService;
}

// ---- operations ----------------------------------------------------------------

void JarvoSmartHome::getHomeDetailWithSuccess(HomeSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<const std::shared_ptr<JarvoSmartHomeModel>&>(success, failure);
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    // A fresh service per load unless the caller chose one: a second load
    // never shares the first one's calls, and a caller's service stays.
    if (!m_homeServiceSetByCaller)
        m_homeService = std::make_shared<JVHomeService>();
    m_homeService->loadHomeDataWithHomeId(m_homeId,
        [weak, done] {
            auto self = weak.lock();
            done(self ? self->homeModel() : nullptr);
        },
        failed);
}

void JarvoSmartHome::update(const std::string& version, Value params, double latitude, double longitude,
    const std::string& name, const std::string& geoName, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    bool place = latitude != 0 || longitude != 0;
    params.set("gid", m_homeId);
    params.set("name", name);
    params.set("geoName", geoName);
    if (place) {
        params.set("lat", latitude);
        params.set("lon", longitude);
    }
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    std::int64_t homeId = m_homeId;
    request()->requestWithApiName("jarvo.m.location.update", params, version,
        [weak, homeId, name, geoName, place, latitude, longitude, done](const Value&) {
            if (auto home = JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId)) {
                home->setName(name);
                home->setGeoName(geoName);
                if (place) {
                    home->setLatitude(latitude);
                    home->setLongitude(longitude);
                }
                JVHomeCacheService::sharedInstance()->updateHomeInfo(home);
            }
            if (auto self = weak.lock())
                if (auto d = self->delegate())
                    d->homeDidUpdateInfo(*self);
            done();
        },
        failed);
}

void JarvoSmartHome::updateHomeInfoWithName(const std::string& name, const std::string& geoName, double latitude,
    double longitude, SuccessBlock success, FailureBlock failure)
{
    update("2.0", Value::dict(), latitude, longitude, name, geoName, std::move(success), std::move(failure));
}

void JarvoSmartHome::updateHomeInfoWithName(const std::string& name, const std::string& geoName, double latitude,
    double longitude, const std::vector<std::string>& rooms, bool overWriteRoom, SuccessBlock success,
    FailureBlock failure)
{
    Value names = Value::array();
    for (const auto& room : rooms)
        names.append(room);
    Value params = Value::dict({ { "rooms", names },
        { "options", Value::dict({ { "overWriteRoom", overWriteRoom } }).toJSON() } });
    update("3.0", params, latitude, longitude, name, geoName, std::move(success), std::move(failure));
}

void JarvoSmartHome::dismissHomeWithSuccess(SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::int64_t homeId = m_homeId;
    request()->requestWithApiName("jarvo.m.location.dismiss", Value::dict({ { "gid", homeId } }), "2.0",
        [homeId, done](const Value&) {
            JVHomeCacheService::sharedInstance()->removeHome(homeId);
            done();
        },
        failed);
}

void JarvoSmartHome::addHomeRoomWithName(const std::string& name, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    std::int64_t homeId = m_homeId;
    roomService()->createRoomWithName(name, homeId,
        [weak, homeId, name, done](const Value& reply) {
            auto room = JarvoSmartRoomModel::fromJSON(Value::dict({ { "id", reply["id"] }, { "name", name },
                { "displayOrder", reply["displayOrder"] } }));
            JVHomeCacheService::sharedInstance()->updateRoomModel(room, homeId);
            if (auto self = weak.lock())
                if (auto d = self->delegate()) {
                    d->homeDidUpdateRoomInfo(*self);
                    d->home_didAddRoom(*self, room);
                }
            done();
        },
        failed);
}

void JarvoSmartHome::removeHomeRoomWithRoomId(std::int64_t roomId, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    std::int64_t homeId = m_homeId;
    request()->requestWithApiName("jarvo.m.room.dismiss", Value::dict({ { "roomId", roomId } }), "2.0",
        [weak, homeId, roomId, done](const Value&) {
            JVHomeCacheService::sharedInstance()->removeRoom(homeId, roomId);
            if (auto self = weak.lock())
                if (auto d = self->delegate()) {
                    d->homeDidUpdateRoomInfo(*self);
                    d->home_didRemoveRoom(*self, roomId);
                }
            done();
        },
        failed);
}

void JarvoSmartHome::sortRoomList(const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& rooms, SuccessBlock success,
    FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    Value ids = Value::array();
    for (const auto& room : rooms)
        if (room && room->roomId() != 0)
            ids.append(room->roomId());
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    std::int64_t homeId = m_homeId;
    request()->requestWithApiName("jarvo.m.room.sort", Value::dict({ { "ids", ids } }), "1.0",
        [weak, homeId, done](const Value& reply) {
            std::vector<std::shared_ptr<JarvoSmartRoomModel>> sorted;
            for (const auto& item : reply.arrayValue()) {
                if (!item.contains("id"))
                    continue;
                auto room = JarvoSmartRoom::roomWithRoomId(jvsdk_toInt(item["id"]), homeId);
                if (!room)
                    continue;
                auto record = room->roomModel();
                record->setDisplayOrder(jvsdk_toInt(item["displayOrder"]));
                sorted.push_back(record);
            }
            JVHomeCacheService::sharedInstance()->updateRoomList(sorted, homeId);
            if (auto self = weak.lock())
                if (auto d = self->delegate())
                    d->homeDidUpdateRoomInfo(*self);
            done();
        },
        failed);
}

void JarvoSmartHome::sortDeviceOrGroupWithOrderList(const Value& orderList, SuccessBlock success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<>(success, failure);
    auto service = std::make_shared<JVHomeService>();
    service->updateDeviceAndGroupOrder(orderList, m_homeId, [service, done] { done(); }, failed);
}

void JarvoSmartHome::joinFamilyWithAccept(bool accept, BoolSuccess success, FailureBlock failure)
{
    auto [done, failed] = JVOnceOnMain::wrap<bool>(success, failure);
    std::int64_t homeId = m_homeId;
    request()->requestWithApiName("jarvo.m.group.member.process", Value::dict({ { "gid", homeId }, { "action", accept } }),
        "1.0",
        [homeId, accept, done](const Value& reply) {
            if (accept)
                if (auto home = JVHomeCacheService::sharedInstance()->getHomeInfoWithHomeId(homeId)) {
                    home->setDealStatus(2);
                    JVHomeCacheService::sharedInstance()->updateHomeInfo(home);
                }
            done(jvsdk_toBool(reply));
        },
        failed);
}

// ---- notifications ---------------------------------------------------------------

void JarvoSmartHome::observe(const char* name, void (JarvoSmartHome::*handler)(const NSNotification&))
{
    std::weak_ptr<JarvoSmartHome> weak = weak_from_this();
    NSNotificationCenter::defaultCenter().addObserver(m_observerOwner, name, [weak, handler](const NSNotification& n) {
        if (auto self = weak.lock())
            ((*self).*handler)(n);
    });
}

void JarvoSmartHome::setDelegate(const std::shared_ptr<JarvoSmartHomeDelegate>& delegate)
{
    m_delegate = delegate;
    NSNotificationCenter::defaultCenter().removeObserver(m_observerOwner.get());
    observe(kNotificationDeviceDpsUpdate, &JarvoSmartHome::deviceDps);
    observe(kNotificationMeshDeviceDpsChange, &JarvoSmartHome::deviceDps);
    observe(kNotificationGatewayRemoved, &JarvoSmartHome::deviceRemoved);
    observe(kNotificationGatewayListAdded, &JarvoSmartHome::deviceAdded);
    observe(kNotificationGatewayInfoUpdate, &JarvoSmartHome::deviceInfo);
    observe(kNotificationDeviceInfoUpdate, &JarvoSmartHome::deviceInfo);
    observe(kNotificationHomeInfoUpdate, &JarvoSmartHome::homeInfo);
    observe(kNotificationRoomRelation, &JarvoSmartHome::roomRelation);
    observe(kNotificationRoomRename, &JarvoSmartHome::roomRename);
    observe(kNotificationSharedListUpdate, &JarvoSmartHome::sharedList);
    observe(kNotificationGroupUpdate, &JarvoSmartHome::groupInfo);
    observe(kNotificationGroupDpsUpdate, &JarvoSmartHome::groupDps);
    observe(KNotificationCreateGroup, &JarvoSmartHome::groupAdded);
    observe(kNotificationGroupRemoved, &JarvoSmartHome::groupRemoved);
    observe(kNotificationProductWarning, &JarvoSmartHome::warning);
    observe(kNotificationFirmwareUpgrade, &JarvoSmartHome::firmware);
}

bool JarvoSmartHome::sameHome(const Value& id) const
{
    return jvsdk_toInt(Value(jv_recordText(id))) == m_homeId;
}

void JarvoSmartHome::deviceDps(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(jv_recordText(o["devId"]));
    if (auto d = delegate(); d && device && seen(*device))
        d->home_device_dpsUpdate(*this, device, o["dps"]);
}

void JarvoSmartHome::deviceRemoved(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && sameHome(o["homeId"]))
        d->home_didRemoveDeivice(*this, jv_recordText(o["gwId"]));
}

void JarvoSmartHome::deviceAdded(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(jv_recordText(o["gwId"]));
    if (auto d = delegate(); d && device && device->homeId() == m_homeId && !device->isShare())
        d->home_didAddDeivice(*this, device);
}

void JarvoSmartHome::deviceInfo(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto object = JarvoSmartDevice::deviceWithDeviceId(jv_recordText(o["gwId"]));
    auto device = object ? object->deviceModel() : nullptr;
    if (auto d = delegate(); d && device && seen(*device))
        d->home_deviceInfoUpdate(*this, device);
}

void JarvoSmartHome::homeInfo(const NSNotification& n)
{
    if (auto d = delegate(); d && sameHome(JVNotificationPayload::valueOf(n)["homeId"]))
        d->homeDidUpdateInfo(*this);
}

void JarvoSmartHome::roomRelation(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && sameHome(o["homeId"])) {
        auto room = JarvoSmartRoom::roomWithRoomId(jvsdk_toInt(o["roomId"]), m_homeId);
        d->home_roomRelationUpdate(*this, room ? room->roomModel() : nullptr);
    }
}

void JarvoSmartHome::roomRename(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && sameHome(o["homeId"])) {
        auto room = JarvoSmartRoom::roomWithRoomId(jvsdk_toInt(o["roomId"]), m_homeId);
        d->home_roomInfoUpdate(*this, room ? room->roomModel() : nullptr);
    }
}

void JarvoSmartHome::sharedList(const NSNotification&)
{
    if (auto d = delegate())
        d->homeDidUpdateSharedInfo(*this);
}

void JarvoSmartHome::groupInfo(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(jvsdk_toInt(o["groupId"]));
    if (auto d = delegate(); d && group && seen(*group))
        d->home_groupInfoUpdate(*this, group);
}

void JarvoSmartHome::groupDps(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(jvsdk_toInt(o["groupId"]));
    if (auto d = delegate(); d && group && seen(*group))
        d->home_group_dpsUpdate(*this, group, o["dps"]);
}

void JarvoSmartHome::groupAdded(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto group = JVHomeCacheService::sharedInstance()->getGroupInfoWithGroupId(jvsdk_toInt(o["groupId"]));
    if (auto d = delegate(); d && group && group->homeId() == m_homeId && !group->isShare())
        d->home_didAddGroup(*this, group);
}

void JarvoSmartHome::groupRemoved(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    if (auto d = delegate(); d && sameHome(o["homeId"]))
        d->home_didRemoveGroup(*this, jv_recordText(o["groupId"]));
}

void JarvoSmartHome::warning(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    auto device = JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(jv_recordText(o["devId"]));
    if (auto d = delegate(); d && device && seen(*device))
        d->home_device_warningInfoUpdate(*this, device, o);
}

void JarvoSmartHome::firmware(const NSNotification& n)
{
    Value o = JVNotificationPayload::valueOf(n);
    std::string devId = jv_recordText(o["devId"]), gwId = jv_recordText(o["gwId"]);
    std::string id = !gwId.empty() && !devId.empty() && gwId != devId ? devId : gwId;
    auto device = id.empty() ? nullptr : JVHomeCacheService::sharedInstance()->getDeviceInfoWithDevId(id);
    if (!device)
        return;
    std::int64_t status = jvsdk_toInt(o["status"]);
    device->setUpgrading(status == 2);
    if (auto d = delegate(); d && device->homeId() == m_homeId)
        d->home_device_upgradeStatus(*this, device, status);
}
