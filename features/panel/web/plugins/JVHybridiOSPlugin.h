#pragma once
// plugin.ios: the web view's bounce (bouncesEnable, setBouncesEnable) and
// the container's back swipe (allowsBackGestures, setAllowsBackGestures:
// true is the edge swipe, false none). The setters take a boolean (JSON
// true and false count as numbers) and answer 1202 for anything else.
//
// The desktop engine draws no overscroll bounce: the flag is kept with
// the web view so the page reads back what it set.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridiOSPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridiOSPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "ios"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridiOSPlugin();

    // The web view's bounce flag (true until a page turns it off).
    static bool bounces(const WKWebView& webView);
};
