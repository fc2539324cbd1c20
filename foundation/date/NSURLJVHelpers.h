#pragma once
// The parts and the query of a URL given as text, and the URLs that open the
// system's settings pages.
//
//   jv_host("device/12")                               // "device": no scheme needed
//   jv_queryDictionary("app://x?a=1&b=2;c=3")          // {a: 1, b: 2, c: 3}
//   jv_URLByAppendingQuery("app://x", {{"k", "a b"}})  // "app://x?k=a%20b"
//
// A URL without a scheme is read as if it had one, so that its host, path
// and query can be told apart. Parts are percent-decoded, except the
// query dictionary's raw form; a part that does not decode is nullopt.
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

inline constexpr const char* JVURLFakeScheme = "JVURLFakeScheme";

// The URL itself when it has a scheme, else the fake scheme prefixed.
std::string jv_standardUrl(std::string_view url);
std::optional<std::string> jv_scheme(std::string_view url);
std::optional<std::string> jv_host(std::string_view url);
std::optional<std::string> jv_path(std::string_view url);
std::optional<std::string> jv_query(std::string_view url);
// jv_path split at "/"; "/a/b" gives "", "a", "b".
std::vector<std::string> jv_pathArray(std::string_view url);
// The query as a dictionary of texts (see jv_dictionaryFromQuery); nil
// without a query.
Value jv_queryDictionary(std::string_view url);
// Pairs separated by "&" or ";" (runs count as one); a pair is kept only
// when it splits at "=" into exactly two parts that both decode. A later
// key replaces an earlier one. Nil for anything but a non-empty text.
Value jv_dictionaryFromQuery(const Value& query);
std::optional<std::string> jv_valueForQueryKey(std::string_view url, std::string_view key);
// Appends "key=value" for each non-empty text value, the value encoded;
// nullopt when the result is not a valid URL.
std::optional<std::string> jv_URLByAppendingQuery(std::string_view url, const Value& query);

// "prefs" inside an app extension, "App-prefs" in the app.
std::string jv_prefsUrlScheme();
// The scheme, then ":" and the pairs joined by "&", unencoded.
std::string jv_prefsUrlWithQuery(const Value& query);
std::string jv_appPrefsWifi();
std::string jv_appPrefsBLE();
std::string jv_appPrefsLocation();
std::string jv_appPrefsApplicationSetting();

// Whether `text` is a URL as the platform parses one: a scheme if any,
// only characters a URL may hold, and percent signs that start escapes.
bool jv_isValidURLString(std::string_view text);
