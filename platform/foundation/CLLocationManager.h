#pragma once
// The location-permission facts of this machine: whether location services
// are on and what this app was granted. A desktop has no system-wide switch
// or prompt, so both are a process-wide state: on, and never asked, until
// the app's own permission flow (or a test) sets them.
//
//   if (CLLocationManager::locationServicesEnabled()
//       && CLLocationManager::authorizationStatus() != CLAuthorizationStatus::Denied) ...
//
// Thread-safety: every call is safe from any thread.

#include <cstdint>

enum class CLAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

class CLLocationManager {
public:
    static bool locationServicesEnabled();
    static CLAuthorizationStatus authorizationStatus();

    static void setLocationServicesEnabled(bool enabled);
    static void setAuthorizationStatus(CLAuthorizationStatus status);
};
