// The local cloud's condition kinds beyond data points: timers in two zones
// (summer time and its gap, once on a date), daytime and night from
// sunrise and sunset checked against a second almanac, weather changes,
// held points at 59 and 60 s, lock members, geofences with their fence
// ids and the reporter's homes, the catalogue and the face list by right,
// and the cloud's own tick on the manual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NSTimeZone.h"
#include "tests/tools/cloud/CloudSceneTestSupport.h"
#include "tests/tools/cloud/CloudTestFixture.h"
#include "tests/tools/devicesim/Eventually.h"
#include "tools/cloud/CloudDemo.h"
#include "tools/cloud/CloudHomeStore.h"
#include "tools/cloud/CloudSceneTriggers.h"
#include "tools/cloud/CloudTimerSchedule.h"
#include "tools/cloud/conditions/CloudConditionCalls.h"
#include "tools/cloud/conditions/CloudSceneConditions.h"
#include "tools/cloud/conditions/CloudSunTimes.h"
#include "tools/cloud/conditions/CloudWeatherTable.h"

namespace st = scenetest;

namespace {

// 2027-03-27 00:00 UTC, a Saturday; Europe's clocks go forward the next
// night at 01:00 UTC.
constexpr double kSat = 1'806'105'600.0;

// Builds a rule with one timer condition, in the form CloudSceneConditions::put reads. The seven
// digits of loops start with Sunday: "1000000" runs on Sundays, "0000001" on Saturdays, and all
// zeros runs once on the date. The time is wall clock time in the named zone, so the UTC moment
// moves with summer time.
Value timerRule(const std::string& id, const std::string& zone, const std::string& loops, const std::string& date,
    const std::string& time)
{
    return Value::dict({ { "id", id }, { "enabled", true }, { "matchType", 1 },
        { "conditions", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" },
                            { "expr", Value::array({ Value::dict({ { "timezoneId", zone }, { "loops", loops },
                                                       { "date", date }, { "time", time } }) }) } }) }) } });
}

// Readers for device points and weather that put, due and onReport take as arguments. A timer
// needs neither, so these answer with an empty dictionary and a null value.
Value noPoints(const std::string&) { return Value::dict(); }
Value noWeather(std::int64_t, const std::string&) { return Value(); }

// Every firing of the rules between two moments, looked at each minute.
std::vector<std::pair<std::string, double>> firings(CloudSceneConditions& c, double from, double to)
{
    std::vector<std::pair<std::string, double>> out;
    // The windows join without overlap, and a firing is recorded at its window's end. A timer due
    // at 06:30 must therefore be reported by the window from 06:29 to 06:30, not by the next one:
    // due leaves out its start and includes its end. If both ends counted, each firing would be
    // seen twice.
    for (double t = from; t < to; t += 60)
        for (const auto& id : c.due(t, t + 60, noPoints, noWeather))
            out.emplace_back(id, t + 60);
    return out;
}

// NOAA's sunrise equation (the general solar position with refraction
// and the sun's radius, 90.833°): a second almanac for the sun edges.
std::optional<double> noaaEdge(double lat, double lon, double dayMoment, bool rise)
{
    const double pi = std::numbers::pi;
    // Days since 2000-01-01 12:00 (the noon of the moment's UTC date).
    const double n = std::floor(dayMoment / 86400.0) + 2440588.0 - 2451545.0;
    // East longitude is positive, and the sun passes eastern places earlier. Shanghai at 121.47°
    // gets its noon about 0.337 of a day before Greenwich does.
    const double jStar = n - lon / 360.0;
    const double m = std::fmod(357.5291 + 0.98560028 * jStar, 360.0);
    const double mr = m * pi / 180;
    // Angles are kept in degrees and turned into radians just for the trigonometric calls. c is
    // the correction in degrees that turns the mean anomaly m into the sun's true position on its
    // ellipse.
    const double c = 1.9148 * std::sin(mr) + 0.02 * std::sin(2 * mr) + 0.0003 * std::sin(3 * mr);
    const double lambda = std::fmod(m + c + 180 + 102.9372, 360.0) * pi / 180;
    // The sun's highest point as a Julian date. The two sine terms move it by some minutes over
    // the year, which matters for a comparison that allows only 180 s.
    const double transit = 2451545.0 + jStar + 0.0053 * std::sin(mr) - 0.0069 * std::sin(2 * lambda);
    const double decl = std::asin(std::sin(lambda) * std::sin(23.4397 * pi / 180));
    const double phi = lat * pi / 180;
    // Cosine of the hour angle at which the sun's centre stands 0.833° below the horizon. On the
    // equator with declination 0 this is about -0.0145, so w becomes 90.83° and sunrise falls
    // 0.2523 of a day, about 6 h 3 min, before the transit.
    const double cosW = (std::sin(-0.833 * pi / 180) - std::sin(phi) * std::sin(decl)) / (std::cos(phi) * std::cos(decl));
    // Outside -1 to 1 the sun does not cross that height on this day: above 1 it stays down, below
    // -1 it stays up. acos would give NaN here, so the caller gets an empty optional.
    if (cosW < -1 || cosW > 1)
        return std::nullopt;
    const double w = std::acos(cosW) * 180 / pi;
    const double jd = transit + (rise ? -w : w) / 360.0;
    // Julian date 2440587.5 is 1970-01-01 00:00 UTC, so the difference in days times 86400 is Unix
    // time in seconds.
    return (jd - 2440587.5) * 86400.0;
}

} // namespace

