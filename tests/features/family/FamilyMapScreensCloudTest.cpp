// The map screens against the local cloud's places, driven by taps and a
// position fix: the owner places the home from its settings (and an
// administrator whose rights went meanwhile is refused, the picker left
// open); a new home in mainland China is shown in GCJ-02 and leaves in
// WGS-84; panning names only the first and the last centre; a search runs
// after the last key and moves the map; without location the picker only
// asks; the home location map saves or only tells, and the map service.

#include "tests/features/family/FamilyScreenFixture.h"

#include "features/family/biz/JVFamilyPlaces.h"
#include "features/family/biz/JVFamilyThrottle.h"
#include "features/family/ui/JVAddFamilyViewController.h"
#include "features/family/ui/JVFamilyProtocol.h"
#include "features/family/ui/JVJXMapViewController.h"
#include "features/family/ui/JVMapSearchViews.h"
#include "features/family/ui/JVMapViewController.h"
#include "foundation/geo/JVCoordinateTransform.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "platform/foundation/CLLocationManager.h"
#include "platform/uikit/app/UIApplication.h"
#include "platform/uikit/map/MKMapView.h"

namespace {

constexpr JVLocationCoordinate2D kCentralPark { 40.7830, -73.9650 };
constexpr JVLocationCoordinate2D kBund { 31.2400, 121.4900 };

class FamilyMapScreensCloudTest : public FamilyScreenFixture {
protected:
    void SetUp() override
    {
        CLLocationSource::reset();
        FamilyScreenFixture::SetUp();
        NSNotificationCenter::defaultCenter().addObserver(reloads, "kNotificationReloadDashboardTemperature",
            [this](const NSNotification&) { ++*reloads; });
    }

    void TearDown() override
    {
        NSNotificationCenter::defaultCenter().removeObserver(reloads.get());
        FamilyScreenFixture::TearDown();
        JVFamilyThrottle::reset();
        CLLocationSource::reset();
        CLLocationManager::setLocationServicesEnabled(true);
        CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
    }

    // The picker on top, once the fix's centre has a name.
    template<class Map> std::shared_ptr<Map> named(const std::string& text)
    {
        auto map = top<Map>();
        EXPECT_TRUE(map) << (JV_TopViewController() ? JV_TopViewController()->className() : "none");
        if (!map)
            return nullptr;
        EXPECT_TRUE(arrived([&] { return map->rightItem()->status() == 0 && map->pinTitle() == text; }))
            << map->pinTitle();
        settle();
        return map;
    }

    // The owner's settings, their place row, and the picker on the fix.
    std::shared_ptr<JVMapViewController> pickerAtCentralPark()
    {
        fix(kCentralPark);
        openSettings();
        EXPECT_TRUE(tapId("familyset_location"));
        return named<JVMapViewController>("New York Central Park");
    }

    void fix(JVLocationCoordinate2D at) { CLLocationSource::deliver(CLLocation(at.latitude, at.longitude)); }

    CloudReceivedCall lastCall(const char* api)
    {
        auto calls = cloud->receivedCalls(api);
        return calls.empty() ? CloudReceivedCall {} : calls.back();
    }

    std::shared_ptr<int> reloads = std::make_shared<int>(0);
};

class AddressDelegate : public JVSelectMapAddressDelegate {
public:
    void didSelectAddress(const JVMapItem& item) override { items.push_back(item); }
    std::vector<JVMapItem> items;
};

} // namespace

TEST_F(FamilyMapScreensCloudTest, TheOwnerPlacesTheHomeFromItsSettings)
{
    fix(kCentralPark);
    auto page = openSettings();
    ASSERT_TRUE(page);
    ASSERT_TRUE(tapId("familyset_location"));
    auto picker = named<JVMapViewController>("New York Central Park");
    ASSERT_TRUE(picker);
    EXPECT_FALSE(picker->autoDismiss());
    EXPECT_TRUE(shows("Save")) << "the settings' own title on the right item";
    EXPECT_TRUE(shows("New York Central Park"));
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "location_picker"));

    ASSERT_TRUE(tapSending("done", "jarvo.m.location.update"));
    ASSERT_TRUE(arrived([&] { return cloud->store().home(homeId)->geoName == "New York Central Park"; }));
    auto saved = *cloud->store().home(homeId);
    EXPECT_EQ(saved.name, "Flat") << "the name kept";
    EXPECT_NEAR(saved.lat, kCentralPark.latitude, 1e-9) << "outside China the map's point is WGS-84 already";
    EXPECT_NEAR(saved.lon, kCentralPark.longitude, 1e-9);
    // The picker closes after the save; the settings show the place.
    ASSERT_TRUE(until([&] { return top<JVFamilySettingViewController>() == page; }));
    ASSERT_TRUE(arrived([&] { return shows("New York Central Park"); }));
    EXPECT_EQ(*reloads, 1);
}

