// Region monitoring: the tracker's crossings as a table of fix tracks (edge
// jitter, a settled crossing, a region that asks for entries only), the
// sphere pre-check against the ellipsoid near and far from the edge, and
// the managers' app-wide regions: one delegate per crossing after the
// settle time on the manual clock, kept across a reload, bad regions
// refused.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <GeographicLib/Geodesic.hpp>

#include "platform/foundation/CLLocationManager.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSFileManager.h"
#include "platform/foundation/ProcessInfo.h"
#include "tests/support/TestSupport.h"

namespace {

// A place `metres` from the centre, due north-east.
CLLocation away(const CLLocationCoordinate2D& centre, double metres)
{
    double lat = 0, lon = 0;
    // Solves the direct geodesic problem on the WGS84 ellipsoid at azimuth 45, so the place lies
    // at the wanted distance along the ellipsoid and not merely along a sphere.
    GeographicLib::Geodesic::WGS84().Direct(centre.latitude, centre.longitude, 45, metres, lat, lon);
    return CLLocation(lat, lon);
}

const CLLocationCoordinate2D kCentre { 31.2304, 121.4737 };

// A negative distance marks a fix without a valid accuracy. The -1 in the table becomes a place 1
// m from the centre, which would report an entry if the tracker did not ignore it.
struct Fix {
    double at;     // seconds
    double metres; // from the centre
};

struct Track {
    const char* name;
    bool entry, exit;
    std::vector<Fix> fixes;
    // The last second at which settle() is asked, inclusive.
    double until;
    // "+" enter, "-" exit, with the second it was reported.
    std::vector<std::pair<char, double>> expected;
};

} // namespace

TEST(CLRegionTracker, TracksGiveEachSettledCrossingOnce)
{
    // Radius 200 m, settle 20 s; settle() is asked every second.
    const std::vector<Track> tracks = {
        { "first fix only learns the side", true, true, { { 0, 50 } }, 60, {} },
        { "walks in and stays", true, true, { { 0, 500 }, { 10, 150 }, { 40, 100 } }, 60, { { '+', 30 } } },
        { "jitter across the edge never settles", true, true,
            { { 0, 210 }, { 5, 195 }, { 15, 205 }, { 20, 198 }, { 30, 202 }, { 45, 199 }, { 55, 201 } }, 64, {} },
        { "jitter then stays in", true, true, { { 0, 210 }, { 5, 195 }, { 15, 205 }, { 20, 190 } }, 60, { { '+', 40 } } },
        { "in and out again", true, true, { { 0, 400 }, { 1, 100 }, { 30, 400 } }, 80, { { '+', 21 }, { '-', 50 } } },
        { "entries only: leaving is silent", true, false, { { 0, 100 }, { 1, 400 }, { 40, 100 } }, 80, { { '+', 60 } } },
        { "exits only", false, true, { { 0, 400 }, { 1, 100 }, { 30, 400 } }, 80, { { '-', 50 } } },
        { "a fix without accuracy is ignored", true, true, { { 0, 400 }, { 1, -1 } }, 40, {} },
    };
    // In "jitter then stays in" the entry at 5 is dropped by the fix outside at 15; the next
    // entry, at 20, holds and is reported at 40. In "entries only" the exit at 1 settles
    // unreported, yet it must still change the side, or the return at 40 would be no crossing and
    // nothing would come at 60.
    for (const auto& t : tracks) {
        SCOPED_TRACE(t.name);
        CLRegionTracker tracker(20);
        tracker.add({ "7_fence", kCentre, 200, t.entry, t.exit });
        std::vector<std::pair<char, double>> seen;
        std::size_t next = 0;
        for (double s = 0; s <= t.until; s += 1) {
            // Fixes due by this second go in before settle() is asked. The entry at 10 is
            // therefore reported at 30, after exactly 20 seconds.
            while (next < t.fixes.size() && t.fixes[next].at <= s) {
                auto fix = away(kCentre, std::abs(t.fixes[next].metres));
                if (t.fixes[next].metres < 0)
                    fix.horizontalAccuracy = -1;
                tracker.update(fix, t.fixes[next].at);
                ++next;
            }
            // Asked each second whether or not a fix came, because a crossing settles by time
            // alone: the entry at 10 is reported at 30 although the next fix comes at 40. A
            // crossing reported twice would show as a surplus pair.
            for (const auto& c : tracker.settle(s))
                seen.emplace_back(c.entered ? '+' : '-', s);
        }
        EXPECT_EQ(seen, t.expected);
    }
}

