#pragma once
// JVMultiCameraSettings: the one rule for when a home offers its cameras'
// grid, read by the home screen's entry and the coach mark that points at
// it. The cloud's client configuration ("jarvo.m.client.conf.get" 1.0, no
// parameters) switches it on ("ipcSwitch") and says how many cameras a home
// needs ("ipcThreshold"); the answer's values are kept in the key-value
// store, and a value it lacks, or a failure, leaves the kept one. A camera
// is a device of category "sp".
//
//   JVMultiCameraSettings::fetch([weak] { reloadHeader(); });
//   bool offered = JVMultiCameraSettings::offered(home->deviceList());
//
// Thread-safety: any thread; fetch's block runs on the main queue.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "modulekit/services/JVSmartBusinessMaskModuleProtocol.h"
#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVMultiCameraSettings {

inline constexpr const char* kSwitchKey = JVSmartBusinessMaskModuleProtocol::kSwitchKey;
inline constexpr const char* kThresholdKey = JVSmartBusinessMaskModuleProtocol::kThresholdKey;
inline constexpr const char* kConfigApi = "jarvo.m.client.conf.get";

using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;

// At least `threshold` cameras, and at least one: a home without a camera
// has nothing to show in the grid, whatever the threshold. False without one.
bool meetsThreshold(const Devices& devices, std::optional<std::int64_t> threshold);

// The kept switch and threshold decide for these devices; either missing,
// or the switch off, offers nothing.
bool offered(const Devices& devices);

// Keeps what a configuration answer holds; true when it kept a value.
bool store(const Value& config);

// Asks the cloud once for every caller that asks meanwhile; `changed` (may
// be empty) runs when the answer kept a value.
void fetch(std::function<void()> changed);

} // namespace JVMultiCameraSettings