TEST_F(FamilyMapScreensCloudTest, ARefusedPlaceIsShownAndThePickerStaysOpen)
{
    fix(kCentralPark);
    signInAs(admin, "admin-uid");
    loadHomes();
    auto page = openSettings();
    ASSERT_TRUE(page && page->isAdmin());
    ASSERT_TRUE(tapId("familyset_location"));
    auto picker = named<JVMapViewController>("New York Central Park");
    ASSERT_TRUE(picker);
    // The owner made the administrator an ordinary member meanwhile.
    ASSERT_TRUE(store().putMember(homeId, "admin-uid", CloudHomeStore::Role::Member));
    ASSERT_TRUE(tapSending("done", "jarvo.m.location.update"));
    ASSERT_TRUE(arrived([&] { return !lastCall("jarvo.m.location.update").outcome.empty(); }));
    EXPECT_EQ(lastCall("jarvo.m.location.update").outcome, "PERMISSION_DENIED");
    // The cloud's refusal is shown over the picker, which stays.
    ASSERT_TRUE(until([&] { return shows("OK"); }));
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    EXPECT_EQ(top<JVMapViewController>(), picker) << "left open after a refused save";
    EXPECT_TRUE(cloud->store().home(homeId)->geoName.empty());
    EXPECT_EQ(*reloads, 0);
}

TEST_F(FamilyMapScreensCloudTest, ANewHomeInChinaIsShownInGCJ02AndSavedInWGS84)
{
    fix(kBund);
    ASSERT_TRUE(open("jvsh_family_add"));
    auto page = top<JVAddFamilyViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(arrived([&] { return page->defaultRooms().count() > 0; }));
    settle();
    ASSERT_TRUE(tapId("familyset_name"));
    ASSERT_TRUE(UITestDriver::typeText("Riverside"));
    settle();
    ASSERT_TRUE(tapId("familyset_location"));
    auto picker = named<JVMapViewController>("Shanghai The Bund");
    ASSERT_TRUE(picker);
    auto shown = picker->mapView()->centerCoordinate();
    auto gcj = JV_CoordinateWGS84ToGCJ02(kBund);
    EXPECT_NEAR(shown.latitude, gcj.latitude, 1e-9);
    EXPECT_NEAR(shown.longitude, gcj.longitude, 1e-9);
    EXPECT_GT(std::fabs(shown.longitude - kBund.longitude), 0.003) << "the map's point lies some 400 m off";
    // The cloud was asked about the WGS-84 point.
    auto asked = lastCall(JVFamilyPlaces::kReverseApi).params;
    EXPECT_NEAR(asked["lat"].doubleValue(), kBund.latitude, 1e-6);
    EXPECT_NEAR(asked["lon"].doubleValue(), kBund.longitude, 1e-6);

    ASSERT_TRUE(tapId("done"));
    ASSERT_TRUE(until([&] { return top<JVAddFamilyViewController>() == page; }));
    ASSERT_TRUE(page->location());
    EXPECT_EQ(page->location()->address, "Shanghai The Bund");
    EXPECT_TRUE(shows("Shanghai The Bund")) << "the row shows the place";
    ASSERT_TRUE(tapSending("familyset_save", "jarvo.m.location.add"));
    std::optional<CloudHome> made;
    ASSERT_TRUE(arrived([&] {
        for (const auto& home : cloud->store().homes("owner-uid"))
            if (home.name == "Riverside")
                made = home;
        return made.has_value();
    }));
    EXPECT_EQ(made->geoName, "Shanghai The Bund");
    EXPECT_NEAR(made->lat, kBund.latitude, 1e-6);
    EXPECT_NEAR(made->lon, kBund.longitude, 1e-6);
    ASSERT_TRUE(arrived([&] { return shows("View home"); }));
    settle();
    ASSERT_TRUE(tapId("dialog_confirm"));
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); }));
}

