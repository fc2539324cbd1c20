/*
 * Turns the bytes of a string table into a map of UTF-8 keys and values, or nullopt as soon as one
 * part is malformed. Bytes that look like a property list go through Value; the rest is decoded to
 * one UTF-8 string and walked once by a parser made of a view and a cursor. Its helpers leave the
 * cursor just past what they read, so the order of calls in parse() is the grammar itself. A
 * failing helper's nullopt is passed straight up, which drops the entries read so far.
 */
#include "platform/foundation/StringsFile.h"

#include <cstring>
#include <string_view>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"
#include "platform/foundation/Value.h"

namespace {

// Expects a code point that is no surrogate and at most 0x10FFFF, and does not check it; callers
// join pairs or substitute U+FFFD first. U+00E9 takes the second branch: 0xC0 | 3 and 0x80 | 0x29
// give the bytes C3 A9.
void appendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Strict, unlike the escapes in quoted(): an odd length or an unpaired surrogate fails the whole
// text instead of becoming U+FFFD. No bytes after the mark gives an empty string.
std::optional<std::string> utf16ToUTF8(const std::uint8_t* p, std::size_t n, bool bigEndian)
{
    if (n % 2)
        return std::nullopt;
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; i += 2) {
        char32_t u = bigEndian ? char32_t(p[i] << 8 | p[i + 1]) : char32_t(p[i + 1] << 8 | p[i]);
        if (isHighSurrogate(u)) {
            // Both i and n are even, so this holds only when the high half is the last unit; it
            // must come before the reads of p[i + 2] and p[i + 3].
            if (i + 3 >= n)
                return std::nullopt;
            char32_t lo = bigEndian ? char32_t(p[i + 2] << 8 | p[i + 3]) : char32_t(p[i + 3] << 8 | p[i + 2]);
            if (!isLowSurrogate(lo))
                return std::nullopt;
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
            // With the loop's own step this passes all four bytes, so the low half is not met
            // again as a lone one.
            i += 2;
        } else if (isLowSurrogate(u)) {
            return std::nullopt;
        }
        appendUTF8(out, u);
    }
    return out;
}

std::optional<std::string> decode(const Bytes& data)
{
    const std::uint8_t* p = data.data();
    std::size_t n = data.size();
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return utf16ToUTF8(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return utf16ToUTF8(p + 2, n - 2, true);
    // The mark has to go, because the parser takes it neither for space nor for a word character
    // and would refuse the first key.
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        p += 3;
        // Only the first pair decides the byte order: 22 00 is a quote in little-endian text, 00
        // 22 in big-endian.
        n -= 3;
    } else if (n >= 2 && n % 2 == 0 && (p[0] == 0) != (p[1] == 0)) {
        // No mark, but ASCII text in UTF-16 shows a zero byte in every pair.
        return utf16ToUTF8(p, n, p[0] == 0);
    }
    std::string s(reinterpret_cast<const char*>(p), n);
    if (!isValidUTF8(s))
        return std::nullopt;
    return s;
}

// Good for one parse() call. It keeps only a view, so the caller's string must outlive it. The
// characters it tests for are all ASCII, so multi-byte UTF-8 inside quotes is copied through byte
// by byte.
class Parser {
public:
    explicit Parser(std::string_view text) : m_s(text) {}

    std::optional<StringsTable> parse()
    {
        StringsTable table;
        if (!skipSpace())
            return std::nullopt;
        bool braced = false;
        if (peek() == '{') {
            braced = true;
            ++m_i;
        }
        for (;;) {
            if (!skipSpace())
                return std::nullopt;
            // An empty text, or one of comments alone, is a valid empty table; an opened brace
            // must be closed first.
            if (atEnd())
                return braced ? std::nullopt : std::optional(std::move(table));
            if (peek() == '}') {
                if (!braced)
                    return std::nullopt;
                ++m_i;
                // Only space and comments may follow the closing brace.
                if (!skipSpace() || !atEnd())
                    return std::nullopt;
                return table;
            }
            auto key = token();
            if (!key || !skipSpace())
                return std::nullopt;
            if (peek() == ';') {
                // "key"; stands for "key" = "key";
                ++m_i;
                table.insert_or_assign(*key, *key);
                continue;
            }
            if (peek() != '=')
                return std::nullopt;
            ++m_i;
            if (!skipSpace())
                return std::nullopt;
            auto value = token();
            // At the end of the text peek() gives '\0', so a last entry without its ';' fails here
            // too.
            if (!value || !skipSpace() || peek() != ';')
                return std::nullopt;
            ++m_i;
            table.insert_or_assign(std::move(*key), std::move(*value));
        }
    }

private:
    bool atEnd() const { return m_i >= m_s.size(); }
    char peek() const { return atEnd() ? '\0' : m_s[m_i]; }

