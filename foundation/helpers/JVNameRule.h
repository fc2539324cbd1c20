#pragma once
// JVNameRule: the one rule for names a user types (devices, groups, homes,
// rooms): not blank, and at most kMaxCharacters characters (code points,
// not bytes). The local cloud keeps the same rule, so a name the app lets
// through is never refused for its length, and one it refuses never
// reaches the cloud.
//
//   if (!JVNameRule::fits(name)) showError(jv_localized("jv_modify_device_name_length_limit"));
//
// Thread-safety: pure functions.

#include <cstddef>
#include <string>
#include <string_view>

namespace JVNameRule {

inline constexpr std::size_t kMaxCharacters = 25;

bool isBlank(std::string_view name);
// Within the length (blank names fit; check isBlank() first).
bool fits(std::string_view name);
// The name without the bidirectional embedding, override and isolate
// controls (U+202A-U+202E, U+2066-U+2069): one of them can show a name
// reversed or hide what it says. Used where names are taken in and shown.
std::string withoutBidiControls(std::string_view name);

} // namespace JVNameRule
