/*
 * Splits the rules the scene store counts as the home's own into manual scenes and automations,
 * building a new list on each call.
 */
#include "features/scene/action/JVSceneCachedRules.h"

#include "features/scene/list/JVSmartSceneHomeBiz.h"

namespace {

JVSceneCachedRules::SceneList ownRules(bool manual)
{
    auto store = JVSmartSceneHomeBiz::sharedInstance();
    JVSceneCachedRules::SceneList out;
    for (const auto& rule : store->all())
        if (rule && store->ownRule(rule->sceneId) && rule->isManualScene() == manual)
            out.push_back(rule);
    return out;
}

} // namespace

namespace JVSceneCachedRules {

SceneList cachedScenes() { return ownRules(true); }
SceneList cachedAutos() { return ownRules(false); }

} // namespace JVSceneCachedRules
