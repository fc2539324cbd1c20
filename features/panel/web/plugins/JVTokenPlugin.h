#pragma once
// token.getToken (older family): always {"token": ""} in the text
// envelope; the web token travels only in trusted requests' headers.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVTokenPlugin : public JVBasePlugin {
    JV_CLASS(JVTokenPlugin, JVBasePlugin)
public:
    JVTokenPlugin();
};
