// The dashboard page against the local cloud: weather and readings, a unit
// chosen for the temperature (saved, asked as "temperatureUnit", a failed
// save shown), readings without units, the order an administrator sets and
// a member may not, a home without a place, and the service's short list
// and its unit list asked without a field.
#include <gtest/gtest.h>

#include "features/family/ui/JVFamilyProtocol.h"
#include "features/home/dashboard/JVFamilyDashboardViewController.h"
#include "features/home/dashboard/JVHomeDashboardService.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/JVModule.h"
#include "modulekit/navigation/render/JVNavigationController.h"
#include "platform/uikit/testing/UITestDriver.h"
#include "tests/features/home/HomeScreenCloudFixture.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "uikit/table/JVTableView.h"
#include "uikit/table/JVTableViewManager.h"
#include "uikit/table/JVTableViewSectionItem.h"

namespace {

// The map module's picker, choosing a place at once.
class PickedPlace : public NSObject, public JVMapKitProtocol {
    JV_CLASS(PickedPlace, NSObject)
public:
    // Calls back before it returns, with the latitude before the longitude: 52.52, then 13.40.
    // placeHome takes them the other way round, so keep the two orders apart when adding a place.
    void gotoMapViewControllerWithDoneActionBlock(DoneBlock done) override
    {
        ++opened;
        if (done)
            done("Berlin Mitte", 52.52, 13.40);
    }
    // Static because the class is registered by name and the tests hold no instance to ask. It
    // keeps counting across tests, so tapCityLine sets it to 0 before its tap.
    static inline int opened = 0;
};
JV_REGISTER_CLASS(PickedPlace);

constexpr const char* kReferences = "tests/features/home/dashboard/reference";
constexpr const char* kTempUpdate = "jarvo.m.user.unit.temp.update";
constexpr const char* kUnits = "jarvo.m.location.dashboard.unit.list.get";

// Each test starts with a current home in New York, held by an administrator, and three readings
// numbered 31, 32 and 33. Tests pick readings by position, so infos()[0] is the temperature and
// infos()[1] the humidity.
struct DashboardTest : HomeScreenCloudTest {
    void SetUp() override
    {
        // The base goes first, because the lines below already use its cloud and homeId.
        HomeScreenCloudTest::SetUp();
        // The degree sign and the C are separate literals because C is a hex digit: written
        // together, the escape would run on and swallow it. The g of the outdoor unit is no hex
        // digit and needs no split. The last value is true for the temperature alone, the reading
        // whose units are opened below.
        cloud->homeScreen().setDashboard(homeId, {
            { 31, "Living room", "Temperature", "\xC2\xB0" "C", "21.5", "https://icons.local/t.png", "temp", true },
            { 32, "Living room", "Humidity", "%", "40", "https://icons.local/h.png", "humidity", false },
            { 33, "Outdoor", "PM2.5", "\xC2\xB5g/m\xC2\xB3", "12", "https://icons.local/p.png", "pm25", false },
        });
        // Longitude first: New York lies at -74.0 east and 40.7 north.
        placeHome(-74.0, 40.7, "New York");
        JVSmartHouseHomeBiz::updateCacheHomeId(homeId);
    }
    // Writes the home into the app's cache and leaves the cloud's own record alone. Tests that
    // look in the cloud's store afterwards therefore see what the page saved, not what was put
    // here.
    void placeHome(double lon, double lat, const char* place, int role = 2)
    {
        auto cache = JVHomeCacheService::sharedInstance();
        // The admin flag follows the role: 0 gives false, 1 and 2 give true. Both are set together
        // so that the cached home never contradicts itself.
        cache->updateHomeInfo(JarvoSmartHomeModel::fromJSON(Value::dict({ { "gid", homeId }, { "name", "Flat" },
            { "lon", lon }, { "lat", lat }, { "geoName", place }, { "role", role }, { "admin", role >= 1 } })));
        // Drained before returning, so that a page opened right after this finds the new home and
        // role.
        cache->drain();
    }
    // The page sits in a navigation controller because some tests push another page over it.
    // Prepare the home, the role and any cloud fault before calling this, since the first load
    // runs here.
    void open()
    {
        page = std::make_shared<JVFamilyDashboardViewController>();
        auto nav = JVNavigationController::initWithRootViewController(page);
        window->setRootViewController(nav);
        // A new page has loaded once. Tests that cause a reload wait for loads() to reach 2.
        ASSERT_TRUE(until([&] { return page->loads() == 1; }));
        settle();
    }
    // Joins each value with its unit, so "21.5" and the Celsius sign become one string. The page's
    // order is kept, so comparing the whole list checks the order too.
    std::vector<std::string> values() const
    {
        std::vector<std::string> out;
        for (const auto& r : page->infos())
            out.push_back(r.value + r.unit);
        return out;
    }
    std::shared_ptr<JVFamilyDashboardViewController> page;
};

TEST_F(DashboardTest, ThePageShowsTheWeatherAndTheReadings)
{
    open();
    ASSERT_TRUE(page->weather());
    EXPECT_EQ(page->weather()->condition, "Sunny");
    // The same order as in SetUp, with no space between value and unit.
    EXPECT_EQ(values(), (std::vector<std::string> { "21.5\xC2\xB0" "C", "40%", "12\xC2\xB5g/m\xC2\xB3" }));
}

TEST_F(DashboardTest, ATemperatureUnitIsSavedAndAskedAsTemperatureUnit)
{
    // The temperature is the irregular one: "temp" is sent as temperatureUnit, while "pressure"
    // simply gains "Unit". Building the key from the field name alone would send tempUnit.
    EXPECT_EQ(JVFamilyDashboardViewController::optionsForUnit("temp", Value(2)).toJSON(), R"({"temperatureUnit":2})");
    EXPECT_EQ(JVFamilyDashboardViewController::optionsForUnit("pressure", Value(3)).toJSON(), R"({"pressureUnit":3})");
    open();
    page->selectReading(page->infos()[0]);
    // The identifier is spelled "dashbord_" followed by the unit's text, and the lookup needs
    // exactly that spelling. The choices appear only after the unit list has been answered, hence
    // the wait.
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("dashbord_\xC2\xB0" "F") != nullptr; }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dashbord_\xC2\xB0" "F"));
    ASSERT_TRUE(until([&] { return page->loads() == 2; }));
    // The reading itself is converted, not just its sign: 21.5 * 9 / 5 + 32 = 70.7.
    EXPECT_EQ(values()[0], "70.7\xC2\xB0" "F");
    // Awaited separately from the reload, so the test does not depend on which of the two finishes
    // first. Choosing Fahrenheit stores 2; the failure test below shows that the account starts
    // with 1.
    ASSERT_TRUE(until([&] { return cloud->store().account("owner-uid")->tempUnit == 2; }));
    EXPECT_TRUE(JXProgressUtils::shownErrorText().empty());
}

