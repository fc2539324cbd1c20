/*
 * Builds the two preset configurations, making a fresh object on each call so that a caller can
 * alter one without affecting another.
 */
#include "foundation/crypto/JVAESConfig.h"

JV_REGISTER_CLASS(JVAESConfig);

std::shared_ptr<JVAESConfig> JVAESConfig::default128Config()
{
    auto config = std::make_shared<JVAESConfig>();
    config->setKeySize(kKeySize128);
    config->setMode(kModeECB);
    return config;
}

std::shared_ptr<JVAESConfig> JVAESConfig::default256Config()
{
    auto config = std::make_shared<JVAESConfig>();
    config->setKeySize(kKeySize256);
    config->setMode(kModeCBC);
    return config;
}
