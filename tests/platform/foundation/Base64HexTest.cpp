/*
 * Checks the byte and text codecs against fixed tables and by round trip: Base64 in its two
 * alphabets, hex, percent escapes, and UTF-8 checking, counting and cutting. The decoders answer
 * with an optional, so a row names either the bytes expected or nullopt, and a refusal stays
 * distinct from an empty result. The round trips draw on one array that holds each byte value
 * once, and the tests share no other data.
 */
#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"

namespace {

Bytes allByteValues()
{
    Bytes b;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the
    // loop.
    for (int i = 0; i < 256; ++i)
        b.push_back(std::uint8_t(i));
    return b;
}

TEST(Base64Test, RFC4648Vectors)
{
    // Lengths 0 to 6 meet each remainder of division by three at least twice: one byte over gives
    // two pads ("Zg=="), two give one ("Zm8="), none gives no pad.
    const std::pair<const char*, const char*> vectors[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(base64Encode(bytesFromString(plain)), encoded);
        auto decoded = base64Decode(encoded);
        // ASSERT leaves the test here, since the next line would read an empty optional.
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(stringFromBytes(*decoded), plain);
    }
}

TEST(Base64Test, UrlSafeAlphabet)
{
    // The first three bytes split into the six-bit values 62, 63, 62, 63, the two places where the
    // alphabets differ; the fourth byte leaves a tail that needs two pads.
    const Bytes b { 0xfb, 0xff, 0xbf, 0xfe };
    EXPECT_EQ(base64Encode(b), "+/+//g==");
    EXPECT_EQ(base64Encode(b, Base64Alphabet::UrlSafe), "-_-__g");

    Base64DecodeOptions urlSafe { .alphabet = Base64Alphabet::UrlSafe };
    EXPECT_EQ(base64Decode("-_-__g", urlSafe), b);
    EXPECT_EQ(base64Decode("-_-__g==", urlSafe), b) << "padding may be present";
    EXPECT_EQ(base64Decode("-_-__g=", urlSafe), std::nullopt) << "but then complete";
    EXPECT_EQ(base64Decode("+/+//g==", urlSafe), std::nullopt) << "no mixing of alphabets";
    // The default options want the standard alphabet, so adding the padding does not help this
    // text.
    EXPECT_EQ(base64Decode("-_-__g=="), std::nullopt);
    EXPECT_EQ(base64Decode("-_-__g"), std::nullopt);
}

TEST(Base64Test, StrictDecodingRejectsBadText)
{
    // Among these are a single left-over character, which holds six bits and cannot make a byte,
    // missing or surplus padding, and data after the padding.
    const char* bad[] = {
        "Z", "Zg", "Zg=", "Zm9vY", "Zg===", "====", "=Zg=", "Zg==Zg==", "Zg=a", "Zm9v\n", " Zm9v",
        "Zm 9v", "Zm9v*", "Zm9\xc3\xa9",
    };
    for (const char* text : bad)
        EXPECT_EQ(base64Decode(text), std::nullopt) << text;
    // The length is given because a plain C string would end at the NUL and decode as the valid
    // "Zm9v".
    EXPECT_EQ(base64Decode(std::string_view("Zm9v\0", 5)), std::nullopt);
}

TEST(Base64Test, IgnoringUnknownCharactersOnlyWhenAsked)
{
    Base64DecodeOptions lenient { .ignoreUnknownCharacters = true };
    struct Case {
        const char* text;
        std::optional<std::string> plain;
    };
    // Dropping characters relaxes nothing else: "Z*g=*=" shrinks to "Zg==" and decodes, while "Zg"
    // still lacks its padding and a second text after the pads is still refused. "-" and "_" are
    // unknown to the standard alphabet and are dropped, not read as 62 and 63.
    const Case cases[] = {
        { "Zm9v\nYmFy\r\n", "foobar" },
        { "  Zm 9v ", "foo" },
        { "Z*g=*=", "f" },
        { "Zm9v-_", "foo" },
        { "\xc3\xa9Zg==", "f" },
        { "Z", std::nullopt },
        { "Zg", std::nullopt },
        { "Zg==\nZg==", std::nullopt },
    };
    for (const auto& c : cases) {
        auto decoded = base64Decode(c.text, lenient);
        if (c.plain) {
            ASSERT_TRUE(decoded) << c.text;
            EXPECT_EQ(stringFromBytes(*decoded), *c.plain) << c.text;
        } else {
            EXPECT_EQ(decoded, std::nullopt) << c.text;
        }
        // Rows holding a character to drop must fail under the default options. "Z" and "Zg" hold
        // none and were refused above already.
        if (std::string_view(c.text).find_first_of(" \n*-_\xc3") != std::string_view::npos) {
            EXPECT_EQ(base64Decode(c.text), std::nullopt) << "strict by default: " << c.text;
        }
    }
}

TEST(Base64Test, EveryLengthRoundTrips)
{
    Bytes all = allByteValues();
    // The bound is inclusive, so both the empty slice and all 256 bytes are tried.
    for (std::size_t n = 0; n <= all.size(); ++n) {
        Bytes slice(all.begin(), all.begin() + std::ptrdiff_t(n));
        for (auto alphabet : { Base64Alphabet::Standard, Base64Alphabet::UrlSafe }) {
            std::string text = base64Encode(slice, alphabet);
            EXPECT_EQ(base64Decode(text, { .alphabet = alphabet }), slice) << n;
        }
    }
}

TEST(HexTest, EncodesInEitherCase)
{
    EXPECT_EQ(hexEncode({}), "");
    EXPECT_EQ(hexEncode({ 0x0a, 0xff }), "0aff");
    EXPECT_EQ(hexEncode({ 0x0a, 0xff }, true), "0AFF");
    EXPECT_EQ(hexEncode({ 0x00, 0x01, 0x10, 0x7f, 0x80 }), "0001107f80");
}

TEST(HexTest, DecodesAndRejectsStrictly)
{
    struct Case {
        const char* text;
        std::optional<Bytes> bytes;
    };
    // "0x1f", " 0a1" and "0a 1" have an even length, so only the bad character can refuse them;
    // "abc" and "a" fail by their odd length.
    const Case cases[] = {
        { "", Bytes {} },
        { "0aff", Bytes { 0x0a, 0xff } },
        { "0AfF", Bytes { 0x0a, 0xff } },
        { "00", Bytes { 0x00 } },
        { "abc", std::nullopt },
        { "a", std::nullopt },
        { "0g", std::nullopt },
        { "0x1f", std::nullopt },
        { "0a:1b", std::nullopt },
        { " 0a1", std::nullopt },
        { "0a 1", std::nullopt },
        { "\xc3\xa9", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(hexDecode(c.text), c.bytes) << c.text;
    EXPECT_EQ(hexDecode(std::string_view("0\0", 2)), std::nullopt);
}

TEST(HexTest, EveryByteRoundTrips)
{
    Bytes all = allByteValues();
    EXPECT_EQ(hexDecode(hexEncode(all)), all);
    EXPECT_EQ(hexDecode(hexEncode(all, true)), all);
}

} // namespace

TEST(PercentDecode, ReplacesEscapesAndRejectsBrokenOnes)
{
    struct Case {
        std::string_view text;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        { "plain", "plain" },
        { "a%20b", "a b" },
        { "%2f%2F", "//" },
        { "%e4%BD%a0", "\xe4\xbd\xa0" },
        { "%ff", std::string("\xff") }, // bytes, not text: no UTF-8 check here
        { "%41", "A" },
        { "%4", std::nullopt },
        { "%", std::nullopt },
        { "a%zz", std::nullopt },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(percentDecodeBytes(c.text), c.bytes) << c.text;
}

TEST(Utf8, AcceptsTextAndRejectsMalformedSequences)
{
    struct Case {
        std::string_view bytes;
        bool valid;
    };
    const Case cases[] = {
        { "", true },
        { "ascii", true },
        { "caf\xc3\xa9", true },
        { "\xe4\xbd\xa0\xe5\xa5\xbd", true },
        { "\xf0\x9f\x98\x80", true },
        { "\xc0\xaf", false },          // overlong "/"
        { "\xe0\x80\xaf", false },      // overlong, three bytes
        { "\xed\xa0\x80", false },      // surrogate
        { "\xf4\x90\x80\x80", false },  // past U+10FFFF
        { "\xc3", false },              // truncated
        { "\xe4\xbd", false },          // truncated
        { "\x80", false },              // lone continuation
        { "a\xc3(", false },            // bad continuation
    };
    // PrintToString escapes the malformed bytes, so a failure message stays readable.
    for (const auto& c : cases)
        EXPECT_EQ(isValidUTF8(c.bytes), c.valid) << testing::PrintToString(std::string(c.bytes));
}

TEST(Utf8Text, CharactersAreCountedAndCutWhole)
{
    // Both count and limit are in characters, not bytes: "café!" has 5 characters in 6 bytes, and
    // a limit of 4 keeps the first 5 bytes.
    struct Case {
        const char* text;
        std::size_t count;
        std::size_t limit;
        const char* prefix;
    } cases[] = {
        { "", 0, 3, "" },
        { "lamp", 4, 2, "la" },
        { "lamp", 4, 9, "lamp" },
        { "caf\xc3\xa9", 4, 4, "caf\xc3\xa9" },
        { "caf\xc3\xa9!", 5, 4, "caf\xc3\xa9" },
        { "\xe4\xbd\xa0\xe5\xa5\xbd", 2, 1, "\xe4\xbd\xa0" },
        { "\xf0\x9f\x92\xa1x", 2, 1, "\xf0\x9f\x92\xa1" },
        { "ab", 2, 0, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8CharacterCount(c.text), c.count) << c.text;
        // A limit past the end gives the whole text, as with "lamp" and 9.
        EXPECT_EQ(utf8Prefix(c.text, c.limit), c.prefix) << c.text << " / " << c.limit;
    }
}