TEST_F(DashboardTest, AFailedUnitChangeIsShown)
{
    // Only the call that saves the unit fails. The page and its unit list still load, so the test
    // gets as far as choosing Fahrenheit.
    cloud->injectFault(CloudFault::serverError(kTempUpdate, "SYSTEM_ERROR", "the unit was not saved"));
    open();
    page->selectReading(page->infos()[0]);
    ASSERT_TRUE(until([&] { return UITestDriver::findViewWithAccessibilityIdentifier("dashbord_\xC2\xB0" "F") != nullptr; }));
    settle();
    ASSERT_TRUE(UITestDriver::tapViewWithAccessibilityIdentifier("dashbord_\xC2\xB0" "F"));
    ASSERT_TRUE(until([&] { return !JXProgressUtils::shownErrorText().empty(); }));
    // The account keeps the unit it had before the refused save.
    EXPECT_EQ(cloud->store().account("owner-uid")->tempUnit, 1);
}

TEST_F(DashboardTest, AReadingWithoutUnitsOpensNothing)
{
    open();
    page->selectReading(page->infos()[1]);
    // Gives a request time to go out, so that the count of 0 below means none was made rather than
    // none yet.
    settle();
    EXPECT_EQ(cloud->receivedCount(kUnits), 0u);
}

