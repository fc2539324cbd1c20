/*
 * Exercises the static JVSLKVOperator calls against the shared store and NSUserDefaults. Text and
 * number writes land under the bare key, while object writes land as encoded text under the key
 * plus "__v2". Reads try the store first, then the user defaults, then the default the caller
 * passed. The tests write to one store that outlives each of them, so the fixture builds keys from
 * the test's name and clears the user defaults it set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/kv/JVSLKVInstance.h"
#include "foundation/kv/JVSLKVOperator.h"
#include "foundation/kv/NSStringJVSLHash.h"
#include "platform/foundation/NSUserDefaults.h"

namespace {

// Values written to the store are not cleaned up here; unique keys alone keep them from reaching
// other tests. Just the user defaults entries made through setDefault are removed.
class KVOperatorTest : public ::testing::Test {
protected:
    // Keys unique to the test, so tests sharing the one store stay apart.
    std::string key(std::string_view name) const
    {
        // In TextWritesAndNilValues the name "k" becomes "TextWritesAndNilValues.k", so another
        // test may use "k" too. This needs a running test, since gtest has no current test info
        // outside one.
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->name()) + "." + std::string(name);
    }
    // Use this instead of writing to NSUserDefaults directly: the key is remembered for TearDown,
    // and an entry left behind would keep answering reads as the fallback.
    void setDefault(const std::string& k, const Value& v)
    {
        NSUserDefaults::standardUserDefaults()->setObject(v, k);
        m_defaults.push_back(k);
    }
    void TearDown() override
    {
        for (const auto& k : m_defaults)
            NSUserDefaults::standardUserDefaults()->removeObjectForKey(k);
    }

private:
    std::vector<std::string> m_defaults;
};

} // namespace

TEST_F(KVOperatorTest, TheStoreIsNamedAndKeyedFromBundleAndDevice)
{
    JVSLKVOperator::createKVInstance();
    auto instance = JVSLKVInstance::defaultInstance();
    ASSERT_TRUE(instance->kvInstance());
    EXPECT_EQ(instance, JVSLKVInstance::defaultInstance());
    std::string source = JVSLKVInstance::sourceText();
    // Both the store's name and its key come from the same source text: the name is the full
    // 32-digit MD5 hex, the key the 16 characters of the middle form taken as bytes. A change to
    // the source text therefore points at a different path with a different key, and existing data
    // is no longer found.
    EXPECT_EQ(JVSLKVInstance::storeIdentifier(), md5JVSLHashToLower32Bit(source));
    EXPECT_EQ(JVSLKVInstance::storeKey(), bytesFromString(md5JVSLHashToLower16Bit(source)));
    EXPECT_EQ(instance->kvInstance()->path(), JVSLKVInstance::storeDirectory() + "/" + JVSLKVInstance::storeIdentifier());
}

TEST_F(KVOperatorTest, TextWritesAndNilValues)
{
    auto k = key("k");
    EXPECT_TRUE(JVSLKVOperator::setStringValue_forKey(Value("first"), k));
    // Writing nil as text reports success but changes nothing, so "first" is still there. It is
    // not a way to remove a value.
    EXPECT_TRUE(JVSLKVOperator::setStringValue_forKey(Value(), k));
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value("first"));

    EXPECT_FALSE(JVSLKVOperator::setStringValue_forKey(Value(12), k)) << "a number is not text";
    // An encoder that answers nullopt makes the write fail; otherwise its result is what gets
    // stored, here "x" turned into "x!".
    EXPECT_FALSE(JVSLKVOperator::setStringValue_forKey_withEncoder(Value("x"), k,
        [](const Value&) { return std::optional<std::string>(); }));
    EXPECT_TRUE(JVSLKVOperator::setStringValue_forKey_withEncoder(Value("x"), k,
        [](const Value& v) { return std::optional<std::string>(v.stringValue() + "!"); }));
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value("x!"));

    // Unlike the text write, an object write refuses nil. The read after it finds nothing either,
    // because "x!" sits under the bare key and object reads of the store use the suffixed one.
    EXPECT_FALSE(JVSLKVOperator::setObjectValue(Value(), k));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSString"), Value());
}

TEST_F(KVOperatorTest, NumbersAreStoredAsTheirText)
{
    // Booleans become "1" and "0", not words, so a stored true cannot be told from a stored 1
    // afterwards.
    struct Case {
        Value number;
        const char* text;
    } cases[] = {
        { Value(true), "1" }, { Value(false), "0" }, { Value(42), "42" }, { Value(3.5), "3.5" }, { Value(-7), "-7" },
    };
    for (const auto& c : cases) {
        auto k = key(c.text);
        ASSERT_TRUE(JVSLKVOperator::setNumberValue(c.number, k));
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value(c.text));
    }
    // The value's kind decides, not its content: text that spells a number is refused.
    EXPECT_FALSE(JVSLKVOperator::setNumberValue(Value("12"), key("text")));
}

TEST_F(KVOperatorTest, TypedReadsDecodeTheStoredText)
{
    using Read = Value (*)(std::string_view);
    // Each row pairs a stored text with the reader to call. Integer reads skip leading blanks and
    // zeros and stop at the first other character, so "  0012abc" gives 12. Out of range values
    // clamp: 3000000000 read as int gives 2147483647, while the wider readers keep it. For
    // booleans "007" is true, since the zeros are passed over before the 7, but "-1" is false.
    struct Case {
        const char* text;
        Read read;
        Value expected;
    } cases[] = {
        { "  0012abc", JVSLKVOperator::intValueForKey, Value(12) },
        { "-45", JVSLKVOperator::intValueForKey, Value(-45) },
        { "3000000000", JVSLKVOperator::intValueForKey, Value(std::numeric_limits<std::int32_t>::max()) },
        { "3000000000", JVSLKVOperator::integerValueForKey, Value(3000000000LL) },
        { "-9000000000", JVSLKVOperator::longLongValueForKey, Value(-9000000000LL) },
        { "abc", JVSLKVOperator::intValueForKey, Value(0) },
        { "2.5e3xyz", JVSLKVOperator::doubleValueForKey, Value(2500.0) },
        { "3.14", JVSLKVOperator::floatValueForKey, Value(3.14f) },
        { "nope", JVSLKVOperator::doubleValueForKey, Value(0.0) },
        { "YES", JVSLKVOperator::boolValueForKey, Value(true) },
        { "  true", JVSLKVOperator::boolValueForKey, Value(true) },
        { "007", JVSLKVOperator::boolValueForKey, Value(true) },
        { "0", JVSLKVOperator::boolValueForKey, Value(false) },
        { "no", JVSLKVOperator::boolValueForKey, Value(false) },
        { "-1", JVSLKVOperator::boolValueForKey, Value(false) },
        { "", JVSLKVOperator::boolValueForKey, Value(false) },
    };
    int i = 0;
    for (const auto& c : cases) {
        // Keys are numbered rather than built from the text, because some texts occur in two rows
        // with different readers.
        auto k = key(std::to_string(i++));
        ASSERT_TRUE(JVSLKVOperator::setStringValue_forKey(Value(c.text), k));
        Value got = c.read(k);
        EXPECT_EQ(got, c.expected) << "text \"" << c.text << "\" read as " << got.toJSON();
        // The kind is compared separately, so the check does not rest on how equality treats
        // numbers of different kinds.
        EXPECT_EQ(got.kind(), c.expected.kind()) << c.text;
    }
}

TEST_F(KVOperatorTest, DefaultsOnlyWhenNothingIsFound)
{
    auto k = key("absent");
    // With no default given, a missing key answers nil rather than false, so callers can tell "not
    // set" from "set to false".
    EXPECT_EQ(JVSLKVOperator::boolValueForKey(k), Value());
    EXPECT_EQ(JVSLKVOperator::boolValueForKey_defaultValue(k, Value(true)), Value(true));
    EXPECT_EQ(JVSLKVOperator::intValueForKey_defaultValue(k, Value(9)), Value(9));

    // Text that is no number still counts as present.
    auto junk = key("junk");
    JVSLKVOperator::setStringValue_forKey(Value("junk"), junk);
    // The default 9 is not used: the key exists, and its text converts to 0.
    EXPECT_EQ(JVSLKVOperator::intValueForKey_defaultValue(junk, Value(9)), Value(0));
    // A decoder answering nil falls back to the default.
    EXPECT_EQ(JVSLKVOperator::objectStringValueForKey(junk, [](const std::string&) { return Value(); }, Value("d")),
        Value("d"));
}

TEST_F(KVOperatorTest, TheTwoKeySpacesStayApart)
{
    auto k = key("flag");
    // The boolean is stored as "1" under the suffixed key, so it comes back as the number 1 and
    // the bare key stays empty.
    ASSERT_TRUE(JVSLKVOperator::setObjectValue(Value(true), k));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSNumber"), Value(1));
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value());
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k + "__v2"), Value("1"));

    // The same name now holds two values at once, "bare" under the plain key and "1" under the
    // suffixed one. Neither write disturbs the other, and the single removal below clears both.
    ASSERT_TRUE(JVSLKVOperator::setStringValue_forKey(Value("bare"), k));
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value("bare"));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSString"), Value("1"));

    EXPECT_TRUE(JVSLKVOperator::removeValueForKey(k));
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value());
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSNumber"), Value());
}

TEST_F(KVOperatorTest, ObjectsOfEveryKindRoundTrip)
{
    // Nesting, a null, a fraction and a boolean are mixed in so that the JSON encoding is tested
    // below the top level as well.
    Value dict = Value::dict({ { "id", 7 }, { "name", "Home" }, { "rooms", Value::array({ 1, 2.5, Value::null(), true }) } });
    Value array = Value::array({ "a", Value::dict({ { "b", 1 } }) });
    struct Case {
        const char* name;
        Value value;
        const char* objectClass;
    } cases[] = {
        { "text", Value("hello"), "NSString" },
        { "int", Value(42), "NSNumber" },
        { "double", Value(-2.25), "NSNumber" },
        { "bytes", Value(Bytes { 9, 8, 7 }), "NSData" },
        { "date", Value::date(1'600'000'000.5), "NSDate" },
        { "dict", dict, "NSDictionary" },
        { "mdict", dict, "NSMutableDictionary" },
        { "array", array, "NSArray" },
        { "marray", array, "NSMutableArray" },
    };
    for (const auto& c : cases) {
        auto k = key(c.name);
        ASSERT_TRUE(JVSLKVOperator::setObjectValue(c.value, k)) << c.name;
        EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, c.objectClass), c.value) << c.name;
    }
    // The decoded type is not checked against the class asked for.
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(key("dict"), "NSArray"), dict);
    // This reads what the loop stored under "array", so it has to come after the loop.
    EXPECT_EQ(JVSLKVOperator::arrayValueForKey(key("array")), array);
}

TEST_F(KVOperatorTest, RefusesValuesThatAreNotJSON)
{
    auto k = key("bad");
    // Bytes and dates can be stored on their own but not inside a collection, which has to be
    // expressible as JSON. NaN inside an array and a bare null are refused as well, and the last
    // read shows that no refused write left anything behind.
    EXPECT_FALSE(JVSLKVOperator::setObjectValue(Value::dict({ { "blob", Value(Bytes { 1 }) } }), k));
    EXPECT_FALSE(JVSLKVOperator::setObjectValue(Value::array({ Value::date(5) }), k));
    EXPECT_FALSE(JVSLKVOperator::setObjectValue(Value::array({ std::nan("") }), k));
    EXPECT_FALSE(JVSLKVOperator::setObjectValue(Value::null(), k));
    EXPECT_EQ(JVSLKVOperator::arrayValueForKey(k), Value());
}

TEST_F(KVOperatorTest, BrokenJSONAndUnparsableNumbersGiveTheDefault)
{
    auto k = key("k");
    // The cut-off JSON is written as plain text straight to the suffixed key, because
    // setObjectValue would encode its value properly. The same text also serves as the unparsable
    // number for the NSNumber read.
    JVSLKVOperator::setStringValue_forKey(Value("{\"a\":"), k + "__v2");
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass_defaultValue(k, "NSDictionary", Value("d")), Value("d"));
    EXPECT_EQ(JVSLKVOperator::arrayValueForKey_defaultValue(k, Value("d")), Value("d"));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass_defaultValue(k, "NSNumber", Value(5)), Value(5));
}

TEST_F(KVOperatorTest, UserDefaultsAreTheFallback)
{
    auto k = key("legacy");
    setDefault(k, Value("42"));
    // Every typed text read answers the defaults' object as it is.
    EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value("42"));
    // The answer is still the text "42", not the number 42, so a caller of a typed read may get
    // another kind when the value comes from the defaults.
    EXPECT_EQ(JVSLKVOperator::intValueForKey(k), Value("42"));
    EXPECT_EQ(JVSLKVOperator::boolValueForKey(k), Value("42"));
    EXPECT_EQ(JVSLKVOperator::doubleValueForKey(k), Value("42"));
    for (auto cls : { "NSString", "NSNumber", "NSData", "NSDate", "NSMutableString" })
        EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, cls), Value("42")) << cls;
    // Collections look under the suffixed key only.
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSDictionary"), Value());
    EXPECT_EQ(JVSLKVOperator::arrayValueForKey(k), Value());
    setDefault(k + "__v2", Value::array({ 1 }));
    EXPECT_EQ(JVSLKVOperator::arrayValueForKey(k), Value::array({ 1 }));

    // The store wins when it has a value; a class without a row never reads it.
    JVSLKVOperator::setObjectValue(Value("stored"), k);
    // "stored" lies under the suffixed key, and the NSString read finds it there before turning to
    // the bare key's entry in the defaults.
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSString"), Value("stored"));
    EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSMutableString"), Value("42"));

    // Removal leaves the defaults alone.
    JVSLKVOperator::removeValueForKey(k);
    EXPECT_EQ(NSUserDefaults::standardUserDefaults()->objectForKey(k), Value("42"));
}

TEST_F(KVOperatorTest, RemovingAListActsOnBothKeySpaces)
{
    std::vector<std::string> keys { key("a"), key("b") };
    for (const auto& k : keys) {
        // Each key gets a value in both spaces, so a list removal that missed one of them would
        // fail a check below.
        JVSLKVOperator::setStringValue_forKey(Value("bare"), k);
        JVSLKVOperator::setObjectValue(Value::dict({ { "x", 1 } }), k);
    }
    EXPECT_TRUE(JVSLKVOperator::removeValueForKeys(keys));
    for (const auto& k : keys) {
        EXPECT_EQ(JVSLKVOperator::stringValueForKey(k), Value());
        EXPECT_EQ(JVSLKVOperator::objectValueForKey_objectClass(k, "NSDictionary"), Value());
    }
}

TEST_F(KVOperatorTest, NumberTextInTheCurrentLocale)
{
    // The whole text must be a number here, unlike the typed reads: "12abc" and " 4" give nil
    // instead of 12 and 4. Twenty nines exceed 64 bits and come back as the double 1e20.
    struct Case {
        const char* text;
        Value expected;
    } cases[] = {
        { "42", Value(42) }, { "-3.5", Value(-3.5) }, { "+7", Value(7) }, { ".5", Value(0.5) },
        { "5.", Value(5) }, { "abc", Value() }, { "", Value() }, { "1.2.3", Value() }, { " 4", Value() },
        { "12abc", Value() }, { "-", Value() }, { "99999999999999999999", Value(1e20) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(JVSLKVOperator::numberFromText(c.text), c.expected) << "\"" << c.text << "\"";
}
