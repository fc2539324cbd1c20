/*
 * Pure checks on a rule about to be saved, stopping at the first problem found. check() goes
 * through name, conditions and actions, then leaves the delays to delayProblem().
 */
#include "features/scene/edit/JVSceneSaveChecks.h"

namespace {

// A null entry counts as no delay.
bool isDelay(const std::shared_ptr<JarvoSmartSceneActionModel>& action)
{
    return action && action->actionExecutor == "delay";
}

} // namespace

namespace JVSceneSaveChecks {

std::string messageKey(Problem problem)
{
    switch (problem) {
    case Problem::NoCondition:
        return "conditions_not_empty";
    case Problem::NoAction:
        return "actions_not_empty";
    case Problem::DelayOnly:
        return "scene_action_delay_only";
    case Problem::DelayNeighbour:
        return "scene_action_delay_neighbour";
    case Problem::DelayLast:
        return "scene_action_delay_lastone";
    case Problem::None:
    case Problem::NoName:
        break;
    }
    return {};
}

// Neighbours are looked for before the last place, so light, delay, delay gives DelayNeighbour,
// not DelayLast. A delay in first place with another action after it passes.
Problem delayProblem(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions)
{
    // An empty list is no delay problem; check() has already answered NoAction for it.
    if (actions.empty())
        return Problem::None;
    if (actions.size() == 1)
        return isDelay(actions.front()) ? Problem::DelayOnly : Problem::None;
    for (std::size_t i = 1; i < actions.size(); ++i)
        if (isDelay(actions[i]) && isDelay(actions[i - 1]))
            return Problem::DelayNeighbour;
    return isDelay(actions.back()) ? Problem::DelayLast : Problem::None;
}

Problem check(const JarvoSmartSceneModel& model, std::uint64_t sceneType)
{
    if (model.name.empty())
        return Problem::NoName;
    // Only scene type 1 may go without a condition.
    if (sceneType != 1 && model.conditions.empty())
        return Problem::NoCondition;
    if (model.actions.empty())
        return Problem::NoAction;
    return delayProblem(model.actions);
}

} // namespace JVSceneSaveChecks
