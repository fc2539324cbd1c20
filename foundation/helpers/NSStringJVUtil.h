#pragma once
// String helpers of the app kit: cutting text without splitting a character,
// hex and base64 text, numbers as text, trimming and URL percent-encoding.
//
// Positions and lengths count UTF-16 code units, as the platform's strings
// do, while the texts themselves are UTF-8. A composed character sequence
// (an emoji, a letter with combining marks, a flag) is never split: with
// `ignoreCharacterSequence` true a sequence the range cuts is left out,
// with false it is taken whole.
//
//   jv_substringToIndex("👍ok", 1, true)    // ""
//   jv_substringToIndex("👍ok", 1, false)   // "👍"
//   jv_urlEncode("a b/é")                   // "a%20b%2F%C3%A9"
//
// Thread-safety: pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"

// The platform's rounding modes, in its numbering.
enum NSNumberFormatterRoundingMode {
    NSNumberFormatterRoundCeiling = 0,
    NSNumberFormatterRoundFloor = 1,
    NSNumberFormatterRoundDown = 2,
    NSNumberFormatterRoundUp = 3,
    NSNumberFormatterRoundHalfEven = 4,
    NSNumberFormatterRoundHalfDown = 5,
    NSNumberFormatterRoundHalfUp = 6,
};

// The text's composed character sequences, each whole, in order: what a
// user sees as one character (a letter, an emoji, a letter with its marks).
std::vector<std::string> jv_composedCharacters(std::string_view text);

std::string jv_substringFromIndex(std::string_view text, std::size_t index, bool ignoreCharacterSequence);
std::string jv_substringToIndex(std::string_view text, std::size_t index, bool ignoreCharacterSequence);
std::string jv_substringWithRange(std::string_view text, std::size_t location, std::size_t length,
    bool ignoreCharacterSequence);

// Each UTF-16 code unit in lower-case hex without leading zeros, joined:
// "A\n" gives "41a".
std::string jv_hexString(std::string_view text);
// Bytes of hex text; an odd length reads the first digit alone. A chunk with
// no hex digit reads as 0. The empty text gives nullopt.
std::optional<Bytes> jv_hexToData(std::string_view text);
// Bytes of whole hex pairs, read as UTF-8; nullopt when they are not UTF-8.
std::optional<std::string> jv_hexToUTF8String(std::string_view text);
// The leading hex number (white space and "0x" skipped); 0 when none,
// 0xFFFFFFFF when it does not fit.
std::uint32_t jv_hexToIntValue(std::string_view text);
// Base64 decoding that skips characters outside the alphabet; nullopt when
// what is left does not decode.
std::optional<Bytes> jv_base64Data(std::string_view text);

std::string jv_stringFromInteger(std::int64_t value);
// Six decimals: "%f".
std::string jv_stringFromFloat(double value);
// At most `fractionDigits` decimals, rounded by `mode`, in the current
// locale's decimal separator, without grouping.
std::string jv_stringFromFloat_withFractionDigits_roundingMode(double value, unsigned fractionDigits,
    NSNumberFormatterRoundingMode mode);
std::string jv_stringFromBool(bool value);

// Trims white space and line breaks (Unicode separators, tab to carriage
// return, next line) at both ends.
std::string jv_trimWithWhitespaceAndNewline(std::string_view text);
// Trims every character of `characters` (UTF-8) at both ends.
std::string jv_trimWithCharacterSet(std::string_view text, std::string_view characters);

// Percent-encodes every UTF-8 byte except ASCII letters, digits and "-._~",
// as "%XX" in upper-case hex.
std::string jv_urlEncode(std::string_view text);
// nullopt for an invalid escape or a result that is not UTF-8.
std::optional<std::string> jv_urlDecode(std::string_view text);
