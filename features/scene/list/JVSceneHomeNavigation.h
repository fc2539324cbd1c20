#pragma once
// JVSceneHomeNavigation: the scene pages other screens open by the scene
// module's routes, each with the usage event that counts it, and the edit
// sheet that offers ordering the tap-to-run scenes or the automations. An
// event is recorded only when its route opened a page, so a refused route
// (no rights, no page) counts nothing.
//
//   JVSceneHomeNavigation::gotoReorderScenes();
//   JVSceneHomeNavigation::gotoEditScene();   // the sheet; its rows order
//
// Thread-safety: main thread.

#include <memory>

class JVAlertView;

namespace JVSceneHomeNavigation {

inline constexpr const char* kEventEditMenu = "JV_EVENT_10000094";
inline constexpr const char* kEventReorderScenes = "JV_EVENT_10000095";
inline constexpr const char* kEventReorderAutomations = "JV_EVENT_10000096";
inline constexpr const char* kEventAddSmart = "JV_EVENT_10000098";

// Each is true when its page opened.
bool gotoManageSiriShortcut();
bool gotoAddScene();
bool gotoAddNewScene();
bool gotoAddNewAutomation();
bool gotoReorderScenes();
bool gotoReorderAutomations();
bool gotoSceneLog();
// The bottom sheet: edit scenes, edit automations, cancel; returned shown.
std::shared_ptr<JVAlertView> gotoEditScene();

} // namespace JVSceneHomeNavigation
