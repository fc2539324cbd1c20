#pragma once
// JVRCTTypeMapManager: the native module through which robot panels edit
// the areas of a map already on screen, addressed by its map id (scripts
// call NativeModules.JVRCTTypeMapManager): add, change and remove area
// records, read them back, and set the map's state and edit flag.
//
// It keeps nothing itself: the map-state registry finds the content view,
// which does the work. A map id nobody registered, a view without area
// records, or JSON that does not parse is answered with error 1501; the
// view is then left as it was.
//
// Thread rule: methods on the main queue.

#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTTypeMapManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTTypeMapManager, JVRCTBridgeModule)
public:
    JVRCTTypeMapManager();

    // getMapPointsInfo's answer for a map id.
    static Value mapPointsInfo(const std::string& mapId);
};
