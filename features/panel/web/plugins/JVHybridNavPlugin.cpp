#include "features/panel/web/plugins/JVHybridNavPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "uikit/core/UIColorJVHex.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridNavPlugin);

JVHybridNavPlugin::JVHybridNavPlugin()
{
    sync("setTitle", [this](const Value& title) {
        auto container = hybridContainerVC();
        if (container && (title.isString() || title.isNil()))
            container->setTitle(title.stringValue());
        return JVP_RetVoid();
    });
    sync("setHidden", [this](const Value& hidden) {
        if (auto container = hybridContainerVC(); container && hidden.isNumber())
            setJv_topBarHidden(*container, hidden.boolValue());
        return JVP_RetVoid();
    });
    sync("setBgColor", [this](const Value& colour) {
        if (auto container = hybridContainerVC())
            setJv_topBarBackgroundColor(*container, colour.isString() ? jv_colorWithHexString(colour) : nullptr);
        return JVP_RetVoid();
    });
}
