#pragma once
// JVDeviceSyncControlService: the sync-group chooser's and the status
// page's cloud calls (docs/protocols.md, "Multi-control and data-point
// sync"): the groups offered for one device, moving it between them, and
// its group's on/off state. Static calls, no state.
//
//   JVDeviceSyncControlService::getSyncControlList(devId, [](const JVDeviceSyncControlModel& m) { ... }, onError);
//
// The list and change calls carry the current home read at the call
// (JVLinkageHome); without one they fail and send nothing. A change or
// enable answered with anything but true fails with kCloudRefused. Each
// call ends in exactly one of its blocks, on the main queue; an absent
// block is skipped.
//
// Thread-safety: call on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/foundation/NSError.h"
#include "platform/foundation/Value.h"

// One entry of the chooser: a group, a member device, or a free device
// wrapped as a one-device entry.
struct JVDeviceSyncControlItemModel {
    std::string devId;
    std::string storedDevName;
    std::string name;
    std::string iconUrl;
    std::int64_t multiControlId { 0 };
    bool currentGroup { false };
    bool allOthersFamily { false };
    bool isInitialSelect { false };
    std::vector<JVDeviceSyncControlItemModel> groupDetail;

    // `name` when it has a character, else the stored device name.
    std::string devName() const { return name.empty() ? storedDevName : name; }
    static JVDeviceSyncControlItemModel fromJSON(const Value& json);
};

struct JVDeviceSyncControlModel {
    std::vector<JVDeviceSyncControlItemModel> mcGroups;
    std::vector<JVDeviceSyncControlItemModel> deviceList;
    static JVDeviceSyncControlModel fromJSON(const Value& json);
};

struct JVDeviceSyncControlInfoModel {
    bool enable { false };
    std::string multiControlId;
    static JVDeviceSyncControlInfoModel fromJSON(const Value& json);
};

namespace JVDeviceSyncControlService {

using Failure = std::function<void(const NSError&)>;

void getSyncControlList(const std::string& devId, std::function<void(const JVDeviceSyncControlModel&)> success, Failure failure);
// `devIds`: one id, or two joined by a comma.
void changeSyncControl(std::int64_t fromGroupId, std::int64_t toGroupId, const std::string& devIds,
    std::function<void()> success, Failure failure);
void getSyncControlInfo(const std::string& devId, std::function<void(const JVDeviceSyncControlInfoModel&)> success, Failure failure);
void enableSyncControl(std::int64_t groupId, bool enable, std::function<void()> success, Failure failure);

} // namespace JVDeviceSyncControlService
