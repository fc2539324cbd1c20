// Which automations a device report fires: comparisons, "any" and "all",
// once per change, effective periods and the device index.

#include <gtest/gtest.h>

#include <map>

#include "tools/cloud/CloudSceneTriggers.h"

namespace {

// 2026-12-17 (a Thursday) 12:00 UTC.
constexpr double kThursdayNoon = 1'797'508'800.0;

// Builds a data point condition whose expression is a list holding one triple. condition("plug",
// "2", ">", 300) gives entitySubIds "2" and expr [["$dp2", ">", 300]], so the point's id appears
// twice and both places must agree.
Value condition(const std::string& devId, const std::string& dp, const std::string& op, const Value& value)
{
    return Value::dict({ { "entityType", 1 }, { "entityId", devId }, { "entitySubIds", dp },
        { "expr", Value::array({ Value::array({ "$dp" + dp, op, value }) }) } });
}

// In these tests matchType 1 fires on any condition and 2 needs all of them. The default pre is an
// empty list, which leaves the rule without a time limit.
Value rule(const std::string& id, int matchType, Value conditions, bool enabled = true, Value pre = Value::array())
{
    return Value::dict({ { "id", id }, { "matchType", matchType }, { "enabled", enabled },
        { "conditions", conditions }, { "preConditions", pre } });
}

// One timeCheck entry in the list form that preConditions takes. Start and end are HH:MM with a
// two-digit hour, read in the given zone; loops has one '0' or '1' per weekday, Sunday first.
Value period(const std::string& start, const std::string& end, const std::string& loops = "1111111",
    const std::string& zone = "UTC")
{
    return Value::array({ Value::dict({ { "condType", "timeCheck" },
        { "expr", Value::dict({ { "start", start }, { "end", end }, { "loops", loops }, { "timeZoneId", zone } }) } }) });
}

// What the devices' points were before any report. The tests fill it before put and never write
// the reported values back, so whatever a later step relies on must be remembered by the triggers
// themselves.
struct Devices {
    std::map<std::string, Value> points;
    // The reader captures this, so the Devices object must outlive every use of it.
    CloudSceneTriggers::PointsOf reader()
    {
        // A device without an entry reads as an empty dict. count comes first because operator[]
        // alone would add an entry for each unknown device asked about.
        return [this](const std::string& devId) { return points.count(devId) ? points[devId] : Value::dict(); };
    }
};

} // namespace

