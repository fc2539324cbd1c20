#pragma once
// The geofence fields of a condition record (entity type 10): the place
// ("center" with "latitude" and "longitude"), the radius in metres and the
// place's name in its extraInfo, the direction in its expression
// [["$action", "==", "enter" | "exit"]].
//
//   JVGeofenceCondition::setFenceType(*condition, JVGeofenceCondition::Enter);
//   JVGeofenceCondition::setGeoLati(*condition, 31.23);
//   auto place = JVGeofenceCondition::geoLocation(*condition);   // nullopt without a centre
//
// Thread-safety: plain functions of a record; one thread at a time.

#include <optional>
#include <string>

#include "platform/foundation/CLLocation.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVGeofenceCondition {

inline constexpr std::int64_t kEntityType = 10;
enum FenceType : unsigned { Exit = 0, Enter = 1, Unknown = 2 };

FenceType fenceType(const JarvoSmartSceneConditionModel& condition);
// Enter or Exit; any other value changes nothing.
void setFenceType(JarvoSmartSceneConditionModel& condition, unsigned type);

std::optional<std::string> geoTitle(const JarvoSmartSceneConditionModel& condition);
void setGeoTitle(JarvoSmartSceneConditionModel& condition, const std::optional<std::string>& title);
double geoLati(const JarvoSmartSceneConditionModel& condition);
double geoLonti(const JarvoSmartSceneConditionModel& condition);
void setGeoLati(JarvoSmartSceneConditionModel& condition, double latitude);
void setGeoLonti(JarvoSmartSceneConditionModel& condition, double longitude);
double geoRadius(const JarvoSmartSceneConditionModel& condition);
void setGeoRadius(JarvoSmartSceneConditionModel& condition, double metres);
std::optional<CLLocation> geoLocation(const JarvoSmartSceneConditionModel& condition);

} // namespace JVGeofenceCondition
