#pragma once
// JVHomeCameraEntry: when the home screen's top bar offers the multi-camera
// grid. The cloud's client configuration ("jarvo.m.client.conf.get" 1.0, no
// key) switches the entry on ("ipcSwitch") and says how many cameras a home
// needs ("ipcThreshold"); each answer's values are kept in the key-value
// store and a missing value leaves the kept one. A camera is a device of
// category "sp".
//
//   JVHomeCameraEntry::fetchSettings([weak] { reloadHeader(); });
//   bool shows = JVHomeCameraEntry::shows(home->deviceList());
//
// Thread-safety: any thread; fetchSettings's block runs on the main queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "sdk/device/Model/JarvoSmartDeviceModel.h"

namespace JVHomeCameraEntry {

inline constexpr const char* kSwitchKey = "JVSmartIsipcSwitch";
inline constexpr const char* kThresholdKey = "JVSmartIsipcThreshold";
inline constexpr const char* kConfigApi = "jarvo.m.client.conf.get";

using Devices = std::vector<std::shared_ptr<JarvoSmartDeviceModel>>;

// True the first time the running count of cameras, device after device,
// equals the threshold; false without a threshold.
bool isDevice_meetThreshold(const Devices& devices, std::optional<std::int64_t> threshold);

// The kept switch and threshold decide for these devices; either missing,
// or the switch off, is no entry.
bool shows(const Devices& devices);

// Asks the cloud for the configuration and keeps what it holds; `changed`
// (may be empty) runs when a value was kept. A failure keeps the old values.
void fetchSettings(std::function<void()> changed);

} // namespace JVHomeCameraEntry
