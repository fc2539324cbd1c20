/*
 * Turns a script's status-bar calls into settings on the screen that hosts its panel. Each
 * exported method converts its arguments and passes them, with the calling bridge, to a static
 * method, which climbs from the bridge's root view to the screen. When no such screen is found,
 * the call ends without an error.
 */
#include "features/panel/script/JVRCTStatusBarManager.h"

#include "features/panel/script/JVRCTBridge.h"
#include "platform/script/ScriptRootView.h"
#include "uikit/base/JXBaseViewController.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTStatusBarManager)

namespace {

std::int64_t styleOf(const Value& value)
{
    // A number passes unchanged; only texts are mapped, and an unknown text gives Default.
    if (value.isNumber())
        return value.intValue();
    std::string name = value.stringValue();
    if (name == "light-content")
        return std::int64_t(UIStatusBarStyle::LightContent);
    if (name == "dark-content")
        return std::int64_t(UIStatusBarStyle::DarkContent);
    return std::int64_t(UIStatusBarStyle::Default);
}

std::int64_t animationOf(const Value& value)
{
    if (value.isNumber())
        return value.intValue();
    std::string name = value.stringValue();
    return name == "fade" ? 1 : name == "slide" ? 2 : 0;
}

// The screen hosting the panel of a panel bridge: the first controller up
// the root view's responder chain, when it is one of the app's screens.
JXBaseViewController* hostingScreen(const std::shared_ptr<ScriptBridge>& bridge)
{
    // A bridge of another class, or one without a root view, leaves root null, so the loop never
    // starts and the result is null.
    auto panel = std::dynamic_pointer_cast<JVRCTBridge>(bridge);
    auto root = panel ? panel->rootView() : nullptr;
    for (UIResponder* r = root.get(); r; r = r->nextResponder())
        if (auto* controller = dynamic_cast<UIViewController*>(r))
            return dynamic_cast<JXBaseViewController*>(controller);
    return nullptr;
}

} // namespace

JVRCTStatusBarManager::JVRCTStatusBarManager()
{
    exportMethod("setStyle", [this](const ScriptCall& call) {
        jv_setStyle_animated(bridge(), styleOf(call[0]), call[1].boolValue());
    });
    exportMethod("setHidden", [this](const ScriptCall& call) {
        jv_setHidden_withAnimation(bridge(), call[0].boolValue(), animationOf(call[1]));
    });
}

void JVRCTStatusBarManager::jv_setStyle_animated(const std::shared_ptr<ScriptBridge>& bridge, std::int64_t style, bool)
{
    if (auto* screen = hostingScreen(bridge))
        screen->setStatusBarStyle(UIStatusBarStyle(style));
}

void JVRCTStatusBarManager::jv_setHidden_withAnimation(const std::shared_ptr<ScriptBridge>& bridge, bool hidden,
    std::int64_t)
{
    if (auto* screen = hostingScreen(bridge))
        screen->setStatusBarHidden(hidden);
}
