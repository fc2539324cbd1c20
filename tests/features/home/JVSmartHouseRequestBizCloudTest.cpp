/*
 * Drives the home header's requests against a test cloud and checks what is told back, how often
 * and for which home. HeaderSide plays both delegates of the request object: it supplies home and
 * position and records the answers. The later loader tests put JVHomeHeaderRequest on top of the
 * same cloud and read the entity it builds. Answers arrive through the run loop, so a test waits
 * for a sign of the answer and then often runs the loop until idle, which would bring out a
 * second, unwanted end. The scene source and the registered services are process-wide and have to
 * be taken out again after use.
 */
#include <gtest/gtest.h>

#include <algorithm>




#include <cmath>
#include <string>
#include <vector>

#include "features/home/JVHomeHeaderRequest.h"
#include "features/home/JVSmartHouseHomeBiz.h"
#include "features/home/JVSmartHouseIndexProtocolImpl.h"
#include "features/home/JVSmartHouseRequestBiz.h"
#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"
#include "modulekit/JVCustomConfig.h"
#include "modulekit/JVModuleManager.h"
#include "modulekit/services/JVVoiceProtocol.h"
#include "tests/sdk/base/api/ApiCloudFixture.h"
#include "tools/cloud/CloudHomeScreenCalls.h"
#include "tools/cloud/CloudHomeStore.h"
#include "platform/foundation/NSTimeZone.h"
#include "tools/cloud/CloudStore.h"
#include "uikit/core/UIColorJVHex.h"

namespace {

// Plays the header loader: supplies a home and records every result.
struct HeaderSide : JVSmartHouseRequestInput, JVSmartHouseRequestCallback {
    // Zero is the value the requests refuse, both as a home and as a position (0, 0), so a test
    // has to set these fields before it can expect an answer.
    double lon { 0 }, lat { 0 };
    std::int64_t homeId { 0 };
    std::vector<std::string> events;
    Value weather, dashboard;
    // Scenes and warnings are optional so that a refused answer (no value) can be told from a good
    // answer with an empty list.
    std::optional<Value> scenes;
    std::optional<std::vector<JarvoDeviceNoticeModel>> warnings;
    std::vector<NSError> errors;
    // Counters rather than flags, since the tests demand exactly one end and a second one must
    // show.
    int headerEnds { 0 };
    int allEnds { 0 };

    double getLongitude() override { return lon; }
    double getLatitude() override { return lat; }
    std::int64_t getHomeId() override { return homeId; }

    // A failed answer is an event too: a refused dashboard leaves "dashboard" in events and one
    // entry in errors. Tests can therefore wait on events whatever the outcome.
    void note(const char* what, const std::optional<NSError>& error)
    {
        events.push_back(what);
        if (error)
            errors.push_back(*error);
    }
    // The value is stored before the event is noted, as in the other callbacks that keep one, so
    // whoever sees the event can read the value.
    void receivedWeatherDataSuccess(const Value& r, const std::optional<NSError>& e) override { weather = r; note("weather", e); }
    void receivedDashBoardDataSuccess(const Value& r, const std::optional<NSError>& e) override { dashboard = r; note("dashboard", e); }
    void receivedWarningInfoDataSuccess(const std::optional<std::vector<JarvoDeviceNoticeModel>>& r,
        const std::optional<NSError>& e) override
    {
        warnings = r;
        note("warnings", e);
    }
    void receivedSenceListDataSuccess(const std::optional<Value>& r, const std::optional<NSError>& e) override
    {
        scenes = r;
        note("scenes", e);
    }
    void receivedHomeDetailDataSuccess(const std::shared_ptr<JarvoSmartHome>&, const std::optional<NSError>& e) override
    {
        // The home itself is not kept here; a test that wants it asks the request object through
        // home().
        note("detail", e);
    }
    void receivedHeaderDataCallback() override
    {
        EXPECT_TRUE(DispatchQueue::isMainThread());
        headerEnds++;
    }
    void receivedAllDataCallback() override
    {
        EXPECT_TRUE(DispatchQueue::isMainThread());
        allEnds++;
    }
};

// Two homes with a lamp each: the signed-in uid-1 owns the first, uid-2 the other. Asking for
// otherHome is thus how a test provokes a permission error or plays a switch to another home.
class HeaderCallsTest : public ApiCloudFixture {
protected:
    void SetUp() override
    {
        ApiCloudFixture::SetUp();
        signIn("uid-1");
        recorder = std::make_shared<HeaderSide>();
        biz = std::make_shared<JVSmartHouseRequestBiz>();
        // The request object does not keep its delegates alive, which ADelegateThatIsGoneIsNotTold
        // relies on. The fixture's shared pointer is what holds the recorder during a test.
        biz->setInputDelegate(recorder);
        biz->setCallbackDelegate(recorder);
        home = createHome("uid-1", -74.0, 40.7);
        otherHome = createHome("uid-2", 13.4, 52.5);
        CloudDevice lamp;
        lamp.devId = "lamp-1";
        lamp.homeId = home;
        lamp.productId = "demo.lamp";
        ASSERT_TRUE(cloud->store().putDevice(lamp));
        // A copy that differs just in id and home, so that a warning of lamp-2 left out of an
        // answer can be put down to its home and not to its product.
        CloudDevice foreign = lamp;
        foreign.devId = "lamp-2";
        foreign.homeId = otherHome;
        ASSERT_TRUE(cloud->store().putDevice(foreign));
        // The home module of an earlier test may have left its scene source.
        JVSmartHouseRequestBiz::setSceneListSource(nullptr);
    }
    void TearDown() override
    {
        JVSmartHouseRequestBiz::setSceneListSource(nullptr);
        ApiCloudFixture::TearDown();
    }

