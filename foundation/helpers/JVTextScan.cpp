#include "foundation/helpers/JVTextScan.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <unicode/unistr.h>

namespace jvtext {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::int64_t leadingInt64(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulate as a negative number so INT64_MIN is reachable.
    std::int64_t value = 0;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int d = text[i] - '0';
        if (overflow)
            continue;
        if (value < (kMin + d) / 10) {
            overflow = true;
            continue;
        }
        value = value * 10 - d;
    }
    if (overflow)
        return negative ? kMin : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return value;
    return value == kMin ? std::numeric_limits<std::int64_t>::max() : -value;
}

double leadingDouble(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    // strtod alone would also take "inf", "nan" and hex forms; the span is
    // already cut to a plain decimal number.
    std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

std::optional<std::string> utf8(std::string_view bytes)
{
    if (!isValidUTF8(bytes))
        return std::nullopt;
    return std::string(bytes);
}

std::u16string toUTF16(std::string_view text)
{
    auto u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    return std::u16string(u.getBuffer(), std::size_t(u.length()));
}

std::string fromUTF16(std::u16string_view text)
{
    icu::UnicodeString u(text.data(), std::int32_t(text.size()));
    std::string out;
    u.toUTF8String(out);
    return out;
}

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

std::string asciiLowercase(std::string_view text)
{
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    auto bytes = percentDecodeBytes(text);
    if (!bytes)
        return std::nullopt;
    return utf8(*bytes);
}

} // namespace jvtext
