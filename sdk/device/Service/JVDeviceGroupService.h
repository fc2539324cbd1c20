#pragma once
// JVDeviceGroupService: the cloud calls about device groups: the devices
// that may join, creating product and Zigbee groups, renaming, dismissing,
// saving the member list, publishing group data points over HTTP, reading a
// group, its icon and the icon upload's signature. Successes update the
// home cache before they answer.
//
//   auto groups = std::make_shared<JVDeviceGroupService>();
//   groups->addDevGroup("Lights", productId, homeId, devIds, pairs,
//       [](const std::string& groupId) { ... }, [](const NSError& e) { ... });
//
// Every operation ends in exactly one of its blocks, on the main queue;
// a creation reply without a group id fails with 1500 "network_error".
//
// Thread-safety: start operations on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"

class JVDeviceService;

// One device a group editor offers.
struct JarvoSmartGroupDevListModel {
    std::string devId;
    std::string gwId;
    bool online { false };
    std::string iconUrl;
    std::string productId;
    bool checked { false };
    std::string name;
    std::string nodeId;

    static JarvoSmartGroupDevListModel fromJSON(const Value& json);
    static std::vector<JarvoSmartGroupDevListModel> arrayFromJSON(const Value& list);
};

class JVDeviceGroupService : public JarvoSmartRequest {
    JV_CLASS(JVDeviceGroupService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using IdSuccess = std::function<void(const std::string& groupId)>;
    using DevListSuccess = std::function<void(const std::vector<JarvoSmartGroupDevListModel>& list)>;

    std::shared_ptr<JVDeviceService> deviceService();
    void setDeviceService(std::shared_ptr<JVDeviceService> service) { m_deviceService = std::move(service); }

    void getGroupAddDevList(const std::string& groupId, const std::string& productId, DevListSuccess success,
        Failure failure);
    void getGroupAddDevListWithHomeId(std::int64_t homeId, const std::string& productId, DevListSuccess success,
        Failure failure);
    void getZigbeeGroupAddDevListWithHomeId(std::int64_t homeId, const std::string& gwId, const std::string& productId,
        DevListSuccess success, Failure failure);
    void getZigbeeGroupAddDevListWithGroupId(const std::string& groupId, const std::string& gwId, std::int64_t homeId,
        const std::string& productId, DevListSuccess success, Failure failure);
    void updateGroupNameToCloud(const std::string& groupId, const std::string& name, Done success, Failure failure);
    void dismissGroup(const std::string& groupId, Done success, Failure failure);
    void saveGroupRelations(const std::string& groupId, const std::vector<std::string>& devList, Done success,
        Failure failure);
    void addDevGroup(const std::string& name, const std::string& productId, std::int64_t homeId,
        const std::vector<std::string>& devList, IdSuccess success, Failure failure);
    void createZigbeeGroup(const std::string& name, std::int64_t homeId, const std::string& gwId,
        const std::string& productId, IdSuccess success, Failure failure);
    void batchUpdateDeviceDpsToCloud(const std::string& groupId, const Value& dps, Done success, Failure failure);
    void getGroupInfoWithGroupId(const std::string& groupId, Success success, Failure failure);
    void updateGroupIcon(const std::string& icon, const std::string& groupId, Success success, Failure failure);
    void uploadSign(const std::string& fileName, const std::string& biz, const std::string& type, Success success,
        Failure failure);

    static Value devIdArray(const std::vector<std::string>& devList);

private:
    void addCreatedGroup(const Value& reply, std::int64_t homeId, const std::vector<std::string>* devList,
        IdSuccess success, Failure failure);

    std::shared_ptr<JVDeviceService> m_deviceService;
};
