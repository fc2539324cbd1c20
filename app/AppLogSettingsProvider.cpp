/*
 * Hands the log settings a lookup function that reads the OEM configuration afresh whenever it is
 * called.
 */
#include "app/AppLogSettingsProvider.h"

#include "foundation/config/JVConfigEncryptUtil.h"
#include "foundation/log/JVLogSettings.h"
#include "modulekit/JVCustomConfig.h"

std::optional<std::string> AppLogSettingsProvider::settingNamed(std::string_view setting)
{
    // The allow list is checked first, so other names never reach the configuration.
    if (setting != JVLogSettings::kLogEncryptionKeySetting && setting != JVConfigEncryptUtil::kSaltSetting)
        return std::nullopt;
    auto oem = JVCustomConfig::sharedInstance();
    return oem ? oem->stringSetting(setting) : std::nullopt;
}

void AppLogSettingsProvider::install() { JVLogSettings::setProvider(&AppLogSettingsProvider::settingNamed); }
