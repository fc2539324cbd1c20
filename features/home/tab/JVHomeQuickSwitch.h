#pragma once
// The quick switch of a tile: publishes the negation of the device's (or
// group's) switch point through its live object. The tile does not change
// by itself; it follows the device's report. Exactly one completion, on the
// main queue: nullopt on success, else the error (also for a device without
// a switch point, which is never published as an empty dictionary).
//
//   JVHomeQuickSwitch::switchDevice(device, group, [](const std::optional<NSError>& e) { ... });
//
// Thread-safety: main thread.

#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/NSError.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "sdk/device/Model/JarvoSmartGroupModel.h"

class JVHomeQuickSwitch {
public:
    static constexpr const char* kErrorDomain = "JVSmartHouse";
    using Completion = std::function<void(const std::optional<NSError>&)>;

    // `device` is the group's product model when `group` is set.
    static void switchDevice(const std::shared_ptr<JarvoSmartDeviceModel>& device,
        const std::shared_ptr<JarvoSmartGroupModel>& group, Completion completion);
};
