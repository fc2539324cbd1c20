// Which of a device's points the condition pickers offer, and how: one
// choice per bool, enum, value or raw point, named from the schema, with
// rows, operators, the motion kind and the held-for-a-while limit; the
// texts a rule is answered with.

#include <gtest/gtest.h>

#include "tools/cloud/CloudSceneActionCalls.h"
#include "tools/cloud/conditions/CloudConditionSource.h"
#include "tools/cloud/conditions/CloudRuleTexts.h"

namespace {

// Builds one schema entry, read-only by default. The data type that decides rows and operators
// sits in property, while kind is the outer type, "obj" or "raw".
Value point(int id, const char* code, const char* name, Value property, const char* kind = "obj")
{
    Value p = Value::dict({ { "id", id }, { "code", code }, { "mode", "ro" }, { "type", kind }, { "property", property } });
    // An empty name leaves the key out altogether, which lets a test reach the fallback names. The
    // pointer is dereferenced, so pass "" and not null.
    if (*name)
        p.set("name", name);
    return p;
}

} // namespace

TEST(CloudConditionSource, EachPointTypeBecomesItsChoice)
{
    Value schema = Value::array({
        point(1, "switch_1", "Switch", Value::dict({ { "type", "bool" } })),
        point(3, "mode", "", Value::dict({ { "type", "enum" }, { "range", Value::array({ "auto_dry", "sleep" }) } })),
        point(19, "cur_power", "Power", Value::dict({ { "type", "value" }, { "min", 0 }, { "max", 50000 }, { "scale", 1 }, { "unit", "W" } })),
        point(7, "pir", "Motion", Value::dict({ { "type", "enum" }, { "range", Value::array({ "pir", "none" }) } })),
        point(9, "snapshot", "Snapshot", Value::dict({ { "type", "raw" } }), "raw"),
        // A text and a bitmap cannot be watched; a point without an id neither.
        point(11, "note", "Note", Value::dict({ { "type", "string" } })),
        point(12, "fault", "Fault", Value::dict({ { "type", "bitmap" } })),
        point(0, "broken", "Broken", Value::dict({ { "type", "bool" } })),
    });
    Value choices = CloudConditionSource::choicesOfSchema(schema, "dev-1");
    // One expected choice per row, in the schema's order, because the loop compares by index. kind
    // is 7 for the motion point and 1 for the others; held says whether the condition may ask that
    // the value lasts for a while.
    struct Case {
        const char* subId;
        std::int64_t kind;
        const char* name;
        Value rows;
        Value operators;
        bool held;
    } cases[] = {
        { "1", 1, "Switch", Value::array({ Value::array({ true, "On" }), Value::array({ false, "Off" }) }), Value::array({ "==" }), true },
        // Without a name the code stands in; enum values are shown as words.
        { "3", 1, "mode", Value::array({ Value::array({ "auto_dry", "Auto dry" }), Value::array({ "sleep", "Sleep" }) }),
            Value::array({ "==" }), true },
        { "19", 1, "Power", Value::array(), Value::array({ "<", "==", ">" }), false },
        { "7", 7, "Motion", Value::array({ Value::array({ "pir", "Pir" }), Value::array({ "none", "None" }) }), Value::array({ "==" }), true },
        { "9", 1, "Snapshot", Value::array(), Value::array({ "==" }), false },
    };
    // Of the eight points five remain: the text, the bitmap and the point with id 0 drop out. The
    // count is asserted first because the loop indexes choices by the table's length.
    ASSERT_EQ(choices.count(), std::size(cases)) << choices.toJSON();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Value& c = choices[i];
        const auto& want = cases[i];
        EXPECT_EQ(c["entitySubId"].stringValue(), want.subId);
        EXPECT_EQ(c["entityType"].intValue(), want.kind) << want.subId;
        EXPECT_EQ(c["entityName"].stringValue(), want.name) << want.subId;
        EXPECT_EQ(c["valueRangeJson"], want.rows) << want.subId;
        // The operators travel as JSON text and have to be parsed before comparing, unlike the
        // rows above, which are compared directly as a Value.
        EXPECT_EQ(*Value::fromJSON(c["operators"].stringValue()), want.operators) << want.subId;
        EXPECT_EQ(c["devId"].stringValue(), "dev-1");
        // The same id appears twice, as the string entitySubId and as the number dpId: "19" and
        // 19.
        EXPECT_EQ(c["dpId"].intValue(), std::strtoll(want.subId, nullptr, 10));
        // Checks both directions: bool and enum points must offer a duration, and the number and
        // raw points must not.
        EXPECT_EQ(c["condCalExtraInfo"]["calType"].stringValue() == "duration", want.held) << want.subId;
        if (want.held) {
            // The limit is looked at only where a duration is offered, and comes from the constant
            // so that the two cannot drift apart.
            EXPECT_EQ(c["condCalExtraInfo"]["maxSeconds"].intValue(), CloudConditionSource::kMaxHeldSeconds);
        }
    }
    // The schema travels along: the unit and scale the picker shows, the raw mark.
    EXPECT_EQ(choices[2]["dpModel"]["property"]["unit"].stringValue(), "W");
    EXPECT_EQ(choices[2]["dpModel"]["property"]["scale"].intValue(), 1);
    // Index 4 is the snapshot point. Its raw mark is the outer type, not the one inside property.
    EXPECT_EQ(choices[4]["dpModel"]["type"].stringValue(), "raw");
    // A device with an empty schema gets an empty list.
    EXPECT_TRUE(CloudConditionSource::choicesOfSchema(Value::array(), "dev-1").isEmpty());
}

