/*
 * Sends the multi-control requests of the key-binding pages. Each public method only picks an API
 * name, a version and parameters; the shared private call reads the current home, attaches it and
 * sends. Answers pass through unparsed, except for the on/off switch, which checks for a plain
 * true.
 */
#include "features/group/linkage/service/JVDeviceBindService.h"

#include "features/group/linkage/service/JVLinkageHome.h"

JV_REGISTER_CLASS(JVDeviceBindService);

void JVDeviceBindService::call(const std::string& api, const std::string& version, Value params, Success success, Failure failure)
{
    auto homeId = JVLinkageHome::currentHomeId();
    if (!homeId)
        return JVLinkageHome::failLater(failure, JVLinkageHome::noHomeError());
    // A "gid" key in the parameters is a slot for the home id: whatever it holds is overwritten
    // here. Parameters without the key do not gain one; the home then travels only in getData.
    if (params.contains("gid"))
        params.set("gid", *homeId);
    // The wrappers let callers pass empty blocks, since calling an empty std::function throws.
    requestWithApiName(api, params, JVLinkageHome::getData(*homeId), version,
        [success](const Value& result) { if (success) success(result); },
        [failure](const NSError& error) { if (failure) failure(error); });
}

// JVDeviceSyncControlService calls the same API name at version 2.0 and parses that answer, so the
// two versions are not interchangeable.
void JVDeviceBindService::getCurrentDpBindDeviceList(const std::string& devId, const std::string& dpId, Success success, Failure failure)
{
    call("jarvo.m.linkage.multi.control.list", "1.0", Value::dict({ { "devId", devId }, { "dpId", dpId } }), std::move(success),
        std::move(failure));
}

// The 0 is a placeholder that call replaces with the current home id; dropping the key would send
// the request without that parameter.
void JVDeviceBindService::getCanOperationDeviceList(Success success, Failure failure)
{
    call("jarvo.m.linkage.dev.list", "3.0", Value::dict({ { "sourceType", "multiControlGroup" }, { "gid", 0 } }), std::move(success),
        std::move(failure));
}

void JVDeviceBindService::getDeviceBindMultiDatapoint(const std::string& devId, Success success, Failure failure)
{
    call("jarvo.m.linkage.device.multi.datapoint", "1.0", Value::dict({ { "devId", devId } }), std::move(success), std::move(failure));
}

void JVDeviceBindService::saveDeviceBindMultiControl(const Value& payload, Success success, Failure failure)
{
    call("jarvo.m.linkage.multi.control.save", "1.0", payload, std::move(success), std::move(failure));
}

// The wanted state is carried by the API name, not by a parameter.
void JVDeviceBindService::setControlGroupStatus(bool enable, const std::string& controlGroupId, std::function<void()> success,
    Failure failure)
{
    call(enable ? "jarvo.m.linkage.multi.control.enable" : "jarvo.m.linkage.multi.control.disable", "1.0",
        Value::dict({ { "multiControlId", controlGroupId } }),
        [success, failure](const Value& result) {
            // The type is tested first, so a number or text that might convert to true does not
            // count as confirmation.
            if (result.isBool() && result.boolValue()) {
                if (success)
                    success();
            } else if (failure) {
                failure(JVLinkageHome::refusedError());
            }
        },
        failure);
}
