#pragma once
// JarvoSmartHome: the live object of one home. Its record, rooms, devices
// and groups are read from the home cache on every use; it loads the
// home's whole detail from the cloud into the cache, changes the home's
// name, place and rooms, dismisses it, orders its rooms, devices and
// groups, answers an invitation to it, and turns the cache's change
// notifications about its home (and about devices and groups shared with
// the user) into calls on a weak delegate.
//
//   auto home = JarvoSmartHome::homeWithHomeId(homeId);
//   home->setDelegate(self);
//   home->getHomeDetailWithSuccess([](auto record) { ... }, [](const NSError& e) { ... });
//
// It also lists and invites the home's members (JarvoSmartHomeInvitations.cpp)
// and reads the weather at its place (JarvoSmartHomeWeather.cpp).
//
// Every operation ends in exactly one block, on the main queue.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Model/JarvoSmartHomeModel.h"
#include "sdk/device/Model/JarvoSmartWeatherModel.h"
#include "sdk/device/Objects/JarvoSmartHomeMember.h"

struct NSNotification;
class JarvoSmartHome;
class JarvoSmartRequest;
class JVHomeService;
class JVRoomService;
class JVUploadService;

// Every method is optional: the defaults do nothing. The design's
// spelling "Deivice" is kept.
class JarvoSmartHomeDelegate {
public:
    using Device = std::shared_ptr<JarvoSmartDeviceModel>;
    using Group = std::shared_ptr<JarvoSmartGroupModel>;
    using Room = std::shared_ptr<JarvoSmartRoomModel>;
    virtual ~JarvoSmartHomeDelegate() = default;
    virtual void homeDidUpdateInfo(JarvoSmartHome&) { }
    virtual void homeDidUpdateSharedInfo(JarvoSmartHome&) { }
    virtual void homeDidUpdateRoomInfo(JarvoSmartHome&) { }
    virtual void home_didAddRoom(JarvoSmartHome&, const Room&) { }
    virtual void home_didRemoveRoom(JarvoSmartHome&, std::int64_t /*roomId*/) { }
    virtual void home_roomInfoUpdate(JarvoSmartHome&, const Room&) { }
    virtual void home_roomRelationUpdate(JarvoSmartHome&, const Room&) { }
    virtual void home_didAddDeivice(JarvoSmartHome&, const Device&) { }
    virtual void home_didRemoveDeivice(JarvoSmartHome&, const std::string& /*devId*/) { }
    virtual void home_deviceInfoUpdate(JarvoSmartHome&, const Device&) { }
    virtual void home_device_dpsUpdate(JarvoSmartHome&, const Device&, const Value& /*dps*/) { }
    virtual void home_device_warningInfoUpdate(JarvoSmartHome&, const Device&, const Value& /*warning*/) { }
    virtual void home_device_upgradeStatus(JarvoSmartHome&, const Device&, std::int64_t /*status*/) { }
    virtual void home_didAddGroup(JarvoSmartHome&, const Group&) { }
    virtual void home_group_dpsUpdate(JarvoSmartHome&, const Group&, const Value& /*dps*/) { }
    virtual void home_didRemoveGroup(JarvoSmartHome&, const std::string& /*groupId*/) { }
    virtual void home_groupInfoUpdate(JarvoSmartHome&, const Group&) { }
};

class JarvoSmartHome : public std::enable_shared_from_this<JarvoSmartHome> {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using HomeSuccess = std::function<void(const std::shared_ptr<JarvoSmartHomeModel>& home)>;
    using BoolSuccess = std::function<void(bool result)>;

    // Always an object, whether or not the cache holds the home.
    static std::shared_ptr<JarvoSmartHome> homeWithHomeId(std::int64_t homeId);
    explicit JarvoSmartHome(std::int64_t homeId);
    ~JarvoSmartHome();

    std::int64_t homeId() const { return m_homeId; }
    std::shared_ptr<JarvoSmartHomeModel> homeModel() const;
    std::vector<std::shared_ptr<JarvoSmartRoomModel>> roomList() const;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> deviceList() const;
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> groupList() const;
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> sharedDeviceList() const;
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> sharedGroupList() const;

    void setDelegate(const std::shared_ptr<JarvoSmartHomeDelegate>& delegate);
    std::shared_ptr<JarvoSmartHomeDelegate> delegate() const { return m_delegate.lock(); }
    std::shared_ptr<JVHomeService> homeService();
    // A service set here carries every later detail load of this home.
    void setHomeService(std::shared_ptr<JVHomeService> service)
    {
        m_homeServiceSetByCaller = service != nullptr;
        m_homeService = std::move(service);
    }

