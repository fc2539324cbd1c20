#pragma once
// CloudBleFreshDevices: the demo's factory-fresh Bluetooth devices, waiting
// near the phone to be paired through the add-device pages: "Desk lamp", a
// single-point lamp of the demo Bluetooth lamp's product, and a Bluetooth
// sensor of its own product (Sensors in the catalogue) and a BLE+Wi-Fi
// bulb, all unbound. Their
// factory records carry "fresh": true, so the run can play them apart
// from the bound demo devices (scripts/run starts them unless
// JV_BLE_FRESH_NODES=0; a journey only when its world asks, since one that
// looks for other devices nearby would see them too). docs/protocols.md 53.
//
// Thread-safety: as the cloud's store.

#include <utility>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudBleFreshDevices {
public:
    static constexpr const char* kDeskLampUuid = "klvdesk0001";
    // A Bluetooth sensor (its night light on data point 1), paired from its category.
    static constexpr const char* kSensorUuid = "klvsens0001";
    static constexpr const char* kSensorProduct = "demo.blesensor";
    // A BLE+Wi-Fi bulb of the plain road: its node takes the Wi-Fi, the
    // pairing simulator's device of the same uuid joins and activates.
    static constexpr const char* kBulbUuid = "klvbulb0001";
    static constexpr const char* kBulbProduct = "demo.blebulb";
    static constexpr const char* kBulbName = "BLE+Wi-Fi bulb";

    // Once: a second start keeps the record (and its binding) as it is.
    static Status seed(LocalCloud& cloud);
    // The node records split into (bound or not fresh, fresh and unbound).
    static std::pair<Value, Value> split(const Value& nodeRecords, LocalCloud& cloud);
};
