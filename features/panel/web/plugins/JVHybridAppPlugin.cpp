/*
 * Collects app, device and account facts for pages. info() is static and keeps no state, so
 * JVAppInfoPlugin can use it without an instance, and the shared singleton reads the account
 * afresh on each call.
 */
#include "features/panel/web/plugins/JVHybridAppPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "foundation/helpers/JVBundleInfo.h"
#include "foundation/localization/NSLocaleJVLanguage.h"
#include "foundation/sdk/JVSDKDevice.h"
#include "modulekit/JVCustomConfig.h"
#include "platform/uikit/app/UIDevice.h"
#include "sdk/base/account/JarvoSmartUser.h"
#include "uikit/permission/JVPanelPhoneFacts.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridAppPlugin);

Value JVHybridAppPlugin::info()
{
    auto user = JarvoSmartUser::sharedInstance();
    bool signedIn = user->isLogin();
    auto config = JVCustomConfig::sharedInstance();
    // Each key is present even when its value is "". Note that "phoneCode" carries the account's
    // countryCode() and is empty while signed out, whereas "countryCode" comes from
    // JV_ISOCountryCode() and does not depend on sign-in.
    return Value::dict({
        { "os", "iOS" },
        { "appVersion", JV_AppVersion() },
        { "osSystem", UIDevice::currentDevice()->systemVersion() },
        { "lang", JV_SystemLanguageCode().value_or("") },
        { "ele", JVPanelPhoneFacts::batteryPercentText() },
        { "platform", JVSDKDevice::jvsdk_deviceNameString() },
        { "ttid", "appstore" },
        { "service", signedIn ? user->regionCode().value_or("") : std::string() },
        { "countryCode", JV_ISOCountryCode().value_or("") },
        { "phoneCode", signedIn ? user->countryCode() : std::string() },
        { "clientId", config && config->jvAppKey() ? *config->jvAppKey() : std::string() },
    });
}

JVHybridAppPlugin::JVHybridAppPlugin()
{
    sync("getInfo", [](const Value&) { return JVP_RetData(info()); });
    sync("getScheme", [](const Value&) {
        auto config = JVCustomConfig::sharedInstance();
        // A missing scheme is a successful null here, unlike appInfo's appScheme, which answers an
        // error.
        return JVP_RetData(config && config->appScheme() ? Value(*config->appScheme()) : Value::null());
    });
}
