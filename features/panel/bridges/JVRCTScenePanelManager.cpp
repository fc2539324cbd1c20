/*
 * Translates a panel's scene calls into requests to the scene service and shapes its replies for
 * the script. The handlers look the service up anew on each call and keep no state, so they are
 * static; just the one for the opening properties needs the module, for its panel context. Bad
 * input or an absent service is answered as an error before the service is asked. Listing scenes
 * and switching one answer through callbacks handed to the service, while the other two service
 * calls answer from its direct return value.
 */
#include "features/panel/bridges/JVRCTScenePanelManager.h"

#include "features/scene/module/JVSmartSceneProtocol.h"
#include "modulekit/JVModule.h"

JV_REGISTER_SCRIPT_MODULE(JVRCTScenePanelManager)

JVRCTScenePanelManager::JVRCTScenePanelManager()
    : JVRCTBridgeModule({ "enableScene", "getAutoStatus", "saveSceneAction", "getInititalExtraInfo", "getSceneAndAuto" })
{
    implement("enableScene", [](const ScriptCall& call) { enableScene(call); });
    implement("getAutoStatus", [](const ScriptCall& call) { getAutoStatus(call); });
    implement("getSceneAndAuto", [](const ScriptCall& call) { getSceneAndAuto(call); });
    implement("saveSceneAction", [](const ScriptCall& call) { saveSceneAction(call); });
    // The callback gets one dictionary, or no argument at all when there is no panel context or
    // its properties are not a dictionary.
    implement("getInititalExtraInfo", [this](const ScriptCall& call) {
        auto context = panelContext();
        Value extra = context ? context->extraInitialProps() : Value();
        if (auto done = call.callback(0))
            done(extra.isDictionary() ? Value::Array { extra } : Value::Array {});
    });
}

namespace {

// The last two callbacks the script passed: success, then failure.
struct Answers {
    ScriptCallback success;
    ScriptCallback failure;
};

// `first` is the index of the success callback, and failure must follow it directly: 2 means
// arguments 2 and 3. Either may be empty, so both are tested before use.
Answers answersOf(const ScriptCall& call, std::size_t first)
{
    return { call.callback(first), call.callback(first + 1) };
}

// "enabled" is set in every case, while an empty text leaves its key out. A scene with just an id
// "s1" that is switched on gives {"enabled": true, "id": "s1"}. Note that coverIcon goes out as
// "displayIcon".
Value summary(const JarvoSmartSceneModel& scene)
{
    Value out = Value::dict({ { "enabled", scene.enabled } });
    auto put = [&out](const char* key, const std::string& value) {
        if (!value.empty())
            out.set(key, value);
    };
    put("id", scene.sceneId);
    put("name", scene.name);
    put("displayColor", scene.displayColor);
    put("background", scene.background);
    put("displayIcon", scene.coverIcon);
    return out;
}

} // namespace

bool JVRCTScenePanelManager::isRelatedWithSceneModel_entityId(const JarvoSmartSceneModel& scene, const std::string& entityId)
{
    for (const auto& c : scene.conditions) {
        // A null condition gets type 0, which is none of the accepted types.
        auto type = c ? c->entityType : 0;
        if (c && (type == 1 || type == 7 || type == 9 || type == 11) && c->entityId == entityId)
            return true;
    }
    // One match is enough, in the conditions or here. An action with the same entityId but another
    // executor, such as a group's, does not relate the scene to the device.
    for (const auto& a : scene.actions)
        if (a && (a->actionExecutor == "dpIssue" || a->actionExecutor == "irIssue" || a->actionExecutor == "irIssueVii")
            && a->entityId == entityId)
            return true;
    return false;
}

