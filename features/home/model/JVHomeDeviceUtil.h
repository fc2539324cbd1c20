#pragma once
// Which devices a home's device list and order page show: a camera ("sp")
// under another device, and any device of kind 8, show only when their
// parent device exists and allows it (attribute bit 25).
//
//   auto shown = JVHomeDeviceUtil::homeDeviceListFilterWithOriginalDeviceList(home->deviceList());
//
// Thread-safety: main thread (reads the home cache).

#include <memory>
#include <vector>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

class JVHomeDeviceUtil {
public:
    using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;
    // A new list, in the given order.
    static Devices homeDeviceListFilterWithOriginalDeviceList(const Devices& devices);
};
