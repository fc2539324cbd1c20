#include "foundation/helpers/NSStringJVUtil.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>
#include <set>

#include <unicode/brkiter.h>
#include <unicode/decimfmt.h>
#include <unicode/numfmt.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "foundation/helpers/JVTextScan.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/NSLocale.h"

namespace {

enum class Adjust { StartOnly = -1, Both = 0, EndOnly = 1 };

icu::UnicodeString unicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
}

std::string utf8Of(const icu::UnicodeString& u)
{
    std::string out;
    u.toUTF8String(out);
    return out;
}

// The character break iterator is costly to make; each thread keeps one.
icu::BreakIterator* characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    return iterator.get();
}

struct Span {
    std::int32_t begin;
    std::int32_t end;
};

// The composed character sequence that holds code unit `i`.
Span composedSequenceAt(icu::BreakIterator* it, const icu::UnicodeString& text, std::int32_t i)
{
    if (!it) {
        std::int32_t begin = i, end = i + 1;
        if (U16_IS_TRAIL(text.charAt(i)) && i > 0 && U16_IS_LEAD(text.charAt(i - 1)))
            begin = i - 1;
        else if (U16_IS_LEAD(text.charAt(i)) && i + 1 < text.length() && U16_IS_TRAIL(text.charAt(i + 1)))
            end = i + 2;
        return { begin, end };
    }
    std::int32_t end = it->following(i);
    std::int32_t begin = it->preceding(end);
    return { begin, end };
}

std::string substringWithRange(std::string_view text, std::size_t location, std::size_t length, bool ignore, Adjust adjust)
{
    icu::UnicodeString u = unicode(text);
    const auto count = std::size_t(u.length());
    if (length == 0 || count == 0 || location >= count)
        return {};
    const auto s = std::int32_t(location);
    const auto e = std::int32_t(length > count - location ? count : location + length);

    icu::BreakIterator* it = characterIterator();
    if (it)
        it->setText(u);

    std::int32_t start = s;
    if (adjust != Adjust::EndOnly) {
        Span a = composedSequenceAt(it, u, s);
        if (a.end - a.begin > 1)
            start = (a.begin < s && ignore) ? a.end : a.begin;
    }
    std::int32_t end = e;
    if (adjust != Adjust::StartOnly) {
        Span b = composedSequenceAt(it, u, e - 1);
        if (b.end - b.begin > 1)
            end = (b.end > e && ignore) ? b.begin : b.end;
    }
    if (start >= end)
        return {};
    return utf8Of(u.tempSubStringBetween(start, end));
}

bool isWhitespaceOrNewline(UChar32 c)
{
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85)
        return true;
    auto type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

template<class Pred> std::string trim(std::string_view text, Pred shouldTrim)
{
    const char* s = text.data();
    const auto n = std::int32_t(text.size());
    std::int32_t begin = 0;
    while (begin < n) {
        std::int32_t next = begin;
        UChar32 c;
        U8_NEXT(s, next, n, c);
        if (!shouldTrim(c))
            break;
        begin = next;
    }
    std::int32_t end = n;
    while (end > begin) {
        std::int32_t prev = end;
        UChar32 c;
        U8_PREV(s, begin, prev, c);
        if (!shouldTrim(c))
            break;
        end = prev;
    }
    return std::string(text.substr(std::size_t(begin), std::size_t(end - begin)));
}

icu::DecimalFormat::ERoundingMode icuRounding(NSNumberFormatterRoundingMode mode)
{
    switch (mode) {
    case NSNumberFormatterRoundCeiling:
        return icu::DecimalFormat::kRoundCeiling;
    case NSNumberFormatterRoundFloor:
        return icu::DecimalFormat::kRoundFloor;
    case NSNumberFormatterRoundDown:
        return icu::DecimalFormat::kRoundDown;
    case NSNumberFormatterRoundUp:
        return icu::DecimalFormat::kRoundUp;
    case NSNumberFormatterRoundHalfEven:
        return icu::DecimalFormat::kRoundHalfEven;
    case NSNumberFormatterRoundHalfDown:
        return icu::DecimalFormat::kRoundHalfDown;
    case NSNumberFormatterRoundHalfUp:
        return icu::DecimalFormat::kRoundHalfUp;
    }
    return icu::DecimalFormat::kRoundHalfEven;
}

} // namespace

std::string jv_substringFromIndex(std::string_view text, std::size_t index, bool ignoreCharacterSequence)
{
    const std::size_t count = std::size_t(unicode(text).length());
    if (index >= count)
        return {};
    return substringWithRange(text, index, count - index, ignoreCharacterSequence, Adjust::StartOnly);
}

std::string jv_substringToIndex(std::string_view text, std::size_t index, bool ignoreCharacterSequence)
{
    const std::size_t count = std::size_t(unicode(text).length());
    return substringWithRange(text, 0, std::min(index, count), ignoreCharacterSequence, Adjust::EndOnly);
}