TEST_F(FamilyMapScreensCloudTest, PanningNamesOnlyTheFirstAndTheLastCentre)
{
    auto picker = pickerAtCentralPark();
    ASSERT_TRUE(picker);
    // The throttle's interval is over before the pans start.
    settle(1.5);
    std::size_t before = cloud->receivedCount(JVFamilyPlaces::kReverseApi);
    for (double dx : { 60.0, 40.0, 80.0 })
        ASSERT_TRUE(UITestDriver::drag({ 200, 400 }, { 200 + dx, 420 }, 4, 0.1));
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount(JVFamilyPlaces::kReverseApi) == before + 1; }));
    auto last = picker->mapView()->centerCoordinate();
    clock->advance(1.25);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(arrived([&] { return cloud->receivedCount(JVFamilyPlaces::kReverseApi) == before + 2; }));
    auto asked = lastCall(JVFamilyPlaces::kReverseApi).params;
    EXPECT_NEAR(asked["lat"].doubleValue(), last.latitude, 1e-9) << "the last centre, outside China unchanged";
    EXPECT_NEAR(asked["lon"].doubleValue(), last.longitude, 1e-9);
    ASSERT_TRUE(arrived([&] { return std::fabs(picker->location().longitude - last.longitude) < 1e-9; }));
    settle(3);
    EXPECT_EQ(cloud->receivedCount(JVFamilyPlaces::kReverseApi), before + 2) << "the pans between were dropped";
    // Back to the fix with the locate button.
    ASSERT_TRUE(tapId("map_auto_location"));
    EXPECT_NEAR(picker->mapView()->centerCoordinate().longitude, kCentralPark.longitude, 1e-9);
}

TEST_F(FamilyMapScreensCloudTest, ASearchRunsAfterTheLastKeyAndMovesTheMapToTheChosenPlace)
{
    auto picker = pickerAtCentralPark();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->searchBar()->textField()->text(), "Central Park") << "the settled centre's name";
    ASSERT_TRUE(tapId("map_search_bar"));
    ASSERT_TRUE(picker->searchBar()->editing());
    for (int i = 0; i < 12; ++i)
        UITestDriver::deleteBackward();
    std::size_t before = cloud->receivedCount(JVFamilyPlaces::kSearchApi);
    for (const char* key : { "b", "u", "n", "d" }) {
        ASSERT_TRUE(UITestDriver::typeText(key));
        clock->advance(0.2);
        NSRunLoop::runUntilIdle();
    }
    EXPECT_EQ(cloud->receivedCount(JVFamilyPlaces::kSearchApi), before) << "not while typing";
    clock->advance(0.35);
    NSRunLoop::runUntilIdle();
    ASSERT_TRUE(arrived([&] { return !picker->searchResultView()->datas().empty(); }));
    EXPECT_EQ(cloud->receivedCount(JVFamilyPlaces::kSearchApi), before + 1) << "one search, for the whole text";
    EXPECT_EQ(lastCall(JVFamilyPlaces::kSearchApi).params["keyword"].stringValue(), "bund");
    settle();
    EXPECT_FALSE(picker->searchResultView()->isHidden());
    ASSERT_TRUE(picker->searchBar()->textField()->isFirstResponder());
    ASSERT_TRUE(UITestDriver::pressReturn());
    settle();
    EXPECT_FALSE(picker->searchBar()->textField()->isFirstResponder()) << "the return key puts the keyboard away";
    EXPECT_FALSE(picker->searchResultView()->isHidden()) << "and leaves the places shown";
    ASSERT_TRUE(tapId("geographic_list"));
    EXPECT_FALSE(picker->searchBar()->editing());
    EXPECT_TRUE(picker->searchResultView()->isHidden());
    auto gcj = JV_CoordinateWGS84ToGCJ02(kBund);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, gcj.latitude, 1e-9);
    ASSERT_TRUE(until([&] { return picker->pinTitle() == "Shanghai The Bund"; }));
    EXPECT_NEAR(picker->location().latitude, kBund.latitude, 1e-6);
}

