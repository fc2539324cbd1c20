#pragma once
// JVDeviceInfoService: every cloud call of the device-detail pages and
// cells: hardware and network facts, the offline reminder, the voice
// assistants' link status, the signal threshold and an icon upload. Each
// page or cell keeps its own instance; answers come on the main queue.
//
//   auto service = std::make_shared<JVDeviceInfoService>();
//   service->hardwareInfoWithDeviceModel(*device, onAnswer, onError);
//
// A mesh node (device type 6 or 12) is read as a sub-device of its mesh:
// the proprietary mesh's node by the current mesh's id, a SIG mesh node by
// its parent; every other device by its own id.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Bytes.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVUploadService;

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
    // The device's own record by its id ("ip", "mac", "extProperties").
    void deviceHardwareInfoWithDevId(const std::string& devId, Success success, Failure failure);
    // Whether the account links Alexa inside the app: {"appAccountLink": bool}.
    void getAlexStatusWithSuccess(Success success, Failure failure);
    // Google's direct-action link status, handed on whole.
    void getGoogleFlipStatusWithSuccess(Success success, Failure failure);

    // The offline reminder: whether the device offers it ({"offlineReminder"}),
    // its state (an array whose first entry has "enabled"), the text shown
    // when it is turned on ({"offlineSwitchRemind"} or the text itself), and
    // the switch.
    void getOfflineSupportStatusWithProductId(const std::string& entityId, Success success, Failure failure);
    void getOfflineNotificationStatusWithDevId(const std::string& devId, Success success, Failure failure);
    void getOfflineAttentionText(Success success, Failure failure);
    void setOfflineNotification_withDevId(bool enable, const std::string& devId, Success success, Failure failure);

    // The network check's signal threshold: {"value": dBm}.
    void getRsidThresholdWithDevId(const std::string& devId, Success success, Failure failure);

    // Sets the device's icon to the file name at the end of `icon` ("" sends
    // no icon) and its name.
    void updateDeviceIcon(const std::string& icon, const std::string& devId, const std::string& name,
        std::function<void()> success, Failure failure);

    // The object storage's two steps (sign, then PUT); success of the chain
    // gets the stored path.
    void uploadSign(const std::string& fileName, const std::string& biz, const std::string& type, Success success,
        Failure failure);
    void uploadToServe(const std::string& fileName, const std::string& biz, const std::string& type, const Bytes& data,
        std::function<void(const std::string& storedPath)> success, Failure failure);
    void uploadHeadIcon(const Bytes& data, const std::string& url, const Value& headers, std::function<void()> success,
        Failure failure);

private:
    std::shared_ptr<JVUploadService> uploads();
    std::shared_ptr<JVUploadService> m_uploads;
};
