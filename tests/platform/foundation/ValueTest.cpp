/*
 * Checks how Value builds, converts, compares and edits its kinds. The broad tests hold a local
 * table of named cases and run the same expectations over every row, while the narrower ones build
 * a few values and step through edits in order. Tests share no values, so they can run alone or in
 * any order; within a test that edits a value, later lines depend on the earlier ones. Taken
 * together, the cases fix one contract: a read or lookup that does not fit the kind gives a
 * neutral result such as false, 0, empty text or nil.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

namespace {

// A minimal NSObject subclass that gives the tests a real object to hold, and a derived pointer
// type to construct from and to get back through objectAs.
class ValueTestWidget : public NSObject {
    JV_CLASS(ValueTestWidget, NSObject)
};

using Kind = Value::Kind;

TEST(ValueTest, ConstructorsGiveTheirKind)
{
    auto widget = std::make_shared<ValueTestWidget>();
    struct Case {
        const char* name;
        Value value;
        Kind kind;
    };
    // The rows vary the C++ argument type as well as the value, because each type must reach the
    // right constructor: a string literal has to become String and not Bool, and 1.5f has to widen
    // to Double. Null pointers, whether to char, NSObject or a derived class, give Nil, so a
    // String or Object never stands for a missing pointer. Nil and the null marker are separate
    // kinds.
    const Case cases[] = {
        { "default", Value(), Kind::Nil },
        { "null marker", Value::null(), Kind::Null },
        { "bool", Value(true), Kind::Bool },
        { "int", Value(7), Kind::Integer },
        { "unsigned", Value(7u), Kind::Integer },
        { "long long", Value(-7LL), Kind::Integer },
        { "double", Value(1.5), Kind::Double },
        { "float", Value(1.5f), Kind::Double },
        { "C string", Value("x"), Kind::String },
        { "null C string", Value(static_cast<const char*>(nullptr)), Kind::Nil },
        { "std::string", Value(std::string("x")), Kind::String },
        { "string_view", Value(std::string_view("x")), Kind::String },
        { "bytes", Value(Bytes { 1, 2 }), Kind::Data },
        { "date", Value::date(0), Kind::Date },
        { "array", Value::array({ 1 }), Kind::Array },
        { "dictionary", Value::dict({ { "a", 1 } }), Kind::Dictionary },
        { "object", Value(widget), Kind::Object },
        { "null object", Value(std::shared_ptr<NSObject>()), Kind::Nil },
        { "null derived object", Value(std::shared_ptr<ValueTestWidget>()), Kind::Nil },
    };
    // All rows fail at the same source line, so the streamed name is what tells them apart.
    for (const auto& c : cases)
        EXPECT_EQ(c.value.kind(), c.kind) << c.name;
}

TEST(ValueTest, TypedReadsCoerceLikeThePlatform)
{
    // These are the limits at which integer reads saturate: 1e30 reads as kMax and -1e30 as kMin.
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // Each row pairs one value with the expected result of all four reads, which need not agree:
    // 0.5 is true as a bool but 0 as an integer.
    struct Case {
        const char* name;
        Value value;
        bool b;
        std::int64_t i;
        double d;
        std::string s;
    };
    // Text is read by its leading number, after any leading spaces, so " 42abc" gives 42. The
    // integer and double reads parse separately: for "1e3" the integer read stops at the e and
    // gives 1, while the double read gives 1000. Likewise "1e999" gives 1 and infinity. Words such
    // as "true" and "YES" count as true although both numeric reads give 0. Data, dates and
    // containers give neutral results from all four reads.
    const Case cases[] = {
        { "nil", Value(), false, 0, 0, "" },
        { "null marker", Value::null(), false, 0, 0, "" },
        { "true", Value(true), true, 1, 1, "1" },
        { "false", Value(false), false, 0, 0, "0" },
        { "zero", Value(0), false, 0, 0, "0" },
        { "positive int", Value(42), true, 42, 42, "42" },
        { "negative int", Value(-7), true, -7, -7, "-7" },
        { "int64 max", Value(kMax), true, kMax, double(kMax), "9223372036854775807" },
        { "double truncates", Value(2.9), true, 2, 2.9, "2.9" },
        { "negative double truncates", Value(-2.9), true, -2, -2.9, "-2.9" },
        { "half", Value(0.5), true, 0, 0.5, "0.5" },
        { "whole double prints bare", Value(3.0), true, 3, 3, "3" },
        { "huge double saturates", Value(1e30), true, kMax, 1e30, "1e+30" },
        { "huge negative double saturates", Value(-1e30), true, kMin, -1e30, "-1e+30" },
        { "text one", Value("1"), true, 1, 1, "1" },
        { "text zero", Value("0"), false, 0, 0, "0" },
        { "text zero point zero", Value("0.0"), false, 0, 0, "0.0" },
        { "leading number", Value(" 42abc"), true, 42, 42, " 42abc" },
        { "not a number", Value("abc"), false, 0, 0, "abc" },
        { "empty text", Value(""), false, 0, 0, "" },
        { "text true", Value("true"), true, 0, 0, "true" },
        { "text YES", Value("YES"), true, 0, 0, "YES" },
        { "text false", Value("false"), false, 0, 0, "false" },
        { "text no", Value("no"), false, 0, 0, "no" },
        { "signed text", Value("-5"), true, -5, -5, "-5" },
        { "plus sign", Value("+8"), true, 8, 8, "+8" },
        { "decimal text", Value("1.9"), true, 1, 1.9, "1.9" },
        { "fraction text", Value("0.25"), true, 0, 0.25, "0.25" },
        { "leading dot", Value(".5"), true, 0, 0.5, ".5" },
        { "exponent text", Value("1e3"), true, 1, 1000, "1e3" },
        { "hex is not read", Value("0x10"), false, 0, 0, "0x10" },
        { "inf is not a number", Value("inf"), false, 0, 0, "inf" },
        { "text above int64", Value("99999999999999999999"), true, kMax, 1e20, "99999999999999999999" },
        { "text below int64", Value("-99999999999999999999"), true, kMin, -1e20, "-99999999999999999999" },
        { "text beyond double", Value("1e999"), true, 1, HUGE_VAL, "1e999" },
        { "data", Value(Bytes { 1 }), false, 0, 0, "" },
        { "date", Value::date(12), false, 0, 0, "" },
        { "array", Value::array({ 1 }), false, 0, 0, "" },
        { "dictionary", Value::dict({ { "a", 1 } }), false, 0, 0, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.boolValue(), c.b) << c.name;
        EXPECT_EQ(c.value.intValue(), c.i) << c.name;
        // The macro allows a difference of a few units in the last place, and an infinite result
        // still matches HUGE_VAL.
        EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.d) << c.name;
        EXPECT_EQ(c.value.stringValue(), c.s) << c.name;
    }
}

TEST(ValueTest, NaNReadsAsZeroIntegerButTrue)
{
    // NaN needs its own test because it never equals itself, so a table row could not compare it.
    // It is true because it is not equal to zero, yet its integer read is a fixed 0.
    Value nan(std::nan(""));
    EXPECT_EQ(nan.intValue(), 0);
    EXPECT_TRUE(std::isnan(nan.doubleValue()));
    EXPECT_TRUE(nan.boolValue());
}

TEST(ValueTest, ExactAccessIsEmptyForOtherKinds)
{
    auto widget = std::make_shared<ValueTestWidget>();
    Value data(Bytes { 9, 8 });
    Value date = Value::date(-1.5);
    Value object(widget);
    Value text("t");

    EXPECT_EQ(data.dataValue(), (Bytes { 9, 8 }));
    EXPECT_TRUE(text.dataValue().empty());
    EXPECT_DOUBLE_EQ(date.dateValue(), -1.5);
    // A date of 0 is also a valid date, so a caller that must tell the two apart has to check the
    // kind first.
    EXPECT_EQ(text.dateValue(), 0);
    EXPECT_EQ(object.objectValue(), widget);
    EXPECT_EQ(object.objectAs<ValueTestWidget>(), widget);
    EXPECT_EQ(text.objectValue(), nullptr);
    EXPECT_EQ(text.objectAs<ValueTestWidget>(), nullptr);
    // This one is an ASSERT because the next line dereferences the pointer.
    ASSERT_NE(text.asString(), nullptr);
    EXPECT_EQ(*text.asString(), "t");
    EXPECT_EQ(data.asString(), nullptr);
    // The as... accessors answer a wrong kind with a null pointer, while arrayValue and
    // dictionaryValue answer with an empty container that can be used without a check.
    EXPECT_EQ(text.asArray(), nullptr);
    EXPECT_EQ(text.asDictionary(), nullptr);
    EXPECT_TRUE(text.arrayValue().empty());
    EXPECT_TRUE(text.dictionaryValue().empty());
    EXPECT_EQ(Value::array({ 1, 2 }).arrayValue().size(), 2u);
    EXPECT_EQ(Value::dict({ { "k", 1 } }).dictionaryValue().size(), 1u);
}

TEST(ValueTest, IsEmptyOnEveryKind)
{
    struct Case {
        const char* name;
        Value value;
        bool empty;
    };
    // Emptiness is about having no content, not about being false or zero. A single space, one
    // zero byte and an array holding only the null marker all count as content, and so do the
    // number 0, false and date 0.
    const Case cases[] = {
        { "nil", Value(), true },
        { "null marker", Value::null(), true },
        { "empty text", Value(""), true },
        { "text", Value(" "), false },
        { "empty data", Value(Bytes {}), true },
        { "data", Value(Bytes { 0 }), false },
        { "empty array", Value::array(), true },
        { "array", Value::array({ Value::null() }), false },
        { "empty dictionary", Value::dict(), true },
        { "dictionary", Value::dict({ { "a", Value() } }), false },
        { "zero", Value(0), false },
        { "false", Value(false), false },
        { "date", Value::date(0), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.isEmpty(), c.empty) << c.name;
}

TEST(ValueTest, LookupsAreNilSafeOnEveryKind)
{
    // The list covers every kind, so a lookup that assumes a container would show up here.
    const Value samples[] = {
        Value(), Value::null(), Value(true), Value(3), Value(2.5), Value("text"), Value(Bytes { 1, 2, 3 }),
        Value::date(5), Value(std::make_shared<ValueTestWidget>()), Value::array({ 1, 2 }),
        Value::dict({ { "a", Value::dict({ { "b", 1 } }) } }),
    };
    for (const Value& v : samples) {
        // Adds the sample's JSON to any failure in this pass, which also means toJSON has to cope
        // with every kind, objects and raw bytes included.
        SCOPED_TRACE(v.toJSON());
        EXPECT_TRUE(v["missing"].isNil());
        EXPECT_TRUE(v[99].isNil());
        EXPECT_TRUE(v[-1].isNil());
        // The largest unsigned index checks that the bounds test does not wrap round to a valid
        // position.
        EXPECT_TRUE(v[std::size_t(-1)].isNil());
        // The first lookup gives nil, and the next two are made on that nil, so a whole chain can
        // be written without checks between steps.
        EXPECT_TRUE(v["missing"][0]["deeper"].isNil());
        EXPECT_FALSE(v.contains("missing"));
        // count covers container entries only: "text" and the three bytes both give 0, not their
        // length.
        if (!v.isArray() && !v.isDictionary()) {
            EXPECT_EQ(v.count(), 0u);
        }
    }

    Value array = Value::array({ "zero", "one" });
    EXPECT_EQ(array[1].stringValue(), "one");
    EXPECT_TRUE(array[2].isNil());
    // A text key is not turned into an index, and below an integer index does not pick a
    // dictionary entry by position.
    EXPECT_TRUE(array["0"].isNil());
    EXPECT_EQ(array.count(), 2u);

    Value nested = Value::dict({ { "a", Value::dict({ { "b", Value::array({ 10, 20 }) } }) } });
    EXPECT_EQ(nested["a"]["b"][1].intValue(), 20);
    EXPECT_TRUE(nested["a"]["b"][2].isNil());
    EXPECT_TRUE(nested[0].isNil());
    EXPECT_TRUE(nested.contains("a"));
    EXPECT_EQ(nested.count(), 1u);
}

TEST(ValueTest, CopiesAreDeepButShareObjects)
{
    auto widget = std::make_shared<ValueTestWidget>();
    Value original = Value::dict({ { "list", Value::array({ 1, Value::dict({ { "x", 1 } }) }) }, { "obj", widget } });
    Value copy = original;

    // asDictionary and asArray point into the copy's own storage, so these edits change it in
    // place, at two levels of nesting. If the copy shared its containers, the original list would
    // grow to 3 entries and its x would become 99.
    copy.asDictionary()->at("list").append(2);
    copy.asDictionary()->at("list").asArray()->at(1).set("x", 99);
    copy.set("new", true);

    EXPECT_EQ(original["list"].count(), 2u);
    EXPECT_EQ(original["list"][1]["x"].intValue(), 1);
    EXPECT_FALSE(original.contains("new"));
    EXPECT_EQ(copy["list"].count(), 3u);
    EXPECT_EQ(copy["list"][1]["x"].intValue(), 99);
    // Objects are the exception to the deep copy: both values hold the same pointer, so a change
    // to the object would be seen through either.
    EXPECT_EQ(copy["obj"].objectValue(), original["obj"].objectValue());
}

TEST(ValueTest, DictLiteralKeepsEveryPairAndMarksNilAsNull)
{
    // A nil given in the literal is stored as the null marker, so its key survives and the count
    // stays at 4. This differs from set, where nil removes the key.
    Value d = Value::dict({ { "a", 1 }, { "b", Value() }, { "c", Value::null() }, { "", "empty key" } });
    ASSERT_EQ(d.count(), 4u);
    EXPECT_EQ(d["a"].intValue(), 1);
    EXPECT_TRUE(d["b"].isNull());
    EXPECT_TRUE(d["c"].isNull());
    EXPECT_EQ(d[""].stringValue(), "empty key");

    // With a repeated key the last pair wins, leaving one entry with the value 2.
    Value repeated = Value::dict({ { "k", 1 }, { "k", 2 } });
    EXPECT_EQ(repeated.count(), 1u);
    EXPECT_EQ(repeated["k"].intValue(), 2);
}

TEST(ValueTest, SetRemoveAndAppend)
{
    Value v;
    // The first set turns a nil value into a dictionary, and set returns the value itself so that
    // calls can be chained.
    v.set("a", 1).set("b", "two");
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(v.count(), 2u);

    v.set("a", Value());
    EXPECT_FALSE(v.contains("a"));
    v.set("b", Value::null());
    EXPECT_TRUE(v["b"].isNull()) << "the null marker is a value, not a removal";
    v.remove("b").remove("never there");
    EXPECT_EQ(v.count(), 0u);

    Value unset;
    // There is nothing to remove, yet the nil value still becomes an empty dictionary.
    unset.set("x", Value());
    EXPECT_TRUE(unset.isDictionary());
    EXPECT_EQ(unset.count(), 0u);

    Value list;
    // Unlike set, append keeps nil as an element. The count of 3 matters here, since reading past
    // the end would give nil too.
    list.append(1).append(Value()).append("x");
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(list.count(), 3u);
    EXPECT_TRUE(list[1].isNil());

    // Other kinds are left alone.
    Value text("text");
    text.set("a", 1).append(2).remove("a");
    EXPECT_EQ(text, Value("text"));
    Value array = Value::array({ 1 });
    array.set("a", 1);
    EXPECT_EQ(array, Value::array({ 1 }));
    Value dict = Value::dict({ { "a", 1 } });
    dict.append(2);
    EXPECT_EQ(dict, Value::dict({ { "a", 1 } }));
    // The null marker is not a blank to be filled: only nil turns into a container on first use.
    Value null = Value::null();
    null.set("a", 1).append(1);
    EXPECT_TRUE(null.isNull());
}

TEST(ValueTest, SetPathCreatesDictionariesOnTheWay)
{
    Value v;
    v.setPath({ "a", "b", "c" }, 1);
    EXPECT_EQ(v["a"]["b"]["c"].intValue(), 1);

    // The existing a and b are reused, so c stays beside the new d.
    v.setPath({ "a", "b", "d" }, "x");
    EXPECT_EQ(v["a"]["b"].count(), 2u);

    // Nil at the end of a path removes just the last key and leaves its sibling and parents in
    // place.
    v.setPath({ "a", "b", "c" }, Value());
    EXPECT_FALSE(v["a"]["b"].contains("c"));
    EXPECT_EQ(v["a"]["b"]["d"].stringValue(), "x");

    // Removing along a path that does not exist creates nothing.
    v.setPath({ "p", "q" }, Value());
    EXPECT_FALSE(v.contains("p"));

    // A value of another kind on the way stops the walk.
    v.set("leaf", 5);
    v.setPath({ "leaf", "inner" }, 1);
    EXPECT_EQ(v["leaf"], Value(5));

    // Copies are deep, so this snapshot would reveal any change made by the empty path.
    Value before = v;
    v.setPath({}, 1);
    EXPECT_EQ(v, before);
}

TEST(ValueTest, Equality)
{
    auto w1 = std::make_shared<ValueTestWidget>();
    auto w2 = std::make_shared<ValueTestWidget>();
    struct Case {
        const char* name;
        Value a;
        Value b;
        bool equal;
    };
    // Integers and doubles compare by exact value, not by converting the integer to double:
    // 9007199254740993 would round to 9007199254740992.0 and wrongly match, as int64 max would
    // with 2^63. Bools, text and dates never equal a number. Objects compare by identity, and
    // containers apply the same rules to their elements, so a nested 1 equals 1.0.
    const Case cases[] = {
        { "nil and nil", Value(), Value(), true },
        { "nil and null", Value(), Value::null(), false },
        { "int and same double", Value(3), Value(3.0), true },
        { "int and other double", Value(3), Value(3.5), false },
        { "int and double past 2^53", Value(std::int64_t(9007199254740993)), Value(9007199254740992.0), false },
        { "int max and 2^63", Value(std::numeric_limits<std::int64_t>::max()), Value(9223372036854775808.0), false },
        { "bool and one", Value(true), Value(1), false },
        { "bool and bool", Value(false), Value(false), true },
        { "text and number", Value("1"), Value(1), false },
        { "same bytes", Value(Bytes { 1 }), Value(Bytes { 1 }), true },
        { "dates", Value::date(1.5), Value::date(1.5), true },
        { "date and double", Value::date(1.5), Value(1.5), false },
        { "same object", Value(w1), Value(w1), true },
        { "different objects of one class", Value(w1), Value(w2), false },
        { "nested equal", Value::dict({ { "a", Value::array({ 1, "x" }) } }), Value::dict({ { "a", Value::array({ 1.0, "x" }) } }), true },
        { "nested differ", Value::dict({ { "a", Value::array({ 1, "x" }) } }), Value::dict({ { "a", Value::array({ 1, "y" }) } }), false },
        { "array order", Value::array({ 1, 2 }), Value::array({ 2, 1 }), false },
    };
    // Mixed kinds may take different paths depending on which side is which, so each pair is
    // compared both ways.
    for (const auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name << " (swapped)";
    }
}

} // namespace