// Each row puts one rule into fresh conditions and walks its period minute by minute, so no row
// can fire another's timer. The list must match exactly, which catches an extra firing as well as
// a missing one.
TEST(CloudSceneConditionsTimers, TimersInTwoZonesFollowSummerTimeAndTheirDate)
{
    // from and to bound the walk in Unix seconds; expected holds the moments of firing in
    // ascending order, as firings returns them.
    struct Row {
        const char* name;
        Value rule;
        double from, to;
        std::vector<double> expected;
    };
    const double hour = 3600;
    // A repeating timer is not bound to its date: the Saturday row carries 27 March and still
    // fires on 3 April, which is why its walk lasts eight days. In the gap row, 02:30 taken with
    // the winter offset of one hour is 01:30 UTC, and that is 03:30 once the clocks have changed.
    const std::vector<Row> rows = {
        // Berlin 07:30: 06:30 UTC in winter, 05:30 UTC once summer time began on Sunday.
        { "Berlin every day across the change", timerRule("berlin", "Europe/Berlin", "1111111", "20270327", "07:30"),
            kSat, kSat + 2 * 86400, { kSat + 6.5 * hour, kSat + 86400 + 5.5 * hour } },
        // 02:30 does not exist on Sunday in Berlin: it runs once, the skipped
        // hour later (03:30 summer time), as the devices' timers do.
        { "in the gap of the change", timerRule("gap", "Europe/Berlin", "1000000", "20270328", "02:30"),
            kSat, kSat + 2 * 86400, { kSat + 86400 + 1.5 * hour } },
        // New York (summer time since 14 March): once on its date, 20:00 local is 00:00 UTC next day.
        { "New York once on its date", timerRule("ny", "America/New_York", "0000000", "20270327", "20:00"),
            kSat - 86400, kSat + 3 * 86400, { kSat + 86400 } },
        { "Saturdays only", timerRule("sat", "America/New_York", "0000001", "20270327", "08:00"),
            kSat, kSat + 8 * 86400, { kSat + 12 * hour, kSat + 7 * 86400 + 12 * hour } },
        { "a once timer whose date passed", timerRule("past", "Europe/Berlin", "0000000", "20270301", "07:30"),
            kSat, kSat + 86400, {} },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CloudSceneConditions c;
        // The rule is put at the very moment the walk begins, so no firing can fall between saving
        // and the first window.
        c.put(row.rule, row.from, noPoints, noWeather);
        // Hours after Saturday 00:00 UTC, to read a failure.
        std::vector<double> seen, expected;
        for (const auto& [id, at] : firings(c, row.from, row.to))
            seen.push_back((at - kSat) / 3600);
        for (double at : row.expected)
            expected.push_back((at - kSat) / 3600);
        // Comparing doubles for equality works here because both lists hold whole seconds that
        // went through the same subtraction and division.
        EXPECT_EQ(seen, expected);
    }
}

// Four rules share the same 10:00 timer, and three of them are kept from firing in different ways:
// disabled, outside their period, removed. The fourth shows that the moment itself was reached, so
// the silence of the others means something.
TEST(CloudSceneConditionsTimers, DisabledOrOutOfPeriodTimersAndRemovedRulesDoNotFire)
{
    CloudSceneConditions c;
    Value off = timerRule("off", "UTC", "1111111", "", "10:00");
    off.set("enabled", false);
    c.put(off, kSat, noPoints, noWeather);
    Value night = timerRule("night", "UTC", "1111111", "", "10:00");
    // The period runs over midnight, from 22:00 to 06:00. 10:00 lies outside it, but a plain check
    // for start <= time <= end would not handle such a period, since its start is later than its
    // end.
    night.set("preConditions", Value::array({ Value::dict({ { "condType", "timeCheck" },
                                   { "expr", Value::dict({ { "start", "22:00" }, { "end", "06:00" }, { "loops", "1111111" } }) } }) }));
    c.put(night, kSat, noPoints, noWeather);
    c.put(timerRule("gone", "UTC", "1111111", "", "10:00"), kSat, noPoints, noWeather);
    c.remove("gone");
    c.put(timerRule("on", "UTC", "1111111", "", "10:00"), kSat, noPoints, noWeather);
    auto seen = firings(c, kSat, kSat + 86400);
    // Fatal on a mismatch, because the next line reads the first element and an empty list has
    // none.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, "on");
}

// Compares the cloud's sunrise and sunset with noaaEdge for four places on three dates: 27 March,
// 25 June and 23 September 2027. This covers both hemispheres, both signs of longitude, and days
// near the equinoxes and the June solstice.
TEST(CloudSunTimes, SunEdgesAgreeWithASecondAlmanac)
{
    struct Place {
        const char* name;
        double lat, lon;
        const char* zone;
    };
    const std::vector<Place> places = {
        { "Shanghai", 31.2304, 121.4737, "Asia/Shanghai" },
        { "Berlin", 52.52, 13.405, "Europe/Berlin" },
        { "New York", 40.7128, -74.006, "America/New_York" },
        { "Sydney", -33.8688, 151.2093, "Australia/Sydney" },
    };
    for (const auto& p : places)
        for (double moment : { kSat, kSat + 90 * 86400.0, kSat + 180 * 86400.0 }) {
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(moment));
            auto zone = *NSTimeZone::timeZoneWithName(p.zone);
            // The local day can differ from the UTC day. kSat is midnight UTC on the 27th, but in
            // New York it is 20:00 on the 26th, so the edges wanted there are those of the 26th.
            auto day = CloudTimerSchedule::localDayOf(moment, zone);
            auto sun = CloudSunTimes::onLocalDay(p.lat, p.lon, day, zone);
            // Both edges are optional and are dereferenced below, so a day without one has to end
            // the test here.
            ASSERT_TRUE(sun.rise && sun.set);
            // The almanac's day is the UTC day around local noon.
            double noon = CloudTimerSchedule::momentOf(day, 12 * 60, zone);
            // noaaEdge cuts its moment down to a UTC day, so it is given noon and not the edge
            // itself. Sydney's sunrise on 27 March falls on 26 March in UTC; passing that moment
            // would compute the day before.
            auto rise = noaaEdge(p.lat, p.lon, noon, true);
            auto set = noaaEdge(p.lat, p.lon, noon, false);
            ASSERT_TRUE(rise && set);
            // The second almanac's simpler model is good to two or three minutes.
            EXPECT_NEAR(*sun.rise, *rise, 180.0);
            EXPECT_NEAR(*sun.set, *set, 180.0);
            // These probes start from the cloud's own edges, not the almanac's, so they check to
            // the minute that isDaytime agrees with onLocalDay. The 180 s tolerance above plays no
            // part.
            EXPECT_TRUE(CloudSunTimes::isDaytime(p.lat, p.lon, zone, *sun.rise + 60));
            EXPECT_FALSE(CloudSunTimes::isDaytime(p.lat, p.lon, zone, *sun.rise - 60));
            EXPECT_FALSE(CloudSunTimes::isDaytime(p.lat, p.lon, zone, *sun.set + 60));
        }
}

