/*
 * Translates the app's numeric AES codes into AESCipher options and runs them. All four public
 * calls end in AESOperation: two pass the caller's configuration, two first build a preset from a
 * key-size code. The result of AESCipher::run, nullopt included, is returned unchanged.
 */
#include "foundation/crypto/JVAESImpl.h"

#include "foundation/crypto/AESCipher.h"

namespace {

// Unknown codes fall back instead of failing: 2 gives AES-128-ECB here, whereas a configuration
// whose keySize is 2 makes AESOperation return nullopt.
std::shared_ptr<JVAESConfig> configForKeySize(std::int64_t keySize)
{
    return keySize == JVAESConfig::kKeySize256 ? JVAESConfig::default256Config() : JVAESConfig::default128Config();
}

} // namespace

std::optional<Bytes> JVAESImpl::AESOperation(
    Operation operation, const Bytes& data, const Bytes& keyData, const JVAESConfig* config)
{
    AESCipher::Options options;
    options.operation = operation == Operation::Encrypt ? AESCipher::Operation::Encrypt : AESCipher::Operation::Decrypt;
    options.pkcs7Padding = true;
    const std::int64_t keySize = config ? config->keySize() : JVAESConfig::kKeySize128;
    switch (keySize) {
    case JVAESConfig::kKeySize128: options.keyLength = 16; break;
    case JVAESConfig::kKeySize256: options.keyLength = 32; break;
    default: return std::nullopt;
    }
    const std::int64_t mode = config ? config->mode() : JVAESConfig::kModeECB;
    switch (mode) {
    case JVAESConfig::kModeECB: options.mode = AESCipher::Mode::ECB; break;
    case JVAESConfig::kModeCBC:
        options.mode = AESCipher::Mode::CBC;
        // The configuration cannot be null here, because a null one has already been read as ECB
        // above.
        options.iv = config->CBCIV();
        break;
    default: return std::nullopt;
    }
    return AESCipher::run(options, data, keyData);
}

std::optional<Bytes> JVAESImpl::encryptData_keyData_config(
    const Bytes& data, const Bytes& keyData, const std::shared_ptr<JVAESConfig>& config)
{
    return AESOperation(Operation::Encrypt, data, keyData, config.get());
}

std::optional<Bytes> JVAESImpl::decryptData_keyData_config(
    const Bytes& data, const Bytes& keyData, const std::shared_ptr<JVAESConfig>& config)
{
    return AESOperation(Operation::Decrypt, data, keyData, config.get());
}

std::optional<Bytes> JVAESImpl::encryptData_keyData_keySize(const Bytes& data, const Bytes& keyData, std::int64_t keySize)
{
    // The temporary shared pointer lives until the full expression ends, so the raw pointer stays
    // valid throughout the call.
    return AESOperation(Operation::Encrypt, data, keyData, configForKeySize(keySize).get());
}

std::optional<Bytes> JVAESImpl::decryptData_keyData_keySize(const Bytes& data, const Bytes& keyData, std::int64_t keySize)
{
    return AESOperation(Operation::Decrypt, data, keyData, configForKeySize(keySize).get());
}
