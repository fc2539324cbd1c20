#pragma once
// JarvoSmartTimer: the device kit's facade of cloud timers. A timer sends
// data points to a device or group at a time of day, once or on chosen
// weekdays; timers belong to a named category ("task") of the target.
// Every read goes to the cloud; nothing is cached.
//
//   auto timers = std::make_shared<JarvoSmartTimer>();
//   timers->addTimerWithTask("schedule", Value("1111100"), devId, Value("07:30"),
//       Value::dict({{"1", true}}), Value("Europe/Berlin"), false, Value(), onDone, onError);
//
// Adding, changing a timer and switching a category post
// "JXNotificationAddTimer", "JXNotificationUpdateTimer" and
// "JXNotificationUpdateCategoryList" right before their success block.
// Optional arguments are Values; nil leaves their key out (a nil alias
// travels as ""). cancelRequest() only lets the service go: calls already
// sent still end in their blocks.
//
// Thread-safety: main thread only; blocks run on the main queue.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/device/Timer/JXTimerService.h"

inline constexpr const char* JXNotificationAddTimer = "JXNotificationAddTimer";
inline constexpr const char* JXNotificationUpdateTimer = "JXNotificationUpdateTimer";
inline constexpr const char* JXNotificationUpdateCategoryList = "JXNotificationUpdateCategoryList";

class JarvoSmartTimer {
public:
    using Done = JXTimerService::Done;
    using Failure = JXTimerService::Failure;

    std::shared_ptr<JXTimerService> timerService();

    void addTimerWithTask(const std::string& task, const Value& loops, const std::string& devId, const Value& time,
        const Value& dps, const Value& timeZone, bool isAppPush, const Value& aliasName, Done success,
        Failure failure);
    void getTimerTaskStatusWithDeviceId(const std::string& devId, JXTimerService::TasksSuccess success,
        Failure failure);
    void updateTimerTaskStatusWithTask(const std::string& task, const std::string& devId, std::int64_t status,
        Done success, Failure failure);
    void updateTimerStatusWithTask(const std::string& task, const std::string& devId, const std::string& timerId,
        std::int64_t status, Done success, Failure failure);
    void removeTimerWithTask(const std::string& task, const std::string& devId, const std::string& timerId,
        Done success, Failure failure);
    void updateTimerWithTask(const std::string& task, const Value& loops, const std::string& devId,
        const std::string& timerId, const Value& time, const Value& dps, const Value& timeZone, bool isAppPush,
        const Value& aliasName, Done success, Failure failure);
    void getTimerWithTask(const std::string& task, const std::string& devId, JXTimerService::TimersSuccess success,
        Failure failure);
    void getAllTimerWithDeviceId(const std::string& devId, JXTimerService::AllTimersSuccess success,
        Failure failure);
    // Also sets the cached device record's time zone on success.
    void updateTimerWithDeviceId(const std::string& devId, const std::string& timezoneId, Done success,
        Failure failure);
    void cancelRequest();

private:
    std::shared_ptr<JXTimerService> m_timerService;
};
