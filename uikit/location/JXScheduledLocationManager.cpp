/*
 * Passes platform positions to a weakly held delegate, with one pause near the start. The first
 * use builds the platform manager, the notification observers and the wait timer; that timer leads
 * to the check timer, whose firing restarts updates. The check timer's pointer doubles as the hold
 * flag, so setting or clearing it decides whether positions get through. The background task runs
 * alongside and, when it expires, takes the same path as the check timer.
 */
#include "uikit/location/JXScheduledLocationManager.h"

#include <algorithm>

#include "foundation/log/JVLogger.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/app/UIApplication.h"

JXScheduledLocationManager::~JXScheduledLocationManager()
{
    // Uses the raw pointer because shared_from_this no longer works in a destructor.
    NSNotificationCenter::defaultCenter().removeObserver(this);
    if (m_waitTimer)
        m_waitTimer->invalidate();
    if (m_checkTimer)
        m_checkTimer->invalidate();
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
    // The platform may end an app that leaves a background task open, so the task must not outlive
    // its owner.
    if (m_bgTask != UIBackgroundTaskInvalid)
        if (auto app = UIApplication::sharedApplication())
            app->endBackgroundTask(m_bgTask);
}

std::shared_ptr<CLLocationManager> JXScheduledLocationManager::locationManager()
{
    // May build everything and start the wait timer, so a shared_ptr must already own this object.
    setUp();
    return m_locationManager;
}

void JXScheduledLocationManager::setUp()
{
    // The work of the design's init: it needs the shared owner for its
    // delegate and observers, which exists only after construction.
    if (m_setUp)
        return;
    m_setUp = true;
    // A stored position only fills a gap; one the source already has is not overwritten.
    if (!CLLocationSource::currentLocation())
        CLLocationSource::loadFromSettings(NSUserDefaults::standardUserDefaults()->objectForKey(kSettingsKey));
    m_locationManager = std::make_shared<CLLocationManager>();
    m_locationManager->setDelegate(std::weak_ptr<CLLocationManagerDelegate>(shared_from_this()));
    m_locationManager->setDesiredAccuracy(kCLLocationAccuracyNearestTenMeters);
    m_locationManager->setDistanceFilter(200);
    // Must come after the manager is created, because it stops updates through m_locationManager
    // without a null check.
    startWaitForLocationUpdatesTimer();
    auto self = shared_from_this();
    // The notification blocks hold a weak pointer; a strong one would keep this object alive
    // through them and its destructor could not run.
    std::weak_ptr<JXScheduledLocationManager> weak = self;
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(self, UIApplicationDidEnterBackgroundNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->applicationDidEnterBackground();
    });
    center.addObserver(self, UIApplicationDidBecomeActiveNotification, [weak](const NSNotification&) {
        if (auto s = weak.lock())
            s->applicationDidBecomeActive();
    });
}

bool JXScheduledLocationManager::isLocationServiceAvailable()
{
    // An undecided permission still counts as available; only an explicit denial or restriction,
    // or location being switched off, rules it out.
    const auto status = CLLocationManager::authorizationStatus();
    return CLLocationManager::locationServicesEnabled() && status != CLAuthorizationStatus::Denied
        && status != CLAuthorizationStatus::Restricted;
}

void JXScheduledLocationManager::startWaitForLocationUpdatesTimer()
{
    stopWaitForLocationUpdatesTimer();
    m_locationManager->stopUpdatingLocation();
    std::weak_ptr<JXScheduledLocationManager> weak = shared_from_this();
    // The timer repeats, but waitForLoactions invalidates it on its first firing, so it acts once.
    m_waitTimer = NSTimer::scheduledTimer(3.0, true, [weak] {
        if (auto s = weak.lock())
            s->waitForLoactions();
    });
}

void JXScheduledLocationManager::stopWaitForLocationUpdatesTimer()
{
    if (m_waitTimer)
        m_waitTimer->invalidate();
    m_waitTimer = nullptr;
}

void JXScheduledLocationManager::waitForLoactions()
{
    stopWaitForLocationUpdatesTimer();
    auto app = UIApplication::sharedApplication();
    // Entering the background may already have opened a task, so a new one is requested only when
    // none is held.
    if (app && app->applicationState() != UIApplicationState::Active && m_bgTask == UIBackgroundTaskInvalid)
        startBackgroundTask();
    startCheckLocationTimer();
}