std::vector<std::string> jv_composedCharacters(std::string_view text)
{
    icu::UnicodeString u = unicode(text);
    icu::BreakIterator* it = characterIterator();
    if (it)
        it->setText(u);
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < u.length();) {
        Span span = composedSequenceAt(it, u, i);
        out.push_back(utf8Of(u.tempSubStringBetween(span.begin, span.end)));
        i = span.end;
    }
    return out;
}

std::string jv_substringWithRange(std::string_view text, std::size_t location, std::size_t length,
    bool ignoreCharacterSequence)
{
    return substringWithRange(text, location, length, ignoreCharacterSequence, Adjust::Both);
}

std::string jv_hexString(std::string_view text)
{
    std::string out;
    char buf[8];
    for (char16_t unit : jvtext::toUTF16(text)) {
        std::snprintf(buf, sizeof buf, "%x", unsigned(unit));
        out += buf;
    }
    return out;
}

std::optional<Bytes> jv_hexToData(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    Bytes out;
    out.reserve(text.size() / 2 + 1);
    auto scanChunk = [](std::string_view chunk) {
        std::size_t i = 0;
        while (i < chunk.size() && (chunk[i] == ' ' || chunk[i] == '\t' || chunk[i] == '\n' || chunk[i] == '\r'))
            ++i;
        unsigned value = 0;
        for (; i < chunk.size(); ++i) {
            int d = jvtext::hexDigitValue(chunk[i]);
            if (d < 0)
                break;
            value = value * 16 + unsigned(d);
        }
        return std::uint8_t(value & 0xFF);
    };
    std::size_t pos = 0;
    if (text.size() % 2 == 1) {
        out.push_back(scanChunk(text.substr(0, 1)));
        pos = 1;
    }
    for (; pos < text.size(); pos += 2)
        out.push_back(scanChunk(text.substr(pos, 2)));
    return out;
}

std::optional<std::string> jv_hexToUTF8String(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = jvtext::hexDigitValue(text[i]);
        if (hi < 0) {
            bytes.push_back('\0');
            continue;
        }
        int lo = jvtext::hexDigitValue(text[i + 1]);
        bytes.push_back(char(lo < 0 ? hi : hi * 16 + lo));
    }
    return jvtext::utf8(bytes);
}

std::uint32_t jv_hexToIntValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    const bool prefixed = i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')
        && jvtext::hexDigitValue(text[i + 2]) >= 0;
    if (prefixed)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        int d = jvtext::hexDigitValue(text[i]);
        if (d < 0)
            break;
        value = value * 16 + unsigned(d);
        if (value > 0xFFFFFFFFu) {
            overflow = true;
            value = 0xFFFFFFFFu;
        }
    }
    return overflow ? 0xFFFFFFFFu : std::uint32_t(value);
}

std::optional<Bytes> jv_base64Data(std::string_view text)
{
    return base64Decode(text, { .alphabet = Base64Alphabet::Standard, .ignoreUnknownCharacters = true });
}

std::string jv_stringFromInteger(std::int64_t value)
{
    return std::to_string(value);
}

std::string jv_stringFromFloat(double value)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

std::string jv_stringFromFloat_withFractionDigits_roundingMode(double value, unsigned fractionDigits,
    NSNumberFormatterRoundingMode mode)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale(NSLocale::currentLocale().localeIdentifier().c_str());
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(locale, UNUM_DECIMAL, status));
    auto* decimal = dynamic_cast<icu::DecimalFormat*>(format.get());
    if (U_FAILURE(status) || !decimal)
        return jv_stringFromFloat(value);
    decimal->setMinimumFractionDigits(0);
    decimal->setMaximumFractionDigits(std::int32_t(fractionDigits));
    decimal->setRoundingMode(icuRounding(mode));
    decimal->setGroupingUsed(false);
    icu::UnicodeString out;
    decimal->format(value, out);
    return utf8Of(out);
}

std::string jv_stringFromBool(bool value)
{
    return value ? "1" : "0";
}

std::string jv_trimWithWhitespaceAndNewline(std::string_view text)
{
    return trim(text, [](UChar32 c) { return c >= 0 && isWhitespaceOrNewline(c); });
}

std::string jv_trimWithCharacterSet(std::string_view text, std::string_view characters)
{
    std::set<UChar32> set;
    const char* s = characters.data();
    const auto n = std::int32_t(characters.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (c >= 0)
            set.insert(c);
    }
    return trim(text, [&set](UChar32 c) { return c >= 0 && set.count(c) > 0; });
}

std::string jv_urlEncode(std::string_view text)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::optional<std::string> jv_urlDecode(std::string_view text)
{
    return jvtext::percentDecode(text);
}
