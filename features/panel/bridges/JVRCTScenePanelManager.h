#pragma once
// JVRCTScenePanelManager: the scenes of the current home as a panel sees
// them. "saveSceneAction" hands a device action the panel composed to the
// scene module's service, which puts it into the rule being edited; a
// callback the panel passes hears the outcome once (error 1501 when no
// rule is being edited, the action is refused or no scene module serves).
// "enableScene" switches an automation through the scene module's
// service; "getAutoStatus" reads a rule's enabled state from what the app
// keeps (1501 "could not find scene model" for a rule it does not know);
// "getSceneAndAuto" lists the current home's tap-to-run scenes and
// automations that involve the device, fresh from the cloud. Each answers
// once; without a scene module, with error 1501 "not available".
// "getInititalExtraInfo" (spelt so) answers the extra
// properties the panel was opened with. The scene editor's events
// ("createScene", "createAuto", "deleteAuto") reach panels as app events.
//
// Thread rule: methods on the main queue.
#include "features/panel/bridges/JVRCTBridgeModule.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JVRCTScenePanelManager : public JVRCTBridgeModule {
    JV_CLASS(JVRCTScenePanelManager, JVRCTBridgeModule)
public:
    JVRCTScenePanelManager();
    std::vector<std::string> supportedEvents() const override { return { "createScene", "createAuto", "deleteAuto" }; }

    // A condition on the device (data point, motion, face, lock member) or
    // a data-point or infrared action on it; group actions do not count.
    static bool isRelatedWithSceneModel_entityId(const JarvoSmartSceneModel& scene, const std::string& entityId);

private:
    static void enableScene(const ScriptCall& call);
    static void getAutoStatus(const ScriptCall& call);
    static void getSceneAndAuto(const ScriptCall& call);
    static void saveSceneAction(const ScriptCall& call);
};
