/*
 * Formats a text's MD5 digest as hexadecimal; the four public functions differ only in letter case
 * and in whether they cut out the middle.
 */
#include "foundation/kv/NSStringJVSLHash.h"

#include "foundation/crypto/MessageDigest.h"
#include "platform/foundation/Hex.h"

namespace {

std::string md5Hex(std::string_view text, bool uppercase)
{
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5,
                         reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        uppercase);
}

} // namespace

std::string md5JVSLHashToLower32Bit(std::string_view text)
{
    return md5Hex(text, false);
}

std::string md5JVSLHashToUpper32Bit(std::string_view text)
{
    return md5Hex(text, true);
}

std::string md5JVSLHashToLower16Bit(std::string_view text)
{
    // An MD5 digest is 16 bytes, so 32 digits, and this range lies inside it even for empty text.
    return md5Hex(text, false).substr(8, 16);
}

std::string md5JVSLHashToUpper16Bit(std::string_view text)
{
    return md5Hex(text, true).substr(8, 16);
}
