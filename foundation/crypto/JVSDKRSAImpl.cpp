#include "foundation/crypto/JVSDKRSAImpl.h"

#include "foundation/log/JVLogger.h"

namespace {

void logBlockFailure(unsigned long status)
{
    JVLOG(3, "JarvoSmartBaseKit", "SecKeyEncrypt fail. Error Code: %d", int(status));
}

} // namespace

std::optional<Bytes> JVSDKRSAImpl::jvsdk_encryptData(
    const Bytes& data, std::string_view publicKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    if (!config)
        return std::nullopt;
    return JVRSAKey::encryptWithKeyText(data, publicKey, config->keyWithHeader(), config->paddingType(), logBlockFailure);
}

std::optional<Bytes> JVSDKRSAImpl::jvsdk_decryptData(
    const Bytes& data, std::string_view privateKey, const std::shared_ptr<JVSDKRSAConfig>& config)
{
    if (!config)
        return std::nullopt;
    return JVRSAKey::decryptWithKeyText(data, privateKey, config->keyWithHeader(), config->paddingType(), logBlockFailure);
}

void JVSDKRSAImpl::jvsdk_generateKeyPairWithSize(std::int64_t size, const KeyPairHandler& keyPair)
{
    auto [publicKey, privateKey] = JVRSAKey::generateKeyPair(size);
    if (keyPair)
        keyPair(std::move(publicKey), std::move(privateKey));
}