// First the days without sunrise or sunset, then the daytime and night periods built on the same
// sun times, including what happens after midnight, for an unknown city and on polar days.
TEST(CloudSunTimes, PolarDayAndNightAndThePeriods)
{
    auto oslo = *NSTimeZone::timeZoneWithName("Europe/Oslo");
    // Tromsø: the sun stays down in mid-December and up in mid-June.
    const double december = 1'797'508'800.0; // 2026-12-17 12:00 UTC
    const double june = 1'781'697'600.0;     // 2026-06-17 12:00 UTC
    auto winter = CloudSunTimes::onLocalDay(69.6492, 18.9553, CloudTimerSchedule::localDayOf(december, oslo), oslo);
    EXPECT_FALSE(winter.rise || winter.set);
    // Both polar cases leave rise and set empty, so alwaysUp is what tells them apart. Code that
    // looks only at the missing edges cannot know whether it is day or night.
    EXPECT_FALSE(winter.alwaysUp);
    auto summer = CloudSunTimes::onLocalDay(69.6492, 18.9553, CloudTimerSchedule::localDayOf(june, oslo), oslo);
    EXPECT_FALSE(summer.rise || summer.set);
    EXPECT_TRUE(summer.alwaysUp);

    // Builds the preConditions of a rule with a sun period. start and end cover the whole day in
    // each row, so the answer has to come from timeInterval: "daytime at midnight" expects false
    // although 00:00 lies between 00:00 and 23:59.
    auto period = [](const char* interval, std::int64_t cityId, const char* zone, const char* loops = "1111111") {
        return Value::array({ Value::dict({ { "condType", "timeCheck" },
            { "expr", Value::dict({ { "timeInterval", interval }, { "start", "00:00" }, { "end", "23:59" },
                          { "loops", loops }, { "cityId", std::to_string(cityId) }, { "timeZoneId", zone } }) } }) });
    };
    // at is a Unix moment, and inside is the answer expected from inPeriod for it.
    struct Row {
        const char* name;
        Value pre;
        double at;
        bool inside;
    };
    // Shanghai on Saturday 2027-03-27: noon local is 04:00 UTC, midnight 16:00 UTC.
    const std::vector<Row> rows = {
        { "daytime at noon", period("daytime", 1001, "Asia/Shanghai"), kSat + 4 * 3600, true },
        { "daytime at midnight", period("daytime", 1001, "Asia/Shanghai"), kSat + 16 * 3600, false },
        { "night at midnight", period("night", 1001, "Asia/Shanghai"), kSat + 16 * 3600, true },
        { "night at noon", period("night", 1001, "Asia/Shanghai"), kSat + 4 * 3600, false },
        // After midnight the night belongs to Saturday, whose bit is set.
        { "Sunday 01:00 is Saturday's night", period("night", 1001, "Asia/Shanghai", "0000001"), kSat + 17 * 3600, true },
        { "Saturday noon, Sundays only", period("daytime", 1001, "Asia/Shanghai", "1000000"), kSat + 4 * 3600, false },
        { "unknown city", period("daytime", 42, "Asia/Shanghai"), kSat + 4 * 3600, false },
        { "Tromsø in December: night all day", period("night", 1005, "Europe/Oslo"), december, true },
        { "Tromsø in June: no night", period("night", 1005, "Europe/Oslo"), june, false },
    };
    // For the row at kSat + 17 h it is 01:00 on Sunday in Shanghai. The mask "0000001" holds only
    // Saturday, so the row passes only if the hours after midnight are counted to the evening
    // before. An unknown city has no sun times, and its period counts as not met.
    for (const auto& row : rows)
        EXPECT_EQ(CloudSceneTriggers::inPeriod(row.pre, row.at), row.inside) << row.name;
}

// Walks a 60 s hold second by second around its end, without a cloud or a clock: the moments are
// passed in, so 59 s and 60 s can be told apart exactly.
TEST(CloudSceneConditionsHeld, AHeldPointFiresAtItsTimeOnceAndAgainOnlyAfterAChange)
{
    CloudSceneConditions c;
    // pointsOf captures this variable by reference, so assigning to it later changes what the
    // conditions read from then on.
    Value points = Value::dict({ { "1", false } });
    auto pointsOf = [&](const std::string&) { return points; };
    // From the inside out: the comparison to hold, the calculation around it with "condCalculate"
    // and "$calObj", that result compared with true, and the outer list of terms. heldTerm
    // recognises this nesting.
    Value term = Value::array({ Value::array({ Value::array({ Value::array({ "$dp1", "==", true }), "condCalculate", "$calObj" }),
        "==", true }) });
    // The rule is put while point 1 is false, so the hold cannot begin at this moment. It begins
    // with the report 10 s later.
    c.put(Value::dict({ { "id", "held" }, { "enabled", true },
              { "conditions", Value::array({ Value::dict({ { "entityType", 13 }, { "entityId", "plug" }, { "entitySubIds", "1" },
                                  { "expr", term }, { "extraInfo", Value::dict({ { "timeWindow", 60 }, { "calType", "duration" } }) } }) }) } }),
        kSat, pointsOf, noWeather);
    points = Value::dict({ { "1", true } });
    // The point turns true at second 10, which starts the hold but fires nothing yet. With a
    // timeWindow of 60 the rule is due at second 70.
    EXPECT_TRUE(c.onReport("plug", points, kSat + 10, pointsOf, noWeather).empty());
    EXPECT_TRUE(c.due(kSat + 10, kSat + 69, pointsOf, noWeather).empty()) << "59 s";
    // This window goes from 69 to 70 and contains the due moment as its end. The one before
    // stopped at 69, which is 59 s after the report.
    EXPECT_EQ(c.due(kSat + 69, kSat + 70, pointsOf, noWeather), std::vector<std::string>({ "held" })) << "60 s";
    // The point is still true in this window. Having fired, the hold must stay quiet until the
    // point has changed.
    EXPECT_TRUE(c.due(kSat + 70, kSat + 500, pointsOf, noWeather).empty()) << "once";
    // Off for a moment, then on again: the time starts over.
    c.onReport("plug", Value::dict({ { "1", false } }), kSat + 600, pointsOf, noWeather);
    // pointsOf has answered true the whole time, so the off state came to the conditions through
    // the earlier report's own points. The new hold counts from second 610 and is due at 670, not
    // 60 s after the off report.
    c.onReport("plug", points, kSat + 610, pointsOf, noWeather);
    EXPECT_TRUE(c.due(kSat + 600, kSat + 669, pointsOf, noWeather).empty());
    EXPECT_EQ(c.due(kSat + 669, kSat + 670, pointsOf, noWeather).size(), 1u);

    // The expression's shape.
    EXPECT_TRUE(CloudSceneConditions::heldTerm(term));
    // A plain comparison is a valid term for a data point but not a held one, and a null value is
    // answered with false.
    EXPECT_FALSE(CloudSceneConditions::heldTerm(Value::array({ Value::array({ "$dp1", "==", true }) })));
    EXPECT_FALSE(CloudSceneConditions::heldTerm(Value()));
}

