/*
 * Checks the SDK's value helpers: lenient conversion between kinds, JSON reading and writing, URL
 * escaping with query parsing, and random numbers. Most are table-driven, comparing one input with
 * its exact result. The random helpers are split into plain arithmetic on a given 32-bit sample,
 * tested with fixed samples, and real draws, tested by range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/helpers/NSNumberJVSDKRandom.h"
#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "foundation/helpers/NSObjectJVSDKJSON.h"
#include "foundation/helpers/NSStringJVSDKURL.h"

TEST(SdkValueTest, ConversionTable)
{
    // One input with its expected result from each conversion, so a row shows how the conversions
    // of the same value relate.
    struct Case {
        const char* name;
        Value input;
        std::int64_t asInt;
        double asDouble;
        bool asBool;
        std::optional<std::string> asString;
    };
    // Text and numbers differ as booleans: the number 0 is false, but the texts "0" and "false"
    // are true because they are present. The texts "NULL" and "Null" behave like the null marker.
    // Null gives an empty string, whereas nil gives no string at all. Numeric reading skips
    // leading spaces and stops at the first foreign character, so "  -8.5kg" gives -8.5, cut
    // towards zero to -8 as an integer.
    const std::vector<Case> cases = {
        { "number 12", Value(12), 12, 12.0, true, "12" },
        { "number 0", Value(0), 0, 0.0, false, "0" },
        { "double", Value(2.75), 2, 2.75, true, "2.75" },
        { "text 0", Value("0"), 0, 0.0, true, "0" },
        { "text false", Value("false"), 0, 0.0, true, "false" },
        { "text NULL", Value("NULL"), 0, 0.0, false, "" },
        { "text Null", Value("Null"), 0, 0.0, false, "" },
        { "leading number", Value("  -8.5kg"), -8, -8.5, true, "  -8.5kg" },
        { "null marker", Value::null(), 0, 0.0, false, "" },
        { "nil", Value(), 0, 0.0, false, std::nullopt },
        { "true", Value(true), 1, 1.0, true, "1" },
        { "array", Value::array({ 1 }), 0, 0.0, true, "(\n    1\n)" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jvsdk_toInt(c.input), c.asInt) << c.name;
        EXPECT_EQ(jvsdk_toDouble(c.input), c.asDouble) << c.name;
        EXPECT_EQ(jvsdk_toFloat(c.input), static_cast<float>(c.asDouble)) << c.name;
        EXPECT_EQ(jvsdk_toBool(c.input), c.asBool) << c.name;
        EXPECT_EQ(jvsdk_toString(c.input), c.asString) << c.name;
    }
    // Negative text is read as signed and then wraps: -1 becomes 2^64 - 1.
    EXPECT_EQ(jvsdk_toUInt(Value("-1")), 18446744073709551615ull);
    EXPECT_EQ(jvsdk_toUInt(Value(7)), 7u);
}

TEST(SdkValueTest, SafeSetObjectNeedsBoth)
{
    Value params = Value::dict();
    // A nil value or a nil key leaves the dictionary untouched; neither is stored as null nor
    // reported.
    jvsdk_safeSetObject(params, Value(), "devId");
    jvsdk_safeSetObject(params, "x", Value());
    EXPECT_EQ(params.count(), 0u);
    jvsdk_safeSetObject(params, "abc", "devId");
    EXPECT_EQ(params, Value::dict({ { "devId", "abc" } }));
}

TEST(SdkJSONTest, ReadsAnyValueOrNil)
{
    // A bare number is accepted at the top level here, with no option needed. Broken or empty text
    // gives nil without saying why.
    EXPECT_EQ(jvsdk_objectFromJSONString("42"), Value(42));
    EXPECT_EQ(jvsdk_objectFromJSONString(R"({"dps":{"1":true}})"), Value::dict({ { "dps", Value::dict({ { "1", true } }) } }));
    EXPECT_TRUE(jvsdk_objectFromJSONString("{\"a\":").isNil());
    EXPECT_TRUE(jvsdk_objectFromJSONString("").isNil());
}

TEST(SdkJSONTest, ReadingOptionsDecideAboutFragments)
{
    // With no options set, the top level must be an array or an object, so a valid JSON string is
    // still refused.
    auto strict = jvsdk_objectFromJSONString_error("\"text\"", 0);
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(strict.error().code(), 3840);
    EXPECT_EQ(jvsdk_objectFromJSONString_error("\"text\"", kJVJSONReadingFragmentsAllowed), Value("text"));
    // The fragment option is not needed for a container.
    EXPECT_EQ(jvsdk_objectFromJSONString_error("[1]", kJVJSONReadingMutableContainers), Value::array({ 1 }));
    auto broken = jvsdk_objectFromJSONString_error("[1", kJVJSONReadingFragmentsAllowed);
    ASSERT_FALSE(broken);
    // Broken JSON gives the same code as a refused fragment, so the code alone does not tell the
    // two apart.
    EXPECT_EQ(broken.error().code(), 3840);
}

TEST(SdkJSONTest, WritesContainersOnly)
{
    // Keys are written in sorted order, "a" before "b" although "b" was given first, which makes
    // the output stable enough to compare as text.
    EXPECT_EQ(jvsdk_JSONString(Value::dict({ { "b", 2 }, { "a", Value::array({ "x", Value::null() }) } })),
        R"({"a":["x",null],"b":2})");
    EXPECT_EQ(jvsdk_JSONString(Value::array()), "[]");
    EXPECT_EQ(jvsdk_JSONString(Value("bare")), std::nullopt);
    // One unsupported value anywhere inside spoils the whole write; the date is neither skipped
    // nor turned into text.
    EXPECT_EQ(jvsdk_JSONString(Value::dict({ { "when", Value::date(0) } })), std::nullopt);

    auto fragment = jvsdk_JSONStringWithOptions(Value("bare"), kJVJSONWritingFragmentsAllowed);
    EXPECT_EQ(fragment, "\"bare\"");
    auto pretty = jvsdk_JSONStringWithOptions(Value::dict({ { "a", 1 } }), kJVJSONWritingPrettyPrinted);
    ASSERT_TRUE(pretty);
    // Asks for a line break and a clean read back, and leaves the exact indentation open.
    EXPECT_NE(pretty->find('\n'), std::string::npos);
    EXPECT_EQ(jvsdk_objectFromJSONString(*pretty), Value::dict({ { "a", 1 } }));
    // Raw bytes have no JSON form. This variant reports an error where jvsdk_JSONString returns
    // nullopt.
    auto refused = jvsdk_JSONStringWithOptions(Value::array({ Value(Bytes { 1 }) }), 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().domain(), "NSCocoaErrorDomain");
}

TEST(SdkURLTest, EncodesTheReservedCharactersOnly)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // "@", "-" and "." pass unchanged, and so do quotes, angle brackets and braces, while the
    // space is escaped as %20. Text outside ASCII is escaped byte by byte from its UTF-8 form.
    const std::vector<Case> cases = {
        { "a b", "a%20b" },
        { "a&b", "a%26b" },
        { "user@example.com-1.2", "user@example.com-1.2" },
        { "!#$%&'()*+,/:;=?[] ", "%21%23%24%25%26%27%28%29%2A%2B%2C%2F%3A%3B%3D%3F%5B%5D%20" },
        { "\"<>\\^`{|}~", "\"<>\\^`{|}~" },
        { "\xC3\xA9", "%C3%A9" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jvsdk_urlEncodeString(c.text), c.encoded) << c.text;
        EXPECT_EQ(jvsdk_urlDecodeString(c.encoded), c.text) << c.encoded;
    }
    // A cut-off escape or a digit that is not hex fails the whole string and is not passed
    // through.
    EXPECT_EQ(jvsdk_urlDecodeString("%2"), std::nullopt);
    EXPECT_EQ(jvsdk_urlDecodeString("%g0"), std::nullopt);
}

TEST(SdkURLTest, QueryDictKeepsPiecesWithExactlyOneEquals)
{
    // "b=2=3" has two equals signs and "c" has none, so both are dropped and "a=1" stays.
    EXPECT_EQ(jvsdk_queryDict("jarvoSmart://home?a=1&b=2=3&c"), Value::dict({ { "a", "1" } }));
    // The last duplicate wins. The fragment must be cut off first: with it, the last piece would
    // hold two equals signs and be dropped, leaving v1.
    EXPECT_EQ(jvsdk_queryDict("https://x.test/p?k=v1&k=v2#frag=1"), Value::dict({ { "k", "v2" } }));
    EXPECT_EQ(jvsdk_queryDict("https://x.test/p"), Value::dict());
    EXPECT_EQ(jvsdk_queryDict("https://x.test/p?"), Value::dict());
    // Decoded once as a whole, then each part again.
    EXPECT_EQ(jvsdk_queryDict("app://x?name=a%2520b&%E4%BD%A0=%E5%A5%BD"),
        Value::dict({ { "name", "a b" }, { "\xE4\xBD\xA0", "\xE5\xA5\xBD" } }));
    // An encoded "&" splits after the first decoding.
    EXPECT_EQ(jvsdk_queryDict("app://x?a=1%26b%3D2"), Value::dict({ { "a", "1" }, { "b", "2" } }));
    // A part that does not decode a second time is kept as it was.
    EXPECT_EQ(jvsdk_queryDict("app://x?p=100%25"), Value::dict({ { "p", "100%" } }));
    // The first decoding covers the whole query, so one bad escape there leaves an empty
    // dictionary.
    EXPECT_EQ(jvsdk_queryDict("app://x?bad=%zz"), Value::dict());
}

TEST(SdkRandomTest, SampleArithmeticIsSinglePrecision)
{
    EXPECT_EQ(jvsdk_randomFloatFromSample(0), 0.0f);
    // The sample is divided by 2^32, so 0x80000000 gives exactly one half.
    EXPECT_EQ(jvsdk_randomFloatFromSample(0x80000000u), 0.5f);
    // The largest draw rounds up to 1 in single precision.
    EXPECT_EQ(jvsdk_randomFloatFromSample(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0, 5, 10), 5);
    // 5 + 0.5 * (10 - 5) = 7.5, cut to 7. The next sample is 0.9375 of the range: 5 + 4.6875 =
    // 9.6875, cut to 9.
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0x80000000u, 5, 10), 7);
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0xF0000000u, 5, 10), 9);
    // Just below 1, the float sum still rounds up to the maximum.
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0xFFFFFF00u, 5, 10), 10);
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0xFFFFFFFFu, 5, 10), 10);
    // Equal bounds are allowed and give that bound for this sample.
    EXPECT_EQ(jvsdk_randomIntBetweenMinFromSample(0x12345678u, 5, 5), 5);
    EXPECT_EQ(jvsdk_randomFloatBetweenMinFromSample(0x80000000u, 1.0f, 3.0f), 1.0f);
    EXPECT_EQ(jvsdk_randomFloatBetweenMinFromSample(0x40000000u, 1.0f, 3.0f), 2.0f);
}

TEST(SdkRandomTest, DrawsStayInRange)
{
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        auto n = jvsdk_randomIntBetweenMin(5, 10);
        ASSERT_GE(n, 5);
        // The upper bound is included because single-precision rounding can reach it.
        ASSERT_LE(n, 10);
        seen.insert(n);
        float f = jvsdk_randomFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        float g = jvsdk_randomFloatBetweenMin(-2.0f, 2.0f);
        ASSERT_GE(g, -2.0f);
        ASSERT_LE(g, 2.0f);
        ASSERT_EQ(jvsdk_randomIntBetweenMin(5, 5), 5);
    }
    // 2000 draws over five values miss one with a chance far below 1e-100.
    EXPECT_EQ(seen, (std::set<std::int64_t> { 5, 6, 7, 8, 9 }));
}