    std::int64_t createHome(const std::string& owner, double lon, double lat)
    {
        CloudHome h;
        h.ownerUid = owner;
        h.name = "Home of " + owner;
        h.lon = lon;
        h.lat = lat;
        auto id = cloud->store().createHome(h);
        EXPECT_TRUE(id);
        // A failed creation has already failed the test; the 0 given back is an id the home
        // requests refuse, so it cannot pass for a real home.
        return id.value_or(0);
    }

    // An ASSERT leaves the function it stands in. After a timeout the test is marked as failed,
    // yet the caller runs on, so what follows a wait must cope with an answer that did not come.
    void waitFor(const std::function<bool()>& done) { ASSERT_TRUE(NSRunLoop::runUntil(done, 20.0)); }

    // Counts the weather, dashboard and warning calls that reached the cloud. Scenes come from the
    // scene source and the home detail goes by other calls, so a zero here says nothing about
    // those two.
    std::size_t sent()
    {
        std::size_t n = 0;
        for (const char* api : { "jarvo.p.weather.city.aggregate", "jarvo.m.location.dashboard.list",
                 "jarvo.m.device.latest.product.warn.info" })
            n += cloud->receivedCount(api);
        return n;
    }

    std::shared_ptr<HeaderSide> recorder;
    std::shared_ptr<JVSmartHouseRequestBiz> biz;
    std::int64_t home { 0 }, otherHome { 0 };
};

struct RefusalCase {
    const char* name;
    // Here -1 stands for the fixture's own home, whose id is not known yet when the table of cases
    // is built.
    std::int64_t homeId;
    double lon, lat;
    void (JVSmartHouseRequestBiz::*task)(JVSmartAsyncFinish);
    const char* event;
    const char* domain;
};

class Refusals : public HeaderCallsTest, public ::testing::WithParamInterface<RefusalCase> { };

// A request with a bad home or position must report its error and finish before the call returns,
// so that a group waiting for it is not held up.
TEST_P(Refusals, FailAtOnceWithoutARequest)
{
    const auto& c = GetParam();
    recorder->homeId = c.homeId == -1 ? home : c.homeId;
    recorder->lon = c.lon;
    recorder->lat = c.lat;
    int finishes = 0;
    ((*biz).*c.task)([&] { finishes++; });
    // The run loop has not been turned since the call, so an error reported later would be missing
    // here.
    EXPECT_EQ(recorder->events, std::vector<std::string> { c.event }) << "reported synchronously";
    EXPECT_EQ(finishes, 1);
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].domain(), c.domain);
    EXPECT_EQ(recorder->errors[0].code(), 0);
    // Turning the loop gives a request that was queued in spite of the refusal the chance to reach
    // the cloud and be counted.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(sent(), 0u);
}

