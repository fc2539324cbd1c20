/*
 * Tracks on which side of each circular region the latest fixes lie and reports a change of side
 * once it has lasted. add() turns a region into an entry with its centre as a unit vector and two
 * chord limits; update() sorts each fix by these limits, measuring exactly only near the edge, and
 * starts or cancels a pending crossing. settle() confirms the crossings whose time is up, so the
 * owner must call it as well as update(), with times from the same clock.
 */
#include "platform/foundation/location/CLRegionTracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The mean earth radius; the sphere is off the ellipsoid by well under 1 %.
constexpr double kEarthRadius = 6371008.8;
// The band around the edge that is measured exactly: 1 % for the error of the sphere, plus a metre
// that matters for small circles.
constexpr double kMargin = 0.01;
constexpr double kMarginMetres = 1.0;

void unitVector(double latDeg, double lonDeg, double& x, double& y, double& z)
{
    const double lat = latDeg * std::numbers::pi / 180, lon = lonDeg * std::numbers::pi / 180;
    const double c = std::cos(lat);
    x = c * std::cos(lon);
    y = c * std::sin(lon);
    z = std::sin(lat);
}

// Squared chord on the unit sphere of an arc of `metres`.
double chord2(double metres)
{
    const double angle = metres / kEarthRadius;
    // No two points on the unit sphere have a squared chord above 4, so 5 puts every fix within
    // the limit.
    if (angle >= std::numbers::pi)
        return 4.0 + 1.0;
    const double c = 2 * std::sin(angle / 2);
    return c * c;
}

} // namespace

bool CLCircularRegion::containsCoordinate(const CLLocationCoordinate2D& coordinate) const
{
    CLLocation here(coordinate.latitude, coordinate.longitude);
    return here.distanceFromLocation(CLLocation(center.latitude, center.longitude)) <= radius;
}

CLRegionTracker::Entry CLRegionTracker::makeEntry(const CLCircularRegion& region)
{
    Entry e;
    e.region = region;
    unitVector(region.center.latitude, region.center.longitude, e.x, e.y, e.z);
    const double in = region.radius * (1 - kMargin) - kMarginMetres;
    // A radius of 100 m gives limits of 98 m and 102 m. A radius of 1 m gives a negative inner
    // limit; -1 then turns the quick "inside" answer off, since a squared distance is never
    // negative.
    e.surelyIn = in > 0 ? chord2(in) : -1;
    e.surelyOut = chord2(region.radius * (1 + kMargin) + kMarginMetres);
    return e;
}

bool CLRegionTracker::inside(const Entry& entry, const CLLocation& fix, double fx, double fy, double fz)
{
    // Squared chords grow with the arc, so comparing them ranks distances without a root or an arc
    // sine.
    const double dx = entry.x - fx, dy = entry.y - fy, dz = entry.z - fz;
    const double d2 = dx * dx + dy * dy + dz * dz;
    if (d2 <= entry.surelyIn)
        return true;
    if (d2 > entry.surelyOut)
        return false;
    return entry.region.containsCoordinate(fix.coordinate());
}

void CLRegionTracker::add(const CLCircularRegion& region)
{
    auto entry = makeEntry(region);
    for (auto& e : m_regions)
        if (e.region.identifier == region.identifier) {
            // The new entry starts as Unknown with nothing pending, even if only the radius
            // changed.
            e = std::move(entry);
            return;
        }
    m_regions.push_back(std::move(entry));
}

bool CLRegionTracker::remove(const std::string& identifier)
{
    auto it = std::find_if(m_regions.begin(), m_regions.end(), [&](const Entry& e) { return e.region.identifier == identifier; });
    if (it == m_regions.end())
        return false;
    m_regions.erase(it);
    return true;
}

std::vector<CLCircularRegion> CLRegionTracker::regions() const
{
    std::vector<CLCircularRegion> out;
    out.reserve(m_regions.size());
    for (const auto& e : m_regions)
        out.push_back(e.region);
    return out;
}

CLRegionState CLRegionTracker::state(const std::string& identifier) const
{
    for (const auto& e : m_regions)
        if (e.region.identifier == identifier)
            return e.state;
    return CLRegionState::Unknown;
}

void CLRegionTracker::update(const CLLocation& fix, double now)
{
    // A negative accuracy marks an invalid fix. A NaN coordinate would fail both chord comparisons
    // in inside(), so it is dropped here too.
    if (fix.horizontalAccuracy < 0 || !std::isfinite(fix.latitude) || !std::isfinite(fix.longitude))
        return;
    double fx, fy, fz;
    unitVector(fix.latitude, fix.longitude, fx, fy, fz);
    for (auto& e : m_regions) {
        const CLRegionState side = inside(e, fix, fx, fy, fz) ? CLRegionState::Inside : CLRegionState::Outside;
        if (e.state == CLRegionState::Unknown) {
            e.state = side;
            e.pending.reset();
        } else if (side == e.state) {
            // Back on the known side before the crossing settled: no crossing.
            e.pending.reset();
        } else if (e.pending != side) {
            // Only the first fix on the new side sets the time; further fixes there do not push
            // the deadline back.
            e.pending = side;
            e.since = now;
        }
    }
}

std::vector<CLRegionCrossing> CLRegionTracker::settle(double now)
{
    std::vector<CLRegionCrossing> out;
    for (auto& e : m_regions) {
        // With a settle time of 30, a crossing begun at 100 is still held at 129 and confirmed at
        // 130. Time alone confirms it, with no further fix needed, but a fix back on the old side
        // cancels it as long as settle() has not run.
        if (!e.pending || now - e.since < m_settle)
            continue;
        e.state = *e.pending;
        e.pending.reset();
        const bool entered = e.state == CLRegionState::Inside;
        // The state has already moved by now, so a region that did not ask for this direction
        // still reports the next one correctly.
        if (entered ? e.region.notifyOnEntry : e.region.notifyOnExit)
            out.push_back({ e.region, entered });
    }
    return out;
}

std::optional<double> CLRegionTracker::nextDeadline() const
{
    std::optional<double> next;
    for (const auto& e : m_regions)
        if (e.pending && (!next || e.since + m_settle < *next))
            next = e.since + m_settle;
    return next;
}
