#pragma once

#include <string>
#include <string_view>

// The text for a key in the app's language: the key's own text when no
// table has it (see JVLanguageLoader).
std::string jv_localized(std::string_view key);
