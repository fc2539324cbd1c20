/*
 * Folds letter case so that texts can be compared without regard to it. Pure ASCII is lowered byte
 * by byte, which avoids the conversion to UTF-16 and back that other text goes through.
 */
#include "foundation/helpers/NSStringJVCaseFold.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>

std::string jv_caseFolded(std::string_view text)
{
    bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (unicode.isBogus()) {
        std::string out(text);
        for (char& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }
    std::string out;
    // Full folding can change the length, as "ß" becomes "ss", so positions in the result do not
    // map onto the original text.
    unicode.foldCase(U_FOLD_CASE_DEFAULT).toUTF8String(out);
    return out;
}
