// What the data-point condition picker decides apart from its screen: the
// held rows and which of them an edited held condition stands for, the
// term and text of each kind of point, the motion kind, and the value
// input's raw values at a scale and as percentages.

#include <gtest/gtest.h>

#include "features/scene/condition/JVConditionDPRules.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "sdk/device/Model/JarvoSmartDeviceModel.h"
#include "tests/support/AppResources.h"

namespace Rules = JVConditionDPRules;

namespace {

// A point of a device the cache does not hold, with an optional input type.
JarvoSmartSceneDPModel point(const char* type, Value rows, Value property = Value::dict(), const char* inputType = "")
{
    // The property dictionary is taken by value, so adding the type does not alter the caller's.
    // Callers pass only what differs, such as range, scale or unit.
    property.set("type", type);
    // The input type is given as JSON text, in an entry whose id 2 matches the point's dpId.
    // Without an input type the list is empty.
    std::string ext = *inputType ? Value::array({ Value::dict({ { "id", 2 }, { "inputType", inputType } }) }).toJSON() : "[]";
    // The second argument stands in for the device cache: it returns the same text whichever key
    // it is asked for, and holds its own copy of it.
    auto dp = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "dpId", 2 }, { "entitySubId", "2" }, { "entityName", "Level" },
                                                   { "devId", "dev-1" }, { "valueRangeJson", rows },
                                                   { "dpModel", Value::dict({ { "id", 2 }, { "code", "level" }, { "type", "obj" },
                                                                     { "property", property } }) } }),
        [ext](const std::string&) { return std::optional<std::string>(ext); });
    return dp;
}

// The order matters to the tests: row 0 is true and row 1 is false.
Value onOff() { return Value::array({ Value::array({ true, "On" }), Value::array({ false, "Off" }) }); }

// Builds a held condition, entity type 13. The plain term is wrapped twice, as
// [[[["$dp2","==",value],"condCalculate","$calObj"],"==",true]], so the value has to be dug out of
// the innermost array. The holding time is kept apart from it, in "timeWindow".
std::shared_ptr<JarvoSmartSceneConditionModel> held(const Value& value, std::int64_t seconds)
{
    auto c = std::make_shared<JarvoSmartSceneConditionModel>();
    c->entityType = 13;
    c->expr = Value::array({ Value::array({ Value::array({ Value::array({ "$dp2", "==", value }), "condCalculate", "$calObj" }), "==",
        true }) });
    c->extraInfo = Value::dict({ { "timeWindow", seconds } });
    return c;
}

} // namespace

TEST(JVConditionDPRules, HeldRowsFollowTheCatalogueAndAnEditedHeldConditionFindsItsRow)
{
    testsupport::ScopedAppTexts texts;
    auto dp = point("bool", onOff());
    Rules::processDPValueInDpModel(dp);
    EXPECT_EQ(dp.valueRangeJson.count(), 2u) << "no holding without \"calType\" \"duration\"";
    dp.condCalExtraInfo = Value::dict({ { "calType", "duration" }, { "maxSeconds", 3600 } });
    // One held row is appended for each plain row in the same order, so 2 rows become 4: row 2
    // holds true and row 3 holds false.
    Rules::processDPValueInDpModel(dp);
    ASSERT_EQ(dp.valueRangeJson.count(), 4u);
    EXPECT_TRUE(Rules::isDurationRow(dp.valueRangeJson[2]));
    EXPECT_EQ(dp.valueRangeJson[3][0], Value(false));
    // The rows are added to the model in place, so a repeated call must recognise the ones already
    // there; otherwise the list would grow to 6 or more.
    Rules::processDPValueInDpModel(dp);
    EXPECT_EQ(dp.valueRangeJson.count(), 4u) << "added once";
    EXPECT_EQ(Rules::maxSeconds(dp), 3600);

    // The index counts from the start of the whole list. False is the second plain row, so its
    // held row is 2 + 1 = 3.
    EXPECT_EQ(Rules::indexOfFakeDpValueWithConditonModel_dpModel(*held(Value(false), 60), dp), 3);
    EXPECT_EQ(Rules::indexOfFakeDpValueWithConditonModel_dpModel(*held(Value(true), 60), dp), 2);
    auto modes = point("enum", Value::array({ Value::array({ "low", "Low" }), Value::array({ "high", "High" }) }));
    modes.condCalExtraInfo = Value::dict({ { "calType", "duration" } });
    Rules::processDPValueInDpModel(modes);
    EXPECT_EQ(Rules::indexOfFakeDpValueWithConditonModel_dpModel(*held(Value("high"), 60), modes), 3);
    // The expression is a proper held one, but no row has the value "none", so the answer is -1
    // and not some default row.
    EXPECT_EQ(Rules::indexOfFakeDpValueWithConditonModel_dpModel(*held(Value("none"), 60), modes), -1);
    auto plain = held(Value(true), 60);
    // Only the entity type changes; the expression keeps its held form. The type alone must rule
    // the condition out.
    plain->entityType = 1;
    EXPECT_EQ(Rules::indexOfFakeDpValueWithConditonModel_dpModel(*plain, dp), -1) << "only a held condition has a held row";
    // 3725 = 1 * 3600 + 2 * 60 + 5. Zero still yields "0s" rather than an empty text.
    EXPECT_EQ(Rules::getTimeStringFromSeconds(3725), "1h2min5s");
    EXPECT_EQ(Rules::getTimeStringFromSeconds(0), "0s");
}

