#pragma once
// The device SDK's byte-buffer helpers: hex and base64 text, digests, AES in
// the SDK's three modes, and RSA with key text. Hex output is lower-case.
// Failures answer nullopt; nothing throws.
//
//   std::string hex = jvsdk_hexString(frame);                  // "0aff..."
//   Bytes raw = jvsdk_dataFromHexString("0A:1b");              // { 0x0a, 0x1b }
//   auto c = jvsdk_aes128EncryptWithKeyData(frame, key);       // AES-128-ECB, PKCS #7
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/crypto/JVSDKRSAConfig.h"
#include "platform/foundation/Bytes.h"

// Two lower-case digits per byte.
std::string jvsdk_hexString(const Bytes& data);
// Lenient reader: case-insensitive; characters that do not start a pair
// (separators) are skipped; a digit followed by a non-digit reads as that
// digit alone ("0x" reads as 0); a lone last digit is dropped.
Bytes jvsdk_dataFromHexString(std::string_view hex);

// Standard base64, padded, no line breaks.
std::string jvsdk_stringWithBase64Encode(const Bytes& data);

std::string jvsdk_md5String(const Bytes& data);
std::string jvsdk_sha256String(const Bytes& data);
// HMAC-SHA-256 under the key text's bytes up to its first zero byte;
// nullopt when the key is not ASCII.
std::optional<Bytes> jvsdk_hmacSHA256DataWithKey(const Bytes& data, std::string_view key);

// AES modes 0 (AES-128-ECB, PKCS #7), 1 (AES-128-ECB, no padding) and
// 2 (AES-256-CBC, PKCS #7, zero IV).
std::optional<Bytes> jvsdk_aes128EncryptWithKeyData(const Bytes& data, const Bytes& keyData);
std::optional<Bytes> jvsdk_aes128DecryptWithKeyData(const Bytes& data, const Bytes& keyData);
std::optional<Bytes> jvsdk_aes128NoPaddingEncryptWithKeyData(const Bytes& data, const Bytes& keyData);
std::optional<Bytes> jvsdk_aes128NoPaddingDecryptWithKeyData(const Bytes& data, const Bytes& keyData);
std::optional<Bytes> jvsdk_aes256EncryptWithKeyData(const Bytes& data, const Bytes& keyData);
std::optional<Bytes> jvsdk_aes256DecryptWithKeyData(const Bytes& data, const Bytes& keyData);

// RSA with the default configuration (PKCS #1 v1.5, bare base64 key) or the
// given one.
std::optional<Bytes> jvsdk_RSAEncryptWithPublicKey(const Bytes& data, std::string_view publicKey);
std::optional<Bytes> jvsdk_RSAEncryptWithPublicKey_config(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config);
std::optional<Bytes> jvsdk_RSADecryptWithPrivateKey(const Bytes& data, std::string_view privateKey);
std::optional<Bytes> jvsdk_RSADecryptWithPrivateKey_config(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config);
