/*
 * Turns each do-not-disturb operation into one named API request and its answer into typed values.
 * The public methods are static and keep no state: they build the parameters, wrap the caller's
 * success block where the answer needs converting, and hand everything to send. Answers with
 * periods or homes go through the listFromJSON parsers, while plain acknowledgements are reduced
 * to a call without arguments.
 */
#include "features/messages/dnd/JVDNDService.h"

#include <memory>

JV_REGISTER_CLASS(JVDNDService);

namespace {

constexpr const char* kVersion = "1.0";

// The shared way out for the calls in this file. It wraps both blocks in a check, because invoking
// an empty std::function throws std::bad_function_call; callers may therefore pass an empty block.
void send(const std::string& api, const Value& params, JarvoSmartRequest::Success success,
    JarvoSmartRequest::Failure failure)
{
    // A call whose request object is gone still ends in its blocks.
    auto request = std::make_shared<JarvoSmartRequest>();
    request->requestWithApiName(api, params, kVersion,
        [success](const Value& result) {
            if (success)
                success(result);
        },
        [failure](const NSError& error) {
            if (failure)
                failure(error);
        });
}

// Adapts a block without arguments to the request's success type by ignoring the result. It has
// its own empty check, since the wrapper it returns is never empty and so passes the one in send.
JarvoSmartRequest::Success done(JVDNDService::Done success)
{
    return [success](const Value&) {
        if (success)
            success();
    };
}

// Builds the fields that add and update have in common. The ids go out as a real array, and the
// values are not checked here, so times, days and devices must be valid before the call.
Value periodParams(const std::string& startTime, const std::string& endTime, const std::vector<std::string>& devIds,
    const std::string& loops)
{
    Value ids = Value::array();
    for (const auto& id : devIds)
        ids.append(id);
    return Value::dict({ { "startTime", startTime }, { "endTime", endTime }, { "devIds", ids }, { "loops", loops } });
}

} // namespace

void JVDNDService::setDeviceDNDSetting(bool open, Done success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.setting", Value::dict({ { "open", open } }), done(std::move(success)),
        std::move(failure));
}

void JVDNDService::getDeviceDNDSettingSuccess(BoolSuccess success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.status", Value(),
        [success](const Value& result) {
            if (success)
                success(result.boolValue());
        },
        std::move(failure));
}

void JVDNDService::getDNDListSuccess(std::function<void(std::vector<JVDNDTimerModel>)> success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.list", Value(),
        [success](const Value& result) {
            // The check comes first, so an answer nobody wants is not parsed. List entries that
            // are not dictionaries are skipped by the parser and do not turn the call into a
            // failure.
            if (success)
                success(JVDNDTimerModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVDNDService::getDNDDeviceListSuccess(std::function<void(std::vector<JVDNDFamilyModel>)> success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.devices", Value(),
        [success](const Value& result) {
            if (success)
                success(JVDNDFamilyModel::listFromJSON(result));
        },
        std::move(failure));
}

void JVDNDService::addDNDWithStartTime(const std::string& startTime, const std::string& endTime,
    const std::vector<std::string>& devIds, const std::string& loops, Done success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.add", periodParams(startTime, endTime, devIds, loops), done(std::move(success)),
        std::move(failure));
}

void JVDNDService::modifyDNDWithTimerId(std::int64_t timerId, const std::string& startTime, const std::string& endTime,
    const std::vector<std::string>& devIds, const std::string& loops, Done success, Failure failure)
{
    Value params = periodParams(startTime, endTime, devIds, loops);
    // The id is the one field that tells an update apart from an add.
    params.set("id", timerId);
    send("jarvo.m.device.alarm.nodisturb.update", params, done(std::move(success)), std::move(failure));
}

void JVDNDService::removeDNDWithTimerId(std::int64_t timerId, Done success, Failure failure)
{
    send("jarvo.m.device.alarm.nodisturb.remove", Value::dict({ { "id", timerId } }), done(std::move(success)),
        std::move(failure));
}

// The flag picks the API only; params must already carry the key that API expects, and the result
// is passed on unparsed.
void JVDNDService::getHomeIdWithDev(bool dev, const Value& params, Success success, Failure failure)
{
    send(dev ? "jarvo.m.device.family.get" : "jarvo.m.linkage.rule.queryFamilyName", params, std::move(success),
        std::move(failure));
}
