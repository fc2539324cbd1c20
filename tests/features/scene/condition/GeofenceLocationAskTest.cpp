// Where a geofence needs the location at all times: the guidance asks
// for it on a machine without a settings page, the map asks as it opens,
// and the map's fence knows whether the phone stands inside it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "features/scene/condition/JVGeofenceCondition.h"
#include "features/scene/condition/JVGeofenceLocationController.h"
#include "features/scene/condition/JVGeofencePrivacyController.h"
#include "features/scene/condition/JVGeofencePrivacyView.h"
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "features/scene/condition/JVSceneTimeText.h"
#include "features/scene/edit/JVEditSceneViewController.h"
#include "features/scene/edit/JVSceneEditManager.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/controllers/UINavigationController.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "sdk/device/Objects/JarvoSmartHome.h"
#include "platform/uikit/controls/UILabel.h"
#include "tests/support/AppResources.h"
#include "tests/support/RecordedURLOpens.h"
#include "uikit/core/JVUIKitFunctions.h"

namespace conditiontest {
namespace {

class GeofenceLocation : public ConditionPickers {
protected:
    void TearDown() override
    {
        CLLocationManager::setPromptAnswer(std::nullopt);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        ConditionPickers::TearDown();
    }
};

} // namespace
} // namespace conditiontest

namespace conditiontest {
namespace {

// Where the app may not use the location at all times, the guidance's
// button opens the app's settings; a machine without that page asks its
// own prompt, and its answer moves on, or leaves the guidance showing.
TEST_F(GeofenceLocation, TheGuidanceAsksForAlwaysWhereNoSettingsPageOpens)
{
    struct Case {
        const char* name;
        bool settingsPage;
        std::optional<CLAuthorizationStatus> answer;
        bool movesOn;
    };
    const Case cases[] = {
        { "no page, always", false, CLAuthorizationStatus::AuthorizedAlways, true },
        { "no page, kept when in use", false, CLAuthorizationStatus::AuthorizedWhenInUse, false },
        { "no page, no answer", false, std::nullopt, false },
        { "the settings page", true, CLAuthorizationStatus::AuthorizedAlways, false },
    };
    struct Restore {
        ~Restore()
        {
            CLLocationManager::setPromptAnswer(std::nullopt);
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
        CLLocationManager::setPromptAnswer(c.answer);
        std::optional<testsupport::RecordedURLOpens> settings;
        if (c.settingsPage)
            settings.emplace(true);
        auto guide = std::make_shared<JVGeofencePrivacyController>();
        nav->setViewControllers({ std::make_shared<UIViewController>(), guide }, false);
        settle();
        const int asked = CLLocationManager::alwaysRequestCount();
        ASSERT_TRUE(tap("geographic_confirm"));
        settle();
        EXPECT_EQ(CLLocationManager::alwaysRequestCount(), asked + (c.settingsPage ? 0 : 1));
        if (c.movesOn) {
            EXPECT_TRUE(top<JVGeofenceTypeSelectController>()) << UITestDriver::viewDump();
            EXPECT_EQ(nav->viewControllers().size(), 2u) << "the guidance left the stack";
        } else {
            EXPECT_EQ(top<JVGeofencePrivacyController>(), guide);
        }
        if (settings) {
            EXPECT_EQ(settings->urls, std::vector<std::string> { "app-settings:" });
        }
    }
}

// The map asks for the location at all times as it opens: an existing
// fence reaches it straight from the editor.
TEST_F(GeofenceLocation, TheMapAsksForTheLocationAtAllTimes)
{
    struct Restore {
        ~Restore()
        {
            CLLocationManager::setPromptAnswer(std::nullopt);
            CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
        }
    } restore;
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
    CLLocationManager::setPromptAnswer(CLAuthorizationStatus::AuthorizedAlways);
    const int asked = CLLocationManager::alwaysRequestCount();
    auto map = std::make_shared<JVGeofenceLocationController>();
    map->setConditionModel(std::make_shared<JarvoSmartSceneConditionModel>());
    nav->setViewControllers({ std::make_shared<UIViewController>(), map }, false);
    settle();
    EXPECT_EQ(CLLocationManager::alwaysRequestCount(), asked + 1);
    EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::AuthorizedAlways);
}

} // namespace
} // namespace conditiontest

namespace conditiontest {
namespace {

// The fence as the map holds it at the confirmation: the phone inside it
// while the circle covers it, outside once the map moves away.
TEST_F(GeofenceLocation, TheMapsFenceKnowsWhetherThePhoneIsInside)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    CLLocationSource::deliver({ 40.7829, -73.9654 });
    auto draft = std::make_shared<JarvoSmartSceneConditionModel>();
    JVGeofenceCondition::setFenceType(*draft, JVGeofenceCondition::Exit);
    auto map = std::make_shared<JVGeofenceLocationController>();
    map->setConditionModel(draft);
    nav->setViewControllers({ std::make_shared<UIViewController>(), map }, false);
    settle();
    auto fence = map->currentFence();
    ASSERT_TRUE(fence.selfLocation);
    EXPECT_NEAR(fence.selfLocation->latitude, 40.7829, 1e-4);
    EXPECT_NEAR(fence.selfLocation->longitude, -73.9654, 1e-4);
    EXPECT_NEAR(fence.fenceLocation.latitude, 40.7829, 1e-3) << "a new fence opens on the phone";
    EXPECT_DOUBLE_EQ(fence.fenceRadius, map->radius());
    EXPECT_TRUE(fence.fenceInside);
    EXPECT_EQ(fence.fenceType, unsigned(JVGeofenceCondition::Exit));
    EXPECT_FALSE(fence.fenceTitle.empty());