namespace {

// A seeded cloud on a manual clock, with the client signed in as the demo account. Tests save
// rules through the API, cause an event, and read the result from the lamp's point in the store.
class CloudConditions : public CloudTestFixture {
protected:
    void SetUp() override
    {
        // The clock goes in before the base class sets up, so that what is started there already
        // sees kSat. Tests rely on this start: it is 08:00 on a Saturday in Shanghai.
        clock = ManualClock::install(kSat);
        CloudTestFixture::SetUp();
        auto seeded = CloudDemo::seed(cloud);
        // The seed result is dereferenced next, so a failed seed must stop the set-up here.
        ASSERT_TRUE(seeded);
        demo = *seeded;
        homeId = cloud.store().homes(demo.uid)[0].homeId;
        useAccount(demo.uid);
        // Comes after the seed and the sign-in, because it works on the seeded cloud. The tests
        // then start without rules that could also switch the lamp.
        st::clearRules(cloud);
    }

    // GoogleTest calls this before it destroys the fixture, so the cloud stops while the clock and
    // the other members still exist.
    void TearDown() override { cloud.stop(); }

    // Moves the one shared client to another account; calls after this speak for that uid until
    // the next switch. The assertions leave only this helper, not the test that called it.
    void useAccount(const std::string& uid)
    {
        auto session = cloud.openSession(uid, app.appKey);
        ASSERT_TRUE(session);
        client->setSession(session->sid, session->ecode);
    }

    // Returns the new account's uid. The check is an EXPECT because ASSERT needs a function
    // returning void; on failure the test is marked as failed and goes on with an empty uid.
    std::string newAccount(const std::string& name)
    {
        CloudAccount account;
        account.username = name;
        account.email = name;
        auto created = cloud.createAccount(account, "pw-" + name);
        EXPECT_TRUE(created);
        return created ? created->uid : std::string();
    }

    // Saves a rule and returns it as the cloud answers it, with the id it was given. Tests that
    // expect a refusal call st::save themselves, since this helper fails on one.
    Value saved(const Value& expr)
    {
        Value reply = st::save(*client, homeId, expr);
        EXPECT_TRUE(reply["success"].boolValue()) << reply.toJSON();
        return reply["result"];
    }

    // Reads the points from the store and not through the API, so the result does not depend on
    // which account is signed in. The device must exist, as the result is dereferenced unchecked.
    Value points(const std::string& devId) { return cloud.store().device(devId)->dps; }
    // Waits until no rule is running. A test that expects the lamp to stay off needs this first:
    // without it, the lamp could still be off only because a wrongly fired run had not finished.
    bool runsSettled() { return eventually([&] { return cloud.scenes().activeRuns() == 0; }); }

    // Gives a test its starting state by running a tap-to-run rule through the API. If the lamp
    // were already on, finding it on later would not prove that the rule under test had fired.
    void lampOff()
    {
        std::string off = saved(st::tapToRun("Lamp off", Value::array({ st::switchAction(st::kLamp, false) })))["id"].stringValue();
        ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", off } }))["success"].boolValue());
        ASSERT_TRUE(runsSettled());
        ASSERT_FALSE(points(st::kLamp)["1"].boolValue());
    }

    // Builds a geofence condition that waits for one action, "enter" or "exit". The entityId is
    // what the app would send; the cloud puts its own fence id in its place on saving.
    static Value geofence(const std::string& action, const std::string& entityId = "")
    {
        return Value::dict({ { "entityType", 10 }, { "entityId", entityId },
            { "expr", Value::array({ Value::array({ "$action", "==", action }) }) },
            { "extraInfo", Value::dict({ { "center", Value::dict({ { "latitude", 31.23 }, { "longitude", 121.47 } }) },
                               { "radius", 200 }, { "geotitle", "Home" } }) } });
    }

    std::shared_ptr<ManualClock> clock;
    CloudAccount demo;
    std::int64_t homeId { 0 };
};

} // namespace

TEST_F(CloudConditions, AWeatherChangeFiresItsRuleOnce)
{
    lampOff();
    // For weather the entityId is a city, the entitySubIds name the kind of value, and the
    // expression reads that same kind with a dollar sign. The refusals at the end of the test
    // break these links one at a time.
    Value hot = Value::dict({ { "entityType", 3 }, { "entityId", "1001" }, { "entitySubIds", "temp" },
        { "expr", Value::array({ Value::array({ "$temp", ">", 30 }) }) } });
    saved(st::automation("Hot in Shanghai", Value::array({ hot }), Value::array({ st::switchAction(st::kLamp, true) })));
    // true means that the value was taken, not that a rule fired: 25 is stored but does not meet
    // "> 30", and 31 then does.
    EXPECT_TRUE(cloud.scenes().setWeather(1001, "temp", Value(25)));
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    EXPECT_TRUE(cloud.scenes().setWeather(1001, "temp", Value(31)));
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); }));
    // Another city's weather, or a value of the wrong kind, changes nothing.
    EXPECT_FALSE(cloud.scenes().setWeather(1001, "temp", Value("hot")));
    EXPECT_FALSE(cloud.scenes().setWeather(42, "temp", Value(40)));

    // A weather condition names a known city and its own kind.
    Value wrongCity = hot;
    wrongCity.set("entityId", "42");
    Value wrongKind = hot;
    // Only the sub id changes, so the condition claims humidity while its expression still reads
    // $temp. Such a rule is refused on saving.
    wrongKind.set("entitySubIds", "humidity");
    for (const auto& c : { wrongCity, wrongKind }) {
        Value reply = st::save(*client, homeId, st::automation("x", Value::array({ c }), Value::array({ st::switchAction(st::kLamp, true) })));
        EXPECT_EQ(reply["errorCode"].stringValue(), "SCENE_EXPR_INVALID") << reply.toJSON();
    }
}

