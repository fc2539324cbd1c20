#pragma once
// The app kit's string crypto helpers. The text's UTF-8 bytes are the input;
// digests and ciphertexts come back as lower-case hex (or base64 where the
// name says so); decryption answers the plaintext as UTF-8 text. Failures,
// including plaintext that is not UTF-8, answer nullopt.
//
//   std::string id = jv_md5String(source);                         // 32 hex digits
//   auto line = jv_AES128EncryptWithKey(json, logKey);             // hex
//   auto pw = jv_hexRSAEncryptWithPublicKey(jv_md5String(password), cloudKey);
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/crypto/JVRSAConfig.h"
#include "platform/foundation/Bytes.h"

std::string jv_md5String(std::string_view text);
std::string jv_sha1String(std::string_view text);
// Raw HMAC bytes under the key text, by JVDigestImpl's HMAC type codes.
Bytes jv_hmacWithKey(std::string_view text, std::string_view key, std::int64_t type);

std::optional<std::string> jv_AES128EncryptWithKey(std::string_view text, std::string_view key);
std::optional<std::string> jv_AES256EncryptWithKey(std::string_view text, std::string_view key);
// The receiver is hex ciphertext.
std::optional<std::string> jv_AES128DecryptWithKey(std::string_view hex, std::string_view key);
std::optional<std::string> jv_AES256DecryptWithKey(std::string_view hex, std::string_view key);

std::optional<std::string> jv_base64RSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey);
std::optional<std::string> jv_base64RSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config);
std::optional<std::string> jv_hexRSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey);
std::optional<std::string> jv_hexRSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config);

std::optional<std::string> jv_RSADecryptHexWithPrivateKey(std::string_view hex, std::string_view privateKey);
std::optional<std::string> jv_RSADecryptHexWithPrivateKey_config(
    std::string_view hex, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config);
// Characters outside the base64 alphabet (line breaks) are skipped.
std::optional<std::string> jv_RSADecryptBase64WithPrivateKey(std::string_view base64, std::string_view privateKey);
std::optional<std::string> jv_RSADecryptBase64WithPrivateKey_config(
    std::string_view base64, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config);
