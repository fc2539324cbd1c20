#pragma once
// How a condition picker hands its result back: into the editor's edit
// session (a condition at its position, or the one effective period), then
// the navigation stack goes back to the editor. Nothing is handed back
// when no editor session is open.
//
//   JVConditionHandBack::condition(*this, condition, m_row);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>

#include "sdk/scene/Model/JarvoSmartSceneModel.h"

class UIViewController;

namespace JVConditionHandBack {

// -1 appends; an index replaces the condition there (or appends past the end).
bool condition(UIViewController& picker, const std::shared_ptr<JarvoSmartSceneConditionModel>& condition,
    std::int64_t position);
bool preCondition(UIViewController& picker, const std::shared_ptr<JarvoSmartScenePreConditionModel>& period);
// Pops to the first editor in the stack.
void backToEditor(UIViewController& picker);

} // namespace JVConditionHandBack
