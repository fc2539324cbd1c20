#pragma once
// JarvoSmartSceneActionFactory: the action records the action pickers
// hand to the editor or the guide: run a scene, switch an automation,
// wait, notify the user, set points on a device or a group. Each record is
// new (no actionId) with only its own fields set.
//
//   auto wait = JarvoSmartSceneActionFactory::createDelayActionWithHours("1", "30", "15");   // "90" minutes, "15" seconds
//   auto lamp = JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId(devId, "Lamp", Value::dict({ { "1", true } }), {});
//
// Thread-safety: pure; the notice names read the language pack.

#include <memory>
#include <string>

#include "platform/foundation/Value.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class JarvoSmartSceneActionFactory {
public:
    using ActionPtr = std::shared_ptr<JarvoSmartSceneActionModel>;

    static ActionPtr createTriggerSceneActionWithSceneId(const std::string& sceneId, const std::string& sceneName);
    // Type 0 "ruleEnable", any other "ruleDisable".
    static ActionPtr createSwitchAutoActionWithSceneId(const std::string& sceneId, const std::string& sceneName, unsigned type);
    // Hours folded into the minutes: {"minutes": "<h*60+m>", "seconds": "<s>"}.
    static ActionPtr createDelayActionWithHours(const std::string& hours, const std::string& minutes, const std::string& seconds);
    static ActionPtr createSendNotificationAction();
    static ActionPtr createCallAction();
    static ActionPtr createSmsAction();
    // nullptr without an id or a point dictionary.
    static ActionPtr createDeviceDpActionWithDevId(const std::string& devId, const std::string& devName,
        const Value& executerProperty, const Value& extraProperty);
    static ActionPtr createGroupDpActionWithGroupId(const std::string& groupId, const std::string& groupName,
        const Value& executerProperty, const Value& extraProperty);
};
