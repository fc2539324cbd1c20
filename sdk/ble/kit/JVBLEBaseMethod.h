#pragma once
// JVBLEBaseMethod: what the Bluetooth LE services ask of the device kit's
// records: the cached device of a uuid, and the schema types a device's
// data points travel with.
//
// Thread-safety: reads the home cache, which is safe from any thread.

#include <functional>
#include <memory>
#include <string>

#include "sdk/ble/codec/JVBLEAdvModel.h"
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

    // Asks the cloud whether a device that advertises a binding is free:
    // success only when the cloud answers it is not bound. A device already
    // being asked about (its mark of user, uuid and product stands) fails
    // at once; a bound answer keeps the mark, so the device is not asked
    // about again until its mark is cleared.
    static void unbindDeviceHandle(const JVBLEAdvModel& adv, std::function<void()> success, std::function<void()> failure);
    static void removeUnbindDeviceFlag(const std::string& mark);
    static bool hasUnbindDeviceFlag(const std::string& mark);
    // Every mark gone, with the shared services they belong to.
    static void clearUnbindDeviceFlags();
};