void JXScheduledLocationManager::startCheckLocationTimer()
{
    stopCheckLocationTimer();
    std::weak_ptr<JXScheduledLocationManager> weak = shared_from_this();
    // While this pointer is set, didUpdateLocations drops positions. The interval is read here, so
    // a later change does not affect a timer already running.
    m_checkTimer = NSTimer::scheduledTimer(double(m_checkLocationInterval), false, [weak] {
        if (auto s = weak.lock())
            s->timerEvent();
    });
}

void JXScheduledLocationManager::stopCheckLocationTimer()
{
    if (m_checkTimer)
        m_checkTimer->invalidate();
    m_checkTimer = nullptr;
}

void JXScheduledLocationManager::timerEvent()
{
    // Clearing the timer first lifts the hold, so that positions from the restarted updates reach
    // the delegate. Expiry of the background task also comes here and cuts the hold short.
    stopCheckLocationTimer();
    m_locationManager->startUpdatingLocation();
    std::weak_ptr<JXScheduledLocationManager> weak = shared_from_this();
    // Leaves the restarted updates one second under the background task before it is ended.
    DispatchQueue::main()->after(1.0, [weak] {
        if (auto s = weak.lock())
            s->stopBackgroundTask();
    });
}

void JXScheduledLocationManager::getUserLocationWithInterval(long seconds)
{
    // Comes before the availability test so the observers exist even when access is denied and
    // applicationDidBecomeActive can report it. It must also precede the start below, since the
    // first set-up stops updates.
    setUp();
    if (!isLocationServiceAvailable())
        return;
    // 200 becomes 170 and 0 becomes 1. A call after the first hold has ended resumes updates
    // without a new hold.
    m_checkLocationInterval = std::clamp(seconds, 1L, 170L);
    m_locationManager->startUpdatingLocation();
}

void JXScheduledLocationManager::locationManager_didUpdateLocations(CLLocationManager&, const std::vector<CLLocation>& locations)
{
    // Held back while the check timer waits: such a position is dropped.
    if (m_checkTimer || locations.empty())
        return;
    // The platform lists positions oldest first, so the last one is the newest.
    if (auto d = m_delegate.lock())
        d->scheduledLocationManageDidUpdateLocations(locations.back());
}

void JXScheduledLocationManager::locationManager_didFailWithError(CLLocationManager&, const NSError& error)
{
    // Errors are passed on even while positions are held back.
    if (auto d = m_delegate.lock())
        d->scheduledLocationManageDidFailWithError(error);
}

void JXScheduledLocationManager::startBackgroundTask()
{
    // Ends any earlier task first; otherwise its identifier would be overwritten and it could no
    // longer be ended.
    stopBackgroundTask();
    auto app = UIApplication::sharedApplication();
    if (!app)
        return;
    std::weak_ptr<JXScheduledLocationManager> weak = shared_from_this();
    m_bgTask = app->beginBackgroundTaskWithExpirationHandler([weak] {
        if (auto s = weak.lock())
            s->timerEvent();
    });
}

void JXScheduledLocationManager::stopBackgroundTask()
{
    if (m_bgTask == UIBackgroundTaskInvalid)
        return;
    if (auto app = UIApplication::sharedApplication())
        app->endBackgroundTask(m_bgTask);
    m_bgTask = UIBackgroundTaskInvalid;
}

void JXScheduledLocationManager::applicationDidEnterBackground()
{
    if (isLocationServiceAvailable())
        startBackgroundTask();
}

void JXScheduledLocationManager::applicationDidBecomeActive()
{
    stopBackgroundTask();
    // Runs on each return to the foreground, so the delegate hears the error again as long as
    // access stays denied.
    if (isLocationServiceAvailable())
        return;
    if (auto d = m_delegate.lock())
        d->scheduledLocationManageDidFailWithError(NSError("JVLocation", 1501, "Authorization status denied"));
}

void JXScheduledLocationManager::stopAllLocation()
{
    JVLogger_impl(0, "OtherModule", __FILE__, __func__, __LINE__, "stop all location");
    // Null until the first set-up. That set-up is not undone, so a later request for positions
    // resumes updates without another wait.
    if (m_locationManager)
        m_locationManager->stopUpdatingLocation();
    stopWaitForLocationUpdatesTimer();
    stopBackgroundTask();
    stopCheckLocationTimer();
}