TEST_F(DashboardTest, AnAdministratorsOrderIsStoredAndTheHeaderAskedToReload)
{
    open();
    int refreshes = 0;
    // Only an object to register the observer under; its value is never read.
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JVFamilyDashboardViewController::kHeaderNeedRefresh,
        [&](const NSNotification&) { refreshes++; });
    // The rows as a drag leaves them: the last one first.
    auto section = page->tableView()->manager()->sectionAtIndex(0);
    ASSERT_TRUE(section);
    // A reference, so the rotation changes the table's own rows. A copy would leave the page with
    // the old order.
    auto& items = section->items();
    // Moves the last row to the front: 31, 32, 33 becomes 33, 31, 32.
    std::rotate(items.begin(), items.end() - 1, items.end());
    // Stands for lifting the finger after a drag; the page takes the new order from the rows as
    // they are now.
    page->longPressEnd();
    ASSERT_TRUE(until([&] { return refreshes == 1; }));
    // Read back from the cloud, so this proves the order was saved and not merely shown.
    auto stored = cloud->homeScreen().dashboard(homeId);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].infoId, 33);
    EXPECT_EQ(stored[1].infoId, 31);
}

TEST_F(DashboardTest, OnlyAnAdministratorCanStartDraggingAReading)
{
    struct Case {
        const char* who;
        int role;
        bool starts;
    };
    // Role 1 is the lowest that counts as administrator, so the two cases sit on either side of
    // the limit.
    for (const Case& c : { Case { "a member", 0, false }, Case { "an administrator", 1, true } }) {
        SCOPED_TRACE(c.who);
        // The role has to be in the cache before open(), which builds a fresh page for each case.
        placeHome(-74.0, 40.7, "New York", c.role);
        open();
        auto table = page->tableView();
        auto cell = table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow_inSection(0, 0));
        ASSERT_TRUE(cell);
        // The touch is given in window coordinates, while the cell's bounds start at its own
        // corner, so the rectangle is converted first.
        CGRect row = cell->convertRect_toView(cell->bounds(), window.get());
        auto touch = UITestDriver::touchDown({ row.midX(), row.midY() });
        ASSERT_TRUE(touch);
        // Holds the finger still for 0.6 seconds of the test clock, long enough for the
        // administrator's drag to begin.
        clock->advance(0.6);
        // Checked while the finger is still down: the source index tells that a row has been
        // picked up.
        EXPECT_EQ(table->sourceIndex().has_value(), c.starts);
        UITestDriver::touchUp(*touch);
        settle();
        // A refused press ends as a tap on the reading, which opens its units.
        NSNotificationCenter::defaultCenter().post(JVAlertRemoveAllAlertNotification);
        settle();
    }
}

