#pragma once
// JVDeviceInfoService: the cloud calls of the device-detail pages that read
// what a device is. Each page keeps its own instance.
//
//   auto service = std::make_shared<JVDeviceInfoService>();
//   service->hardwareInfoWithDeviceModel(*device, onAnswer, onError);
//
// A mesh node (device type 6 or 12) is read as a sub-device of its mesh:
// the proprietary mesh's node by the current mesh's id, a SIG mesh node by
// its parent; every other device by its own id.

#include <string>

#include "sdk/base/api/JarvoSmartRequest.h"

class JarvoSmartDeviceModel;

class JVDeviceInfoService : public JarvoSmartRequest {
    JV_CLASS(JVDeviceInfoService, JarvoSmartRequest)
public:
    struct Call {
        std::string api, version;
        Value params;
        bool operator==(const Call&) const = default;
    };
    // The call that reads the device's hardware facts; `currentMeshId` is
    // the signed-in user's current proprietary mesh ("" when none).
    static Call hardwareCall(const JarvoSmartDeviceModel& device, const std::string& currentMeshId);

    void hardwareInfoWithDeviceModel(const JarvoSmartDeviceModel& device, Success success, Failure failure);
    // Whether the account links Alexa inside the app: {"appAccountLink": bool}.
    void getAlexStatusWithSuccess(Success success, Failure failure);
};