TEST_F(CloudConditions, ATimerFiresOnTheCloudsOwnTick)
{
    lampOff();
    // 2027-03-27 is a Saturday; 08:01 Shanghai is 00:01 UTC.
    Value timer = Value::dict({ { "entityType", 6 }, { "entityId", "timer" }, { "entitySubIds", "timer" },
        { "expr", Value::array({ Value::dict({ { "timezoneId", "Asia/Shanghai" }, { "loops", "0000001" },
                                   { "date", "20270327" }, { "time", "08:01" } }) }) } });
    saved(st::automation("Morning", Value::array({ timer }), Value::array({ st::switchAction(st::kLamp, true) })));
    // The clock stands at 00:00:30 UTC, which is 08:00:30 in Shanghai. The tick is run directly,
    // so the test does not wait in real time, and it must find nothing due.
    clock->advance(30);
    cloud.scenes().conditionTickNow();
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    // 30 s and 31 s make 61, so this tick looks at 00:01:01 UTC and the timer's 08:01:00 has just
    // gone by since the last tick.
    clock->advance(31);
    cloud.scenes().conditionTickNow();
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); }));
}

TEST_F(CloudConditions, AHeldPointFiresAfterSixtySecondsOnTheCloudsClock)
{
    lampOff();
    Value held = Value::dict({ { "entityType", 13 }, { "entityId", st::kPlug }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ Value::array({ Value::array({ "$dp1", "==", true }), "condCalculate", "$calObj" }), "==", true }) }) },
        { "extraInfo", Value::dict({ { "timeWindow", 60 }, { "calType", "duration" } }) } });
    // The automation is saved before the plug is switched on, so it is in place when the plug's
    // report starts the hold.
    saved(st::automation("Plug on for a minute", Value::array({ held }), Value::array({ st::switchAction(st::kLamp, true) })));
    std::string plugOn = saved(st::tapToRun("Plug on", Value::array({ st::switchAction(st::kPlug, true) })))["id"].stringValue();
    ASSERT_TRUE(st::call(*client, "jarvo.m.linkage.rule.trigger", "1.0", Value::dict({ { "ruleId", plugOn } }))["success"].boolValue());
    // The run has to finish before the clock moves. If the plug were switched after the advance,
    // its hold would start 59 s late and the check at 60 s would fail.
    ASSERT_TRUE(runsSettled());
    clock->advance(59);
    cloud.scenes().conditionTickNow();
    // Needed before the negative check at 59 s, so that a run started too early would have
    // switched the lamp by then.
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue()) << "59 s";
    clock->advance(1);
    cloud.scenes().conditionTickNow();
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); })) << "60 s";

    // Without its expression, or its time, a held point is refused.
    Value bare = held;
    // bare keeps the time but has a plain comparison, and timeless keeps the expression but loses
    // its timeWindow. A held point needs both, so either save is refused.
    bare.set("expr", Value::array({ Value::array({ "$dp1", "==", true }) }));
    Value timeless = held;
    timeless.set("extraInfo", Value::dict());
    for (const auto& c : { bare, timeless }) {
        Value reply = st::save(*client, homeId, st::automation("x", Value::array({ c }), Value::array({ st::switchAction(st::kLamp, true) })));
        EXPECT_EQ(reply["errorCode"].stringValue(), "SCENE_EXPR_INVALID") << reply.toJSON();
    }
}

// A lock condition watches several points at once, here 12 and 13, and fires when one of them
// reports a member from the list.
TEST_F(CloudConditions, ALockMemberFiresOnlyForTheChosenMembers)
{
    lampOff();
    // The plug stands in for a lock: its point 1 carries who opened it.
    Value member = Value::dict({ { "entityType", 11 }, { "entityId", st::kPlug }, { "entitySubIds", "12,13" },
        { "expr", Value::array({ Value::array({ Value::array({ "$devId", "lockRecognition", "$allData" }), "inRange", "7,9" }) }) },
        { "extraInfo", Value::dict({ { "members", "Ann,Bo" } }) } });
    saved(st::automation("Ann is home", Value::array({ member }), Value::array({ st::switchAction(st::kLamp, true) })));
    // 8 lies between 7 and 9 but is not one of them. The rule must stay quiet, which shows that
    // "inRange" with "7,9" means a list of members and not a span.
    cloud.scenes().onReport(st::kPlug, Value::dict({ { "12", 8 } }));
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    // A match on the second point is enough; point 12 need not report again.
    cloud.scenes().onReport(st::kPlug, Value::dict({ { "13", 9 } }));
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); }));
}

TEST_F(CloudConditions, AFaceFiresOnlyForWhomTheCameraRecognised)
{
    lampOff();
    // The plug stands in for a camera: a point's text carries the recognition.
    auto face = [](const Value& expr) {
        // The sub ids here name fields inside the recognition's JSON and not points of the device.
        // The events below arrive on point 134, which the condition does not mention.
        return Value::dict({ { "entityType", 9 }, { "entityId", st::kPlug }, { "entitySubIds", "bknow,faceId" }, { "expr", expr } });
    };
    // Both terms have to hold: the camera must say that it knows the face, and the id must be in
    // the list.
    Value known = Value::array({ Value::array({ "$bknow", "==", true }), Value::array({ "$faceId", "inRange", "7,9" }) });
    saved(st::automation("Ann or Bo", Value::array({ face(known) }), Value::array({ st::switchAction(st::kLamp, true) })));
    // Each event misses in its own way: id 8 is not in the list, a false bknow has no id, the
    // third has a listed id but no bknow, and the last cannot be parsed and has to be passed over
    // quietly.
    for (const char* event : { R"({"bknow":true,"faceId":"8"})", R"({"bknow":false})", R"({"faceId":"7"})", "not json" })
        cloud.scenes().onReport(st::kPlug, Value::dict({ { "134", event } }));
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue()) << "another person, a stranger, no bknow, no recognition";
    // Here faceId is a JSON number, while the rule's list is text. 9 must still match the entry in
    // "7,9".
    cloud.scenes().onReport(st::kPlug, Value::dict({ { "134", R"({"bknow":true,"faceId":9})" } }));
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); }));

    // Terms the engine could not read are refused on save.
    const Value bad[] = {
        Value::array({ Value::array({ "$faceId", "inRange", "7" }) }),
        Value::array({ Value::array({ "$bknow", "==", "yes" }) }),
        Value::array({ Value::array({ "$bknow", "==", false }), Value::array({ "$faceId", "inRange", "7" }) }),
        Value::array({ Value::array({ "$bknow", "==", true }), Value::array({ "$faceId", "==", "7" }) }),
    };
    // In order: an id without bknow, a bknow that is not a boolean, an id combined with an unknown
    // face, and an id compared with "==" where a list test is needed.
    for (const auto& expr : bad) {
        SCOPED_TRACE(expr.toJSON());
        Value reply = st::save(*client, homeId, st::automation("Bad", Value::array({ face(expr) }),
            Value::array({ st::switchAction(st::kLamp, true) })));
        EXPECT_EQ(reply["errorCode"].stringValue(), "SCENE_EXPR_INVALID") << reply.toJSON();
    }
    // The expression is the valid one from above, so the device is what gets refused, and with its
    // own error code.
    EXPECT_EQ(st::save(*client, homeId, st::automation("Elsewhere", Value::array({ Value::dict({ { "entityType", 9 },
        { "entityId", "no-such-camera" }, { "expr", known } }) }), Value::array({ st::switchAction(st::kLamp, true) })))["errorCode"]
                  .stringValue(),
        "SCENE_DEVICE_NOT_IN_HOME");
}

