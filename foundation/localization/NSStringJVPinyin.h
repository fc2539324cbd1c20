#pragma once
// Latin forms and index letters of names, Chinese names included: what
// contact-style lists sort and group by.
//
//   jv_pinyin("中国")                  // "zhong guo"
//   jv_pinyinWithDiacritics("中国")    // "zhōng guó"
//   jv_initialsOfPinyin("中国")        // "z"
//   jv_collationIndex("张三")          // "Z" in a Chinese app, "#" in an English one
//
// Empty input gives nullopt. Thread-safe.

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> jv_pinyin(std::string_view text);
std::optional<std::string> jv_pinyinWithDiacritics(std::string_view text);

// The first letter of the Mandarin reading for common ideographs (from the
// generated initials table), else the first character of jv_pinyin, case
// kept. nullopt when there is nothing to take a letter from.
std::optional<std::string> jv_initialsOfPinyin(std::string_view text);

// The title of the text's section in the current indexed collation.
std::optional<std::string> jv_collationIndex(std::string_view text);

// The initials table entry for one code point, or 0 outside U+4E00..U+9FA5.
char jv_pinyinInitialForCodePoint(char32_t codePoint);