TEST(JVConditionDPRules, EachPointTypeMakesItsTermAndText)
{
    // An empty term marks a case from which nothing may be built. The numbers in a row are the
    // selected row, the index into the operators and the raw value.
    struct Case {
        const char* name;
        JarvoSmartSceneDPModel dp;
        std::int64_t row;
        std::int64_t op;
        std::int64_t value;
        const char* term;
        std::string text;
    } cases[] = {
        { "bool on", point("bool", onOff()), 0, 0, 0, R"(["$dp2","==",true])", "Level : On" },
        { "bool off", point("bool", onOff()), 1, 0, 0, R"(["$dp2","==",false])", "Level : Off" },
        { "enum", point("enum", Value::array({ Value::array({ "low", "Low" }), Value::array({ "high", "High" }) }),
                      Value::dict({ { "range", Value::array({ "low", "high" }) } })),
            1, 0, 0, R"(["$dp2","==","high"])", "Level : High" },
        { "value", point("value", Value::array(), Value::dict({ { "min", 0 }, { "max", 1000 }, { "scale", 1 }, { "unit", "W" } })), 0, 2,
            1005, R"(["$dp2",">",1005])", "Level : " + jv_localized("jv_smart_scene_edit_morethan") + "100.5W" },
        { "raw", point("raw", Value::array()), 0, 0, 0, R"(["$dp2"])", "Level" },
        // Nothing chosen, and points that cannot be conditions.
        { "no row", point("bool", onOff()), -1, 0, 0, "", "" },
        { "held row", point("bool", Value::array({ Value::array({ true, "On" }), Value::array({ true, "\"On\"", "fake" }) })), 1, 0, 0, "",
            "" },
        { "string", point("string", Value::array()), 0, 0, 0, "", "" },
        { "bitmap", point("bitmap", Value::array()), 0, 0, 0, "", "" },
    };
    // The value case picks index 2, ">". The bool and enum cases leave the index at 0, which is
    // "<", yet their terms use "==": for those types the chosen operator is ignored.
    std::vector<std::string> ops { "<", "==", ">" };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.dp.selectedRow = c.row;
        c.dp.selectedOperationRow = c.op;
        c.dp.schemaSelectedValue = c.value;
        auto built = Rules::build(c.dp, ops, false);
        if (!*c.term) {
            EXPECT_FALSE(built);
            continue;
        }
        ASSERT_TRUE(built);
        // The term keeps the raw number while the text shows it scaled: with scale 1, 1005 stays
        // 1005 in the term and reads as "100.5W".
        EXPECT_EQ(built->term.toJSON(), c.term);
        EXPECT_EQ(built->display, c.text);
    }
}

TEST(JVConditionDPRules, AMotionPointMakesAMotionConditionAndNoDeviceMakesNone)
{
    // The motion kind is not part of the point's type: it is an ordinary enum, and entity type 7
    // set on the next line makes the difference.
    auto dp = point("enum", Value::array({ Value::array({ "pir", "Someone" }) }), Value::dict({ { "range", Value::array({ "pir" }) } }));
    dp.entityType = 7;
    dp.selectedRow = 0;
    auto built = Rules::build(dp, { "==" }, false);
    ASSERT_TRUE(built);
    auto sensor = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "pir-1" }, { "name", "Hall sensor" }, { "productId", "p" } }));
    auto c = Rules::deviceCondition(dp, *built, sensor.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->entityType, 7);
    EXPECT_EQ(c->entityId, "pir-1");
    EXPECT_EQ(c->entityName, "Hall sensor");
    EXPECT_EQ(c->entitySubIds, "2");
    // The built term is a single array; the condition wraps it in a list, as "expr" holds a list
    // of terms.
    EXPECT_EQ(c->expr.toJSON(), R"([["$dp2","==","pir"]])");
    // For a motion point the value of the chosen row is also stored as "delayTime".
    EXPECT_EQ(c->extraInfo["delayTime"], Value("pir"));
    dp.entityType = 1;
    // The same point and term with entity type 1 give a condition of type 1, so the kind follows
    // the point and not the device.
    EXPECT_EQ(Rules::deviceCondition(dp, *built, sensor.get())->entityType, 1);
    EXPECT_FALSE(Rules::deviceCondition(dp, *built, nullptr)) << "a device gone from the cache";
}

