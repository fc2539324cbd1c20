#include "foundation/crypto/JVRSAImpl.h"

std::optional<Bytes> JVRSAImpl::encryptData(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVRSAConfig>& config)
{
    if (!config)
        return std::nullopt;
    return JVRSAKey::encryptWithKeyText(data, publicKey, config->keyWithHeader(), config->paddingType());
}

std::optional<Bytes> JVRSAImpl::decryptData(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVRSAConfig>& config)
{
    if (!config)
        return std::nullopt;
    return JVRSAKey::decryptWithKeyText(data, privateKey, config->keyWithHeader(), config->paddingType());
}

void JVRSAImpl::generateKeyPairWithSize(std::int64_t size, const KeyPairHandler& keyPair)
{
    auto [publicKey, privateKey] = JVRSAKey::generateKeyPair(size);
    if (keyPair)
        keyPair(std::move(publicKey), std::move(privateKey));
}