void JVRCTScenePanelManager::enableScene(const ScriptCall& call)
{
    const Value& sceneId = call[0];
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    // Checked before the scene id, so without a service the answer is "not available" even for a
    // call that also lacks an id.
    if (!scenes) {
        answerError(call, error("not available"));
        return;
    }
    // Every call is answered, a call without a scene id too.
    if (!sceneId.isString() || sceneId.stringValue().empty()) {
        answerError(call, error("could not find scene model"));
        return;
    }
    // Arguments are scene id, the wanted state, success and failure. The callbacks are copied into
    // both closures, so they do not depend on `call`, a reference that need not outlive this
    // method.
    auto answers = answersOf(call, 2);
    scenes->setAutomationEnabled(sceneId.stringValue(), call[1].boolValue(),
        [answers] {
            if (answers.success)
                answers.success();
        },
        [answers](const NSError& e) {
            if (answers.failure)
                answers.failure(e);
        });
}

void JVRCTScenePanelManager::getAutoStatus(const ScriptCall& call)
{
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    if (!scenes) {
        answerError(call, error("not available"));
        return;
    }
    const Value& sceneId = call[0];
    // The service is not asked for an empty or non-text id; that case and an unknown scene share
    // one error.
    auto record = sceneId.isString() && !sceneId.stringValue().empty() ? scenes->sceneWithId(sceneId.stringValue()) : nullptr;
    if (!record) {
        answerError(call, error("could not find scene model"));
        return;
    }
    // The scene id itself is the key of the answer: for "s1" switched off, the script gets {"s1":
    // false}.
    if (auto done = call.callback(1))
        done({ Value::dict({ { sceneId.stringValue(), record->enabled } }) });
}

void JVRCTScenePanelManager::getSceneAndAuto(const ScriptCall& call)
{
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    const Value& devId = call[0];
    if (!scenes || !devId.isString() || devId.stringValue().empty()) {
        // One test covers both failures, and the message is chosen by the service: "no device id"
        // appears just when a service is there.
        answerError(call, error(scenes ? "no device id" : "not available"));
        return;
    }
    auto answers = answersOf(call, 1);
    std::string entityId = devId.stringValue();
    scenes->homeScenes(
        [answers, entityId](const JVSmartSceneProtocol::SceneList& list) {
            // Both lists start as empty arrays, so "scenes" and "autos" are present even without a
            // match. Given one manual scene and two automations, of which one involves the device,
            // each list ends up with one entry.
            Value manual = Value::array(), automations = Value::array();
            for (const auto& scene : list)
                if (scene && isRelatedWithSceneModel_entityId(*scene, entityId))
                    (scene->isManualScene() ? manual : automations).append(summary(*scene));
            if (answers.success)
                answers.success({ Value::dict({ { "scenes", manual }, { "autos", automations } }) });
        },
        [answers](const NSError& e) {
            if (answers.failure)
                answers.failure(e);
        });
}

void JVRCTScenePanelManager::saveSceneAction(const ScriptCall& call)
{
    const Value& request = call[0];
    // The shape is checked first, so a malformed request gets its own message whether or not a
    // service exists.
    if (!request.isDictionary()) {
        answerError(call, error("the action is not a dictionary"));
        return;
    }
    auto scenes = JVModule::serviceOfProtocol<JVSmartSceneProtocol>();
    if (!scenes) {
        answerError(call, error("not available"));
        return;
    }
    // Stays empty when "taskPosition" is absent or not a number, so the service can tell "no
    // position" from position 0.
    std::optional<std::int64_t> position;
    if (request["taskPosition"].isNumber())
        position = request["taskPosition"].intValue();
    // The key is spelt so by the panels.
    auto refused = scenes->addSceneDeviceAction(request["devId"].stringValue(), position,
        request["actionExcutor"].stringValue(), request["executorProperty"], request["extraProperty"],
        request["actionDisplayNew"]);
    // The service returns the refusal directly, empty when the action was taken, so either the
    // error or the empty success answer goes out, never both.
    if (refused) {
        answerError(call, *refused);
        return;
    }
    if (auto done = call.callback(1))
        done(Value::Array {});
}
