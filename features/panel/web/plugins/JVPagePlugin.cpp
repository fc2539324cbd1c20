#include "features/panel/web/plugins/JVPagePlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridDomainRulesManager.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVPagePlugin, "page");

JVPagePlugin::JVPagePlugin()
{
    async("handleOpen", [this](const Value& argument, JVHybridCompletion done) {
        const Value& url = argument["url"];
        auto parts = url.isString() ? JVHybridURLParts::of(url.stringValue()) : std::nullopt;
        if (!parts || (parts->scheme != "jarvosmart" && !JVHybridDomainRulesManager::pageIsTrusted(url.stringValue()))) {
            done(Value(JVHybridError::hybridErrorInvalidParam("url").responseStr()), true);
            return;
        }
        if (parts->scheme == "jarvosmart")
            JVHybridContainerVC::environment().openRoute(parts->host, JVRouteOrigin::App);
        else if (auto container = vc()) {
            container->setUrl(url.stringValue());
            container->loadURL();
        }
        done(Value(std::string()), true);
    });
}
