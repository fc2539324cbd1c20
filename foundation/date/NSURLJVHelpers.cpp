/*
 * Cuts URL text into parts, reads and extends queries, and builds the addresses of settings pages.
 * The part readers pass the text through jv_standardUrl, cut it with split and percent-decode the
 * piece they return. The query dictionary instead cuts the raw query into pairs and decodes
 * afterwards, so an escaped separator stays inside its key or value. split returns views into its
 * input, which is why each caller holds the standardised string in a local while using them.
 */
#include "foundation/date/NSURLJVHelpers.h"

#include <cctype>

#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/helpers/NSStringJVUtil.h"

namespace {

// The platform's address of the app's own page in the system settings.
constexpr std::string_view kOpenSettingsURLString = "app-settings:";

struct URLParts {
    std::optional<std::string_view> scheme;
    std::optional<std::string_view> host;
    std::string_view path;
    std::optional<std::string_view> query;
};

bool isSchemeChar(char c)
{
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The text before the first colon counts as a scheme only if it starts with a letter and holds
// nothing but scheme characters. "a/b:c" has none, because of the slash.
std::optional<std::string_view> schemeOf(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0])))
        return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        if (!isSchemeChar(url[i]))
            return std::nullopt;
    }
    return url.substr(0, colon);
}

URLParts split(std::string_view url)
{
    URLParts parts;
    std::string_view rest = url;
    // The fragment goes first, so that a colon or question mark behind the "#" is not taken for
    // the end of a scheme or the start of a query.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    if ((parts.scheme = schemeOf(rest)))
        rest.remove_prefix(parts.scheme->size() + 1);
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t end = rest.find_first_of("/?");
        std::string_view authority = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // A bracketed IPv6 address contains colons itself, so it must be handled before the port
        // cut: "[::1]:80" gives "::1".
        if (authority.starts_with('[')) {
            const std::size_t close = authority.find(']');
            authority = authority.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
            authority = authority.substr(0, colon);
        }
        parts.host = authority;
    }
    if (const std::size_t question = rest.find('?'); question != std::string_view::npos) {
        parts.query = rest.substr(question + 1);
        rest = rest.substr(0, question);
    }
    parts.path = rest;
    return parts;
}

std::optional<std::string> decoded(std::optional<std::string_view> part)
{
    if (!part)
        return std::nullopt;
    return jvtext::percentDecode(*part);
}

// The percent sign is not in this set, because jv_isValidURLString checks it together with its two
// hex digits.
bool isURLChar(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)))
        return true;
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

} // namespace

bool jv_isValidURLString(std::string_view text)
{
    if (text.empty())
        return false;
    bool seenHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // Both digits must lie inside the text, so "a%20" passes while "a%2" fails.
            const bool escape = i + 2 < text.size() && jvtext::hexDigitValue(text[i + 1]) >= 0
                && jvtext::hexDigitValue(text[i + 2]) >= 0;
            if (!escape)
                return false;
            // Steps over the two digits; the loop's own increment then moves past the last one.
            i += 2;
        } else if (c == '#') {
            if (seenHash)
                return false;
            seenHash = true;
        } else if (!isURLChar(c)) {
            return false;
        }
    }
    return true;
}

std::string jv_standardUrl(std::string_view url)
{
    if (schemeOf(url))
        return std::string(url);
    return std::string(JVURLFakeScheme) + "://" + std::string(url);
}

std::optional<std::string> jv_scheme(std::string_view url)
{
    const std::string standard = jv_standardUrl(url);
    auto scheme = decoded(split(standard).scheme);
    // The prefix added by jv_standardUrl must not reach the caller as a real scheme.
    if (scheme == JVURLFakeScheme)
        return std::nullopt;
    return scheme;
}

std::optional<std::string> jv_host(std::string_view url)
{
    const std::string standard = jv_standardUrl(url);
    return decoded(split(standard).host);
}

std::optional<std::string> jv_path(std::string_view url)
{
    const std::string standard = jv_standardUrl(url);
    return decoded(split(standard).path);
}

std::optional<std::string> jv_query(std::string_view url)
{
    const std::string standard = jv_standardUrl(url);
    return decoded(split(standard).query);
}

