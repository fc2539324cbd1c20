/*
 * String helpers that follow the SDK's text rules, which vary by function: some texts are cut at
 * the first zero byte, some must be ASCII, others are taken whole. AES and RSA turn text into
 * bytes, call JVSDKAESImpl or JVSDKRSAImpl and write hex or base64; decryption reads that form
 * back and ends with a UTF-8 check. Hex ciphertext passes through the lenient
 * jvsdk_dataFromHexString, so malformed hex becomes different bytes and not a failure at that
 * step.
 */
#include "foundation/crypto/NSStringJVSDKCrypto.h"

#include <cstdio>

#include "foundation/crypto/JVSDKAESImpl.h"
#include "foundation/crypto/JVSDKRSAImpl.h"
#include "foundation/crypto/MessageDigest.h"
#include "foundation/crypto/NSDataJVSDKCrypto.h"
#include "foundation/helpers/JVTextScan.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

// C strings end at the first zero byte; the SDK read its texts that way.
std::string_view upToFirstZero(std::string_view text) { return text.substr(0, text.find('\0')); }

std::optional<Bytes> asciiBytes(std::string_view text)
{
    for (char c : text)
        if (std::uint8_t(c) >= 0x80)
            return std::nullopt;
    return Bytes(text.begin(), text.end());
}

// Takes the text whole, zero bytes included. Cipher texts and AES keys use this form, so nothing
// after a zero byte is lost.
Bytes textBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::optional<std::string> encryptToHex(std::string_view text, std::string_view key, std::int64_t mode)
{
    auto cipher = JVSDKAESImpl::jvsdk_encryptData(textBytes(text), textBytes(key), mode);
    if (!cipher)
        return std::nullopt;
    return hexEncode(*cipher);
}

// Reading the hex cannot fail by itself: with a digit missing, the cipher gets fewer or different
// bytes, and nullopt can only come from decryption or the UTF-8 check.
std::optional<std::string> decryptFromHex(std::string_view hex, std::string_view key, std::int64_t mode)
{
    auto plain = JVSDKAESImpl::jvsdk_decryptData(jvsdk_dataFromHexString(hex), textBytes(key), mode);
    if (!plain)
        return std::nullopt;
    return jvtext::utf8(stringFromBytes(*plain));
}

std::optional<std::string> sdkUtf8OrNil(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return jvtext::utf8(stringFromBytes(*bytes));
}

} // namespace

std::optional<std::string> jvsdk_stringFromHexString(std::string_view hex)
{
    std::string out;
    out.reserve(hex.size() / 2);
    // Pairs sit at fixed positions and a lone last digit is dropped. Separators are not skipped as
    // in jvsdk_dataFromHexString: "41:42" splits into "41" and ":4", giving 'A' and a zero byte.
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const int high = jvtext::hexDigitValue(hex[2 * i]);
        const int low = jvtext::hexDigitValue(hex[2 * i + 1]);
        // A pair reads as a number up to its first non-digit: "7a" gives 122, "4g" gives 4 and
        // "g4" gives 0.
        const int value = high < 0 ? 0 : (low < 0 ? high : high * 16 + low);
        // One value from 0x80 up rejects the whole text, not just that byte.
        if (value >= 0x80)
            return std::nullopt;
        out.push_back(char(value));
    }
    return out;
}

// Without zero padding the borders between units are lost, so the result cannot be read back
// reliably: "A\n" gives "41a". A character beyond U+FFFF contributes both its surrogates, d83d and
// de00 for U+1F600.
std::string jvsdk_hexString(std::string_view text)
{
    std::string out;
    // A 16-bit unit needs at most 4 digits plus the closing zero, so snprintf does not truncate
    // and its result is the exact digit count.
    char digits[8];
    for (char16_t unit : jvtext::toUTF16(text)) {
        const int n = std::snprintf(digits, sizeof digits, "%x", unsigned(unit));
        out.append(digits, std::size_t(n));
    }
    return out;
}

std::string jvsdk_stringFromBytes(const std::uint8_t* bytes, std::int32_t length)
{
    // Must come before the pointer arithmetic below, which needs a real buffer and a positive
    // length. A null pointer gives "" too.
    if (!bytes || length <= 0)
        return {};
    return hexEncode(Bytes(bytes, bytes + length));
}

std::optional<Bytes> jvsdk_dataWithBase64Decode(std::string_view text)
{
    return base64Decode(text, { .ignoreUnknownCharacters = true });
}

std::string jvsdk_md5String(std::string_view text) { return jvsdk_md5String(textBytes(text)); }

std::optional<std::string> jvsdk_sha1String(std::string_view text)
{
    // Emptiness is tested before the cut: "" gives nullopt, yet a text that starts with a zero
    // byte is hashed as an empty message.
    if (text.empty())
        return std::nullopt;
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA1, textBytes(upToFirstZero(text))));
}

