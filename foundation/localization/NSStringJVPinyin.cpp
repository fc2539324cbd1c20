/*
 * Turns text into Latin letters with ICU and derives index letters from it. One shared helper
 * transliterates and trims for both pinyin forms. The initial of a common ideograph comes straight
 * from a table; other text goes through the transliteration and yields its first character. The
 * collation index asks the current collation first and uses the initial only when that gives no
 * valid section.
 */
#include "foundation/localization/NSStringJVPinyin.h"

#include <unicode/brkiter.h>
#include <unicode/translit.h>
#include <unicode/utf8.h>

#include <memory>

#include "foundation/localization/JVIndexedCollation.h"

namespace {

constexpr char kInitials[] =
#include "foundation/localization/JVPinyinInitialsTable.inc"
    ;
constexpr char32_t kInitialsFirst = 0x4E00;
constexpr char32_t kInitialsLast = 0x9FA5;
// The table is indexed by code point minus the first one, so it must hold exactly one letter for
// each of the 20902 code points; the 1 taken off is the string's closing null.
static_assert(sizeof(kInitials) - 1 == kInitialsLast - kInitialsFirst + 1);

// Transliterators keep scratch state while they run, so each thread has its
// own copy.
const icu::Transliterator* transliterator(bool stripDiacritics)
{
    thread_local std::unique_ptr<icu::Transliterator> withMarks;
    thread_local std::unique_ptr<icu::Transliterator> withoutMarks;
    auto& slot = stripDiacritics ? withoutMarks : withMarks;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        const char* id = stripDiacritics ? "Han-Latin; NFD; [:Nonspacing Mark:] Remove; NFC" : "Han-Latin";
        slot.reset(icu::Transliterator::createInstance(id, UTRANS_FORWARD, status));
        // A failed creation leaves the slot empty, so the next call on this thread tries again;
        // meanwhile the text goes on untransliterated.
        if (U_FAILURE(status))
            slot.reset();
    }
    return slot.get();
}

bool isTrimmed(UChar32 c)
{
    return u_isUWhiteSpace(c) || c == 0x85;
}

std::optional<std::string> pinyin(std::string_view text, bool stripDiacritics)
{
    if (text.empty())
        return std::nullopt;
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    if (const auto* t = transliterator(stripDiacritics))
        t->transliterate(unicode);

    int32_t start = 0;
    int32_t end = unicode.length();
    while (start < end && isTrimmed(unicode.char32At(start)))
        start = unicode.moveIndex32(start, 1);
    // The end is exclusive, so the test looks one code point back; moveIndex32 steps over a
    // surrogate pair as a whole.
    while (end > start && isTrimmed(unicode.char32At(unicode.moveIndex32(end, -1))))
        end = unicode.moveIndex32(end, -1);
    icu::UnicodeString trimmed(unicode, start, end - start);
    // Line breaks inside the text vanish without leaving a space: "a\nb" becomes "ab".
    trimmed.findAndReplace(icu::UnicodeString(u"\r"), icu::UnicodeString());
    trimmed.findAndReplace(icu::UnicodeString(u"\n"), icu::UnicodeString());

    std::string out;
    trimmed.toUTF8String(out);
    return out;
}

std::string firstComposedCharacter(const std::string& text)
{
    const auto unicode = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> characters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    int32_t end = 0;
    if (U_SUCCESS(status) && characters) {
        characters->setText(unicode);
        // The first boundary after 0 ends the first user-visible character, so a base letter keeps
        // its combining marks.
        end = characters->following(0);
    }
    if (end <= 0 || end == icu::BreakIterator::DONE)
        end = unicode.moveIndex32(0, 1);
    std::string out;
    icu::UnicodeString(unicode, 0, end).toUTF8String(out);
    return out;
}

} // namespace

char jv_pinyinInitialForCodePoint(char32_t codePoint)
{
    if (codePoint < kInitialsFirst || codePoint > kInitialsLast)
        return 0;
    return kInitials[codePoint - kInitialsFirst];
}

std::optional<std::string> jv_pinyin(std::string_view text)
{
    return pinyin(text, true);
}

std::optional<std::string> jv_pinyinWithDiacritics(std::string_view text)
{
    return pinyin(text, false);
}

std::optional<std::string> jv_initialsOfPinyin(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    int32_t offset = 0;
    UChar32 first = 0;
    // Decodes just the first code point. Malformed UTF-8 gives a negative value, which fails the
    // range test and falls to the transform.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, int32_t(text.size()), first);
    // U+4E00 itself goes through the transform, as it always has.
    if (first > UChar32(kInitialsFirst) && first <= UChar32(kInitialsLast))
        return std::string(1, jv_pinyinInitialForCodePoint(char32_t(first)));
    auto latin = jv_pinyin(text);
    if (!latin || latin->empty())
        return std::nullopt;
    return firstComposedCharacter(*latin);
}

std::optional<std::string> jv_collationIndex(std::string_view text)
{
    const auto collation = JVIndexedCollation::currentCollation();
    const std::size_t section = collation->sectionForString(text);
    if (section < collation->sectionTitles().size())
        return collation->sectionTitles()[section];
    return jv_initialsOfPinyin(text);
}
