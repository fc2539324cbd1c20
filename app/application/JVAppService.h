#pragma once
// JVAppService: the app's own set-up at the end of launch: the icon badge,
// push registration (1.5 s after launch with a stored login, else after the
// next login), the web user agent, the social platforms' keys from the OEM
// configuration, the web white-list and icon-font updates, the app-version
// check; and, once a signed-in root screen is installed, the periodic
// location that every cloud request carries, until the app terminates;
// and the keyboard manager (a touch outside a field closes the keyboard).
// The one instance lives as long as the process (exit destroys it not).
//
//   JVAppService::sharedInstance()->configApp(application, launchOptions);
//   JVAppService::sharedInstance()->scheduledLocation();   // at most once
//
// Thread-safety: main thread only; the white-list, icon-font and social
// registrations run on a global queue.

#include <functional>
#include <memory>

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"
#include "uikit/location/JXScheduledLocationManager.h"

class UIApplication;

// Its location manager's region crossings are reported by the scene
// module's geofence reporter, which hears every manager's; this one only
// asks for the permission.
class JVAppService : public NSObject, public JXScheduledLocationManagerDelegate, public CLLocationManagerDelegate {
    JV_CLASS(JVAppService, NSObject)
public:
    static constexpr double kPushRegistrationDelay = 1.5;
    static constexpr double kVersionCheckDelay = 0.5;
    static constexpr long kLocationInterval = 200;
    // Filled with the app's short version, "1.0.0" and the system version.
    static constexpr const char* kUserAgentSuffix = " JarvoSmart/%s JarvoSmartH5/%s JarvoHybrid/1.0.0 For IOS/%s";

    static std::shared_ptr<JVAppService> sharedInstance();

    void configApp(const std::shared_ptr<UIApplication>& application, const Value& launchOptions);
    // Signed out: waits for the login notifies. Signed in: stops waiting and
    // registers for pushes a moment later.
    void setupPush();
    void registRemoteNotification();
    // Appends the app's suffix to the web engine's own user agent and
    // registers it for every web view; waits for the engine's start when it
    // is not running yet.
    void setUserAgent();
    // The keyboard: a touch outside the field being typed in closes it.
    void setKeyBoardManager();
    // Starts the periodic location once, with a location manager that asks
    // to use the location while in use; later calls do nothing.
    void scheduledLocation();
    bool isLocating() const { return m_slm != nullptr; }
    const std::shared_ptr<CLLocationManager>& locationManager() const { return m_locationManager; }
    // Stops and forgets the periodic location (tests; the app keeps it).
    void stopScheduledLocation();
    // Stands in for the icon-font update, which asks the cloud (tests);
    // nullptr restores it.
    void setIconfontUpdate(std::function<void()> update) { m_iconfontUpdate = std::move(update); }

    void scheduledLocationManageDidUpdateLocations(const CLLocation& location) override;
    void scheduledLocationManageDidFailWithError(const NSError& error) override;

    // Notify handlers.
    void userDidLoginSuccess() { setupPush(); }
    void userDidAutoLoginSuccess() { setupPush(); }

private:
    std::shared_ptr<JXScheduledLocationManager> m_slm;
    std::shared_ptr<CLLocationManager> m_locationManager;
    std::function<void()> m_iconfontUpdate;
};
