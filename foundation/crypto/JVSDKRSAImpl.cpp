#include "foundation/crypto/JVSDKRSAImpl.h"

std::optional<Bytes> JVSDKRSAImpl::jvsdk_encryptData(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    if (data.empty() || publicKey.empty() || !config)
        return std::nullopt;
    auto key = JVRSAKey::importPublicKey(publicKey, config->keyWithHeader());
    if (!key)
        return std::nullopt;
    return key->encrypt(data, config->paddingType());
}

std::optional<Bytes> JVSDKRSAImpl::jvsdk_decryptData(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    if (data.empty() || privateKey.empty() || !config)
        return std::nullopt;
    auto key = JVRSAKey::importPrivateKey(privateKey, config->keyWithHeader());
    if (!key)
        return std::nullopt;
    return key->decrypt(data, config->paddingType());
}

void JVSDKRSAImpl::jvsdk_generateKeyPairWithSize(std::int64_t size, const KeyPairHandler& keyPair)
{
    auto [publicKey, privateKey] = JVRSAKey::generateKeyPair(size);
    if (keyPair)
        keyPair(std::move(publicKey), std::move(privateKey));
}
