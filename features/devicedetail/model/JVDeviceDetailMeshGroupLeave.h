#pragma once
// JVDeviceDetailMeshGroupLeave: what a mesh group's nodes are told while
// the settings page dismisses the group in the cloud. A SIG mesh group
// (type 3) has its online members leave its address: over the phone's own
// mesh link when it is logged in and the node is near, else through the
// node's gateway (MQTT 202). A proprietary mesh group (type 1) has its
// address deleted on every node: over the link when logged in, else as raw
// data through the mesh's gateway. Offline members are left alone.
//
//   JVDeviceDetailMeshGroupLeave::tell(*group, [](std::optional<NSError> failed) { ... });
//
// The answer comes once, on the main queue, never inside the call: the
// first command that could not be sent, or none; a road that stays silent
// past kAnswerBound seconds (platform clock) counts as not sent, so the
// page that waits on it always ends. It never decides the
// dismissal, which is the cloud's; the page reports it so a node still
// answering the old address is not a silent surprise.
//
// Thread-safety: main queue.

#include <functional>
#include <optional>

#include "platform/foundation/NSError.h"

class JarvoSmartGroupModel;

namespace JVDeviceDetailMeshGroupLeave {

inline constexpr const char* kErrorDomain = "JVDeviceDetail";
inline constexpr long kNoMeshRoad = 1601;
inline constexpr long kNodesSilent = 1602;
inline constexpr double kAnswerBound = 10.0;

// Whether the group's nodes are told anything (types 1 and 3 with an address).
bool concerns(const JarvoSmartGroupModel& group);
void tell(const JarvoSmartGroupModel& group, std::function<void(std::optional<NSError>)> done);

} // namespace JVDeviceDetailMeshGroupLeave
