#pragma once
// appInfo (older family): appScheme answers {"scheme"} in the text
// envelope, or 2000 "appScheme get failed" when the brand has none;
// getAppInfo answers the bare JSON text of plugin.app's facts plus the
// stored user position ("lat", "lon"; "" when none).
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVAppInfoPlugin : public JVBasePlugin {
    JV_CLASS(JVAppInfoPlugin, JVBasePlugin)
public:
    JVAppInfoPlugin();
};
