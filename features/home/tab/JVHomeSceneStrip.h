#pragma once
// The home tab's pinned-scenes strip and the scene kit: the strip's list
// is the current home's scenes from JarvoSmartSceneManager (the cached list
// when the cloud fails), and a tapped card runs its scene through the scene
// module's service (JVSmartSceneProtocol), which shows the run card and
// any error, as the scene tab's cards do; an app without the scene module
// runs it through the kit (JarvoSmartScene) without a card.
//
//   JVHomeSceneStrip::install();            // the home module, once
//   JVHomeSceneStrip::run(item.model);      // a card's tap
//
// Thread-safety: main thread.

#include "platform/foundation/Value.h"

namespace JVHomeSceneStrip {

void install();
// `model`: the scene as the strip's list carries it.
void run(const Value& model);
// The strip's entry of a scene: its JSON and "isManualScene".
Value listEntry(const Value& sceneJSON);

} // namespace JVHomeSceneStrip
