#include "features/panel/web/plugins/JVHybridiOSPlugin.h"

#include "features/panel/web/JVHybridContainerVC.h"
#include "features/panel/web/JVHybridEnvelope.h"
#include "features/panel/web/JVHybridPluginManager.h"
#include "modulekit/navigation/UIViewControllerJVNavigationBar.h"
#include "platform/webkit/WKWebView.h"

JV_HYBRID_REGISTER_PLUGIN(JVHybridiOSPlugin);

namespace {

const char kHybridBouncesKey = 0;

} // namespace

bool JVHybridiOSPlugin::bounces(const WKWebView& webView)
{
    auto kept = webView.attached<bool>(&kHybridBouncesKey);
    return kept ? *kept : true;
}

JVHybridiOSPlugin::JVHybridiOSPlugin()
{
    sync("bouncesEnable", [this](const Value&) {
        auto web = webView();
        return JVP_RetData(Value(web ? bounces(*web) : true));
    });
    sync("setBouncesEnable", [this](const Value& on) {
        if (!on.isNumber())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto web = webView())
            web->setAttached(&kHybridBouncesKey, on.boolValue());
        return JVP_RetVoid();
    });
    sync("allowsBackGestures", [this](const Value&) {
        auto container = hybridContainerVC();
        return JVP_RetData(Value(container ? jv_topBarPopGestureType(*container) != 0 : true));
    });
    sync("setAllowsBackGestures", [this](const Value& on) {
        if (!on.isNumber())
            return JVP_RetError(JVHybridErrorBadParameter, "");
        if (auto container = hybridContainerVC())
            setJv_topBarPopGestureType(*container, on.boolValue() ? 1 : 0);
        return JVP_RetVoid();
    });
}
