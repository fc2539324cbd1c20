#pragma once
// JVBLEWifiAdvModel: what a BLE+Wi-Fi configuration device's manufacturer
// data says of it: [84 59 ready to pair, else not][Bluetooth address 6]
// [device type 1][product key, ASCII to the end]. Its unique id is the
// product key, "_" and the address as 12 lower-case hex digits.
// docs/protocols.md 58.4.
//
//   if (auto adv = JVBLEWifiAdvModel::fromManufacturerData(bytes)) adv->uniqueId ...
//
// The bytes come from the radio: a record only when at least the flag,
// the address and the type are there and the product key is printable.
//
// Thread-safety: pure.

#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"

struct JVBLEWifiAdvModel {
    bool pair_flag { false };
    std::string bt_addr;
    std::string deviceType;
    std::string productKey;
    std::string uniqueId;

    static std::optional<JVBLEWifiAdvModel> fromManufacturerData(const Bytes& data);
    // From a peripheral's advertisement dictionary ("kCBAdvDataManufacturerData").
    static std::optional<JVBLEWifiAdvModel> fromAdvertisement(const Value& advertisementData);
    bool operator==(const JVBLEWifiAdvModel&) const = default;
};
