#pragma once
// Byte-data helpers of the app kit: hex and base64 text, and decoding bytes
// as text in a platform string encoding.
//
//   jv_hexString(Bytes { 0x0f, 0xa0 })                 // "0fa0"
//   jv_stringWithEncode(gbkBytes, NSGB18030StringEncoding)
//
// Thread-safety: pure functions.

#include <optional>
#include <string>

#include "platform/foundation/Bytes.h"

// The platform's string encoding numbers.
using NSStringEncoding = unsigned long;
inline constexpr NSStringEncoding NSASCIIStringEncoding = 1;
inline constexpr NSStringEncoding NSJapaneseEUCStringEncoding = 3;
inline constexpr NSStringEncoding NSUTF8StringEncoding = 4;
inline constexpr NSStringEncoding NSISOLatin1StringEncoding = 5;
inline constexpr NSStringEncoding NSShiftJISStringEncoding = 8;
inline constexpr NSStringEncoding NSISOLatin2StringEncoding = 9;
inline constexpr NSStringEncoding NSUnicodeStringEncoding = 10;
inline constexpr NSStringEncoding NSWindowsCP1251StringEncoding = 11;
inline constexpr NSStringEncoding NSWindowsCP1252StringEncoding = 12;
inline constexpr NSStringEncoding NSWindowsCP1253StringEncoding = 13;
inline constexpr NSStringEncoding NSWindowsCP1254StringEncoding = 14;
inline constexpr NSStringEncoding NSWindowsCP1250StringEncoding = 15;
inline constexpr NSStringEncoding NSISO2022JPStringEncoding = 21;
inline constexpr NSStringEncoding NSMacOSRomanStringEncoding = 30;
inline constexpr NSStringEncoding NSUTF16StringEncoding = NSUnicodeStringEncoding;
inline constexpr NSStringEncoding NSUTF16BigEndianStringEncoding = 0x90000100;
inline constexpr NSStringEncoding NSUTF16LittleEndianStringEncoding = 0x94000100;
inline constexpr NSStringEncoding NSUTF32StringEncoding = 0x8c000100;
inline constexpr NSStringEncoding NSUTF32BigEndianStringEncoding = 0x98000100;
inline constexpr NSStringEncoding NSUTF32LittleEndianStringEncoding = 0x9c000100;
// Core Foundation encodings as the platform numbers them.
inline constexpr NSStringEncoding NSGBKStringEncoding = 0x80000631;
inline constexpr NSStringEncoding NSGB18030StringEncoding = 0x80000632;
inline constexpr NSStringEncoding NSBig5StringEncoding = 0x80000a03;

// Two lower-case hex digits per byte; "" for no bytes.
std::string jv_hexString(const Bytes& data);
// Standard base64 without line breaks.
std::string jv_base64String(const Bytes& data);
// nullopt when the bytes are not UTF-8.
std::optional<std::string> jv_UTF8String(const Bytes& data);
// The bytes decoded in `encoding`, as UTF-8; nullopt for bytes that are not
// valid in it and for encodings this system does not know.
std::optional<std::string> jv_stringWithEncode(const Bytes& data, NSStringEncoding encoding);
