#pragma once
// JarvoSmartSIGMeshDiscoverDeviceInfo: one device the SIG mesh search
// found, and the pure reading of an advertisement into one.
//
// An unprovisioned device (provision type 1) advertises 0x1827, or 0x7FDD
// for quick provisioning; its service data begins with the device UUID:
// MAC (6 bytes), type (2 bytes, a first hex digit with bit 0x4 set asks for
// quick provisioning) and product id (8 ASCII bytes). A node of the network
// advertises 0x1828 with its node identity (type 2, 17 bytes, matched
// against the known nodes) or the network identity (type 3).
//
//   auto info = JarvoSmartSIGMeshDiscoverDeviceInfo::classify(adv, rssi, state);
//   if (info && info->provisionType == 1) offerForPairing(*info);
//
// Thread-safety: values; classify is pure.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/mesh/sig/MeshState.h"

class JVBLEPeripheral;

struct JarvoSmartSIGMeshDiscoverDeviceInfo {
    std::shared_ptr<JVBLEPeripheral> peripheral;
    std::uint64_t provisionType { 0 };
    std::uint64_t activatorType { 0 };
    std::string mac;
    std::string type;
    std::string productId;
    std::string nodeId;
    Value extendInfo;

    // The record an advertisement makes, or nullopt when it is none of
    // ours: not exactly one of the three services, a non-negative RSSI, a
    // node identity of no known node, another network's identity.
    static std::optional<JarvoSmartSIGMeshDiscoverDeviceInfo> classify(const Value& advertisementData, int rssi,
        const MeshState& state);
    // The device-UUID fields of an unprovisioned device's service data;
    // false when it is shorter than 16 bytes.
    static bool readDeviceUUID(const Bytes& serviceData, JarvoSmartSIGMeshDiscoverDeviceInfo& info);
};
