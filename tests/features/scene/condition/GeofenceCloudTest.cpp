// Geofences end to end against the local cloud: a saved automation's
// geofence becomes a region named by the fence id the cloud gave it; the
// phone (the location source on the manual clock) enters the circle, the
// crossing settles, the app reports it, the cloud fires the automation and
// the plug turns on. A region of a fence that is not the account's is
// refused and fires nothing. The region table: which conditions become
// which regions, and how names split.

#include <gtest/gtest.h>

#include <algorithm>

#include <GeographicLib/Geodesic.hpp>

#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVGeofenceReporter.h"
#include "features/scene/condition/JVGeofenceUtil.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "features/scene/edit/JVSceneSaver.h"
#include "features/scene/module/JVSceneScreens.h"
#include "sdk/device/Service/JVDeviceNotifications.h"
#include "tests/features/scene/SceneTabFixture.h"

namespace {

// The centre of each fence that fenceCondition builds and the origin that away() measures from. A
// distance given to at() is therefore the phone's distance from the fence centre: with the default
// radius of 200, at(100) is inside and at(2000) is outside.
constexpr double kLat = 31.2304, kLon = 121.4737;

// Solves the direct geodesic problem on the WGS84 ellipsoid with azimuth 90, so the point lies the
// given number of metres due east of the centre. Working in real metres keeps the distances
// comparable with a fence radius, which a fixed offset in degrees would not do.
CLLocation away(double metres)
{
    double lat = 0, lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(kLat, kLon, 90, metres, lat, lon);
    return CLLocation(lat, lon);
}

// Builds the condition as it looks before a save: there is no "entityId", so an id read back later
// must have been added after this point. The direction sits in "expr" as a "$action" term, while
// centre and radius sit in "extraInfo". The action text is not checked here, which lets the region
// table pass a direction that cannot be read.
Value fenceCondition(const std::string& action, double radius = 200)
{
    return Value::dict({ { "entityType", 10 }, { "entityName", "Home" },
        { "expr", Value::array({ Value::array({ "$action", "==", action }) }) },
        { "extraInfo", Value::dict({ { "center", Value::dict({ { "latitude", kLat }, { "longitude", kLon } }) },
                           { "radius", radius }, { "geotitle", "Home" } }) } });
}

// Location fix, monitored regions, authorization and the shared reporter are all reached through
// static calls, so they outlive a single test. SetUp and TearDown both put them back, otherwise a
// region or a count from one test would show up in the next.
class GeofenceCloud : public SceneTabFixture {
protected:
    void SetUp() override
    {
        SceneTabFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the set-up would go on with a fixture that is not complete.
        if (HasFatalFailure())
            return;
        CLLocationSource::reset();
        // The waits in the tests are chosen around these 20 seconds: a crossing must not be
        // reported before they pass, and waits of 21 are just long enough. Changing the value
        // means changing those waits.
        CLRegionMonitoring::setSettleSeconds(20);
        CLRegionMonitoring::reset();
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
        // The reset comes before shared(), so the pointer kept here is the reporter obtained after
        // it. The tests compare its counts with absolute numbers such as 0 and 1.
        JVGeofenceReporter::reset();
        reporter = JVGeofenceReporter::shared();
    }
    void TearDown() override
    {
        // This is the pointer's own reset and drops the fixture's reference; the next line is the
        // class's static reset. Letting go first means the fixture does not keep the old reporter
        // alive past it.
        reporter.reset();
        JVGeofenceReporter::reset();
        CLRegionMonitoring::reset();
        CLLocationSource::reset();
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        SceneTabFixture::TearDown();
    }

    // Reads data point "1" from the cloud's store rather than from the app's copy of the device,
    // so true means that the cloud itself holds the plug as on. A device missing from the store
    // also reads as off.
    bool plugOn()
    {
        auto device = cloud->store().device(kPlug);
        return device && device->dps["1"].boolValue();
    }

    // Moves the phone and lets 0.1 seconds run, which count towards the settling of a crossing.
    void at(double metres)
    {
        CLLocationSource::deliver(away(metres));
        settle(0.1);
    }

    std::shared_ptr<JVGeofenceReporter> reporter;
};

} // namespace

