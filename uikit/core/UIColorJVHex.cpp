/*
 * Turns numbers and texts into colours and colours into texts. A text is trimmed, upper-cased and
 * checked for length, scanned to a number, and then takes the same path as a number given
 * directly. Formatting writes the alpha byte as it is, so a fully clear colour gives "#00rrggbb",
 * which reads back as opaque.
 */
#include "uikit/core/UIColorJVHex.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/foundation/Hex.h"
#include "platform/uikit/text/NSAttributedString.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Trimmed, upper-cased text when its length is within [minLength, maxLength].
std::optional<std::string> normalised(const Value& text, std::size_t minLength, std::size_t maxLength)
{
    if (!text.isString())
        return std::nullopt;
    std::string s = text.stringValue();
    auto first = std::find_if_not(s.begin(), s.end(), isBlank);
    auto last = std::find_if_not(s.rbegin(), s.rend(), isBlank).base();
    // In an all-blank text the first iterator is at the end and the last at the beginning; the
    // test yields an empty string instead of copying a reversed range.
    s = first < last ? std::string(first, last) : std::string();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // The "#" still counts here, so the limits 6 to 9 admit both "FF5A28" and "#80FF5A28".
    std::size_t length = utf16Length(s);
    if (length < minLength || length > maxLength)
        return std::nullopt;
    if (s.starts_with('#'))
        s.erase(0, 1);
    return s;
}

// A hexadecimal scanner's reading: optional 0X, digits up to the first
// non-digit, saturating at 32 bits; nothing when no digit is read.
std::optional<std::uint32_t> scanHex(std::string_view s)
{
    // The prefix is skipped only when a digit follows. In "0XZZZZ" the leading 0 is then read as
    // the number itself, giving 0. The capital X relies on the upper-casing done before.
    if (s.starts_with("0X") && s.size() > 2 && std::isxdigit(static_cast<unsigned char>(s[2])))
        s.remove_prefix(2);
    std::uint64_t value = 0;
    bool any = false;
    for (char c : s) {
        int digit = hexDigitValue(c);
        if (digit < 0)
            break;
        any = true;
        // Capped just above 32 bits, so further digits cannot overflow the 64-bit value. The nine
        // digits "123456789" reach the cap and come out as 0xFFFFFFFF.
        value = std::min<std::uint64_t>(value * 16 + digit, 0x1'0000'0000ull);
    }
    if (!any)
        return std::nullopt;
    return value > 0xFFFF'FFFFull ? 0xFFFF'FFFFu : std::uint32_t(value);
}

double byte(std::uint32_t v, int shift) { return ((v >> shift) & 0xFF) / 255.0; }

// Truncates as the design does; the small bias keeps b / 255 * 255 from
// landing just under b (alpha goes through single precision).
unsigned toByte(double component) { return unsigned(std::clamp(int(component * 255 + 1e-4), 0, 255)); }

} // namespace

UIColorPtr jv_colorWithHex(std::uint32_t hex)
{
    float alpha = float(hex >> 24) / 255.0f;
    // 0x80FF5A28 gives red 255, green 90 and blue 40, each over 255, with alpha 128/255.
    return UIColor::colorWithRed(byte(hex, 16), byte(hex, 8), byte(hex, 0), alpha > 0 ? double(alpha) : 1.0);
}

UIColorPtr jv_colorWithHex_alpha(std::uint32_t hex, CGFloat alpha)
{
    return UIColor::colorWithRed(byte(hex, 16), byte(hex, 8), byte(hex, 0), alpha);
}

UIColorPtr jv_colorWithHexString(const Value& text)
{
    auto s = normalised(text, 6, 9);
    if (!s)
        return nullptr;
    auto value = scanHex(*s);
    return value ? jv_colorWithHex(*value) : nullptr;
}

UIColorPtr jv_colorWithHexString_alpha(const Value& text, CGFloat alpha)
{
    // The limit of 7 refuses eight-digit texts, whose own alpha would compete with the argument.
    auto s = normalised(text, 6, 7);
    if (!s)
        return nullptr;
    auto value = scanHex(*s);
    return value ? jv_colorWithHex_alpha(*value, alpha) : nullptr;
}

std::string jv_ARGBHexString(const UIColor& color)
{
    std::uint32_t v = (toByte(color.alpha()) << 24) | (toByte(color.red()) << 16) | (toByte(color.green()) << 8)
        | toByte(color.blue());
    char buf[16];
    // Padding keeps leading zeros, so the text has eight digits for clear black too.
    std::snprintf(buf, sizeof buf, "#%08x", v);
    return buf;
}

std::string jv_RGBHexString(const UIColor& color)
{
    std::uint32_t v = (toByte(color.red()) << 16) | (toByte(color.green()) << 8) | toByte(color.blue());
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", v);
    return buf;
}
