/*
 * Passes position fixes, errors, permission changes and region crossings on to the delegates of
 * location managers. A delivered fix becomes the current one, goes straight to the updating
 * managers, and then feeds the region tracker. Crossings are held until their settle deadline and
 * reported from a task on the main queue. Shared state sits in three process-wide holders, each
 * with its own plain mutex, so delegates are called and other locking helpers entered only after
 * the lock is released. Monitored regions are kept in a JSON file and loaded at first use.
 */
#include "platform/foundation/CLLocationManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/SandboxPaths.h"

namespace {

std::atomic<bool> g_servicesEnabled { true };
std::atomic<CLAuthorizationStatus> g_locationStatus { CLAuthorizationStatus::NotDetermined };

// The current fix and the managers that asked for updates. They are held weakly, so being listed
// does not keep a manager alive.
struct Source {
    std::mutex lock;
    std::optional<CLLocation> current;
    std::vector<std::weak_ptr<CLLocationManager>> updating;
};

Source& source()
{
    // Allocated and never destroyed, so tasks or threads still running while the process exits do
    // not meet a dead mutex.
    static Source& s = *new Source();
    return s;
}

// Drops managers that are gone and returns strong references to the rest. The caller walks this
// copy without the lock, so a delegate may call stopUpdatingLocation(), which takes the same lock
// and edits the list.
std::vector<std::shared_ptr<CLLocationManager>> updatingManagers()
{
    std::lock_guard guard(source().lock);
    std::vector<std::shared_ptr<CLLocationManager>> out;
    auto& list = source().updating;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    for (const auto& w : list)
        if (auto m = w.lock())
            out.push_back(m);
    return out;
}

// Every manager that has a delegate, for region crossings.
struct Delegated {
    std::mutex lock;
    std::vector<std::weak_ptr<CLLocationManager>> managers;
};

Delegated& delegated()
{
    static Delegated& d = *new Delegated();
    return d;
}

std::vector<std::shared_ptr<CLLocationManager>> delegatedManagers()
{
    std::lock_guard guard(delegated().lock);
    std::vector<std::shared_ptr<CLLocationManager>> out;
    auto& list = delegated().managers;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    for (const auto& w : list)
        if (auto m = w.lock(); m && m->delegate())
            out.push_back(m);
    return out;
}

// The region tracker and the plan for its next settle. The functions ending in Locked expect the
// caller to hold this lock, and the tracker counts only once loadLocked() has run.
struct Regions {
    std::mutex lock;
    bool loaded { false };
    double settle { 20 };
    CLRegionTracker tracker { 20 };
    // Bumped by reload and reset, so a settle scheduled before is dropped.
    std::uint64_t generation { 0 };
    // Monotonic time of the settle now planned; empty when none is.
    std::optional<double> scheduledFor;
};

Regions& regions()
{
    static Regions& r = *new Regions();
    return r;
}

std::string regionFile() { return libraryDirectory() + "/Location/regions.json"; }

void loadLocked(Regions& r)
{
    if (r.loaded)
        return;
    // Set before reading, so a missing or unreadable file means no regions and is not tried again
    // until something clears the flag.
    r.loaded = true;
    // A fresh tracker takes up the present settle time; setSettleSeconds() relies on this.
    r.tracker = CLRegionTracker(r.settle);
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(regionFile());
    if (!bytes)
        return;
    auto parsed = Value::fromJSON(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed)
        return;
    for (const auto& item : parsed->arrayValue()) {
        CLCircularRegion region;
        region.identifier = item["identifier"].stringValue();
        region.center = { item["latitude"].doubleValue(), item["longitude"].doubleValue() };
        region.radius = item["radius"].doubleValue();
        region.notifyOnEntry = item["notifyOnEntry"].boolValue();
        region.notifyOnExit = item["notifyOnExit"].boolValue();
        // An entry without an identifier or a positive radius is passed over, and the others still
        // load.
        if (!region.identifier.empty() && region.radius > 0)
            r.tracker.add(region);
    }
}

// Writes the whole list anew. Only the regions' definitions are stored, not which side of them the
// phone is on.
void saveLocked(Regions& r)
{
    Value list = Value::array({});
    for (const auto& region : r.tracker.regions())
        list.append(Value::dict({ { "identifier", region.identifier }, { "latitude", region.center.latitude },
            { "longitude", region.center.longitude }, { "radius", region.radius },
            { "notifyOnEntry", region.notifyOnEntry }, { "notifyOnExit", region.notifyOnExit } }));
    std::string text = list.toJSON();
    NSFileManager::defaultManager()->createDirectoryAtPath(libraryDirectory() + "/Location", true);
    NSFileManager::writeAtomically(regionFile(), Bytes(text.begin(), text.end()));
}

// Tells every manager that has a delegate, not just the one that started the region. Call it
// without the regions lock: a delegate may start or stop monitoring, which takes that lock. The
// delegate is fetched again for each crossing, since it may go away in between.
void report(const std::vector<CLRegionCrossing>& crossings)
{
    if (crossings.empty())
        return;
    for (const auto& manager : delegatedManagers())
        for (const auto& c : crossings)
            if (auto d = manager->delegate()) {
                if (c.entered)
                    d->locationManager_didEnterRegion(*manager, c.region);
                else
                    d->locationManager_didExitRegion(*manager, c.region);
            }
}

void scheduleSettle();

void settleNow()
{
    std::vector<CLRegionCrossing> crossings;
    {
        std::lock_guard guard(regions().lock);
        // Cleared first, or the scheduleSettle() below would take this finished run for one still
        // waiting.
        regions().scheduledFor.reset();
        crossings = regions().tracker.settle(Clock::current().monotonicNow());
    }
    report(crossings);
    scheduleSettle();
}

// One settle waits for the earliest crossing at a time.
void scheduleSettle()
{
    double delay = 0;
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(regions().lock);
        auto& r = regions();
        auto next = r.tracker.nextDeadline();
        // Nothing to plan, or a run is already due early enough. With one planned for 120 and the
        // next deadline at 125, this returns; the run at 120 then plans the one for 125.
        if (!next || (r.scheduledFor && *r.scheduledFor <= *next))
            return;
        r.scheduledFor = *next;
        generation = r.generation;
        // A deadline already past gives 0, not a negative delay.
        delay = std::max(0.0, *next - Clock::current().monotonicNow());
    }
    DispatchQueue::main()->after(delay, [generation] {
        {
            std::lock_guard guard(regions().lock);
            // reload(), reset() or a new settle time came in between, so this plan belongs to a
            // tracker state that no longer holds.
            if (regions().generation != generation)
                return;
        }
        settleNow();
    });
}

