#pragma once
// Full Unicode case folding of UTF-8 text, so searches can compare texts
// whatever their letter case ("Zürich" and "ZÜRICH" fold alike).
//
//   jv_caseFolded("Berlin, Europe")   // "berlin, europe"
//
// Invalid UTF-8 is folded byte by byte as ASCII.
//
// Thread-safety: stateless; safe from any thread.

#include <string>
#include <string_view>

std::string jv_caseFolded(std::string_view text);
