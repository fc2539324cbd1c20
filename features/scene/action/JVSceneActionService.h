#pragma once
// JVSceneActionService: the cloud calls of the scene action pickers, one
// method per call (docs/protocols.md, 46): the devices and groups a home's
// actions may address, and the functions of one device or group.
//
//   JVSceneActionService::shared()->getActionDeviceDPListWithDevId(devId, onFunctions, showError);
//
// Thread-safety: call on the main thread; every call ends in exactly one
// of its blocks there.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/scene/action/JVSceneFunctionModels.h"
#include "platform/foundation/NSError.h"

class JarvoSmartDeviceModel;
class JarvoSmartGroupModel;
class JarvoSmartRequest;

struct JVSceneActionTargets {
    // In the cloud's order; ids the home cache does not hold are left out.
    std::vector<std::shared_ptr<JarvoSmartDeviceModel>> deviceList;
    std::vector<std::shared_ptr<JarvoSmartGroupModel>> groupList;
    // Device id -> {"uiid": JSON text}: devices that pick actions on their panel.
    Value extendsDictionary = Value::dict();
    std::vector<std::string> deviceIds, groupIds;
};

class JVSceneActionService {
public:
    using Failure = std::function<void(const NSError&)>;
    using Functions = std::vector<std::shared_ptr<JarvoSmartSceneFeatureModel>>;

    static std::shared_ptr<JVSceneActionService> shared();

    void getActionGroupListAndDeviceListWithHomeId(std::int64_t homeId, std::function<void(const JVSceneActionTargets&)> success,
        Failure failure);
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    // The home's door locks, and its face-recognising cameras, that the
    // home cache holds, in the cloud's order.
    void getLockDeviceListWithHomeId(std::int64_t homeId, std::function<void(const Devices&)> success, Failure failure);
    void getFaceDeviceListWithHomeId(std::int64_t homeId, std::function<void(const Devices&)> success, Failure failure);
    void getActionDeviceDPListWithDevId(const std::string& devId, std::function<void(const Functions&)> success, Failure failure);
    void getActionGroupDPListWithGroupId(const std::string& groupId, std::function<void(const Functions&)> success,
        Failure failure);

private:
    std::shared_ptr<JarvoSmartRequest> request();
};