// One input is wrong per case: the home cases carry the usable position (1, 1), the weather cases
// the real home. The pair 1e-7 and -1e-7 shows that the position is compared with zero within a
// tolerance, not for exact equality.
INSTANTIATE_TEST_SUITE_P(Header, Refusals,
    ::testing::Values(
        RefusalCase { "Dashboard", 0, 1, 1, &JVSmartHouseRequestBiz::dashboardInfoTaskWithFinishCallback, "dashboard", "homeId param illegal" },
        RefusalCase { "Scenes", 0, 1, 1, &JVSmartHouseRequestBiz::sceneListTaskWithFinishCallback, "scenes", "homeId param illegal" },
        RefusalCase { "Warnings", 0, 1, 1, &JVSmartHouseRequestBiz::warningInfoTaskWithFinishCallback, "warnings", "homeId param illegal" },
        RefusalCase { "WeatherAtZero", -1, 0, 0, &JVSmartHouseRequestBiz::weatherTaskWithFinishCallback, "weather", "location param illegal" },
        RefusalCase { "WeatherNearZero", -1, 1e-7, -1e-7, &JVSmartHouseRequestBiz::weatherTaskWithFinishCallback, "weather", "location param illegal" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeaderCallsTest, HeaderGroupDeliversWeatherDashboardAndScenesThenEndsOnce)
{
    cloud->homeScreen().setDashboard(home, { { 1, "Living room", "Temperature", "°C", "21.5", "https://icons/t" },
                                               { 2, "Kitchen", "Humidity", "%", "40", "https://icons/h" } });
    // The source answers in a later turn of the main queue, so the group has to wait for the
    // scenes as it does for the cloud calls. The home and the callback are copied, because the
    // source has returned by the time the block runs.
    JVSmartHouseRequestBiz::setSceneListSource([](std::int64_t homeId, auto success, auto) {
        DispatchQueue::main()->async([homeId, success] {
            success(Value::array({ Value::dict({ { "name", "Movie" }, { "gid", homeId } }) }));
        });
    });
    recorder->homeId = home;
    recorder->lon = -74.0;
    recorder->lat = 40.7;
    biz->fetchHeaderData();
    waitFor([&] { return recorder->headerEnds > 0; });
    // The wait stops at the first end. Running on until idle lets a second one arrive before the
    // count is checked.
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->headerEnds, 1);
    EXPECT_TRUE(recorder->errors.empty());
    EXPECT_EQ(recorder->weather["city"].stringValue(), "New York");
    EXPECT_EQ(recorder->weather["condition"].stringValue(), "Sunny");
    EXPECT_FALSE(recorder->weather["iconUrl"].stringValue().empty());
    ASSERT_EQ(recorder->dashboard.arrayValue().size(), 2u);
    EXPECT_EQ(recorder->dashboard[0]["name"].stringValue(), "Temperature");
    EXPECT_EQ(recorder->dashboard[1]["value"].stringValue(), "40");
    ASSERT_TRUE(recorder->scenes);
    // The source puts the id it was given into its answer, so this shows that the recorder's home
    // was passed on.
    EXPECT_EQ((*recorder->scenes)[0]["gid"].intValue(), home);
    auto calls = cloud->receivedCalls("jarvo.m.location.dashboard.list");
    ASSERT_EQ(calls.size(), 1u);
}

// The four parts are weather, dashboard, scenes and detail; warnings are not among them and have a
// fetch of their own. This group ends through receivedAllDataCallback and leaves the header's end
// alone.
TEST_F(HeaderCallsTest, FetchingAllAddsTheHomeDetailAndEndsOnceAfterTheFour)
{
    recorder->homeId = home;
    recorder->lon = -74.0;
    recorder->lat = 40.7;
    biz->fetchAll();
    waitFor([&] { return recorder->allEnds > 0; });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->allEnds, 1);
    EXPECT_EQ(recorder->headerEnds, 0) << "not the header's end";
    auto events = recorder->events;
    // The parts run side by side and may answer in a different order from run to run, so the names
    // are sorted before they are compared.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<std::string> { "dashboard", "detail", "scenes", "weather" }));
    EXPECT_EQ(biz->homeDetailLoadsOnTheirWay(), 0);
    ASSERT_TRUE(biz->home());
}

TEST_F(HeaderCallsTest, AHeaderOfFailuresStillEndsOnceAndWithoutASceneServiceTheStripIsEmpty)
{
    recorder->homeId = otherHome;
    // Longitude ends at 180, so the weather fails on its position, while the dashboard fails
    // because the home belongs to uid-2. The scenes bring no error: with no source set they are
    // told as an empty list, which leaves two errors for three parts.
    recorder->lon = 200;
    recorder->lat = 40;
    biz->fetchHeaderData();
    waitFor([&] { return recorder->headerEnds > 0; });
    NSRunLoop::runUntilIdle();
    EXPECT_EQ(recorder->headerEnds, 1);
    EXPECT_EQ(recorder->errors.size(), 2u) << "weather out of range, dashboard of a home not the caller's";
    ASSERT_TRUE(recorder->scenes);
    EXPECT_TRUE(recorder->scenes->arrayValue().empty());
}

TEST_F(HeaderCallsTest, WarningsOfTheHomesDevicesForMembersOnly)
{
    // The id to expect is the one addWarning returns. The 3 is what comes back as warnLevel.
    auto id = cloud->homeScreen().addWarning({ 0, "lamp-1", 4, 3, 1.7e12, false });
    cloud->homeScreen().addWarning({ 0, "lamp-2", 4, 2, 1.7e12, false });
    recorder->homeId = home;
    biz->fetchWaringInfoData();
    waitFor([&] { return !recorder->events.empty(); });
    ASSERT_TRUE(recorder->warnings);
    ASSERT_EQ(recorder->warnings->size(), 1u) << "only the home's devices";
    EXPECT_EQ((*recorder->warnings)[0].lastProdWarnId, id);
    EXPECT_EQ((*recorder->warnings)[0].warnLevel, 3u);
    EXPECT_EQ((*recorder->warnings)[0].productId, "demo.lamp");
    EXPECT_EQ(cloud->receivedCalls("jarvo.m.device.latest.product.warn.info")[0].common["gid"].intValue(), home)
        << "the home goes as a query parameter";

    // Without this the next wait would end at once on the event of the first fetch and check the
    // old answer.
    recorder->events.clear();
    recorder->homeId = otherHome;
    biz->fetchWaringInfoData();
    waitFor([&] { return !recorder->events.empty(); });
    // The refusal overwrites the list of the first fetch with no value, which is not the same as
    // an empty list.
    EXPECT_FALSE(recorder->warnings);
    ASSERT_EQ(recorder->errors.size(), 1u);
    EXPECT_EQ(recorder->errors[0].stringCode(), "NO_PERMISSION");
}

