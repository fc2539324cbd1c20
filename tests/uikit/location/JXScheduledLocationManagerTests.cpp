// JXScheduledLocationManager: interval clamping, the timeline of waiting,
// holding back and delivering on the manual clock, errors, the background
// task, the settings position, and the platform source's distance filter.
#include <gtest/gtest.h>

#include "platform/foundation/NSUserDefaults.h"
#include "platform/uikit/app/UIApplication.h"
#include "uikit/location/JXScheduledLocationManager.h"

namespace {

struct Recorder : JXScheduledLocationManagerDelegate {
    void scheduledLocationManageDidUpdateLocations(const CLLocation& l) override { latitudes.push_back(l.latitude); }
    void scheduledLocationManageDidFailWithError(const NSError& e) override { errors.push_back(e.domain() + ":" + std::to_string(e.code())); }
    std::vector<double> latitudes;
    std::vector<std::string> errors;
};

struct LocationTest : ::testing::Test {
    void SetUp() override
    {
        clock = ManualClock::install();
        CLLocationSource::reset();
        CLLocationManager::setLocationServicesEnabled(true);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        NSUserDefaults::standardUserDefaults()->setObject(Value(), JXScheduledLocationManager::kSettingsKey);
        app = std::make_shared<UIApplication>();
        UIApplication::setSharedApplication(app);
        app->becomeActive();
        manager = std::make_shared<JXScheduledLocationManager>();
        recorder = std::make_shared<Recorder>();
        manager->setDelegate(recorder);
    }
    void TearDown() override
    {
        manager = nullptr;
        NSRunLoop::runUntilIdle();
        UIApplication::setSharedApplication(nullptr);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        CLLocationSource::reset();
    }
    // Positions a kilometre apart, past the 200 m distance filter.
    static void deliver(int n) { CLLocationSource::deliver({ 30.0 + n * 0.01, 120.0 }); }

    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<JXScheduledLocationManager> manager;
    std::shared_ptr<Recorder> recorder;
};

} // namespace

TEST_F(LocationTest, IntervalClampingTable)
{
    struct Case {
        long asked;
        long set;
    } cases[] = { { 0, 1 }, { 1, 1 }, { -5, 1 }, { 2, 2 }, { 169, 169 }, { 170, 170 }, { 200, 170 } };
    for (const auto& c : cases) {
        manager->getUserLocationWithInterval(c.asked);
        EXPECT_EQ(manager->checkLocationInterval(), c.set) << c.asked;
    }
    // Not yet determined still counts as available.
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    manager->getUserLocationWithInterval(5);
    EXPECT_EQ(manager->checkLocationInterval(), 5);
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    manager->getUserLocationWithInterval(9);
    EXPECT_EQ(manager->checkLocationInterval(), 5);
}

TEST_F(LocationTest, TimelineOnTheManualClock)
{
    manager->getUserLocationWithInterval(10);
    struct Step {
        double at;    // seconds since start
        bool waiting, holding;
        bool arrives; // a position delivered now reaches the delegate
    } steps[] = {
        { 0.5, true, false, true },
        { 2.9, true, false, true },
        { 3.5, false, true, false },
        { 12.9, false, true, false },
        { 13.1, false, false, true },
        { 60, false, false, true },
    };
    double now = 0;
    int n = 0;
    for (const auto& s : steps) {
        clock->advance(s.at - now);
        now = s.at;
        EXPECT_EQ(manager->isWaiting(), s.waiting) << s.at;
        EXPECT_EQ(manager->isHoldingBack(), s.holding) << s.at;
        const auto before = recorder->latitudes.size();
        deliver(++n);
        NSRunLoop::runUntilIdle();
        EXPECT_EQ(recorder->latitudes.size(), before + (s.arrives ? 1 : 0)) << s.at;
    }
    // Positions held back never arrive later.
    EXPECT_EQ(recorder->latitudes, std::vector<double>({ 30.01, 30.02, 30.05, 30.06 }));
}

TEST_F(LocationTest, BackgroundTaskSpansTheHoldWhenNotActive)
{
    manager->getUserLocationWithInterval(5);
    app->enterBackground();
    EXPECT_EQ(app->backgroundTaskCount(), 1u); // entering the background starts one
    clock->advance(3.1);
    EXPECT_EQ(app->backgroundTaskCount(), 1u); // the wait timer keeps the running one
    EXPECT_NE(manager->bgTask(), UIBackgroundTaskInvalid);
    clock->advance(5);
    EXPECT_NE(manager->bgTask(), UIBackgroundTaskInvalid); // ends 1 s after the check timer
    clock->advance(1.1);
    EXPECT_EQ(manager->bgTask(), UIBackgroundTaskInvalid);
    EXPECT_EQ(app->backgroundTaskCount(), 0u);
}

TEST_F(LocationTest, ErrorsAndBecomingActive)
{
    manager->getUserLocationWithInterval(1);
    CLLocationSource::deliverError(NSError(kCLErrorDomain, 0, "location unknown"));
    EXPECT_EQ(recorder->errors, std::vector<std::string>({ "kCLErrorDomain:0" }));
    app->resignActive();
    app->becomeActive();
    EXPECT_EQ(recorder->errors.size(), 1u);
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    app->resignActive();
    app->becomeActive();
    EXPECT_EQ(recorder->errors.back(), "JVLocation:1501");
}

TEST_F(LocationTest, StopAllTwiceAndNothingAfter)
{
    manager->getUserLocationWithInterval(1);
    manager->stopAllLocation();
    manager->stopAllLocation();
    EXPECT_FALSE(manager->isWaiting());
    EXPECT_FALSE(manager->locationManager()->isUpdatingLocation());
    deliver(1);
    clock->advance(10);
    deliver(2);
    NSRunLoop::runUntilIdle();
    EXPECT_TRUE(recorder->latitudes.empty());
}

TEST_F(LocationTest, SettingsPositionAndDistanceFilter)
{
    NSUserDefaults::standardUserDefaults()->setObject(Value::dict({ { "latitude", 31.23 }, { "longitude", 121.47 } }),
        JXScheduledLocationManager::kSettingsKey);
    auto fresh = std::make_shared<JXScheduledLocationManager>();
    fresh->setDelegate(recorder);
    fresh->getUserLocationWithInterval(1);
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->latitudes, std::vector<double>({ 31.23 }));
    // 100 m away: under the 200 m filter, not reported.
    CLLocationSource::deliver({ 31.23 + 0.0009, 121.47 });
    EXPECT_EQ(recorder->latitudes.size(), 1u);
    EXPECT_FALSE(CLLocationSource::loadFromSettings(Value::dict({ { "latitude", 200.0 }, { "longitude", 0.0 } })));
    // One degree along the equator of the WGS-84 ellipsoid.
    EXPECT_NEAR(CLLocation({ 0, 0 }).distanceFromLocation({ 0, 1 }), 111319.49, 0.01);
}
