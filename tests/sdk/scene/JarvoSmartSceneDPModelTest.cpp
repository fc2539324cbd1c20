// The pickers' data-point records: rows, raw values and texts, with the
// ranges that once divided by zero.

#include <gtest/gtest.h>

#include "foundation/sdk/NSBundleJVSDK.h"
#include "sdk/scene/Model/JarvoSmartSceneDPModel.h"

namespace {

// Device "dev" whose point 2 shows as `inputType` ("" for none).
JarvoSmartSceneDPModel::SchemaExtOf extWith(const std::string& inputType)
{
    // The input type is captured by copy, since the returned function outlives this call's
    // parameter. No value stands for a device that is not cached, while "[]" stands for a cached
    // device without any entry for its points.
    return [inputType](const std::string& devId) -> std::optional<std::string> {
        if (devId != "dev")
            return std::nullopt;
        if (inputType.empty())
            return std::string("[]");
        // Two entries share id 2 and the first says "other"; the percent and countdown cases
        // expect the second one to count.
        return Value::array({ Value::dict({ { "id", 2 }, { "inputType", "other" } }),
                                Value::dict({ { "id", 2 }, { "inputType", inputType } }) })
            .toJSON();
    };
}

// The record's own id 9 differs from the point id "2" so that a mix-up would show. The input type
// is found by device and point, so passing another devId makes the lookup fail and leaves a plain
// number.
JarvoSmartSceneDPModel numeric(const std::string& inputType, double min, double max, double step = 1, int scale = 0,
    const std::string& devId = "dev")
{
    return JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "id", 9 }, { "entityId", devId }, { "entitySubId", "2" },
                                                { "property", Value::dict({ { "type", "value" }, { "min", min }, { "max", max },
                                                                  { "step", step }, { "scale", scale } }) } }),
        extWith(inputType));
}

} // namespace

TEST(JarvoSmartSceneDPModel, DecodingFillsDeviceCityAndName)
{
    // Only the first of the three rows is a pair of value and text: "bad" is no array and [1]
    // lacks its text. The record id 4 and the point id 2 must not be confused either.
    auto device = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "id", 4 }, { "entityId", "dev" }, { "entitySubId", "2" },
        { "name", "Brightness" }, { "valueRangeJson", Value::array({ Value::array({ true, "On" }), "bad", Value::array({ 1 }) }) } }), extWith(""));
    EXPECT_EQ(device.sceneDPId, 4);
    EXPECT_EQ(device.dpId, 2);
    EXPECT_EQ(device.devId, "dev");
    EXPECT_EQ(device.entityName, "Brightness");
    // -1 means that no row is chosen yet; row 0 would be a real choice.
    EXPECT_EQ(device.selectedRow, -1);
    EXPECT_EQ(device.valueRangeJson.arrayValue().size(), 1u) << "rows that are not [value, text] are dropped";
    // With entity type 3 the entityId is a city and must not land in devId. The sub id "temp" is
    // no number, so dpId becomes 0, and newIcon wins over iconUrl when both are present.
    auto weather = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "entityType", 3 }, { "entityId", "1442" },
        { "entitySubId", "temp" }, { "iconUrl", "old" }, { "newIcon", "new" } }), extWith(""));
    EXPECT_EQ(weather.cityId, "1442");
    EXPECT_EQ(weather.iconUrl, "new");
    EXPECT_EQ(weather.dpId, 0);
    EXPECT_TRUE(weather.devId.empty());
}

TEST(JarvoSmartSceneDPModel, ConversionTable)
{
    struct Case {
        const char* name;
        JarvoSmartSceneDPModel dp;
        // The row and the schema value are separate inputs: the row gives the value to send, the
        // schema value gives the text. In the case with value 0, row 0 sends 10 while the text is
        // made from 0, which lies below the range and still shows as 1%.
        std::int64_t row;
        std::int64_t schemaValue;
        // For percent, row 50 of 10..1000 is 10 + 50 * 990 / 100 = 505. For percent1, row 0
        // already means 1% and row 99 means 100%, so these two rows hit the ends 10 and 1000. A
        // plain number is min + row * step: 7 * 5 = 35, and for the uncached device 10 + 3 = 13.
        std::int64_t sent;
        // The scale only moves the decimal point in the text: 47 * 5 = 235 is sent as 235 and
        // shown with scale 1 as 23.5.
        std::string shown;
    } cases[] = {
        { "percent row 50 of 10..1000", numeric("percent", 10, 1000), 50, 505, 505, "50%" },
        { "percent1 row 0", numeric("percent1", 10, 1000), 0, 10, 10, "1%" },
        { "percent1 row 99", numeric("percent1", 10, 1000), 99, 1000, 1000, "100%" },
        { "percent at min shows 0 %", numeric("percent", 10, 1000), 0, 10, 10, "0%" },
        { "percent1 of value 0 shows 1 %", numeric("percent1", 10, 1000), 0, 0, 10, "1%" },
        { "numeric step 5 row 7", numeric("", 0, 100, 5), 7, 35, 35, "35" },
        { "numeric scale 1", numeric("", 0, 1000, 5, 1), 47, 235, 235, "23.5" },
        { "uncached device is a plain number", numeric("percent", 10, 1000, 1, 0, "gone"), 3, 13, 13, "13" },
        // min == max: every percentage is the range's start, nothing divides by zero.
        { "percent of a one-value range", numeric("percent", 50, 50), 70, 50, 50, "0%" },
        { "percent1 of a one-value range", numeric("percent1", 50, 50), 70, 50, 50, "1%" },
        { "a value off a one-value range", numeric("percent", 50, 50), 0, 70, 50, "0%" },
    };
    // Taken by non-const reference because the loop writes the row and the schema value into the
    // case's own record.
    for (auto& c : cases) {
        c.dp.selectedRow = c.row;
        EXPECT_EQ(c.dp.selectedValue(), c.sent) << c.name;
        c.dp.schemaSelectedValue = c.schemaValue;
        EXPECT_EQ(c.dp.selectedValueDisplayStr(), c.shown) << c.name;
    }
}

