#pragma once
// JVBLEBaseMethod: what the Bluetooth LE services ask of the device kit's
// records: the cached device of a uuid, and the schema types a device's
// data points travel with.
//
// Thread-safety: reads the home cache, which is safe from any thread.

#include <memory>
#include <string>

#include "sdk/ble/codec/JVBLEKlv.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVBLEBaseMethod {
public:
    // A cached single-point Bluetooth device (kind 1) with that uuid.
    static std::shared_ptr<JarvoSmartDeviceModel> getDeviceModelWithUUID(const std::string& uuid);
    static bool deviceIsActive(const std::string& uuid) { return getDeviceModelWithUUID(uuid) != nullptr; }
    // Capability 10 with bits 0-1 not both clear.
    static bool isDualModeDevice(const JarvoSmartDeviceModel& device);
    static JVBLEKlv::SchemaTypes schemaTypesOf(const JarvoSmartDeviceModel& device);
};
