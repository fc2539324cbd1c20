#pragma once
// JVDeviceKitCloud: the dispatcher's cloud refreshes (JVMessageHandleCloud)
// answered by the device and group cloud services. A refreshed device comes
// back as the JSON the record was decoded from (the reply laid over its
// product); failures end the refresh silently, as the dispatcher expects.
//
//   JVMessageHandleService::sharedInstance()->setCloud(std::make_shared<JVDeviceKitCloud>());
//
// Thread-safety: called on the main queue; blocks run there.

#include <memory>

#include "sdk/device/Service/JVMessageHandleCloud.h"

class JVDeviceService;
class JVDeviceGroupService;
class JarvoSmartRequest;

class JVDeviceKitCloud : public JVMessageHandleCloud {
public:
    JVDeviceKitCloud();

    void updateGatewayDataFromCloud(const std::string& devId, JSONBlock success) override;
    void getGatewaySubDeviceListWithGwId(const std::string& gwId, JSONBlock success) override;
    void getGatewaySubDeviceInfoWithGwId(const std::string& gwId, const std::string& devId, JSONBlock success) override;
    void getSharedDeviceList(DoneBlock success) override;
    void getSharedGroupList(DoneBlock success) override;
    void getGroupInfoWithGroupId(const std::string& groupId, JSONBlock success) override;
    void getGroupProductInfoWithProductId(const std::string& productId, DoneBlock success) override;
    void getHomeDetailsWithHomeId(std::int64_t homeId) override;
    void getGroupDevList(const std::string& groupId, bool standard, const std::string& productId, JSONBlock success,
        DoneBlock failure) override;

private:
    std::shared_ptr<JVDeviceService> m_devices;
    std::shared_ptr<JVDeviceGroupService> m_groups;
    std::shared_ptr<JarvoSmartRequest> m_request;
};
