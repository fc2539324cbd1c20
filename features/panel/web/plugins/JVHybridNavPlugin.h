#pragma once
// plugin.nav: the top bar's title (setTitle: a string, or null for none),
// visibility (setHidden: a boolean) and colour (setBgColor: a hex text;
// one that does not parse clears it). Always answers success.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridNavPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridNavPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "nav"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridNavPlugin();
};