TEST_F(HeaderCallsTest, AnInvitedMemberSeesTheHomesWarningsOnlyOnceTheInvitationIsAccepted)
{
    cloud->homeScreen().addWarning({ 0, "lamp-2", 4, 2, 1.7e12, false });
    CloudHomeStore homes(cloud->store());
    recorder->homeId = otherHome;
    // The same member is stored twice, first with 1 (invitation open), then with 2 (accepted). The
    // membership status is the one thing in the cloud that changes between the refused and the
    // answered fetch.
    for (int dealStatus : { 1, 2 }) {
        ASSERT_TRUE(homes.putMember(otherHome, "uid-1", CloudHomeStore::Role::Member, dealStatus));
        recorder->events.clear();
        recorder->errors.clear();
        // The rounds share a recorder. A leftover error or list from the first would blur what the
        // second was told.
        recorder->warnings.reset();
        biz->fetchWaringInfoData();
        waitFor([&] { return !recorder->events.empty(); });
        if (dealStatus == 1) {
            EXPECT_FALSE(recorder->warnings) << "an open invitation is not membership";
            ASSERT_EQ(recorder->errors.size(), 1u);
            EXPECT_EQ(recorder->errors[0].stringCode(), "NO_PERMISSION");
        } else {
            ASSERT_TRUE(recorder->warnings);
            EXPECT_EQ(recorder->warnings->size(), 1u);
        }
    }
}

// Both the device and the warning are checked. A device in a home of someone else gives
// NO_PERMISSION; an own device named with another device's warning gives NOT_EXISTS, so an id
// alone does not reach a foreign warning.
TEST_F(HeaderCallsTest, ASeenWarningIsMarkedReadForTheHomesMembersOnly)
{
    auto mine = cloud->homeScreen().addWarning({ 0, "lamp-1", 4, 3, 1.7e12, false });
    auto foreign = cloud->homeScreen().addWarning({ 0, "lamp-2", 4, 3, 1.7e12, false });
    auto homeBiz = std::make_shared<JVSmartHouseHomeBiz>();
    struct Case {
        std::string devId;
        std::int64_t id;
        const char* error;
    } cases[] = { { "lamp-2", foreign, "NO_PERMISSION" }, { "lamp-1", foreign, "NOT_EXISTS" }, { "lamp-1", mine, nullptr } };
    for (const auto& c : cases) {
        int successes = 0;
        std::optional<NSError> failure;
        homeBiz->readWaringMessageWithDevId(c.devId, c.id, [&] { successes++; }, [&](const NSError& e) { failure = e; });
        // The callbacks write to variables of this round, so the round must not end before one of
        // them has been called.
        waitFor([&] { return successes > 0 || failure; });
        if (c.error) {
            ASSERT_TRUE(failure) << c.devId;
            EXPECT_EQ(failure->stringCode(), c.error);
        } else {
            EXPECT_EQ(successes, 1);
            EXPECT_FALSE(failure);
        }
    }
    // The cases run one after the other and the good one comes last, so the last call received is
    // the one that succeeded.
    auto sent = cloud->receivedCalls("jarvo.m.device.latest.product.warn.read").back().params;
    EXPECT_EQ(sent["uid"].stringValue(), "uid-1");
    EXPECT_EQ(sent["latestProdWarnId"].intValue(), mine);
    // Looks at the cloud's own records: the two refused calls named the foreign warning, and it
    // must still be unread.
    for (const auto& w : cloud->homeScreen().warnings())
        EXPECT_EQ(w.read, w.id == mine) << w.id;

    recorder->homeId = home;
    biz->fetchWaringInfoData();
    waitFor([&] { return !recorder->events.empty(); });
    ASSERT_TRUE(recorder->warnings);
    EXPECT_TRUE(recorder->warnings->empty()) << "a read warning is no longer pending";
}

// The scene module's service, keeping the list the header hands it.
class ResetScenes : public NSObject, public JVSmartSceneProtocol {
    JV_CLASS(ResetScenes, NSObject)
public:
    // One entry per call, holding the names in the order given. It is static because the service
    // is registered by class name and the test holds no instance; a test clears it before use.
    static inline std::vector<std::vector<std::string>> resets;
    void executeScene(const std::shared_ptr<JarvoSmartSceneModel>&, Done done, Failure) override { done(); }
    void resetScenes(const SceneList& scenes) override
    {
        std::vector<std::string> names;
        for (const auto& scene : scenes)
            names.push_back(scene->name);
        resets.push_back(names);
    }
    bool editScene(const std::shared_ptr<JarvoSmartSceneModel>&) override { return false; }
    std::shared_ptr<JarvoSmartSceneModel> sceneWithId(const std::string&) override { return nullptr; }
    void homeScenes(std::function<void(const SceneList&)>, Failure failure) override
    {
        failure(NSError("ResetScenes", 1, "unused"));
    }
    void setAutomationEnabled(const std::string&, bool, Done, Failure failure) override
    {
        failure(NSError("ResetScenes", 1, "unused"));
    }
};

JV_REGISTER_CLASS(ResetScenes);

