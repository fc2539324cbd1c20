#pragma once
// JVSceneActionNavigation: how the action pickers are opened and how they
// hand back: each opener makes the screen, sets its inputs and pushes it on
// the navigation controller of the top screen; backToEditor() brings the
// scene editor back to the front once a picker has changed the edit session.
//
//   JVSceneActionNavigation::gotoSelectDevice(0, Value::dict(), "");
//   ...
//   JVSceneEditManager::sharedInstance()->addAction(action, -1);
//   JVSceneActionNavigation::backToEditor();
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

class UIViewController;

namespace JVSceneActionNavigation {

// Recorded once the picker is pushed.
inline constexpr const char* kEventSelectDelay = "JV_EVENT_10000127";
inline constexpr const char* kEventSelectScene = "JV_EVENT_10000129";
inline constexpr const char* kEventSelectNotify = "JV_EVENT_10000131";

// Pushes on the top screen's navigation controller; false without one.
bool push(const std::shared_ptr<UIViewController>& screen);
// Posts kNotificationSmartSceneGotoEditVC: the editor on the stack pops
// back to itself (nothing without one).
void backToEditor();
// Whether the rule being edited is a tap-to-run scene.
bool editingManualScene();

void gotoSelectActionWithHeaderType(std::uint64_t type, std::uint64_t deviceType, const Value& extraInfo);
void gotoSelectDevice(std::uint64_t deviceType, const Value& extraInfo, const std::string& entitySubIds);
// New device or group actions; `executorProperty`'s keys are the points
// the scene already sets on it.
void gotoSelectFeature(const std::string& devId, const std::string& groupId, const Value& executorProperty, bool allowMultiDP);
// The device's points an automation may watch; `watched` holds the ids the
// rule already watches on it (its keys).
void gotoSelectConditionPoints(const std::string& devId, const Value& watched);
void gotoSelectDelay();
void gotoSelectActionSmart();
void gotoSelectSceneVC();
void gotoSelectAutoVC();
void gotoSelectNotifyAction();
// A device panel that picks its scene action itself ({"taskPosition": -1}).
void gotoSelectActionWithUiid(const std::string& uiid, const std::string& devId, const Value& extraInfo);

} // namespace JVSceneActionNavigation
