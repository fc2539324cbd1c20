#include "sdk/device/Timer/JXTimerService.h"

#include <charconv>

#include "foundation/helpers/NSObjectJVSDKConvert.h"
#include "sdk/device/Service/JVRequestParams.h"
#include "sdk/device/Service/JVHomeCacheService.h"

namespace {

Value textOrEmpty(const Value& v)
{
    return v.isNil() || v.isNull() ? Value("") : v;
}

JarvoSmartRequest::Success done(JXTimerService::Done success)
{
    return [success](const Value&) {
        if (success)
            success();
    };
}

} // namespace

std::string JXTimerService::getDeviceTypeWithDeiceId(const std::string& devId)
{
    auto cache = JVHomeCacheService::sharedInstance();
    // A device id may begin with a group's digits ("4711abc"): only an id
    // that is a whole number names a group.
    std::int64_t groupId = 0;
    const char* end = devId.data() + devId.size();
    auto [stop, error] = std::from_chars(devId.data(), end, groupId);
    if (!devId.empty() && error == std::errc() && stop == end) {
        if (auto group = cache->getGroupInfoWithGroupId(groupId))
            return group->type() == 1 ? "mesh_group" : "device_group";
    }
    auto device = devId.empty() ? nullptr : cache->getDeviceInfoWithDevId(devId);
    return device && device->deviceType() == 6 ? "mesh" : "device";
}

std::int64_t JXTimerService::bizTypeOf(const std::string& kind)
{
    return kind == "device_group" || kind == "mesh_group" ? 1 : 0;
}

Value JXTimerService::instructWith(const Value& time, const Value& dps)
{
    return Value::array({ jvParams({ { "time", time }, { "dps", dps } }) });
}

std::vector<JVTimerModel> JXTimerService::timersOfGroups(const Value& groups)
{
    std::vector<JVTimerModel> out;
    for (const auto& group : groups.arrayValue()) {
        const Value& timers = group["timers"];
        if (!timers.isArray() || timers.arrayValue().empty() || !timers.arrayValue()[0].isDictionary())
            continue;
        Value first = timers.arrayValue()[0];
        if (group.contains("id"))
            first.set("groupId", group["id"]);
        out.push_back(JVTimerModel::fromJSON(first));
    }
    return out;
}

void JXTimerService::addTimerCategory(const std::string& category, const Value& loops, const std::string& devId,
    const Value& instruct, const Value& timeZone, bool isAppPush, const Value& aliasName, Done success,
    Failure failure)
{
    std::string kind = getDeviceTypeWithDeiceId(devId);
    requestWithApiName("jarvo.m.timer.group.add",
        jvParams({ { "category", category }, { "bizId", devId }, { "loops", loops }, { "timeZone", timeZone },
            { "instruct", instruct }, { "actionType", kind }, { "aliasName", textOrEmpty(aliasName) },
            { "isAppPush", isAppPush }, { "bizType", bizTypeOf(kind) }, { "options", "" } }),
        "4.0", done(std::move(success)), std::move(failure));
}

void JXTimerService::getTimerCategoryList(const std::string& devId, TasksSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.category.list", Value::dict({ { "devId", devId } }), "1.0",
        [success](const Value& result) {
            if (success)
                success(JVTimerTaskModel::listFromJSON(result));
        },
        std::move(failure));
}

void JXTimerService::updateTimerCategoryStatus(const std::string& category, const std::string& devId,
    std::int64_t status, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.category.status.update",
        Value::dict({ { "category", category }, { "devId", devId }, { "status", status } }), "1.0",
        done(std::move(success)), std::move(failure));
}

void JXTimerService::updateTimerGroupStatus(const std::string& category, const std::string& devId,
    const std::string& groupId, std::int64_t status, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.group.status.update",
        Value::dict({ { "category", category }, { "bizId", devId }, { "groupId", groupId }, { "status", status },
            { "type", getDeviceTypeWithDeiceId(devId) } }),
        "2.0", done(std::move(success)), std::move(failure));
}

void JXTimerService::removeTimerGroup(const std::string& category, const std::string& devId,
    const std::string& groupId, Done success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.group.remove",
        Value::dict({ { "category", category }, { "bizId", devId }, { "groupId", groupId },
            { "type", getDeviceTypeWithDeiceId(devId) } }),
        "2.0", done(std::move(success)), std::move(failure));
}

void JXTimerService::updateTimerGroup(const std::string& category, const Value& loops, const std::string& devId,
    const std::string& groupId, const Value& instruct, const Value& timeZone, bool isAppPush, const Value& aliasName,
    Done success, Failure failure)
{
    std::string kind = getDeviceTypeWithDeiceId(devId);
    requestWithApiName("jarvo.m.timer.group.update",
        jvParams({ { "groupId", groupId }, { "category", category }, { "bizId", devId }, { "loops", loops },
            { "timeZone", timeZone }, { "instruct", instruct }, { "actionType", kind },
            { "aliasName", textOrEmpty(aliasName) }, { "isAppPush", isAppPush }, { "options", "" },
            { "bizType", bizTypeOf(kind) } }),
        "4.0", done(std::move(success)), std::move(failure));
}

void JXTimerService::getTimerGroupListWithCategory(const std::string& category, const std::string& devId,
    TimersSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.group.list",
        Value::dict({ { "category", category }, { "bizId", devId }, { "type", getDeviceTypeWithDeiceId(devId) } }),
        "2.0",
        [success](const Value& result) {
            if (success)
                success(timersOfGroups(result["groups"]));
        },
        std::move(failure));
}

void JXTimerService::getAllTimerGroupList(const std::string& devId, AllTimersSuccess success, Failure failure)
{
    requestWithApiName("jarvo.m.timer.all.list",
        Value::dict({ { "bizId", devId }, { "type", getDeviceTypeWithDeiceId(devId) } }), "2.0",
        [success](const Value& result) {
            if (!success)
                return;
            std::map<std::string, std::vector<JVTimerModel>> byCategory;
            for (const auto& entry : result.arrayValue()) {
                std::string category = jvsdk_toString(entry["category"]).value_or("");
                if (!entry.contains("category"))
                    continue;
                byCategory[category] = timersOfGroups(entry["groups"]);
            }
            success(byCategory);
        },
        std::move(failure));
}

void JXTimerService::updateTimerWithDeviceId(const std::string& devId, const std::string& timezoneId, Done success,
    Failure failure)
{
    requestWithApiName("jarvo.m.device.timezone.update",
        Value::dict({ { "devId", devId }, { "timezoneId", timezoneId } }), "1.0", done(std::move(success)),
        std::move(failure));
}