TEST_F(GeofenceCloud, EnteringTheCircleReportsItAndTheCloudTurnsThePlugOn)
{
    // The phone must first be known outside the circle, otherwise the later fix at 100 metres
    // would not be a crossing.
    at(2000);
    auto saved = created(Value::dict({ { "name", "Arrive home" }, { "matchType", 1 }, { "enabled", true },
        { "conditions", Value::array({ fenceCondition("enter") }) },
        { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->conditions.size(), 1u);
    // The condition was sent without an id, so the "fence-" prefix checked next shows that the
    // cloud assigned one.
    std::string fence = saved->conditions[0]->entityId;
    ASSERT_TRUE(fence.starts_with("fence-")) << fence;
    // As the editor announces a save.
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneCreateSmartSuccess, nullptr,
        Value::dict({ { "sceneModel", saved->toJSON() } }));
    // Read without waiting, because the announced scene already carries its fence id. Where the id
    // is blank, as in the test of the edited automation, the region has to be waited for.
    auto regions = CLLocationManager::monitoredRegions();
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].identifier, std::to_string(homeId) + "_" + fence);
    // "enter" asks for entries only; a region that also reported exits would send the cloud
    // crossings that the automation did not ask for.
    EXPECT_TRUE(regions[0].notifyOnEntry);
    EXPECT_FALSE(regions[0].notifyOnExit);
    ASSERT_FALSE(plugOn());

    // The crossing starts here. By the first count 0.1 + 10 = 10.1 seconds have passed, short of
    // the 20 needed; by the second it is 10.1 + 10.5 = 20.6, so exactly one report is due.
    at(100);
    settle(10);
    EXPECT_EQ(reporter->reportCount(), 0u) << "not settled yet";
    settle(10.5);
    EXPECT_EQ(reporter->reportCount(), 1u);
    // The report has to reach the cloud and the action has to run there, so the plug is polled
    // instead of being read once.
    EXPECT_TRUE(until([&] { return plugOn(); }));
    // Staying inside reports nothing more.
    at(50);
    // Three full settling periods, long enough for a repeated report to show if moving within the
    // circle caused one.
    settle(60);
    EXPECT_EQ(reporter->reportCount(), 1u);
}

