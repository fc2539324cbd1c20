#pragma once
// JVGeofenceUtil: the phone's regions of the geofence conditions of saved
// automations. A region is named "<homeId>_<fenceId>", the fence id being
// the condition's entity id that the cloud gave it on save; the app
// service reports crossings by that name (JVGeofenceReporter). Regions
// belong to the app (CLLocationManager), so every instance sees the same.
//
//   JVGeofenceUtil util;
//   util.startMonitorWithConditionModels(saved->conditions);   // after a save
//   util.removeMonitorWithActionModel(*automation);            // switched off
//
// Every geofence condition of a list is registered and removed alike; a
// condition without a centre or radius has no region.
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/CLLocationManager.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVGeofenceUtil {
public:
    using ConditionPtr = std::shared_ptr<JarvoSmartSceneConditionModel>;

    JVGeofenceUtil();

    void startMonitorWithConditionModels(const std::vector<ConditionPtr>& conditions);
    void stopMonitorWithConditionModels(const std::vector<ConditionPtr>& conditions);
    void removeMonitorWithActionModel(const JarvoSmartSceneModel& automation);
    void removeCurrentHomeMonitors();
    void removeAllMonitors();

    // "<current home id>_<entityId>".
    static std::string getIdentifyWithEntityId(const std::string& entityId);
    static std::string identifier(std::int64_t homeId, const std::string& entityId);
    // The fence of a region's name: everything after the first "_".
    static std::optional<std::string> fenceIdOfIdentifier(const std::string& identifier);
    // The region of a condition; nullopt for another kind, no centre, no
    // radius or no direction.
    static std::optional<CLCircularRegion> regionOf(const JarvoSmartSceneConditionModel& condition, std::int64_t homeId);

private:
    std::shared_ptr<CLLocationManager> m_manager;
};