// Only records the fix; crossings are reported by the settle. The inner block ends before
// scheduleSettle(), which takes the same non-recursive lock.
void trackFix(const CLLocation& fix)
{
    {
        std::lock_guard guard(regions().lock);
        loadLocked(regions());
        regions().tracker.update(fix, Clock::current().monotonicNow());
    }
    scheduleSettle();
}

} // namespace

bool CLLocationManager::locationServicesEnabled() { return g_servicesEnabled.load(); }
CLAuthorizationStatus CLLocationManager::authorizationStatus() { return g_locationStatus.load(); }
void CLLocationManager::setLocationServicesEnabled(bool enabled) { g_servicesEnabled.store(enabled); }
void CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus status)
{
    // exchange() sets and compares in one step, so setting the same status again notifies nobody.
    if (g_locationStatus.exchange(status) == status)
        return;
    DispatchQueue::main()->async([status] {
        // The managers are gathered when the task runs, so one that got its delegate meanwhile is
        // told too. The status passed is the one set by this call.
        for (const auto& manager : delegatedManagers())
            if (auto delegate = manager->delegate())
                delegate->locationManager_didChangeAuthorizationStatus(*manager, status);
    });
}

namespace {

std::mutex g_promptLock;
// Empty means the prompt stays unanswered: requests are counted, but the status does not move.
std::optional<CLAuthorizationStatus> g_promptAnswer;
std::atomic<int> g_whenInUseRequests { 0 };
std::atomic<int> g_alwaysRequests { 0 };

} // namespace

void CLLocationManager::setPromptAnswer(std::optional<CLAuthorizationStatus> answer)
{
    std::lock_guard lock(g_promptLock);
    g_promptAnswer = answer;
}

int CLLocationManager::whenInUseRequestCount() { return g_whenInUseRequests.load(); }
int CLLocationManager::alwaysRequestCount() { return g_alwaysRequests.load(); }

std::optional<CLAuthorizationStatus> CLLocationManager::promptAnswer()
{
    std::lock_guard lock(g_promptLock);
    return g_promptAnswer;
}