// Saved in the editor, a new automation and a changed one are watched at
// once: the save tells the app, and the fence the cloud keeps becomes a region.
TEST_F(GeofenceCloud, AnAutomationSavedInTheEditorIsWatchedAtOnce)
{
    // The first round saves a new automation with an "enter" fence, the second changes a stored
    // one with an "exit" fence. The different directions let the flags at the end tell which fence
    // was registered.
    for (bool adding : { true, false }) {
        SCOPED_TRACE(adding ? "new" : "changed");
        // The first round leaves its region behind, and each round asserts that nothing is watched
        // before its own save.
        CLRegionMonitoring::reset();
        std::shared_ptr<JarvoSmartSceneModel> existing;
        if (adding) {
            JVSceneRouteTarget target;
            target.screen = JVSceneRouteTarget::Screen::EditorNew;
            target.sceneModel = JarvoSmartSceneModel::fromJSON(Value::dict({ { "matchType", 1 },
                { "conditions", Value::array({ fenceCondition("enter") }) }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
            ASSERT_TRUE(JVSceneScreens::open(target));
        } else {
            // Stores the automation without posting a notification, so the app has not been told
            // of its fence and the check for no regions still holds.
            existing = created(Value::dict({ { "name", "Leave home" }, { "matchType", 1 },
                { "conditions", Value::array({ fenceCondition("exit") }) }, { "actions", Value::array({ switchAction(kPlug, false) }) } }));
            ASSERT_TRUE(existing);
            JVSceneRouteTarget target;
            target.screen = JVSceneRouteTarget::Screen::EditorExisting;
            target.sceneModel = existing;
            ASSERT_TRUE(JVSceneScreens::open(target));
        }
        settle();
        auto page = std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController());
        ASSERT_TRUE(page);
        ASSERT_TRUE(CLLocationManager::monitoredRegions().empty()) << "nothing watched before the save";
        // Only the name changes. The region expected afterwards shows that a save registers the
        // fence even when the condition itself was not touched.
        if (!adding)
            JVSceneEditManager::sharedInstance()->setName("Leaving home");
        page->sceneSave();
        // Only a new automation is followed by the question whether to turn it on, and the editor
        // stays until that is answered. A changed one leaves the editor without it.
        if (adding) {
            ASSERT_TRUE(until([] { return UITestDriver::findViewWithText("The automation is saved. Turn it on now?") != nullptr; })) << UITestDriver::viewDump();
            settle();
            ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("alert_0")) << UITestDriver::viewDump();
        }
        // The cast gives null once the top controller is no longer the editor, so this waits for
        // the page to close.
        ASSERT_TRUE(until([] { return !std::dynamic_pointer_cast<JVEditSceneViewController>(JV_TopViewController()); }));
        std::string fence;
        // Looks up the fence id in the cloud's store, since the editor's model was built without
        // one. In the first round existing is null, so the id is compared with an empty string and
        // any geofence rule qualifies. In the second only the edited rule may match, because the
        // rule saved in the first round is still stored and is a geofence too.
        for (const auto& [id, rule] : cloud->store().documents("scene-rule"))
            if (rule["conditions"][0]["entityType"].intValue() == 10 && (adding ? id != (existing ? existing->sceneId : "") : id == existing->sceneId))
                fence = rule["conditions"][0]["entityId"].stringValue();
        ASSERT_FALSE(fence.empty());
        ASSERT_TRUE(until([] { return CLLocationManager::monitoredRegions().size() == 1; }));
        const auto region = CLLocationManager::monitoredRegions()[0];
        EXPECT_EQ(region.identifier, std::to_string(homeId) + "_" + fence);
        EXPECT_EQ(region.notifyOnEntry, adding);
        EXPECT_EQ(region.notifyOnExit, !adding);
        settle(3); // the success toast goes
    }
}

TEST_F(GeofenceCloud, AnEditedAutomationTakesItsFenceIdFromTheCloudsRecord)
{
    auto saved = created(Value::dict({ { "name", "Leave" }, { "matchType", 1 },
        { "conditions", Value::array({ fenceCondition("exit") }) }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(saved);
    // The editor kept what it sent: no fence id yet.
    auto sent = saved->copyRecord();
    // A separate condition object is made, so that blanking its id leaves saved->conditions[0]
    // intact; the expected region name is read from there below.
    auto condition = std::make_shared<JarvoSmartSceneConditionModel>(*saved->conditions[0]);
    condition->entityId = "";
    sent->conditions = { condition };
    NSNotificationCenter::defaultCenter().post(kNotificationSmartSceneCreateSmartSuccess, nullptr,
        Value::dict({ { "sceneModel", sent->toJSON() } }));
    // The announced scene has no fence id to name a region with, so the region can appear only
    // after the cloud's record has been consulted. Hence the wait.
    ASSERT_TRUE(until([] { return CLLocationManager::monitoredRegions().size() == 1; }));
    EXPECT_EQ(CLLocationManager::monitoredRegions()[0].identifier, std::to_string(homeId) + "_" + saved->conditions[0]->entityId);
    EXPECT_TRUE(CLLocationManager::monitoredRegions()[0].notifyOnExit);
}

TEST_F(GeofenceCloud, AForeignFenceIsRefusedAndFiresNothing)
{
    at(2000);
    // Another account's automation, in its own home.
    auto other = created(Value::dict({ { "name", "Theirs" }, { "matchType", 1 }, { "enabled", true },
        { "conditions", Value::array({ fenceCondition("enter") }) }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(other);
    std::string fence = other->conditions[0]->entityId;
    // Moved to a home the signed-in account is not in.
    auto rule = *cloud->store().document("scene-rule", other->sceneId);
    // Only the rule's home changes; its fence id and its action on the plug stay valid. If the
    // plug stays off, it is because of the home and not because the rule is broken.
    rule.set("homeId", homeId + 1000);
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", other->sceneId, rule));
    auto shared = std::make_shared<CLLocationManager>();
    // Registered by hand, with the signed-in home's id in front of the foreign fence id. The name
    // thus looks like one of this home's regions, and the app does report it, which leaves the
    // refusal to the cloud.
    shared->startMonitoringForRegion({ std::to_string(homeId) + "_" + fence, { kLat, kLon }, 200, true, false });
    at(10);
    settle(21);
    EXPECT_EQ(reporter->reportCount(), 1u);
    // Waiting for the answer matters: checked earlier, the plug would be off merely because the
    // cloud had not replied yet. The two further seconds give a wrongly fired action time to show.
    EXPECT_TRUE(until([&] { return reporter->answeredCount() == 1; }));
    settle(2);
    EXPECT_FALSE(plugOn());
}

TEST_F(GeofenceCloud, SwitchingAnAutomationOffElsewhereDropsItsRegion)
{
    auto saved = created(Value::dict({ { "name", "Arrive home" }, { "matchType", 1 }, { "enabled", true },
        { "conditions", Value::array({ fenceCondition("enter") }) }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(saved);
    // A region of another home stays as it is.
    auto other = std::make_shared<CLLocationManager>();
    // Belongs to homeId + 1, so it must survive both the update and the disable that follow. It is
    // also why the expected counts are 2 and then 1, not 1 and 0.
    other->startMonitoringForRegion({ std::to_string(homeId + 1) + "_fence-other", { kLat, kLon }, 100 });
    NSNotificationCenter::defaultCenter().post(kNotificationAutoSceneUpdate, nullptr,
        Value::dict({ { "type", "update" }, { "ruleId", saved->sceneId } }));
    ASSERT_TRUE(until([] { return CLLocationManager::monitoredRegions().size() == 2; }));

    // Switched off in the cloud (another phone): 401 "disable" arrives.
    auto rule = *cloud->store().document("scene-rule", saved->sceneId);
    // The store is changed before the notification is posted. The notification carries only a type
    // and a rule id, so a handler that reads the rule back must already find it disabled.
    rule.set("enabled", false);
    ASSERT_TRUE(cloud->store().putDocument("scene-rule", saved->sceneId, rule));
    NSNotificationCenter::defaultCenter().post(kNotificationAutoSceneUpdate, nullptr,
        Value::dict({ { "type", "disable" }, { "ruleId", saved->sceneId } }));
    ASSERT_TRUE(until([] { return CLLocationManager::monitoredRegions().size() == 1; }));
    EXPECT_EQ(CLLocationManager::monitoredRegions()[0].identifier, std::to_string(homeId + 1) + "_fence-other");
}

// After a sign-in no fence is watched until the home's list loads; the
// load brings them back, and the automation switch on this phone drops
// and restores them.
TEST_F(GeofenceCloud, TheHomesListWatchesItsFencesAndTheSwitchFollows)
{
    auto saved = created(Value::dict({ { "name", "Arrive home" }, { "matchType", 1 }, { "enabled", true },
        { "conditions", Value::array({ fenceCondition("enter") }) }, { "actions", Value::array({ switchAction(kPlug, true) }) } }));
    ASSERT_TRUE(saved);
    std::string region = std::to_string(homeId) + "_" + saved->conditions[0]->entityId;
    // As signing out leaves it.
    JVGeofenceUtil().removeAllMonitors();
    ASSERT_TRUE(CLLocationManager::monitoredRegions().empty());
    // The region is expected as soon as the load has succeeded, with no further wait, so the
    // fences are registered before success is reported.
    ASSERT_EQ(load().successes, 1);
    ASSERT_EQ(CLLocationManager::monitoredRegions().size(), 1u);
    EXPECT_EQ(CLLocationManager::monitoredRegions()[0].identifier, region);

    // Taken after the load, because the switch below works on the rule as the store holds it.
    auto rule = store()->ownRule(saved->sceneId);
    ASSERT_TRUE(rule);
    Answer off = wait([&](auto done, auto failed) { store()->setAuto_enable_success_failure(rule, false, done, failed); });
    ASSERT_EQ(off.successes, 1);
    EXPECT_TRUE(CLLocationManager::monitoredRegions().empty()) << "switched off here";
    // The same load that restored the region above must now leave it out, since the rule it brings
    // back is disabled.
    ASSERT_EQ(load().successes, 1);
    EXPECT_TRUE(CLLocationManager::monitoredRegions().empty()) << "a disabled automation is not watched";

    Answer on = wait([&](auto done, auto failed) { store()->setAuto_enable_success_failure(rule, true, done, failed); });
    ASSERT_EQ(on.successes, 1);
    ASSERT_EQ(CLLocationManager::monitoredRegions().size(), 1u);
    EXPECT_EQ(CLLocationManager::monitoredRegions()[0].identifier, region);
}

TEST(JVGeofenceRegions, ConditionsBecomeRegionsAndNamesSplitAtTheFirstUnderscore)
{
    auto make = [](const Value& json) { return JarvoSmartSceneConditionModel::fromJSON(json); };
    Value noCentre = fenceCondition("enter");
    // Replaces the whole of "extraInfo", so the centre goes while a usable radius stays; the row
    // fails for the centre alone.
    noCentre.set("extraInfo", Value::dict({ { "radius", 100 } }));
    Value noRadius = fenceCondition("enter", 0);
    // "arrive" is neither "enter" nor "exit", so the condition has no direction to watch.
    Value noDirection = fenceCondition("arrive");
    Value dataPoint = Value::dict({ { "entityType", 1 }, { "entityId", "plug" } });
    struct Row {
        const char* name;
        Value condition;
        bool region;
    };
    const std::vector<Row> rows = {
        { "arrive", fenceCondition("enter"), true },
        { "leave", fenceCondition("exit"), true },
        { "no centre: no region", noCentre, false },
        { "no radius", noRadius, false },
        { "unreadable direction", noDirection, false },
        { "not a geofence", dataPoint, false },
    };
    for (const auto& row : rows) {
        Value json = row.condition;
        // Only the data-point row brings its own id. The underscore inside "fence-a_b" is
        // deliberate: with home 7 the name is "7_fence-a_b", and splitting at the first underscore
        // gives back "fence-a_b", while splitting at the last would give "b".
        if (!json.contains("entityId"))
            json.set("entityId", "fence-a_b");
        auto c = make(json);
        ASSERT_TRUE(c);
        auto region = JVGeofenceUtil::regionOf(*c, 7);
        EXPECT_EQ(bool(region), row.region) << row.name;
        // EXPECT_EQ does not stop the test, so an empty region must not be dereferenced here.
        if (region) {
            EXPECT_EQ(JVGeofenceUtil::fenceIdOfIdentifier(region->identifier), std::optional<std::string>("fence-a_b")) << row.name;
        }
    }
    // A name without an underscore has no fence part, and neither has one that ends at it; both
    // give nullopt rather than an empty id.
    EXPECT_EQ(JVGeofenceUtil::fenceIdOfIdentifier("7"), std::nullopt);
    EXPECT_EQ(JVGeofenceUtil::fenceIdOfIdentifier("7_"), std::nullopt);

    // The fields in the record.
    JarvoSmartSceneConditionModel c;
    EXPECT_EQ(JVGeofenceCondition::fenceType(c), JVGeofenceCondition::Unknown);
    // 5 is not a known direction, so the type still reads as Unknown afterwards.
    JVGeofenceCondition::setFenceType(c, 5);
    EXPECT_EQ(JVGeofenceCondition::fenceType(c), JVGeofenceCondition::Unknown);
    JVGeofenceCondition::setFenceType(c, JVGeofenceCondition::Exit);
    EXPECT_EQ(JVGeofenceCondition::fenceType(c), JVGeofenceCondition::Exit);
    // Only the latitude is set. The longitude then reads as 0, and a location is still returned:
    // one coordinate is enough for it.
    JVGeofenceCondition::setGeoLati(c, 31.5);
    EXPECT_EQ(JVGeofenceCondition::geoLonti(c), 0);
    EXPECT_TRUE(JVGeofenceCondition::geoLocation(c));
    JVGeofenceCondition::setGeoTitle(c, std::nullopt);
    EXPECT_FALSE(JVGeofenceCondition::geoTitle(c));
    JVGeofenceCondition::setGeoRadius(c, 150);
    EXPECT_EQ(JVGeofenceCondition::geoRadius(c), 150);
}

// Leaving a home drops that home's regions only: a name is the home's when
// it starts with its id and "_", not when the id appears anywhere in it.
TEST_F(GeofenceCloud, RemovingTheHomesRegionsLeavesOtherHomesThatShareItsDigits)
{
    const std::string home = std::to_string(homeId);
    // With home id 42 the names are "42_fence-a", "342_fence-b", "7_42", "7_fence42_c" and
    // "42_fence-d". Only the first and last start with "42_"; the others contain the digits later
    // on, which a plain substring search would also match.
    std::vector<std::string> names = { home + "_fence-a", "3" + home + "_fence-b", "7_" + home, "7_fence" + home + "_c",
        home + "_fence-d" };
    auto manager = std::make_shared<CLLocationManager>();
    for (const auto& name : names)
        manager->startMonitoringForRegion({ name, { kLat, kLon }, 100, true, false });
    ASSERT_EQ(CLLocationManager::monitoredRegions().size(), names.size());
    JVGeofenceUtil().removeCurrentHomeMonitors();
    std::vector<std::string> left;
    for (const auto& region : CLLocationManager::monitoredRegions())
        left.push_back(region.identifier);
    // Both lists are sorted, so the comparison does not depend on the order in which regions are
    // returned.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = { "3" + home + "_fence-b", "7_" + home, "7_fence" + home + "_c" };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    JVGeofenceUtil().removeAllMonitors();
    EXPECT_TRUE(CLLocationManager::monitoredRegions().empty());
}