    // Some 11 km north the phone is outside, and the saved condition is
    // that fence.
    auto centre = map->mapView()->centerCoordinate();
    map->mapView()->setCenterCoordinate({ centre.latitude + 0.1, centre.longitude });
    settle();
    fence = map->currentFence();
    EXPECT_FALSE(fence.fenceInside);
    auto saved = map->save();
    ASSERT_TRUE(saved);
    auto place = JVGeofenceCondition::geoLocation(*saved);
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->latitude, fence.fenceLocation.latitude, 1e-9);
    EXPECT_DOUBLE_EQ(JVGeofenceCondition::geoRadius(*saved), fence.fenceRadius);
    EXPECT_EQ(JVGeofenceCondition::geoTitle(*saved), std::optional<std::string>(fence.fenceTitle));
}

} // namespace
} // namespace conditiontest

namespace conditiontest {
namespace {

// A new fence opens on the home's place; only a home without one (either
// coordinate exactly 0) opens on the phone's fix.
TEST_F(GeofenceLocation, ANewFenceOpensOnTheHomeElseOnThePhone)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    auto home = JarvoSmartHome::homeWithHomeId(homeId);
    ASSERT_TRUE(home && home->homeModel());
    auto model = home->homeModel();
    const double keptLat = model->latitude(), keptLon = model->longitude();
    struct Restore {
        std::shared_ptr<JarvoSmartHomeModel> model;
        double lat, lon;
        ~Restore() { model->setLatitude(lat), model->setLongitude(lon); }
    } restore { model, keptLat, keptLon };
    struct Case {
        const char* name;
        double homeLat, homeLon;
        CLLocationCoordinate2D opens;
    };
    const CLLocationCoordinate2D phone { 40.7829, -73.9654 };
    const auto bund = JV_CoordinateWGS84ToGCJ02({ 31.2400, 121.4900 });
    const Case cases[] = {
        { "a home with its place", 31.2400, 121.4900, { bund.latitude, bund.longitude } },
        { "a home on the equator", 0, 121.4900, phone },
        { "a home on the meridian", 31.2400, 0, phone },
    };
    CLLocationSource::deliver(CLLocation(phone.latitude, phone.longitude));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setLatitude(c.homeLat);
        model->setLongitude(c.homeLon);
        auto map = std::make_shared<JVGeofenceLocationController>();
        map->setConditionModel(std::make_shared<JarvoSmartSceneConditionModel>());
        nav->setViewControllers({ std::make_shared<UIViewController>(), map }, false);
        settle();
        EXPECT_NEAR(map->mapView()->centerCoordinate().latitude, c.opens.latitude, 1e-6);
        EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, c.opens.longitude, 1e-6);
        EXPECT_NEAR(map->mapView()->spanMetres(), JVGeofenceLocationController::kNewFenceSpanMetres, 1);
    }
}

