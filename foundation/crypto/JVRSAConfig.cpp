/*
 * Supplies the default RSA options and looks up the padding overhead on each call, so it follows a
 * changed padding type.
 */
#include "foundation/crypto/JVRSAConfig.h"

#include "foundation/crypto/JVRSAKey.h"

JV_REGISTER_CLASS(JVRSAConfig);

std::shared_ptr<JVRSAConfig> JVRSAConfig::defaultConfig()
{
    auto config = std::make_shared<JVRSAConfig>();
    config->setPaddingType(JVRSAKey::kPaddingPKCS1);
    config->setKeyWithHeader(false);
    return config;
}

std::int32_t JVRSAConfig::blockInterval() const { return JVRSAKey::paddingOverhead(m_paddingType); }