// Calls the comparison directly, with no rule or device state involved.
TEST(CloudSceneTriggers, ComparisonsTable)
{
    // current is the device's value and wanted the rule's. Numbers compare by value, so 500.0
    // equals 500, but kinds do not mix. "!=" holds for nothing, even for 1 and 2, and a point with
    // no value yet (nil) equals nothing.
    struct Case {
        const char* op;
        Value current;
        Value wanted;
        bool holds;
    } cases[] = {
        { "==", true, true, true },
        { "==", false, true, false },
        // A boolean never equals a number.
        { "==", true, 1, false },
        { "==", 1, true, false },
        { "==", "white", "white", true },
        { "==", "white", "colour", false },
        { "==", 500, 500, true },
        { "==", 500.0, 500, true },
        { "<", 10, 20, true },
        { "<", 20, 20, false },
        { "<=", 20, 20, true },
        { ">", 21, 20, true },
        { ">=", 19, 20, false },
        // Texts and booleans are not ordered.
        { ">", "b", "a", false },
        { ">", true, false, false },
        { "!=", 1, 2, false },
        { "==", Value(), true, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudSceneTriggers::holds(c.op, c.current, c.wanted), c.holds)
            << c.current.toJSON() << " " << c.op << " " << c.wanted.toJSON();
}

// Changes are tracked per condition, not per rule: plug 400 fires "any" although the lamp's
// condition held already. "all" fires when a condition turns true while the other holds, so lamp
// on fires it only in the seventh step, with the plug still at 500.
TEST(CloudSceneTriggers, AnyAndAllFireOncePerChange)
{
    // The steps are one history, not independent cases: each builds on the values that the earlier
    // ones left, so moving or removing one changes what the later ones expect.
    struct Step {
        const char* devId;
        Value report;
        bool anyFires;
        bool allFires;
    };
    // Lamp on (1 == true) and plug brightness above 300 (2 > 300).
    Step steps[] = {
        { "lamp", Value::dict({ { "1", true } }), true, false },
        // The same value again is no change.
        { "lamp", Value::dict({ { "1", true } }), false, false },
        { "plug", Value::dict({ { "2", 400 } }), true, true },
        { "plug", Value::dict({ { "2", 500 } }), false, false },
        // Another point of the device changes nothing.
        { "lamp", Value::dict({ { "3", "white" } }), false, false },
        { "lamp", Value::dict({ { "1", false } }), false, false },
        { "lamp", Value::dict({ { "1", true } }), true, true },
        { "other", Value::dict({ { "1", true } }), false, false },
    };
    // Both conditions start out false (lamp off, 100 not above 300), so the first report that
    // meets one counts as a change.
    Devices devices;
    devices.points["lamp"] = Value::dict({ { "1", false } });
    devices.points["plug"] = Value::dict({ { "2", 100 } });
    // Both rules get the same conditions, so a difference in what fires can come only from
    // matchType.
    Value conditions = Value::array({ condition("lamp", "1", "==", true), condition("plug", "2", ">", 300) });
    CloudSceneTriggers triggers;
    triggers.put(rule("any", 1, conditions), devices.reader());
    triggers.put(rule("all", 2, conditions), devices.reader());
    int i = 0;
    for (const auto& step : steps) {
        auto fired = triggers.onReport(step.devId, step.report, devices.reader(), kThursdayNoon);
        // One report may fire both rules, so each id is looked for on its own instead of comparing
        // the whole list.
        bool any = std::find(fired.begin(), fired.end(), "any") != fired.end();
        bool all = std::find(fired.begin(), fired.end(), "all") != fired.end();
        EXPECT_EQ(any, step.anyFires) << "step " << i;
        EXPECT_EQ(all, step.allFires) << "step " << i;
        ++i;
    }
}

// put reads the present values through the reader and takes a condition that holds then as already
// seen. The value has to leave and return (true, false, true) before the rule fires.
TEST(CloudSceneTriggers, ARuleAlreadyTrueWhenPutWaitsForTheNextChange)
{
    Devices devices;
    // Starting at true is the point of this test: from false, the first report below would be a
    // change and fire.
    devices.points["lamp"] = Value::dict({ { "1", true } });
    CloudSceneTriggers triggers;
    triggers.put(rule("r", 1, Value::array({ condition("lamp", "1", "==", true) })), devices.reader());
    EXPECT_TRUE(triggers.onReport("lamp", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon).empty());
    EXPECT_TRUE(triggers.onReport("lamp", Value::dict({ { "1", false } }), devices.reader(), kThursdayNoon).empty());
    EXPECT_EQ(triggers.onReport("lamp", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon),
        std::vector<std::string> { "r" });
}

// Every case sends the same change, lamp off to on, which would fire the rule by itself; only the
// enabled flag and the period decide the outcome.
TEST(CloudSceneTriggers, DisabledAndOutOfPeriodRulesDoNotFire)
{
    // An end earlier than the start wraps past midnight: 11:00-10:00 runs from 11:00 through the
    // night to 10:00 and so contains noon, while 22:00-02:00 does not. A malformed time keeps the
    // rule from firing instead of being ignored: "7:00" read as 07:00 would have contained noon.
    struct Case {
        const char* name;
        bool enabled;
        Value pre;
        bool fires;
    } cases[] = {
        { "enabled, no period", true, Value::array(), true },
        { "disabled", false, Value::array(), false },
        { "inside 11:00-13:00", true, period("11:00", "13:00"), true },
        { "outside 13:01-23:59", true, period("13:01", "23:59"), false },
        { "over midnight 22:00-02:00", true, period("22:00", "02:00"), false },
        { "over midnight 11:00-10:00", true, period("11:00", "10:00"), true },
        // Thursday is the fifth character when Sunday comes first.
        { "Thursdays only", true, period("00:00", "23:59", "0000100"), true },
        { "Fridays only", true, period("00:00", "23:59", "0000010"), false },
        // 12:00 UTC is 07:00 in New York in December.
        { "New York 06:00-08:00", true, period("06:00", "08:00", "1111111", "America/New_York"), true },
        { "New York 11:00-13:00", true, period("11:00", "13:00", "1111111", "America/New_York"), false },
        { "bad time text", true, period("7:00", "13:00"), false },
    };
    // Devices and triggers are new for each case, since a lamp left on by one case would make the
    // next report no change.
    for (const auto& c : cases) {
        Devices devices;
        devices.points["lamp"] = Value::dict({ { "1", false } });
        CloudSceneTriggers triggers;
        triggers.put(rule("r", 1, Value::array({ condition("lamp", "1", "==", true) }), c.enabled, c.pre), devices.reader());
        auto fired = triggers.onReport("lamp", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon);
        EXPECT_EQ(!fired.empty(), c.fires) << c.name;
    }
}

// A second put with the same id replaces the rule, including the devices it was found under.
TEST(CloudSceneTriggers, RemovedAndReplacedRulesLeaveTheIndex)
{
    Devices devices;
    devices.points["lamp"] = Value::dict({ { "1", false } });
    // The plug starts off too, so that its report after the replacement is a real change.
    devices.points["plug"] = Value::dict({ { "1", false } });
    CloudSceneTriggers triggers;
    triggers.put(rule("r", 1, Value::array({ condition("lamp", "1", "==", true) })), devices.reader());
    // Replaced: now it watches the plug only.
    triggers.put(rule("r", 1, Value::array({ condition("plug", "1", "==", true) })), devices.reader());
    // This is the change the first version of the rule waited for; a leftover index entry for the
    // lamp would fire "r" here.
    EXPECT_TRUE(triggers.onReport("lamp", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon).empty());
    EXPECT_EQ(triggers.onReport("plug", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon).size(), 1u);
    triggers.remove("r");
    EXPECT_EQ(triggers.ruleCount(), 0u);
    EXPECT_TRUE(triggers.onReport("plug", Value::dict({ { "1", false } }), devices.reader(), kThursdayNoon).empty());
    // A rule whose conditions are not data points is not indexed.
    triggers.put(Value::dict({ { "id", "timer" }, { "enabled", true },
                     { "conditions", Value::array({ Value::dict({ { "entityType", 6 }, { "entityId", "timer" } }) }) } }),
        devices.reader());
    // put does not keep such a rule at all: the count stays at zero rather than showing a rule
    // that no report can reach.
    EXPECT_EQ(triggers.ruleCount(), 0u);
}

// One automation per kind of device condition, fed the reports a plug's
// meter, a mode point, a motion sensor and a raw point send.
TEST(CloudSceneTriggers, EachDeviceConditionKindFiresOnItsReports)
{
    // Like condition(), but with a free entity type and expression: the motion case uses type 7,
    // and the raw case has an expression with no operator or value.
    auto term = [](std::int64_t kind, const char* devId, const char* dp, Value expr) {
        return Value::dict({ { "entityType", kind }, { "entityId", devId }, { "entitySubIds", dp }, { "expr", expr } });
    };
    // Each case is a history for one device, with fires[i] the answer expected for reports[i].
    struct Case {
        const char* name;
        Value condition;
        // The points when the rule is put, which decide whether the first report is a change.
        // "below" starts at 1200: 600 is still not under 500, 400 crosses and fires, and 0 stays
        // below and does not. The raw case starts with no points.
        Value start;
        std::vector<Value> reports;
        // Which reports fire, in order.
        std::vector<bool> fires;
    } cases[] = {
        // Power in tenths of a watt above 100 W: the crossing fires, the
        // next higher reading does not, falling below and rising again does.
        { "value", term(1, "plug", "19", Value::array({ Value::array({ "$dp19", ">", 1000 }) })), Value::dict({ { "19", 0 } }),
            { Value::dict({ { "19", 400 } }), Value::dict({ { "19", 1200 } }), Value::dict({ { "19", 1800 } }),
                Value::dict({ { "19", 900 } }), Value::dict({ { "19", 2400 } }) },
            { false, true, false, false, true } },
        { "below", term(1, "plug", "19", Value::array({ Value::array({ "$dp19", "<", 500 }) })), Value::dict({ { "19", 1200 } }),
            { Value::dict({ { "19", 600 } }), Value::dict({ { "19", 400 } }), Value::dict({ { "19", 0 } }) }, { false, true, false } },
        { "enum", term(1, "fan", "3", Value::array({ Value::array({ "$dp3", "==", "sleep" }) })), Value::dict({ { "3", "auto" } }),
            { Value::dict({ { "3", "sleep" } }), Value::dict({ { "3", "sleep" } }), Value::dict({ { "3", "auto" } }),
                Value::dict({ { "3", "sleep" } }) },
            { true, false, false, true } },
        // A motion sensor reports "pir", then quiet again.
        { "motion", term(7, "pir", "1", Value::array({ Value::array({ "$dp1", "==", "pir" }) })), Value::dict({ { "1", "none" } }),
            { Value::dict({ { "1", "pir" } }), Value::dict({ { "1", "none" } }), Value::dict({ { "1", "pir" } }) }, { true, false, true } },
        // A raw point's every report counts; another point's does not.
        { "raw", term(1, "cam", "9", Value::array({ Value::array({ "$dp9" }) })), Value::dict(),
            { Value::dict({ { "9", "AAEC" } }), Value::dict({ { "9", "AAEC" } }), Value::dict({ { "8", true } }) }, { true, true, false } },
    };
    // New state per case: "value" and "below" use the same plug and point, and would otherwise
    // inherit each other's last reading.
    for (const auto& c : cases) {
        Devices devices;
        // Taken from the condition, so the reports go to the very device the rule watches.
        std::string devId = c.condition["entityId"].stringValue();
        devices.points[devId] = c.start;
        CloudSceneTriggers triggers;
        triggers.put(rule("r", 1, Value::array({ c.condition })), devices.reader());
        // Must stop the test on a mismatch, because the loop indexes fires by the position in
        // reports and would read past its end.
        ASSERT_EQ(c.reports.size(), c.fires.size()) << c.name;
        for (std::size_t i = 0; i < c.reports.size(); ++i) {
            auto fired = triggers.onReport(devId, c.reports[i], devices.reader(), kThursdayNoon);
            EXPECT_EQ(!fired.empty(), c.fires[i]) << c.name << " report " << i << " " << c.reports[i].toJSON();
        }
    }
}

// A raw condition is true only during the report that carries its point, whereas the switch's
// value is remembered. The order of arrival therefore matters: the switch must be on before the
// raw report comes.
TEST(CloudSceneTriggers, ARawReportWithAllFiresOnlyWhileTheOthersHold)
{
    Devices devices;
    // Only the switch has a starting value, and it is off, so the first raw report finds the other
    // condition unmet.
    devices.points["cam"] = Value::dict({ { "1", false } });
    Value conditions = Value::array({ Value::dict({ { "entityType", 1 }, { "entityId", "cam" }, { "entitySubIds", "9" },
                                          { "expr", Value::array({ Value::array({ "$dp9" }) }) } }),
        condition("cam", "1", "==", true) });
    CloudSceneTriggers triggers;
    triggers.put(rule("all", 2, conditions), devices.reader());
    EXPECT_TRUE(triggers.onReport("cam", Value::dict({ { "9", "AA" } }), devices.reader(), kThursdayNoon).empty());
    // The switch turning on alone fires nothing: the raw report is a moment.
    EXPECT_TRUE(triggers.onReport("cam", Value::dict({ { "1", true } }), devices.reader(), kThursdayNoon).empty());
    // Now the remembered switch is on, so the raw report completes "all" although it does not
    // carry point 1 itself.
    EXPECT_EQ(triggers.onReport("cam", Value::dict({ { "9", "AB" } }), devices.reader(), kThursdayNoon).size(), 1u);
}
