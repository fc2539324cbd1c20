/*
 * Sends the requests for data-point sync links and their pairs, all at version 1.0 and with the
 * current home attached. Queries go straight through the private call and hand over the raw
 * answer. Saves and the delete go through a second layer that sorts the answer into refused,
 * confirmed or empty before the caller's block runs.
 */
#include "features/group/linkage/service/JVDeviceSyncService.h"

#include "features/group/linkage/service/JVLinkageHome.h"

JV_REGISTER_CLASS(JVDeviceSyncService);

// {"a", "b"} gives "a,b" and an empty list gives empty text. The ids are not escaped, so a comma
// inside one would read as two ids.
std::string JVDeviceSyncService::joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

// The home is read anew for each request, so a change of home applies from the next call on.
// Without a home the request is never started.
void JVDeviceSyncService::call(const std::string& api, Value params, Success success, Failure failure)
{
    auto homeId = JVLinkageHome::currentHomeId();
    if (!homeId)
        return JVLinkageHome::failLater(failure, JVLinkageHome::noHomeError());
    requestWithApiName(api, params, JVLinkageHome::getData(*homeId), "1.0",
        [success](const Value& result) { if (success) success(result); },
        [failure](const NSError& error) { if (failure) failure(error); });
}

// Splits a received answer three ways: a boolean false is a failure, nil or null gives
// success(false), and anything else gives success(true).
void JVDeviceSyncService::change(const std::string& api, Value params, Saved success, Failure failure)
{
    call(api, std::move(params),
        [success, failure](const Value& result) {
            // Only an explicit false is a refusal. JVDeviceSyncControlService is stricter and also
            // refuses a missing answer, so the two checks cannot be swapped.
            if (result.isBool() && !result.boolValue()) {
                if (failure)
                    failure(JVLinkageHome::refusedError());
                return;
            }
            // The block's false means the cloud answered without a value, not that it refused.
            if (success)
                success(!result.isNilOrNull());
        },
        failure);
}

void JVDeviceSyncService::getDeviceSyncList(const std::string& devId, Success success, Failure failure)
{
    call("jarvo.m.linkage.dev.sync.list", Value::dict({ { "devId", devId } }), std::move(success), std::move(failure));
}

void JVDeviceSyncService::queryDeviceSync(const std::string& devId, Success success, Failure failure)
{
    call("jarvo.m.linkage.dev.sync.query", Value::dict({ { "devId", devId } }), std::move(success), std::move(failure));
}

// The linked ids travel as one comma-joined text; an empty list is still sent, as empty text.
void JVDeviceSyncService::saveDeviceSync(const std::string& devId, const std::vector<std::string>& entityIds, Saved success,
    Failure failure)
{
    change("jarvo.m.linkage.dev.sync.save", Value::dict({ { "devId", devId }, { "entityIds", joined(entityIds) } }),
        std::move(success), std::move(failure));
}

// Takes several devices at once and joins them under "devIds", where the save names a single
// "devId".
void JVDeviceSyncService::delDeviceSync(const std::vector<std::string>& devIds, Saved success, Failure failure)
{
    change("jarvo.m.linkage.dev.sync.del", Value::dict({ { "devIds", joined(devIds) } }), std::move(success), std::move(failure));
}

// The pair of ids names one link; the answer reaches the caller undecoded.
void JVDeviceSyncService::queryDeviceDp(const std::string& devId, const std::string& entityId, Success success, Failure failure)
{
    call("jarvo.m.linkage.dev.sync.dp.query", Value::dict({ { "devId", devId }, { "entityId", entityId } }), std::move(success),
        std::move(failure));
}

// dpJSON is sent as a text parameter, not as a nested object, in the form
// JVDeviceSyncDetailRows::dpJSON produces, and is not checked here.
void JVDeviceSyncService::saveDeviceDp(const std::string& devId, const std::string& entityId, const std::string& dpJSON,
    Saved success, Failure failure)
{
    change("jarvo.m.linkage.dev.sync.dp.save",
        Value::dict({ { "devId", devId }, { "entityId", entityId }, { "dpJSON", dpJSON } }), std::move(success),
        std::move(failure));
}
