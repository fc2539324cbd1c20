/*
 * Checks reading and writing of property lists in their XML and binary forms. Expected values are
 * compared by a strict recursive comparison that also tells kinds apart. Small builders assemble
 * binary lists byte by byte, so the reader is tested against input its own writer did not make,
 * including shapes a writer would not produce. The later tests feed in damaged, cyclic, very deep
 * or unwritable data, and expect an error with a fixed domain or code instead of a value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/foundation/NSObject.h"
#include "platform/foundation/Value.h"

namespace {

using Format = Value::PlistFormat;

// Stands for a value with no property list form. The last test looks for this class name in the
// error message.
class PlistTestThing : public NSObject {
    JV_CLASS(PlistTestThing, NSObject)
};

::testing::AssertionResult identical(const Value& a, const Value& b)
{
    // Comparing kinds first keeps an integer 3 apart from a real 3.0, whatever the equality at the
    // end would say of them.
    if (a.kind() != b.kind())
        return ::testing::AssertionFailure() << "kinds differ: " << a.toJSON() << " vs " << b.toJSON();
    if (a.isArray()) {
        if (a.count() != b.count())
            return ::testing::AssertionFailure() << "lengths differ: " << a.toJSON() << " vs " << b.toJSON();
        for (std::size_t i = 0; i < a.count(); ++i) {
            // Going down element by element, instead of comparing whole arrays, applies the kind
            // check at every depth and makes the message show the innermost difference.
            if (auto r = identical(a[i], b[i]); !r)
                return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.isDictionary()) {
        if (a.count() != b.count())
            return ::testing::AssertionFailure() << "sizes differ: " << a.toJSON() << " vs " << b.toJSON();
        // With the sizes known to be equal, going through the keys of a is enough.
        for (const auto& [key, value] : a.dictionaryValue()) {
            // Keys are added as the recursion unwinds, so the innermost is named first.
            if (auto r = identical(value, b[key]); !r)
                return r << " under key " << key;
        }
        return ::testing::AssertionSuccess();
    }
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.toJSON() << " vs " << b.toJSON();
}

// Records a failure without ending the test and falls back to an empty value, so the caller's own
// comparison still runs and fails visibly. Tests that expect an error call fromPlist themselves.
Value read(const Bytes& bytes)
{
    auto result = Value::fromPlist(bytes);
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().description());
    return result.value_or(Value());
}

// Fails like read does, with empty bytes in place of the list.
Bytes write(const Value& v, Format format)
{
    auto result = v.toPlist(format);
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().description());
    return result.value_or(Bytes());
}

// A binary property list put together byte by byte, independent of libplist:
// each object is its encoded head plus the indexes it refers to.
struct Object {
    // The marker byte, then whatever follows it directly: a long count, characters, or the bytes
    // of a number.
    Bytes head;
    // Positions in the list passed to binaryPlist, counted from 0. Their width is chosen there,
    // which is why they are kept as numbers and not as bytes.
    std::vector<std::uint64_t> refs;
};

// Writes the low width bytes, highest first: 0x1234 at width 4 gives 00 00 12 34. Higher bytes are
// dropped silently, so the width must suit the value, and it may not exceed 8.
void appendBigEndian(Bytes& out, std::uint64_t v, std::size_t width)
{
    // The index is lowered within the condition, so the body sees width - 1 down to 0 and the
    // unsigned counter never wraps inside it.
    for (std::size_t i = width; i-- > 0;)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// Lays out the magic, the objects, a table of their offsets and a 32-byte trailer. A lone
// smallInt(1) sits at offset 8, its table starts at 10, the trailer at 14, and the whole takes 46
// bytes. Nothing is checked, so bad references can be built on purpose. With 2-byte references an
// index may not pass 65535, so longer lists need a larger refSize.
Bytes binaryPlist(const std::vector<Object>& objects, std::uint64_t top = 0, std::size_t refSize = 2)
{
    Bytes out = bytesFromString("bplist00");
    std::vector<std::uint64_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), o.head.begin(), o.head.end());
        for (auto r : o.refs)
            appendBigEndian(out, r, refSize);
    }
    // Must be taken before the offsets are appended, as the trailer has to name where the table
    // begins.
    std::uint64_t table = out.size();
    for (auto o : offsets)
        appendBigEndian(out, o, 4);
    // The trailer is 6 zero bytes, the offset width, the reference width, then three 8-byte
    // numbers: object count, top object and table position.
    out.insert(out.end(), 6, 0);
    out.push_back(4);
    out.push_back(std::uint8_t(refSize));
    appendBigEndian(out, objects.size(), 8);
    appendBigEndian(out, top, 8);
    appendBigEndian(out, table, 8);
    return out;
}

// The type goes in the high half of the marker and the count in the low half, so 3 characters of
// type 5 give 0x53. A low half of 15 means that the count follows as an integer object, here
// always of 4 bytes: 16 characters give 5F 12 00 00 00 10.
Bytes countedHead(std::uint8_t type, std::size_t count)
{
    if (count < 15)
        return { std::uint8_t(type << 4 | count) };
    Bytes head { std::uint8_t(type << 4 | 0x0f), 0x12 };
    appendBigEndian(head, count, 4);
    return head;
}

Object arrayOf(std::vector<std::uint64_t> refs)
{
    // Braces evaluate from left to right, so the size is read before the vector is moved away.
    return { countedHead(0xA, refs.size()), std::move(refs) };
}

// The count is that of the pairs, while the references list the keys first and then the values:
// dictOf({ 1, 2 }, { 6, 7 }) counts 2 and refers to 1, 2, 6, 7. Both lists must be equally long.
Object dictOf(std::vector<std::uint64_t> keys, const std::vector<std::uint64_t>& values)
{
    Object o { countedHead(0xD, keys.size()), std::move(keys) };
    o.refs.insert(o.refs.end(), values.begin(), values.end());
    return o;
}

// Takes a view with its own length, so a text with a zero byte inside keeps it.
Object ascii(std::string_view s)
{
    Object o { countedHead(0x5, s.size()), {} };
    o.head.insert(o.head.end(), s.begin(), s.end());
    return o;
}

Object smallInt(std::uint8_t v) { return { { 0x10, v }, {} }; }
Object trueObject() { return { { 0x09 }, {} }; }

Object dateSince2001(double seconds)
{
    // The format stores the double's bit pattern, and memcpy takes it over without converting the
    // number.
    std::uint64_t bits;
    std::memcpy(&bits, &seconds, sizeof bits);
    Object o { { 0x33 }, {} };
    appendBigEndian(o.head, bits, 8);
    return o;
}

// The Unix time of 2001-01-01 UTC, from which binary lists count their dates: 11323 days of 86400
// seconds. Value::date counts from 1970, so this is the difference between the two.
constexpr double k2001 = 978307200.0;

TEST(PlistTest, ReadsAHandWrittenXMLList)
{
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>enabled</key>
	<true/>
	<key>disabled</key>
	<false/>
	<key>count</key>
	<integer>-3</integer>
	<key>ratio</key>
	<real>2.5</real>
	<key>when</key>
	<date>2020-01-01T00:00:00Z</date>
	<key>blob</key>
	<data>
	AAEC/w==
	</data>
	<key>title</key>
	<string>&lt;Hi &amp; bye&gt; ✓</string>
	<key>list</key>
	<array>
		<string>a</string>
		<array/>
		<dict/>
	</array>
</dict>
</plist>
)";
    // Entities in the title must come back as plain characters, and the line breaks and tabs
    // around the data text must not become bytes. 1577836800 is 2020-01-01 in Unix time.
    Value expected = Value::dict({
        { "enabled", true },
        { "disabled", false },
        { "count", -3 },
        { "ratio", 2.5 },
        { "when", Value::date(1577836800) },
        { "blob", Bytes { 0, 1, 2, 0xff } },
        { "title", "<Hi & bye> \xe2\x9c\x93" },
        { "list", Value::array({ "a", Value::array(), Value::dict() }) },
    });
    EXPECT_TRUE(identical(read(bytesFromString(xml)), expected));
}

// Object 0 is the dictionary, its keys are objects 1 to 5 and its values 6 to 10. The array at 10
// refers to object 1, so the string "a" serves both as a key and as an element.
TEST(PlistTest, ReadsAHandAssembledBinaryList)
{
    // { "a": 1, "b": true, "d": <2001-01-01>, "e": <1.25 s before 2001>, "n": ["a"] }
    Bytes bin = binaryPlist({
        dictOf({ 1, 2, 3, 4, 5 }, { 6, 7, 8, 9, 10 }),
        ascii("a"), ascii("b"), ascii("d"), ascii("e"), ascii("n"),
        smallInt(1), trueObject(), dateSince2001(0), dateSince2001(-1.25), arrayOf({ 1 }),
    });
    Value expected = Value::dict({
        { "a", 1 },
        { "b", true },
        { "d", Value::date(k2001) },
        { "e", Value::date(k2001 - 1.25) },
        { "n", Value::array({ "a" }) },
    });
    EXPECT_TRUE(identical(read(bin), expected));
}

TEST(PlistTest, EveryKindRoundTripsInBothFormats)
{
    // Chosen for what a format could easily lose: the ends of the 64-bit range, fractions with no
    // exact decimal form, a whole number held as a double, markup characters, text beyond the
    // basic plane, and empty containers.
    Value doc = Value::dict({
        { "true", true },
        { "false", false },
        { "zero", 0 },
        { "negative", -123456789012LL },
        { "int64 max", std::numeric_limits<std::int64_t>::max() },
        { "int64 min", std::numeric_limits<std::int64_t>::min() },
        { "tenth", 0.1 },
        { "third", 1.0 / 3 },
        { "whole double", 3.0 },
        { "tiny", -5e-300 },
        { "text", "plain" },
        { "markup", "<a href=\"x\">&amp;</a> ]]>" },
        { "unicode", "\xe4\xb8\xad\xe6\x96\x87 \xf0\x9f\x98\x80" },
        { "empty text", "" },
        { "data", Bytes { 0, 1, 2, 0x7f, 0x80, 0xff } },
        { "empty data", Bytes {} },
        { "date", Value::date(1700000000) },
        { "date 1970", Value::date(0) },
        { "empty array", Value::array() },
        { "empty dict", Value::dict() },
        { "nested", Value::array({ Value::dict({ { "deep", Value::array({ 1, "two", 3.5, Value::date(1e9) }) } }),
                        Value::array({ Value::array() }) }) },
        { "", "empty key" },
    });
    for (Format format : { Format::XML, Format::Binary }) {
        SCOPED_TRACE(format == Format::XML ? "XML" : "binary");
        Bytes bytes = write(doc, format);
        // Compares two truths, so it also fails if XML output begins with the binary magic. The
        // size is tested first, so memcmp never reads past a short result.
        EXPECT_EQ(bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0, format == Format::Binary);
        EXPECT_TRUE(identical(read(bytes), doc));
    }
}

TEST(PlistTest, ScalarsAtTheTop)
{
    // A list need not have a container at its top; a single value has to survive by itself.
    const Value scalars[] = { Value("just text"), Value(42), Value(true), Value(-0.5), Value(Bytes { 7 }), Value::date(86400) };
    for (const Value& v : scalars) {
        for (Format format : { Format::XML, Format::Binary })
            EXPECT_TRUE(identical(read(write(v, format)), v)) << v.toJSON();
    }
}

TEST(PlistTest, DateFractions)
{
    // Binary lists keep microseconds, on both sides of 2001; XML has whole seconds.
    for (double t : { 1700000000.25, k2001 - 4.75, k2001 + 0.5, -12.125 }) {
        Value v = Value::date(t);
        // Binary dates are stored relative to 2001, so the shift to that origin and back may cost
        // a little precision.
        EXPECT_NEAR(read(write(v, Format::Binary)).dateValue(), t, 1e-6) << t;
    }
    // The fraction is cut off, not rounded: .75 still gives the second it belongs to.
    EXPECT_EQ(read(write(Value::date(1700000000.75), Format::XML)).dateValue(), 1700000000);
}

TEST(PlistTest, ColourThemeRoundTrip)
{
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>M1</key>
	<string>#FF6A00</string>
	<key>B1</key>
	<string>#F5F6FA</string>
	<key>T1</key>
	<string>#1A1A1A</string>
	<key>T2</key>
	<string>#999999</string>
	<key>N1</key>
	<string>#FFFFFF</string>
	<key>W1</key>
	<string>#FF3B30CC</string>
</dict>
</plist>
)";
    Value theme = read(bytesFromString(xml));
    ASSERT_EQ(theme.count(), 6u);
    EXPECT_EQ(theme["M1"].stringValue(), "#FF6A00");
    EXPECT_EQ(theme["W1"].stringValue(), "#FF3B30CC");

    Bytes rewritten = write(theme, Format::XML);
    std::string text = stringFromBytes(rewritten);
    // The text itself is searched because a round trip alone would not show a writer and a reader
    // that share the same mistake.
    EXPECT_NE(text.find("<key>M1</key>"), std::string::npos) << text;
    EXPECT_NE(text.find("<string>#FF6A00</string>"), std::string::npos) << text;
    EXPECT_TRUE(identical(read(rewritten), theme));
    EXPECT_TRUE(identical(read(write(theme, Format::Binary)), theme));
}

TEST(PlistTest, MalformedInputGivesAnError)
{
    Bytes goodXML = write(Value::dict({ { "key", Value::array({ 1, "two", Bytes { 3 } }) } }), Format::XML);
    Bytes goodBinary = write(Value::dict({ { "key", Value::array({ 1, "two", Bytes { 3 } }) } }), Format::Binary);
    // Keeps the first bytes of a list; keep may not exceed its size.
    auto cut = [](const Bytes& b, std::size_t keep) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(keep)); };
    // The array refers to object 7, but the list holds only objects 0 and 1.
    Bytes badRef = binaryPlist({ arrayOf({ 1, 7 }), smallInt(1) });
    Bytes badTop = binaryPlist({ smallInt(1) }, 3);
    Bytes tableOutside = goodBinary;
    // The last byte is the low end of the table position, and 255 lies beyond the end of so small
    // a list.
    tableOutside[tableOutside.size() - 1] = 0xff;
    Bytes badOffsetWidth = goodBinary;
    // The trailer is 32 bytes long and the offset width is its seventh, hence 26 from the end.
    badOffsetWidth[badOffsetWidth.size() - 26] = 0;
    // The marker announces an 8-byte count, set to 4294967295, with no references after it. A
    // reader that trusted the count would run off the end or reserve a huge amount of memory.
    Bytes oversizedArray = binaryPlist({ { { 0xAF, 0x13, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff }, {} } });

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        { "empty", {} },
        { "garbage", bytesFromString("garbage") },
        { "JSON", bytesFromString("{\"a\":1}") },
        { "XML cut in half", cut(goodXML, goodXML.size() / 2) },
        { "XML without the closing tags", cut(goodXML, goodXML.size() - 16) },
        { "XML with a foreign tag", bytesFromString("<plist version=\"1.0\"><dict><key>a</key><bogus/></dict></plist>") },
        { "XML with crossed tags", bytesFromString("<plist version=\"1.0\"><array><string>a</array></string></plist>") },
        { "magic only", bytesFromString("bplist00") },
        { "binary missing its last byte", cut(goodBinary, goodBinary.size() - 1) },
        { "binary cut in half", cut(goodBinary, goodBinary.size() / 2) },
        { "binary referring past the table", badRef },
        { "binary top object past the table", badTop },
        { "binary offset table outside the file", tableOutside },
        { "binary offset width zero", badOffsetWidth },
        { "binary array longer than the file", oversizedArray },
    };
    for (const auto& c : cases) {
        auto result = Value::fromPlist(c.bytes);
        // Has to end the test on a success, as there would be no error for the next lines to read.
        ASSERT_FALSE(result.has_value()) << c.name << " read as " << result->toJSON();
        EXPECT_EQ(result.error().domain(), "NSCocoaErrorDomain") << c.name;
        EXPECT_EQ(result.error().code(), 3840) << c.name;
        EXPECT_FALSE(result.error().message().empty()) << c.name;
    }
}

// Array i refers to object i + 1 and the last one to true, so a depth of 2 gives [[true]]. The
// result has depth + 1 objects.
std::vector<Object> chainOfArrays(std::size_t depth)
{
    std::vector<Object> objects;
    for (std::size_t i = 0; i < depth; ++i)
        objects.push_back(arrayOf({ i + 1 }));
    objects.push_back(trueObject());
    return objects;
}

Value wrappedInArrays(Value leaf, int depth)
{
    for (int i = 0; i < depth; ++i) {
        Value::Array outer;
        // Moving the value in and out avoids copying the whole tree again at each level.
        outer.push_back(std::move(leaf));
        leaf = Value(std::move(outer));
    }
    return leaf;
}

TEST(PlistTest, HostileShapesAreRejectedBeforeParsing)
{
    struct Case {
        const char* name;
        Bytes bytes;
        // Part of the expected message. The error code is the same for all rows, so only the text
        // shows which check refused the list.
        const char* says;
    };
    // Forty levels that each refer to the next twice expand to 2^40 objects.
    std::vector<Object> bomb;
    // 40 arrays of 5 bytes each and one true make 201 bytes of objects, so the size of the file
    // gives no warning of what it expands to.
    for (std::uint64_t i = 0; i < 40; ++i)
        bomb.push_back(arrayOf({ i + 1, i + 1 }));
    bomb.push_back(trueObject());
    std::string deepXML = "<plist version=\"1.0\">";
    // As many tags are closed as opened, so the depth is the only thing wrong with this text.
    for (int i = 0; i < 100000; ++i)
        deepXML += "<array>";
    for (int i = 0; i < 100000; ++i)
        deepXML += "</array>";
    deepXML += "</plist>";
    std::string openXML = "<plist version=\"1.0\">";
    // One level past the limit and never closed: the message has to speak of the depth, so the
    // depth must be noticed before the missing end.
    for (int i = 0; i < 513; ++i)
        openXML += "<dict><key>k</key>";

    // The chain of 100000 passes a reference width of 4 because its indexes do not fit in 2 bytes.
    // A cycle is built by referring back: the array names itself as object 0, and the two
    // dictionaries name each other as 0 and 1.
    const Case cases[] = {
        { "binary nested 513 deep", binaryPlist(chainOfArrays(513)), "deeper than 512" },
        { "binary nested 100000 deep", binaryPlist(chainOfArrays(100000), 0, 4), "deeper than 512" },
        { "binary sharing bomb", binaryPlist(bomb), "too many objects" },
        { "binary array holding itself", binaryPlist({ arrayOf({ 0 }) }), "contains itself" },
        { "binary dictionaries holding each other",
            binaryPlist({ dictOf({ 2 }, { 1 }), dictOf({ 2 }, { 0 }), ascii("k") }), "contains itself" },
        // libplist aborts the process on a key whose length is not its C string's.
        { "binary key with a NUL", binaryPlist({ dictOf({ 1 }, { 2 }), ascii(std::string_view("a\0b", 3)), trueObject() }),
            "key with a NUL" },
        { "binary UTF-16 key with a NUL", binaryPlist({ dictOf({ 1 }, { 2 }), { { 0x62, 0x00, 0x61, 0x00, 0x00 }, {} }, trueObject() }),
            "key with a NUL" },
        { "XML nested 100000 deep", bytesFromString(deepXML), "deeper than 512" },
        { "XML left open 513 deep", bytesFromString(openXML), "deeper than 512" },
    };
    for (const auto& c : cases) {
        auto result = Value::fromPlist(c.bytes);
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().code(), 3840) << c.name;
        EXPECT_NE(result.error().message().find(c.says), std::string::npos) << c.name << ": " << result.error().message();
    }

    // Only keys are held to that: a NUL in a string value does not refuse the list.
    Bytes nulValue = binaryPlist({ dictOf({ 1 }, { 2 }), ascii("k"), ascii(std::string_view("x\0y", 3)) });
    // Only the kind is checked, so the test makes no promise about the text after the zero byte.
    EXPECT_TRUE(read(nulValue)["k"].isString());
    // Sharing that stays small is fine: one string used by many entries.
    Bytes shared = binaryPlist({ arrayOf({ 1, 1, 1, 1 }), ascii("same") });
    EXPECT_TRUE(identical(read(shared), Value::array({ "same", "same", "same", "same" })));
    // 512 levels are allowed in both formats.
    Value deep = wrappedInArrays(true, 512);
    // The exact edge: 512 arrays around a leaf pass, while 513 are refused above. The leaf itself
    // does not count as a level.
    EXPECT_TRUE(identical(read(binaryPlist(chainOfArrays(512))), deep));
    EXPECT_TRUE(identical(read(write(deep, Format::XML)), deep));
    EXPECT_TRUE(identical(read(write(deep, Format::Binary)), deep));
}

TEST(PlistTest, WritingRejectsWhatAListCannotHold)
{
    Value tooDeep = wrappedInArrays(1, 513);
    struct Case {
        const char* name;
        Value value;
    };
    // Both formats are held to the same limits, even where only one of them could not store the
    // value. The two dates are the starts of 2100 and 1930. The byte 0xff never occurs in UTF-8,
    // and 0xc3 opens a sequence that is missing its second byte.
    const Case cases[] = {
        { "nil", Value() },
        { "null marker", Value::null() },
        { "null marker inside", Value::dict({ { "a", 1 }, { "b", Value::null() } }) },
        { "object", Value(std::make_shared<PlistTestThing>()) },
        { "object inside", Value::array({ Value(std::make_shared<PlistTestThing>()) }) },
        { "text that is not UTF-8", Value("a\xff") },
        { "key that is not UTF-8", Value::dict({ { "\xc3", 1 } }) },
        { "text with a zero character", Value(std::string("a\0b", 3)) },
        { "date after 2069", Value::date(4102444800.0) },
        { "date before 1933", Value::date(-1262304000.0) },
        { "nesting deeper than 512", tooDeep },
    };
    for (const auto& c : cases) {
        for (Format format : { Format::XML, Format::Binary }) {
            auto result = c.value.toPlist(format);
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error().domain(), "NSCocoaErrorDomain") << c.name;
            // Refusals to write carry a code of their own, different from the 3840 of the reading
            // tests, so a caller can tell the two apart.
            EXPECT_EQ(result.error().code(), 3851) << c.name;
        }
    }
    auto named = Value(std::make_shared<PlistTestThing>()).toPlist(Format::XML);
    ASSERT_FALSE(named);
    // The message must name the class of the object, so that whoever reads it can find the value
    // that does not belong in the list.
    EXPECT_NE(named.error().message().find("PlistTestThing"), std::string::npos);
}

} // namespace
