#pragma once
// Installs what the search technologies need from the app: the current
// home (the home module's store) and errors shown as alerts. The pairing
// module installs it when it registers its services; tests install the
// same with their own phone state on top.
//
// Thread rule: main thread.

#include "sdk/activator/search/JVSearchActivatorProtocols.h"

class JVNearbySearchEnvironment {
public:
    static JVSearchActivatorEnvironment make();
    static void install();
};
