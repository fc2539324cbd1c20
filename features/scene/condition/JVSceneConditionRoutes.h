#pragma once
// Where the editor opens the condition pickers: a new or an existing
// timer, the effective period (with the scene's first period when it has
// one), the weather list, the menu of every kind and the geofence flow.
//
//   JVSceneConditionRoutes::openTimer(*nav, nullptr, -1);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class UINavigationController;

namespace JVSceneConditionRoutes {

void openTimer(UINavigationController& nav, const std::shared_ptr<JarvoSmartSceneConditionModel>& existing,
    std::int64_t row);
void openValidTime(UINavigationController& nav, const JarvoSmartSceneModel& scene);
// The weather kinds of the cloud's catalogue.
void openWeather(UINavigationController& nav);
// The menu of every condition kind, its temperatures in the signed-in
// user's unit.
void openConditionMenu(UINavigationController& nav);
// A new geofence: once the explanation was confirmed (asked the first
// time, kept in the key-value store) and "always" location is granted
// (else the alert of JVGeofenceUtil), the arrive/leave choice.
void openNewGeofence(UINavigationController& nav);
// An existing geofence: straight to the arrive/leave choice.
void openGeofence(UINavigationController& nav, const std::shared_ptr<JarvoSmartSceneConditionModel>& existing);
inline constexpr const char* kGeofencePrivacyKey = "kHasShowGeofencePrivacyToast";

} // namespace JVSceneConditionRoutes
