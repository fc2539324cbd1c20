#pragma once
// JVSmartSIGMeshAPMUtil: the SIG mesh's entries in the Bluetooth kit's
// device analytics (JVSmartBLEAPMService): a node activated, removed, sent
// data points or reported them. A message names its node by address, so
// the device is looked up in the home cache by its node id; a node no
// cached device has records nothing.
//
//   JVSmartSIGMeshAPMUtil::putPublish("0100", dps, false, true);
//
// Thread-safety: any thread.

#include <string>

#include "platform/foundation/Value.h"

namespace JVSmartSIGMeshAPMUtil {

enum Type : int { Activated = 1, Removed = 4, Published = 5, Reported = 6 };

// The first cached device whose node id text is `nodeId`; empty if none.
std::string devIdWithNodeId(const std::string& nodeId);

void putActivated(const std::string& devId);
// `fromGateway`: the node hung under a SIG mesh gateway, else it was reset over the mesh.
void putRemoved(const std::string& devId, bool fromGateway);
// Every publish with data points, to a node or a group address.
void putPublish(const std::string& destination, const Value& dps, bool unacknowledged, bool useVendor);
void putReport(const std::string& devId, const Value& dps);

}
