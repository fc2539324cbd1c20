/*
 * Checks the pinyin helpers and the indexed collation against fixed strings and against ICU. The
 * helpers turn Chinese text into Latin readings, with or without tone marks, or into the first
 * character of a reading. The table of initials is tested at chosen code points and then over its
 * whole range against ICU's transform. The last test asks English, Chinese and Russian collations
 * for section titles, section indexes and sorted order.
 */
#include <gtest/gtest.h>

#include <unicode/translit.h>

#include <memory>

#include "foundation/localization/JVIndexedCollation.h"
#include "foundation/localization/NSStringJVPinyin.h"

namespace {

TEST(LocalizationPinyinTest, Transliteration)
{
    struct Case {
        const char* text;
        const char* plain;
        const char* withMarks;
    };
    // A newline between two Chinese characters goes after the readings are made, not before.
    // "上海\n人" therefore ends in "hairen", where removing it first would have given "hai ren".
    const Case cases[] = {
        { "中国", "zhong guo", "zhōng guó" },
        { "  北京\r\n", "bei jing", "běi jīng" },
        { "上海\n人", "shang hairen", "shàng hǎirén" },     // line breaks inside are removed, not spaced
        { "abc", "abc", "abc" },
        { "Éclair", "Eclair", "Éclair" },
        { "123", "123", "123" },
        { " \t ", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(jv_pinyin(c.text), c.plain);
        EXPECT_EQ(jv_pinyinWithDiacritics(c.text), c.withMarks);
    }
    // Empty input has no reading at all, whereas the blank string in the table above gives a
    // reading that is empty. Callers have to tell the two apart.
    EXPECT_EQ(jv_pinyin(""), std::nullopt);
    EXPECT_EQ(jv_pinyinWithDiacritics(""), std::nullopt);
}

TEST(LocalizationPinyinTest, Initials)
{
    // Here empty and blank text both give nullopt, unlike the full transliteration, where blank
    // text gives an empty string.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        { "中国", "z" },
        { "丁", "d" },
        { "上", "s" },
        { "人民", "r" },
        { "北京", "b" },
        { "国", "g" },
        { "海", "h" },
        { "一", "y" },            // U+4E00 is outside the table's range of use: transform
        { "Zed", "Z" },           // case kept
        { "apple", "a" },
        { "9 lives", "9" },
        { "éclair", "e" },        // diacritics stripped before the first character is taken
        { "👍🏽 ok", "👍🏽" },         // one composed character, several code points
        { "", std::nullopt },
        { "   ", std::nullopt },
        { "\xff", "\xEF\xBF\xBD" },   // invalid UTF-8 reads as the replacement character
    };
    for (const auto& [text, initial] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(jv_initialsOfPinyin(text), initial);
    }
}

TEST(LocalizationPinyinTest, InitialsTableRows)
{
    // The last two rows are the ends of the table's range, and the calls after the loop step one
    // past each end.
    const std::pair<char32_t, char> rows[] = {
        { 0x4E01, 'd' }, { 0x4E0A, 's' }, { 0x4E2D, 'z' }, { 0x4EBA, 'r' },
        { 0x5317, 'b' }, { 0x56FD, 'g' }, { 0x6D77, 'h' }, { 0x4E00, 'y' }, { 0x9FA5, 'y' },
    };
    for (const auto& [cp, letter] : rows)
        EXPECT_EQ(jv_pinyinInitialForCodePoint(cp), letter) << std::hex << std::uint32_t(cp);
    // Zero means that the table has no letter for the code point, which includes ASCII letters.
    EXPECT_EQ(jv_pinyinInitialForCodePoint(0x4DFF), 0);
    EXPECT_EQ(jv_pinyinInitialForCodePoint(0x9FA6), 0);
    EXPECT_EQ(jv_pinyinInitialForCodePoint('a'), 0);
}

// The table is generated from ICU's transform; wherever the transform has a
// reading, table and transform must agree, or the file went stale.
TEST(LocalizationPinyinTest, InitialsTableAgreesWithTheTransform)
{
    // ICU returns at once when it is handed a failure status, so the variable has to start as
    // U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    // The two steps run in order: Han-Latin writes the reading with tone marks, then Latin-ASCII
    // strips them, so the first character can be compared with a plain letter. The caller owns the
    // new transliterator.
    std::unique_ptr<icu::Transliterator> latin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status));
    int disagreements = 0;
    int withoutReading = 0;
    for (char32_t cp = 0x4E00; cp <= 0x9FA5; ++cp) {
        const char letter = jv_pinyinInitialForCodePoint(cp);
        // Every code point in the range needs a letter in the table, even one that the transform
        // can't read.
        ASSERT_TRUE(letter >= 'a' && letter <= 'z') << std::hex << std::uint32_t(cp);
        icu::UnicodeString text { UChar32(cp) };
        latin->transliterate(text);
        const UChar first = text.length() ? text.charAt(0) : 0;
        if (first >= 'a' && first <= 'z') {
            // The counter goes up only on a mismatch, and only the first four are printed. A stale
            // table then gives a short report, while the total is still checked after the loop.
            if (char(first) != letter && ++disagreements < 5)
                ADD_FAILURE() << "U+" << std::hex << std::uint32_t(cp) << " table " << letter << " transform "
                              << char(first);
        } else {
            // The transform gave nothing that starts with a plain lowercase letter, so there is
            // nothing to compare. Fewer than 50 such code points are accepted.
            ++withoutReading;
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_LT(withoutReading, 50);
}

TEST(LocalizationPinyinTest, IndexedCollationSections)
{
    const auto english = JVIndexedCollation::collationForLocale("en");
    const auto& titles = english->sectionTitles();
    // A to Z take indexes 0 to 25 and "#" takes 26.
    ASSERT_EQ(titles.size(), 27u);
    EXPECT_EQ(titles.front(), "A");
    EXPECT_EQ(titles[25], "Z");
    EXPECT_EQ(titles.back(), "#");

    // A section number is an index into the titles of the same collation, so both are taken from
    // one object.
    const auto title = [&](const std::shared_ptr<const JVIndexedCollation>& c, const char* text) {
        return c->sectionTitles()[c->sectionForString(text)];
    };
    EXPECT_EQ(title(english, "apple"), "A");
    EXPECT_EQ(title(english, "Éclair"), "E");
    EXPECT_EQ(title(english, "1st"), "#");
    EXPECT_EQ(title(english, "#tag"), "#");
    EXPECT_EQ(title(english, ""), "#");

    const auto chinese = JVIndexedCollation::collationForLocale("zh-Hans");
    EXPECT_EQ(chinese->sectionTitles().back(), "#");
    EXPECT_EQ(title(chinese, "张三"), "Z");
    EXPECT_EQ(title(chinese, "北京"), "B");
    EXPECT_EQ(title(chinese, "apple"), "A");
    EXPECT_EQ(title(chinese, "42"), "#");

    // A language with its own alphabet also lists Latin letters.
    const auto russian = JVIndexedCollation::collationForLocale("ru");
    // The two expected titles look alike but are different characters: Cyrillic here, Latin on the
    // next line.
    EXPECT_EQ(title(russian, "Москва"), "М");
    EXPECT_EQ(title(russian, "Moscow"), "M");

    // Chinese names sort by reading, not by code point (赵 < 北 < 阿 there).
    std::vector<std::string> names { "赵", "北", "阿", "白" };
    chinese->sortStrings(names);
    EXPECT_EQ(names, (std::vector<std::string> { "阿", "白", "北", "赵" }));

    std::vector<std::string> latin { "bob", "Éva", "Alice", "alice", "eve" };
    english->sortStrings(latin);
    // Accents and case only break ties: "Éva" comes before "eve" because a precedes e in the third
    // place, and "alice" comes before "Alice".
    EXPECT_EQ(latin, (std::vector<std::string> { "alice", "Alice", "bob", "Éva", "eve" }));
}

} // namespace
