/*
 * Percent-encodes and decodes text and reads a URL's query into a dictionary of texts. The query
 * is cut out, decoded, then split at "&" and "=".
 */
#include "foundation/helpers/NSStringJVSDKURL.h"

#include <vector>

#include "foundation/helpers/JVTextScan.h"

namespace {

// Keeps empty pieces: "a&&b" gives "a", "" and "b", and an empty text gives one empty piece. The
// views point into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::string jvsdk_urlEncodeString(std::string_view text)
{
    static constexpr std::string_view kReserved = "!#$%&'()*+,/:;=?[] ";
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up are all escaped, so "é" becomes "%C3%A9". ASCII outside the reserved
        // list passes unchanged.
        if (c < 0x80 && kReserved.find(char(c)) == std::string_view::npos) {
            out.push_back(char(c));
            continue;
        }
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
    return out;
}

std::optional<std::string> jvsdk_urlDecodeString(std::string_view text)
{
    return jvtext::percentDecode(text);
}

Value jvsdk_queryDict(std::string_view url)
{
    Value result = Value::dict();
    std::size_t question = url.find('?');
    if (question == std::string_view::npos)
        return result;
    std::string_view query = url.substr(question + 1);
    // Without a "#", find gives npos and substr keeps the whole query.
    query = query.substr(0, query.find('#'));
    auto decoded = jvtext::percentDecode(query);
    if (!decoded)
        return result;
    for (std::string_view piece : split(*decoded, '&')) {
        auto parts = split(piece, '=');
        // Only pieces with exactly one "=" are kept: "a=" stores an empty text, while "a" and
        // "a=b=c" are skipped.
        if (parts.size() != 2)
            continue;
        auto key = jvtext::percentDecode(parts[0]);
        auto value = jvtext::percentDecode(parts[1]);
        result.set(key ? *key : std::string(parts[0]), Value(value ? *value : std::string(parts[1])));
    }
    return result;
}
