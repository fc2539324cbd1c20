#pragma once
// The scene editor's usage events for its rows: the add buttons, the match
// type, the rename dialogs, the cover button and the home-page switch. Each
// goes through jv_usageEvent with empty attributes; the identifiers are the
// analytics service's own names and must stay as they are.
//
//   jv_usageEvent(JVSceneEditEvents::kAddCondition);
//
// Thread-safety: constants only.

namespace JVSceneEditEvents {
// The choosers of condition and action kinds opened.
inline constexpr const char* kAddCondition = "JV_EVENT_10000116";
inline constexpr const char* kAddAction = "JV_EVENT_10000117";
// The device picker of a gateway-kept scene opened.
inline constexpr const char* kAddGatewayDevice = "JV_EVENT_10000105";
// The match type chosen: all conditions, any condition.
inline constexpr const char* kMatchAll = "JV_EVENT_10000114";
inline constexpr const char* kMatchAny = "JV_EVENT_10000115";
// A rename dialog opened, for a tap-to-run scene (or a gateway's) and for
// an automation.
inline constexpr const char* kRenameScene = "JV_EVENT_10000103";
inline constexpr const char* kRenameAutomation = "JV_EVENT_10000113";
// The header card's picture button: the automation's or the scene's
// event, then the cover's own.
inline constexpr const char* kCoverAutomation = "JV_EVENT_10000112";
inline constexpr const char* kCoverScene = "JV_EVENT_10000104";
inline constexpr const char* kCoverImage = "JV_EVENT_SCENE_EDIT_COVERIMG";
// The home-page switch turned on.
inline constexpr const char* kShowOnHomePage = "JV_EVENT_10000108";
}
