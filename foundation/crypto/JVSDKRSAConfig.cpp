#include "foundation/crypto/JVSDKRSAConfig.h"

#include "foundation/crypto/JVRSAKey.h"

JV_REGISTER_CLASS(JVSDKRSAConfig);

std::shared_ptr<JVSDKRSAConfig> JVSDKRSAConfig::defaultConfig()
{
    auto config = std::make_shared<JVSDKRSAConfig>();
    config->setPaddingType(JVRSAKey::kPaddingPKCS1);
    config->setKeyWithHeader(false);
    return config;
}

std::int32_t JVSDKRSAConfig::blockInterval() const { return JVRSAKey::paddingOverhead(m_paddingType); }
