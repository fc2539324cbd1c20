/*
 * Checks Value's JSON reader and writer against each other and against tables of fixed texts.
 * Parsed values are compared with identical(), which is stricter than Value's own equality, while
 * written text is compared byte for byte. Round trips go out through toJSON() and back through
 * parse(), so a change of kind on either side shows up as a mismatch. Rejected texts must give an
 * error that names a position without repeating the input, and nesting has a fixed limit of 512
 * levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

namespace {

class JSONTestGadget : public NSObject {
    JV_CLASS(JSONTestGadget, NSObject)
};

// Equality that also insists on the same kind at every level, since Value's
// own == lets 1 and 1.0 match.
::testing::AssertionResult identical(const Value& a, const Value& b, const std::string& path = "$")
{
    // Kinds come first: 1 against 1.0 stops here, and past this point a test of a alone tells what
    // b is too.
    if (a.kind() != b.kind())
        return ::testing::AssertionFailure() << path << ": kinds differ: " << a.toJSON() << " vs " << b.toJSON();
    if (a.isArray()) {
        if (a.count() != b.count())
            return ::testing::AssertionFailure() << path << ": lengths differ";
        for (std::size_t i = 0; i < a.count(); ++i) {
            if (auto r = identical(a[i], b[i], path + "[" + std::to_string(i) + "]"); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.isDictionary()) {
        if (a.count() != b.count())
            return ::testing::AssertionFailure() << path << ": sizes differ";
        // Walking a's keys is enough: with equal counts and every key of a present in b, b cannot
        // hold one that a lacks.
        for (const auto& [key, value] : a.dictionaryValue()) {
            if (!b.contains(key))
                return ::testing::AssertionFailure() << path << ": missing key " << key;
            if (auto r = identical(value, b[key], path + "." + key); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << a.toJSON() << " vs " << b.toJSON();
}

Value parse(std::string_view text)
{
    auto result = Value::fromJSON(text);
    // Records the failure and carries on with a nil Value for the caller to compare. The ASSERT_
    // macros cannot be used here because they return without a value.
    EXPECT_TRUE(result.has_value()) << text << ": " << (result ? "" : result.error().description());
    return result.value_or(Value());
}

TEST(JSONTest, ParsesEveryKindWithTheRightType)
{
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        Value expected;
    };
    const Case cases[] = {
        { "true", Value(true) },
        { "false", Value(false) },
        { "null", Value::null() },
        { "0", Value(0) },
        { "-0", Value(0) },
        { "1", Value(1) },
        { "1.0", Value(1.0) },
        { "-2.5e3", Value(-2500.0) },
        { "1E2", Value(100.0) },
        { "9223372036854775807", Value(kMax) },
        { "-9223372036854775808", Value(kMin) },
        { "9223372036854775808", Value(9223372036854775808.0) },
        { "18446744073709551616", Value(18446744073709551616.0) },
        { "-9223372036854775809", Value(-9223372036854775809.0) },
        { "\"\"", Value("") },
        { "\"a\\\"b\\\\c\\/d\\n\"", Value("a\"b\\c/d\n") },
        { "\"caf\\u00e9 \\ud83d\\ude00\"", Value("caf\xc3\xa9 \xf0\x9f\x98\x80") },
        { "\"\xe4\xb8\xad\"", Value("\xe4\xb8\xad") },
        { "\"a\\u0000b\"", Value(std::string("a\0b", 3)) },
        { " \t\r\n 42 \n", Value(42) },
        { "[]", Value::array() },
        { "{}", Value::dict() },
        { "[1,\"2\",[true,null]]", Value::array({ 1, "2", Value::array({ true, Value::null() }) }) },
        { "{\"a\":{\"b\":[1.5]},\"c\":false}", Value::dict({ { "a", Value::dict({ { "b", Value::array({ 1.5 }) } }) }, { "c", false } }) },
        { "{\"k\":1,\"k\":2}", Value::dict({ { "k", 2 } }) },
        // Keys in any order, a repeated one apart from its first: the last wins.
        { "{\"y\":1,\"x\":2,\"y\":3,\"a\":[{\"b\":1,\"a\":2}]}",
            Value::dict({ { "a", Value::array({ Value::dict({ { "a", 2 }, { "b", 1 } }) }) }, { "x", 2 }, { "y", 3 } }) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(identical(parse(c.text), c.expected)) << c.text;
}

TEST(JSONTest, BoolsAndNumbersKeepTheirKindThroughARoundTrip)
{
    // Puts values side by side that a careless trip would merge: true and 1, false and 0. 25.0 has
    // to be written with its point, or it would come back as the integer 25 and fail on kind.
    Value reply = Value::dict({
        { "success", true },
        { "t", 1700000000123LL },
        { "result", Value::dict({
            { "dps", Value::dict({ { "1", true }, { "2", 0 }, { "3", false }, { "4", 1 }, { "5", 25.0 }, { "6", 0.1 } }) },
            { "name", "Lamp \"kitchen\"\n\xe7\x81\xaf" },
            { "list", Value::array({ Value::null(), -1, 1e-7, 1e300, std::numeric_limits<std::int64_t>::min() }) },
            { "empty", Value::dict() },
        }) },
    });
    std::string compact = reply.toJSON();
    EXPECT_TRUE(identical(parse(compact), reply)) << compact;
    std::string pretty = reply.toJSON(true);
    EXPECT_NE(pretty, compact);
    EXPECT_TRUE(identical(parse(pretty), reply)) << pretty;
}

TEST(JSONTest, WritesCompactTextWithSortedKeys)
{
    auto gadget = std::make_shared<JSONTestGadget>();
    struct Case {
        const char* name;
        Value value;
        std::string json;
    };
    // Keys sort by byte value, so B (0x42) comes before a (0x61). In broken UTF-8 each bad byte
    // here turns into its own replacement character, EF BF BD: the overlong C0 AF gives two and
    // the surrogate ED A0 80 gives three. JSON has no NaN or infinity, so both become null. Date
    // -1.5 is a second and a half before 1970, which lands on 23:59:58.500.
    const Case cases[] = {
        { "nil", Value(), "null" },
        { "null marker", Value::null(), "null" },
        { "sorted keys", Value::dict({ { "b", 1 }, { "a", 2 }, { "B", 3 } }), "{\"B\":3,\"a\":2,\"b\":1}" },
        { "array", Value::array({ true, false, Value::null(), -3, 2.5, "x" }), "[true,false,null,-3,2.5,\"x\"]" },
        { "whole double keeps a point", Value(3.0), "3.0" },
        { "large double", Value(1e300), "1e+300" },
        { "shortest double", Value(0.1), "0.1" },
        { "not a number", Value(std::nan("")), "null" },
        { "infinity", Value(HUGE_VAL), "null" },
        { "escapes", Value("q\" b\\ /\b\f\n\r\t\x01\x1f"), "\"q\\\" b\\\\ /\\b\\f\\n\\r\\t\\u0001\\u001f\"" },
        { "UTF-8 passes", Value("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"), "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"" },
        { "bad UTF-8 replaced", Value("a\xff" "b\xc3"), "\"a\xef\xbf\xbd" "b\xef\xbf\xbd\"" },
        { "overlong replaced", Value("\xc0\xaf"), "\"\xef\xbf\xbd\xef\xbf\xbd\"" },
        { "surrogate replaced", Value("\xed\xa0\x80"), "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\"" },
        { "data as Base64", Value(Bytes { 0, 1, 2, 0xff }), "\"AAEC/w==\"" },
        { "date as ISO-8601", Value::date(0), "\"1970-01-01T00:00:00Z\"" },
        { "date with fraction", Value::date(1700000000.25), "\"2023-11-14T22:13:20.250Z\"" },
        { "date before 1970", Value::date(-1.5), "\"1969-12-31T23:59:58.500Z\"" },
        { "object as class name", Value(gadget), "\"JSONTestGadget\"" },
        { "nil in array", Value::array({ Value() }), "[null]" },
        { "empty containers", Value::dict({ { "a", Value::array() }, { "b", Value::dict() } }), "{\"a\":[],\"b\":{}}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toJSON(), c.json) << c.name;
}

TEST(JSONTest, PrettyTextIsIndented)
{
    Value v = Value::dict({ { "b", Value::array({ 1, Value::dict() }) }, { "a", "x" } });
    // Two spaces per level, keys sorted although b was given first, and the empty dictionary kept
    // on one line.
    EXPECT_EQ(v.toJSON(true), "{\n  \"a\": \"x\",\n  \"b\": [\n    1,\n    {}\n  ]\n}");
}

TEST(JSONTest, MalformedTextGivesAnErrorNamingThePosition)
{
    struct Case {
        const char* name;
        std::string text;
        std::string position;
    };
    // Lines and columns count from 1, bytes from 0. A text that ends too soon is reported at its
    // end: {"a": has five bytes, so byte 5. A number too large is reported at its last digit: in
    // the list, the quoted 1e999 is only text, and 11e999 occupies bytes 17 to 22, giving 22.
    // Cases with a zero byte pass their length, as std::string would otherwise stop at it.
    const Case cases[] = {
        { "empty", "", "line 1, column 1 (byte 0)" },
        { "only white space", "  \n ", "line 2, column 2 (byte 4)" },
        { "truncated object", "{\"a\":", "line 1, column 6 (byte 5)" },
        { "truncated array", "[1,2", "line 1, column 5 (byte 4)" },
        { "truncated string", "[\"abc", "line 1, column 6 (byte 5)" },
        { "trailing garbage", "{\"a\":1} x", "line 1, column 9 (byte 8)" },
        { "second document", "[1] [2]", "line 1, column 5 (byte 4)" },
        { "trailing comma", "[1,]", "line 1, column 4 (byte 3)" },
        { "missing colon", "{\"a\" 1}", "line 1, column 6 (byte 5)" },
        { "bad literal on line 3", "\n\n  [tru]", "line 3, column 7 (byte 8)" },
        { "invalid UTF-8", "[\"a\xff\"]", "line 1, column 4 (byte 3)" },
        { "truncated UTF-8", "\"\xe4\xb8\"", "line 1, column 4 (byte 3)" },
        { "lone surrogate", "[\"\\ud800\"]", "line 1, column 9 (byte 8)" },
        { "leading zero", "[01]", "line 1, column 3 (byte 2)" },
        { "NaN", "NaN", "line 1, column 1 (byte 0)" },
        { "single quotes", "['a']", "line 1, column 2 (byte 1)" },
        { "raw control character", "\"a\nb\"", "line 1, column 3 (byte 2)" },
        { "unquoted key", "{a:1}", "line 1, column 2 (byte 1)" },
        { "comment", "[1] // note", "line 1, column 5 (byte 4)" },
        { "number beyond double", "[1e308, \"1e999\", 11e999, 1e999]", "line 1, column 23 (byte 22)" },
        { "negative number beyond double", "{\"a\":\n-2E+400}", "line 2, column 7 (byte 12)" },
        { "zero byte after the value", std::string("[1]\0", 4), "line 1, column 4 (byte 3)" },
        { "zero byte inside a string", std::string("[\"a\0b\"]", 7), "line 1, column 4 (byte 3)" },
        { "zero byte hiding garbage", std::string("{}\0{\"a\"", 7), "line 1, column 3 (byte 2)" },
    };
    for (const auto& c : cases) {
        auto result = Value::fromJSON(c.text);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().domain(), "NSCocoaErrorDomain") << c.name;
        EXPECT_EQ(result.error().code(), 3840) << c.name;
        EXPECT_NE(result.error().message().find(c.position), std::string::npos)
            << c.name << ": " << result.error().message();
        EXPECT_EQ(result.error().message().find("json.exception"), std::string::npos) << result.error().message();
    }
}

TEST(JSONTest, ErrorsSayWhatWentWrong)
{
    auto truncated = Value::fromJSON("[1,");
    ASSERT_FALSE(truncated);
    EXPECT_NE(truncated.error().message().find("end of the text"), std::string::npos) << truncated.error().message();
    EXPECT_NE(truncated.error().message().find("unexpected end of input"), std::string::npos);
    EXPECT_EQ(truncated.error().message().find("json.exception"), std::string::npos) << "library noise leaks out";

    // Messages go to logs; the text being parsed must not ride along.
    for (std::string text : { "{\"password\":\"hunter2\xff\"}", "{\"password\":hunter2}", "[\"hunter2\" 1]" }) {
        // Each text breaks at a different place near the secret: a bad byte inside the string, a
        // bare word as the value, a missing comma after it.
        auto failed = Value::fromJSON(text);
        ASSERT_FALSE(failed) << text;
        EXPECT_EQ(failed.error().message().find("hunter2"), std::string::npos) << failed.error().message();
    }
}

std::string nested(std::size_t depth, std::string_view open, std::string_view close, std::string_view core = "1")
{
    // Repeats whole strings, so one level may be several characters: depth 2 with [ and ] gives
    // [[1]].
    std::string s;
    for (std::size_t i = 0; i < depth; ++i)
        s += open;
    s += core;
    for (std::size_t i = 0; i < depth; ++i)
        s += close;
    return s;
}

TEST(JSONTest, NestingIsBoundedAt512Levels)
{
    Value deepest = parse(nested(512, "[", "]"));
    const Value* v = &deepest;
    std::size_t depth = 0;
    while (v->isArray()) {
        v = &(*v)[0];
        ++depth;
    }
    EXPECT_EQ(depth, 512u);
    // The limit is inclusive, and the writer must manage the same depth as the reader.
    EXPECT_EQ(deepest.toJSON(), nested(512, "[", "]"));
    EXPECT_TRUE(parse(nested(512, "{\"k\":", "}")).isDictionary());

    struct Case {
        const char* name;
        std::string text;
    };
    // Arrays and objects share one count, so 50000 mixed pairs make 100000 levels. The 100000 open
    // brackets are never closed, yet the error must be about depth: the limit is met before the
    // end of the text.
    const Case cases[] = {
        { "513 arrays", nested(513, "[", "]") },
        { "513 objects", nested(513, "{\"k\":", "}") },
        { "100000 open brackets", std::string(100000, '[') },
        { "100000 closed brackets", nested(100000, "[", "]") },
        { "100000 mixed", nested(50000, "[{\"a\":", "}]") },
    };
    for (const auto& c : cases) {
        auto result = Value::fromJSON(c.text);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().code(), 3840) << c.name;
        EXPECT_NE(result.error().message().find("deeper than 512"), std::string::npos) << result.error().message();
    }
    // Brackets inside strings are text, not nesting.
    const std::string open = "[\"[{\\\"\",";
    // Each open is 8 bytes and adds one array, with [{ and an escaped quote inside a string. The
    // limit is broken by the 513th array, which starts at byte 512 * 8 = 4096; counting the
    // brackets in the strings would put the error earlier.
    auto quoted = Value::fromJSON(nested(600, open, "]"));
    ASSERT_FALSE(quoted);
    EXPECT_NE(quoted.error().message().find("byte " + std::to_string(512 * open.size())), std::string::npos)
        << quoted.error().message();
}

} // namespace
