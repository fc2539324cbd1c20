/*
 * Round-trips values and a small struct through the keyed archiver and checks that foreign bytes
 * are refused. The first test drives NSCoder directly: values are written under keys, encodedData
 * turns them into bytes and coderWithData reads those back. Parcel supplies the encodeWithCoder
 * and initWithCoder pair that the root-object calls go through. The last test feeds coderWithData
 * near misses and expects the same NotAnArchive error for each.
 */
#include <gtest/gtest.h>

#include "platform/foundation/NSKeyedArchiver.h"

namespace {

struct Parcel {
    std::string label;
    std::int64_t count { 0 };
    double weight { 0 };
    void encodeWithCoder(NSCoder& coder) const
    {
        coder.encodeObject_forKey(Value(label), "label");
        coder.encodeInt64_forKey(count, "count");
        coder.encodeDouble_forKey(weight, "weight");
    }
    // The label is the required field. A missing weight would read as 0 and raise no error, so the
    // presence check has to come before the decoding.
    static Result<Parcel> initWithCoder(const NSCoder& coder)
    {
        if (!coder.containsValueForKey("label"))
            return makeError("Parcel", 1, "no label");
        return Parcel { coder.decodeObjectForKey("label").stringValue(), coder.decodeInt64ForKey("count"),
            coder.decodeDoubleForKey("weight") };
    }
};

// Each kind comes back as the kind it went in as.
TEST(NSKeyedArchiver, ValuesComeBackOfTheirKindUnderTheirNames)
{
    struct Case {
        const char* key;
        Value value;
    };
    // 2^40 does not fit in 32 bits, so narrowing on the way would show. 2.0 has no fraction and
    // could slip into an integer; it must come back as a double.
    const Case cases[] = {
        { "integer", Value(std::int64_t(1) << 40) },
        { "double", Value(0.5) },
        { "whole double", Value(2.0) },
        { "bool", Value(true) },
        { "text", Value("Rug") },
        { "data", Value(Bytes { 0, 1, 255 }) },
        { "nested", Value::dict({ { "x", 1.5 }, { "y", -2 } }) },
        { "list", Value::array({ Value(1), Value("two") }) },
    };
    NSCoder out;
    for (const auto& c : cases)
        out.encodeObject_forKey(c.value, c.key);
    auto data = out.encodedData();
    ASSERT_TRUE(data) << data.error().message();
    auto in = NSCoder::coderWithData(*data);
    ASSERT_TRUE(in) << in.error().message();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Value back = in->decodeObjectForKey(c.key);
        // Checked apart from equality, so the test does not depend on whether == tells an integer
        // 2 from a double 2.0.
        EXPECT_EQ(back.kind(), c.value.kind());
        EXPECT_EQ(back, c.value);
    }
    // What was never written reads as nothing.
    EXPECT_FALSE(in->containsValueForKey("missing"));
    EXPECT_TRUE(in->decodeObjectForKey("missing").isNil());
    EXPECT_EQ(in->decodeDoubleForKey("missing"), 0);
    EXPECT_FALSE(in->decodeBoolForKey("missing"));
    EXPECT_EQ(in->decodeInt64ForKey("integer"), std::int64_t(1) << 40);
}

TEST(NSKeyedArchiver, AnObjectGoesThroughItsOwnCoderMethods)
{
    auto data = NSKeyedArchiver::archivedDataWithRootObject(Parcel { "Kitchen", 3, 1.25 });
    ASSERT_TRUE(data);
    auto back = NSKeyedUnarchiver::unarchivedObjectFromData<Parcel>(*data);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(back->label, "Kitchen");
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(back->weight, 1.25);
    // A nil value is left out, so the object's own check sees it missing.
    NSCoder empty;
    empty.encodeObject_forKey(Value(), "label");
    auto none = NSKeyedUnarchiver::unarchivedObjectFromData<Parcel>(*empty.encodedData());
    ASSERT_FALSE(none);
    // The bytes here are a valid archive, so the error has to come from initWithCoder; its domain
    // tells it from a NotAnArchive refusal.
    EXPECT_EQ(none.error().domain(), "Parcel");
}

// Bytes that are not one of our archives are refused, not read as an
// object with every value missing.
TEST(NSKeyedArchiver, WhatIsNotAnArchiveIsRefused)
{
    auto plainList = Value::dict({ { "label", "Kitchen" } }).toPlist(Value::PlistFormat::Binary);
    ASSERT_TRUE(plainList);
    auto otherArchiver = Value::dict({ { "$archiver", "Other" }, { "$root", Value::dict() } }).toPlist(Value::PlistFormat::XML);
    ASSERT_TRUE(otherArchiver);
    // Carries the archiver's own name, but as JSON, so searching the bytes for that name would not
    // be enough to refuse it.
    std::string json = R"({"$archiver":"NSKeyedArchiver","$root":{}})";
    auto good = NSCoder().encodedData();
    ASSERT_TRUE(good);
    // The first half of a real archive. Its opening bytes are genuine, so a look at the start
    // alone would accept it.
    Bytes cut(good->begin(), good->begin() + long(good->size() / 2));
    const std::pair<const char*, Bytes> cases[] = {
        { "nothing", {} },
        { "a property list of another kind", *plainList },
        { "another archiver's", *otherArchiver },
        { "JSON text", Bytes(json.begin(), json.end()) },
        { "an archive cut short", cut },
    };
    for (const auto& [what, bytes] : cases) {
        auto coder = NSCoder::coderWithData(bytes);
        // ASSERT, because error() is read next and needs a failed result.
        ASSERT_FALSE(coder) << what;
        EXPECT_EQ(coder.error().domain(), NSCoder::kErrorDomain) << what;
        EXPECT_EQ(coder.error().code(), NSCoder::NotAnArchive) << what;
    }
}

} // namespace