// The header loader over the same cloud: which weather part, which readings,
// which scenes.
class HeaderLoaderTest : public HeaderCallsTest {
protected:
    // The loader gets functions, not a copy of the facts, so a test switches homes by changing its
    // variable afterwards. That variable has to outlive the loader's use of it. An empty optional
    // is how a test says that there is no home.
    std::shared_ptr<JVHomeHeaderRequest> loader(std::optional<JVHomeHeaderFacts>* facts)
    {
        auto l = JVHomeHeaderRequest::create([facts] { return *facts; }, [facts] { return !facts->has_value(); });
        l->dashboardEnabled = true;
        return l;
    }
    // Loads once and returns how many times success was told, which should be 1. Parts that fail
    // on their own do not fail the load, so the failure callback fails the test. Success carries
    // nil; the result has to be read from headerEntity.
    int load(JVHomeHeaderRequest& l)
    {
        int successes = 0;
        l.fetchDataByType(0, [&](const Value& v) { EXPECT_TRUE(v.isNil()); successes++; }, [](const NSError&) { FAIL(); });
        EXPECT_TRUE(NSRunLoop::runUntil([&] { return successes > 0; }, 20.0));
        NSRunLoop::runUntilIdle();
        return successes;
    }
};

// At (0, 0) the loader takes the home as having no position: it sends no weather call and shows a
// welcome with an icon chosen by the hour.
TEST_F(HeaderLoaderTest, AHomeAtZeroZeroAsksNoWeatherAndShowsTheWelcome)
{
    cloud->homeScreen().setDashboard(home, { { 1, "Hall", "Temperature", "°C", "20", "" } });
    std::optional<JVHomeHeaderFacts> facts = JVHomeHeaderFacts { home, "Cottage", "", 0, 0, 1 };
    auto l = loader(&facts);
    // The sun icon runs from 8 up to, but not including, 20. The hours lie on and next to both
    // edges: 8 and 19.99 give the sun, 20 and 7.5 the other icon.
    struct { double hour; const char* icon; } hours[] = { { 8, "jv_house_sun" }, { 19.99, "jv_house_sun" }, { 20, "jv_house_yue" }, { 7.5, "jv_house_yue" } };
    // The hours are counted from midnight UTC, so the default zone is pinned to it; otherwise the
    // edges would move with the machine's own zone.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::UTC());
    for (const auto& h : hours) {
        double midnight = std::floor(clock->wallNow() / 86400) * 86400;
        // The extra day keeps the clock moving forward though the hours in the table go back.
        // After 20:00 on one day, 7.5 becomes 07:30 of the next day and not of the same one.
        clock->setWallTime(midnight + h.hour * 3600 + 86400);
        EXPECT_EQ(load(*l), 1);
        auto weather = l->headerEntity().weather;
        ASSERT_TRUE(weather);
        EXPECT_FALSE(weather->hasGeo);
        EXPECT_NE(weather->weatherIcon.find(h.icon), std::string::npos) << h.hour << " " << weather->weatherIcon;
        EXPECT_EQ(weather->weatherTitle, "dashboard_welcome_home");
        EXPECT_EQ(weather->weatherSubTitle, "dashboard_not_have_location");
        EXPECT_TRUE(weather->showWeather);
    }
    NSTimeZone::setDefaultTimeZone(std::nullopt);
    // Counted over all four loads.
    EXPECT_EQ(cloud->receivedCount("jarvo.p.weather.city.aggregate"), 0u);
}