void CLLocationManager::requestWhenInUseAuthorization()
{
    ++g_whenInUseRequests;
    std::optional<CLAuthorizationStatus> answer;
    {
        std::lock_guard lock(g_promptLock);
        answer = g_promptAnswer;
    }
    // This prompt offers no "always": a user who would allow it allows
    // the use while in use.
    if (answer && authorizationStatus() == CLAuthorizationStatus::NotDetermined)
        setAuthorizationStatus(*answer == CLAuthorizationStatus::AuthorizedAlways ? CLAuthorizationStatus::AuthorizedWhenInUse : *answer);
}

void CLLocationManager::requestAlwaysAuthorization()
{
    ++g_alwaysRequests;
    auto answer = promptAnswer();
    if (!answer)
        return;
    const auto now = authorizationStatus();
    // The answer counts at the first request, or to raise "while in use" to "always". With "while
    // in use" granted and an answer of Denied, nothing changes.
    if (now == CLAuthorizationStatus::NotDetermined
        || (now == CLAuthorizationStatus::AuthorizedWhenInUse && *answer == CLAuthorizationStatus::AuthorizedAlways))
        setAuthorizationStatus(*answer);
}

CLLocationManager::~CLLocationManager() = default;

void CLLocationManager::setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate)
{
    m_delegate = std::move(delegate);
    // weak_from_this() gives an empty pointer for a manager not owned by a shared_ptr. Such a
    // manager keeps its delegate but gets neither the status message nor region crossings.
    auto self = weak_from_this();
    if (self.expired())
        return;
    // A new delegate hears the status it starts from.
    if (!m_delegate.expired())
        DispatchQueue::main()->async([self] {
            // Both are looked up again when the task runs, as either may be gone or replaced by
            // then. The status is also read at that point.
            auto manager = self.lock();
            auto delegate = manager ? manager->delegate() : nullptr;
            if (delegate)
                delegate->locationManager_didChangeAuthorizationStatus(*manager, authorizationStatus());
        });
    std::lock_guard guard(delegated().lock);
    auto& list = delegated().managers;
    // Neither ordering before the other means the same owner. This keeps a manager listed once
    // however often its delegate is set; a second entry would report each crossing twice.
    for (const auto& w : list)
        if (!w.owner_before(self) && !self.owner_before(w))
            return;
    list.push_back(self);
}

void CLLocationManager::startMonitoringForRegion(const CLCircularRegion& region)
{
    // NaN and infinity are refused along with an empty identifier, a radius of zero or less, and
    // coordinates off the globe. The limits themselves, such as latitude 90, are allowed.
    const bool valid = !region.identifier.empty() && std::isfinite(region.radius) && region.radius > 0
        && std::isfinite(region.center.latitude) && std::isfinite(region.center.longitude)
        && std::abs(region.center.latitude) <= 90 && std::abs(region.center.longitude) <= 180;
    if (!valid) {
        if (auto d = delegate())
            d->locationManager_monitoringDidFailForRegion_withError(*this, region,
                NSError(kCLErrorDomain, kCLErrorRegionMonitoringFailure, "The region cannot be monitored."));
        return;
    }
    // Fetched before the regions lock is taken, so the source lock is never held inside it here.
    std::optional<CLLocation> now = CLLocationSource::currentLocation();
    {
        std::lock_guard guard(regions().lock);
        loadLocked(regions());
        regions().tracker.add(region);
        // The side the phone is on now is learnt, not reported.
        if (now)
            regions().tracker.update(*now, Clock::current().monotonicNow());
        saveLocked(regions());
    }
    scheduleSettle();
}

void CLLocationManager::stopMonitoringForRegion(const std::string& identifier)
{
    std::lock_guard guard(regions().lock);
    loadLocked(regions());
    // The file is rewritten only if a region was really removed.
    if (regions().tracker.remove(identifier))
        saveLocked(regions());
}

std::vector<CLCircularRegion> CLLocationManager::monitoredRegions()
{
    std::lock_guard guard(regions().lock);
    loadLocked(regions());
    return regions().tracker.regions();
}

CLRegionState CLLocationManager::stateForRegion(const std::string& identifier)
{
    std::lock_guard guard(regions().lock);
    loadLocked(regions());
    return regions().tracker.state(identifier);
}

