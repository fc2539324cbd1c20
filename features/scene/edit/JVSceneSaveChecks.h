#pragma once
// What must hold before a rule is sent, checked in a fixed order so the
// user hears of the first thing missing only: a name, a condition (not for
// a panel's gateway scene, and the tap-to-run condition counts), an action,
// and delays that stand neither alone, nor beside another delay, nor last.
//
//   auto problem = JVSceneSaveChecks::check(*model, sceneType);
//   if (problem == Problem::None) send();
//
// Pure functions; any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneSaveChecks {

enum class Problem { None, NoName, NoCondition, NoAction, DelayOnly, DelayNeighbour, DelayLast };

// The localisation key of the message; "" for None and NoName (the name
// editor opens instead of a message).
std::string messageKey(Problem problem);

Problem delayProblem(const std::vector<std::shared_ptr<JarvoSmartSceneActionModel>>& actions);
Problem check(const JarvoSmartSceneModel& model, std::uint64_t sceneType);

} // namespace JVSceneSaveChecks
