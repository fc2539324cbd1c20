#pragma once
// plugin.apm: analytics from pages. event {"event", "attributes"} goes to
// the analytics event service; beginTrack, stashTrack and endTrack
// {"event", "attributes", "infos", "identifier"} to its timed events.
// Only "event" is required (1202 without it, or for an argument that is
// not an object); the other values pass as they came. With no analytics
// module installed the calls succeed and record nothing.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVHybridAPMPlugin : public JVHybridPlugin {
    JV_CLASS(JVHybridAPMPlugin, JVHybridPlugin)
public:
    static std::string pluginName() { return "apm"; }
    static bool requiresSingletonInstance() { return false; }
    JVHybridAPMPlugin();
};
