#pragma once
// CloudBleCalls: the factory records of single-point Bluetooth LE devices
// (uuid, product, family, factory key, MAC and the device id a binding
// gave it) and "jarvo.m.device.bind.status.get" 1.0, which tells signed-in
// users whether the device of a uuid is bound: true when its record names a
// device the cloud keeps. A product id that does not match the record is
// treated as an unknown device, which is not bound. docs/protocols.md 26.9.

#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;

class CloudBleCalls {
public:
    static void registerInto(LocalCloud& cloud);

    // {"uuid", "productId", "family", "factoryKey", "mac", "devId"}.
    static Status putFactoryRecord(LocalCloud& cloud, const Value& record);
    static std::vector<Value> factoryRecords(LocalCloud& cloud);
    // The records as the node program reads them, "bound" told by the store.
    static Value nodeRecords(LocalCloud& cloud);
    // The demo account's Bluetooth lamp, "Bedside lamp" in its second home,
    // bound, with the demo lamp's panel; once. The cloud program seeds it
    // for the run (the tests' demo stays as it was).
    static Status seedDemoLamp(LocalCloud& cloud);
};
