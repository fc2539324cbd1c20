#include "uikit/navigation/JVNavigationBarItemSave.h"

#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/localization/NSStringJVLocalized.h"
#include "modulekit/navigation/JVNavigationBarItemMaker.h"
#include "sdk/base/entry/JarvoSmartSDK.h"
#include "uikit/theme/JVSmartTheme.h"

JVNavigationBarItemPtr JVNavigationBarItem_saveItem(std::optional<std::string> title)
{
    // This system has no platform UI string bundle: the app's own "save"
    // stands in for the platform's word.
    const std::string text = title ? *title : jv_localized("save");
    auto tint = JVSmartTheme::sharedInstance()->buttonNormalColor();
    return JVNavigationBarItem::itemWithMaker([&](JVNavigationBarItemMaker& make) { make.normalTitle(text).normalTintColor(tint); });
}

std::optional<std::string> JVCustomConfig_guidePageUrl(const JVCustomConfig& config, const std::string& path, long environment,
    const std::string& language)
{
    const Value& hosts = config.rawConfig()["guidePageHosts"];
    const std::string host = hosts[environment == 2 ? "release" : "test"].stringValue();
    const std::string appKey = config.jvAppKey().value_or("");
    // Hosts come from the brand's file: only a bare host name is taken, so
    // the address cannot be turned into another scheme or path.
    if (host.empty() || host.find_first_of("/:?#@ ") != std::string::npos || appKey.empty())
        return std::nullopt;
    return "https://" + host + path + appKey + "?lang=" + language;
}

namespace {
std::optional<std::string> guidePage(const JVCustomConfig& config, const char* path)
{
    return JVCustomConfig_guidePageUrl(config, path, JarvoSmartSDK::sharedInstance()->env(), JV_SystemLanguageCode().value_or("en"));
}
} // namespace

std::optional<std::string> JVCustomConfig_getEchoUrl(const JVCustomConfig& config) { return guidePage(config, "/customapp/echo/"); }
std::optional<std::string> JVCustomConfig_getGoogleHomeUrl(const JVCustomConfig& config) { return guidePage(config, "/customapp/nest/"); }
std::optional<std::string> JVCustomConfig_getIftttUrl(const JVCustomConfig& config) { return guidePage(config, "/customapp/ifttt/"); }