// Adds two locks and a camera and checks where each is offered: the lists by condition type, the
// condition catalogue, and the lists of devices to watch or to operate. An account outside the
// home then gets none of it.
TEST_F(CloudConditions, WatchableDevicesCamerasAndLocksAreListedAndOfferedByTheirPointsToMembersOnly)
{
    CloudHomeStore homes(cloud.store());
    // The schema is stored as JSON text inside schemaInfo, so it is serialised first. Type "obj"
    // gives the point no value to compare, which the watchable list depends on below.
    auto product = [&](const char* id, const char* code, const char* dp) {
        Value schema = Value::array({ Value::dict({ { "id", std::stoi(dp) }, { "code", code }, { "type", "obj" } }) });
        ASSERT_TRUE(homes.putProduct(Value::dict({ { "id", id }, { "schemaInfo", Value::dict({ { "schema", schema.toJSON() } }) } })));
    };
    // The point's code is what makes a device a lock or a camera here; the ids are free names.
    product("lock.p", "unlock_card", "13");
    product("lock2.p", "unlock_fingerprint", "12");
    product("camera.p", "face_recognition", "134");
    // The first entry spells out std::pair because the element type is deduced from it. The braced
    // entries after it take that type.
    for (const auto& [devId, productId] : { std::pair { "lock-a", "lock.p" }, { "lock-b", "lock2.p" }, { "cam-a", "camera.p" } }) {
        CloudDevice device;
        device.devId = devId;
        device.homeId = homeId;
        device.name = devId;
        device.productId = productId;
        ASSERT_TRUE(cloud.store().putDevice(device));
    }
    Value locks = st::call(*client, "jarvo.m.linkage.cond.dev.list", "1.0", Value::dict({ { "type", 11 } }), homeId);
    std::vector<std::string> lockIds;
    for (const auto& d : locks["result"].arrayValue())
        lockIds.push_back(d["devId"].stringValue());
    // Sorted so that the check does not depend on the order in which the cloud lists devices.
    std::sort(lockIds.begin(), lockIds.end());
    EXPECT_EQ(lockIds, (std::vector<std::string> { "lock-a", "lock-b" })) << locks.toJSON();
    // The camera exists, but this call does not list it for type 9; cameras come from the face
    // call that follows, which takes the home as gid in its parameters.
    EXPECT_TRUE(st::call(*client, "jarvo.m.linkage.cond.dev.list", "1.0", Value::dict({ { "type", 9 } }), homeId)["result"].arrayValue().empty());
    Value cameras = st::call(*client, "jarvo.m.linkage.face.dev.list", "1.0", Value::dict({ { "gid", homeId } }));
    ASSERT_EQ(cameras["result"].arrayValue().size(), 1u) << cameras.toJSON();
    EXPECT_EQ(cameras["result"][0]["devId"].stringValue(), "cam-a");

    Value catalogue = st::call(*client, "jarvo.m.linkage.condition.all", "3.0", Value::dict(), homeId);
    const Value& dev = catalogue["result"]["devConds"];
    // One entry for each kind of condition and not for each device: two locks and a camera give
    // two entries.
    ASSERT_EQ(dev.arrayValue().size(), 2u) << catalogue.toJSON();
    EXPECT_EQ(dev[0]["entityType"].intValue(), 11);
    // lock-a was stored first with point 13 and lock-b second with point 12, so "12,13" shows that
    // the points are merged and sorted and not listed as found.
    EXPECT_EQ(dev[0]["entitySubId"].stringValue(), "12,13") << "every lock's points, ascending";
    EXPECT_EQ(dev[1]["entityType"].intValue(), 9);

    // The devices whose points an automation may watch, and those points.
    Value watchable = st::call(*client, "jarvo.m.linkage.dev.list", "2.0", Value::dict({ { "sourceType", "condition" } }), homeId);
    std::vector<std::string> watchIds;
    for (const auto& d : watchable["result"].arrayValue())
        watchIds.push_back(d["devId"].stringValue());
    EXPECT_NE(std::find(watchIds.begin(), watchIds.end(), st::kPlug), watchIds.end()) << watchable.toJSON();
    EXPECT_EQ(std::find(watchIds.begin(), watchIds.end(), "cam-a"), watchIds.end()) << "a point of no comparable type is nothing to watch";
    // The devices an action can operate: a function to run, not a point to read.
    Value operable = st::call(*client, "jarvo.m.linkage.dev.list", "2.0", Value::dict({ { "sourceType", "action" } }), homeId);
    std::vector<std::string> operableIds;
    for (const auto& d : operable["result"].arrayValue())
        operableIds.push_back(d["devId"].stringValue());
    EXPECT_NE(std::find(operableIds.begin(), operableIds.end(), st::kLamp), operableIds.end()) << operable.toJSON();
    EXPECT_EQ(std::find(operableIds.begin(), operableIds.end(), "lock-a"), operableIds.end()) << "a lock's card point runs nothing";
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.dev.list", "2.0", Value::dict({ { "sourceType", "other" } }), homeId)["errorCode"]
                  .stringValue(),
        "PARAM_ERROR");
    // This local hides the fixture's points() for the rest of the test, so a later check cannot
    // read the store through that name.
    Value points = st::call(*client, "jarvo.m.linkage.condition.source", "3.0", Value::dict({ { "devId", st::kLamp } }));
    ASSERT_FALSE(points["result"].isEmpty()) << points.toJSON();
    EXPECT_EQ(points["result"][0]["entityName"].stringValue(), "Switch");
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.condition.source", "3.0", Value::dict())["errorCode"].stringValue(), "PARAM_ERROR");

    // The same calls as above, now from outside the home. They answer NOT_EXISTS, so the caller
    // cannot tell a home it may not see from one that is not there.
    useAccount(newAccount("stranger@kalvor.test"));
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.cond.dev.list", "1.0", Value::dict({ { "type", 11 } }), homeId)["errorCode"].stringValue(),
        "NOT_EXISTS");
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.dev.list", "2.0", Value::dict({ { "sourceType", "condition" } }), homeId)["errorCode"]
                  .stringValue(),
        "NOT_EXISTS");
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.condition.source", "3.0", Value::dict({ { "devId", st::kLamp } }))["errorCode"]
                  .stringValue(),
        "NOT_EXISTS");
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.face.dev.list", "1.0", Value::dict({ { "gid", homeId } }))["errorCode"].stringValue(),
        "NOT_EXISTS");
}

