#pragma once
// JVMeshMQTTRoad: the gateway's road for mesh data points. It publishes to
// the mesh's gateway on "smart/mb/out/<mesh id>", sealed with the mesh's
// local key; with MQTT down it falls back to the cloud call
// "jarvo.m.device.dp.publish" for a single node.
//
// Protocol 5 bodies: {"cid": node (two hex digits), "ctype": 0, "dps", "pcc"}
// for a node, "ctype" 2 for a group, {"ctype": 1, "dps", "pcc"} without a
// node (every node). Any other protocol sends the dictionary as its body.
//
//   JVMeshMQTTRoad::publish(dps, "05", meshId, "0001", "2.2", false, 5, done, failed);
//
// Exactly one of the blocks ends every call, on the main queue. Nothing is
// written into the cache here: the node's report does that.
//
// Thread-safety: any thread.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

namespace JVMeshMQTTRoad {

using Success = std::function<void()>;
using Failure = std::function<void(const NSError&)>;

void publish(const Value& dps, const std::string& nodeId, const std::string& meshId, const std::string& pcc,
    const std::string& pv, bool multi, std::int64_t protocol, Success success, Failure failure);
// The body a publish carries.
Value bodyFor(const Value& dps, const std::string& nodeId, const std::string& pcc, bool multi, std::int64_t protocol);
// Subscribes "smart/mb/in/<mesh id>" of every cached mesh, when signed in.
// After the cloud carried a publish no report comes back (there is no
// MQTT): a second later the values of the keys the device already has go
// into its record, and kNotificationDeviceDpsUpdate says so.
inline constexpr double kCloudPublishedDelay = 1.0;
void showCloudPublished(const std::string& devId, const Value& dps);
void subscribeAllMeshTopic();

} // namespace JVMeshMQTTRoad
