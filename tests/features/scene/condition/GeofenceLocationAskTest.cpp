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
#include "features/scene/condition/JVGeofenceTypeSelectController.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/map/MKMapView.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/scene/condition/ConditionPickersFixture.h"
#include "tests/support/RecordedURLOpens.h"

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
    map->setConditionModel(std::make_shared<JarvoSmartSceneConditionModel>(), nullptr);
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
    map->setConditionModel(draft, nullptr);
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
