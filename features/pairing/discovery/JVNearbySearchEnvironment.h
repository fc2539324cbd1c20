#pragma once
// Installs what the search technologies need from the app: the current
// home (the home module's store), errors shown as alerts and the
// Bluetooth kit's pairing calls. The pairing module installs it when it
// registers its services; tests install the same with their own phone
// state on top.
//
// Thread rule: main thread.

#include "sdk/activator/search/JVSearchActivatorProtocols.h"

class JVNearbySearchEnvironment {
public:
    static JVSearchActivatorEnvironment make();
    static void install();
};
