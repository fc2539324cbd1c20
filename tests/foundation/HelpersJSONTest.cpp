#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "foundation/helpers/NSObjectJVJSON.h"
#include "platform/foundation/NSObject.h"

TEST(HelpersJSONTest, ParsingAcceptsFragmentsAndFailsToNil)
{
    EXPECT_EQ(jv_jsonSerialization("123"), Value(123));
    EXPECT_EQ(jv_jsonSerialization("\"a\""), Value("a"));
    EXPECT_TRUE(jv_jsonSerialization("null").isNull());
    EXPECT_EQ(jv_jsonSerialization("true"), Value(true));
    EXPECT_EQ(jv_jsonSerialization(R"({"a":[1,2.5,"x"]})"), Value::dict({ { "a", Value::array({ 1, 2.5, "x" }) } }));

    for (const char* bad : { "{", "", "[1,]", "{\"a\":1} trailing", "nul", "\xff" })
        EXPECT_TRUE(jv_jsonSerialization(bad).isNil()) << bad;
    EXPECT_EQ(jv_objectFromJson("[1]"), Value::array({ 1 }));
    EXPECT_TRUE(jv_objectFromJson("[").isNil());
}

TEST(HelpersJSONTest, WritingIsCompactAndRoundTrips)
{
    Value body = Value::dict({ { "b", Value::array({ 1, true, Value::null() }) }, { "a", "x/y" } });
    auto text = jv_jsonString(body);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find(' '), std::string::npos);
    EXPECT_EQ(jv_jsonSerialization(*text), body);
    EXPECT_EQ(jv_jsonString(Value("plain")), "\"plain\"");
    EXPECT_EQ(jv_jsonString(Value(5)), "5");
}

TEST(HelpersJSONTest, WritingRefusesWhatJSONCannotHold)
{
    EXPECT_EQ(jv_jsonString(Value::dict({ { "when", Value::date(0) } })), std::nullopt);
    EXPECT_EQ(jv_jsonString(Value::array({ Value(Bytes { 1 }) })), std::nullopt);
    EXPECT_EQ(jv_jsonString(Value::array({ Value(std::make_shared<NSObject>()) })), std::nullopt);
    EXPECT_EQ(jv_jsonString(Value(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    EXPECT_EQ(jv_jsonString(Value::dict({ { "deep", Value::array({ Value::dict({ { "x", INFINITY } }) }) } })),
        std::nullopt);
    EXPECT_EQ(jv_jsonString(Value()), std::nullopt);
}
