#include "platform/foundation/CLLocationManager.h"

#include <atomic>

namespace {
std::atomic<bool> g_servicesEnabled { true };
std::atomic<CLAuthorizationStatus> g_status { CLAuthorizationStatus::NotDetermined };
}

bool CLLocationManager::locationServicesEnabled() { return g_servicesEnabled.load(); }
CLAuthorizationStatus CLLocationManager::authorizationStatus() { return g_status.load(); }
void CLLocationManager::setLocationServicesEnabled(bool enabled) { g_servicesEnabled.store(enabled); }
void CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus status) { g_status.store(status); }
