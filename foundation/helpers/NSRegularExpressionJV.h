#pragma once
// Regular expressions over UTF-8 text, with ICU's syntax (the platform's
// NSRegularExpression speaks the same): Unicode properties such as
// "\p{Cf}", look-ahead, and "\d" for every decimal digit.
//
//   jv_regexFind("^(?![^a-zA-Z]+$)(?!\\D+$).{6,20}$", password);   // a match anywhere
//   jv_regexReplace("\\p{Cf}", text, "");                           // every match replaced
//
// A pattern that does not compile finds nothing and replaces nothing.
//
// Thread-safety: stateless; safe from any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether the pattern matches somewhere in the text (anchors make it a
// whole-text test).
bool jv_regexFind(std::string_view pattern, std::string_view text);
// The text with every match of the pattern replaced by `replacement`
// (ICU's "$1" group references apply).
std::string jv_regexReplace(std::string_view pattern, std::string_view text, std::string_view replacement);
// Every match in order, each as its whole text followed by its groups' texts
// ("" for a group that took no part); nullopt when the pattern does not
// compile.
std::optional<std::vector<std::string>> jv_regexMatchPieces(
    std::string_view pattern, std::string_view text, bool ignoringCase);