TEST_F(FamilyMapScreensCloudTest, WithoutLocationThePickerOnlyAsksAndCloses)
{
    openSettings();
    CLLocationManager::setLocationServicesEnabled(false);
    ASSERT_TRUE(tapId("familyset_location"));
    ASSERT_TRUE(top<JVMapViewController>());
    ASSERT_TRUE(until([&] { return shows("Location services are off"); }));
    // Becoming active again does not show it twice.
    NSNotificationCenter::defaultCenter().post(UIApplicationDidBecomeActiveNotification);
    settle();
    ASSERT_TRUE(tap(jv_localized("cancel_tip")));
    ASSERT_TRUE(until([&] { return top<JVFamilySettingViewController>() != nullptr; }));

    CLLocationManager::setLocationServicesEnabled(true);
    CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::Denied);
    fix(kCentralPark);
    ASSERT_TRUE(tapId("familyset_location"));
    auto picker = top<JVMapViewController>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(until([&] { return shows("Open settings"); }));
    ASSERT_TRUE(tap(jv_localized("cancel")));
    ASSERT_TRUE(until([&] { return top<JVFamilySettingViewController>() != nullptr; }));
    EXPECT_EQ(cloud->receivedCount("jarvo.m.location.update"), 0u);
}

TEST_F(FamilyMapScreensCloudTest, TheHomeMapSavesOnlyWhenAskedAndTellsTheDelegateAfterTheCloud)
{
    fix(kCentralPark);
    loadHomes();
    ASSERT_TRUE(JarvoSmartHome::homeWithHomeId(homeId)->homeModel());
    auto service = JVModule::serviceOfProtocol<JVFamilyProtocol>();
    ASSERT_TRUE(service);
    auto delegate = std::make_shared<AddressDelegate>();

    // Saving: the delegate hears the place once the cloud holds it.
    nav->pushViewController(service->getMapViewControllerWithDelegate(delegate, true, homeId), false);
    auto map = named<JVJXMapViewController>("New York Central Park");
    ASSERT_TRUE(map);
    EXPECT_TRUE(shows("Save"));
    ASSERT_TRUE(tapSending("familyset_save", "jarvo.m.location.update"));
    ASSERT_TRUE(arrived([&] { return !delegate->items.empty(); }));
    EXPECT_EQ(cloud->store().home(homeId)->geoName, "New York Central Park");
    EXPECT_EQ(delegate->items[0].address, "New York Central Park");
    EXPECT_NEAR(delegate->items[0].latitude, kCentralPark.latitude, 1e-9);
    EXPECT_EQ(*reloads, 1);
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    settle();

    // Not saving: told at once, nothing sent.
    std::size_t updates = cloud->receivedCount("jarvo.m.location.update");
    nav->pushViewController(service->getMapViewControllerWithDelegate(delegate, false, homeId), false);
    ASSERT_TRUE(named<JVJXMapViewController>("New York Central Park"));
    ASSERT_TRUE(tapId("familyset_save"));
    EXPECT_EQ(delegate->items.size(), 2u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.location.update"), updates);
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    settle();

    // A home the app never loaded: the error, closed, the delegate not told.
    nav->pushViewController(service->getMapViewControllerWithDelegate(delegate, true, 987654), false);
    ASSERT_TRUE(named<JVJXMapViewController>("New York Central Park"));
    ASSERT_TRUE(tapId("familyset_save"));
    ASSERT_TRUE(until([&] { return nav->viewControllers().size() == 1; }));
    ASSERT_TRUE(until([&] { return shows("OK"); }));
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    EXPECT_EQ(delegate->items.size(), 2u);
    EXPECT_EQ(cloud->receivedCount("jarvo.m.location.update"), updates);
}

TEST_F(FamilyMapScreensCloudTest, TheMapServiceHandsThePlaceToItsCallerAndCloses)
{
    fix(kBund);
    auto maps = JVModule::serviceOfProtocol<JVMapKitProtocol>();
    ASSERT_TRUE(maps);
    std::vector<std::tuple<std::string, double, double>> got;
    maps->gotoMapViewControllerWithDoneActionBlock(
        [&](const std::string& title, double lat, double lon) { got.emplace_back(title, lat, lon); });
    settle();
    auto picker = named<JVMapViewController>("Shanghai The Bund");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->autoDismiss());
    ASSERT_TRUE(tapId("done"));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(std::get<0>(got[0]), "Shanghai The Bund");
    EXPECT_NEAR(std::get<1>(got[0]), kBund.latitude, 1e-6);
    EXPECT_NEAR(std::get<2>(got[0]), kBund.longitude, 1e-6);
    ASSERT_TRUE(until([&] { return !nav->presentedViewController(); }));
}