TEST(CLRegionTracker, TheSphereCheckAgreesWithTheEllipsoidAtTheEdge)
{
    // Places on both sides of the edge, near and far, at several latitudes.
    for (double lat : { 0.0, 31.2, 59.9, -33.9, 78.2 }) {
        CLLocationCoordinate2D centre { lat, 10.5 };
        for (double radius : { 50.0, 200.0, 5000.0 }) {
            CLRegionTracker tracker(0);
            tracker.add({ "r", centre, radius });
            // The distances 0.6 m either side of the edge are the hard ones: a distance on a
            // sphere can be off by some tenths of a percent, which at a radius of 5000 m is many
            // metres. The far ones must come out right as well.
            for (double metres : { 0.0, radius * 0.5, radius - 0.6, radius + 0.6, radius * 1.005, radius * 2, 1e6 }) {
                SCOPED_TRACE(std::to_string(lat) + " " + std::to_string(radius) + " " + std::to_string(metres));
                // The region is added afresh so that each fix is the first it sees. A first fix
                // sets the side at once, whereas a later one would be a crossing still to settle.
                tracker.clear();
                tracker.add({ "r", centre, radius });
                auto fix = away(centre, metres);
                tracker.update(fix, 0);
                const bool inside = tracker.state("r") == CLRegionState::Inside;
                // The expected side comes from the measured distance, and a place exactly on the
                // edge counts as inside.
                EXPECT_EQ(inside, CLLocation(centre.latitude, centre.longitude).distanceFromLocation(fix) <= radius);
            }
        }
    }
}

namespace {

// Writes each kind of region event into one list, as "+id", "-id" or "!id:code", so a comparison
// also checks the order between kinds. Statuses are kept apart.
class Recorder : public CLLocationManagerDelegate {
public:
    void locationManager_didEnterRegion(CLLocationManager&, const CLCircularRegion& region) override
    {
        events.push_back("+" + region.identifier);
    }
    void locationManager_didExitRegion(CLLocationManager&, const CLCircularRegion& region) override
    {
        events.push_back("-" + region.identifier);
    }
    void locationManager_monitoringDidFailForRegion_withError(CLLocationManager&, const CLCircularRegion& region,
        const NSError& error) override
    {
        events.push_back("!" + region.identifier + ":" + std::to_string(error.code()));
    }
    void locationManager_didChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) override
    {
        statuses.push_back(status);
    }
    std::vector<std::string> events;
    std::vector<CLAuthorizationStatus> statuses;
};

class RegionMonitoring : public ::testing::Test {
protected:
    // The data root moves to the fixture's own directory before any region call, since regions are
    // kept in a file. The manual clock is installed before a manager exists or a region starts, so
    // settle times run on it.
    void SetUp() override
    {
        ProcessInfo::processInfo()->setDataRoot((m_dir / "root").string());
        NSRunLoop::adoptCurrentThreadAsMain();
        clock = ManualClock::install();
        CLLocationSource::reset();
        CLRegionMonitoring::setSettleSeconds(20);
        CLRegionMonitoring::reset();
        manager = std::make_shared<CLLocationManager>();
        // This manager has no delegate. A region started through it can therefore be heard only
        // through the recorder of the first manager.
        other = std::make_shared<CLLocationManager>();
        recorder = std::make_shared<Recorder>();
        manager->setDelegate(recorder);
    }
    // Regions and the location source are static and would leak into the next test. The run loop
    // is drained after the managers are released but before the clock goes, so work still queued
    // runs on the manual clock.
    void TearDown() override
    {
        CLRegionMonitoring::reset();
        CLLocationSource::reset();
        manager.reset();
        other.reset();
        NSRunLoop::runUntilIdle();
        clock.reset();
        ProcessInfo::processInfo()->setDataRoot({});
    }
    // Delivers a fix at this distance from kCentre and runs what it queued, so callers can check
    // or move the clock straight after.
    void at(double metres)
    {
        CLLocationSource::deliver(away(kCentre, metres));
        NSRunLoop::runUntilIdle();
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<CLLocationManager> manager, other;
    std::shared_ptr<Recorder> recorder;
};

} // namespace

TEST_F(RegionMonitoring, ACrossingReachesTheDelegateOnceAfterTheSettleTime)
{
    // This fix comes before the region starts, and the one at 100 m still counts as a crossing, so
    // the region has to learn its side from the last known place.
    at(1000);
    other->startMonitoringForRegion({ "7_fence-a", kCentre, 200 });
    at(100);
    // 19 seconds are one short of the settle time; the next step reaches exactly 20.
    clock->advance(19);
    EXPECT_TRUE(recorder->events.empty());
    clock->advance(1);
    EXPECT_EQ(recorder->events, std::vector<std::string>({ "+7_fence-a" }));
    // Time passing and a further fix inside must not report the same entry again.
    clock->advance(120);
    at(90);
    clock->advance(60);
    EXPECT_EQ(recorder->events.size(), 1u);
    EXPECT_EQ(CLLocationManager::stateForRegion("7_fence-a"), CLRegionState::Inside);
}

