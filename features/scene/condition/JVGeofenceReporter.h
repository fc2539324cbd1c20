#pragma once
// JVGeofenceReporter: what the app service does with the phone's region
// crossings and the editor's saves. A crossing of a region "<home>_<fence>"
// is reported to the cloud ("jarvo.m.linkage.pass.fence.report" 1.0,
// {"fenceId", "action": "enter" | "exit"}), which fires the automations of
// that fence; a saved automation's geofences become regions, taken from
// the record the cloud answered (which carries the fence ids it gave), or
// from the cloud's list when the editor only kept what it sent. When a
// rule of the home changes elsewhere (MQTT 401: switched off, removed),
// the home's regions are brought in line with its enabled automations.
//
//   JVGeofenceReporter::shared();                  // the scene module at launch
//   JVGeofenceReporter::shared()->reportCount();   // reports sent so far
//
// Thread-safety: main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/CLLocationManager.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVGeofenceReporter : public CLLocationManagerDelegate, public std::enable_shared_from_this<JVGeofenceReporter> {
public:
    static constexpr const char* kApi = "jarvo.m.linkage.pass.fence.report";
    static constexpr const char* kApiVersion = "1.0";

    // Listens to the app's regions and the editor's saves.
    static std::shared_ptr<JVGeofenceReporter> start();
    // The app's one reporter, started on first use; reset() drops it (tests).
    static std::shared_ptr<JVGeofenceReporter> shared();
    static void reset();
    ~JVGeofenceReporter() override;

    void locationManager_didEnterRegion(CLLocationManager& manager, const CLCircularRegion& region) override;
    void locationManager_didExitRegion(CLLocationManager& manager, const CLCircularRegion& region) override;

    // Registers the regions of a saved automation.
    void automationSaved(const std::shared_ptr<JarvoSmartSceneModel>& saved);
    // The home's regions become those of its enabled automations' geofences.
    static void reconcile(std::int64_t homeId, const std::vector<std::shared_ptr<JarvoSmartSceneModel>>& scenes);

    std::size_t reportCount() const { return m_reports; }
    std::size_t answeredCount() const { return m_answered; }

private:
    void report(const CLCircularRegion& region, const char* action);

    std::shared_ptr<CLLocationManager> m_manager;
    std::size_t m_reports { 0 };
    std::size_t m_answered { 0 };
};