TEST_F(HeaderLoaderTest, ReadingsAreKeptPerHomeAndScenesArePinnedOnly)
{
    cloud->homeScreen().setDashboard(home, { { 1, "Hall", "Temperature", "°C", "20", "" } });
    // A scene goes on the strip when it is both stickyOnTop and manual. Of the five here "Auto"
    // fails the second test and "Hidden" the first, which leaves three in their given order. This
    // source answers before it returns, unlike the queued one in the header group test.
    JVSmartHouseRequestBiz::setSceneListSource([](std::int64_t, auto success, auto) {
        success(Value::array({ Value::dict({ { "name", "Movie" }, { "stickyOnTop", true }, { "isManualScene", true }, { "displayColor", "FF8800" } }),
            Value::dict({ { "name", "Auto" }, { "stickyOnTop", true }, { "isManualScene", false } }),
            Value::dict({ { "name", "Hidden" }, { "stickyOnTop", false }, { "isManualScene", true } }),
            Value::dict({ { "name", "Odd colour" }, { "stickyOnTop", true }, { "isManualScene", true }, { "displayColor", "zz" } }),
            // Saved with the style list's "#", as scenes made in the app were.
            Value::dict({ { "name", "Made here" }, { "stickyOnTop", true }, { "isManualScene", true }, { "displayColor", "#3D7BE0" } }) }));
    });
    std::optional<JVHomeHeaderFacts> facts = JVHomeHeaderFacts { home, "Flat", "New York", -74.0, 40.7, 2 };
    auto l = loader(&facts);
    load(*l);
    auto weather = l->headerEntity().weather;
    ASSERT_TRUE(weather);
    EXPECT_TRUE(weather->hasGeo);
    EXPECT_EQ(weather->weatherTitle, "Sunny");
    ASSERT_EQ(weather->dashItems.size(), 1u);
    EXPECT_TRUE(weather->showWeather);
    auto scenes = l->headerEntity().scenes;
    ASSERT_TRUE(scenes);
    ASSERT_EQ(scenes->scenesList.size(), 3u);
    EXPECT_EQ(scenes->scenesList[0].name, "Movie");
    ASSERT_TRUE(scenes->scenesList[0].backColor);
    EXPECT_EQ(jv_RGBHexString(*scenes->scenesList[0].backColor), "#ff8800");
    EXPECT_EQ(scenes->scenesList[1].name, "Odd colour");
    // A colour that cannot be read costs the scene its background, not its place on the strip.
    EXPECT_FALSE(scenes->scenesList[1].backColor);
    EXPECT_EQ(scenes->scenesList[2].name, "Made here");
    ASSERT_TRUE(scenes->scenesList[2].backColor) << "a white card its white name cannot be read on";
    EXPECT_EQ(jv_RGBHexString(*scenes->scenesList[2].backColor), "#3d7be0");

    // An empty answer means different things by what came before. For a home whose readings are on
    // show it changes nothing; once a switch has dropped them, the same empty answer leaves none.
    cloud->homeScreen().setDashboard(home, {});
    load(*l);
    EXPECT_EQ(l->headerEntity().weather->dashItems.size(), 1u) << "an empty answer for the same home keeps the readings";

    // Switched: until the other home's calls answer, nothing of this one shows.
    facts->homeId = otherHome;
    // Called without a fetch: the entity is rebuilt from what the loader holds, so this shows that
    // old readings and scenes are dropped by the change of home and not by a new answer.
    l->updateHeader();
    EXPECT_TRUE(l->headerEntity().weather->dashItems.empty()) << "the readings went with their home";
    EXPECT_FALSE(l->headerEntity().weather->showWeather);
    EXPECT_TRUE(l->headerEntity().scenes->scenesList.empty()) << "the pinned scenes too";
    facts->homeId = home;
    load(*l);
    ASSERT_EQ(l->headerEntity().weather->dashItems.size(), 0u) << "back home, its empty answer shows none";
    // Brings a reading back, so that the failed load that follows has something to clear.
    cloud->homeScreen().setDashboard(home, { { 1, "Hall", "Temperature", "°C", "20", "" } });
    load(*l);
    ASSERT_EQ(l->headerEntity().weather->dashItems.size(), 1u);

    // The position still belongs to the first home, so the weather call has valid input; it is the
    // dashboard that is refused, as the other home is not the user's.
    facts->homeId = otherHome;
    load(*l);
    EXPECT_TRUE(l->headerEntity().weather->dashItems.empty()) << "another home's failed answer clears them";
    EXPECT_FALSE(l->headerEntity().weather->showWeather) << "a position without readings hides the weather";
}

// The scene module is handed the whole list the header fetched, pinned or
// not, so the scenes tab shows it without a fetch of its own.
TEST_F(HeaderLoaderTest, TheWholeSceneListIsHandedToTheSceneModule)
{
    JVModuleManager::sharedInstance()->registService(ResetScenes::kClassName, JVSmartSceneProtocol::kProtocolName);
    // The list is static and may hold calls from an earlier load in this process, while the test
    // expects exactly one entry.
    ResetScenes::resets.clear();
    JVSmartHouseRequestBiz::setSceneListSource([](std::int64_t, auto success, auto) {
        success(Value::array({ Value::dict({ { "id", "s1" }, { "name", "Movie" }, { "stickyOnTop", true }, { "isManualScene", true } }),
            Value::dict({ { "id", "s2" }, { "name", "Hidden" }, { "stickyOnTop", false }, { "isManualScene", true } }) }));
    });
    std::optional<JVHomeHeaderFacts> facts = JVHomeHeaderFacts { home, "Flat", "New York", -74.0, 40.7, 2 };
    auto l = loader(&facts);
    load(*l);
    // Taken out before the checks, since a failed ASSERT returns at once and would leave the
    // service registered for the tests after it.
    JVModule::moduleService()->unregistServiceOfProtocol(JVSmartSceneProtocol::kProtocolName);
    ASSERT_EQ(ResetScenes::resets.size(), 1u);
    EXPECT_EQ(ResetScenes::resets[0], (std::vector<std::string> { "Movie", "Hidden" }));
    ASSERT_TRUE(l->headerEntity().scenes);
    EXPECT_EQ(l->headerEntity().scenes->scenesList.size(), 1u) << "the strip still pins only one";
}

// A voice engine that says whether it can listen, and hears the keys asked with.
class AnsweringVoice : public NSObject, public JVVoiceProtocol {
    JV_CLASS(AnsweringVoice, NSObject)
public:
    // Static for the same reason as in the scene service: the test sets the answer and reads the
    // keys without holding the registered instance.
    static inline bool answer = false;
    static inline std::vector<std::pair<std::string, std::string>> asked;
    void initial(const std::string&, const std::string&, bool) override { }
    bool enabled(const std::string& ifly, const std::string& google) override
    {
        asked.emplace_back(ifly, google);
        return answer;
    }
    void startListening() override { }
    void finishSpeaking() override { }
    void stopListening() override { }
    std::shared_ptr<JVVoiceServiceDelegate> voiceServiceDelegate() const override { return nullptr; }
    void setVoiceServiceDelegate(const std::shared_ptr<JVVoiceServiceDelegate>&) override { }
};

JV_REGISTER_CLASS(AnsweringVoice);

