#include "platform/foundation/CLLocationManager.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "platform/foundation/Dispatch.h"

namespace {

std::atomic<bool> g_servicesEnabled { true };
std::atomic<CLAuthorizationStatus> g_locationStatus { CLAuthorizationStatus::NotDetermined };

struct Source {
    std::mutex lock;
    std::optional<CLLocation> current;
    std::vector<std::weak_ptr<CLLocationManager>> updating;
};

Source& source()
{
    static Source s;
    return s;
}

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

} // namespace

bool CLLocationManager::locationServicesEnabled() { return g_servicesEnabled.load(); }
CLAuthorizationStatus CLLocationManager::authorizationStatus() { return g_locationStatus.load(); }
void CLLocationManager::setLocationServicesEnabled(bool enabled) { g_servicesEnabled.store(enabled); }
void CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus status) { g_locationStatus.store(status); }

CLLocationManager::~CLLocationManager() = default;

void CLLocationManager::startUpdatingLocation()
{
    if (m_updating)
        return;
    m_updating = true;
    std::weak_ptr<CLLocationManager> weak = shared_from_this();
    std::optional<CLLocation> now;
    {
        std::lock_guard guard(source().lock);
        source().updating.push_back(weak);
        now = source().current;
    }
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
    if (!m_updating)
        return;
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
        source().current = location;
    }
    for (const auto& manager : updatingManagers())
        manager->receive(location);
}

void CLLocationSource::deliverError(const NSError& error)
{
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
    source().current.reset();
}

bool CLLocationSource::loadFromSettings(const Value& position)
{
    const Value& lat = position["latitude"];
    const Value& lon = position["longitude"];
    if (!lat.isNumber() || !lon.isNumber())
        return false;
    const double la = lat.doubleValue(), lo = lon.doubleValue();
    if (!std::isfinite(la) || !std::isfinite(lo) || la < -90 || la > 90 || lo < -180 || lo > 180)
        return false;
    std::lock_guard guard(source().lock);
    CLLocation fix(la, lo);
    fix.timestamp = Clock::current().wallNow();
    source().current = fix;
    return true;
}
