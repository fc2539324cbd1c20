#pragma once
// CloudCloudDiskCalls: a recorder station's cloud disk, the paid storage
// its channels record to. "jarvo.m.ipc.serve.status.get" 2.0 (type
// "nvrStor": the plan's state, name and end), "jarvo.m.cloud.disk.
// capacity.get", ".property.get" (each channel's switch and how many the
// plan admits) and ".status.set" (a channel's switch), all 1.0. A station
// without a plan answers "CAMERA_STORAGE_ORDER_NOT_EXISTED"; switching on
// more channels than the plan admits answers "DEVICE_OVERRUN". Members of
// the station's home read; admins switch. docs/protocols.md 63.19.
//
//   CloudCloudDiskCalls::putPlan(store, "camsim-yard-01", plan);
//
// Thread-safety: handlers run on server threads; the store locks.

#include <string>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

class LocalCloud;
class CloudStore;

class CloudCloudDiskCalls {
public:
    // Document kind of a station's plan (id = the station's devId):
    // {"status": "activated"|"nonactivated", "name", "capacity", "usedCapacity"
    // (bytes), "expire" (ms since 1970), "deviceCount", "open": [nodeId...]}.
    static constexpr const char* kPlans = "ipcCloudDisk";
    static void registerInto(LocalCloud& cloud);
    static Status putPlan(CloudStore& store, const std::string& stationId, const Value& plan);
};
