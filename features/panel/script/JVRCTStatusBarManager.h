#pragma once
// JVRCTStatusBarManager: the status bar a script asks for, as the runtime's
// "StatusBarManager" module: setStyle(style, animated) and
// setHidden(hidden, animation). A request from a panel's bridge reaches the
// screen that hosts the panel (its status-bar style or hidden flag); from
// any other bridge, or on a screen of another kind, it changes nothing.
//
//   NativeModules.StatusBarManager.setStyle('light-content', true);
//   NativeModules.StatusBarManager.setHidden(true, 'fade');
//
// Styles: "default" 0, "light-content" 1, "dark-content" 3, or the number.
// The animations are accepted and not used.
//
// Thread rule: main queue.
#include <cstdint>
#include <memory>

#include "platform/script/ScriptModule.h"

class ScriptBridge;

class JVRCTStatusBarManager : public ScriptModule {
    JV_CLASS(JVRCTStatusBarManager, ScriptModule)
public:
    JVRCTStatusBarManager();
    std::string moduleName() const override { return "StatusBarManager"; }

    // What the two methods do, for the bridge that asked.
    static void jv_setStyle_animated(const std::shared_ptr<ScriptBridge>& bridge, std::int64_t style, bool animated);
    static void jv_setHidden_withAnimation(const std::shared_ptr<ScriptBridge>& bridge, bool hidden,
        std::int64_t animation);
};
