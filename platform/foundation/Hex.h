#pragma once
// Hex text of byte data: two digits per byte, no separators.
//
//   hexEncode(Bytes { 0x0a, 0xff })        // "0aff"
//   hexEncode(Bytes { 0x0a, 0xff }, true)  // "0AFF"
//   hexDecode("0aFF")                      // { 0x0a, 0xff }; either case reads
//   hexDecode("abc")                       // nullopt: odd length
//
// Decoding is strict: an odd length or any character that is not a hex digit
// fails. Lenient readers that skip separators belong to their callers.

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

std::string hexEncode(const Bytes& bytes, bool uppercase = false);
std::optional<Bytes> hexDecode(std::string_view text);

// The value of one hex digit of either case; -1 for any other character.
int hexDigitValue(char c);

// The bytes of `text` with every "%XX" escape replaced by its byte; nullopt
// for a "%" not followed by two hex digits. The result may not be UTF-8.
std::optional<std::string> percentDecodeBytes(std::string_view text);
