#pragma once
// Building and parsing route URLs.
//
//   jv_URLWithRoute("messageCenter")               // kJVModuleRouteFakeScheme://messageCenter
//   jv_URLWithRoute("messageCenter?title=a b")     // ...://messageCenter?title=a%20b
//   jv_dictionaryFromRouteQuery(Value("a=1&b=2;c")) // {a: "1", b: "2"}
//   jv_routeUrlEncode("a b")                        // "a%20b"
//
// A route without a scheme gets the fake scheme, which the route service
// reports to handlers as "no scheme".
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "foundation/helpers/NSDataJVUtil.h"
#include "modulekit/JVRouteURL.h"
#include "platform/foundation/Value.h"

inline constexpr const char* kJVModuleRouteFakeScheme = "kJVModuleRouteFakeScheme";

// Every UTF-8 byte except A-Z, a-z, 0-9 and "-._~" as "%XX" (upper case).
std::string jv_routeUrlEncode(std::string_view text);
// Pieces cut at runs of "&" and ";"; a piece with exactly one "=" gives a
// pair, decoded in `encoding` (UTF-8, ISO Latin 1 or ASCII); pairs that do
// not decode are dropped and a later key replaces an earlier one. Nil for
// anything but a non-empty text or an unsupported encoding.
Value jv_routeDictionaryFromQuery(const Value& query, NSStringEncoding encoding);
Value jv_dictionaryFromRouteQuery(const Value& query);
// Percent-decoding in `encoding`; nullopt for a malformed escape or bytes
// that are not text in that encoding.
std::optional<std::string> jv_routePercentDecode(std::string_view text, NSStringEncoding encoding = NSUTF8StringEncoding);
// The route as a URL: the query re-encoded, the fake scheme added when the
// route has none. Nullopt for an empty route or one the URL parser rejects.
std::optional<JVRouteURL> jv_URLWithRoute(const Value& route);
