#pragma once
// JVRCTScenePanelManager: the scenes of the current home as a panel sees
// them. "saveSceneAction" hands a device action the panel composed to the
// scene module's service, which puts it into the rule being edited; a
// callback the panel passes hears the outcome once (error 1501 when no
// rule is being edited, the action is refused or no scene module serves).
// The other scene calls answer once with error 1501 "not available";
// "getInititalExtraInfo" (spelt so) answers the extra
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

private:
    static void saveSceneAction(const ScriptCall& call);
};
