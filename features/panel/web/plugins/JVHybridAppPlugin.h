#pragma once
// plugin.app: app, device and account facts (getInfo: "os", "appVersion",
// "osSystem", "lang", "ele", "platform", "ttid", "service", "countryCode",
// "phoneCode", "clientId"; a value the app does not have is the empty
// string) and the app's URL scheme (getScheme). One instance serves every
// container.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridAppPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridAppPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "app"; }
    static bool requiresSingletonInstance() { return true; }
    JVHybridAppPlugin();
    static Value info();
};
