#pragma once
// JXTimerService: the cloud calls of device and group timers, one method
// per call (docs/protocols.md, section 16.1). It builds the parameters and
// decodes the answers; JarvoSmartTimer turns the caller's arguments into
// them.
//
//   service->getTimerGroupListWithCategory("schedule", devId, onTimers, onError);
//
// The target kind ("device", "mesh", "device_group", "mesh_group") is
// worked out from the id by what the home cache holds.
//
// Thread-safety: call on the main thread; blocks run there.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sdk/base/api/JarvoSmartRequest.h"
#include "sdk/device/Timer/JVTimerModel.h"

class JXTimerService : public JarvoSmartRequest {
    JV_CLASS(JXTimerService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;
    using TimersSuccess = std::function<void(const std::vector<JVTimerModel>&)>;
    using AllTimersSuccess = std::function<void(const std::map<std::string, std::vector<JVTimerModel>>&)>;
    using TasksSuccess = std::function<void(const std::vector<JVTimerTaskModel>&)>;

    // Spelled as the design has it.
    static std::string getDeviceTypeWithDeiceId(const std::string& devId);
    // 1 for a group target, else 0.
    static std::int64_t bizTypeOf(const std::string& kind);
    // The one-entry instruction list.
    static Value instructWith(const Value& time, const Value& dps);

    void addTimerCategory(const std::string& category, const Value& loops, const std::string& devId,
        const Value& instruct, const Value& timeZone, bool isAppPush, const Value& aliasName, Done success,
        Failure failure);
    void getTimerCategoryList(const std::string& devId, TasksSuccess success, Failure failure);
    void updateTimerCategoryStatus(const std::string& category, const std::string& devId, std::int64_t status,
        Done success, Failure failure);
    void updateTimerGroupStatus(const std::string& category, const std::string& devId, const std::string& groupId,
        std::int64_t status, Done success, Failure failure);
    void removeTimerGroup(const std::string& category, const std::string& devId, const std::string& groupId,
        Done success, Failure failure);
    void updateTimerGroup(const std::string& category, const Value& loops, const std::string& devId,
        const std::string& groupId, const Value& instruct, const Value& timeZone, bool isAppPush,
        const Value& aliasName, Done success, Failure failure);
    void getTimerGroupListWithCategory(const std::string& category, const std::string& devId, TimersSuccess success,
        Failure failure);
    void getAllTimerGroupList(const std::string& devId, AllTimersSuccess success, Failure failure);
    void updateTimerWithDeviceId(const std::string& devId, const std::string& timezoneId, Done success,
        Failure failure);

    // The first timer of each group, its id set to the group's.
    static std::vector<JVTimerModel> timersOfGroups(const Value& groups);
};
