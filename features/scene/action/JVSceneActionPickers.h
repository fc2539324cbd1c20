#pragma once
// JVSceneActionPickers: where the scene editor enters the action pickers:
// the kinds of its add-action list, the picker of an action tapped in the
// list (its value dialog, delay, switches or notices, preset from the
// action), and a device panel's composed action.
//
//   JVSceneActionPickers::openKind(1);                   // "operate a device"
//   JVSceneActionPickers::editAction(action, 2);
//
// Thread-safety: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/NSError.h"
#include "sdk/scene/Model/JarvoSmartSceneModel.h"

namespace JVSceneActionPickers {

// 1 device or group, 2 run a scene or switch automations, 3 notice, 4
// delay (the add-action list's buttons); anything else opens nothing.
void openKind(long kind);
void editAction(const std::shared_ptr<JarvoSmartSceneActionModel>& action, std::int64_t position);
// Why a device or group action's row cannot open its picker: its device
// left the home (nothing happens), it is an offline Zigbee sub-device
// (which also keeps it from being deleted), or its group has no devices.
enum class EditRefusal { GoneDevice, OfflineZigbee, EmptyGroup };
std::optional<EditRefusal> editRefusal(const JarvoSmartSceneActionModel& action);
// The alert of a refusal ("scene_zigbee_offline", "scene_group_none").
void showRefusal(EditRefusal refusal);

// A panel's action for the edited rule: replaces the action at
// `taskPosition` (absent or -1 appends) and goes back to the editor. An
// error when no rule is being edited or the action names no device.
std::optional<NSError> addSceneDeviceAction(const std::string& devId, std::optional<std::int64_t> taskPosition,
    const std::string& executor, const Value& executorProperty, const Value& extraProperty, const Value& actionDisplayNew);

} // namespace JVSceneActionPickers
