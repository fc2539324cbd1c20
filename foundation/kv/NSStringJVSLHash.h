#pragma once
// MD5 forms of a text used to name and key the key-value store: the digest
// of the text's UTF-8 bytes as hexadecimal, whole (32 characters) or its
// middle half (characters 8 to 23, 16 characters), in lower or upper case.
//
// Thread-safety: pure functions.

#include <string>
#include <string_view>

std::string md5JVSLHashToLower32Bit(std::string_view text);
std::string md5JVSLHashToUpper32Bit(std::string_view text);
std::string md5JVSLHashToLower16Bit(std::string_view text);
std::string md5JVSLHashToUpper16Bit(std::string_view text);