// A rule has one place: the confirmed fence takes the place of the rule's
// first geofence, whichever it was opened from, and is appended only to
// a rule without one.
TEST_F(GeofenceLocation, TheConfirmedFenceTakesThePlaceOfTheRulesFirstGeofence)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    openEditor();
    auto editor = top<JVEditSceneViewController>();
    auto fenceAt = [](double lat, const char* title) {
        auto c = std::make_shared<JarvoSmartSceneConditionModel>();
        c->entityType = JVGeofenceCondition::kEntityType;
        JVGeofenceCondition::setFenceType(*c, JVGeofenceCondition::Enter);
        JVGeofenceCondition::setGeoLati(*c, lat);
        JVGeofenceCondition::setGeoLonti(*c, 121.49);
        JVGeofenceCondition::setGeoRadius(*c, 300);
        JVGeofenceCondition::setGeoTitle(*c, title);
        return c;
    };
    auto confirm = [&](std::shared_ptr<JarvoSmartSceneConditionModel> draft) {
        auto map = std::make_shared<JVGeofenceLocationController>();
        map->setConditionModel(std::move(draft));
        nav->pushViewController(map, false);
        settle();
        ASSERT_TRUE(tap("geographic_next"));
        ASSERT_EQ(top<JVEditSceneViewController>(), editor);
    };
    auto fences = [&] {
        std::vector<std::string> titles;
        for (const auto& c : session()->conditions)
            titles.push_back(c->entityType == JVGeofenceCondition::kEntityType
                    ? JVGeofenceCondition::geoTitle(*c).value_or("?")
                    : std::to_string(c->entityType));
        return titles;
    };
    auto manager = JVSceneEditManager::sharedInstance();
    // None yet: appended after the timer.
    manager->addCondition(JVSceneTimeText::timerCondition("UTC", "1111111", "20261218", "09:00"), -1);
    ASSERT_NO_FATAL_FAILURE(confirm(std::make_shared<JarvoSmartSceneConditionModel>()));
    ASSERT_EQ(session()->conditions.size(), 2u);
    EXPECT_EQ(session()->conditions[1]->entityType, JVGeofenceCondition::kEntityType);
    // A second new fence replaces it rather than joining it.
    manager->addCondition(fenceAt(31.20, "First"), 1);
    manager->addCondition(fenceAt(31.30, "Second"), -1);
    ASSERT_EQ(fences(), (std::vector<std::string> { "6", "First", "Second" }));
    ASSERT_NO_FATAL_FAILURE(confirm(std::make_shared<JarvoSmartSceneConditionModel>()));
    ASSERT_EQ(session()->conditions.size(), 3u);
    EXPECT_NE(JVGeofenceCondition::geoTitle(*session()->conditions[1]), std::optional<std::string>("First"));
    EXPECT_EQ(JVGeofenceCondition::geoTitle(*session()->conditions[2]), std::optional<std::string>("Second"));
    // Opened on the second, or on a copy the session no longer holds: the first still.
    for (auto draft : { std::make_shared<JarvoSmartSceneConditionModel>(*session()->conditions[2]), fenceAt(31.30, "Gone") }) {
        manager->addCondition(fenceAt(31.20, "First"), 1);
        ASSERT_NO_FATAL_FAILURE(confirm(draft));
        ASSERT_EQ(session()->conditions.size(), 3u) << "no fence appended";
        EXPECT_NE(JVGeofenceCondition::geoTitle(*session()->conditions[1]), std::optional<std::string>("First"));
        EXPECT_EQ(JVGeofenceCondition::geoTitle(*session()->conditions[2]), std::optional<std::string>("Second"));
    }
}

// On the map a drag from the screen's left edge goes back; the map's own
// pan waits for that swipe to fail. Off the map the navigation's own rule
// for the swipe holds again.
TEST_F(GeofenceLocation, ADragFromTheLeftEdgeGoesBackInsteadOfPanningTheMap)
{
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
    auto root = std::make_shared<UIViewController>();
    auto map = std::make_shared<JVGeofenceLocationController>();
    map->setConditionModel(std::make_shared<JarvoSmartSceneConditionModel>());
    nav->setViewControllers({ root, map }, false);
    settle();
    auto swipe = nav->interactivePopGestureRecognizer();
    EXPECT_EQ(std::dynamic_pointer_cast<JVGeofenceLocationController>(swipe->delegate()), map) << "the map's while it shows";
    const auto before = map->mapView()->centerCoordinate();
    const double y = JV_ScreenHeight() * 0.6;
    ASSERT_TRUE(UITestDriver::drag({ 4, y }, { JV_ScreenWidth() * 0.8, y }));
    settle(2);
    EXPECT_EQ(nav->topViewController(), root) << UITestDriver::viewDump();
    EXPECT_NEAR(map->mapView()->centerCoordinate().longitude, before.longitude, 1e-12) << "the map did not pan";
    EXPECT_EQ(std::dynamic_pointer_cast<UINavigationController>(swipe->delegate()), nav) << "given back";
}

} // namespace
} // namespace conditiontest

// The mock settings page's rows: the label's insets by style, wider on the
// left of a picture there; the row as high as its label and insets.
TEST(GeofencePrivacyView, RowsInsetTheirTextByStyleAndPicture)
{
    testsupport::ScopedAppResources resources;
    JVGeofencePrivacyView page(CGRect::make(50, 0, 275, 0));
    struct Case {
        const char* image;
        int style;
        bool picRight;
        double top, left, bottom;
    } cases[] = {
        { "", 0, false, 5, 10, 3 },
        { "jv_geoprivacy_location", 1, false, 15, 50, 15 },
        { "jv_geoprivacy_yes", 1, true, 15, 20, 15 },
        { "", 1, false, 15, 20, 15 },
        { "jv_geoprivacy_siri", 2, false, 8, 36, 8 },
        { "", 2, false, 8, 10, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.image) + " style " + std::to_string(c.style) + (c.picRight ? " right" : ""));
        auto row = page.getCellViewWithPic(c.image, "Allow location access", c.style, c.picRight, 275);
        std::shared_ptr<UILabel> label;
        for (const auto& sub : row->subviews())
            if (auto l = std::dynamic_pointer_cast<UILabel>(sub))
                label = l;
        ASSERT_TRUE(label);
        EXPECT_DOUBLE_EQ(label->frame().origin.x, c.left);
        EXPECT_DOUBLE_EQ(label->frame().origin.y, c.top);
        EXPECT_DOUBLE_EQ(row->frame().size.height, c.top + label->frame().size.height + c.bottom);
    }
}
