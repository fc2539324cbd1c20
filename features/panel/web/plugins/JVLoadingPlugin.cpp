#include "features/panel/web/plugins/JVLoadingPlugin.h"

#include "features/panel/web/JVHybridPluginManager.h"
#include "uikit/core/JXProgressUtils.h"

JV_HYBRID_REGISTER_OLD_PLUGIN(JVLoadingPlugin, "Toast");

JVLoadingPlugin::JVLoadingPlugin()
{
    sync("showLoading", [](const Value&) {
        JXProgressUtils::showMessag("", nullptr);
        return Value(std::string());
    });
    sync("hideLoading", [](const Value&) {
        JXProgressUtils::hideHUDForView(nullptr, true);
        return Value(std::string());
    });
}
