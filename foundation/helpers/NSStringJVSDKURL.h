#pragma once
// URL text for the device SDK: percent-encoding of query values and a URL's
// query as a dictionary.
//
//   jvsdk_urlEncodeString("a b&c@d")                    // "a%20b%26c@d"
//   jvsdk_queryDict("app://x?a=1&b=2=3&c")              // {"a": "1"}
//
// Thread-safety: pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// Encodes the characters !#$%&'()*+,/:;=?[] and space, and every byte of a
// character outside ASCII, as "%XX" in upper-case hex; every other ASCII
// character, "@" among them, stays as it is.
std::string jvsdk_urlEncodeString(std::string_view text);
// nullopt for an invalid escape or a result that is not UTF-8.
std::optional<std::string> jvsdk_urlDecodeString(std::string_view text);

// The query of `url` (after "?", before "#") as a dictionary of texts: the
// whole query is decoded once, split at "&", each piece kept only when it
// splits at "=" into exactly two parts, and both parts decoded again (a part
// that does not decode a second time is kept as it was). A later key
// replaces an earlier one. An empty dictionary when there is no query.
Value jvsdk_queryDict(std::string_view url);
