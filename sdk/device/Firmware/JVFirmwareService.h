#pragma once
// JVFirmwareService: the cloud calls of a device's firmware upgrade: what
// upgrades are available, confirming (starting) one, and reporting the
// version a device now runs (docs/protocols.md, section 16.4). Two
// families live side by side: the older "s.m.upgrade.*" calls by gateway
// and device id (a second version for devices whose record says
// isNewFirmware) and the newer "jarvo.m.device.upgrade.*" calls by device
// id alone.
//
//   firmware->checkFirmwareUpgradeInfo(*deviceModel, onInfo, onError);
//   firmware->firmwareUpgradeConfirm(*deviceModel, 0, onDone, onError);
//
// Every confirm first emits the upgrade-start analytics event; the event
// and the request carry the same fresh trace id ("ctId"), the request as a
// query parameter beside "bizDM": "device_ota".
//
// Thread-safety: call on the main thread; blocks run there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Firmware/JarvoSmartFirmwareUpgradeModel.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVFirmwareService : public JarvoSmartRequest {
    JV_CLASS(JVFirmwareService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;
    using Info = std::optional<JarvoSmartFirmwareUpgradeModel>;
    // Device firmware, gateway firmware; either may be missing.
    using PairSuccess = std::function<void(const Info& device, const Info& gateway)>;

    static constexpr const char* kOtaBeginEvent = "95ea1e3d91c087ed372f8019289447b7";

    void checkFirmwareUpgradeInfo(const std::string& gwId, const std::string& devId,
        std::function<void(const JarvoSmartFirmwareUpgradeModel&)> success, Failure failure);
    void checkFirmwareUpgradeInfoV2(const std::string& gwId, const std::string& devId, PairSuccess success,
        Failure failure);
    void firmwareUpgradeConfirm(const std::string& gwId, const std::string& devId, Done success, Failure failure);
    // Without a device id (nullopt or empty) the gateway alone is confirmed.
    void firmwareUpgradeConfirmV2(const std::string& gwId, const std::optional<std::string>& devId, Done success,
        Failure failure);
    void checkNewFirmwareUpgradeInfo(const std::string& devId,
        std::function<void(const std::vector<JarvoSmartFirmwareUpgradeModel>&)> success, Failure failure);
    void newFirmwareUpgradeConfirm(const std::string& devId, std::int64_t type, Done success, Failure failure);
    void updateDeviceVersion(const std::string& version, std::int64_t type, const std::string& devId, Done success,
        Failure failure);

    // By the device record: the version by isNewFirmware, both ids the
    // record's devId. A record without devId fails with 1501 at once.
    void checkFirmwareUpgradeInfo(const JarvoSmartDeviceModel& device, PairSuccess success, Failure failure);
    // Type 0 on a new-firmware device confirms by the gateway id alone.
    void firmwareUpgradeConfirm(const JarvoSmartDeviceModel& device, std::int64_t type, Done success,
        Failure failure);

    // {"ctId": MD5 hex of a new event identifier, "bizDM": "device_ota"}.
    static Value _getOTATraceDict();

private:
    void _otaEventBeginWithDevId(const std::string& devId, std::int64_t firmwareType, const std::string& apiVersion,
        const std::string& traceId);
    void confirm(const std::string& api, const std::string& version, const Value& params,
        const std::string& eventDevId, std::int64_t firmwareType, const std::string& eventVersion, Done success,
        Failure failure);
};
