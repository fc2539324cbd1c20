#pragma once
// Strict UTF-8 check: no overlong forms, surrogates or values past U+10FFFF,
// no truncated sequences.
//
//   isValidUTF8("caf\xc3\xa9")  // true
//   isValidUTF8("\xc0\xaf")     // false: overlong "/"

#include <string_view>

bool isValidUTF8(std::string_view bytes);
