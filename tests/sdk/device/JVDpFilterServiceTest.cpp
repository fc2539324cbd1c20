// The data-point filter and the standard-code conversion, by schema type.

#include <gtest/gtest.h>

#include "sdk/device/Service/JVDpFilterService.h"
#include "sdk/device/Service/JVDpStandardizeService.h"
#include "tests/sdk/device/DeviceKitTestSupport.h"

namespace {

const auto kSchema = JarvoSmartSchemaModel::arrayFromValue(devicekit::schemaJSON());

struct FilterCase {
    const char* name;
    Value input;
    bool publish;
    Value expected;
    bool error;
};

} // namespace

TEST(JVDpFilterServiceTest, KeepsRemovesAndConvertsByType)
{
    const FilterCase cases[] = {
        { "bool true stays", Value::dict({ { "1", true } }), true, Value::dict({ { "1", true } }), false },
        { "bool as number is removed", Value::dict({ { "1", 1 } }), true, Value::dict(), true },
        { "bool as text is removed", Value::dict({ { "1", "true" } }), false, Value::dict(), true },
        { "value in range keeps its fraction", Value::dict({ { "2", 25.9 } }), true, Value::dict({ { "2", 25.9 } }),
            false },
        { "value as text passes unchanged", Value::dict({ { "2", "25" } }), true, Value::dict({ { "2", "25" } }),
            false },
        { "value at the bounds", Value::dict({ { "2", 10 } }), false, Value::dict({ { "2", 10 } }), false },
        { "value above max", Value::dict({ { "2", 1001 } }), true, Value::dict(), true },
        { "value below min", Value::dict({ { "2", 9 } }), true, Value::dict(), true },
        { "enum in range", Value::dict({ { "3", "colour" } }), true, Value::dict({ { "3", "colour" } }), false },
        { "enum outside range", Value::dict({ { "3", "scene" } }), true, Value::dict(), true },
        { "string of maxlen", Value::dict({ { "4", "abcd" } }), true, Value::dict({ { "4", "abcd" } }), false },
        { "string one longer", Value::dict({ { "4", "abcde" } }), true, Value::dict(), true },
        { "bitmap 7 of 3 bits", Value::dict({ { "5", 7 } }), false, Value::dict({ { "5", 7 } }), false },
        { "bitmap 8 of 3 bits", Value::dict({ { "5", 8 } }), false, Value::dict(), true },
        { "bitmap -1", Value::dict({ { "5", -1 } }), false, Value::dict(), true },
        { "read-only is not published", Value::dict({ { "5", 1 } }), true, Value::dict(), true },
        { "null passes, read-only too", Value::dict({ { "5", Value::null() } }), true,
            Value::dict({ { "5", Value::null() } }), false },
        { "raw hex publishes as base64", Value::dict({ { "6", "0a1B" } }), true, Value::dict({ { "6", "Chs=" } }),
            false },
        { "raw odd length", Value::dict({ { "6", "0a1" } }), true, Value::dict(), true },
        { "raw not hex", Value::dict({ { "6", "0g" } }), true, Value::dict(), true },
        { "raw base64 reports as hex", Value::dict({ { "6", "Chs=" } }), false, Value::dict({ { "6", "0a1b" } }),
            false },
        { "raw report that is not base64 stays", Value::dict({ { "6", "!!" } }), false,
            Value::dict({ { "6", "!!" } }), false },
        { "unknown id", Value::dict({ { "99", true } }), false, Value::dict(), true },
        { "empty input", Value::dict(), true, Value::dict(), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<NSError> error;
        Value out = JVDpFilterService::filter(c.input, "dev1", kSchema, c.publish, &error);
        EXPECT_EQ(out, c.expected) << out.toJSON();
        EXPECT_EQ(error.has_value(), c.error);
        if (error) {
            EXPECT_EQ(error->code(), 1507);
            EXPECT_EQ(error->message(), "dps data type error");
        }
    }
}

TEST(JVDpFilterServiceTest, SchemaLookupAndRawCheck)
{
    EXPECT_NE(JVDpFilterService::getSchemaModel(Value("1"), kSchema), nullptr);
    EXPECT_EQ(JVDpFilterService::getSchemaModel(Value(1), kSchema), nullptr) << "a number key never matches";
    EXPECT_EQ(JVDpFilterService::getSchemaModel(Value("1"), {}), nullptr);
    EXPECT_FALSE(JVDpFilterService::isRawError(""));
    EXPECT_FALSE(JVDpFilterService::isRawError("0A1b"));
    EXPECT_TRUE(JVDpFilterService::isRawError("abc"));
    EXPECT_TRUE(JVDpFilterService::isRawError("zz"));
}

namespace {

std::shared_ptr<JarvoSmartDeviceModel> standardDevice(bool standard, bool compatible, Value functions, Value statuses)
{
    Value json = devicekit::deviceJSON("std1");
    json.set("standard", standard);
    json.set("sSchema", Value::dict({ { "isProductCompatibled", compatible }, { "functionSchemaList", functions },
        { "statusSchemaList", statuses } }));
    return JarvoSmartDeviceModel::fromJSON(json);
}

} // namespace

TEST(JVDpStandardizeServiceTest, PublishAndReportByTheRules)
{
    std::optional<NSError> error;
    auto standard = standardDevice(true, true, Value::array(), Value::array());
    EXPECT_EQ(JVDpStandardizeService::standardizePublishWithDpCodes(Value::dict({ { "switch_led", true } }),
                  *standard, &error),
        Value::dict({ { "1", true } }));
    EXPECT_FALSE(error);
    EXPECT_EQ(JVDpStandardizeService::standardizeReportWithDps(Value::dict({ { "2", 500 } }), *standard, &error),
        Value::dict({ { "bright", 500 } }));

    Value map = Value::dict({ { "1", "on" }, { "0", "off" } });
    auto mapped = standardDevice(false, true,
        Value::array({ Value::dict({ { "standardCode", "power" }, { "standardType", "String" },
                           { "strategyCode", "enum" },
                           { "strategyValue", Value::dict({ { "mode", "$" }, { "label", "fixed" } }).toJSON() } }),
            Value::dict({ { "standardCode", "odd" }, { "strategyCode", "magic" }, { "strategyValue", "{}" } }) }),
        Value::array({ Value::dict({ { "dpCode", "switch_led" }, { "standardType", "String" },
                           { "strategyCode", "default" },
                           { "strategyValue", Value::dict({ { "switch", map.toJSON() }, { "light", "$" } }).toJSON() } }),
            Value::dict({ { "dpCode", "bright" }, { "standardType", "Integer" }, { "strategyCode", "default" },
                { "strategyValue", Value::dict({ { "level", Value::dict({ { "1", 3 } }).toJSON() } }).toJSON() } }) }));
    error.reset();
    EXPECT_EQ(JVDpStandardizeService::standardizePublishWithDpCodes(Value::dict({ { "power", "colour" } }), *mapped,
                  &error),
        Value::dict({ { "3", "colour" }, { "4", "fixed" } }));
    EXPECT_FALSE(error);
    error.reset();
    // An unsupported strategy produces nothing: fewer points than codes.
    JVDpStandardizeService::standardizePublishWithDpCodes(Value::dict({ { "odd", 1 } }), *mapped, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), 1507);
    EXPECT_EQ(error->message(), "dpCodes data type error");

    error.reset();
    // One point expands into two codes: returned, with the error.
    Value report = JVDpStandardizeService::standardizeReportWithDps(Value::dict({ { "1", true } }), *mapped, &error);
    EXPECT_EQ(report, Value::dict({ { "switch", "on" }, { "light", true } }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message(), "dps data type error");
    error.reset();
    EXPECT_EQ(JVDpStandardizeService::standardizeReportWithDps(Value::dict({ { "2", 7 } }), *mapped, &error),
        Value::dict({ { "level", 0 } }))
        << "Integer with no entry for the value gives 0";

    auto incompatible = standardDevice(false, false, Value::array(), Value::array());
    error.reset();
    EXPECT_EQ(JVDpStandardizeService::standardizePublishWithDpCodes(Value::dict({ { "power", 1 } }), *incompatible,
                  &error),
        Value::dict());
    EXPECT_TRUE(error);
    error.reset();
    EXPECT_EQ(JVDpStandardizeService::standardizeReportWithDps(Value::dict(), *standard, &error), Value::dict());
    EXPECT_TRUE(error) << "empty input";
}

// 2^maxlen does not fit the integer from 63 bits on: such a bitmap holds
// every non-negative value instead of overflowing the limit.
TEST(JVDpFilterServiceTest, BitmapsOfAnyWidthKeepTheirValues)
{
    struct Case {
        std::int64_t maxlen;
        std::int64_t value;
        bool kept;
    } cases[] = {
        { 62, (std::int64_t(1) << 62) - 1, true },
        { 62, std::int64_t(1) << 62, false },
        { 63, INT64_MAX, true },
        { 70, 50, true },
        { 70, -1, false },
        { 0, 0, true },
        { 0, 1, false },
    };
    for (const auto& c : cases) {
        auto schema = JarvoSmartSchemaModel::arrayFromValue(Value::array({ Value::dict({ { "id", 9 },
            { "code", "bits" }, { "mode", "rw" }, { "type", "obj" },
            { "property", Value::dict({ { "type", "bitmap" }, { "maxlen", c.maxlen } }) } }) }));
        std::optional<NSError> error;
        Value kept = JVDpFilterService::filter(Value::dict({ { "9", c.value } }), "dev", schema, true, &error);
        EXPECT_EQ(kept.contains("9"), c.kept) << "maxlen " << c.maxlen << ", value " << c.value;
    }
}