std::vector<std::string> jv_pathArray(std::string_view url)
{
    std::vector<std::string> pieces;
    const auto path = jv_path(url);
    if (!path)
        return pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path->find('/', start);
        // The last piece is stored before the return, so an empty path yields one empty string and
        // "/a/" yields "", "a", "".
        pieces.push_back(path->substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return pieces;
        start = slash + 1;
    }
}

Value jv_queryDictionary(std::string_view url)
{
    const std::string standard = jv_standardUrl(url);
    const auto query = split(standard).query;
    if (!query)
        return Value();
    return jv_dictionaryFromQuery(Value(std::string(*query)));
}

Value jv_dictionaryFromQuery(const Value& query)
{
    const std::string* text = query.asString();
    if (!text || text->empty())
        return Value();
    Value::Dictionary result;
    const auto isSeparator = [](char c) { return c == '&' || c == ';'; };
    std::size_t i = 0;
    while (i < text->size()) {
        std::size_t end = i;
        while (end < text->size() && !isSeparator((*text)[end]))
            ++end;
        const std::string_view pair = std::string_view(*text).substr(i, end - i);
        // Skipping the whole run of separators also guarantees progress when the pair is empty.
        // For "&&a=1" the first pass gets an empty pair, moves to index 2 and the next pass reads
        // "a=1".
        while (end < text->size() && isSeparator((*text)[end]))
            ++end;
        i = end;

        const std::size_t equals = pair.find('=');
        // Drops "a" and "a=b=c" alike, but keeps "a=" with an empty value.
        if (equals == std::string_view::npos || pair.find('=', equals + 1) != std::string_view::npos)
            continue;
        auto key = jvtext::percentDecode(pair.substr(0, equals));
        auto value = jvtext::percentDecode(pair.substr(equals + 1));
        if (!key || !value)
            continue;
        result[*key] = Value(std::move(*value));
    }
    return Value(std::move(result));
}

std::optional<std::string> jv_valueForQueryKey(std::string_view url, std::string_view key)
{
    if (key.empty())
        return std::nullopt;
    const Value query = jv_queryDictionary(url);
    if (const auto* value = query[key].asString())
        return *value;
    return std::nullopt;
}

std::optional<std::string> jv_URLByAppendingQuery(std::string_view url, const Value& query)
{
    std::string text(url);
    bool first = true;
    for (const auto& [key, value] : query.dictionaryValue()) {
        const std::string* s = value.asString();
        if (!s || s->empty())
            continue;
        text += first && text.find('?') == std::string::npos ? '?' : '&';
        first = false;
        // The key goes in as it is, unlike the value, so a key with a space makes the validity
        // check below fail and the result nullopt.
        text += key;
        text += '=';
        text += jv_urlEncode(*s);
    }
    if (!jv_isValidURLString(text))
        return std::nullopt;
    return text;
}

std::string jv_prefsUrlScheme()
{
    return JV_IsExtensionBundle() ? "prefs" : "App-prefs";
}

// An empty query leaves the bare scheme without a colon, since the colon is written only with the
// first pair.
std::string jv_prefsUrlWithQuery(const Value& query)
{
    std::string text = jv_prefsUrlScheme();
    bool first = true;
    for (const auto& [key, value] : query.dictionaryValue()) {
        text += first ? ':' : '&';
        first = false;
        text += key;
        text += '=';
        text += value.stringValue();
    }
    return text;
}

// Gives "App-prefs:root=WIFI" in the app and "prefs:root=WIFI" in an extension.
std::string jv_appPrefsWifi()
{
    return jv_prefsUrlWithQuery(Value::dict({ { "root", "WIFI" } }));
}

std::string jv_appPrefsBLE()
{
    return jv_prefsUrlWithQuery(Value::dict({ { "root", "Bluetooth" } }));
}

std::string jv_appPrefsLocation()
{
    return jv_appPrefsApplicationSetting();
}

std::string jv_appPrefsApplicationSetting()
{
    return std::string(kOpenSettingsURLString) + JV_MainBundleId();
}
