#pragma once
// The current home's own rules as the scene tab last loaded them, split as
// the run-scene and automation pickers list them; no request is sent.
//
//   for (const auto& scene : JVSceneCachedRules::cachedScenes()) ...
//
// Thread-safety: main thread only.

#include <memory>
#include <vector>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneCachedRules {

using SceneList = std::vector<std::shared_ptr<JarvoSmartSceneModel>>;

// Tap-to-run scenes, in the list's order.
SceneList cachedScenes();
// Automations, in the list's order.
SceneList cachedAutos();

} // namespace JVSceneCachedRules