TEST_F(HeaderLoaderTest, TheMicrophoneIsOfferedOnlyWhileAVoiceEngineSaysItCanListen)
{
    std::optional<JVHomeHeaderFacts> facts = JVHomeHeaderFacts { home, "Flat", "New York", -74.0, 40.7, 2 };
    auto l = loader(&facts);
    AnsweringVoice::asked.clear();
    // Runs before a voice engine is registered, to show that the microphone stays off when there
    // is nobody to ask.
    l->updateHeader();
    EXPECT_FALSE(l->headerEntity().enableVoiceControl) << "no voice module";

    JVModuleManager::sharedInstance()->registService(AnsweringVoice::kClassName, JVVoiceProtocol::kProtocolName);
    auto config = JVCustomConfig::sharedInstance();
    // Read from the custom config rather than written out, so the check follows whatever keys the
    // config holds.
    const std::pair<std::string, std::string> keys { config ? config->iflyAppKey().value_or("") : "",
        config ? config->ggAppKey().value_or("") : "" };
    // The true round comes first, so the false round also shows that a microphone once offered is
    // withdrawn at the next update.
    for (bool answer : { true, false }) {
        AnsweringVoice::answer = answer;
        AnsweringVoice::asked.clear();
        l->updateHeader();
        EXPECT_EQ(l->headerEntity().enableVoiceControl, answer);
        // One update asks the engine once; the list was cleared just before it.
        ASSERT_EQ(AnsweringVoice::asked.size(), 1u);
        EXPECT_EQ(AnsweringVoice::asked[0], keys) << "asked with the brand's speech keys";
    }
    JVModule::moduleService()->unregistServiceOfProtocol(JVVoiceProtocol::kProtocolName);
}

TEST_F(HeaderLoaderTest, NoHomeHidesTheWeatherAndTheNetworkTipFollowsReachability)
{
    // With no facts at all weather, dashboard and scenes are refused on the spot. The load must
    // still report success, and do so once rather than once per part.
    std::optional<JVHomeHeaderFacts> facts;
    auto l = loader(&facts);
    EXPECT_FALSE(l->headerEntity().networkTips);
    EXPECT_EQ(load(*l), 1) << "three refusals still end the load once";
    EXPECT_FALSE(l->headerEntity().weather->showWeather);
    EXPECT_EQ(sent(), 0u);
    // The tip does not exist until it is first asked for. Passing false shows it; becoming active
    // with true hides it, and so does entering the background after it was shown again.
    l->showErrorTips(false);
    EXPECT_TRUE(l->headerEntity().networkTips->isShowError);
    EXPECT_EQ(l->headerEntity().networkTips->errorTips, "jv_no_net_info");
    l->didBecomeActive(true);
    EXPECT_FALSE(l->headerEntity().networkTips->isShowError);
    l->showErrorTips(false);
    l->didEnterBackground();
    EXPECT_FALSE(l->headerEntity().networkTips->isShowError);
}

// The user switched homes while a call of the last one was out: its answer
// is not told, and the task still ends once.
TEST_F(HeaderCallsTest, AnAnswerForTheHomeSwitchedAwayFromIsNotTold)
{
    JVSmartHouseRequestBiz::setSceneListSource([](std::int64_t homeId, auto success, auto) {
        // Queued so that the scenes too are still on their way when the test switches homes; an
        // immediate answer would be told before the switch.
        DispatchQueue::main()->async([homeId, success] { success(Value::array({ Value::dict({ { "gid", homeId } }) })); });
    });
    struct Task {
        const char* event;
        void (JVSmartHouseRequestBiz::*start)(JVSmartAsyncFinish);
    };
    const Task tasks[] = {
        { "weather", &JVSmartHouseRequestBiz::weatherTaskWithFinishCallback },
        { "dashboard", &JVSmartHouseRequestBiz::dashboardInfoTaskWithFinishCallback },
        { "scenes", &JVSmartHouseRequestBiz::sceneListTaskWithFinishCallback },
        { "warnings", &JVSmartHouseRequestBiz::warningInfoTaskWithFinishCallback },
        { "detail", &JVSmartHouseRequestBiz::homeDetailTaskWithFinishCallback },
    };
    for (const auto& task : tasks) {
        // The round without a switch is the control: it shows that the task does tell its event,
        // so the missing event in the second round is due to the switch.
        for (bool switched : { false, true }) {
            SCOPED_TRACE(std::string(task.event) + (switched ? " after a switch" : " of the same home"));
            recorder->events.clear();
            recorder->errors.clear();
            recorder->homeId = home;
            recorder->lon = -74.0;
            recorder->lat = 40.7;
            int finishes = 0;
            ((*biz).*task.start)([&] { finishes++; });
            // The switch comes after the task has started and before the run loop turns, so the
            // request went out for the old home while the recorder already names the new one when
            // the answer arrives.
            if (switched) {
                recorder->homeId = otherHome;
                recorder->lon = 13.4;
                recorder->lat = 52.5;
            }
            // Waits for the finish and not for an event, since after a switch no event is
            // expected.
            waitFor([&] { return finishes > 0; });
            NSRunLoop::runUntilIdle();
            EXPECT_EQ(finishes, 1);
            EXPECT_EQ(recorder->events, switched ? std::vector<std::string> {} : std::vector<std::string> { task.event });
            // An answer that is dropped is not reported as a failure either.
            EXPECT_TRUE(recorder->errors.empty());
        }
    }
}

