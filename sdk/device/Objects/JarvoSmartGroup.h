#pragma once
// JarvoSmartGroup: the live object for one group of devices. It holds only
// the group id and reads the record from the home cache on every use; it
// sends the group's management calls, publishes its data points by the road
// of JVGroupPublishRoad, and turns the cache's change notifications for its
// group into calls on a weak delegate.
//
//   auto group = JarvoSmartGroup::groupWithGroupId(groupId);   // nullptr when not cached
//   group->setDelegate(self);
//   group->publishDps(Value::dict({{"1", true}}), [] { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one of its blocks, on the main queue.
//
// Thread-safety: use on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"
#include "sdk/device/Service/JVDeviceGroupService.h"

struct NSNotification;
class JarvoSmartGroup;
class JarvoSmartHome;

class JarvoSmartGroupDelegate {
public:
    virtual ~JarvoSmartGroupDelegate() = default;
    virtual void group_dpsUpdate(JarvoSmartGroup&, const Value& /*dps*/) { }
    virtual void groupInfoUpdate(JarvoSmartGroup&) { }
    virtual void groupRemove(const std::string& /*groupId*/) { }
    virtual void group_dpCodesUpdate(JarvoSmartGroup&, const Value& /*dpCodes*/) { }
    virtual void group_addResponseCode(JarvoSmartGroup&, const Value& /*codes*/) { }
    virtual void group_removeResponseCode(JarvoSmartGroup&, const Value& /*codes*/) { }
};

class JarvoSmartGroup : public std::enable_shared_from_this<JarvoSmartGroup> {
public:
    using SuccessBlock = std::function<void()>;
    using FailureBlock = std::function<void(const NSError& error)>;
    using GroupSuccess = std::function<void(const std::shared_ptr<JarvoSmartGroup>& group)>;
    using DevListSuccess = JVDeviceGroupService::DevListSuccess;

    // nullptr when the id is empty or the cache has no such group.
    static std::shared_ptr<JarvoSmartGroup> groupWithGroupId(const std::string& groupId);
    ~JarvoSmartGroup();

    const std::string& groupId() const { return m_groupId; }
    std::shared_ptr<JarvoSmartGroupModel> groupModel() const;
    void setDelegate(const std::shared_ptr<JarvoSmartGroupDelegate>& delegate);
    std::shared_ptr<JarvoSmartGroupDelegate> delegate() const { return m_delegate.lock(); }
    std::shared_ptr<JVDeviceGroupService> groupService();
    void setGroupService(std::shared_ptr<JVDeviceGroupService> service) { m_groupService = std::move(service); }
    // Drops this object's service and the shared one of the class calls.
    void cancelRequest();

    // Class operations. Success gets the new group's object (nullptr when
    // it has left the cache by then).
    static void createGroupWithName(const std::string& name, const std::string& productId, std::int64_t homeId,
        const std::vector<std::string>& devIdList, GroupSuccess success, FailureBlock failure);
    static void createGroupWithName(const std::string& name, std::int64_t homeId, const std::string& gwId,
        const std::string& productId, GroupSuccess success, FailureBlock failure);
    static void createDpCodeGroupWithName(const std::string& name, std::int64_t homeId, const std::string& categoryCode,
        const std::vector<std::string>& devIdList, GroupSuccess success, FailureBlock failure);
    static void getDevList(const std::string& productId, std::int64_t homeId, DevListSuccess success,
        FailureBlock failure);
    static void getDevListWithProductId(const std::string& productId, const std::string& gwId, std::int64_t homeId,
        DevListSuccess success, FailureBlock failure);
    static void getDpCodeDevListWithHomeId(std::int64_t homeId, const std::string& categoryCode, DevListSuccess success,
        FailureBlock failure);

    // Operations on this group.
    void getDevList(const std::string& productId, DevListSuccess success, FailureBlock failure);
    void getDpCodeDevListWithSuccess(DevListSuccess success, FailureBlock failure);
    void updateGroupName(const std::string& name, SuccessBlock success, FailureBlock failure);
    void updateGroupRelations(const std::vector<std::string>& devList, SuccessBlock success, FailureBlock failure);
    void updateDpCodeGroupRelationsWithDevList(const std::vector<std::string>& devList, SuccessBlock success,
        FailureBlock failure);
    void dismissGroup(SuccessBlock success, FailureBlock failure);
    // The icon as PNG bytes: uploadToServe, then the cloud names it.
    void updateIcon(const Bytes& png, SuccessBlock success, FailureBlock failure);
    // A signed upload of `data` into the cloud's storage; success gets the
    // cloud key the sign call issued. JarvoSmartGroupUpload.cpp.
    using CloudKeySuccess = std::function<void(const std::string& cloudKey)>;
    void uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type,
        const Bytes& data, CloudKeySuccess success, FailureBlock failure);
    // The PUT alone: exactly `headers`, `data` as the body. Only a 200
    // answer counts as stored.
    void uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers, SuccessBlock success,
        FailureBlock failure);
    void addZigbeeDeviceWithNodeList(const std::vector<std::string>& nodeIds, SuccessBlock success,
        FailureBlock failure);
    void removeZigbeeDeviceWithNodeList(const std::vector<std::string>& nodeIds, SuccessBlock success,
        FailureBlock failure);

    // Data points.
    void publishDps(const Value& dps, SuccessBlock success, FailureBlock failure);
    void publishDpCodes(const Value& dpCodes, SuccessBlock success, FailureBlock failure);
    // Reloads the home and writes the published values into the cache.
    // After a cloud publish with MQTT down: reloads the whole home (its
    // devices' values too), then writes `dps` into the cached group.
    void getDevListWithHomeId(std::int64_t homeId, const std::string& groupId, const Value& dps);
    // The home being reloaded, kept while its load runs.
    std::shared_ptr<JarvoSmartHome> home() const { return m_home; }

    explicit JarvoSmartGroup(std::string groupId);

private:
    std::shared_ptr<JarvoSmartRequest> request();
    void nodeMessage(int action, const std::vector<std::string>& nodeIds, SuccessBlock success, FailureBlock failure);
    void observe(const char* name, void (JarvoSmartGroup::*handler)(const NSNotification&));
    void dpsUpdate(const NSNotification& n);
    void dpCodesUpdate(const NSNotification& n);
    void infoUpdate(const NSNotification& n);
    void removed(const NSNotification& n);
    void localGroupResult(const NSNotification& n);

    std::string m_groupId;
    std::weak_ptr<JarvoSmartGroupDelegate> m_delegate;
    std::shared_ptr<JVDeviceGroupService> m_groupService;
    std::shared_ptr<JarvoSmartRequest> m_request;
    std::shared_ptr<JarvoSmartHome> m_home;
    std::shared_ptr<int> m_observerOwner = std::make_shared<int>(0);
};
