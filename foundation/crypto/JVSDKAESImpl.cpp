#include "foundation/crypto/JVSDKAESImpl.h"

#include "foundation/crypto/AESCipher.h"

namespace {

std::optional<Bytes> run(AESCipher::Operation operation, const Bytes& data, const Bytes& keyData, std::int64_t keySize)
{
    AESCipher::Options options;
    options.operation = operation;
    switch (keySize) {
    case JVSDKAESImpl::kModeAES128:
        options.mode = AESCipher::Mode::ECB;
        options.pkcs7Padding = true;
        options.keyLength = 16;
        break;
    case JVSDKAESImpl::kModeAES128NoPadding:
        options.mode = AESCipher::Mode::ECB;
        options.pkcs7Padding = false;
        options.keyLength = 16;
        break;
    case JVSDKAESImpl::kModeAES256CBC:
        options.mode = AESCipher::Mode::CBC;
        options.pkcs7Padding = true;
        options.keyLength = 32;
        break;
    default: return std::nullopt;
    }
    return AESCipher::run(options, data, keyData);
}

} // namespace

std::optional<Bytes> JVSDKAESImpl::jvsdk_encryptData(const Bytes& data, const Bytes& keyData, std::int64_t keySize)
{
    return run(AESCipher::Operation::Encrypt, data, keyData, keySize);
}

std::optional<Bytes> JVSDKAESImpl::jvsdk_decryptData(const Bytes& data, const Bytes& keyData, std::int64_t keySize)
{
    return run(AESCipher::Operation::Decrypt, data, keyData, keySize);
}
