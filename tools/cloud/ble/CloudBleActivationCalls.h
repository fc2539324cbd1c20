#pragma once
// CloudBleActivationCalls: how the local cloud takes single-point
// Bluetooth LE devices into homes (docs/protocols.md 43.5):
// "jarvo.m.device.auth.key.get" 1.0 (a manufactured device's key 1 and a
// fresh IV text, for signed-in users only), "jarvo.m.device.register"
// 1.0/2.0 (the registration key checked against the factory record; a
// device keeps the id it was first registered under), "jarvo.m.device.active"
// 2.0/3.0 (into one of the caller's own homes; the device's local key is its
// factory key) and "jarvo.m.device.activation.config.get" 1.0 (the
// product's name). A device another account holds answers
// "DEVICE_ALREADY_BIND" and tells nothing of that account's device.
//
// The device's auth key comes from its factory record ("authKey"), or, for
// records without one, from the simulator's rule authKeyOf() that the node
// program (tools/bleair) follows too.
//
// Thread rule: as the gateway's handlers.

#include <string>

#include "platform/foundation/Value.h"

class LocalCloud;

class CloudBleActivationCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // 64 hex digits: the record's "authKey", else the MD5 hex of
    // "auth:<uuid>:<factoryKey>" followed by that of "auth2:<uuid>:<factoryKey>".
    static std::string authKeyOf(const Value& record);
    // The protocol version the record's device reports ("3.2" unless set).
    static std::string pvOf(const Value& record);
    // The registration key the cloud expects of a device for a version.
    static std::string expectedRegistrationKey(const Value& record, const std::string& registerVersion);
    // Key 1 of a secure device, as the device and the cloud both know it.
    static std::string secureKey1(const Value& record);
    // Marks the device's current id as reset: activating under it answers
    // DEVICE_HAS_RESET_FACTORY, and the next registration gives a new id.
    static bool retireDeviceId(LocalCloud& cloud, const std::string& uuid);
};
