#pragma once
// Puts the editor behind the scene module's routes: a new rule (with a
// route's preset condition or action, a guide's prepared rule, or a panel's
// gateway scene), an existing rule, and the add-smart entry of the tab.
//
//   JVSceneEditorPages::install();     // once, with the tab's other pages
//
// Thread-safety: main thread only.

#include <memory>

#include "features/scene/module/JVSceneRoutes.h"

class JVEditSceneViewController;

namespace JVSceneEditorPages {

void install();
// The editor a route target asks for; nullptr when it names nothing to edit.
std::shared_ptr<JVEditSceneViewController> editorFor(const JVSceneRouteTarget& target);

} // namespace JVSceneEditorPages
