/*
 * Checks how a data point's value or name becomes the text a tile shows, and how a warning's time
 * is written. A schema gives code, type and range, the display messages turn keys built from code
 * and value into words, and the schema extension can switch a number to percent. The value and
 * time checks are tables run through parameterised suites. The other tests build their own lookup
 * state or parse a device or notice from JSON first, so they also cover the step from cloud data
 * to text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "features/home/JVHomeDpTexts.h"
#include "features/home/JVHomeWarningTimeText.h"
#include "features/home/JarvoDeviceNoticeModel.h"

namespace {

// The defaults leave min and max both at 0, an empty range, so a case that expects a percentage
// has to pass its own range.
JarvoSmartSchemaModel schema(std::string dpId, std::string code, std::string type, double min = 0, double max = 0,
    std::int64_t scale = 0, std::string unit = "")
{
    JarvoSmartSchemaModel s;
    s.dpId = std::move(dpId);
    s.code = std::move(code);
    s.property.type = std::move(type);
    s.property.min = min;
    s.property.max = max;
    s.property.scale = scale;
    s.property.unit = std::move(unit);
    return s;
}

// Returns a fresh object by value, so a test can replace `schemaArray`, `schemaExt` or `dps`
// without touching another test.
JVHomeDpTexts texts()
{
    JVHomeDpTexts t;
    // The messages are deliberately incomplete: "quickop_dp_switch_1_off" and
    // "quickop_dp_mode_eco" are absent, and cases below rely on that to see the key itself come
    // back. Adding either would change their expected text.
    t.displayMsgs = Value::dict({ { "quickop_dp_switch_1_on", "On" }, { "dp_mode_eco", "Eco" },
        { "quickop_dp_bright", "Brightness" }, { "dp_switch_1_off", "%s%n%x" } });
    // One id is a number and one is a string, because both spellings must match a schema whose
    // `dpId` is a string.
    t.schemaExt = R"([{"id": 3, "inputType": "percent"}, {"id": "4", "inputType": "percent1"}, {"id": 9, "inputType": "percent"}])";
    return t;
}

// One row of the value table. `quickOp` selects the "quickop_dp_" key prefix instead of "dp_", and
// an `expected` of nullopt means no text at all, which differs from an empty string. `name`
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct ValueCase {
    const char* name;
    JarvoSmartSchemaModel schema;
    Value value;
    bool quickOp;
    std::optional<std::string> expected;
};

class ValueTexts : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ValueTexts, ShowsTheValue)
{
    const auto& c = GetParam();
    EXPECT_EQ(texts().localizedDpValue(c.value, c.schema, c.quickOp), c.expected);
}

// Worked rows: "percent" maps 505 in 10..1000 to (505 - 10) / (1000 - 10) = 50%, while "percent1"
// starts at 1%, so the minimum 1 of 1..255 gives 1% and 255 gives 100%. When min equals max there
// is no range to divide by, and the plain number is shown. Scale moves the decimal point: 235 with
// scale 1 is 23.5, 7 with scale 2 is 0.07. In these rows a scaled number is joined to its unit
// directly and an unscaled one gets a space.
INSTANTIATE_TEST_SUITE_P(Texts, ValueTexts,
    ::testing::Values(
        ValueCase { "BoolFromMessages", schema("1", "switch_1", "bool"), Value(true), true, "On" },
        ValueCase { "BoolKeyWhenMissing", schema("1", "switch_1", "bool"), Value(false), true, "quickop_dp_switch_1_off" },
        ValueCase { "BoolWithoutQuickPrefix", schema("1", "switch_1", "bool"), Value(true), false, "dp_switch_1_on" },
        // A cloud text full of format directives is shown as it stands.
        ValueCase { "TextIsDataNotFormat", schema("1", "switch_1", "bool"), Value(false), false, "%s%n%x" },
        ValueCase { "EnumLowerCased", schema("2", "Mode", "enum"), Value("ECO"), false, "Eco" },
        ValueCase { "EnumKeyLowerCased", schema("2", "Mode", "enum"), Value("ECO"), true, "quickop_dp_mode_eco" },
        ValueCase { "Percent", schema("3", "bright", "value", 10, 1000), Value(505), true, "50%" },
        ValueCase { "PercentOne", schema("4", "temp", "value", 1, 255), Value(255), true, "100%" },
        ValueCase { "PercentOneAtMin", schema("4", "temp", "value", 1, 255), Value(1), true, "1%" },
        ValueCase { "PercentEmptyRangeShowsPlain", schema("3", "bright", "value", 5, 5), Value(5), true, "5" },
        ValueCase { "PercentOneEmptyRangeShowsPlain", schema("4", "temp", "value", 7, 7, 0, "W"), Value(7), true, "7 W" },
        ValueCase { "ScaledWithUnitNoSpace", schema("5", "temp", "value", 0, 1000, 1, "°C"), Value(235), true, "23.5°C" },
        ValueCase { "UnscaledWithUnitSpace", schema("6", "power", "value", 0, 1000, 0, "W"), Value(40), true, "40 W" },
        ValueCase { "ScaledNoUnit", schema("7", "ratio", "value", 0, 100, 2), Value(7), true, "0.07" },
        ValueCase { "UnitIsDataNotFormat", schema("7", "ratio", "value", 0, 100, 1, "%s"), Value(15), true, "1.5%s" },
        ValueCase { "StringHasNoText", schema("8", "label", "string"), Value("x"), true, std::nullopt },
        ValueCase { "RawHasNoText", schema("8", "blob", "raw"), Value("00"), true, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JVHomeDpTextsTest, SchemaLookupAndInputType)
{
    auto t = texts();
    // The first schema has no entry in the extension, the second matches a numeric id and the
    // third a string id, so the three input type checks cover a miss and both spellings.
    t.schemaArray = { schema("22", "a", "bool"), schema("3", "bright", "value"), schema("4", "temp", "value") };
    ASSERT_TRUE(t.getSchemaByDpId(Value(22)));
    EXPECT_EQ(t.getSchemaByDpId(Value(22))->code, "a");
    EXPECT_EQ(t.getSchemaByDpId(Value("3"))->code, "bright");
    EXPECT_FALSE(t.getSchemaByDpId(Value(5)));
    EXPECT_EQ(t.inputTypeForSchema(t.schemaArray[1]), "percent");
    EXPECT_EQ(t.inputTypeForSchema(t.schemaArray[2]), "percent1") << "ids compare as integers";
    EXPECT_EQ(t.inputTypeForSchema(t.schemaArray[0]), std::nullopt);
    // The same entry as a bare object instead of an array is ignored. The value then falls back
    // from a percentage to the plain number, so 505 reads "505" and not "50%".
    t.schemaExt = R"({"id": 3, "inputType": "percent"})";
    EXPECT_EQ(t.inputTypeForSchema(t.schemaArray[1]), std::nullopt) << "not an array";
    EXPECT_EQ(t.localizedDpValue(Value(505), schema("3", "bright", "value", 10, 1000), true), "505");
}

// A name is looked up by the lower-cased code, so "Bright" finds "quickop_dp_bright". Unlike a
// bool or enum value, a name with no message gives nullopt instead of its key. The overload
// without a value reads it from `dps` by the schema's id.
TEST(JVHomeDpTextsTest, NamesHaveNoFallbackAndCurrentValuesComeFromDps)
{
    auto t = texts();
    t.dps = Value::dict({ { "1", true } });
    EXPECT_EQ(t.localizedDpName(schema("3", "Bright", "value"), true), "Brightness");
    EXPECT_EQ(t.localizedDpName(schema("3", "bright", "value"), false), std::nullopt);
    EXPECT_EQ(t.localizedDpValue(schema("1", "switch_1", "bool"), true), "On");
}

TEST(JVHomeDpTextsTest, DeviceSuppliesItsMessagesAndExtension)
{
    // Messages and extension sit at the top level of the device here. The extension is a JSON
    // string to be parsed, not a nested value.
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "d1" },
        { "displayMsgs", Value::dict({ { "dp_switch_1_on", "Lit" } }) },
        { "schemaExt", R"([{"id": 1, "inputType": "percent"}])" }, { "dps", Value::dict({ { "1", true } }) } }));
    auto t = JVHomeDpTexts::fromDevice(*device);
    EXPECT_EQ(t.localizedDpValue(Value(true), schema("1", "switch_1", "bool"), false), "Lit");
    EXPECT_EQ(t.inputTypeForSchema(schema("1", "switch_1", "bool")), "percent");
}

// The cloud's device list carries the extension in the product's schema
// info, beside the schema itself.
TEST(JVHomeDpTextsTest, TheExtensionInTheSchemaInfoGivesTheInputType)
{
    // There is no top-level `schemaExt` in this device, so the input type can only come from
    // `schemaInfo`. Both of its entries are JSON text, and the parsed schema must carry id 5 for
    // the extension's entry to match.
    auto device = JarvoSmartDeviceModel::fromJSON(Value::dict({ { "devId", "d1" },
        { "schemaInfo", Value::dict({ { "schema", R"([{"id": 5, "code": "colour_data", "property": {"type": "string"}}])" },
                            { "schemaExt", R"([{"id": 5, "inputType": "colour"}])" } }) } }));
    auto t = JVHomeDpTexts::fromDevice(*device);
    ASSERT_EQ(t.schemaArray.size(), 1u);
    EXPECT_EQ(t.inputTypeForSchema(t.schemaArray[0]), "colour");
}

// The JSON key `id` fills `lastProdWarnId`. The trailing "junk" is not a dictionary and is dropped
// without losing the valid entry before it, hence a list of one.
TEST(JarvoDeviceNoticeModelTest, ReadsTheWarningIdFromId)
{
    auto list = JarvoDeviceNoticeModel::arrayFromJSON(Value::array({ Value::dict({ { "id", 9001 }, { "devId", "d1" },
        { "dpId", 4 }, { "warnLevel", 3 }, { "latestWarnTime", 1.7e12 }, { "productId", "p" } }), Value("junk") }));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].lastProdWarnId, 9001);
    EXPECT_EQ(list[0].devId, "d1");
    EXPECT_EQ(list[0].warnLevel, 3u);
    EXPECT_EQ(list[0].dpId.intValue(), 4);
    EXPECT_DOUBLE_EQ(list[0].latestWarnTime, 1.7e12);
}

// Locale and zone are the inputs, `date` and `time` the expected texts for one fixed instant.
struct TimeCase {
    const char* locale;
    const char* zone;
    const char* date;
    const char* time;
};

class WarningTimes : public ::testing::TestWithParam<TimeCase> { };

TEST_P(WarningTimes, FollowTheLocalesHourRule)
{
    const auto& c = GetParam();
    // 2023-11-14 22:13:20 UTC.
    double millis = 1'700'000'000'000.0;
    auto zone = NSTimeZone::timeZoneWithName(c.zone);
    // An unknown zone name must stop the test here, since the zone is dereferenced next.
    ASSERT_TRUE(zone);
    EXPECT_EQ(JVHomeWarningTimeText::dateText(millis, *zone, NSLocale(c.locale)), c.date);
    EXPECT_EQ(JVHomeWarningTimeText::timeText(millis, *zone, NSLocale(c.locale)), c.time);
}

// The zone can move the day as well as the hour: 22:13 UTC is 07:13 on the 15th in Tokyo (+9) and
// 17:13 on the 14th in New York (-5 in November). The locale picks the 12 or 24 hour clock, and
// the hour keeps two digits in both, as in "05:13 PM". The date is month-day in all four rows.
INSTANTIATE_TEST_SUITE_P(Texts, WarningTimes,
    ::testing::Values(TimeCase { "en_US", "UTC", "11-14", "10:13 PM" },
        TimeCase { "de_DE", "UTC", "11-14", "22:13" },
        TimeCase { "en_GB", "Asia/Tokyo", "11-15", "07:13" },
        TimeCase { "en_US", "America/New_York", "11-14", "05:13 PM" }));

} // namespace
