/*
 * Feeds byte buffers to parseStringsFile and checks the table that comes back, or that none does.
 * The buffers come from literals, from utf16(), which lays out UTF-16 text in a chosen byte order,
 * and from a Value dictionary written as a property list. The parser is handed nothing but bytes,
 * so it has to find out the encoding and the format by itself. Expected texts are UTF-8 whatever
 * the input's encoding was.
 */
#include <gtest/gtest.h>

#include "platform/foundation/StringsFile.h"
#include "platform/foundation/Value.h"

namespace {

// Copies code units as they are and does not look at surrogates, so a pair stays a pair and a lone
// one stays broken, which the malformed cases need. U+786E becomes 78 6E in big-endian order and
// 6E 78 in little-endian. The mark goes through the same put, so it comes out as FE FF or FF FE to
// match.
Bytes utf16(const std::u16string& text, bool bigEndian, bool bom)
{
    Bytes out;
    auto put = [&](char16_t u) {
        if (bigEndian) {
            out.push_back(std::uint8_t(u >> 8));
            out.push_back(std::uint8_t(u & 0xFF));
        } else {
            out.push_back(std::uint8_t(u & 0xFF));
            out.push_back(std::uint8_t(u >> 8));
        }
    };
    if (bom)
        put(0xFEFF);
    for (char16_t u : text)
        put(u);
    return out;
}

} // namespace

TEST(StringsFileTest, ReadsEntriesCommentsAndEscapes)
{
    struct Case {
        const char* name;
        std::string text;
        StringsTable expected;
    };
    // In the raw literals the backslashes reach the parser; in the ordinary ones the C++ compiler
    // has already resolved them. The pair D83D DE00 stands for 0x10000 + (0x3D << 10) + 0x200 =
    // U+1F600, four bytes in UTF-8, and octal 101 is 65, the letter A.
    const Case cases[] = {
        { "plain", "\"a\" = \"b\";", { { "a", "b" } } },
        { "comments", "/* block\n comment */ \"a\" = \"1\"; // line\n// another \"x\" = \"y\";\n\"b\"=\"2\";",
            { { "a", "1" }, { "b", "2" } } },
        { "comment between tokens", "\"a\" /* c */ = /* d */ \"b\" /* e */ ;", { { "a", "b" } } },
        { "escapes", R"("k" = "q\"uote \\ back\nnew\ttab \'s";)", { { "k", "q\"uote \\ back\nnew\ttab 's" } } },
        { "unicode escape", R"("caf\U00E9" = "\u4e2d\U6587";)", { { "caf\xC3\xA9", "\xE4\xB8\xAD\xE6\x96\x87" } } },
        { "surrogate pair escape", R"("e" = "\UD83D\UDE00";)", { { "e", "\xF0\x9F\x98\x80" } } },
        { "octal escape", R"("o" = "\101\102";)", { { "o", "AB" } } },
        { "unquoted words", "key_1 = value.2;\nother=3;", { { "key_1", "value.2" }, { "other", "3" } } },
        { "key alone", "\"same\";", { { "same", "same" } } },
        { "later entry wins", "\"a\" = \"1\"; \"a\" = \"2\";", { { "a", "2" } } },
        { "braced", "{ \"a\" = \"b\"; }", { { "a", "b" } } },
        { "utf8 with bom", "\xEF\xBB\xBF\"k\" = \"\xE7\xA1\xAE\xE5\xAE\x9A\";", { { "k", "\xE7\xA1\xAE\xE5\xAE\x9A" } } },
        { "empty", "", {} },
        { "only comments", "/* nothing */\n// here\n", {} },
        { "format specifiers kept", "\"n\" = \"%@ of %d%%\";", { { "n", "%@ of %d%%" } } },
    };
    for (const auto& c : cases) {
        auto table = parseStringsFile(bytesFromString(c.text));
        // The fatal check stops the test before an empty result is dereferenced, so the rows after
        // a refused one do not run.
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(*table, c.expected) << c.name;
    }
}

TEST(StringsFileTest, ReadsUTF16InBothByteOrdersWithAndWithoutMark)
{
    // In a char16_t literal U+1F600 takes two units, so this entry also checks that a pair is
    // joined into one UTF-8 sequence. Without the mark the byte order shows only in the data: the
    // opening slash is 2F 00 or 00 2F.
    std::u16string text = u"/* c */\n\"confirm\" = \"\u786E\u5B9A\";\n\"emoji\" = \"\U0001F600\";\n";
    StringsTable expected { { "confirm", "\xE7\xA1\xAE\xE5\xAE\x9A" }, { "emoji", "\xF0\x9F\x98\x80" } };
    for (bool bigEndian : { false, true }) {
        for (bool bom : { true, false }) {
            auto table = parseStringsFile(utf16(text, bigEndian, bom));
            ASSERT_TRUE(table) << "bigEndian=" << bigEndian << " bom=" << bom;
            EXPECT_EQ(*table, expected) << "bigEndian=" << bigEndian << " bom=" << bom;
        }
    }
}

TEST(StringsFileTest, MalformedInputGivesNoTable)
{
    struct Case {
        const char* name;
        Bytes data;
    };
    // Some rows are broken below the level of tokens. C3 opens a two-byte UTF-8 sequence, but 28
    // cannot continue one. After the mark FF FE three bytes are left, one and a half units. The
    // lone surrogate is written as a hex escape because C++ does not allow a universal character
    // name for it.
    const Case cases[] = {
        { "unterminated string", bytesFromString("\"a\" = \"b;") },
        { "missing semicolon", bytesFromString("\"a\" = \"b\"\n\"c\" = \"d\";") },
        { "missing value", bytesFromString("\"a\" = ;") },
        { "unterminated comment", bytesFromString("\"a\" = \"b\"; /* open") },
        { "stray token", bytesFromString("\"a\" \"b\";") },
        { "unbalanced brace", bytesFromString("{ \"a\" = \"b\";") },
        { "closing brace without opening", bytesFromString("\"a\" = \"b\"; }") },
        { "trailing backslash", bytesFromString("\"a\" = \"b\\") },
        { "invalid utf8", Bytes { '"', 'a', '"', '=', '"', 0xC3, 0x28, '"', ';' } },
        { "odd utf16", Bytes { 0xFF, 0xFE, '"', 0, 'a' } },
        { "lone surrogate utf16", utf16(u"\"a\" = \"\xD800\";", false, true) },
        { "garbage", Bytes { 0x00, 0x01, 0x02, 0xFF, 0x10, 0x80 } },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseStringsFile(c.data)) << c.name;
}

TEST(StringsFileTest, AcceptsPropertyListTables)
{
    Value dict = Value::dict({ { "a", "1" }, { "b", "\xE4\xB8\xAD" } });
    for (auto format : { Value::PlistFormat::XML, Value::PlistFormat::Binary }) {
        auto bytes = dict.toPlist(format);
        ASSERT_TRUE(bytes);
        auto table = parseStringsFile(*bytes);
        ASSERT_TRUE(table);
        EXPECT_EQ(*table, (StringsTable { { "a", "1" }, { "b", "\xE4\xB8\xAD" } }));
    }
    // A property list that is not a dictionary of texts is no table.
    auto numbers = Value::dict({ { "a", 1 } }).toPlist(Value::PlistFormat::XML);
    // Makes sure there are bytes to parse, so that the refusal below comes from the number value
    // and not from a failed conversion.
    ASSERT_TRUE(numbers);
    EXPECT_FALSE(parseStringsFile(*numbers));
}
