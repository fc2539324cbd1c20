#pragma once
// JVDNDService: the do-not-disturb calls of device alarms and the home
// lookup of a device or automation, each one request of its own
// ("jarvo.m.device.alarm.nodisturb.*" 1.0, "jarvo.m.device.family.get",
// "jarvo.m.linkage.rule.queryFamilyName"; docs/protocols.md, section 25).
//
//   JVDNDService::getDNDListSuccess([](std::vector<JVDNDTimerModel> periods) { ... },
//       [](const NSError& error) { JXProgressUtils::showError(error); });
//
// Every call ends in exactly one of its blocks, on the main queue; an empty
// block is skipped. Nothing is cached or retried.
//
// Thread-safety: call from the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/messages/dnd/JVDNDTimerModel.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVDNDService : public JarvoSmartRequest {
    JV_CLASS(JVDNDService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using BoolSuccess = std::function<void(bool)>;
    using Failure = JarvoSmartRequest::Failure;

    static void setDeviceDNDSetting(bool open, Done success, Failure failure);
    static void getDeviceDNDSettingSuccess(BoolSuccess success, Failure failure);
    static void getDNDListSuccess(std::function<void(std::vector<JVDNDTimerModel>)> success, Failure failure);
    static void getDNDDeviceListSuccess(std::function<void(std::vector<JVDNDFamilyModel>)> success, Failure failure);
    static void addDNDWithStartTime(const std::string& startTime, const std::string& endTime,
        const std::vector<std::string>& devIds, const std::string& loops, Done success, Failure failure);
    static void modifyDNDWithTimerId(std::int64_t timerId, const std::string& startTime, const std::string& endTime,
        const std::vector<std::string>& devIds, const std::string& loops, Done success, Failure failure);
    static void removeDNDWithTimerId(std::int64_t timerId, Done success, Failure failure);
    // `dev`: "jarvo.m.device.family.get" with {"devId"}; else
    // "jarvo.m.linkage.rule.queryFamilyName" with {"ruleId"}. The answer as
    // it came ({"ownerId", "name", "isSharing"}).
    static void getHomeIdWithDev(bool dev, const Value& params, Success success, Failure failure);
};
