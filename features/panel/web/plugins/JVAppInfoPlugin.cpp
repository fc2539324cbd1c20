/*
 * Answers two page calls from the brand configuration, JVHybridAppPlugin's facts and the stored
 * location. Both handlers return text, not objects: one an envelope, the other plain JSON.
 */
#include "features/panel/web/plugins/JVAppInfoPlugin.h"

#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "features/panel/web/plugins/JVHybridAppPlugin.h"
#include "modulekit/JVCustomConfig.h"
#include "uikit/permission/JVLocationItem.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVAppInfoPlugin, "appInfo");

JVAppInfoPlugin::JVAppInfoPlugin()
{
    async("appScheme", [](const Value&, JVHybridCompletion done) {
        auto config = JVCustomConfig::sharedInstance();
        // A missing configuration, a missing scheme and an empty scheme all become "", so the
        // single test below covers the three cases.
        std::string scheme = config && config->appScheme() ? *config->appScheme() : std::string();
        JVHybridError answer = scheme.empty()
            ? JVHybridError::hybridErrorMessage("appScheme get failed")
            : JVHybridError::hybridStatusSuccessWithData(Value::dict({ { "scheme", scheme } }));
        done(Value(answer.responseStr()), true);
    });
    sync("getAppInfo", [](const Value&) {
        Value info = JVHybridAppPlugin::info();
        auto here = JVLocationItem::getLocationInfo();
        // info() builds a new dictionary on each call, so these additions do not show up in
        // plugin.app's answers.
        info.set("lat", here ? here->latitude : std::string());
        info.set("lon", here ? here->longitude : std::string());
        return Value(info.toJSON());
    });
}
