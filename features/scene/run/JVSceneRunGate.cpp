/*
 * Sorts a scene into run, edit or all offline from its actions, its device list and what the
 * lookup returns. The tests run in order, so a scene whose devices are gone goes to the editor
 * before the offline test is reached. Judging also writes to the scene: notice actions get a
 * display name.
 */
#include "features/scene/run/JVSceneRunGate.h"

#include "foundation/localization/NSStringJVLocalized.h"

bool JVSceneRunGate::isNoticeAction(const std::string& executor)
{
    return executor == "appPushTrigger" || executor == "mobileVoiceSend" || executor == "delay";
}

JVSceneRunGate::Verdict JVSceneRunGate::judge(JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices)
{
    if (scene.sceneId.empty())
        return Verdict::Edit;
    std::size_t notices = 0;
    for (const auto& action : scene.actions) {
        if (!action || !isNoticeAction(action->actionExecutor))
            continue;
        action->entityName = jv_localized("scene_push_message_phone");
        ++notices;
    }
    // With no actions both counts are 0, so an empty scene goes to the editor here.
    if (notices == scene.actions.size() || devicesRemoved(scene, devices))
        return Verdict::Edit;
    return allOffline(scene, devices) ? Verdict::AllOffline : Verdict::Run;
}

bool JVSceneRunGate::devicesRemoved(const JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices)
{
    if (scene.actions.empty())
        return true;
    // More actions than devices: some act on groups, rules or notices.
    if (scene.actions.size() > scene.devList.size())
        return false;
    for (const auto& devId : scene.devList)
        if (devices && devices(devId))
            return false;
    return true;
}

bool JVSceneRunGate::allOffline(const JarvoSmartSceneModel& scene, const JVSceneRunSheet::DeviceLookup& devices)
{
    if (scene.devList.empty())
        return false;
    for (const auto& devId : scene.devList) {
        auto state = devices ? devices(devId) : std::nullopt;
        // A device the cache does not hold counts neither way.
        if (state && state->online)
            return false;
    }
    // Three actions over two offline devices give false, since the third may need no device, and
    // the scene still runs.
    return scene.actions.size() == scene.devList.size();
}