TEST(CloudRuleTexts, ValuesShowTheirNamesScalesAndUnits)
{
    // Scale is the number of decimal places, so the raw 1005 at scale 1 reads 100.5, with the unit
    // set directly behind it. The digit stays for zero too: 0 reads "0.0W".
    Value power = point(19, "cur_power", "Power", Value::dict({ { "type", "value" }, { "scale", 1 }, { "unit", "W" } }));
    // Has neither a unit nor decimals, so 40 stays plain "40".
    Value level = point(2, "bright", "", Value::dict({ { "type", "value" }, { "scale", 0 } }));
    Value sw = point(1, "switch_1", "Switch", Value::dict({ { "type", "bool" } }));
    Value mode = point(3, "mode", "Mode", Value::dict({ { "type", "enum" } }));
    struct Case {
        Value point;
        Value value;
        const char* text;
    } cases[] = {
        { power, Value(1005), "100.5W" },
        { power, Value(0), "0.0W" },
        { level, Value(40), "40" },
        { sw, Value(true), "On" },
        { sw, Value(false), "Off" },
        { mode, Value("auto_dry"), "Auto dry" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudRuleTexts::valueText(c.point, c.value), c.text) << c.value.toJSON();
    // Zero still gives a text rather than an empty string.
    EXPECT_EQ(CloudRuleTexts::durationText(0), "0s");
    // 90 is 60 + 30, so both parts show.
    EXPECT_EQ(CloudRuleTexts::durationText(90), "1min30s");
    // 5400 is 3600 + 1800. The seconds are zero and are left out.
    EXPECT_EQ(CloudRuleTexts::durationText(5400), "1h30min");
}

TEST(CloudConditionSource, TheProductsLanguagePackNamesPointsAndValues)
{
    Value schema = Value::array({ point(1, "pir", "", Value::dict({ { "type", "enum" }, { "range", Value::array({ "pir", "none" }) } })) });
    // The keys are built from the point's code: dp_pir names the point itself, and dp_pir_pir
    // names its value "pir". There is no entry for "none", so that value takes the fallback.
    Value lang = Value::dict({ { "dp_pir", "Motion" }, { "dp_pir_pir", "Someone moves" } });
    Value choice = CloudConditionSource::choicesOfSchema(schema, "pir-1", lang)[0];
    EXPECT_EQ(choice["entityName"].stringValue(), "Motion");
    EXPECT_EQ(choice["valueRangeJson"], Value::array({ Value::array({ "pir", "Someone moves" }), Value::array({ "none", "None" }) }))
        << "a value the pack leaves out is shown as a word";
    // The rule's text is given the same pack as the picker, so a saved rule reads as the choice it
    // was made from.
    EXPECT_EQ(CloudRuleTexts::valueText(schema[0], Value("pir"), lang), "Someone moves");
}

// An action names a point and its values as a condition on it does.
TEST(CloudConditionSource, FunctionsAreNamedAsTheConditionsOnTheSamePoints)
{
    // point() makes read-only entries, while an action has to write its point. The lambda takes
    // its argument by value and returns the changed copy.
    auto writable = [](Value p) {
        p.set("mode", "rw");
        return p;
    };
    Value schema = Value::array({ writable(point(1, "switch_led", "", Value::dict({ { "type", "bool" } }))),
        writable(point(2, "work_mode", "", Value::dict({ { "type", "enum" }, { "range", Value::array({ "white", "auto_dry" }) } }))),
        writable(point(3, "bright_value", "Brightness", Value::dict({ { "type", "value" }, { "min", 10 }, { "max", 1000 } }))) });
    // Deliberately incomplete, so that the fallbacks occur as well: there is no entry for the
    // switch's off value, for auto_dry or for the brightness point.
    Value lang = Value::dict({ { "dp_switch_led", "Power" }, { "dp_switch_led_on", "Lit" }, { "dp_work_mode", "Mode" },
        { "dp_work_mode_white", "White light" } });
    Value functions = CloudSceneActionCalls::functionsOfSchema(schema, "lamp-1", lang);
    Value choices = CloudConditionSource::choicesOfSchema(schema, "lamp-1", lang);
    ASSERT_EQ(functions.count(), 3u) << functions.toJSON();
    ASSERT_EQ(choices.count(), 3u);
    // The first two names come from the pack, the third from the schema.
    const char* names[] = { "Power", "Mode", "Brightness" };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        // Each function carries its point as the first entry of dataPoints, so the names are
        // checked at both levels.
        const Value& dp = functions[i]["dataPoints"][0];
        EXPECT_EQ(functions[i]["functionName"].stringValue(), names[i]);
        EXPECT_EQ(dp["dpName"].stringValue(), names[i]);
        // Compared with the condition's choice itself and not only with a literal, so actions and
        // conditions cannot come to name a point differently.
        EXPECT_EQ(dp["dpName"], choices[i]["entityName"]);
        EXPECT_EQ(dp["valueRangeJson"], choices[i]["valueRangeJson"]);
    }
    EXPECT_EQ(functions[1]["dataPoints"][0]["valueRangeJson"],
        Value::array({ Value::array({ "white", "White light" }), Value::array({ "auto_dry", "Auto dry" }) }));
    // A switch's values too; one the pack leaves out reads On or Off.
    EXPECT_EQ(functions[0]["dataPoints"][0]["valueRangeJson"], Value::array({ Value::array({ true, "Lit" }), Value::array({ false, "Off" }) }));
    // A bool value is looked up by the suffixes _on and _off rather than by true and false. The
    // pack holds only the first, so false reads "Off".
    EXPECT_EQ(CloudRuleTexts::valueText(schema[0], Value(true), lang), "Lit");
    EXPECT_EQ(CloudRuleTexts::valueText(schema[0], Value(false), lang), "Off");
    // Without a pack the schema's name, else the code.
    Value bare = CloudSceneActionCalls::functionsOfSchema(schema, "lamp-1");
    // This point was built with an empty name, so its code is all that is left to show.
    EXPECT_EQ(bare[0]["functionName"].stringValue(), "switch_led");
    EXPECT_EQ(bare[2]["functionName"].stringValue(), "Brightness");
}
