/*
 * String front end over the byte helpers and the AES, RSA and digest implementations. Encryption
 * runs from text to bytes to ciphertext to hex or base64; decryption runs the other way and ends
 * with a UTF-8 check. A nullopt at one step ends the chain, so a caller cannot tell malformed
 * ciphertext text from a wrong key. RSA functions without a configuration forward to their _config
 * twin with the default one.
 */
#include "foundation/crypto/NSStringJVCrypto.h"

#include "foundation/crypto/JVAESImpl.h"
#include "foundation/crypto/JVDigestImpl.h"
#include "foundation/crypto/JVRSAImpl.h"
#include "foundation/crypto/NSDataJVCrypto.h"
#include "foundation/helpers/JVTextScan.h"
#include "foundation/helpers/NSStringJVUtil.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Hex.h"

namespace {

// Keeps failure apart from an empty result: nullopt stays nullopt, while an empty buffer is still
// encoded.
std::optional<std::string> hexOrNil(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return hexEncode(*bytes);
}

// Decryption with a wrong key can still yield bytes; the UTF-8 check may reject them, but passing
// it does not prove the key was right.
std::optional<std::string> utf8OrNil(const std::optional<Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return jvtext::utf8(stringFromBytes(*bytes));
}

// Calls JVAESImpl directly, while encryption goes through the Bytes overloads. Both turn the key
// text into bytes with bytesFromString, and that must stay alike or a round trip breaks.
std::optional<std::string> aesDecryptHex(std::string_view hex, std::string_view key, std::int64_t keySize)
{
    const std::optional<Bytes> cipher = jv_hexToData(hex);
    if (!cipher)
        return std::nullopt;
    return utf8OrNil(JVAESImpl::decryptData_keyData_keySize(*cipher, bytesFromString(key), keySize));
}

} // namespace

// The conversion selects the Bytes overload; passing the text itself on would call this function
// again without end.
std::string jv_md5String(std::string_view text) { return jv_md5String(bytesFromString(text)); }

std::string jv_sha1String(std::string_view text) { return jv_sha1String(bytesFromString(text)); }

// Answers raw bytes, unlike the hex digests above, and hands the type on unchecked.
Bytes jv_hmacWithKey(std::string_view text, std::string_view key, std::int64_t type)
{
    return JVDigestImpl::hmacWithData(bytesFromString(text), bytesFromString(key), type);
}

// PKCS #7 always adds padding: 5 bytes of text give a 16-byte ciphertext and 32 hex digits, while
// 16 bytes give 32 and 64.
std::optional<std::string> jv_AES128EncryptWithKey(std::string_view text, std::string_view key)
{
    return hexOrNil(jv_AES128EncryptWithKey(bytesFromString(text), key));
}

std::optional<std::string> jv_AES256EncryptWithKey(std::string_view text, std::string_view key)
{
    return hexOrNil(jv_AES256EncryptWithKey(bytesFromString(text), key));
}

std::optional<std::string> jv_AES128DecryptWithKey(std::string_view hex, std::string_view key)
{
    return aesDecryptHex(hex, key, JVAESConfig::kKeySize128);
}

std::optional<std::string> jv_AES256DecryptWithKey(std::string_view hex, std::string_view key)
{
    return aesDecryptHex(hex, key, JVAESConfig::kKeySize256);
}

std::optional<std::string> jv_base64RSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey)
{
    return jv_base64RSAEncryptWithPublicKey_config(text, publicKey, JVRSAConfig::defaultConfig());
}

std::optional<std::string> jv_base64RSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config)
{
    auto cipher = JVRSAImpl::encryptData(bytesFromString(text), publicKey, config);
    if (!cipher)
        return std::nullopt;
    // Base64 is the shorter form: a 256-byte ciphertext takes 344 characters, against 512 in hex.
    return base64Encode(*cipher);
}

std::optional<std::string> jv_hexRSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey)
{
    return jv_hexRSAEncryptWithPublicKey_config(text, publicKey, JVRSAConfig::defaultConfig());
}

std::optional<std::string> jv_hexRSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config)
{
    return hexOrNil(JVRSAImpl::encryptData(bytesFromString(text), publicKey, config));
}

std::optional<std::string> jv_RSADecryptHexWithPrivateKey(std::string_view hex, std::string_view privateKey)
{
    return jv_RSADecryptHexWithPrivateKey_config(hex, privateKey, JVRSAConfig::defaultConfig());
}

std::optional<std::string> jv_RSADecryptHexWithPrivateKey_config(
    std::string_view hex, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config)
{
    const std::optional<Bytes> cipher = jv_hexToData(hex);
    if (!cipher)
        return std::nullopt;
    return utf8OrNil(JVRSAImpl::decryptData(*cipher, privateKey, config));
}

std::optional<std::string> jv_RSADecryptBase64WithPrivateKey(std::string_view base64, std::string_view privateKey)
{
    return jv_RSADecryptBase64WithPrivateKey_config(base64, privateKey, JVRSAConfig::defaultConfig());
}

std::optional<std::string> jv_RSADecryptBase64WithPrivateKey_config(
    std::string_view base64, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config)
{
    const std::optional<Bytes> cipher = base64Decode(base64, { .ignoreUnknownCharacters = true });
    // Text that does not decode stops here, before the private key is used.
    if (!cipher)
        return std::nullopt;
    return utf8OrNil(JVRSAImpl::decryptData(*cipher, privateKey, config));
}
