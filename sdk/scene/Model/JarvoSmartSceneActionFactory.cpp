/*
 * Builds the action records for a scene. The public creators only pick an executor name and hand
 * the rest to one of two local helpers. entityAction fills the three fields nearly every action
 * shares, and pointsAction adds an argument check and the point dictionaries on top of it. The
 * delay action alone computes its own executorProperty. No state is kept between calls, so the
 * creators can run in any order.
 */
#include "sdk/scene/Model/JarvoSmartSceneActionFactory.h"

#include <cstdint>

#include "foundation/localization/NSStringJVLocalized.h"

namespace {

using ActionPtr = JarvoSmartSceneActionFactory::ActionPtr;

// Fields not set here keep the model's defaults. The result is never null, so callers may write to
// it at once.
ActionPtr entityAction(const std::string& executor, const std::string& entityId, const std::string& entityName)
{
    auto action = std::make_shared<JarvoSmartSceneActionModel>();
    action->actionExecutor = executor;
    action->entityId = entityId;
    action->entityName = entityName;
    return action;
}

ActionPtr pointsAction(const std::string& executor, const std::string& entityId, const std::string& entityName,
    const Value& executerProperty, const Value& extraProperty)
{
    // Only a missing id or a non-dictionary is refused. An empty dictionary passes, and
    // extraProperty goes through unchecked, so {} is fine there.
    if (entityId.empty() || !executerProperty.isDictionary())
        return nullptr;
    auto action = entityAction(executor, entityId, entityName);
    action->executorProperty = executerProperty;
    action->extraProperty = extraProperty;
    return action;
}

} // namespace

ActionPtr JarvoSmartSceneActionFactory::createTriggerSceneActionWithSceneId(const std::string& sceneId, const std::string& sceneName)
{
    return entityAction("ruleTrigger", sceneId, sceneName);
}

ActionPtr JarvoSmartSceneActionFactory::createSwitchAutoActionWithSceneId(const std::string& sceneId, const std::string& sceneName,
    unsigned type)
{
    return entityAction(type == 0 ? "ruleEnable" : "ruleDisable", sceneId, sceneName);
}

ActionPtr JarvoSmartSceneActionFactory::createDelayActionWithHours(const std::string& hours, const std::string& minutes,
    const std::string& seconds)
{
    // A wait has no target entity, so the executor name also serves as its id and the name stays
    // empty.
    auto action = entityAction("delay", "delay", "");
    // A text's leading whole number, 0 for none, as the pickers' fields give it.
    std::int64_t total = Value(hours).intValue() * 60 + Value(minutes).intValue();
    // Both values go out as text. "1" and "30" give 1 * 60 + 30 = "90", so minutes may exceed 59,
    // while seconds are passed on as given and never carried into the minutes.
    action->executorProperty = Value::dict({ { "minutes", std::to_string(total) }, { "seconds", seconds } });
    return action;
}

ActionPtr JarvoSmartSceneActionFactory::createSendNotificationAction()
{
    // The three notice actions target no device or scene, hence the empty id. Their name is looked
    // up when the record is made.
    return entityAction("appPushTrigger", "", jv_localized("scene_push_message_phone"));
}

ActionPtr JarvoSmartSceneActionFactory::createCallAction()
{
    return entityAction("mobileVoiceSend", "", jv_localized("scene_phone_notice"));
}

ActionPtr JarvoSmartSceneActionFactory::createSmsAction() { return entityAction("smsSend", "", jv_localized("scene_note_notice")); }

ActionPtr JarvoSmartSceneActionFactory::createDeviceDpActionWithDevId(const std::string& devId, const std::string& devName,
    const Value& executerProperty, const Value& extraProperty)
{
    return pointsAction("dpIssue", devId, devName, executerProperty, extraProperty);
}

ActionPtr JarvoSmartSceneActionFactory::createGroupDpActionWithGroupId(const std::string& groupId, const std::string& groupName,
    const Value& executerProperty, const Value& extraProperty)
{
    // Same checks and fields as a device action; the executor name is what marks the id as a
    // group's.
    return pointsAction("deviceGroupDpIssue", groupId, groupName, executerProperty, extraProperty);
}
