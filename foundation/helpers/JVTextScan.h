#pragma once
// Text scanning shared by the loose-value, string and URL helpers.
//
// The platform reads numbers out of text the lenient way: leading white
// space skipped, an optional sign, then as much of a number as is there; no
// number at all reads as 0. These functions are that scanner, plus the UTF-8
// and UTF-16 conversions the helpers need to count in the platform's string
// units (UTF-16 code units).
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Hex.h"
#include "platform/foundation/Utf8.h"

namespace jvtext {

// Signed 64-bit value of the leading integer; saturates on overflow.
std::int64_t leadingInt64(std::string_view text);
// Value of the leading decimal number (digits, fraction, exponent).
double leadingDouble(std::string_view text);

using ::isValidUTF8;
// Validated copy, or nullopt for bytes that are not UTF-8.
std::optional<std::string> utf8(std::string_view bytes);

std::u16string toUTF16(std::string_view utf8);
std::string fromUTF16(std::u16string_view utf16);

bool equalsIgnoringASCIICase(std::string_view a, std::string_view b);
std::string asciiLowercase(std::string_view text);

using ::hexDigitValue;

// Removes percent-encoding; nullopt for a "%" not followed by two hex digits
// or for a result that is not UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace jvtext