// Follows one fence from saving to firing: the cloud gives it an id, and reports are then tried by
// a stranger, by a custom member before and after a grant, and by the demo account.
TEST_F(CloudConditions, FencesGetTheirIdsAndOnlyTheirHomesMembersReportThem)
{
    lampOff();
    Value rule = saved(st::automation("Arrive", Value::array({ geofence("enter", "7_my_fence") }),
        Value::array({ st::switchAction(st::kLamp, true) })));
    // The id sent was "7_my_fence"; the cloud replaced it with its own, which has no underscore.
    std::string fenceId = rule["conditions"][0]["entityId"].stringValue();
    EXPECT_TRUE(fenceId.starts_with("fence-")) << fenceId;
    EXPECT_EQ(fenceId.find('_'), std::string::npos);
    // Saved again, the fence keeps its id.
    Value again = saved(rule);
    EXPECT_EQ(again["conditions"][0]["entityId"].stringValue(), fenceId);

    // Reports go through the shared client, so each one counts as coming from whichever account
    // useAccount chose last.
    auto report = [&](const std::string& fence, const std::string& action) {
        return st::call(*client, "jarvo.m.linkage.pass.fence.report", "1.0",
            Value::dict({ { "fenceId", fence }, { "action", action } }));
    };
    // A stranger's report of the fence is refused, and fires nothing.
    useAccount(newAccount("stranger@kalvor.test"));
    EXPECT_EQ(report(fenceId, "enter")["errorCode"].stringValue(), "NOT_EXISTS");
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());

    // A custom member reports it only once the rule is granted to it.
    std::string custom = newAccount("custom@kalvor.test");
    CloudHomeStore homes(cloud.store());
    ASSERT_TRUE(homes.putMember(homeId, custom, CloudHomeStore::Role::Member));
    // The member is stored in the normal way first, and then its record is rewritten with role -1
    // directly in the store, under the key of home id and uid.
    Value member = *homes.memberRecord(homeId, custom);
    member.set("role", -1);
    ASSERT_TRUE(cloud.store().putDocument("member", std::to_string(homeId) + "/" + custom, member));
    useAccount(custom);
    // Belonging to the home is not enough for this role. The same report is accepted below once
    // the rights document lists the rule's id.
    EXPECT_EQ(report(fenceId, "exit")["errorCode"].stringValue(), "NOT_EXISTS");
    ASSERT_TRUE(cloud.store().putDocument(CloudHomeStore::kRightsKind, CloudHomeStore::rightsKey(homeId, custom),
        Value::dict({ { "ruleIds", Value::array({ rule["id"] }) } })));
    // Success says that the report was accepted, not that a rule ran. "exit" is used so that the
    // lamp stays off for the checks that follow, since the rule waits for "enter".
    EXPECT_TRUE(report(fenceId, "exit")["success"].boolValue());

    useAccount(demo.uid);
    // The fence is valid here and the action is not, so the parameters are at fault. In the next
    // line it is the other way round, and the answer is NOT_EXISTS.
    EXPECT_EQ(report(fenceId, "arrive")["errorCode"].stringValue(), "PARAM_ERROR");
    EXPECT_EQ(report("fence-none", "enter")["errorCode"].stringValue(), "NOT_EXISTS");
    // Leaving is not what the rule waits for.
    EXPECT_TRUE(report(fenceId, "exit")["success"].boolValue());
    ASSERT_TRUE(runsSettled());
    EXPECT_FALSE(points(st::kLamp)["1"].boolValue());
    EXPECT_TRUE(report(fenceId, "enter")["success"].boolValue());
    ASSERT_TRUE(eventually([&] { return points(st::kLamp)["1"].boolValue(); }));
}

// Covers the calls behind the condition pickers: weather kinds with the caller's units, cities by
// country, position and id, and the home's known faces. Catalogue and faces are then refused to an
// outsider.
TEST_F(CloudConditions, TheCatalogueCitiesAndFacesAnswerByRight)
{
    Value catalogue = st::call(*client, "jarvo.m.linkage.condition.all", "3.0",
        Value::dict({ { "showFahrenheit", true }, { "condAbility", 6 }, { "windSpeedUnit", "" } }), homeId);
    ASSERT_TRUE(catalogue["success"].boolValue()) << catalogue.toJSON();
    const Value& env = catalogue["result"]["envConds"];
    // The size is checked first because entries are read by position: temperature at 0 and the
    // weather condition with its four choices at 2. A new order of kinds would break these reads.
    ASSERT_EQ(env.arrayValue().size(), CloudWeatherTable::kinds().size());
    EXPECT_EQ(env[0]["entitySubId"].stringValue(), "temp");
    EXPECT_EQ(env[0]["property"]["unit"].stringValue(), "°F");
    EXPECT_EQ(env[2]["valueRangeJson"].arrayValue().size(), 4u);

    Value list = st::call(*client, "jarvo.p.weather.city.info.list", "1.0", Value::dict({ { "countryCode", "CN" } }));
    EXPECT_EQ(list["result"].arrayValue().size(), 4u);
    Value none = st::call(*client, "jarvo.p.weather.city.info.list", "1.0", Value::dict({ { "countryCode", "GB" } }));
    EXPECT_TRUE(none["success"].boolValue());
    EXPECT_TRUE(none["result"].arrayValue().empty()) << "a country without cities answers none";
    // Coordinates arrive as text, and they need not match a city exactly: this point lies a few
    // kilometres from Shanghai's centre.
    Value near = st::call(*client, "jarvo.p.weather.city.info.position", "1.0", Value::dict({ { "lat", "31.200000" }, { "lon", "121.500000" } }));
    EXPECT_EQ(near["result"]["city"].stringValue(), "Shanghai");
    Value nowhere = st::call(*client, "jarvo.p.weather.city.info.position", "1.0", Value::dict({ { "lat", "0.0" }, { "lon", "-160.0" } }));
    EXPECT_EQ(nowhere["result"]["city"].stringValue(), "");
    // Far from any listed city the answer carries id 0 instead of the nearest city at whatever
    // distance.
    EXPECT_EQ(nowhere["result"]["cityId"].intValue(), 0);
    Value byId = st::call(*client, "jarvo.p.weather.city.info.id", "1.0", Value::dict({ { "cityId", "1002" } }));
    EXPECT_EQ(byId["result"]["city"].stringValue(), "Berlin");

    ASSERT_TRUE(cloud.store().putDocument(CloudConditionCalls::kFacePersonKind, "p1",
        Value::dict({ { "homeId", homeId }, { "id", "p1" }, { "name", "Ann" } })));
    ASSERT_TRUE(cloud.store().putDocument(CloudConditionCalls::kFacePersonKind, "p2",
        Value::dict({ { "homeId", homeId + 999 }, { "id", "p2" }, { "name", "Other home" } })));
    // Two people are stored, but p2 belongs to another home id. One result shows that the list is
    // filtered by home.
    Value faces = st::call(*client, "jarvo.m.ai.face.person.group.get", "1.0", Value::dict({ { "gid", homeId } }));
    ASSERT_EQ(faces["result"].arrayValue().size(), 1u) << faces.toJSON();
    EXPECT_EQ(faces["result"][0]["name"].stringValue(), "Ann");

    useAccount(newAccount("outsider@kalvor.test"));
    EXPECT_EQ(st::call(*client, "jarvo.m.ai.face.person.group.get", "1.0", Value::dict({ { "gid", homeId } }))["errorCode"].stringValue(),
        "NOT_EXISTS");
    EXPECT_EQ(st::call(*client, "jarvo.m.linkage.condition.all", "3.0", Value::dict(), homeId)["errorCode"].stringValue(),
        "NOT_EXISTS");
}

