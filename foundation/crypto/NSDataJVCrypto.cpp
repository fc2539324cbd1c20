/*
 * Byte-buffer front end that hands digests, AES and RSA to JVDigestImpl, JVAESImpl and JVRSAImpl.
 * It adds the hex form, the key size or the default configuration, and passes the cipher results
 * on unchanged, nullopt included. The string helpers reuse the digest and AES encryption functions
 * from here.
 */
#include "foundation/crypto/NSDataJVCrypto.h"

#include "foundation/crypto/JVAESImpl.h"
#include "foundation/crypto/JVDigestImpl.h"
#include "foundation/crypto/JVRSAImpl.h"
#include "platform/foundation/Hex.h"

namespace {

// Type codes for JVDigestImpl::digestWithData. They travel as plain integers, so the compiler
// cannot notice if they drift from the codes used there.
constexpr std::int64_t kDigestMD5 = 2;
constexpr std::int64_t kDigestSHA1 = 3;

} // namespace

std::string jv_md5String(const Bytes& data) { return hexEncode(JVDigestImpl::digestWithData(data, kDigestMD5)); }

std::string jv_sha1String(const Bytes& data) { return hexEncode(JVDigestImpl::digestWithData(data, kDigestSHA1)); }

std::optional<Bytes> jv_AES128EncryptWithKey(const Bytes& data, std::string_view key)
{
    return JVAESImpl::encryptData_keyData_keySize(data, bytesFromString(key), JVAESConfig::kKeySize128);
}

std::optional<Bytes> jv_AES128DecryptWithKey(const Bytes& data, std::string_view key)
{
    return JVAESImpl::decryptData_keyData_keySize(data, bytesFromString(key), JVAESConfig::kKeySize128);
}

std::optional<Bytes> jv_AES256EncryptWithKey(const Bytes& data, std::string_view key)
{
    return JVAESImpl::encryptData_keyData_keySize(data, bytesFromString(key), JVAESConfig::kKeySize256);
}

// Reads only what the AES-256 function wrote: the key size also decides the mode, ECB for 128 and
// CBC for 256, so the two pairs cannot be mixed.
std::optional<Bytes> jv_AES256DecryptWithKey(const Bytes& data, std::string_view key)
{
    return JVAESImpl::decryptData_keyData_keySize(data, bytesFromString(key), JVAESConfig::kKeySize256);
}

std::optional<Bytes> jv_RSAEncryptWithPublicKey(const Bytes& data, std::string_view publicKey)
{
    return JVRSAImpl::encryptData(data, publicKey, JVRSAConfig::defaultConfig());
}

// The configuration goes on as given; a null pointer is not replaced by the default here.
std::optional<Bytes> jv_RSAEncryptWithPublicKey_config(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config)
{
    return JVRSAImpl::encryptData(data, publicKey, config);
}

std::optional<Bytes> jv_RSADecryptWithPrivateKey(const Bytes& data, std::string_view privateKey)
{
    return JVRSAImpl::decryptData(data, privateKey, JVRSAConfig::defaultConfig());
}

std::optional<Bytes> jv_RSADecryptWithPrivateKey_config(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config)
{
    return JVRSAImpl::decryptData(data, privateKey, config);
}
