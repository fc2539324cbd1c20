#include "features/timer/service/JVCloudTimerService.h"

#include "features/timer/service/JVTimerNotifications.h"
#include "foundation/date/NSTimeZoneJVHelpers.h"
#include "platform/foundation/NSNotificationCenter.h"
#include "sdk/device/Objects/JarvoSmartDevice.h"

namespace {

std::string padded(const std::string& part)
{
    return part.size() == 1 ? "0" + part : part;
}

bool isGroupType(const std::string& type)
{
    return type == "device_group" || type == "mesh_group";
}

} // namespace

Value JVCloudTimerService::timerParams(const std::string& bizId, const std::string& instructKey,
    const std::string& instructValue, const std::string& type, const std::optional<std::int64_t>& timerId,
    const JVTimer& timer, bool isAppPush, const std::optional<std::string>& aliasName)
{
    std::optional<std::string> offset = timer.timezoneId ? JV_TimeDifferenceWithGMT(*timer.timezoneId)
                                                         : JV_TimeDifferenceWithGMT();
    Value params = Value::dict({ { "time", padded(timer.h) + ":" + padded(timer.m) }, { "loops", timer.loops },
        { "status", timer.status ? "1" : "0" }, { "bizId", bizId }, { "actionType", type },
        { "instruct", Value::dict({ { instructKey, instructValue }, { "dps", timer.dps } }) },
        { "timeZone", offset ? Value(*offset) : Value::null() },
        { "timezoneId", timer.timezoneId ? Value(*timer.timezoneId) : Value::null() },
        { "isAppPush", isAppPush }, { "aliasName", aliasName.value_or("") }, { "options", "" },
        { "bizType", isGroupType(type) ? 1 : 0 } });
    if (timerId)
        params.set("id", std::to_string(*timerId));
    return params;
}

void JVCloudTimerService::change(const std::string& api, const std::string& version, const Value& params,
    Done success, Failure failure)
{
    requestWithApiName(api, params, version,
        [success](const Value&) {
            NSNotificationCenter::defaultCenter().postOnMain(KNotificationLinkageTimeUpdate);
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVCloudTimerService::timerGet(const std::string& bizId, const std::string& type, TimersSuccess success,
    Failure failure)
{
    requestWithApiName("s.m.linkage.timer.get.v2", Value::dict({ { "bizId", bizId }, { "type", type } }), "1.0",
        [success](const Value& result) {
            std::vector<JVTimer> timers;
            for (const Value& record : result.arrayValue())
                if (record.isDictionary())
                    timers.push_back(JVTimer::timerFromDict(record));
            if (success)
                success(timers);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVCloudTimerService::timerGetGwId(const std::string& gwId, const std::string&, const std::string&,
    TimersSuccess success, Failure failure)
{
    timerGet(gwId, "device", std::move(success), std::move(failure));
}

void JVCloudTimerService::timerGetGroupId(const std::string& groupId, const std::string&, TimersSuccess success,
    Failure failure)
{
    timerGet(groupId, "device_group", std::move(success), std::move(failure));
}

void JVCloudTimerService::timerAdd(const std::string& bizId, const std::string& instructKey,
    const std::string& instructValue, const std::string& type, JVTimer& timer, bool isAppPush,
    const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timer.status = true;
    timer.h = padded(timer.h);
    timer.m = padded(timer.m);
    change("jarvo.m.timer.add", "2.0",
        timerParams(bizId, instructKey, instructValue, type, std::nullopt, timer, isAppPush, aliasName),
        std::move(success), std::move(failure));
}

void JVCloudTimerService::timerAddGwId(const std::string& gwId, const std::string& devId, JVTimer& timer,
    bool isAppPush, const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timerAdd(gwId, "devId", devId, "device", timer, isAppPush, aliasName, std::move(success), std::move(failure));
}

void JVCloudTimerService::timerAddGroupId(const std::string& groupId, JVTimer& timer, bool isAppPush,
    const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timerAdd(groupId, "groupId", groupId, "device_group", timer, isAppPush, aliasName, std::move(success),
        std::move(failure));
}

void JVCloudTimerService::timerUpdate(const std::string& bizId, const std::string& instructKey,
    const std::string& instructValue, const std::string& type, std::int64_t timerId, JVTimer& timer, bool isAppPush,
    const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timer.h = padded(timer.h);
    timer.m = padded(timer.m);
    change("jarvo.m.timer.update", "2.0",
        timerParams(bizId, instructKey, instructValue, type, timerId, timer, isAppPush, aliasName),
        std::move(success), std::move(failure));
}

void JVCloudTimerService::timerUpdateGwId(const std::string& gwId, const std::string& devId, std::int64_t timerId,
    JVTimer& timer, bool isAppPush, const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timerUpdate(gwId, "devId", devId, "device", timerId, timer, isAppPush, aliasName, std::move(success),
        std::move(failure));
}

void JVCloudTimerService::timerUpdateGroupId(const std::string& groupId, std::int64_t timerId, JVTimer& timer,
    bool isAppPush, const std::optional<std::string>& aliasName, Done success, Failure failure)
{
    timerUpdate(groupId, "groupId", groupId, "device_group", timerId, timer, isAppPush, aliasName,
        std::move(success), std::move(failure));
}

void JVCloudTimerService::timerRemove(std::int64_t timerId, Done success, Failure failure)
{
    change("s.m.linkage.timer.remove", "1.0", Value::dict({ { "id", std::to_string(timerId) } }), std::move(success),
        std::move(failure));
}

void JVCloudTimerService::timerStatus(std::int64_t timerId, bool status, Done success, Failure failure)
{
    change("s.m.linkage.timer.status", "1.0",
        Value::dict({ { "id", std::to_string(timerId) }, { "status", status ? "1" : "0" } }), std::move(success),
        std::move(failure));
}

void JVCloudTimerService::timerUpdateDevId(const std::string& devId, const std::string& timezoneId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.device.timezone.update",
        Value::dict({ { "devId", devId }, { "timezoneId", timezoneId } }), "1.0",
        [success, devId, timezoneId](const Value&) {
            if (auto device = JarvoSmartDevice::deviceWithDeviceId(devId))
                if (auto model = device->deviceModel())
                    model->setTimezoneId(timezoneId);
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVCloudTimerService::updateTimeZone(const std::string& timezoneId, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.user.timezone.update", Value::dict({ { "timezoneId", timezoneId } }), "1.0",
        [success](const Value&) {
            if (success)
                success();
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

void JVCloudTimerService::showPushWithDevId(const std::optional<std::string>& devId,
    std::function<void(bool)> completion, Failure failure)
{
    requestWithApiName("jarvo.m.timer.support.notice", Value::dict({ { "devId", devId.value_or("") } }), "1.0",
        [completion](const Value& result) {
            if (completion)
                completion(result.boolValue());
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}
