#pragma once
// plugin.page: the page manages itself. openUrl (loaded in this page's web
// view, trusted or not by the container's rules), openRouter (an app
// route; 2001 "router not found." when nobody opened it), goBackOrForward
// (an offset into the page history; 2011 when there is no such entry),
// openExternalLink (handed to the system), close (the top page pops, a page
// under others leaves the stack, a page alone is dismissed), setFlag (a tag
// that batchClose matches) and batchClose, reload (with a fresh token).
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridPagePlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridPagePlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "page"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridPagePlugin();
};
