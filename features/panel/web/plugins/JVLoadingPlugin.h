#pragma once
// Toast (older family): showLoading puts the default loading HUD on the
// key window, hideLoading takes the key window's HUDs away; both answer
// the empty text.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVLoadingPlugin : public JVBasePlugin {
    JV_CLASS(JVLoadingPlugin, JVBasePlugin)
public:
    JVLoadingPlugin();
};
