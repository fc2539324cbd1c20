#pragma once
// JXScheduledLocationManager: the user's position from time to time. After
// it is made, updates pass for 3 s; then a check timer of the set interval
// (1 to 170 s) holds them back; when it fires, updates flow on for good.
// A background task keeps updates alive while the app is in the
// background. It never asks for permission; its users do.
//
//   m_location = std::make_shared<JXScheduledLocationManager>();
//   m_location->setDelegate(self);
//   m_location->getUserLocationWithInterval(200);   // clamped to 170 s
//
// Positions come from the platform's location source (CLLocationSource);
// when the source has none yet, a position kept under the standard user
// defaults key "JVLocationPosition" ({"latitude", "longitude"}) is used.
//
// Thread-safety: main thread only; timers run on the platform clock and
// hold the manager weakly (its owner keeps it).

#include <memory>

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSError.h"

class JXScheduledLocationManagerDelegate {
public:
    virtual ~JXScheduledLocationManagerDelegate() = default;
    virtual void scheduledLocationManageDidUpdateLocations(const CLLocation& location) { (void)location; }
    virtual void scheduledLocationManageDidFailWithError(const NSError& error) { (void)error; }
};

class JXScheduledLocationManager : public CLLocationManagerDelegate, public std::enable_shared_from_this<JXScheduledLocationManager> {
public:
    static constexpr const char* kSettingsKey = "JVLocationPosition";

    JXScheduledLocationManager() = default;
    ~JXScheduledLocationManager() override;

    void setDelegate(std::weak_ptr<JXScheduledLocationManagerDelegate> d) { m_delegate = std::move(d); }
    std::shared_ptr<CLLocationManager> locationManager();
    long checkLocationInterval() const { return m_checkLocationInterval; }
    unsigned long bgTask() const { return m_bgTask; }
    bool isWaiting() const { return m_waitTimer != nullptr; }
    bool isHoldingBack() const { return m_checkTimer != nullptr; }

    void getUserLocationWithInterval(long seconds);
    void stopAllLocation();
    static bool isLocationServiceAvailable();

    void applicationDidEnterBackground();
    void applicationDidBecomeActive();

    void locationManager_didUpdateLocations(CLLocationManager& manager, const std::vector<CLLocation>& locations) override;
    void locationManager_didFailWithError(CLLocationManager& manager, const NSError& error) override;

private:
    void setUp();
    void startWaitForLocationUpdatesTimer();
    void stopWaitForLocationUpdatesTimer();
    void waitForLoactions();
    void startCheckLocationTimer();
    void stopCheckLocationTimer();
    void timerEvent();
    void startBackgroundTask();
    void stopBackgroundTask();

    std::weak_ptr<JXScheduledLocationManagerDelegate> m_delegate;
    std::shared_ptr<CLLocationManager> m_locationManager;
    std::shared_ptr<NSTimer> m_waitTimer;
    std::shared_ptr<NSTimer> m_checkTimer;
    unsigned long m_bgTask { 0 };
    long m_checkLocationInterval { 0 };
    bool m_setUp { false };
};
