#pragma once
// JVRCTVisionManager: the native module of vision-map panels (scripts call
// NativeModules.JVRCTVisionManager): it sets the map state, refreshes the
// editing views, adds a zone and reads the edited points back, and saves
// the map's walls and cleaned floor as a picture in the photo library
// (each layer's cells read under its path lock), always on the map
// content view the map-state registry holds as current.
//
// Thread rule: methods on the main queue.

#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTVisionManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTVisionManager, JVRCTBridgeModule)
public:
    JVRCTVisionManager();
};
