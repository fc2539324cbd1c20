/*
 * Checks the text and data helpers: substrings, hex, Base64, number formatting, trimming, URL
 * escaping and decoding from other encodings. Strings are held as UTF-8, but substring positions
 * count UTF-16 code units, and a cut never splits a visible character. Input that cannot be
 * decoded mostly gives nullopt, while some hex readers are more forgiving. Number formatting
 * depends on a process-wide locale, which its test puts back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/NSDataJVUtil.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/foundation/NSLocale.h"

namespace {

// U+1F44D THUMBS UP: two UTF-16 code units.
const std::string kThumb = "\xF0\x9F\x91\x8D";
// "e" followed by U+0301 COMBINING ACUTE: two code units, one character.
const std::string kEAcute = "e\xCC\x81";
// Regional indicators F and R: a flag of four code units.
const std::string kFlag = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";

// Location and length are in UTF-16 units. With ignore set, a character cut by an end of the range
// is left out; otherwise it is taken whole.
struct SubstringCase {
    const char* name;
    std::string text;
    std::size_t location;
    std::size_t length;
    bool ignore;
    std::string expected;
};

} // namespace

TEST(StringSubstringTest, ToIndexNeverSplitsACharacter)
{
    // Four units: the emoji takes 0 and 1, "o" is 2 and "k" is 3. Index 1 falls inside the emoji,
    // so the flag decides between nothing and the whole of it.
    const std::string text = kThumb + "ok";
    EXPECT_EQ(jv_substringToIndex(text, 1, true), "");
    EXPECT_EQ(jv_substringToIndex(text, 1, false), kThumb);
    EXPECT_EQ(jv_substringToIndex(text, 2, true), kThumb);
    EXPECT_EQ(jv_substringToIndex(text, 3, true), kThumb + "o");
    // An index past the end is brought back to the length.
    EXPECT_EQ(jv_substringToIndex(text, 99, true), text);
    EXPECT_EQ(jv_substringToIndex(text, 0, false), "");
}

TEST(StringSubstringTest, ComposedCharactersAreWholeSequences)
{
    using List = std::vector<std::string>;
    // A character here is what a reader sees as one: the letter with its accent and the flag of
    // two symbols each come back as a single piece.
    struct Case {
        std::string text;
        List expected;
    } cases[] = {
        { "", {} },
        { "ab", { "a", "b" } },
        { "\xC3\xA4\xEF\xBC\x91", { "\xC3\xA4", "\xEF\xBC\x91" } },
        { "1" + kThumb + kEAcute + kFlag + "z", { "1", kThumb, kEAcute, kFlag, "z" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_composedCharacters(c.text), c.expected) << c.text;
}

TEST(StringSubstringTest, FromIndexAdjustsOnlyTheStart)
{
    // "a" is unit 0, the emoji 1 and 2, "b" 3. Index 2 cuts the emoji: ignoring moves the start
    // forward to 3, taking it moves the start back to 1.
    const std::string text = "a" + kThumb + "b";
    EXPECT_EQ(jv_substringFromIndex(text, 2, true), "b");
    EXPECT_EQ(jv_substringFromIndex(text, 2, false), kThumb + "b");
    EXPECT_EQ(jv_substringFromIndex(text, 1, true), kThumb + "b");
    EXPECT_EQ(jv_substringFromIndex(text, 4, true), "");
    // A start past the end gives an empty string, not a failure.
    EXPECT_EQ(jv_substringFromIndex(text, 40, false), "");
}

TEST(StringSubstringTest, RangeAdjustsBothEnds)
{
    // In the emoji rows the units are 0-1, 2 and 3-4. Location 1 with length 3 covers units 1 to 3
    // and cuts both emoji, so the result is either "x" or the full text. In the flag rows a single
    // unit inside the flag brings back all four units or none.
    const std::vector<SubstringCase> cases = {
        { "plain ascii", "hello", 1, 3, true, "ell" },
        { "cuts emoji at both ends, ignored", kThumb + "x" + kThumb, 1, 3, true, "x" },
        { "cuts emoji at both ends, taken", kThumb + "x" + kThumb, 1, 3, false, kThumb + "x" + kThumb },
        { "combining mark at the end, ignored", "a" + kEAcute, 0, 2, true, "a" },
        { "combining mark at the end, taken", "a" + kEAcute, 0, 2, false, "a" + kEAcute },
        { "flag cut in the middle, taken", "x" + kFlag, 2, 1, false, kFlag },
        { "flag cut in the middle, ignored", "x" + kFlag, 2, 1, true, "" },
        { "location at the end", "abc", 3, 1, true, "" },
        { "location past the end", "abc", 9, 1, false, "" },
        { "length zero", "abc", 1, 0, false, "" },
        { "length past the end", "abc", 1, 99, false, "bc" },
        { "empty text", "", 0, 1, false, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_substringWithRange(c.text, c.location, c.length, c.ignore), c.expected) << c.name;
}

TEST(StringHexTest, TextHexIsPerUtf16UnitWithoutPadding)
{
    // The explicit string_view selects the text form, which differs from the one for bytes. The
    // line feed is written as "a" without a leading zero, so this output cannot be split back into
    // pairs.
    EXPECT_EQ(jv_hexString(std::string_view("A\n")), "41a");
    EXPECT_EQ(jv_hexString(std::string_view("abc")), "616263");
    // One emoji is two code units, d83d and dc4d, and not its four UTF-8 bytes.
    EXPECT_EQ(jv_hexString(std::string_view(kThumb)), "d83ddc4d");
    EXPECT_EQ(jv_hexString(std::string_view("")), "");
}

TEST(StringHexTest, HexToDataReadsPairsAndALeadingOddDigit)
{
    struct Case {
        const char* input;
        std::optional<Bytes> expected;
    };
    // With an odd length the first digit stands alone: "abc" is read as 0a, bc. A pair without hex
    // digits gives 0, and "1g" keeps the digit before the foreign letter. Empty input gives
    // nullopt and not empty data.
    const std::vector<Case> cases = {
        { "abc", Bytes { 0x0a, 0xbc } },
        { "0fa0", Bytes { 0x0f, 0xa0 } },
        { "FF", Bytes { 0xff } },
        { "f", Bytes { 0x0f } },
        { "zz01", Bytes { 0x00, 0x01 } },
        { "1g", Bytes { 0x01 } },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_hexToData(c.input), c.expected) << c.input;
}

TEST(StringHexTest, HexToUtf8AndIntValue)
{
    EXPECT_EQ(jv_hexToUTF8String("68c3a9"), "h\xC3\xA9");
    // An odd digit at the end is dropped here, whereas jv_hexToData sets the first digit apart.
    EXPECT_EQ(jv_hexToUTF8String("6869a"), "hi");
    EXPECT_EQ(jv_hexToUTF8String("ff"), std::nullopt);
    // The length is given because the text starts with a zero byte, where a plain literal would
    // end.
    EXPECT_EQ(jv_hexToUTF8String("zz41"), std::string("\0A", 2));
    // Empty input gives an empty string, unlike jv_hexToData, which gives nullopt.
    EXPECT_EQ(jv_hexToUTF8String(""), "");

    EXPECT_EQ(jv_hexToIntValue("ff"), 255u);
    // Leading spaces and an 0x prefix are skipped. Reading stops at the first foreign character,
    // so "10zz" gives 16, and 0 can mean that there were no digits.
    EXPECT_EQ(jv_hexToIntValue("  0x1A2b"), 0x1a2bu);
    EXPECT_EQ(jv_hexToIntValue("10zz"), 16u);
    EXPECT_EQ(jv_hexToIntValue("zz"), 0u);
    EXPECT_EQ(jv_hexToIntValue("0x"), 0u);
    // Nine digits do not fit into 32 bits; the value sticks at the maximum and does not wrap.
    EXPECT_EQ(jv_hexToIntValue("123456789"), 0xFFFFFFFFu);
}

TEST(StringBase64Test, EncodesAndDecodesSkippingForeignCharacters)
{
    struct Case {
        Bytes raw;
        const char* text;
    };
    // RFC 4648 section 10.
    const std::vector<Case> cases = {
        { bytesFromString(""), "" },
        { bytesFromString("f"), "Zg==" },
        { bytesFromString("fo"), "Zm8=" },
        { bytesFromString("foo"), "Zm9v" },
        { bytesFromString("foob"), "Zm9vYg==" },
        { bytesFromString("fooba"), "Zm9vYmE=" },
        { bytesFromString("foobar"), "Zm9vYmFy" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jv_base64String(c.raw), c.text);
        EXPECT_EQ(jv_base64Data(c.text), c.raw) << c.text;
    }
    // Line breaks and foreign characters are skipped, so wrapped Base64 can be read directly.
    EXPECT_EQ(jv_base64Data("Zm9v\nYmFy"), bytesFromString("foobar"));
    EXPECT_EQ(jv_base64Data("Zm9v*Ym!Fy"), bytesFromString("foobar"));
    // Five characters leave one over after a full group of four. It holds 6 bits, too few for a
    // byte, so the whole input is refused.
    EXPECT_EQ(jv_base64Data("Zm9vY"), std::nullopt);
}

TEST(StringNumberTest, NumbersAsText)
{
    EXPECT_EQ(jv_stringFromInteger(-42), "-42");
    EXPECT_EQ(jv_stringFromInteger(9223372036854775807), "9223372036854775807");
    // Six decimals are written whatever the value, and a tiny negative number keeps its sign after
    // rounding to zero.
    EXPECT_EQ(jv_stringFromFloat(1.5), "1.500000");
    EXPECT_EQ(jv_stringFromFloat(-0.0000004), "-0.000000");
    EXPECT_EQ(jv_stringFromBool(true), "1");
    EXPECT_EQ(jv_stringFromBool(false), "0");
}

TEST(StringNumberTest, FractionDigitsFollowTheLocaleAndRoundingMode)
{
    struct Case {
        const char* locale;
        double value;
        unsigned digits;
        NSNumberFormatterRoundingMode mode;
        const char* expected;
    };
    // The digits are a maximum: 2.0 with two digits is "2", without padding. No thousands
    // separators are written. Ceiling and floor go by direction on the number line, so -1.29
    // floors to -1.3, while rounding down goes towards zero and 1.29 becomes 1.2.
    const std::vector<Case> cases = {
        { "en_US", 3.14159, 2, NSNumberFormatterRoundHalfUp, "3.14" },
        { "de_DE", 3.14159, 2, NSNumberFormatterRoundHalfUp, "3,14" },
        { "en_US", 2.5, 0, NSNumberFormatterRoundHalfEven, "2" },
        { "en_US", 2.5, 0, NSNumberFormatterRoundHalfUp, "3" },
        { "en_US", 1.21, 1, NSNumberFormatterRoundCeiling, "1.3" },
        { "en_US", -1.29, 1, NSNumberFormatterRoundFloor, "-1.3" },
        { "en_US", 1.29, 1, NSNumberFormatterRoundDown, "1.2" },
        { "en_US", 1.21, 1, NSNumberFormatterRoundUp, "1.3" },
        { "en_US", 2.0, 2, NSNumberFormatterRoundHalfUp, "2" },
        { "en_US", 1234567.5, 1, NSNumberFormatterRoundHalfUp, "1234567.5" },
    };
    for (const auto& c : cases) {
        // The formatter reads the current locale on each call, so it must be set before the line
        // below.
        NSLocale::setCurrentLocaleIdentifier(std::string(c.locale));
        EXPECT_EQ(jv_stringFromFloat_withFractionDigits_roundingMode(c.value, c.digits, c.mode), c.expected)
            << c.locale << " " << c.value;
    }
    // The locale belongs to the whole process and would otherwise stay at the last row's value for
    // later tests.
    NSLocale::setCurrentLocaleIdentifier(std::nullopt);
}

TEST(StringTrimTest, TrimsWhitespaceNewlinesAndChosenCharacters)
{
    EXPECT_EQ(jv_trimWithWhitespaceAndNewline(" \t\n hi there \r\n"), "hi there");
    // NO-BREAK SPACE, IDEOGRAPHIC SPACE, LINE SEPARATOR, NEXT LINE.
    EXPECT_EQ(jv_trimWithWhitespaceAndNewline("\xC2\xA0\xE3\x80\x80x\xE2\x80\xA8\xC2\x85"), "x");
    EXPECT_EQ(jv_trimWithWhitespaceAndNewline("   "), "");
    EXPECT_EQ(jv_trimWithWhitespaceAndNewline(""), "");
    // The second argument is a set of characters in any order. The dash inside "a-b" stays, since
    // trimming stops at the first character outside the set.
    EXPECT_EQ(jv_trimWithCharacterSet("--==a-b==--", "-="), "a-b");
    // The two brackets share their leading bytes, so the set has to be matched by whole characters
    // and not by bytes.
    EXPECT_EQ(jv_trimWithCharacterSet("\xE3\x80\x90title\xE3\x80\x91", "\xE3\x80\x90\xE3\x80\x91"), "title");
    EXPECT_EQ(jv_trimWithCharacterSet("abc", ""), "abc");
}

TEST(StringURLTest, EncodesAllButUnreservedAndDecodesBack)
{
    struct Case {
        std::string text;
        std::string encoded;
    };
    // Stricter than jvsdk_urlEncodeString: "@" is escaped here too, leaving letters, digits and
    // "-._~" as they are.
    const std::vector<Case> cases = {
        { "a b/\xC3\xA9", "a%20b%2F%C3%A9" },
        { "-._~", "-._~" },
        { "!*'();:@&=+$,?#[]", "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%3F%23%5B%5D" },
        { "AZaz09", "AZaz09" },
        { "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jv_urlEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(jv_urlDecode(c.encoded), c.text) << c.encoded;
    }
    EXPECT_EQ(jv_urlDecode("100%"), std::nullopt);
    EXPECT_EQ(jv_urlDecode("%zz"), std::nullopt);
    // The escape is well formed, but the byte it gives is not UTF-8, so decoding still fails.
    EXPECT_EQ(jv_urlDecode("%FF"), std::nullopt);
    // A plus sign is not read as a space; spaces travel as %20.
    EXPECT_EQ(jv_urlDecode("a+b"), "a+b");
}

TEST(StringDataTest, DataAsHexAndText)
{
    // The form for bytes pads each one to two digits, so 0f keeps its zero and the output can be
    // read back by jv_hexToData.
    EXPECT_EQ(jv_hexString(Bytes { 0x0f, 0xa0 }), "0fa0");
    EXPECT_EQ(jv_hexString(Bytes {}), "");
    EXPECT_EQ(jv_UTF8String(bytesFromString("h\xC3\xA9")), "h\xC3\xA9");
    // Three ways to be invalid UTF-8: a lead byte with nothing after it, an encoded surrogate, and
    // zero written in two bytes instead of one.
    EXPECT_EQ(jv_UTF8String(Bytes { 0xC3 }), std::nullopt);
    EXPECT_EQ(jv_UTF8String(Bytes { 0xED, 0xA0, 0x80 }), std::nullopt);
    EXPECT_EQ(jv_UTF8String(Bytes { 0xC0, 0x80 }), std::nullopt);
}

TEST(StringDataTest, DecodesInPlatformEncodings)
{
    struct Case {
        const char* name;
        Bytes bytes;
        NSStringEncoding encoding;
        std::optional<std::string> expected;
    };
    // Results are UTF-8 whatever the source, so a single Latin-1 byte can become two. The byte
    // order mark picks the order and is not part of the text. An unknown encoding gives nullopt,
    // but empty data gives an empty string.
    const std::vector<Case> cases = {
        { "utf-8", bytesFromString("\xE4\xBD\xA0"), NSUTF8StringEncoding, "\xE4\xBD\xA0" },
        { "latin-1", Bytes { 0x63, 0x61, 0x66, 0xE9 }, NSISOLatin1StringEncoding, "caf\xC3\xA9" },
        { "ascii", bytesFromString("plain"), NSASCIIStringEncoding, "plain" },
        { "ascii refuses high bytes", Bytes { 0xE9 }, NSASCIIStringEncoding, std::nullopt },
        { "gb18030", Bytes { 0xC4, 0xE3, 0xBA, 0xC3 }, NSGB18030StringEncoding, "\xE4\xBD\xA0\xE5\xA5\xBD" },
        { "utf-16le", Bytes { 0x41, 0x00, 0x60, 0x4F }, NSUTF16LittleEndianStringEncoding, "A\xE4\xBD\xA0" },
        { "utf-16 with bom", Bytes { 0xFF, 0xFE, 0x41, 0x00 }, NSUnicodeStringEncoding, "A" },
        { "shift-jis", Bytes { 0x82, 0xA0 }, NSShiftJISStringEncoding, "\xE3\x81\x82" },
        { "windows-1252 euro", Bytes { 0x80 }, NSWindowsCP1252StringEncoding, "\xE2\x82\xAC" },
        { "unknown encoding", bytesFromString("x"), 9999, std::nullopt },
        { "empty", Bytes {}, NSISOLatin1StringEncoding, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(jv_stringWithEncode(c.bytes, c.encoding), c.expected) << c.name;
}
