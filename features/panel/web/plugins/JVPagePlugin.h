#pragma once
// page.handleOpen {"url"} (older family): a trusted address opens in this
// container, a trusted "jarvoSmart://<route>" opens that app route; an
// address the domain rules do not trust answers 4001 "url parameter
// invalid" and opens nothing. Success answers the empty text.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVPagePlugin : public JVBasePlugin {
    JV_CLASS(JVPagePlugin, JVBasePlugin)
public:
    JVPagePlugin();
};
