/*
 * Tells emoji typing from ordinary typing by decoding the UTF-8 text one code point at a time and
 * asking ICU about each; one emoji decides for the whole text.
 */
#include "platform/uikit/text/UITextInputMode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "platform/foundation/NSLocale.h"

namespace {

bool isEmojiCodePoint(UChar32 c)
{
    // These count on their own: the keycap "1" is the plain digit, U+FE0F and U+20E3, and its
    // digit passes none of the tests below.
    if (c == 0xFE0F || c == 0x20E3 || (c >= 0xE0020 && c <= 0xE007F))
        return true;
    if (u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION) || u_hasBinaryProperty(c, UCHAR_EMOJI_MODIFIER)
        || u_hasBinaryProperty(c, UCHAR_REGIONAL_INDICATOR))
        return true;
    // Pictographs of the supplementary planes have no text form worth typing.
    return c >= 0x1F000 && u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC);
}

} // namespace

bool UITextInputMode::containsEmoji(std::string_view text)
{
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = int32_t(text.size());
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        // Moves i past the sequence; ill-formed bytes give a negative c, skipped below.
        U8_NEXT(s, i, n, c);
        if (c >= 0 && isEmojiCodePoint(c))
            return true;
    }
    return false;
}

UITextInputMode UITextInputMode::forInsertedText(std::string_view text)
{
    if (containsEmoji(text))
        return { kEmoji };
    std::string language = NSLocale::currentLocale().languageCode();
    return { language.empty() ? std::string("en") : language };
}
