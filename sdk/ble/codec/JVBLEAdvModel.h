#pragma once
// JVBLEAdvModel: what one advertisement says of a single-point device: its
// uuid (the device's hardware id), product, MAC, protocol family
// (`bleType`: 2 base, 3 plus, 4 plus BLE+Wi-Fi, 5 secure, 6 secure
// BLE+Wi-Fi), advertisement version and whether it says it is bound.
//
// Thread-safety: a plain record.

#include <cstdint>
#include <string>

struct JVBLEAdvModel {
    std::string uuid;
    std::string productId;
    std::string mac;
    bool isActive { false };
    int bleType { 0 };
    int bleProtocolV { 0 };
    bool isSupport5G { false };
    int rssi { 0 };

    bool operator==(const JVBLEAdvModel&) const = default;
};