// Takes effect through the next loadLocked(), which builds a tracker with the new time and reads
// the regions back from the file. Until then the old tracker stays in place, and the raised
// generation cancels its planned settle.
void CLRegionMonitoring::setSettleSeconds(double seconds)
{
    std::lock_guard guard(regions().lock);
    regions().settle = seconds;
    regions().loaded = false;
    regions().generation++;
    regions().scheduledFor.reset();
}

void CLRegionMonitoring::reload()
{
    std::lock_guard guard(regions().lock);
    regions().loaded = false;
    regions().generation++;
    regions().scheduledFor.reset();
}

void CLRegionMonitoring::reset()
{
    std::lock_guard guard(regions().lock);
    regions().tracker = CLRegionTracker(regions().settle);
    // Marked as loaded because the empty tracker is now the true state; there is nothing to read
    // back.
    regions().loaded = true;
    regions().generation++;
    regions().scheduledFor.reset();
    NSFileManager::defaultManager()->removeItemAtPath(regionFile());
}

std::string CLRegionMonitoring::filePath() { return regionFile(); }

void CLLocationManager::startUpdatingLocation()
{
    if (m_updating)
        return;
    m_updating = true;
    // shared_from_this() throws for a manager not owned by a shared_ptr, so updates need one that
    // is.
    std::weak_ptr<CLLocationManager> weak = shared_from_this();
    std::optional<CLLocation> now;
    {
        std::lock_guard guard(source().lock);
        source().updating.push_back(weak);
        now = source().current;
    }
    // A fix already known is handed over at once, but through the main queue, so the delegate is
    // not called from inside this method. The flag is checked again because the manager may be
    // stopped before the task runs.
    if (now)
        DispatchQueue::main()->async([weak, location = *now] {
            if (auto self = weak.lock(); self && self->m_updating)
                self->receive(location);
        });
}

void CLLocationManager::stopUpdatingLocation()
{
    m_updating = false;
    std::lock_guard guard(source().lock);
    auto& list = source().updating;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const auto& w) {
        auto m = w.lock();
        return !m || m.get() == this;
    }), list.end());
}

void CLLocationManager::receive(const CLLocation& location)
{
    // deliver() walks a copy of the list, so a manager stopped by an earlier delegate can still be
    // reached here.
    if (!m_updating)
        return;
    // Measured from the last reported fix, not the last received one, so small moves add up. With
    // a filter of 50, a fix 30 m away is dropped and the next, 60 m from the same point, is
    // reported.
    if (m_lastReported && m_distanceFilter > 0 && location.distanceFromLocation(*m_lastReported) < m_distanceFilter)
        return;
    m_lastReported = location;
    if (auto d = delegate())
        d->locationManager_didUpdateLocations(*this, { location });
}

void CLLocationManager::receiveError(const NSError& error)
{
    if (!m_updating)
        return;
    if (auto d = delegate())
        d->locationManager_didFailWithError(*this, error);
}

void CLLocationSource::deliver(CLLocation location)
{
    if (location.timestamp == 0)
        location.timestamp = Clock::current().wallNow();
    {
        std::lock_guard guard(source().lock);
        // Stored before any delegate runs, so one that asks for the current location gets this
        // fix.
        source().current = location;
    }
    for (const auto& manager : updatingManagers())
        manager->receive(location);
    trackFix(location);
}

void CLLocationSource::deliverError(const NSError& error)
{
    // An error leaves the current fix and the region tracker as they were.
    for (const auto& manager : updatingManagers())
        manager->receiveError(error);
}

std::optional<CLLocation> CLLocationSource::currentLocation()
{
    std::lock_guard guard(source().lock);
    return source().current;
}

void CLLocationSource::reset()
{
    std::lock_guard guard(source().lock);
    // Forgets only the fix; managers that are updating stay listed.
    source().current.reset();
}

bool CLLocationSource::loadFromSettings(const Value& position)
{
    const Value& lat = position["latitude"];
    const Value& lon = position["longitude"];
    // Both numbers must be present, so a half-filled setting is refused and the earlier fix stays.
    if (!lat.isNumber() || !lon.isNumber())
        return false;
    const double la = lat.doubleValue(), lo = lon.doubleValue();
    if (!std::isfinite(la) || !std::isfinite(lo) || la < -90 || la > 90 || lo < -180 || lo > 180)
        return false;
    std::lock_guard guard(source().lock);
    CLLocation fix(la, lo);
    fix.timestamp = Clock::current().wallNow();
    // Only stored: no manager is called and no region is tracked. A manager that starts updating
    // later receives it as its first fix.
    source().current = fix;
    return true;
}