TEST(JarvoSmartSceneDPModel, CountdownTexts)
{
    // 3725 seconds are 1 * 3600 + 2 * 60 + 5. The countdown1 type drops the seconds and so shows
    // 30 seconds as 0 seconds; parts that are zero are left out, but a text with nothing else in
    // it keeps "0" and the word for seconds.
    struct Case {
        const char* inputType;
        std::int64_t seconds;
        const char* shown;
    } cases[] = {
        { "countdown", 3725, "1jv_countdown_hour2jv_countdown_minute5jv_countdown_second" },
        { "countdown1", 3725, "1jv_countdown_hour2jv_countdown_minute" },
        { "countdown1", 30, "0jv_countdown_second" },
        { "countdown", 0, "0jv_countdown_second" },
    };
    for (const auto& c : cases) {
        auto dp = numeric(c.inputType, 0, 86400);
        dp.schemaSelectedValue = c.seconds;
        std::string shown = dp.selectedValueDisplayStr();
        // The words come from the bundle's texts; without them the keys show.
        for (const char* key : { "jv_countdown_hour", "jv_countdown_minute", "jv_countdown_second" }) {
            std::string word = jvsdk_localizedStringForKey(key);
            // Turns each localized word back into its key, so the expected texts hold in whatever
            // language the bundle answers. If the word is the key itself, the replacement changes
            // nothing and searching on from at + 1 keeps the loop moving. An empty word would
            // match at every position, hence the test for it.
            for (auto at = shown.find(word); !word.empty() && at != std::string::npos; at = shown.find(word, at + 1))
                shown.replace(at, word.size(), key);
        }
        EXPECT_EQ(shown, c.shown) << c.inputType << " " << c.seconds;
        // No row was chosen here, so the seconds to send come from schemaSelectedValue and not
        // from min + row * step.
        EXPECT_EQ(dp.selectedValue(), c.seconds);
    }
}

TEST(JarvoSmartSceneDPModel, PresettingFromConditionsAndActions)
{
    // A condition's expression is a list of terms, so even a single term is wrapped in an outer
    // array.
    auto term = [](const char* name, const Value& value) { return Value::array({ Value::array({ name, "==", value }) }); };
    struct Case {
        const char* name;
        JarvoSmartSceneDPModel dp;
        // True reads the row from the expression, false from the action's points. An expression
        // with two terms is not read as a condition: that case takes the action's value instead,
        // 50 / 5 = row 10.
        bool condition;
        Value expr;
        Value act;
        // The row is the way back from a value: 35 / 5 = 7, and for percent (505 - 10) * 100 / 990
        // = 50. A step of 0 gives row 0 without a division, and a term about another point leaves
        // the row at -1.
        std::int64_t row;
    } cases[] = {
        { "numeric condition", numeric("", 0, 100, 5), true, term("$dp2", 35), Value(), 7 },
        { "condition of another point", numeric("", 0, 100, 5), true, term("$dp3", 35), Value(), -1 },
        { "percent condition", numeric("percent", 10, 1000), true, term("$dp2", 505), Value(), 50 },
        { "step 0 takes the first row", numeric("", 0, 100, 0), true, term("$dp2", 35), Value(), 0 },
        { "action by its point", numeric("", 0, 100, 5), false, Value(), Value::dict({ { "2", 20 }, { "3", 90 } }), 4 },
        { "two terms act as an action", numeric("", 0, 100, 5), true,
            Value::array({ Value::array({ "$dp2", "==", 5 }), Value::array({ "$dp2", "==", 10 }) }), Value::dict({ { "2", 50 } }), 10 },
    };
    for (auto& c : cases) {
        c.dp.modelWithEntityId("dev", c.condition, c.expr, c.act);
        EXPECT_EQ(c.dp.selectedRow, c.row) << c.name;
        EXPECT_EQ(c.dp.entityId, "dev");
    }
    // The enum's range has three entries but valueRangeJson only two. The expected row 2 is thus
    // an index into the range, not into the rows of texts.
    auto choices = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "entityId", "dev" }, { "entitySubId", "2" },
        { "dpModel", Value::dict({ { "id", 2 }, { "type", "obj" }, { "property", Value::dict({ { "type", "enum" },
                                      { "range", Value::array({ "white", "colour", "white" }) } }) } }) },
        { "valueRangeJson", Value::array({ Value::array({ "white", "White" }), Value::array({ "colour", "Colour" }) }) } }), extWith(""));
    choices.modelWithEntityId("dev", true, term("$dp2", "white"), Value());
    EXPECT_EQ(choices.selectedRow, 2) << "the last equal entry wins";
    // A bool has no range, so its row is found by value in valueRangeJson: false stands in the
    // second pair and gives row 1.
    auto flag = JarvoSmartSceneDPModel::fromJSON(Value::dict({ { "entityId", "dev" }, { "entitySubId", "2" },
        { "property", Value::dict({ { "type", "bool" } }) }, { "valueRangeJson", Value::array({ Value::array({ true, "On" }), Value::array({ false, "Off" }) }) } }), extWith(""));
    flag.modelWithEntityId("dev", false, Value(), Value::dict({ { "2", false } }));
    EXPECT_EQ(flag.selectedRow, 1);
    // Presetting the same record again replaces the earlier row, this time from a condition
    // instead of an action.
    flag.modelWithEntityId("dev", true, term("$dp2", true), Value());
    EXPECT_EQ(flag.selectedRow, 0);
}
