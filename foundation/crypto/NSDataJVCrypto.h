#pragma once
// The app kit's byte-buffer crypto helpers: MD5/SHA-1 as lower-case hex,
// AES with a text key, RSA with key text. Failures answer nullopt.
//
//   auto c = jv_AES128EncryptWithKey(line, "3c91d0a7b4e8f260");   // AES-128-ECB, PKCS #7
//   auto p = jv_AES256DecryptWithKey(blob, key);                   // AES-256-CBC, zero IV
//
// The key text's UTF-8 bytes are the AES key, cut or zero-filled to 16 or
// 32 bytes. RSA without a configuration uses JVRSAConfig::defaultConfig().
//
// Thread-safety: stateless; safe from any thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/crypto/JVRSAConfig.h"
#include "platform/foundation/Bytes.h"

std::string jv_md5String(const Bytes& data);
std::string jv_sha1String(const Bytes& data);

std::optional<Bytes> jv_AES128EncryptWithKey(const Bytes& data, std::string_view key);
std::optional<Bytes> jv_AES128DecryptWithKey(const Bytes& data, std::string_view key);
std::optional<Bytes> jv_AES256EncryptWithKey(const Bytes& data, std::string_view key);
std::optional<Bytes> jv_AES256DecryptWithKey(const Bytes& data, std::string_view key);

std::optional<Bytes> jv_RSAEncryptWithPublicKey(const Bytes& data, std::string_view publicKey);
std::optional<Bytes> jv_RSAEncryptWithPublicKey_config(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config);
std::optional<Bytes> jv_RSADecryptWithPrivateKey(const Bytes& data, std::string_view privateKey);
std::optional<Bytes> jv_RSADecryptWithPrivateKey_config(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config);
