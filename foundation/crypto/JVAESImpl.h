#pragma once
// JVAESImpl: the app's AES entry points. Every call answers nullopt on
// failure rather than reporting an error.
//
//   auto c = JVAESImpl::encryptData_keyData_keySize(plain, key, 0);   // AES-128-ECB
//   auto p = JVAESImpl::decryptData_keyData_config(c.value(), key, JVAESConfig::default128Config());
//
// Keys of any length are cut or zero-filled to the configuration's key size.
// A missing configuration means AES-128-ECB.
//
// Thread-safety: stateless; safe from any thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/crypto/JVAESConfig.h"
#include "platform/foundation/Bytes.h"

class JVAESImpl {
public:
    static std::optional<Bytes> encryptData_keyData_config(
        const Bytes& data, const Bytes& keyData, const std::shared_ptr<JVAESConfig>& config);
    static std::optional<Bytes> decryptData_keyData_config(
        const Bytes& data, const Bytes& keyData, const std::shared_ptr<JVAESConfig>& config);

    // Key-size code 1 picks default256Config, every other code default128Config.
    static std::optional<Bytes> encryptData_keyData_keySize(const Bytes& data, const Bytes& keyData, std::int64_t keySize);
    static std::optional<Bytes> decryptData_keyData_keySize(const Bytes& data, const Bytes& keyData, std::int64_t keySize);

private:
    enum class Operation { Encrypt = 0, Decrypt = 1 };
    static std::optional<Bytes> AESOperation(
        Operation operation, const Bytes& data, const Bytes& keyData, const JVAESConfig* config);
};
