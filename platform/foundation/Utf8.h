#pragma once
// Strict UTF-8 check: no overlong forms, surrogates or values past U+10FFFF,
// no truncated sequences.
//
//   isValidUTF8("caf\xc3\xa9")  // true
//   isValidUTF8("\xc0\xaf")     // false: overlong "/"

#include <cstddef>
#include <string_view>

bool isValidUTF8(std::string_view bytes);

// Characters (code points) in UTF-8 text, counted by their lead bytes.
std::size_t utf8CharacterCount(std::string_view text);
// The first `limit` characters of UTF-8 text, never cutting one in two.
std::string_view utf8Prefix(std::string_view text, std::size_t limit);
