#pragma once
// The location stand-in. The permission facts of this machine: whether
// location services are on and what this app was granted (a desktop has
// no system-wide switch or prompt, so both are a process-wide state: on,
// and never asked, until the app's permission flow or a test sets them).
// And positions: a manager that is updating hears every position and
// error of the process-wide source (CLLocationSource), which tests feed
// and which the app may start from a position in its settings.
//
//   auto manager = std::make_shared<CLLocationManager>();
//   manager->setDelegate(self);             // didUpdateLocations / didFailWithError
//   manager->setDistanceFilter(200);
//   manager->startUpdatingLocation();
//   CLLocationSource::deliver({ 31.23, 121.47 });   // tests, or the settings position
//
// Region monitoring is the app's, not one manager's: a region started by
// any manager is seen and stopped by every other, it is kept in the
// Library folder across restarts, and its crossings (CLRegionTracker:
// each reported once, after the settle time on the platform clock) reach
// the delegate of every manager that has one.
//
//   manager->startMonitoringForRegion({ "7_fence-1", { 31.23, 121.47 }, 200 });
//   CLLocationManager::monitoredRegions();
//
// Thread-safety: the permission calls are safe from any thread; managers
// and the source are used on the main thread and report there.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/CLLocation.h"
#include "platform/foundation/location/CLRegionTracker.h"
#include "platform/foundation/Value.h"

enum class CLAuthorizationStatus : int32_t {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    AuthorizedAlways = 3,
    AuthorizedWhenInUse = 4,
};

inline constexpr double kCLLocationAccuracyNearestTenMeters = 10;
inline constexpr double kCLDistanceFilterNone = -1;
inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";

class CLLocationManager;

class CLLocationManagerDelegate {
public:
    virtual ~CLLocationManagerDelegate() = default;
    virtual void locationManager_didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations)
    {
        (void)manager, (void)locations;
    }
    virtual void locationManager_didFailWithError(CLLocationManager& manager, const NSError& error) { (void)manager, (void)error; }
    virtual void locationManager_didEnterRegion(CLLocationManager& manager, const CLCircularRegion& region)
    {
        (void)manager, (void)region;
    }
    virtual void locationManager_didExitRegion(CLLocationManager& manager, const CLCircularRegion& region)
    {
        (void)manager, (void)region;
    }
    virtual void locationManager_monitoringDidFailForRegion_withError(CLLocationManager& manager,
        const CLCircularRegion& region, const NSError& error)
    {
        (void)manager, (void)region, (void)error;
    }
    // Once after the delegate is set, and at every change of the status,
    // on the main queue.
    virtual void locationManager_didChangeAuthorizationStatus(CLLocationManager& manager, CLAuthorizationStatus status)
    {
        (void)manager, (void)status;
    }
};

class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
public:
    static bool locationServicesEnabled();
    static CLAuthorizationStatus authorizationStatus();

    static void setLocationServicesEnabled(bool enabled);
    static void setAuthorizationStatus(CLAuthorizationStatus status);

    // The app asks to use the location while in use. Only a status not yet
    // determined changes: to the answer this machine gives for the prompt
    // it does not have (setPromptAnswer; without one the status stays
    // undetermined; an answer of "always" allows the use while in use). A
    // change reaches the delegates as any status change.
    void requestWhenInUseAuthorization();
    // The app asks to use the location at all times. From a status not
    // yet determined the status becomes the machine's answer; from "when
    // in use" (the phone's second prompt) only an answer of "always"
    // changes it, anything else keeps "when in use". Other statuses stay.
    void requestAlwaysAuthorization();
    // The machine's answer to the next request; nullopt: none.
    static void setPromptAnswer(std::optional<CLAuthorizationStatus> answer);
    static std::optional<CLAuthorizationStatus> promptAnswer();
    // How many requests of each kind this process made (tests).
    static int whenInUseRequestCount();
    static int alwaysRequestCount();

    CLLocationManager() = default;
    ~CLLocationManager();

    std::shared_ptr<CLLocationManagerDelegate> delegate() const { return m_delegate.lock(); }
    // A manager held by a shared_ptr also hears the app's region crossings.
    void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate);
    double desiredAccuracy() const { return m_desiredAccuracy; }
    void setDesiredAccuracy(double metres) { m_desiredAccuracy = metres; }
    // Positions closer than this to the last one reported are not reported.
    double distanceFilter() const { return m_distanceFilter; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }

    // Starting hears the source's current position, if it has one, at once
    // (on the main queue).
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }
    std::optional<CLLocation> location() const { return m_lastReported; }

    // Starts watching the region (replacing one of the same identifier);
    // a region without an identifier, off the earth or with a radius that
    // is not positive fails through the delegate (kCLErrorRegionMonitoringFailure).
    void startMonitoringForRegion(const CLCircularRegion& region);
    void stopMonitoringForRegion(const std::string& identifier);
    // The app's regions, in the order they were started.
    static std::vector<CLCircularRegion> monitoredRegions();
    static CLRegionState stateForRegion(const std::string& identifier);
    static constexpr long kCLErrorRegionMonitoringFailure = 5;

    // From the source.
    void receive(const CLLocation& location);
    void receiveError(const NSError& error);

private:
    std::weak_ptr<CLLocationManagerDelegate> m_delegate;
    std::optional<CLLocation> m_lastReported;
    double m_desiredAccuracy { 100 };
    double m_distanceFilter { kCLDistanceFilterNone };
    bool m_updating { false };
};

// The positions of this machine, which has no receiver.
class CLLocationSource {
public:
    // Reports to every updating manager and becomes the current position.
    static void deliver(CLLocation location);
    // Reports the error to every updating manager.
    static void deliverError(const NSError& error);
    static std::optional<CLLocation> currentLocation();
    // Forgets the current position (tests).
    static void reset();
    // A position kept in the settings, {"latitude": .., "longitude": ..}:
    // becomes the current position; anything else is ignored (false).
    static bool loadFromSettings(const Value& position);
};

// The app-wide region store behind the managers.
class CLRegionMonitoring {
public:
    // How long a crossing must hold before it is reported (default 20 s).
    static void setSettleSeconds(double seconds);
    // Reads the regions again from their file, as a new launch would, and
    // forgets which side of them the phone was on.
    static void reload();
    // Forgets every region, in memory and in the file (tests).
    static void reset();
    // Where the regions are kept.
    static std::string filePath();
};