    // Success gets the home's record now in the cache (nullptr when this
    // object is gone by then).
    void getHomeDetailWithSuccess(HomeSuccess success, FailureBlock failure);
    // A place at exactly 0, 0 is not sent and not stored.
    void updateHomeInfoWithName(const std::string& name, const std::string& geoName, double latitude, double longitude,
        SuccessBlock success, FailureBlock failure);
    void updateHomeInfoWithName(const std::string& name, const std::string& geoName, double latitude, double longitude,
        const std::vector<std::string>& rooms, bool overWriteRoom, SuccessBlock success, FailureBlock failure);
    void dismissHomeWithSuccess(SuccessBlock success, FailureBlock failure);
    void addHomeRoomWithName(const std::string& name, SuccessBlock success, FailureBlock failure);
    void removeHomeRoomWithRoomId(std::int64_t roomId, SuccessBlock success, FailureBlock failure);
    void sortRoomList(const std::vector<std::shared_ptr<JarvoSmartRoomModel>>& rooms, SuccessBlock success,
        FailureBlock failure);
    // [{"bizId", "bizType": "6" device or "5" group}] in the wanted order.
    void sortDeviceOrGroupWithOrderList(const Value& orderList, SuccessBlock success, FailureBlock failure);
    void joinFamilyWithAccept(bool accept, BoolSuccess success, FailureBlock failure);

    // Members and invitations. A picture (PNG) is uploaded first; success
    // gets {"headPic": its stored name or "", "memberId": the cloud's answer as text}.
    using InvitationSuccess = std::function<void(const Value& result)>;
    void getHomeMemberListWithSuccess(std::function<void(const std::vector<JarvoSmartHomeMemberModel>&)> success,
        FailureBlock failure);
    void addHomeMemberWithName_headPic_countryCode_userAccount_isAdmin(const std::string& name,
        const std::optional<Bytes>& headPic, const std::string& countryCode, const std::string& userAccount,
        bool isAdmin, InvitationSuccess success, FailureBlock failure);
    void addHomeMemberWithName_headPic_countryCode_userAccount_role(const std::string& name,
        const std::optional<Bytes>& headPic, const std::string& countryCode, const std::string& userAccount,
        std::int64_t role, InvitationSuccess success, FailureBlock failure);
    // The design's spelling "Memeber" is kept.
    void addHomeMemberWithAddMemeberRequestModel(const JarvoSmartHomeAddMemberRequestModel& request,
        InvitationSuccess success, FailureBlock failure);

    // Weather at the home's place, and its weather dashboard.
    void getHomeWeatherSketchWithSuccess(std::function<void(const JarvoSmartWeatherSketchModel&)> success,
        FailureBlock failure);
    void getHomeWeatherDetailWithOption(const JarvoSmartWeatherOptionModel& option,
        std::function<void(const std::vector<JarvoSmartWeatherModel>&)> success, FailureBlock failure);

    std::shared_ptr<JVUploadService> uploadService();
    void setUploadService(std::shared_ptr<JVUploadService> service) { m_uploadService = std::move(service); }
    // Carries the room adds of this home; made on first use unless set.
    std::shared_ptr<JVRoomService> roomService();
    void setRoomService(std::shared_ptr<JVRoomService> service) { m_roomService = std::move(service); }

private:
    void invite(const char* version, Value params, const std::optional<Bytes>& headPic, InvitationSuccess success,
        FailureBlock failure);
    std::shared_ptr<JarvoSmartRequest> request();
    void update(const std::string& version, Value params, double latitude, double longitude, const std::string& name,
        const std::string& geoName, SuccessBlock success, FailureBlock failure);
    void observe(const char* name, void (JarvoSmartHome::*handler)(const NSNotification&));
    bool seen(const JarvoSmartDeviceModel& device) const { return device.homeId() == m_homeId || device.isShare(); }
    bool seen(const JarvoSmartGroupModel& group) const { return group.homeId() == m_homeId || group.isShare(); }
    bool sameHome(const Value& id) const;
    void deviceDps(const NSNotification& n);
    void deviceRemoved(const NSNotification& n);
    void deviceAdded(const NSNotification& n);
    void deviceInfo(const NSNotification& n);
    void homeInfo(const NSNotification& n);
    void roomRelation(const NSNotification& n);
    void roomRename(const NSNotification& n);
    void sharedList(const NSNotification& n);
    void groupInfo(const NSNotification& n);
    void groupDps(const NSNotification& n);
    void groupAdded(const NSNotification& n);
    void groupRemoved(const NSNotification& n);
    void warning(const NSNotification& n);
    void firmware(const NSNotification& n);

    std::int64_t m_homeId;
    std::weak_ptr<JarvoSmartHomeDelegate> m_delegate;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JVHomeService> m_homeService;
    bool m_homeServiceSetByCaller { false };
    std::shared_ptr<JVRoomService> m_roomService;
    std::shared_ptr<JVUploadService> m_uploadService;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
