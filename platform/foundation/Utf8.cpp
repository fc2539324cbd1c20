/*
 * Walks UTF-8 bytes to check, count and cut text. The check decodes each sequence in full, whereas
 * counting and cutting look at lead bytes alone and expect valid input.
 */
#include "platform/foundation/Utf8.h"

#include <cstddef>
#include <cstdint>

bool isValidUTF8(std::string_view bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF)
            len = 2, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            len = 3, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            len = 4, cp = c & 0x07;
        else
            return false;
        if (i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The decoded value catches what the lead byte lets through: E0 80 AF decodes to 0x2F,
        // which is below 0x800 and so overlong.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

namespace {

bool isLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

} // namespace

std::size_t utf8CharacterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        count += isLeadByte(c);
    return count;
}

std::string_view utf8Prefix(std::string_view text, std::size_t limit)
{
    std::size_t seen = 0;
    // The cut falls at the lead byte that follows `limit` characters: for "aéb" and limit 2, i
    // stops at 3, which keeps both bytes of é.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (isLeadByte(text[i]) && seen++ == limit)
            return text.substr(0, i);
    return text;
}