std::optional<std::string> jvsdk_sha256String(std::string_view text)
{
    // There is no cut at a zero byte here, unlike SHA-1 above: zero counts as ASCII and is hashed
    // with the rest.
    const std::optional<Bytes> ascii = asciiBytes(text);
    if (text.empty() || !ascii)
        return std::nullopt;
    return jvsdk_sha256String(*ascii);
}

// Has no ASCII test, whereas jvsdk_hmacSHA256DataWithKey refuses a key that is not ASCII. For an
// ASCII key both use the same key bytes, but only this one cuts the message as well.
std::string jvsdk_hmacSHA256StringWithKey(std::string_view text, std::string_view key)
{
    return hexEncode(MessageDigest::hmac(MessageDigest::Algorithm::SHA256, textBytes(upToFirstZero(key)),
        textBytes(upToFirstZero(text))));
}

std::optional<std::string> jvsdk_aes128EncryptWithKey(std::string_view text, std::string_view key)
{
    return encryptToHex(text, key, JVSDKAESImpl::kModeAES128);
}

std::optional<std::string> jvsdk_aes128NoPaddingEncryptWithKey(std::string_view text, std::string_view key)
{
    return encryptToHex(text, key, JVSDKAESImpl::kModeAES128NoPadding);
}

std::optional<std::string> jvsdk_aes256EncryptWithKey(std::string_view text, std::string_view key)
{
    return encryptToHex(text, key, JVSDKAESImpl::kModeAES256CBC);
}

std::optional<std::string> jvsdk_aes128DecryptWithKey(std::string_view hex, std::string_view key)
{
    return decryptFromHex(hex, key, JVSDKAESImpl::kModeAES128);
}

std::optional<std::string> jvsdk_aes128NoPaddingDecryptWithKey(std::string_view hex, std::string_view key)
{
    return decryptFromHex(hex, key, JVSDKAESImpl::kModeAES128NoPadding);
}

std::optional<std::string> jvsdk_aes256DecryptWithKey(std::string_view hex, std::string_view key)
{
    return decryptFromHex(hex, key, JVSDKAESImpl::kModeAES256CBC);
}

std::optional<std::string> jvsdk_hexRSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey)
{
    return jvsdk_hexRSAEncryptWithPublicKey_config(text, publicKey, JVSDKRSAConfig::defaultConfig());
}

std::optional<std::string> jvsdk_hexRSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    auto cipher = JVSDKRSAImpl::jvsdk_encryptData(textBytes(text), publicKey, config);
    if (!cipher)
        return std::nullopt;
    return hexEncode(*cipher);
}

std::optional<std::string> jvsdk_hexRSANoPaddingEncryptWithPublicKey(std::string_view text, std::string_view publicKey)
{
    auto config = JVSDKRSAConfig::defaultConfig();
    // Relies on defaultConfig() handing out an object that nobody else holds; on a shared one,
    // this call would switch other users to raw RSA too.
    config->setPaddingType(0);
    return jvsdk_hexRSAEncryptWithPublicKey_config(text, publicKey, config);
}

std::optional<std::string> jvsdk_base64RSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey)
{
    return jvsdk_base64RSAEncryptWithPublicKey_config(text, publicKey, JVSDKRSAConfig::defaultConfig());
}

// The key is used as text and the configuration says how to read it, so both must match; the same
// holds for the hex twin above.
std::optional<std::string> jvsdk_base64RSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    auto cipher = JVSDKRSAImpl::jvsdk_encryptData(textBytes(text), publicKey, config);
    if (!cipher)
        return std::nullopt;
    return base64Encode(*cipher);
}

std::optional<std::string> jvsdk_RSADecryptHexWithPrivateKey(std::string_view hex, std::string_view privateKey)
{
    return jvsdk_RSADecryptHexWithPrivateKey_config(hex, privateKey, JVSDKRSAConfig::defaultConfig());
}

std::optional<std::string> jvsdk_RSADecryptHexWithPrivateKey_config(
    std::string_view hex, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    return sdkUtf8OrNil(JVSDKRSAImpl::jvsdk_decryptData(jvsdk_dataFromHexString(hex), privateKey, config));
}

std::optional<std::string> jvsdk_RSADecryptBase64WithPrivateKey(std::string_view base64, std::string_view privateKey)
{
    return jvsdk_RSADecryptBase64WithPrivateKey_config(base64, privateKey, JVSDKRSAConfig::defaultConfig());
}

std::optional<std::string> jvsdk_RSADecryptBase64WithPrivateKey_config(
    std::string_view base64, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    // Base64 that does not decode stops here, while the hex twin above goes on to decryption
    // whatever the text holds.
    auto data = jvsdk_dataWithBase64Decode(base64);
    if (!data)
        return std::nullopt;
    return sdkUtf8OrNil(JVSDKRSAImpl::jvsdk_decryptData(*data, privateKey, config));
}
