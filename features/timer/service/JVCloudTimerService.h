#pragma once
// JVCloudTimerService: the timer screens' cloud calls for the timers of a
// device or a device group (docs/protocols.md, 23.1): list, add, change,
// switch, delete, a device's or the user's time zone, and whether the
// cloud offers push notices for a device's timers. One named API call per
// operation; the answers come on the main queue, each call ends in exactly
// one of its blocks (an absent block is skipped).
//
//   auto service = std::make_shared<JVCloudTimerService>();
//   service->timerAddGwId(gwId, devId, timer, false, "", onDone, onError);
//
// After every successful add, change, switch and delete it posts
// KNotificationLinkageTimeUpdate on the main thread, ahead of the success
// block; a failure posts nothing.
//
// Adding and changing write the padded hour and minute back into the
// timer given; adding also enables it.
//
// Thread-safety: call on the main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/timer/model/JVTimer.h"
#include "sdk/base/api/JarvoSmartRequest.h"

class JVCloudTimerService : public JarvoSmartRequest {
    JV_CLASS(JVCloudTimerService, JarvoSmartRequest)
public:
    using Done = std::function<void()>;
    using Failure = JarvoSmartRequest::Failure;
    using TimersSuccess = std::function<void(const std::vector<JVTimer>&)>;

    void timerGet(const std::string& bizId, const std::string& type, TimersSuccess success, Failure failure);
    // The device's or gateway's timers: by `gwId` alone.
    void timerGetGwId(const std::string& gwId, const std::string& devId, const std::string& dpId,
        TimersSuccess success, Failure failure);
    void timerGetGroupId(const std::string& groupId, const std::string& dpId, TimersSuccess success, Failure failure);

    void timerAdd(const std::string& bizId, const std::string& instructKey, const std::string& instructValue,
        const std::string& type, JVTimer& timer, bool isAppPush, const std::optional<std::string>& aliasName,
        Done success, Failure failure);
    void timerAddGwId(const std::string& gwId, const std::string& devId, JVTimer& timer, bool isAppPush,
        const std::optional<std::string>& aliasName, Done success, Failure failure);
    void timerAddGroupId(const std::string& groupId, JVTimer& timer, bool isAppPush,
        const std::optional<std::string>& aliasName, Done success, Failure failure);

    void timerUpdate(const std::string& bizId, const std::string& instructKey, const std::string& instructValue,
        const std::string& type, std::int64_t timerId, JVTimer& timer, bool isAppPush,
        const std::optional<std::string>& aliasName, Done success, Failure failure);
    void timerUpdateGwId(const std::string& gwId, const std::string& devId, std::int64_t timerId, JVTimer& timer,
        bool isAppPush, const std::optional<std::string>& aliasName, Done success, Failure failure);
    void timerUpdateGroupId(const std::string& groupId, std::int64_t timerId, JVTimer& timer, bool isAppPush,
        const std::optional<std::string>& aliasName, Done success, Failure failure);

    void timerRemove(std::int64_t timerId, Done success, Failure failure);
    void timerStatus(std::int64_t timerId, bool status, Done success, Failure failure);
    // Sets the cached device record's zone on success.
    void timerUpdateDevId(const std::string& devId, const std::string& timezoneId, Done success, Failure failure);
    void updateTimeZone(const std::string& timezoneId, Done success, Failure failure);
    void showPushWithDevId(const std::optional<std::string>& devId, std::function<void(bool)> completion,
        Failure failure);

    // The parameters of an add (no "id") or change, as sent.
    static Value timerParams(const std::string& bizId, const std::string& instructKey,
        const std::string& instructValue, const std::string& type, const std::optional<std::int64_t>& timerId,
        const JVTimer& timer, bool isAppPush, const std::optional<std::string>& aliasName);

private:
    void change(const std::string& api, const std::string& version, const Value& params, Done success,
        Failure failure);
};