// A detail answer reaches the cache off the main queue after its call has
// ended: a load counts as on its way until its end is told, so whoever waits
// for nothing on its way finds the answer told, whatever the answer was.
TEST_F(HeaderCallsTest, ADetailLoadIsOnItsWayUntilItsAnswerIsTold)
{
    struct Case {
        const char* name;
        std::optional<CloudFault> refusal;
        bool switched;
        // Two loads are started per case, hence two events. A refused load still tells "detail",
        // with its error beside it; after a switch nothing is told, yet the count of loads must
        // come down all the same.
        std::vector<std::string> told;
    } cases[] = {
        { "answered", std::nullopt, false, { "detail", "detail" } },
        { "refused", CloudFault::serverError("jarvo.m.location.get", "SERVER_BUSY").repeat(2), false, { "detail", "detail" } },
        { "switched away from", std::nullopt, true, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->events.clear();
        recorder->errors.clear();
        recorder->homeId = home;
        // Faults left from the case before would otherwise answer this one's calls.
        cloud->clearFaults();
        if (c.refusal)
            cloud->injectFault(*c.refusal);
        // The detail is one batch of calls.
        cloud->injectFault(CloudFault::make("jarvo.m.api.batch.invoke", CloudFault::Kind::Hold).repeat(2));
        int finishes = 0;
        biz->homeDetailTaskWithFinishCallback([&] { finishes++; });
        // Started while the first is still out. The two are not merged: each counts as on its way
        // and each calls its own finish.
        biz->homeDetailTaskWithFinishCallback([&] { finishes++; });
        EXPECT_EQ(biz->homeDetailLoadsOnTheirWay(), 2);
        // Both batches have to be at the cloud before the home is switched, so that the switch
        // falls between the request and its answer.
        waitFor([&] { return cloud->heldCount() == 2; });
        EXPECT_EQ(biz->homeDetailLoadsOnTheirWay(), 2) << "held by the cloud";
        if (c.switched)
            recorder->homeId = otherHome;
        cloud->releaseHeld();
        // No further turn of the main queue after the wait: what it sees is
        // what a test waiting on the same signs would see.
        ASSERT_TRUE(NSRunLoop::runUntil(
            [&] { return JarvoApi::callsInFlight() == 0 && biz->homeDetailLoadsOnTheirWay() == 0; }, 20.0));
        // Checked in the state the wait ended in. If the count dropped before the answer was told,
        // an event or a finish could be missing here.
        EXPECT_EQ(finishes, 2);
        EXPECT_EQ(recorder->events, c.told);
        EXPECT_EQ(recorder->errors.size(), c.refusal ? 2u : 0u);
    }
    cloud->clearFaults();
}

// The recorder goes while the weather call is out. Its weak pointer must have expired, so the
// pending call did not hold on to it, and the task must still finish once, or a group waiting for
// it would not end.
TEST_F(HeaderCallsTest, ADelegateThatIsGoneIsNotTold)
{
    recorder->homeId = home;
    recorder->lon = 139.7;
    recorder->lat = 35.7;
    std::weak_ptr<HeaderSide> weak = recorder;
    int finishes = 0;
    biz->weatherTaskWithFinishCallback([&] { finishes++; });
    recorder.reset();
    waitFor([&] { return finishes == 1; });
    EXPECT_TRUE(weak.expired());
}

// The home service's refresh of the home list, as other modules ask it.
TEST_F(HeaderCallsTest, TheHomeServiceTellsTheNumberOfTheUsersHomesOrTheCloudsError)
{
    // The optionals show which of the two callbacks came, and calls shows that it was one call in
    // total.
    struct Told {
        std::optional<long> count;
        std::optional<NSError> error;
        int calls { 0 };
    };
    auto refresh = [&] {
        Told told;
        // The service is a temporary that the caller does not keep, so the answer has to come
        // without anyone outside holding the object. The callbacks refer to the local told, which
        // is why the wait comes before the return.
        std::make_shared<JVSmartHouseIndexProtocolImpl>()->refreshHousesWithSuccess_failure(
            [&](long count) {
                told.count = count;
                ++told.calls;
            },
            [&](const NSError& error) {
                told.error = error;
                ++told.calls;
            });
        waitFor([&] { return told.calls > 0; });
        NSRunLoop::runUntilIdle();
        return told;
    };
    // The second home of uid-1 beside the fixture's. The home of uid-2 must not be counted, so the
    // answer is 2 and not 3.
    createHome("uid-1", 0, 0);
    auto owner = refresh();
    EXPECT_EQ(owner.calls, 1);
    EXPECT_EQ(owner.count, 2L);

    signIn("uid-3");
    auto newcomer = refresh();
    EXPECT_EQ(newcomer.calls, 1);
    // No homes is a success with the count 0. The error callback is left for a list that could not
    // be fetched, as in the next step.
    EXPECT_EQ(newcomer.count, 0L) << "an account without homes";

    cloud->injectFault(CloudFault::serverError("jarvo.m.location.list", "SERVER_BUSY"));
    auto failed = refresh();
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.count);
    EXPECT_TRUE(failed.error);
}

} // namespace
