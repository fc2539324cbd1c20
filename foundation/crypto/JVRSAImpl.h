#pragma once
// JVRSAImpl: the app's RSA entry points over key text.
//
// Each call parses its own key into memory and releases it when done, so
// calls may run on any threads at once. Generated key pairs are handed to
// the caller and kept nowhere else.
//
//   auto c = JVRSAImpl::encryptData(data, publicKeyBase64, JVRSAConfig::defaultConfig());
//   auto p = JVRSAImpl::decryptData(*c, privateKeyBase64, JVRSAConfig::defaultConfig());
//
// Decryption returns each block's plaintext whole, zero bytes included.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/crypto/JVRSAConfig.h"
#include "foundation/crypto/JVRSAKey.h"
#include "platform/foundation/Bytes.h"

class JVRSAImpl {
public:
    using KeyPairHandler = std::function<void(std::shared_ptr<JVRSAKey> publicKey, std::shared_ptr<JVRSAKey> privateKey)>;

    // nullopt when the data or key text is empty, the configuration is
    // missing, the key does not parse, or a block fails.
    static std::optional<Bytes> encryptData(
        const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config);
    static std::optional<Bytes> decryptData(
        const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config);

    // Calls `keyPair` with (public, private), or two nulls when generation
    // fails.
    static void generateKeyPairWithSize(std::int64_t size, const KeyPairHandler& keyPair);
};