TEST_F(DashboardTest, LeavingThePageAsksTheHomeHeaderForItsTemperatureEveryTime)
{
    open();
    int reloads = 0;
    auto owner = std::make_shared<int>(0);
    NSNotificationCenter::defaultCenter().addObserver(owner, JVFamilyDashboardViewController::kReloadDashboardTemperature,
        [&](const NSNotification&) { reloads++; });
    auto nav = page->navigationController();
    ASSERT_TRUE(nav);
    for (int leave = 1; leave <= 2; ++leave) {
        // Covering the page with another one counts as leaving it.
        nav->pushViewController(std::make_shared<UIViewController>(), false);
        settle();
        EXPECT_EQ(reloads, leave) << "no unit changed, still posted";
        // Coming back must not post. If it did, the second round would count 3 instead of 2.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

// Taps the city line of a home of `role`; what the map picker was asked.
int tapCityLine(DashboardTest& t, int role)
{
    t.placeHome(-74.0, 40.7, "New York", role);
    JVModule::registService(PickedPlace::kClassName, JVMapKitProtocol::kProtocolName);
    PickedPlace::opened = 0;
    t.open();
    EXPECT_TRUE(UITestDriver::tapViewWithText("New York"));
    // The picker answers during the tap; settling lets the save that follows reach the cloud
    // before the caller looks.
    t.settle();
    return PickedPlace::opened;
}

TEST_F(DashboardTest, TheCityLineLetsAnAdministratorMoveTheHome)
{
    int reloads = 0;
    auto owner = std::make_shared<int>(0);
    // The name is written out as text, so the test also fails if the posted name changes under
    // listeners that use the same text.
    NSNotificationCenter::defaultCenter().addObserver(owner, "kNotificationReloadDashboardTemperature",
        [&](const NSNotification&) { reloads++; });
    EXPECT_EQ(tapCityLine(*this, 2), 1);
    // placeHome wrote only to the cache, so "Berlin Mitte" can be here only because the page saved
    // it.
    auto home = cloud->store().home(homeId);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->geoName, "Berlin Mitte");
    // Latitude and longitude are checked one by one, which would show the pair being swapped
    // between picker and cloud.
    EXPECT_DOUBLE_EQ(home->lat, 52.52);
    EXPECT_DOUBLE_EQ(home->lon, 13.40);
    ASSERT_TRUE(until([&] { return page->loads() == 2; })) << "the page loads the new place's weather";
    EXPECT_EQ(reloads, 1) << "the home header is asked to reload";
}

TEST_F(DashboardTest, AMemberTappingTheCityLineIsToldWhoMayMoveTheHome)
{
    // The picker is not even opened: the role is checked on the tap, before a place can be chosen.
    EXPECT_EQ(tapCityLine(*this, 0), 0);
    EXPECT_TRUE(UITestDriver::findViewWithText(jv_localized("jv_member_not_operate")));
    auto home = cloud->store().home(homeId);
    ASSERT_TRUE(home);
    // Compared with the picked place and not with New York, which was given to the cache alone.
    EXPECT_NE(home->geoName, "Berlin Mitte");
}

TEST_F(DashboardTest, TheCloudRefusesAMembersOrderAndForeignReadings)
{
    auto service = std::make_shared<JVHomeDashboardService>();
    // Sends one order, waits for the answer and hands back its error. An empty result means the
    // cloud accepted, so EXPECT_TRUE on it expects a refusal.
    auto sort = [&](std::vector<std::int64_t> ids) {
        std::optional<NSError> error;
        bool answered = false;
        service->sortDashboardList(ids, [&](Value, auto e) {
            error = e;
            answered = true;
        });
        EXPECT_TRUE(until([&] { return answered; }));
        return error;
    };
    // One foreign id is enough to refuse the whole list, although 31 is a valid reading.
    EXPECT_TRUE(sort({ 31, 99 })) << "99 is not a reading of this home";
    signInAs(member, "member-uid");
    // 33 does belong to this home, so the refusal can only come from the member's role.
    EXPECT_TRUE(sort({ 33 }));
    // Had the member's order been stored, 33 would now come first.
    EXPECT_EQ(cloud->homeScreen().dashboard(homeId)[0].infoId, 31);
}

TEST_F(DashboardTest, AHomeWithoutAPlaceShowsReadingsWithoutWeather)
{
    // Zero coordinates with an empty name are how a home without a place looks to the page.
    placeHome(0, 0, "");
    open();
    EXPECT_FALSE(page->weather());
    EXPECT_EQ(page->infos().size(), 3u);
    // The weather is not asked for at all, rather than asked for and then dropped.
    EXPECT_EQ(cloud->receivedCount("jarvo.p.weather.city.aggregate"), 0u);
}

// Runs on the base fixture, because DashboardTest would put its own three readings and home in
// place before the demo account signs in.
TEST_F(HomeScreenCloudTest, TheDashboardWithTheDemoAccount)
{
    signInDemo();
    auto page = std::make_shared<JVFamilyDashboardViewController>();
    window->setRootViewController(JVNavigationController::initWithRootViewController(page));
    ASSERT_TRUE(until([&] { return page->loads() == 1; }));
    settle();
    ASSERT_TRUE(page->weather());
    EXPECT_EQ(page->infos().size(), 3u);
    EXPECT_TRUE(testsupport::matchesReference(snapshot(), kReferences, "dashboard"));
}

TEST_F(DashboardTest, TheShortListAsksForThreeReadingsUnlessALimitIsGiven)
{
    // Four readings, one more than the default, so that limits of 3 and 4 give different lists.
    cloud->homeScreen().setDashboard(homeId, {
        { 31, "Living room", "Temperature", "\xC2\xB0" "C", "21.5", "https://icons.local/t.png", "temp", true },
        { 32, "Living room", "Humidity", "%", "40", "https://icons.local/h.png", "humidity", false },
        { 33, "Outdoor", "PM2.5", "\xC2\xB5g/m\xC2\xB3", "12", "https://icons.local/p.png", "pm25", false },
        { 34, "Outdoor", "Wind", "m/s", "3", "https://icons.local/w.png", "wind", false },
    });
    auto service = std::make_shared<JVHomeDashboardService>();
    struct Case {
        std::int64_t limit;
        std::int64_t asked;
    };
    // 0 means no limit given and is asked as 3. 2 and 4 pass through unchanged, so 3 is a default
    // and not an upper bound.
    for (const Case c : { Case { 0, 3 }, Case { 2, 2 }, Case { 4, 4 } }) {
        JarvoSmartWeatherOptionModel options;
        options.limit = c.limit;
        // Stays empty until the answer arrives. An answer without readings counts as 0, which ends
        // the wait and then fails the size check.
        std::optional<std::size_t> shown;
        service->getIndexDashboardList(options, [&](auto readings, auto error) {
            EXPECT_FALSE(error) << c.limit;
            shown = readings ? readings->size() : 0;
        });
        ASSERT_TRUE(until([&] { return shown.has_value(); })) << c.limit;
        EXPECT_EQ(*shown, std::size_t(c.asked)) << c.limit;
        // Looks at the limit that was sent, so the list is known to be shortened by the request
        // and not only afterwards.
        EXPECT_EQ(cloud->receivedCalls("jarvo.m.location.dashboard.list").back().params["limit"].intValue(), c.asked);
        EXPECT_EQ(options.limit, c.limit) << "the caller's options stay as given";
    }
}

TEST_F(DashboardTest, AUnitListWithoutAFieldNameIsAskedWithTheNilMarker)
{
    auto service = std::make_shared<JVHomeDashboardService>();
    // Two layers: the outer one tells whether an answer came, the inner one whether that answer
    // was an error.
    std::optional<JVHomeDashboardService::Error> answered;
    service->getDashboardUnitList(std::nullopt, [&](Value, JVHomeDashboardService::Error error) { answered = error; });
    ASSERT_TRUE(until([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered) << "the cloud knows units only for a named field";
    ASSERT_EQ(cloud->receivedCount(kUnits), 1u);
    // A missing field name is not left out: its key gains "_nil" and carries an empty string.
    EXPECT_EQ(cloud->receivedCalls(kUnits).back().params.toJSON(), R"({"fieldName_nil":""})");
}

TEST(JVHomeDashboardService, OptionsTakeOnlyTheirOwnKeys)
{
    auto options = JVHomeDashboardService::convertDictToOptionModel(
        Value::dict({ { "tempUnit", 2 }, { "pressureUnit", 3 }, { "limit", 5 } }));
    // The dictionary's key for the temperature is temperatureUnit, so tempUnit is ignored and the
    // field stays 0.
    EXPECT_EQ(options.temperatureUnit, 0u);
    EXPECT_EQ(options.pressureUnit, 3u);
    // On the way out the temperature is called tempUnit, unlike in the dictionary above. Units
    // left at 0 are still written once options are sent.
    EXPECT_EQ(JVHomeDashboardService::listParameters(7, options).toJSON(),
        R"({"gid":7,"limit":5,"options":{"pressureUnit":3,"tempUnit":0,"windspeedUnit":0}})");
    // Default options drop the whole "options" entry, and the limit goes out as 0. The default of
    // three is added by getIndexDashboardList, not here.
    EXPECT_EQ(JVHomeDashboardService::listParameters(7, {}).toJSON(), R"({"gid":7,"limit":0})");
}

} // namespace