// The pickers' weather words and a saved weather rule's text follow the
// call's language; the values the app stores stay the same codes. A held
// point reads as the app words it when chosen, the time in the caller's units.
TEST_F(CloudConditions, TheWeatherWordsFollowTheCallersLanguage)
{
    // Sends a call with its own language by setting the common fields of a hand-built request. The
    // home has to be set here too, since the request does not pass through st::call.
    auto callIn = [&](const std::string& lang, const std::string& api, const std::string& version, Value params) {
        CloudTestRequest request = client->make(api, version, std::move(params));
        request.common.set("gid", std::to_string(homeId));
        request.common.set("lang", lang);
        return client->send(request).envelope;
    };
    // What one language should produce: the kinds and choices of the picker, and the display text
    // of the three conditions saved below.
    struct Case {
        const char* lang;
        std::vector<std::string> kinds;
        std::vector<std::string> choices;
        const char* hot;
        const char* rainy;
        const char* held;
    } cases[] = {
        { "en", { "Temperature", "Humidity", "Weather", "PM2.5", "Air quality" }, { "Sunny", "Cloudy", "Rain", "Snow" },
            "Temperature : above 30°C", "Weather : Rain", "\"On\" Lasts for: 1h1min5s" },
        { "zh-Hans", { "温度", "湿度", "天气", "PM2.5", "空气质量" }, { "晴天", "多云", "下雨", "下雪" }, "温度 : 高于30°C",
            "天气 : 下雨", "\"On\" 持续时间: 1小时1分钟5秒" },
    };
    Value hot = Value::dict({ { "entityType", 3 }, { "entityId", "1001" }, { "entitySubIds", "temp" },
        { "expr", Value::array({ Value::array({ "$temp", ">", 30 }) }) } });
    Value rainy = Value::dict({ { "entityType", 3 }, { "entityId", "1001" }, { "entitySubIds", "condition" },
        { "expr", Value::array({ Value::array({ "$condition", "==", "rain" }) }) } });
    // 3665 s is 3600 + 60 + 5, shown as 1 hour, 1 minute and 5 seconds. All three units are
    // filled, so a dropped or misplaced one would show.
    Value held = Value::dict({ { "entityType", 13 }, { "entityId", st::kPlug }, { "entitySubIds", "1" },
        { "expr", Value::array({ Value::array({ Value::array({ Value::array({ "$dp1", "==", true }), "condCalculate", "$calObj" }), "==", true }) }) },
        { "extraInfo", Value::dict({ { "timeWindow", 3665 }, { "calType", "duration" } }) } });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        Value env = callIn(c.lang, "jarvo.m.linkage.condition.env", "2.0", Value::dict());
        ASSERT_TRUE(env["success"].boolValue()) << env.toJSON();
        std::vector<std::string> kinds, choices, codes;
        for (const auto& entry : env["result"].arrayValue())
            kinds.push_back(entry["entityName"].stringValue());
        // Entry 2 is the weather condition. Each choice is a pair with the stored code first and
        // the translated word second, and the two are collected apart.
        for (const auto& choice : env["result"][2]["valueRangeJson"].arrayValue()) {
            codes.push_back(choice[0].stringValue());
            choices.push_back(choice[1].stringValue());
        }
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(choices, c.choices);
        // The expected codes are the same for both languages, unlike the words. A rule saved in
        // one language therefore still matches when it is read in another.
        EXPECT_EQ(codes, (std::vector<std::string> { "sunny", "cloudy", "rain", "snow" }));

        Value saved = callIn(c.lang, "jarvo.m.linkage.rule.save", "1.0",
            Value::dict({ { "ruleExpr", st::automation("Weather words", Value::array({ hot, rainy, held }),
                                          Value::array({ st::switchAction(st::kLamp, true) }), 2) } }));
        ASSERT_TRUE(saved["success"].boolValue()) << saved.toJSON();
        // The display text is made by the cloud from the expression: the rules sent above contain
        // no text for it, and "> 30" comes back as "above 30°C" or its Chinese wording.
        EXPECT_EQ(saved["result"]["conditions"][0]["exprDisplay"].stringValue(), c.hot);
        EXPECT_EQ(saved["result"]["conditions"][1]["exprDisplay"].stringValue(), c.rainy);
        EXPECT_EQ(saved["result"]["conditions"][2]["exprDisplay"].stringValue(), c.held);
        // Reads the third piece of the first term, the value compared with. If the translated word
        // were stored here, the weather reports, which use codes, would not match it.
        EXPECT_EQ(saved["result"]["conditions"][1]["expr"][0][2].stringValue(), "rain") << "the stored value is the code";
    }
}