TEST(JVConditionDPRules, ExtraValuesCarryWeatherUnitsTheCityAndAMotionDuration)
{
    // A weather point is told by its code in entitySubId: "temp" turns the unit sign into a name,
    // "windSpeed" keeps the unit as written, and "humidity" adds no unit.
    auto weather = [](const char* code, const char* unit) {
        auto dp = point("value", Value::array(), Value::dict({ { "unit", unit } }));
        dp.entitySubId = code;
        return dp;
    };
    auto motion = point("enum", Value::array({ Value::array({ "60", "1 min" }) }));
    motion.entityType = 7;
    motion.selectedRow = 0;
    // The list has one row, so row 3 lies past its end. The result must be an empty dictionary,
    // not a read outside the rows.
    auto motionPastTheRows = motion;
    motionPastTheRows.selectedRow = 3;
    struct Case {
        const char* what;
        JarvoSmartSceneDPModel dp;
        std::string city;
        const char* info;
    } cases[] = {
        { "temperature in Celsius", weather("temp", "\u2103"), "Shanghai", R"({"cityName":"Shanghai","tempUnit":"celsius"})" },
        { "temperature in Fahrenheit", weather("temp", "\u2109"), "Boston", R"({"cityName":"Boston","tempUnit":"fahrenheit"})" },
        { "wind speed", weather("windSpeed", "m/s"), "Oslo", R"({"cityName":"Oslo","windSpeedUnit":"m/s"})" },
        { "no city, no name", weather("humidity", "%"), "", "{}" },
        { "a motion duration", motion, "", R"({"delayTime":"60"})" },
        { "a row past the list", motionPastTheRows, "", "{}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as parsed values. Text that failed to parse would become a default Value, and
        // the actual result is printed to help find the cause.
        EXPECT_EQ(Rules::extraInfoOf(c.dp, c.city), Value::fromJSON(c.info).value_or(Value())) << Rules::extraInfoOf(c.dp, c.city).toJSON();
    }
}

TEST(JVConditionDPRules, TheValueInputTurnsShownValuesIntoRawOnes)
{
    struct Case {
        const char* name;
        JarvoSmartSceneDPModel dp;
        double shown;
        std::int64_t raw;
        const char* text;
    } cases[] = {
        // 25.3 as a float is 25.2999992: the nudge keeps it 253.
        { "scale 1", point("value", Value::array(), Value::dict({ { "min", 0 }, { "max", 1000 }, { "step", 1 }, { "scale", 1 }, { "unit", "\u2103" } })),
            25.3, 253, "25.3\u2103" },
        // No step: every raw value is a row.
        { "no step", point("value", Value::array(), Value::dict({ { "min", 10 }, { "max", 1000 }, { "scale", 1 } })), 50.5, 505, "50.5" },
        { "step 5", point("value", Value::array(), Value::dict({ { "min", 0 }, { "max", 1000 }, { "step", 5 }, { "scale", 0 } })), 13, 10,
            "10" },
        { "percent1 low", point("value", Value::array(), Value::dict({ { "min", 10 }, { "max", 1000 } }), "percent1"), 1, 10, "1%" },
        { "percent1 high", point("value", Value::array(), Value::dict({ { "min", 10 }, { "max", 1000 } }), "percent1"), 100, 1000, "100%" },
        { "percent", point("value", Value::array(), Value::dict({ { "min", 0 }, { "max", 1000 } }), "percent"), 50, 500, "50%" },
    };
    // Not const, because applyShown both returns the raw value and stores it in the model, and
    // valueText then reads it from there. With step 5 an input of 13 goes down to 2 * 5 = 10, so
    // the text shows "10" and not what was entered. "percent1" maps 10..1000 to 1..100 percent, so
    // its lowest value shows as 1%, while "percent" over 0..1000 turns 50 into 500.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::applyShown(c.dp, c.shown), c.raw);
        EXPECT_EQ(c.dp.schemaSelectedValue, c.raw);
        EXPECT_EQ(Rules::valueText(c.dp), c.text);
    }
    // The start of an edited condition: its own point's value; another
    // point's, or a text, is no start of this one.
    auto dp = point("value", Value::array(), Value::dict({ { "min", 0 }, { "max", 1000 }, { "scale", 1 } }));
    JarvoSmartSceneConditionModel c;
    c.expr = Value::array({ Value::array({ "$dp2", ">", 255 }) });
    // The start is the raw value: 255 stays 255.0 and is not scaled to 25.5.
    EXPECT_EQ(Rules::startValue(dp, &c), 255.0);
    c.expr = Value::array({ Value::array({ "$dp7", ">", 255 }) });
    EXPECT_EQ(Rules::startValue(dp, &c), 0.0) << "the range's start";
    c.expr = Value::array({ Value::array({ "$dp2", "==", "warm" }) });
    // A text under the right point gives no start at all, unlike a condition on another point or a
    // null condition, which both fall back to the minimum, 0.
    EXPECT_FALSE(Rules::startValue(dp, &c));
    EXPECT_EQ(Rules::startValue(dp, nullptr), 0.0);
}
