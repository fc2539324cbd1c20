/*
 * Byte-buffer helpers with the SDK's conventions: text forms, digests and HMAC, plus AES and RSA
 * handed to JVSDKAESImpl and JVSDKRSAImpl. The AES functions differ only in direction and mode
 * constant, the RSA ones in direction and in where the configuration comes from. The SDK string
 * helpers read their hex ciphertext with the hex reader here, so a change to it also changes what
 * they decrypt.
 */
#include "foundation/crypto/NSDataJVSDKCrypto.h"

#include "foundation/crypto/JVSDKAESImpl.h"
#include "foundation/crypto/JVSDKRSAImpl.h"
#include "foundation/crypto/MessageDigest.h"
#include "foundation/helpers/JVTextScan.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

// C strings end at the first zero byte; the SDK read its texts that way.
std::string_view upToFirstZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The cast matters where char is signed: byte 0xC3 would be negative there and pass the comparison
// unnoticed.
std::optional<Bytes> asciiBytes(std::string_view text)
{
    for (char c : text)
        if (std::uint8_t(c) >= 0x80)
            return std::nullopt;
    return Bytes(text.begin(), text.end());
}

} // namespace

std::string jvsdk_hexString(const Bytes& data) { return hexEncode(data); }

// Reads left to right and falls back into step after a separator: in "0A:1b" the pair at 0 gives
// 0x0a, the colon is stepped over alone, and the pair at 3 gives 0x1b. There is no failure result;
// text without hex digits gives an empty buffer.
Bytes jvsdk_dataFromHexString(std::string_view hex)
{
    Bytes out;
    if (hex.size() < 2)
        return out;
    out.reserve(hex.size() / 2);
    // Byte positions stand in for UTF-16 positions: no byte of a multi-byte
    // character is a hex digit, so both skip the same way.
    std::size_t i = 0;
    // Stops with one character left, which also keeps hex[i + 1] in range.
    while (i + 1 < hex.size()) {
        const int high = jvtext::hexDigitValue(hex[i]);
        if (high < 0) {
            ++i;
            continue;
        }
        const int low = jvtext::hexDigitValue(hex[i + 1]);
        // The second character is used up even when it is no digit: "1:23" gives 0x01, then 0x23.
        out.push_back(std::uint8_t(low < 0 ? high : high * 16 + low));
        i += 2;
    }
    return out;
}

std::string jvsdk_stringWithBase64Encode(const Bytes& data) { return base64Encode(data); }

std::string jvsdk_md5String(const Bytes& data)
{
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::MD5, data));
}

std::string jvsdk_sha256String(const Bytes& data)
{
    return hexEncode(MessageDigest::digest(MessageDigest::Algorithm::SHA256, data));
}

std::optional<Bytes> jvsdk_hmacSHA256DataWithKey(const Bytes& data, std::string_view key)
{
    // The cut comes before the ASCII test, so bytes after the first zero cannot make the key fail.
    // An empty key is still passed on.
    const std::optional<Bytes> keyBytes = asciiBytes(upToFirstZero(key));
    if (!keyBytes)
        return std::nullopt;
    return MessageDigest::hmac(MessageDigest::Algorithm::SHA256, *keyBytes, data);
}

std::optional<Bytes> jvsdk_aes128EncryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_encryptData(data, keyData, JVSDKAESImpl::kModeAES128);
}

std::optional<Bytes> jvsdk_aes128DecryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_decryptData(data, keyData, JVSDKAESImpl::kModeAES128);
}

std::optional<Bytes> jvsdk_aes128NoPaddingEncryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_encryptData(data, keyData, JVSDKAESImpl::kModeAES128NoPadding);
}

// Pairs only with the NoPadding encryption: the padded reader expects PKCS #7 bytes that were not
// added there, while this one would leave such bytes in the plaintext.
std::optional<Bytes> jvsdk_aes128NoPaddingDecryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_decryptData(data, keyData, JVSDKAESImpl::kModeAES128NoPadding);
}

std::optional<Bytes> jvsdk_aes256EncryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_encryptData(data, keyData, JVSDKAESImpl::kModeAES256CBC);
}

std::optional<Bytes> jvsdk_aes256DecryptWithKeyData(const Bytes& data, const Bytes& keyData)
{
    return JVSDKAESImpl::jvsdk_decryptData(data, keyData, JVSDKAESImpl::kModeAES256CBC);
}

std::optional<Bytes> jvsdk_RSAEncryptWithPublicKey(const Bytes& data, std::string_view publicKey)
{
    return JVSDKRSAImpl::jvsdk_encryptData(data, publicKey, JVSDKRSAConfig::defaultConfig());
}

std::optional<Bytes> jvsdk_RSAEncryptWithPublicKey_config(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    return JVSDKRSAImpl::jvsdk_encryptData(data, publicKey, config);
}

std::optional<Bytes> jvsdk_RSADecryptWithPrivateKey(const Bytes& data, std::string_view privateKey)
{
    return JVSDKRSAImpl::jvsdk_decryptData(data, privateKey, JVSDKRSAConfig::defaultConfig());
}

std::optional<Bytes> jvsdk_RSADecryptWithPrivateKey_config(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    return JVSDKRSAImpl::jvsdk_decryptData(data, privateKey, config);
}
