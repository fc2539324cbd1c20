#pragma once
// JarvoSmartDeviceDelegate: what a device object tells its delegate. Every
// method is optional: the defaults do nothing.
//
// Thread-safety: called on the main queue (the device kit posts there).

#include <cstdint>
#include <string>

#include "platform/foundation/Value.h"

class JarvoSmartDevice;

// One custom-protocol MQTT message handed to delegates by protocol number.
struct JarvoSmartMQTTMessageModel {
    std::int64_t protocol { 0 };
    std::string type;
    Value data;
    std::string devId;
};

class JarvoSmartDeviceDelegate {
public:
    virtual ~JarvoSmartDeviceDelegate() = default;
    virtual void deviceInfoUpdate(JarvoSmartDevice&) { }
    virtual void deviceRemoved(JarvoSmartDevice&) { }
    virtual void device_dpsUpdate(JarvoSmartDevice&, const Value& /*dps*/) { }
    virtual void device_dpCommandsUpdate(JarvoSmartDevice&, const Value& /*dpCodes*/) { }
    virtual void device_firmwareUpgradeProgress_progress(JarvoSmartDevice&, std::int64_t /*type*/, double) { }
    virtual void device_type_upgradeStatus(JarvoSmartDevice&, std::int64_t /*type*/, std::int64_t /*status*/) { }
    virtual void device_signal(JarvoSmartDevice&, const std::string& /*signal*/) { }
    virtual void device_didReceiveCustomMessage(JarvoSmartDevice&, const JarvoSmartMQTTMessageModel&) { }
    virtual void device_warningInfoUpdate(JarvoSmartDevice&, const Value& /*warning*/) { }
    virtual void deviceFirmwareUpgradeSuccess_type(JarvoSmartDevice&, std::int64_t /*type*/) { }
    virtual void deviceFirmwareUpgradeFailure_type(JarvoSmartDevice&, std::int64_t /*type*/) { }
    virtual void deviceFirmwareUpgrading_type(JarvoSmartDevice&, std::int64_t /*type*/) { }
};
