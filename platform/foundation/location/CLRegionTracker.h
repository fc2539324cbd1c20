#pragma once
// CLRegionTracker: which circular regions a stream of position fixes
// enters and leaves. A fix that lands on the other side of a region's edge
// only starts a crossing; the crossing counts once the phone has stayed on
// that side for the settle time, so a fix jittering across the edge never
// reports a crossing, and a real one reports exactly once. The first fix
// after a region is added only learns which side the phone is on.
//
//   CLRegionTracker tracker(30);                    // settle seconds
//   tracker.add(region);
//   tracker.update(fix, clock.monotonicNow());      // starts crossings
//   for (auto& c : tracker.settle(now)) report(c);  // confirms them
//   auto next = tracker.nextDeadline();             // when to settle again
//
// A fix is compared on the sphere first (a few multiplications per region);
// only a fix within 1 % of a region's radius from its edge is measured on
// the ellipsoid (GeographicLib), so a thousand regions cost little per fix.
//
// Thread-safety: none; one owner.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/CLLocation.h"

struct CLCircularRegion {
    std::string identifier;
    CLLocationCoordinate2D center;
    // Metres.
    double radius { 0 };
    bool notifyOnEntry { true };
    bool notifyOnExit { true };

    // Whether the place lies in the circle (on the edge counts as inside).
    bool containsCoordinate(const CLLocationCoordinate2D& coordinate) const;
};

enum class CLRegionState { Unknown = 0, Inside = 1, Outside = 2 };

struct CLRegionCrossing {
    CLCircularRegion region;
    bool entered { false };
};

class CLRegionTracker {
public:
    explicit CLRegionTracker(double settleSeconds = 30) : m_settle(settleSeconds) {}

    // Replaces a region of the same identifier; its side is learnt again.
    void add(const CLCircularRegion& region);
    bool remove(const std::string& identifier);
    void clear() { m_regions.clear(); }
    std::vector<CLCircularRegion> regions() const;
    std::size_t count() const { return m_regions.size(); }
    CLRegionState state(const std::string& identifier) const;

    // Takes a fix at monotonic time `now`.
    void update(const CLLocation& fix, double now);
    // The crossings whose settle time has passed by `now`, in region order;
    // only those the region asks to hear are returned, but every one moves
    // the region to its new side.
    std::vector<CLRegionCrossing> settle(double now);
    // The earliest time a started crossing settles.
    std::optional<double> nextDeadline() const;

private:
    struct Entry {
        CLCircularRegion region;
        // Unit vector of the centre.
        double x { 0 }, y { 0 }, z { 0 };
        // Squared chord lengths on the unit sphere inside which a fix is
        // surely inside, and beyond which surely outside.
        double surelyIn { -1 }, surelyOut { 0 };
        CLRegionState state { CLRegionState::Unknown };
        std::optional<CLRegionState> pending;
        double since { 0 };
    };
    static Entry makeEntry(const CLCircularRegion& region);
    static bool inside(const Entry& entry, const CLLocation& fix, double fx, double fy, double fz);

    double m_settle;
    std::vector<Entry> m_regions;
};
