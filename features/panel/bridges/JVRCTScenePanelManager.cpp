#include "features/panel/bridges/JVRCTScenePanelManager.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTScenePanelManager)

JVRCTScenePanelManager::JVRCTScenePanelManager()
    : JVRCTBridgeModule({ "enableScene", "getAutoStatus", "saveSceneAction", "getInititalExtraInfo", "getSceneAndAuto" })
{
    for (const char* name : { "enableScene", "getAutoStatus", "saveSceneAction", "getSceneAndAuto" })
        implement(name, [](const ScriptCall& call) { answerError(call, error("not available")); });
    implement("getInititalExtraInfo", [this](const ScriptCall& call) {
        auto context = panelContext();
        Value extra = context ? context->extraInitialProps() : Value();
        if (auto done = call.callback(0))
            done(extra.isDictionary() ? Value::Array { extra } : Value::Array {});
    });
}
