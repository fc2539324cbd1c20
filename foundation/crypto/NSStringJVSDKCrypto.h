#pragma once
// The device SDK's string helpers: hex forms, base64 decoding, digests as
// lower-case hex, AES with hex ciphertext, and RSA with hex or base64
// ciphertext. Input texts are read as their UTF-8 bytes unless noted.
// Failures answer nullopt; nothing throws.
//
//   std::string pw = jvsdk_md5String(password);                      // 32 hex digits
//   auto c = jvsdk_hexRSAEncryptWithPublicKey(pw, cloudPublicKey);   // 2 x modulus hex digits
//   auto t = jvsdk_aes128DecryptWithKey(hexReply, sessionKey);
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/crypto/JVSDKRSAConfig.h"
#include "platform/foundation/Bytes.h"

// Pairs of hex digits read as bytes without checks (a pair reads up to its
// first non-digit), then read as ASCII; nullopt when a byte is not ASCII.
std::optional<std::string> jvsdk_stringFromHexString(std::string_view hex);
// Each UTF-16 code unit of the text in lower-case hex without zero padding
// ("\n" gives "a").
std::string jvsdk_hexString(std::string_view text);
// Two lower-case hex digits per byte; "" for a length of 0 or less.
std::string jvsdk_stringFromBytes(const std::uint8_t* bytes, std::int32_t length);

// Standard base64, skipping characters outside the alphabet; nullopt when
// the rest does not decode.
std::optional<Bytes> jvsdk_dataWithBase64Decode(std::string_view text);

std::string jvsdk_md5String(std::string_view text);
// SHA-1 of the bytes up to the first zero byte; nullopt for "".
std::optional<std::string> jvsdk_sha1String(std::string_view text);
// SHA-256 of the ASCII text; nullopt for "" and for text that is not ASCII.
std::optional<std::string> jvsdk_sha256String(std::string_view text);
// HMAC-SHA-256, message and key each read up to their first zero byte.
std::string jvsdk_hmacSHA256StringWithKey(std::string_view text, std::string_view key);

// AES with the key text's bytes; encryption gives lower-case hex, decryption
// reads hex and answers the plaintext as UTF-8 text.
std::optional<std::string> jvsdk_aes128EncryptWithKey(std::string_view text, std::string_view key);
std::optional<std::string> jvsdk_aes128NoPaddingEncryptWithKey(std::string_view text, std::string_view key);
std::optional<std::string> jvsdk_aes256EncryptWithKey(std::string_view text, std::string_view key);
std::optional<std::string> jvsdk_aes128DecryptWithKey(std::string_view hex, std::string_view key);
std::optional<std::string> jvsdk_aes128NoPaddingDecryptWithKey(std::string_view hex, std::string_view key);
std::optional<std::string> jvsdk_aes256DecryptWithKey(std::string_view hex, std::string_view key);

// RSA of the text's bytes, ciphertext as lower-case hex or base64. Without a
// configuration: PKCS #1 v1.5 and a bare base64 key; the NoPadding form uses
// raw RSA.
std::optional<std::string> jvsdk_hexRSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey);
std::optional<std::string> jvsdk_hexRSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config);
std::optional<std::string> jvsdk_hexRSANoPaddingEncryptWithPublicKey(std::string_view text, std::string_view publicKey);
std::optional<std::string> jvsdk_base64RSAEncryptWithPublicKey(std::string_view text, std::string_view publicKey);
std::optional<std::string> jvsdk_base64RSAEncryptWithPublicKey_config(
    std::string_view text, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config);

// Hex or base64 ciphertext in, the plaintext as UTF-8 text out.
std::optional<std::string> jvsdk_RSADecryptHexWithPrivateKey(std::string_view hex, std::string_view privateKey);
std::optional<std::string> jvsdk_RSADecryptHexWithPrivateKey_config(
    std::string_view hex, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config);
std::optional<std::string> jvsdk_RSADecryptBase64WithPrivateKey(std::string_view base64, std::string_view privateKey);
std::optional<std::string> jvsdk_RSADecryptBase64WithPrivateKey_config(
    std::string_view base64, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config);
