#pragma once
// user.logoff (older family): the same confirmed account cancellation as
// plugin.user.logout, answered once in the text envelope: success with
// {}, 5000 "user canceled" when the user declined, 2000 with the cloud's
// message when it failed.
//
// Thread-safety: main thread only.

#include "features/panel/web/JVHybridPlugin.h"

class JVUserPlugin : public JVBasePlugin {
    JV_CLASS(JVUserPlugin, JVBasePlugin)
public:
    JVUserPlugin();
};
