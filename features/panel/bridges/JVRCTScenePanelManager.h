#pragma once
// JVRCTScenePanelManager: the scenes of the current home as a panel sees
// them. This app has no scene kit yet, so every scene call answers once
// with error 1501 "not available" ("saveSceneAction" too, when the panel
// passes a callback); "getInititalExtraInfo" (spelt so) answers the extra
// properties the panel was opened with. The scene editor's events
// ("createScene", "createAuto", "deleteAuto") reach panels as app events.
//
// Thread rule: methods on the main queue.
#include "features/panel/bridges/JVRCTBridgeModule.h"

class JVRCTScenePanelManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTScenePanelManager, JVRCTBridgeModule)
public:
    JVRCTScenePanelManager();
    std::vector<std::string> supportedEvents() const override { return { "createScene", "createAuto", "deleteAuto" }; }
};