TEST_F(RegionMonitoring, RegionsAreTheAppsAndOutliveARestart)
{
    manager->startMonitoringForRegion({ "7_a", kCentre, 200, true, false });
    manager->startMonitoringForRegion({ "7_b", { 31.3, 121.5 }, 500 });
    // The same identifier replaces.
    other->startMonitoringForRegion({ "7_a", kCentre, 300, true, false });
    ASSERT_EQ(CLLocationManager::monitoredRegions().size(), 2u);
    EXPECT_TRUE(NSFileManager::defaultManager()->fileExistsAtPath(CLRegionMonitoring::filePath()));

    // Reads the regions back from the file, as a restart would. The values below are those of the
    // second "7_a", with radius 300 and no exits.
    CLRegionMonitoring::reload();
    auto kept = CLLocationManager::monitoredRegions();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].identifier, "7_a");
    EXPECT_DOUBLE_EQ(kept[0].radius, 300);
    EXPECT_TRUE(kept[0].notifyOnEntry);
    EXPECT_FALSE(kept[0].notifyOnExit);
    EXPECT_DOUBLE_EQ(kept[1].center.latitude, 31.3);

    // After the restart the regions still report.
    at(2000);
    // Only "7_a" is crossed: the centre of "7_b" lies about 8 km away, far beyond its radius of
    // 500 m.
    at(50);
    clock->advance(21);
    EXPECT_EQ(recorder->events, std::vector<std::string>({ "+7_a" }));

    other->stopMonitoringForRegion("7_a");
    // Reloading after the stop shows that the removal reached the file too, not just the list in
    // memory.
    CLRegionMonitoring::reload();
    ASSERT_EQ(CLLocationManager::monitoredRegions().size(), 1u);
    EXPECT_EQ(CLLocationManager::monitoredRegions()[0].identifier, "7_b");
}

TEST_F(RegionMonitoring, RegionsThatCannotBeWatchedFailThroughTheDelegate)
{
    // An empty identifier, a radius of zero, a latitude that is no number and a latitude beyond 90
    // degrees.
    const std::vector<CLCircularRegion> bad = {
        { "", kCentre, 100 },
        { "7_r0", kCentre, 0 },
        { "7_nan", { NAN, 1 }, 100 },
        { "7_lat", { 91, 1 }, 100 },
    };
    for (const auto& r : bad)
        manager->startMonitoringForRegion(r);
    // The run loop is not drained first, so the failures must arrive within the start calls, in
    // their order.
    EXPECT_EQ(recorder->events,
        std::vector<std::string>({ "!:5", "!7_r0:5", "!7_nan:5", "!7_lat:5" }));
    EXPECT_TRUE(CLLocationManager::monitoredRegions().empty());
}

TEST_F(RegionMonitoring, AStopBeforeTheCrossingSettlesReportsNothing)
{
    at(1000);
    manager->startMonitoringForRegion({ "7_x", kCentre, 200 });
    at(10);
    // The entry has waited 5 of its 20 seconds when the region is stopped; the 60 that follow go
    // well past the moment it would have been reported.
    clock->advance(5);
    manager->stopMonitoringForRegion("7_x");
    clock->advance(60);
    EXPECT_TRUE(recorder->events.empty());
}

// A delegate hears the status it starts from, then each change once, on
// the main queue; setting the same status again says nothing.
TEST_F(RegionMonitoring, TheAuthorisationStatusReachesEachDelegateOnceAndAtEveryChange)
{
    using S = CLAuthorizationStatus;
    CLLocationManager::setAuthorizationStatus(S::AuthorizedWhenInUse);
    NSRunLoop::runUntilIdle();
    auto late = std::make_shared<Recorder>();
    other->setDelegate(late);
    EXPECT_TRUE(late->statuses.empty()) << "on the main queue, not in the call";
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(late->statuses, (std::vector<S> { S::AuthorizedWhenInUse }));
    // Drops what this delegate heard since SetUp, so only the next change counts. The list of the
    // late one is kept, to show its whole history.
    recorder->statuses.clear();
    CLLocationManager::setAuthorizationStatus(S::AuthorizedAlways);
    CLLocationManager::setAuthorizationStatus(S::AuthorizedAlways);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->statuses, (std::vector<S> { S::AuthorizedAlways }));
    EXPECT_EQ(late->statuses, (std::vector<S> { S::AuthorizedWhenInUse, S::AuthorizedAlways }));
    // The status is static and TearDown does not restore it, so the test does, and drains the news
    // while both recorders still exist.
    CLLocationManager::setAuthorizationStatus(S::NotDetermined);
    NSRunLoop::runUntilIdle();
}
