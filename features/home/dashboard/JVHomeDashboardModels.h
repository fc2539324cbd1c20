#pragma once
// The dashboard's records are the device kit's weather records (one
// reading, the weather summary at the home's place, the options of a
// readings request); this adds the list reading the dashboard needs.
//
//   auto readings = JVHomeDashboardReadings(result);   // dictionaries only
//
// Thread-safety: plain values.

#include <vector>

#include "platform/foundation/Value.h"
#include "sdk/device/Model/JarvoSmartWeatherModel.h"

std::vector<JarvoSmartWeatherModel> JVHomeDashboardReadings(const Value& array);
