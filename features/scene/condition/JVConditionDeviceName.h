#pragma once
// The name a condition on a device shows for it: the cached device's name,
// empty for no id or a device no longer cached.
//
//   auto name = jv_conditionDeviceName(condition.entityId);
//
// Thread-safety: main thread only (reads the device cache).

#include <string>

std::string jv_conditionDeviceName(const std::string& devId);