TEST_F(FamilyMapScreensCloudTest, AFailedNameDisablesTheRightItemKeepsThePlaceAndSaysSo)
{
    auto picker = pickerAtCentralPark();
    ASSERT_TRUE(picker);
    settle(1.5);
    JVMapItem before = picker->location();
    cloud->injectFault(CloudFault::serverError(JVFamilyPlaces::kReverseApi, "SYSTEM_ERROR"));
    ASSERT_TRUE(UITestDriver::drag({ 200, 400 }, { 260, 430 }, 4, 0.1));
    ASSERT_TRUE(until([&] { return shows("No city found at this place"); }));
    EXPECT_EQ(picker->rightItem()->status(), 2u) << "nothing to confirm";
    EXPECT_EQ(picker->pinTitle(), "New York Central Park");
    EXPECT_EQ(picker->location().address, before.address);
    EXPECT_DOUBLE_EQ(picker->location().longitude, before.longitude) << "the last named place stands";
    ASSERT_TRUE(tap(jv_localized("jv_alert_confirm")));
    // The next rest is named again.
    cloud->clearFaults();
    settle(1.5);
    ASSERT_TRUE(UITestDriver::drag({ 200, 400 }, { 230, 410 }, 4, 0.1));
    ASSERT_TRUE(until([&] { return picker->rightItem()->status() == 0; }));
    EXPECT_NE(picker->location().longitude, before.longitude);
}

// More places than fit above the bottom: the list stops there and
// scrolls; a drag on it puts the keyboard away, and the last place can
// still be chosen.
TEST_F(FamilyMapScreensCloudTest, ALongResultListScrollsAndItsDragPutsTheKeyboardAway)
{
    auto picker = pickerAtCentralPark();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(tapId("map_search_bar"));
    settle();
    for (int i = 0; i < 12; ++i)
        UITestDriver::deleteBackward();
    ASSERT_TRUE(UITestDriver::typeText("a"));
    clock->advance(JVMapSearchResultView::kDebounce + 0.05);
    NSRunLoop::runUntilIdle();
    auto results = picker->searchResultView();
    ASSERT_TRUE(arrived([&] { return results->datas().size() > 12; })) << results->datas().size();
    settle();
    ASSERT_TRUE(picker->searchBar()->textField()->isFirstResponder());
    CGRect list = results->frame();
    EXPECT_LE(list.origin.y + list.size.height, 667 + 0.5) << "the list ends at the bottom";
    EXPECT_LT(list.size.height, double(results->datas().size()) * JVMapSearchResultView::kRowHeight);
    const JVPlacemark last = results->datas().back();
    EXPECT_FALSE(UITestDriver::tapViewWithText(last.name)) << "the last place is below the bottom, out of reach";

    // A drag up the list: the keyboard goes and the last place comes up.
    CGPoint from { list.origin.x + list.size.width / 2, list.origin.y + list.size.height - 20 };
    ASSERT_TRUE(UITestDriver::drag(from, { from.x, list.origin.y + 20 }));
    settle();
    EXPECT_FALSE(picker->searchBar()->textField()->isFirstResponder()) << "scrolling the places puts the keyboard away";
    EXPECT_GT(results->tableView()->contentOffset().y, 0);
    for (int i = 0; i < 3 && !UITestDriver::tapViewWithText(last.name); ++i) {
        ASSERT_TRUE(UITestDriver::drag(from, { from.x, list.origin.y + 20 }));
        settle();
    }
    EXPECT_TRUE(results->isHidden()) << "the last place was chosen";
    auto at = JV_CoordinateWGS84ToGCJ02(last.coordinate);
    EXPECT_NEAR(picker->mapView()->centerCoordinate().latitude, at.latitude, 1e-9);
}
