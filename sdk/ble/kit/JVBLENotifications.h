#pragma once
// The names the Bluetooth LE kit posts, each with a JVNotificationPayload:
//   kNotificationBluetoothCentralStateChanged  {"state": raw central state}
//   kNotificationBLEDeviceConnecting           {"devId", "state": "CONNECTING"}
//   kNotificationBLEUnActiveDeviceUpdate       [advertisement records]
//   kNotificationBLEActiveDeviceUpdate         {"uuid", "devId", "online"}
//   kNotificationBLEPoweredOff                 nothing
// Heard by the device registry, with user info {"uuid", "status": taken}:
//   kNotificationBLSecretEDeviceOTAStatus      a secure device's upgrade verdict
//   kNotificationBLEDeviceOTAStatus            a base or plus device's
// An advertisement record: {"uuid", "productId", "mac", "isActive",
// "bleType", "bleProtocolV", "isSupport5G", "rssi"}.

#include "platform/foundation/Value.h"
#include "sdk/ble/codec/JVBLEAdvModel.h"

inline constexpr const char* kNotificationBluetoothCentralStateChanged = "kNotificationBluetoothCentralStateChanged";
inline constexpr const char* kNotificationBLEDeviceConnecting = "kNotificationBLEDeviceConnecting";
inline constexpr const char* kNotificationBLEUnActiveDeviceUpdate = "kNotificationBLEUnActiveDeviceUpdate";
inline constexpr const char* kNotificationBLEActiveDeviceUpdate = "kNotificationBLEActiveDeviceUpdate";
inline constexpr const char* kNotificationBLEPoweredOff = "kNotificationBLEPoweredOff";
inline constexpr const char* kNotificationBLSecretEDeviceOTAStatus = "kNotificationBLSecretEDeviceOTAStatus";
inline constexpr const char* kNotificationBLEDeviceOTAStatus = "kNotificationBLEDeviceOTAStatus";

Value jvBLEAdvRecord(const JVBLEAdvModel& adv);
// Posts on the main queue with the payload as the object.
void jvBLEPost(const char* name, const Value& payload = {});