    // False on an unterminated block comment.
    bool skipSpace()
    {
        while (!atEnd()) {
            char c = m_s[m_i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_i;
            } else if (m_s.compare(m_i, 2, "//") == 0) {
                auto end = m_s.find('\n', m_i);
                m_i = end == std::string_view::npos ? m_s.size() : end + 1;
            } else if (m_s.compare(m_i, 2, "/*") == 0) {
                auto end = m_s.find("*/", m_i + 2);
                if (end == std::string_view::npos)
                    return false;
                m_i = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Bytes above 0x7F are not included, so a key with accented letters has to be quoted. '/' is
    // included, which is why token() also looks for comment marks: a/b is one word, while a//b
    // ends after the a.
    static bool isWordChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
            || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    std::optional<std::string> token()
    {
        if (peek() == '"')
            return quoted();
        std::size_t start = m_i;
        // A word may not start a comment.
        while (!atEnd() && isWordChar(m_s[m_i]) && m_s.compare(m_i, 2, "//") != 0 && m_s.compare(m_i, 2, "/*") != 0)
            ++m_i;
        // An empty word is an error, as when '=' stands where a key should be, but a quoted "" is
        // a valid empty string.
        if (m_i == start)
            return std::nullopt;
        return std::string(m_s.substr(start, m_i - start));
    }

    // Reads \U or \u followed by up to four hex digits.
    char32_t unicodeEscape()
    {
        char32_t v = 0;
        // Stops after four digits, so in \U00E9e the last e stays ordinary text.
        for (int k = 0; k < 4 && !atEnd() && hexDigitValue(m_s[m_i]) >= 0; ++k)
            v = v * 16 + char32_t(hexDigitValue(m_s[m_i++]));
        return v;
    }

    // Starts on the opening quote and ends past the closing one. An escaped high surrogate waits
    // in pendingHigh for the very next item: \UD83D\UDE00 becomes U+1F600, while \UD83Dx becomes
    // U+FFFD and then x.
    std::optional<std::string> quoted()
    {
        ++m_i;
        std::string out;
        char32_t pendingHigh = 0;
        auto flushHigh = [&] {
            if (pendingHigh) {
                appendUTF8(out, 0xFFFD);
                pendingHigh = 0;
            }
        };
        while (!atEnd()) {
            char c = m_s[m_i++];
            if (c == '"') {
                // Without this a lone high half just before the closing quote would vanish
                // silently.
                flushHigh();
                return out;
            }
            if (c != '\\') {
                flushHigh();
                // Line breaks are copied like any other byte, so a string may span lines.
                out += c;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            char e = m_s[m_i++];
            if (e == 'U' || e == 'u') {
                char32_t u = unicodeEscape();
                if (isHighSurrogate(u)) {
                    flushHigh();
                    pendingHigh = u;
                } else if (isLowSurrogate(u)) {
                    if (pendingHigh)
                        appendUTF8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
                    else
                        appendUTF8(out, 0xFFFD);
                    pendingHigh = 0;
                } else {
                    flushHigh();
                    appendUTF8(out, u);
                }
                continue;
            }
            flushHigh();
            switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                // Up to three octal digits name a code point, not a raw byte: \351 is 3 * 64 + 5 *
                // 8 + 1 = 233, written as the two bytes of U+00E9.
                char32_t v = char32_t(e - '0');
                for (int k = 0; k < 2 && !atEnd() && m_s[m_i] >= '0' && m_s[m_i] <= '7'; ++k)
                    v = v * 8 + char32_t(m_s[m_i++] - '0');
                appendUTF8(out, v);
                break;
            }
            default:
                // \" \\ \' and any other escaped character stand for themselves.
                out += e;
                break;
            }
        }
        return std::nullopt;
    }

    std::string_view m_s;
    std::size_t m_i { 0 };
};

// Works on the raw bytes, before any decoding. The binary form must start at the first byte; the
// XML form may follow a UTF-8 mark and white space.
bool looksLikePlist(const Bytes& data)
{
    static const char bplist[] = "bplist";
    if (data.size() >= 6 && std::memcmp(data.data(), bplist, 6) == 0)
        return true;
    std::size_t i = 0;
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        i = 3;
    // The bound keeps i at or below the size, so the subtractions below cannot wrap around.
    while (i < data.size() && (data[i] == ' ' || data[i] == '\n' || data[i] == '\r' || data[i] == '\t'))
        ++i;
    static const char xml[] = "<?xml";
    static const char plist[] = "<plist";
    return (data.size() - i >= 5 && std::memcmp(data.data() + i, xml, 5) == 0)
        || (data.size() - i >= 6 && std::memcmp(data.data() + i, plist, 6) == 0);
}

} // namespace

std::optional<StringsTable> parseStringsFile(const Bytes& data)
{
    if (looksLikePlist(data)) {
        auto value = Value::fromPlist(data);
        if (!value || !value->isDictionary())
            return std::nullopt;
        StringsTable table;
        for (const auto& [key, v] : value->dictionaryValue()) {
            // One value that is not a string refuses the whole table rather than skipping that
            // key.
            if (!v.isString())
                return std::nullopt;
            table.emplace(key, *v.asString());
        }
        return table;
    }
    auto text = decode(data);
    if (!text)
        return std::nullopt;
    return Parser(*text).parse();
}
