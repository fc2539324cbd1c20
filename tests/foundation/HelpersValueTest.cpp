#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/NSArrayJVSafe.h"
#include "foundation/helpers/NSObjectJVConvert.h"
#include "platform/foundation/NSObject.h"

namespace {

class DescribedThing : public NSObject {
public:
    std::string description() const override { return " 17 apples"; }
};

struct IntCase {
    const char* name;
    Value input;
    std::int64_t expected;
};

} // namespace

TEST(HelpersValueTest, IntReadsNumbersAndTheLeadingDigitsOfText)
{
    const std::vector<IntCase> cases = {
        { "nil", Value(), 0 },
        { "null marker", Value::null(), 0 },
        { "integer", Value(42), 42 },
        { "negative integer", Value(-7), -7 },
        { "double truncates", Value(3.9), 3 },
        { "negative double truncates", Value(-3.9), -3 },
        { "true", Value(true), 1 },
        { "false", Value(false), 0 },
        { "leading space and junk", Value(" 42abc"), 42 },
        { "no digits", Value("abc"), 0 },
        { "sign", Value("-15"), -15 },
        { "plus sign", Value("+15"), 15 },
        { "fraction text", Value("12.9"), 12 },
        { "overflowing text saturates", Value("99999999999999999999"), std::numeric_limits<std::int64_t>::max() },
        { "array describes without digits", Value::array({ 1, 2 }), 0 },
        { "object by its description", Value(std::make_shared<DescribedThing>()), 17 },
        { "date by its description year", Value::date(1'700'000'000), 2023 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_int(c.input), c.expected) << c.name;
}

TEST(HelpersValueTest, UIntReinterpretsSignedText)
{
    EXPECT_EQ(jv_uInt(Value("-1")), 18446744073709551615ull);
    EXPECT_EQ(jv_uInt(Value(-1)), 18446744073709551615ull);
    EXPECT_EQ(jv_uInt(Value(12.5)), 12u);
    EXPECT_EQ(jv_uInt(Value()), 0u);
    EXPECT_EQ(jv_uInt(Value("  300x")), 300u);
}

TEST(HelpersValueTest, FloatIsComputedInSinglePrecision)
{
    EXPECT_EQ(jv_float(Value("0.1")), double(0.1f));
    EXPECT_NE(jv_float(Value("0.1")), 0.1);
    EXPECT_EQ(jv_float(Value(0.1)), double(0.1f));
    EXPECT_EQ(jv_double(Value("0.1")), 0.1);
    EXPECT_EQ(jv_double(Value("  -2.5e3kg")), -2500.0);
    EXPECT_EQ(jv_double(Value("1e")), 1.0);
    EXPECT_EQ(jv_double(Value(".5")), 0.5);
    EXPECT_EQ(jv_double(Value("inf")), 0.0);
    EXPECT_EQ(jv_double(Value::null()), 0.0);
    EXPECT_EQ(jv_double(Value(7)), 7.0);
}

TEST(HelpersValueTest, BoolIsFalseOnlyForNullTextsZeroNumbersAndNothing)
{
    struct Case {
        const char* name;
        Value input;
        bool expected;
    };
    const std::vector<Case> cases = {
        { "text 0", Value("0"), true },
        { "text false", Value("false"), true },
        { "empty text", Value(""), true },
        { "text NULL", Value("NULL"), false },
        { "text Null", Value("Null"), false },
        { "number 0", Value(0), false },
        { "number 2", Value(2), true },
        { "double 0.5", Value(0.5), true },
        { "false", Value(false), false },
        { "null marker", Value::null(), false },
        { "nil", Value(), false },
        { "empty array", Value::array(), true },
        { "data", Value(Bytes { 0 }), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_bool(c.input), c.expected) << c.name;
}

TEST(HelpersValueTest, StringGivesTextsAndDescriptionsButNotNull)
{
    EXPECT_EQ(jv_string(Value("Null")), std::nullopt);
    EXPECT_EQ(jv_string(Value::null()), std::nullopt);
    EXPECT_EQ(jv_string(Value()), std::nullopt);
    EXPECT_EQ(jv_string(Value(12)), "12");
    EXPECT_EQ(jv_string(Value(0.5)), "0.5");
    EXPECT_EQ(jv_string(Value(true)), "1");
    EXPECT_EQ(jv_string(Value("hello")), "hello");
    EXPECT_EQ(jv_string(Value("")), "");
}

TEST(HelpersValueTest, DescriptionsFollowThePlatformForms)
{
    EXPECT_EQ(jv_description(Value::date(0)), "1970-01-01 00:00:00 +0000");
    EXPECT_EQ(jv_description(Value::date(1'700'000'000.75)), "2023-11-14 22:13:20 +0000");
    EXPECT_EQ(jv_description(Value(Bytes { 0x0a, 0x0b, 0x0c, 0x0d, 0x0e })), "<0a0b0c0d 0e>");
    EXPECT_EQ(jv_description(Value::null()), "<null>");
    EXPECT_EQ(jv_description(Value::array({ 1, "a b" })), "(\n    1,\n    \"a b\"\n)");
    EXPECT_EQ(jv_description(Value::dict({ { "k", 1 } })), "{\n    k = 1;\n}");
    EXPECT_EQ(jv_description(Value::array()), "()");
}

TEST(HelpersValueTest, ArrayAndDictionaryOnlyAnswerTheirOwnKind)
{
    Value reply = Value::dict({ { "list", Value::array({ 1 }) }, { "info", Value::dict({ { "a", 1 } }) }, { "name", "x" } });
    EXPECT_EQ(&jv_array(reply["list"]), &reply["list"]);
    EXPECT_TRUE(jv_array(reply["info"]).isNil());
    EXPECT_TRUE(jv_array(reply["missing"]).isNil());
    EXPECT_EQ(&jv_dictionary(reply["info"]), &reply["info"]);
    EXPECT_TRUE(jv_dictionary(reply["list"]).isNil());

    EXPECT_TRUE(jv_isArrayAndNotEmpty(reply["list"]));
    EXPECT_FALSE(jv_isArrayAndNotEmpty(Value::array()));
    EXPECT_FALSE(jv_isArrayAndNotEmpty(reply["info"]));
    EXPECT_TRUE(jv_isDictionaryAndNotEmpty(reply["info"]));
    EXPECT_FALSE(jv_isDictionaryAndNotEmpty(Value::dict()));
    EXPECT_TRUE(jv_isStringAndNotEmpty(reply["name"]));
    EXPECT_FALSE(jv_isStringAndNotEmpty(Value("")));
    EXPECT_FALSE(jv_isStringAndNotEmpty(Value(5)));
}

TEST(HelpersCollectionTest, SafeObjectAtIndexAnswersNilOutOfRange)
{
    Value list = Value::array({ "a", "b" });
    EXPECT_EQ(jv_safeObjectAtIndex(list, 1), Value("b"));
    EXPECT_TRUE(jv_safeObjectAtIndex(list, 2).isNil());
    EXPECT_TRUE(jv_safeObjectAtIndex(list, -1).isNil());
    Value text("not an array");
    EXPECT_TRUE(jv_safeObjectAtIndex(text, 0).isNil());

    std::vector<std::shared_ptr<NSObject>> objects { std::make_shared<NSObject>() };
    EXPECT_EQ(jv_safeObjectAtIndex(objects, 0), objects[0]);
    EXPECT_EQ(jv_safeObjectAtIndex(objects, 1), nullptr);
    std::vector<int> numbers { 4, 5 };
    EXPECT_EQ(jv_safeObjectAtIndex(numbers, 1), 5);
    EXPECT_EQ(jv_safeObjectAtIndex(numbers, 2), std::nullopt);
}

TEST(HelpersCollectionTest, SafeAddAndInsertSkipNilAndBadIndexes)
{
    Value list;
    jv_safeAddObject(list, Value());
    EXPECT_TRUE(list.isNil());
    jv_safeAddObject(list, "a");
    jv_safeAddObject(list, "c");
    EXPECT_EQ(list, Value::array({ "a", "c" }));

    jv_safeInsertObject(list, "b", 1);
    EXPECT_EQ(list, Value::array({ "a", "b", "c" }));
    jv_safeInsertObject(list, "d", 3); // equal to the count: appends
    EXPECT_EQ(list, Value::array({ "a", "b", "c", "d" }));
    jv_safeInsertObject(list, "x", 5); // one past the count: nothing
    jv_safeInsertObject(list, "x", -1);
    jv_safeInsertObject(list, Value(), 0);
    EXPECT_EQ(list, Value::array({ "a", "b", "c", "d" }));

    std::vector<std::shared_ptr<NSObject>> objects;
    jv_safeAddObject(objects, std::shared_ptr<NSObject>());
    EXPECT_TRUE(objects.empty());
    auto first = std::make_shared<NSObject>();
    jv_safeAddObject(objects, first);
    jv_safeInsertObject(objects, std::make_shared<NSObject>(), 2);
    EXPECT_EQ(objects.size(), 1u);
    jv_safeInsertObject(objects, std::make_shared<NSObject>(), 0);
    EXPECT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1], first);
}

TEST(HelpersCollectionTest, SafeSetObjectNeedsBothKeyAndObject)
{
    Value params;
    jv_safeSetObject(params, Value(), "a");
    jv_safeSetObject(params, 1, Value());
    jv_safeSetObject(params, 1, Value::null());
    EXPECT_TRUE(params.isNil());
    jv_safeSetObject(params, 1, "a");
    jv_safeSetObject(params, Value::null(), "b");
    jv_safeSetObject(params, "seven", 7);
    EXPECT_EQ(params, Value::dict({ { "a", 1 }, { "b", Value::null() }, { "7", "seven" } }));

    Value notADictionary = Value::array();
    jv_safeSetObject(notADictionary, 1, "a");
    EXPECT_EQ(notADictionary, Value::array());
}
