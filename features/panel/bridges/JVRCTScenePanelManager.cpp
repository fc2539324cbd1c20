#include "features/panel/bridges/JVRCTScenePanelManager.h"

#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTScenePanelManager)

JVRCTScenePanelManager::JVRCTScenePanelManager()
    : JVRCTBridgeModule({ "enableScene", "getAutoStatus", "saveSceneAction", "getInititalExtraInfo", "getSceneAndAuto" })
{
    for (const char* name : { "enableScene", "getAutoStatus", "getSceneAndAuto" })
        implement(name, [](const ScriptCall& call) { answerError(call, error("not available")); });
    implement("saveSceneAction", [](const ScriptCall& call) { saveSceneAction(call); });
    implement("getInititalExtraInfo", [this](const ScriptCall& call) {
        auto context = panelContext();
        Value extra = context ? context->extraInitialProps() : Value();
        if (auto done = call.callback(0))
            done(extra.isDictionary() ? Value::Array { extra } : Value::Array {});
    });
}

void JVRCTScenePanelManager::saveSceneAction(const ScriptCall& call)
{
    const Value& request = call[0];
    if (!request.isDictionary()) {
        answerError(call, error("the action is not a dictionary"));
        return;
    }
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    if (!scenes) {
        answerError(call, error("not available"));
        return;
    }
    std::optional<std::int64_t> position;
    if (request["taskPosition"].isNumber())
        position = request["taskPosition"].intValue();
    // The key is spelt so by the panels.
    auto refused = scenes->addSceneDeviceAction(request["devId"].stringValue(), position,
        request["actionExcutor"].stringValue(), request["executorProperty"], request["extraProperty"],
        request["actionDisplayNew"]);
    if (refused) {
        answerError(call, *refused);
        return;
    }
    if (auto done = call.callback(1))
        done(Value::Array {});
}
